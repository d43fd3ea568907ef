#pragma once
// A laid-out report read back as its PDF shows it: the pages are written to
// a PDF file in a temporary folder, which is gone again before the text is
// returned.

#include "PdfText.h"
#include "ReportModel.h"

// The report's text as pdftotext gives it; on failure (the PDF not written,
// pdftotext missing or failing) the running test fails and the text is empty.
QString reportPdfText(const pell::report::ReportDocument& document, const PdfTextOptions& options = {});
