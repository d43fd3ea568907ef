#pragma once
// Report pages on paper and in PDF files, both painted by PageRenderer.

#include "ReportModel.h"

class QPrinter;
class QIODevice;

namespace pell::report {

// Writes the pages to a PDF file, fonts embedded, each page on paper of its
// own size. The file appears only when complete: a failure or a stop leaves
// any older file of the name as it was. Returns false when progress asked to
// stop; throws PellError when the file cannot be written.
bool writeReportPdf(const ReportDocument& document, const QString& path, const ReportProgress& progress = {});

// The same onto an open device (the file writer above and the benchmarks).
bool writeReportPdf(const ReportDocument& document, QIODevice& device, const ReportProgress& progress = {});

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
