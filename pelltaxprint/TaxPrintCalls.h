#pragma once
// One side call: folders, the form files, the layout for the year, and the
// preview window or the printer. Failures are shown and logged here.

namespace taxprint {

enum class FormOutput { Screen, Printer };

bool usrRunSide(int side, FormOutput output, bool showTotals);

// The library's window for dllPrintDlg.
bool usrShowPrintDialog();

// The tax utility owns the application object; a caller without one gets
// one made for it, kept for the life of the process.
void usrEnsureApplication();

}  // namespace taxprint
