/*
 * Reads the report's lines from Members with the same filter and surname order the window uses, so
 * the report and the grid list the same members. The club name is added after the list is read.
 */
#include "clubtax/TaxReportData.h"

#include "ClubDatabase.h"
#include "Table.h"
#include "TableOps.h"
#include "clubtax/TaxLiabilityAmounts.h"

QString usrTaxReportName(const QString& surname, const QString& firstName)
{
    // For example, "Smith" and "Ann" give "Smith, Ann", and an empty first name gives "Smith"
    // alone.
    return firstName.isEmpty() ? surname : surname + QStringLiteral(", ") + firstName;
}

TaxReportData usrReadTaxReport(ClubDatabase& database, const QString& periodLabel)
{
    TaxReportData data;
    data.periodLabel = periodLabel;
    {
        Table members(database, QStringLiteral("Members"));
        members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
        members.setFilter(usrTaxLiabilityMemberFilter());
        for (bool ok = members.first(); ok; ok = members.next())
            data.lines.push_back({usrTaxReportName(members.asString("MEM_L_NAME"), members.asString("MEM_F_NAME")),
                                  members.asFloat("MEM_TOT_UNITS_HELD"), members.asFloat("MEM_TOT_UNITS_VALUE"),
                                  members.asFloat("MEM_TAX_LIAB_PERCENT"), members.asDate("MEM_DATE_JOINED"),
                                  members.asBool("MEM_LEFT")});
    }
    data.clubName = usrReportClubName(database);
    return data;
}
