#pragma once
// What the "Summary" and "Summary Slips" reports print: every member of the
// print view (or the one selected) with his percentage and his nine shares,
// the totals of the shares, and the club's and official's names. The
// layouts (pelltax/reports) only place these texts.

#include "Dates.h"
#include "MemberShares.h"

#include <QString>
#include <optional>
#include <vector>

class AppliedApportionment;
class ClubDatabase;

enum class TaxSummaryKind { Summary, Slips };

struct TaxSummaryData {
    TaxSummaryKind kind = TaxSummaryKind::Summary;
    QString year;              // the report end's year, four digits
    bool investmentColumns = true;  // years before 2009 print the investment rate
    QString clubName;
    QString officeHeld;        // the Official page's "Office Held"
    QString officer;           // ... and "Officer"
    std::vector<MemberShareLine> members;
    MemberShareLine totals;    // the nine amount columns added up
};

// The club's totals for the report year from the tables and the settings
// file: dividends, interest and the printable gains. Raises PellError.
ClubTaxTotals usrReadClubTaxTotals(ClubDatabase& database, const TaxPeriod& year);

// The data of a summary: all members of the print view, or only the one
// given ("Selected Member"), with the shares of the applied apportionment
// (worked out over all its members, so one member's slip shows the same
// pennies as the full summary). Raises PellError.
TaxSummaryData usrReadTaxSummary(ClubDatabase& database, const AppliedApportionment& apportionment,
                                 TaxSummaryKind kind, const TaxPeriod& year, const ClubTaxTotals& club,
                                 const QString& officeHeld, const QString& officer,
                                 std::optional<qint64> selectedMember = std::nullopt);

// "Tax Summary for the year ended 5th April 2008", or for the slips
// "Member's Tax Liability for the year ended 5th April 2008".
QString usrTaxSummaryTitle(TaxSummaryKind kind, const QString& year);
// "Pellmark Tax Utility (UK), ver. 2.7 (4A3)"
QString usrTaxSummarySignature();
