#pragma once
// Reports as web pages: one self-contained UTF-8 file, each page a block of
// the paper's size with every item placed on it in millimetres, pictures
// carried inside the file. Printed from a browser, each page of the report
// is one sheet of its own paper size.

#include "ReportModel.h"

namespace pell::report {

QByteArray reportToHtml(const ReportDocument& document);

// Throws PellError when the file cannot be written.
void writeReportHtml(const ReportDocument& document, const QString& path);

}  // namespace pell::report
