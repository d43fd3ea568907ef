#pragma once
// Report pages on paper, painted by PageRenderer like the screen and PDF.

#include "ReportModel.h"

class QPrinter;

namespace pell::report {

// The page indexes (from 0) the printer's range asks for, in order:
// all pages, a "from - to" range (cut to the report) or the current page.
std::vector<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage);

// Prints the pages chosen in the printer (range, copies, collation). Where
// the printer cannot make copies itself the pages are sent again for each.
// Returns false when progress asked to stop (the job is then aborted);
// throws PellError when printing cannot start or the printer fails before
// the job has ended cleanly.
bool printReport(const ReportDocument& document, QPrinter& printer, int currentPage,
                 const ReportProgress& progress = {});

}  // namespace pell::report
