#pragma once
// The six calls of the tax form printer (libpelltaxprint.so) that the Print
// Forms page makes, one per page, button and totals choice. The library
// shows and logs its own failures; its answer tells the caller only whether
// the side was produced.

namespace pelltax {

enum class TaxFormCall {
    PreviewSide1,
    PrintSide1,
    PreviewSide2,         // totals row shown
    PreviewSide2NoTotal,  // totals row hidden
    PrintSide2,
    PrintSide2NoTotal,
};

// The call for a side (1 or 2), the button and the "Print CGT Totals" box.
TaxFormCall usrTaxFormCall(int side, bool preview, bool totals);

// Makes the call; returns when the preview has closed or the job is sent.
bool usrCallTaxFormPrinter(TaxFormCall call);

}  // namespace pelltax
