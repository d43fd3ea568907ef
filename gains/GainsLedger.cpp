#include "GainsLedger.h"

#include "PellError.h"

#include <algorithm>
#include <cmath>

qint64 usrStoredPence(double pounds)
{
    // std::llround's answer without its library call, which the replay would
    // otherwise make at every match: the whole part is cut off exactly, and
    // what is left (exact too, below 2^52) says which way to go.
    const double pence = pounds * 100.0;
    if (!(std::fabs(pence) < 0x1p52))
        return std::llround(pence);  // already whole, or beyond any figure
    qint64 whole = qint64(pence);
    const double fraction = pence - double(whole);
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

namespace {

double pounds(qint64 pence)
{
    return double(pence) / 100.0;
}

// value * numerator / denominator as a whole part and a remainder, exactly.
struct Share {
    qint64 whole;
    qint64 remainder;
};
Share exactShare(qint64 value, qint64 numerator, qint64 denominator)
{
    // 128 bits only when the product needs them: its division is a library call.
    qint64 narrow = 0;
    if (!__builtin_mul_overflow(value, numerator, &narrow))
        return {narrow / denominator, narrow % denominator};
    const __int128 product = __int128(value) * numerator;
    return {qint64(product / denominator), qint64(product % denominator)};
}

}  // namespace

GainsLedger::GainsLedger(const std::vector<ShareTransaction>& history)
    : m_history(history), m_ordinalOfHistory(history.size(), -1)
{
    // One pass: the purchases, and each day's sales for the same-day rule.
    qint64 soldToday = 0;
    size_t firstPurchaseToday = 0;
    for (size_t i = 0; i < history.size(); ++i) {
        const ShareTransaction& t = history[i];
        if (i > 0 && t.date != history[i - 1].date) {
            if (soldToday > 0)
                holdBackSameDayShares(firstPurchaseToday, soldToday, history[i - 1].date);
            soldToday = 0;
            firstPurchaseToday = m_purchases.size();
        }
        if (t.type == 'P') {
            m_ordinalOfHistory[i] = int(m_purchases.size());
            m_liveLink.push_back(int(m_purchases.size()));
            m_purchases.push_back(int(i));
            m_purchaseDays.push_back(t.date.toJulianDay());
            m_entries.emplace_back();
        } else if (t.type == 'S' && t.number > 0) {
            soldToday += t.number;
        }
    }
    if (soldToday > 0)
        holdBackSameDayShares(firstPurchaseToday, soldToday, history.back().date);
}

// The same-day rule comes before the 30-day rule of an earlier sale: a
// purchase on a day with a disposal is that disposal's first, up to the
// number sold; only the rest is there for sales of the 30 days before it.
// Before 6 April 1998 a sale took no purchase of its own day.
void GainsLedger::holdBackSameDayShares(size_t firstOrdinal, qint64 sold, const QDate& day)
{
    if (usrGainsEraOf(day) < GainsEra::Post1998)
        return;
    for (size_t k = firstOrdinal; k < m_purchases.size() && sold > 0; ++k) {
        const qint64 bought = m_history[size_t(m_purchases[k])].number;
        if (bought <= 0)
            continue;
        m_entries[k].sameDayShares = std::min(bought, sold);
        sold -= m_entries[k].sameDayShares;
    }
}

int GainsLedger::ordinalOf(int historyIndex) const
{
    return m_ordinalOfHistory[size_t(historyIndex)];
}

GainsLedger::Entry& GainsLedger::open(int ordinal)
{
    Entry& e = m_entries[size_t(ordinal)];
    if (e.state == EntryState::NotSeen) {
        const ShareTransaction& t = m_history[size_t(m_purchases[size_t(ordinal)])];
        e.remaining = t.number;
        e.costPence = usrStoredPence(t.amount);
        e.era = usrGainsEraOf(t.date);
        e.state = EntryState::Future;
    }
    return e;
}

// The nearest ordinal at or before this one whose entry still has shares
// (or has not been opened yet); -1 when there is none.
int GainsLedger::liveAtOrBefore(int ordinal)
{
    int k = ordinal;
    while (k >= 0 && m_liveLink[size_t(k)] != k)
        k = m_liveLink[size_t(k)];
    // Point every link walked straight at the answer, so the next walk is short.
    for (int j = ordinal; j >= 0 && j != k;) {
        const int next = m_liveLink[size_t(j)];
        m_liveLink[size_t(j)] = k;
        j = next;
    }
    return k;
}

void GainsLedger::retireIfEmpty(int ordinal)
{
    if (m_entries[size_t(ordinal)].remaining <= 0)
        m_liveLink[size_t(ordinal)] = ordinal - 1;
}

void GainsLedger::replayPurchase(int historyIndex)
{
    const int ordinal = ordinalOf(historyIndex);
    Entry& e = open(ordinal);
    e.state = EntryState::Current;
    m_anyCurrent = true;
    m_lastReplayed = std::max(m_lastReplayed, ordinal);
    GainsPool& p = pool(e.era);
    p.number += e.remaining;
    p.cost += pounds(e.costPence);
    p.unindexedCost += pounds(e.costPence);
    retireIfEmpty(ordinal);
}

// The ordinal of the first purchase dated on or after the day. The replay
// asks for the days of its sales, in date order, so the answer is found by
// stepping on from the last one rather than searching every time; an
// earlier day (never asked by the replay) is searched for.
int GainsLedger::firstPurchaseFrom(const QDate& day)
{
    const qint64 julianDay = day.toJulianDay();
    if (julianDay < m_cursorDay) {
        m_cursor = int(std::lower_bound(m_purchaseDays.begin(), m_purchaseDays.end(), julianDay) - m_purchaseDays.begin());
    } else {
        while (size_t(m_cursor) < m_purchaseDays.size() && m_purchaseDays[size_t(m_cursor)] < julianDay)
            ++m_cursor;
    }
    m_cursorDay = julianDay;
    return m_cursor;
}

TakenShares GainsLedger::takeAtOwnCost(int historyIndex, qint64 wanted, bool sameDay)
{
    const int ordinal = ordinalOf(historyIndex);
    const bool pulledFuture = m_entries[size_t(ordinal)].state == EntryState::NotSeen;
    Entry& e = open(ordinal);
    TakenShares taken = takeOwnCost(ordinal, wanted, sameDay ? 0 : e.sameDayShares);
    taken.pulledFuture = pulledFuture && taken.number > 0;
    return taken;
}

TakenShares GainsLedger::takeOwnCost(int ordinal, qint64 wanted, qint64 heldBack)
{
    Entry& e = m_entries[size_t(ordinal)];
    TakenShares taken;
    if (e.remaining - heldBack <= 0)
        return taken;
    const double averagePence = double(e.costPence) / double(e.remaining);
    taken.number = std::min(e.remaining - heldBack, wanted);
    taken.cost = double(taken.number) * averagePence / 100.0;
    taken.unindexedCost = taken.cost;
    const qint64 left = e.remaining - taken.number;
    const qint64 leftPence = usrStoredPence(double(left) * averagePence / 100.0);
    if (e.state == EntryState::Current) {
        // A purchase already in its pool leaves it with the shares matched.
        GainsPool& p = pool(e.era);
        p.number -= taken.number;
        p.cost -= pounds(e.costPence - leftPence);
        p.unindexedCost -= pounds(e.costPence - leftPence);
        if (p.number == 0)
            p = GainsPool{};
    }
    e.remaining = left;
    e.costPence = leftPence;
    retireIfEmpty(ordinal);
    return taken;
}

TakenShares GainsLedger::takeFromPool(int ordinal, GainsPool& p, qint64 wanted, bool keepEntryCost)
{
    Entry& e = m_entries[size_t(ordinal)];
    TakenShares taken;
    taken.number = std::min(e.remaining, wanted);
    if (taken.number <= 0 || p.number <= 0)
        return TakenShares{};
    const double average = p.cost / double(p.number);
    const double unindexedAverage = p.unindexedCost / double(p.number);
    taken.cost = double(taken.number) * average;
    taken.unindexedCost = double(taken.number) * unindexedAverage;
    p.number -= taken.number;
    p.cost -= taken.cost;
    p.unindexedCost -= taken.unindexedCost;
    if (p.number == 0)
        p = GainsPool{};
    e.remaining -= taken.number;
    if (!keepEntryCost)
        e.costPence = std::max<qint64>(0, e.costPence - usrStoredPence(taken.cost));
    retireIfEmpty(ordinal);
    return taken;
}

TakenShares GainsLedger::takeEarlier(int ordinal, qint64 wanted, bool post2008Sale)
{
    Entry& e = m_entries[size_t(ordinal)];
    if (post2008Sale)
        return takeFromPool(ordinal, pool(GainsEra::Post2008), wanted, false);
    switch (e.era) {
    case GainsEra::Holding1982:
    case GainsEra::Section104:
        // The entry's own cost plays no part while its pool is averaged; it
        // is set from the pool at the 2008 merge.
        return takeFromPool(ordinal, pool(e.era), wanted, true);
    case GainsEra::Post1998:
    case GainsEra::Post2008:
        break;
    }
    return takeOwnCost(ordinal, wanted);
}

std::optional<QString> GainsLedger::reorganise(qint64 newShares, double pricePerShare)
{
    if (newShares == 0)
        return std::nullopt;
    // Only shares held now take part: a purchase pulled in early by the
    // 30-day rule is bought after the reorganisation, on the new terms.
    // Every purchase up to the last one replayed is current; only those
    // with shares left are visited.
    m_held.clear();
    qint64 before = 0;
    for (int k = liveAtOrBefore(m_lastReplayed); k >= 0; k = liveAtOrBefore(k - 1)) {
        const Entry& e = m_entries[size_t(k)];
        if (e.state == EntryState::Current && e.remaining > 0) {
            m_held.push_back(HeldShare{k, 0, 0});
            before += e.remaining;
        }
    }
    std::reverse(m_held.begin(), m_held.end());
    if (before == 0)
        throw PellError(QStringLiteral("no shares are held to reorganise"));
    const qint64 after = before + newShares;
    if (after < 0)
        throw PellError(QStringLiteral("%1 shares cannot be taken from a holding of %2").arg(-newShares).arg(before));

    // Each entry's exact share of the new total, cut to whole shares; the
    // shares left over go one at a time to the largest fractions, a tie to
    // the later purchase, so the total always comes out exact.
    qint64 cutTotal = 0;
    qint64 roundedTotal = 0;  // to the nearest, halves to even: what the log reports
    for (HeldShare& held : m_held) {
        const Share s = exactShare(m_entries[size_t(held.ordinal)].remaining, after, before);
        held.whole = s.whole;
        held.remainder = s.remainder;
        cutTotal += s.whole;
        const __int128 twice = __int128(s.remainder) * 2;
        roundedTotal += s.whole + ((twice > before || (twice == before && (s.whole & 1))) ? 1 : 0);
    }
    // Fewer shares are left over than there are entries, each fraction being
    // below one; only which entries come first matters, not their order.
    const size_t leftOver = size_t(after - cutTotal);
    if (leftOver > 0) {
        m_roundUpOrder.resize(m_held.size());
        for (size_t i = 0; i < m_roundUpOrder.size(); ++i)
            m_roundUpOrder[i] = i;
        std::nth_element(m_roundUpOrder.begin(), m_roundUpOrder.begin() + qsizetype(leftOver) - 1,
                         m_roundUpOrder.end(), [this](size_t a, size_t b) {
                             if (m_held[a].remainder != m_held[b].remainder)
                                 return m_held[a].remainder > m_held[b].remainder;
                             return a > b;
                         });
        for (size_t i = 0; i < leftOver; ++i)
            m_held[m_roundUpOrder[i]].whole += 1;
    }

    for (const HeldShare& held : m_held) {
        Entry& e = m_entries[size_t(held.ordinal)];
        const qint64 change = held.whole - e.remaining;
        e.remaining = held.whole;
        e.costPence += usrStoredPence(double(change) * pricePerShare);
        GainsPool& p = pool(e.era);
        p.number += change;
        p.cost += double(change) * pricePerShare;
        p.unindexedCost += double(change) * pricePerShare;
        if (p.number == 0)
            p = GainsPool{};
        retireIfEmpty(held.ordinal);
    }
    if (roundedTotal == after)
        return std::nullopt;
    return QStringLiteral("Before %1 new %2 after %3").arg(before).arg(newShares).arg(roundedTotal);
}

void GainsLedger::mergeIntoPost2008Pool()
{
    GainsPool merged;
    for (const GainsPool& p : m_pools) {
        merged.number += p.number;
        merged.cost += p.cost;
        merged.unindexedCost += p.unindexedCost;
    }
    // Each entry keeps its part of its pool's cost, so a later reorganisation
    // or match that reads the entries agrees with the pool.
    for (Entry& e : m_entries) {
        if (e.state != EntryState::Current)
            continue;
        if (e.era == GainsEra::Holding1982 || e.era == GainsEra::Section104) {
            const GainsPool& p = pool(e.era);
            e.costPence = p.number > 0 ? usrStoredPence(double(e.remaining) * p.cost / double(p.number)) : 0;
        }
        e.era = GainsEra::Post2008;
    }
    for (GainsPool& p : m_pools)
        p = GainsPool{};
    pool(GainsEra::Post2008) = merged;
}
