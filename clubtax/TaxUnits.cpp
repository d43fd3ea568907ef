#include "TaxUnits.h"

#include "ClubDatabase.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "ShareOut.h"
#include "Table.h"
#include "TaxProgram.h"
#include "TaxState.h"
#include "Texts.h"

#include <cstdlib>

namespace {

const QString kMembers = QStringLiteral("Members");
const QString kGlobals = QStringLiteral("Globals");

// The old step-by-step count gave up past this many months; the same limit
// keeps a mistyped year from passing as a date thousands of years away.
constexpr int kMonthsLimit = 20000;

QDate firstOfMonth(int month, int year)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        throw PellError(QStringLiteral("Invalid month."));
    return first;
}

// Writes the last allocation month into the Globals record held by the caller.
void storeLastAllocation(Table& globals, int month, int year)
{
    if (globals.first())
        globals.edit();
    else
        globals.insert();
    globals.setValue("G_ALLOC_MONTH_LAST", month);
    globals.setValue("G_ALLOC_YEAR_LAST", year);
    globals.post();
}

// Whether an allocation for this month moves the recorded one forward.
bool isAfterLastAllocation(int month, int year)
{
    const ClubGlobals& g = clubGlobals();
    if (g.noAllocation)
        return true;
    return usrTaxMonthsBetweenDates(firstOfMonth(month, year),
                                    firstOfMonth(g.lastAllocationMonth, g.lastAllocationYear)) > 0;
}

}  // namespace

int usrTaxMonthsBetweenDates(const QDate& later, const QDate& earlier)
{
    const qint64 months = (qint64(later.year()) * 12 + later.month()) - (qint64(earlier.year()) * 12 + earlier.month());
    if (std::llabs(months) > kMonthsLimit)
        throw PellError(QStringLiteral("usrTaxMonthsBetweenDates overflow limit reached."));
    return static_cast<int>(months);
}

bool usrTaxMonthInPeriod(ClubDatabase& database, int month, int year)
{
    usrReadGlobals(database);
    const ClubGlobals& g = clubGlobals();
    if (!g.taxPeriodSet)
        return false;
    return year < g.taxYearEndYear || (year == g.taxYearEndYear && month <= g.taxYearEndMonth);
}

void usrUpdateLastAllocationDate(ClubDatabase& database, bool force, int month, int year)
{
    try {
        usrReadGlobals(database);
        if (!force && !isAfterLastAllocation(month, year))
            return;
        firstOfMonth(month, year);  // refuses a month that is no month
        Table globals(database, kGlobals);
        storeLastAllocation(globals, month, year);
        usrReadGlobals(database);
    } catch (const PellError& e) {
        usrWriteToLog(taxProgramTexts().lastAllocationLog + e.message());
        throw;
    }
}

void usrTaxUpdateMemberMonthUnits(ClubDatabase& database, int month, int year)
{
    try {
        usrReadGlobals(database);
        const ClubGlobals& g = clubGlobals();
        int lastMonth = g.lastAllocationMonth;
        int lastYear = g.lastAllocationYear;
        if (g.noAllocation) {
            // Nothing counted yet: count from the month before this one.
            const QDate today = usrTaxToday();
            lastMonth = today.month();
            lastYear = today.year();
            usrPreviousMonth(lastMonth, lastYear);
        }
        const QDate lastFirst = firstOfMonth(lastMonth, lastYear);
        const int months = usrTaxMonthsBetweenDates(firstOfMonth(month, year), lastFirst);
        if (months < 0) {
            // The club's first allocation, for a month before the one the
            // counting would start from: there is nothing to credit, but the
            // month is the last allocated from now on (shown as such, and
            // counted from at the next allocation).
            if (g.noAllocation)
                usrUpdateLastAllocationDate(database, true, month, year);
            return;
        }

        // One transaction: a failure part-way must not leave some members
        // credited with the last allocation unrecorded, or a second attempt
        // would credit them twice.
        TableTransaction transaction(database, {kMembers, kGlobals});
        Table members(transaction, kMembers);
        members.setFilter((Field("MEM_TAX_UNITS") > 0) || (Field("MEM_LEFT") == false)
                          || (Field("MEM_TOT_UNITS_HELD") > 0));
        for (bool ok = members.first(); ok; ok = members.next()) {
            int memberMonths = months;
            const QDate joined = members.asDate("MEM_DATE_JOINED");
            if (joined.isValid() && joined >= lastFirst)
                memberMonths = months - usrTaxMonthsBetweenDates(joined, lastFirst);
            if (memberMonths < 1)
                continue;
            // Not rounded: the units are weighed again only as a share of
            // their total, which is rounded then.
            const double added = memberMonths * members.asFloat("MEM_TOT_UNITS_HELD");
            if (added == 0)
                continue;
            members.edit();
            members.setValue("MEM_TAX_UNITS", members.asFloat("MEM_TAX_UNITS") + added);
            members.post();
        }
        if (g.noAllocation || isAfterLastAllocation(month, year)) {
            Table globals(transaction, kGlobals);
            storeLastAllocation(globals, month, year);
        }
        transaction.commit();
        usrReadGlobals(database);
    } catch (const PellError& e) {
        usrShowInfo(QStringLiteral("Error updating tax units - ") + e.message());
        usrWriteToLog(QStringLiteral("usrTaxUpdateMemberMonthUnits error updating tax units - ") + e.message());
        throw;
    }
}

std::vector<MemberTaxPercent> usrStoreTaxPercentages(TableTransaction& transaction, const Filter& memberFilter)
{
    Table members(transaction, kMembers);
    members.setFilter(memberFilter);
    std::vector<MemberTaxPercent> stored;
    std::vector<ShareWeight> weights;
    for (bool ok = members.first(); ok; ok = members.next()) {
        const double units = round2(members.asFloat("MEM_TAX_UNITS"));
        stored.push_back({members.asInt("MEMBER_ID"), 0, units});
        weights.push_back({stored.back().memberId, usrHundredths(units)});
    }
    // Rounded each on its own, the percentages of three equal members would
    // add up to 99.99; shared out, they add up to 100.00.
    const std::vector<double> percents = usrSharePercentages(weights);
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i].percent = percents[i];
    for (const MemberTaxPercent& member : stored) {
        if (!members.findKey({member.memberId}))
            throw PellError(QStringLiteral("Cannot locate member (%1)").arg(member.memberId));
        if (!members.isNull("MEM_TAX_LIAB_PERCENT") && members.asFloat("MEM_TAX_LIAB_PERCENT") == member.percent)
            continue;
        members.edit();
        members.setValue("MEM_TAX_LIAB_PERCENT", member.percent);
        members.post();
    }
    return stored;
}

bool usrUpdateTaxPercentages(ClubDatabase& database)
{
    try {
        TableTransaction transaction(database, {kMembers});
        usrStoreTaxPercentages(transaction);
        transaction.commit();
        return true;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error updating member tax liabilities percentages - ") + pell::kLineBreak
                       + e.message());
        usrWriteToLog(QStringLiteral("TaxGen - usrUpdateTaxPercentages ") + e.message());
        return false;
    }
}
