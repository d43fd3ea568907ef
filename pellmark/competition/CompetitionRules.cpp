/*
 * Plain competition arithmetic with no table access: month wrapping, price field names, finding
 * the first and last priced month, and the per-share valuation and scrip restatement. Every stored
 * figure passes through round2.
 */
#include "competition/CompetitionRules.h"

#include "Money.h"
#include "PellError.h"
#include "Rounding.h"

int usrCompPreviousMonth(int month)
{
    // Months wrap: 1 gives 12, and 12 gives 1 in the next function.
    return month <= 1 ? 12 : month - 1;
}

int usrCompNextMonth(int month)
{
    return month >= 12 ? 1 : month + 1;
}

QString usrCompMonthField(const char* prefix, int month)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(month, 2, 10, QLatin1Char('0'));
}

namespace {

bool pricedIn(const CompPricedMonths& priced, int month)
{
    return priced[size_t(month - 1)];
}

}  // namespace

std::optional<int> usrCompFirstMonth(const CompPricedMonths& priced)
{
    // The wrap lets a run through December count. For prices from November to February, January
    // and December have priced predecessors, so November (11) is returned.
    for (int month = 1; month <= 12; ++month)
        if (pricedIn(priced, month) && !pricedIn(priced, usrCompPreviousMonth(month)))
            return month;
    return std::nullopt;
}

std::optional<int> usrCompLastPricedMonth(const CompPricedMonths& priced)
{
    for (int month = 1; month <= 12; ++month)
        if (pricedIn(priced, month) && !pricedIn(priced, usrCompNextMonth(month)))
            return month;
    return std::nullopt;
}

CompShareFigures usrCompShareFigures(double pricePence, double held, double previousValue)
{
    CompShareFigures f;
    f.value = round2(pell::poundsFromPence(pricePence) * held);
    f.change = round2(f.value - previousValue);
    f.changeSinceStart = round2(f.value - kCompStakePerShare);
    // With nothing to compare against, the change per cent is reported as kCompChangeWithoutBase.
    f.changePercent = previousValue != 0 ? round2(f.change / previousValue * 100) : kCompChangeWithoutBase;
    // A share worth nothing shows no change since the start, as the club's
    // results always have.
    f.changeSinceStartPercent = f.value != 0 ? round2(f.changeSinceStart / kCompStakePerShare * 100) : 0;
    return f;
}

double usrCompStartNumber(double startPricePence)
{
    if (!(startPricePence > 0))
        throw PellError(QStringLiteral("A starting price must be greater than 0."));
    return round2(kCompStakePerShare / pell::poundsFromPence(startPricePence));
}

CompScripMonth usrCompScripMonth(double held, double value, double ratio)
{
    CompScripMonth m;
    m.held = round2(held * ratio);
    const double roundedValue = round2(value);
    m.pricePence = m.held != 0 ? round2(pell::penceFromPounds(roundedValue) / m.held) : 0;
    return m;
}

CompScripStart usrCompScripStart(double startNumber, double ratio)
{
    // Arithmetic example: start number 400 and ratio 2 give number 800 and a start price of 100000
    // / 800 = 125. A ratio of 0 gives 0 for both.
    const double number = round2(startNumber) * ratio;
    CompScripStart s;
    s.startPricePence = number != 0 ? round2(100000 / number) : 0;
    s.startNumber = round2(number);
    return s;
}
