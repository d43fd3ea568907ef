#pragma once
// The tax form printer's exports: the only symbols libpelltaxprint.so
// shows. Each takes no arguments, runs on the caller's user-interface
// thread and returns a one-byte Boolean: true when the form side was
// produced (or its print dialog cancelled), false after a failure that the
// library has already shown and logged. A preview returns when its window
// has closed, a print when the job has been handed to the printer.
//
// Before each side call the tax utility writes "tax_member.txt" (and for
// side 2 "tax_CG.txt") into its program folder, which it records as
// "TaxUtilityRoot"; see pelltax/logic/FormDataFiles.h for the files.

#if defined(PELLTAXPRINT_BUILDING)
#define PELLTAXPRINT_EXPORT __attribute__((visibility("default")))
#else
#define PELLTAXPRINT_EXPORT
#endif

extern "C" {

PELLTAXPRINT_EXPORT bool dllPrintSide1();           // side 1 to the printer
PELLTAXPRINT_EXPORT bool dllPreviewSide1();         // side 1 on the screen
PELLTAXPRINT_EXPORT bool dllPrintSide2();           // side 2, totals row shown
PELLTAXPRINT_EXPORT bool dllPrintSide2NoTotal();    // side 2, totals row hidden
PELLTAXPRINT_EXPORT bool dllPreviewSide2();         // side 2 on the screen, totals shown
PELLTAXPRINT_EXPORT bool dllPreviewSide2NoTotal();  // side 2 on the screen, totals hidden
PELLTAXPRINT_EXPORT bool dllPrintDlg();             // the library's own window (not used by the tax utility)

}  // extern "C"

static_assert(sizeof(bool) == 1, "the exports return a one-byte Boolean");
