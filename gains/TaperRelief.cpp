/*
 * Works out one member's taper relief write-up. Each row's gain or loss is first scaled by the
 * member's liability percent. A row with a loss share is printed in brackets and added to the
 * losses with no taper. A gain row counts complete years from the latest of the join date, the
 * purchase date and the taper start, may add the bonus year, and is reduced to its chargeable
 * percent. Lines and the three running totals build up in one TaperWriteUp.
 */
#include "TaperRelief.h"

#include "Format.h"

#include <algorithm>

namespace {

// The first day taper relief counts from.
const QDate kTaperStart(1998, 4, 6);
// Assets held before this day (by member and club alike) get a bonus year.
const QDate kBonusYearBefore(1998, 3, 17);

}  // namespace

int usrTaperCompleteYears(const QDate& start, const QDate& sold)
{
    int years = 0;
    // Each anniversary from the start itself, so that a 29 February start
    // comes back to 29 February in leap years.
    while (start.addYears(years + 1) <= sold)
        ++years;
    // If sold is before the first anniversary, or before start itself, this is 0.
    return years;
}

int usrTaperChargeablePercent(int years)
{
    static const int chargeable[] = {100, 100, 100, 95, 90, 85, 80, 75, 70, 65, 60};
    // Negative years clamp to index 0 (100%) and any count over 10 clamps to 60%; for example, 4
    // years gives index 4, so 90% stays chargeable.
    return chargeable[std::clamp(years, 0, 10)];
}

TaperWriteUp usrTaperReliefWriteUp(const TaperMember& member, const std::vector<TaperGain>& rows)
{
    TaperWriteUp out;
    auto add = [&out](const QString& text, bool bold = false, bool underline = false) {
        out.lines.push_back(WriteUpLine{text, bold, false, underline});
    };
    add(pell::usrFormat(u"Taper Relief for %s", {pell::usrFormat(u"%s, %s", {member.lastName, member.firstName})}),
        true, true);
    add(pell::usrFormat(u"Joined %s", {usrShortDate(member.joined)}));
    add(pell::usrFormat(u"Tax liability %f%%", {member.liabilityPercent}));
    add(QString());
    add(pell::usrFormat(u"%-15s  Date bought    Date sold  Gain/(Loss)", {QStringLiteral("Share name")}), true);

    const double p = member.liabilityPercent;
    for (const TaperGain& r : rows) {
        // For example, a gain of 1000 with a 25% liability is a 250 share.
        const double gainShare = r.gain * p / 100.0;
        const double lossShare = p * r.loss / 100.0;
        add(QString());
        // A row whose loss share is positive counts only as a loss, even if it also holds a gain;
        // with a zero liability percent every row takes the gain path.
        if (lossShare > 0) {
            add(pell::usrFormat(u"%-15s   %s   %s %10s", {r.shareName, usrShortDate(r.bought), usrShortDate(r.sold),
                                                          pell::usrFormat(u"(%f)", {lossShare})}));
            out.totalLosses += lossShare;
            continue;
        }
        add(pell::usrFormat(u"%-15s   %s   %s %10f",
                            {r.shareName, usrShortDate(r.bought), usrShortDate(r.sold), gainShare}));
        out.totalGains += gainShare;
        // For example, bought in 1997 by a member who joined in 1996 and sold on 1 May 2001: start
        // is 6 April 1998, which gives 3 complete years, then 4 with the bonus year.
        const QDate start = std::max({member.joined, r.bought, kTaperStart});
        int years = usrTaperCompleteYears(start, r.sold);
        add(pell::usrFormat(u"  Complete years from %s to %s = %d", {usrShortDate(start), usrShortDate(r.sold), years}));
        // Both the purchase and the joining must come before the cutoff.
        if (r.bought < kBonusYearBefore && member.joined < kBonusYearBefore) {
            ++years;
            add(pell::usrFormat(u"  Aquired before %s, add 1 year = %d", {usrShortDate(kBonusYearBefore), years}));
        }
        const int chargeable = usrTaperChargeablePercent(years);
        const double tapered = chargeable * gainShare / 100.0;
        add(pell::usrFormat(u"  Taper Relief = %d%%", {100 - chargeable}));
        add(pell::usrFormat(u"  Tapered gain = %d%% of %f = %f", {chargeable, gainShare, tapered}));
        out.totalTapered += tapered;
    }
    add(QString());
    add(pell::usrFormat(u"Total gains = %f", {out.totalGains}), true);
    add(pell::usrFormat(u"Total tapered gains = %f", {out.totalTapered}), true);
    add(pell::usrFormat(u"Total losses = %f", {out.totalLosses}), true);
    return out;
}
