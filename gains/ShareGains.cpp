#include "ShareGains.h"

#include "GainsLedger.h"
#include "GainsWriteUp.h"
#include "PellError.h"
#include "RetailPricesIndex.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

// The era boundaries of the UK rules.
const QDate kLast1982Day(1982, 4, 5);
const QDate kFirstSection104Day(1982, 4, 6);
const QDate kLastIndexedDay(1998, 4, 5);
const QDate kLastSeparateDay(2008, 4, 5);
// Indexation stopped for every disposal in tax years ending from this day.
const QDate kIndexationAbolished(2009, 1, 1);
// From this day indexation may cut a gain to nil but not make or add to a
// loss (the Finance Act 1994 change, effective for disposals from then).
const QDate kIndexationLossRestricted(1993, 11, 30);
// The bed-and-breakfast rule looks this many days after a sale.
constexpr int kBedAndBreakfastDays = 30;

GainsEra eraOf(const QDate& date)
{
    if (date <= kLast1982Day)
        return GainsEra::Holding1982;
    if (date <= kLastIndexedDay)
        return GainsEra::Section104;
    if (date <= kLastSeparateDay)
        return GainsEra::Post1998;
    return GainsEra::Post2008;
}

class ShareReplay {
public:
    ShareReplay(const std::vector<ShareTransaction>& history, double rebasePence, const GainsOptions& options)
        : m_history(history),
          m_rebasePence(rebasePence),
          m_options(options),
          m_indexation(usrIndexationApplies(options)),
          m_ledger(history),
          m_writeUp(options.writeUp ? &m_result.writeUp : nullptr)
    {
    }

    ShareGainsResult run()
    {
        m_writeUp.heading(m_history.size());
        for (size_t i = 0; i < m_history.size(); ++i) {
            passBoundariesBefore(eraOf(m_history[i].date));
            replay(int(i));
        }
        passBoundariesBefore(GainsEra::Post2008);
        // The share is known by the name on its last transaction.
        if (!m_history.empty())
            m_result.shareName = m_history.back().shareName;
        m_writeUp.closing(m_result.shareName);
        return std::move(m_result);
    }

private:
    // The steps between eras happen once each, in order, whether or not the
    // share had transactions in the era before: the 1982 rebasing, the final
    // indexation to April 1998, the merge into the post-2008 pool.
    void passBoundariesBefore(GainsEra era)
    {
        while (m_era < era) {
            if (m_era == GainsEra::Holding1982)
                rebase1982Holding();
            else if (m_era == GainsEra::Section104)
                indexPools(kLastIndexedDay);
            else if (m_era == GainsEra::Post1998)
                mergeIntoPost2008Pool();
            m_era = GainsEra(int(m_era) + 1);
        }
    }

    void rebase1982Holding()
    {
        GainsPool& pool = m_ledger.pool(GainsEra::Holding1982);
        if (pool.number <= 0)
            return;
        if (m_rebasePence == 0)
            throw PellError(QStringLiteral("1982 rebase value must be set in Pellmark for this share"));
        pool.cost = double(pool.number) * m_rebasePence / 100.0;
        pool.unindexedCost = pool.cost;
        m_writeUp.rebase(kFirstSection104Day, m_rebasePence);
        m_writeUp.poolLine(GainsEra::Holding1982, pool, false);
    }

    // Both the 1982 and the section 104 holdings are indexed over the same
    // span: from the last transaction that indexed them (or March 1982) to
    // this date.
    void indexPools(const QDate& to)
    {
        if (!m_indexation)
            return;
        GainsPool& holding1982 = m_ledger.pool(GainsEra::Holding1982);
        GainsPool& section104 = m_ledger.pool(GainsEra::Section104);
        if (holding1982.number > 0 || section104.number > 0) {
            const IndexFactor f = usrIndexFactor(m_lastIndexed, to);
            if (m_lastIndexed != to) {
                m_writeUp.indexation(m_lastIndexed, to, f);
                for (GainsEra era : {GainsEra::Holding1982, GainsEra::Section104}) {
                    GainsPool& pool = m_ledger.pool(era);
                    if (pool.number <= 0)
                        continue;
                    const double grown = (f.factor + 1) * pool.cost;
                    m_writeUp.indexedPoolLine(era, pool.cost, f.factor, pool.number, grown);
                    pool.cost = grown;
                }
            }
        }
        m_lastIndexed = to;
    }

    // From 6 April 2008 every share is in one pool, at the cost it stood at
    // in its own pool: the rebased and indexed 1982 holding, what is left of
    // the section 104 holding, and the remaining costs of later acquisitions.
    void mergeIntoPost2008Pool()
    {
        m_ledger.mergeIntoPost2008Pool();
        const GainsPool& pool = m_ledger.pool(GainsEra::Post2008);
        if (pool.number > 0) {
            m_writeUp.boldLine(QStringLiteral("  Add all remaining shares to Post 2008 pool"));
            m_writeUp.poolLine(GainsEra::Post2008, pool, false);
        }
    }

    void replay(int index)
    {
        const ShareTransaction& t = m_history[size_t(index)];
        if (t.type == 'D')
            return;
        m_pulledFuturePurchase = false;
        if (m_era == GainsEra::Section104 && t.type != 'C' && t.type != 'B')
            indexPools(t.date);
        switch (t.type) {
        case 'C':
            m_writeUp.split(t);
            reorganise(t.number, 0);
            break;
        case 'P':
            m_writeUp.purchase(t);
            m_ledger.replayPurchase(index);
            break;
        case 'R':
            reorganise(t.number, t.number != 0 ? t.amount / double(t.number) : 0);
            m_writeUp.rightsIssue(t);
            break;
        case 'B':
            reorganise(t.number, 0);
            m_writeUp.bonusIssue(t);
            break;
        case 'S':
            m_writeUp.sale(t);
            if (t.number < 1)
                m_result.logLines << QStringLiteral("Sale of 0 shares for \"%1\"").arg(t.shareName);
            else
                allocateSale(t);
            break;
        default:
            return;
        }
        m_writeUp.poolLines(m_ledger, m_pulledFuturePurchase);
    }

    void reorganise(qint64 newShares, double pricePerShare)
    {
        if (!m_ledger.hasCurrentEntry())
            throw PellError(QStringLiteral("No preceeding purchases found"));
        try {
            if (const auto correction = m_ledger.reorganise(newShares, pricePerShare))
                m_result.logLines << *correction;
        } catch (const PellError& e) {
            throw PellError(QStringLiteral("Error applying share reorganization: %1").arg(e.message()));
        }
    }

    // A sale after 5 April 1998 takes the day's own acquisition first (the
    // same-day rule), then acquisitions of the next 30 days, earliest first,
    // each only for what is left once its own day's disposal has had its
    // part (the ledger holds that back); then the era's order of earlier
    // acquisitions. Up to 5 April 1998 only earlier acquisitions are looked
    // at, as the club's calculation always did for those long-closed years.
    void allocateSale(const ShareTransaction& sale)
    {
        const double pricePerShare = sale.amount / double(sale.number);
        qint64 remaining = sale.number;
        if (sale.date > kLastIndexedDay) {
            const QDate last = sale.date.addDays(kBedAndBreakfastDays);
            m_ledger.forEachPurchaseBetween(sale.date, last, [&](int purchase) {
                remaining -= matchAtOwnCost(sale, pricePerShare, purchase, remaining);
                return remaining > 0;
            });
        }
        m_ledger.forEachLivePurchaseBefore(sale.date, [&](int entry) {
            remaining -= matchEarlier(sale, pricePerShare, entry, remaining);
            return remaining > 0;
        });
        if (remaining > 0)
            m_result.warnings << QStringLiteral("%1 shares not allocated : %2").arg(sale.shareName).arg(remaining);
    }

    // Same-day and 30-day matches: the acquisition's own remaining cost, in
    // every era, whether or not its row has been replayed yet.
    qint64 matchAtOwnCost(const ShareTransaction& sale, double pricePerShare, int purchase, qint64 wanted)
    {
        const bool sameDay = m_history[size_t(purchase)].date == sale.date;
        const auto taken = m_ledger.takeAtOwnCost(purchase, wanted, sameDay);
        if (taken.number == 0)
            return 0;
        if (taken.pulledFuture)
            m_pulledFuturePurchase = true;
        record(sale, pricePerShare, purchase, taken, sameDay ? MatchedBy::SameDay : MatchedBy::ThirtyDays);
        return taken.number;
    }

    qint64 matchEarlier(const ShareTransaction& sale, double pricePerShare, int entry, qint64 wanted)
    {
        const bool post2008Sale = eraOf(sale.date) == GainsEra::Post2008;
        const MatchedBy rule = post2008Sale ? MatchedBy::Post2008Pool : earlierRule(m_ledger.eraOfEntry(entry));
        const auto taken = m_ledger.takeEarlier(entry, wanted, post2008Sale);
        if (taken.number == 0)
            return 0;
        record(sale, pricePerShare, m_ledger.purchaseOf(entry), taken, rule);
        return taken.number;
    }

    static MatchedBy earlierRule(GainsEra era)
    {
        switch (era) {
        case GainsEra::Holding1982:
            return MatchedBy::Holding1982;
        case GainsEra::Section104:
            return MatchedBy::Section104;
        case GainsEra::Post1998:
            return MatchedBy::Post1998;
        case GainsEra::Post2008:
            break;
        }
        return MatchedBy::Post2008Pool;
    }

    void record(const ShareTransaction& sale, double pricePerShare, int purchase, const TakenShares& taken,
                MatchedBy rule)
    {
        const ShareTransaction& bought = m_history[size_t(purchase)];
        const double nett = double(taken.number) * pricePerShare;
        const double cost = allowableCost(sale.date, nett, taken);
        const double gain = nett - cost;
        m_writeUp.match(taken.number, bought.date, rule, nett, cost, gain);
        // Every sale is matched, to keep the holdings right; only the report
        // year's make rows.
        if (sale.date < m_options.reportYear.start || sale.date > m_options.reportYear.end)
            return;
        GainRow& row = m_result.rows.emplace_back();
        row.purchaseId = bought.uniqueId;
        row.dateSold = sale.date;
        row.dateBought = bought.date;
        row.shareName = sale.shareName;
        row.number = taken.number;
        row.nett = nett;
        row.cost = cost;
        row.gain = gain < 0 ? 0 : gain;
        row.loss = gain < 0 ? -gain : 0;
    }

    // Indexation may turn a gain into nil but, for disposals from 30 November
    // 1993, may not create a loss or make one larger: the allowable cost is
    // then the unindexed cost, or the proceeds, whichever is nearer.
    static double allowableCost(const QDate& sold, double nett, const TakenShares& taken)
    {
        if (sold < kIndexationLossRestricted || taken.cost <= taken.unindexedCost)
            return taken.cost;
        if (nett <= taken.unindexedCost)
            return taken.unindexedCost;
        return std::min(taken.cost, nett);
    }

    const std::vector<ShareTransaction>& m_history;
    const double m_rebasePence;
    const GainsOptions& m_options;
    const bool m_indexation;
    ShareGainsResult m_result;
    GainsLedger m_ledger;
    GainsWriteUp m_writeUp;
    GainsEra m_era = GainsEra::Holding1982;
    QDate m_lastIndexed;  // null: March 1982
    bool m_pulledFuturePurchase = false;
};

bool replayOrder(const ShareTransaction& a, const ShareTransaction& b)
{
    return a.date != b.date ? a.date < b.date : a.uniqueId < b.uniqueId;
}

// From 6 April 1998 all the shares of one company disposed of on one day are
// a single disposal, and all those acquired on one day a single acquisition
// (Taxation of Chargeable Gains Act 1992, section 105(1)(a)); the club may
// well record two sales of a share on one day. Before then each row stays
// as it is: those holdings were pooled anyway.
bool joinsItsDay(const ShareTransaction& t)
{
    return (t.type == 'S' || t.type == 'P') && t.date > kLastIndexedDay;
}

// True when some day after 5 April 1998 holds two sales or two purchases of
// the share (the history in replay order).
bool hasSplitDay(const std::vector<ShareTransaction>& history)
{
    int sales = 0;
    int purchases = 0;
    for (size_t i = 0; i < history.size(); ++i) {
        const ShareTransaction& t = history[i];
        if (i == 0 || t.date != history[i - 1].date)
            sales = purchases = 0;
        if (!joinsItsDay(t))
            continue;
        if (++(t.type == 'S' ? sales : purchases) > 1)
            return true;
    }
    return false;
}

// The history with each such day's sales made one sale and its purchases one
// purchase, in the place and under the id of the day's first: numbers and
// amounts added up. A block matched against the day's acquisition is then
// costed at the day's average, and its row names the day's first purchase.
std::vector<ShareTransaction> oneDisposalAndAcquisitionADay(const std::vector<ShareTransaction>& history)
{
    std::vector<ShareTransaction> out;
    out.reserve(history.size());
    size_t daySale = SIZE_MAX;
    size_t dayPurchase = SIZE_MAX;
    for (const ShareTransaction& t : history) {
        if (out.empty() || t.date != out.back().date)
            daySale = dayPurchase = SIZE_MAX;
        if (joinsItsDay(t)) {
            size_t& first = t.type == 'S' ? daySale : dayPurchase;
            if (first != SIZE_MAX) {
                out[first].number += t.number;
                out[first].amount += t.amount;
                continue;
            }
            first = out.size();
        }
        out.push_back(t);
    }
    return out;
}

}  // namespace

bool usrIndexationApplies(const GainsOptions& options)
{
    return options.indexation && options.reportYear.end < kIndexationAbolished;
}

ShareGainsResult usrCalcShareGains(const std::vector<ShareTransaction>& history, double rebasePence,
                                   const GainsOptions& options)
{
    // One look over the history for both questions: it is the replay's
    // first touch of rows the processor has not seen yet.
    bool sorted = true;
    bool splitDay = false;
    int sales = 0;
    int purchases = 0;
    for (size_t i = 0; i < history.size(); ++i) {
        const ShareTransaction& t = history[i];
        if (i > 0 && t.date != history[i - 1].date) {
            sorted = sorted && history[i - 1].date < t.date;
            sales = purchases = 0;
        } else if (i > 0) {
            sorted = sorted && history[i - 1].uniqueId <= t.uniqueId;
        }
        if (joinsItsDay(t) && ++(t.type == 'S' ? sales : purchases) > 1)
            splitDay = true;
    }
    if (sorted && !splitDay)
        return ShareReplay(history, rebasePence, options).run();
    std::vector<ShareTransaction> ordered = history;
    if (!sorted)
        std::stable_sort(ordered.begin(), ordered.end(), replayOrder);
    if (hasSplitDay(ordered))
        ordered = oneDisposalAndAcquisitionADay(ordered);
    return ShareReplay(ordered, rebasePence, options).run();
}

GainsEra usrGainsEraOf(const QDate& date)
{
    return eraOf(date);
}
