#pragma once
// Reports as rich text, laid out by position: every text in a transparent
// text box placed on the page where the report has it, rules and boxes as
// shapes, pictures as JPEG in positioned frames, one section per page so
// that each page keeps its own paper size. Characters beyond ASCII are
// written as \u escapes, so the file is plain 7-bit text.
//
// A text the report keeps on its lines gets a box with room for them in a
// word processor, which lays the text out again with its own metrics. The
// texts are measured in the installed fonts, so, as for painting a page, a
// QGuiApplication must exist.

#include "ReportModel.h"

namespace pell::report {

QByteArray reportToRtf(const ReportDocument& document);

// Throws PellError when the file cannot be written.
void writeReportRtf(const ReportDocument& document, const QString& path);

}  // namespace pell::report
