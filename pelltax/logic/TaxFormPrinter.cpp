/*
 * Maps the Print Forms page's choice of side, button and totals box to one of six printer library
 * calls, and makes that call.
 */
#include "TaxFormPrinter.h"

#include "pelltaxprint.h"

namespace pelltax {

TaxFormCall usrTaxFormCall(int side, bool preview, bool totals)
{
    // Any side other than 1 is treated as side 2, and the totals flag matters only for side 2. For
    // example, (3, false, true) gives PrintSide2.
    if (side == 1)
        return preview ? TaxFormCall::PreviewSide1 : TaxFormCall::PrintSide1;
    if (preview)
        return totals ? TaxFormCall::PreviewSide2 : TaxFormCall::PreviewSide2NoTotal;
    return totals ? TaxFormCall::PrintSide2 : TaxFormCall::PrintSide2NoTotal;
}

bool usrCallTaxFormPrinter(TaxFormCall call)
{
    switch (call) {
    case TaxFormCall::PreviewSide1:
        return dllPreviewSide1();
    case TaxFormCall::PrintSide1:
        return dllPrintSide1();
    case TaxFormCall::PreviewSide2:
        return dllPreviewSide2();
    case TaxFormCall::PreviewSide2NoTotal:
        return dllPreviewSide2NoTotal();
    case TaxFormCall::PrintSide2:
        return dllPrintSide2();
    case TaxFormCall::PrintSide2NoTotal:
        return dllPrintSide2NoTotal();
    }
    // Reached only for a value outside the enumerators, which gives false.
    return false;
}

}  // namespace pelltax
