#pragma once
// Gathers what the two form files are written from: the members of the print
// members view with their addresses, dates joined and tax details, the
// club's income for the report tax year, and the rows of the Gains table.
// Everything is read into memory and every table closed before the files
// are written or the printer library is called.

#include "Dates.h"
#include "FormDataFiles.h"

#include <optional>
#include <vector>

class AppliedApportionment;
class ClubDatabase;
struct ClubTaxTotals;

namespace pelltax {

// The run for the report tax year: every member of the print members view
// (a non-zero liability percentage in the applied apportionment, by last
// name), or only the selected one ("Selected Member"), with the club's
// figures as the pages hold them and the official as the Official page's
// boxes stand. Raises PellError, also when the selected member is not in
// the view.
FormRun usrReadFormRun(ClubDatabase& database, const ClubTaxTotals& club, const AppliedApportionment& apportionment,
                       const TaxPeriod& year, const FormOfficial& official, const QDate& formDate,
                       std::optional<qint64> selectedMemberId);

// Every row of Gains in display order, printable or not: side 2 leaves out
// the rows not to be printed, and needs to know whether the table has rows
// at all. Raises PellError.
std::vector<FormGainsRow> usrReadFormGainsRows(ClubDatabase& database);

}  // namespace pelltax
