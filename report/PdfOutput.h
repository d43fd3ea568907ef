#pragma once
// Report pages in PDF files, painted by PageRenderer like the screen and paper.

#include "ReportModel.h"

class QIODevice;

namespace pell::report {

// Writes the pages to a PDF file, fonts embedded, each page on paper of its
// own size. The file appears only when complete: a failure or a stop leaves
// any older file of the name as it was. Returns false when progress asked to
// stop; throws PellError when the file cannot be written.
bool writeReportPdf(const ReportDocument& document, const QString& path, const ReportProgress& progress = {});

// The same onto an open device (the file writer above and the benchmarks).
bool writeReportPdf(const ReportDocument& document, QIODevice& device, const ReportProgress& progress = {});

}  // namespace pell::report
