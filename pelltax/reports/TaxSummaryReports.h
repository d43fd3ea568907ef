#pragma once
// The "Summary" and "Summary Slips" reports: A4 landscape, laid out from
// TaxSummaryData with the report kit. No tables are read here.

#include "ReportModel.h"
#include "SummaryReportData.h"

#include <QDateTime>

// "Summary": one line per member under the column headings, the nine amount
// columns totalled in bold, then the club and its official.
// "Summary Slips": one block per member, each with its own heading, the
// columns and the member's line, and the club and its official under it.
// Years from 2009 on leave out the two investment-rate columns. Raises
// PellError when the figures cannot fit the page.
pell::report::ReportDocument usrLayoutTaxSummary(const TaxSummaryData& data, const QDateTime& printed);
