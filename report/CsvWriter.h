#pragma once
// Tabular reports as CSV: the report's rows and columns (its ReportTable),
// not its page layout, for the treasurer to take into a spreadsheet. The
// texts are the ones the report prints ("1,550,285.85", "£12.50").
//
// The file follows RFC 4180: fields separated by commas, a field that holds
// a comma, a double quote or a line break enclosed in double quotes with its
// quotes doubled, every record (the last too) ended by CR LF. A text that a
// spreadsheet would run as a formula is opened with an apostrophe (CsvText.h).

#include "ReportModel.h"

namespace pell::report {

QByteArray reportTableToCsv(const ReportTable& table);

// Throws PellError when the report has no table (a page layout only, such as
// a report read back from an archive) or the file cannot be written.
void writeReportCsv(const ReportDocument& document, const QString& path);

}  // namespace pell::report
