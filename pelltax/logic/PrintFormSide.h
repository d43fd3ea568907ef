#pragma once
// One press of "Preview" or "Print    " on the Print Forms page for a form
// side: the form files written, then the printer library called, and only
// when the files were written. A certificate printed after a failed write
// would show whatever an earlier run left (the files are removed first, so
// the library would only report a missing file; it is not asked at all).

#include "FormDataFiles.h"
#include "TaxFormPrinter.h"

#include <functional>

namespace pelltax {

struct FormSideChoice {
    int side = 1;         // "Page One" or "Page Two"
    bool preview = true;  // "Preview", or "Print    "
    bool totals = true;   // "Print CGT Totals"
};

using TaxFormPrinterFn = std::function<bool(TaxFormCall)>;

// Writes the files for the side into folder (the program folder) and makes
// the library's call. Returns the library's answer, false when the files
// could not be written (already shown and logged).
bool acmPrintFormSide(const QString& folder, const FormRun& run, const std::vector<FormGainsRow>& gains,
                      const FormSideChoice& choice, const TaxFormPrinterFn& printer = usrCallTaxFormPrinter);

}  // namespace pelltax
