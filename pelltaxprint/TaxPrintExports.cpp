// The seven exports, each a thin call into the library. Nothing may escape
// them: an exception crossing into the caller's frames would end the tax
// utility, so every failure is caught and reported inside the library.

#include "pelltaxprint.h"

#include "TaxPrintCalls.h"

using taxprint::FormOutput;
using taxprint::usrRunSide;

extern "C" {

bool dllPrintSide1()
{
    return usrRunSide(1, FormOutput::Printer, true);
}

bool dllPreviewSide1()
{
    return usrRunSide(1, FormOutput::Screen, true);
}

bool dllPrintSide2()
{
    return usrRunSide(2, FormOutput::Printer, true);
}

bool dllPrintSide2NoTotal()
{
    return usrRunSide(2, FormOutput::Printer, false);
}

bool dllPreviewSide2()
{
    return usrRunSide(2, FormOutput::Screen, true);
}

bool dllPreviewSide2NoTotal()
{
    return usrRunSide(2, FormOutput::Screen, false);
}

bool dllPrintDlg()
{
    return taxprint::usrShowPrintDialog();
}

}  // extern "C"
