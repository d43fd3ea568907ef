/*
 * Writes club members and the tax fields of Globals straight through Table, then reads stored
 * figures back for the tax tests to check. addTaxMember inserts one Members record per call;
 * setTaxState edits the Globals record, adding one if none exists, and then calls usrReadGlobals
 * so the in-memory copy matches the table. The read-back helpers open a fresh Table on each call.
 */
#include "TaxFixtures.h"

#include "ClubDatabase.h"
#include "Globals.h"
#include "Table.h"

void addTaxMember(ClubDatabase& db, const TaxMember& member)
{
    Table members(db, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", member.id);
    members.setValue("MEM_L_NAME", QStringLiteral("Member %1").arg(member.id));
    // An invalid join date leaves the field unset.
    if (member.joined.isValid())
        members.setValue("MEM_DATE_JOINED", member.joined);
    members.setValue("MEM_LEFT", member.left);
    members.setValue("MEM_TOT_UNITS_HELD", member.unitsHeld);
    members.setValue("MEM_TAX_UNITS", member.taxUnits);
    members.setValue("MEM_TAX_LIAB_PERCENT", member.percent);
    members.post();
}

void setTaxState(ClubDatabase& db, const QDate& start, const QDate& end, int allocMonth, int allocYear)
{
    {
        Table globals(db, QStringLiteral("Globals"));
        if (globals.first())
            globals.edit();
        else
            globals.insert();
        // An invalid date clears its field rather than storing an invalid value.
        for (const auto& [field, date] : {std::pair{"G_TAX_YEAR_START", start}, std::pair{"G_TAX_YEAR_END", end}}) {
            if (date.isValid())
                globals.setValue(field, date);
            else
                globals.clear(field);
        }
        // A month of 0 or less clears both allocation fields, and the year is then ignored.
        if (allocMonth > 0) {
            globals.setValue("G_ALLOC_MONTH_LAST", allocMonth);
            globals.setValue("G_ALLOC_YEAR_LAST", allocYear);
        } else {
            globals.clear("G_ALLOC_MONTH_LAST");
            globals.clear("G_ALLOC_YEAR_LAST");
        }
        globals.post();
    }
    usrReadGlobals(db);
}

namespace {
double memberFigure(ClubDatabase& db, int memberId, const char* field)
{
    Table members(db, QStringLiteral("Members"));
    // -1 marks a member id that has no record.
    if (!members.findKey({memberId}))
        return -1;
    return members.asFloat(field);
}
}  // namespace

double storedTaxUnits(ClubDatabase& db, int memberId)
{
    return memberFigure(db, memberId, "MEM_TAX_UNITS");
}

double storedPercent(ClubDatabase& db, int memberId)
{
    return memberFigure(db, memberId, "MEM_TAX_LIAB_PERCENT");
}

QString storedTaxGlobals(ClubDatabase& db)
{
    Table globals(db, QStringLiteral("Globals"));
    if (!globals.first())
        return QStringLiteral("no record");
    auto text = [&](const char* field) {
        return globals.isNull(field) ? QStringLiteral("-") : globals.value(field).toString();
    };
    return QStringLiteral("%1 %2 %3/%4")
        .arg(text("G_TAX_YEAR_START"), text("G_TAX_YEAR_END"), text("G_ALLOC_MONTH_LAST"), text("G_ALLOC_YEAR_LAST"));
}
