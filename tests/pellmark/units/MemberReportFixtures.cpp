/*
 * Writes a three-member club and its name straight into the Members and Globals tables through
 * hobb(), and reads back which candidate surnames a laid-out report prints, in the order its pages
 * hold them.
 */
#include "MemberReportFixtures.h"

#include "ClubDatabase.h"
#include "Table.h"

#include <QDate>

namespace member_report_test {

namespace {

void addStoredMember(int id, const QString& surname, bool left, double units, double cashDue)
{
    Table members(hobb(), QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", id);
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_F_NAME", QStringLiteral("Sam"));
    members.setValue("MEM_LEFT", left);
    // Only a member who has left gets a leaving date.
    if (left)
        members.setValue("MEM_DATE_LEFT", QDate(2023, 4, 5));
    members.setValue("MEM_TOT_UNITS_HELD", units);
    members.setValue("MEM_CASH_DUE", cashDue);
    members.post();
}

}  // namespace

void storeSmallClub()
{
    addStoredMember(1, QStringLiteral("Carter"), false, 250, 0);
    addStoredMember(2, QStringLiteral("Baker"), true, 0, 75.5);
    addStoredMember(3, QStringLiteral("Adams"), true, 0, 0);
    Table globals(hobb(), QStringLiteral("Globals"));
    // The first Globals row is edited when there is one, so a second call does not add another
    // row.
    if (globals.first())
        globals.edit();
    else
        globals.insert();
    globals.setValue("G_CLUB_NAME", QStringLiteral("Kirkgate Investors"));
    globals.post();
}

QStringList printedMembers(const pell::report::ReportDocument& doc, const QStringList& candidates)
{
    QStringList found;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const QString& text : pell::report::pageTexts(doc.pages[size_t(p)]))
            for (const QString& name : candidates)
                if (text.startsWith(name + QStringLiteral(", ")))
                    found << name;
    return found;
}

}  // namespace member_report_test
