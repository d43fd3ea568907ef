#include "TaxState.h"

#include "Dates.h"
#include "Globals.h"

namespace {

std::function<QDate()>& taxClock()
{
    static std::function<QDate()> clock;
    return clock;
}

QString monthAndYear(int month, int year)
{
    return usrMonthIdToName(month) + QStringLiteral(", ") + QString::number(year);
}

}  // namespace

QString usrTaxPeriodText()
{
    const ClubGlobals& g = clubGlobals();
    return g.taxPeriodSet ? usrPeriodText(g.taxYearStart, g.taxYearEnd) : QStringLiteral("None set");
}

QString usrTaxPeriodEndText()
{
    const ClubGlobals& g = clubGlobals();
    return g.taxPeriodSet ? monthAndYear(g.taxYearEndMonth, g.taxYearEndYear) : QStringLiteral("None set");
}

QString usrTaxLastAllocationText()
{
    const ClubGlobals& g = clubGlobals();
    // A month outside 1..12 can only come from a damaged record; show it as
    // none rather than fail every window that shows the text.
    if (g.noAllocation || g.lastAllocationMonth < 1 || g.lastAllocationMonth > 12)
        return QStringLiteral("None");
    return monthAndYear(g.lastAllocationMonth, g.lastAllocationYear);
}

QDate usrTaxToday()
{
    return taxClock() ? taxClock()() : QDate::currentDate();
}

void usrSetTaxClock(std::function<QDate()> today)
{
    taxClock() = std::move(today);
}
