/*
 * Writes one form side's data files and calls the printer only once every file it needs has been
 * written.
 */
#include "PrintFormSide.h"

namespace pelltax {

bool acmPrintFormSide(const QString& folder, const FormRun& run, const std::vector<FormGainsRow>& gains,
                      const FormSideChoice& choice, const TaxFormPrinterFn& printer)
{
    if (!acmTxtFileWriteSide1(folder, run).ok)
        return false;
    // Side 1 data is written for both sides; the gains file is added only for side 2.
    if (choice.side == 2 && !acmTxtFileWriteSide2(folder, run, gains).ok)
        return false;
    return printer(usrTaxFormCall(choice.side, choice.preview, choice.totals));
}

}  // namespace pelltax
