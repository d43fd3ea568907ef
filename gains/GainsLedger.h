#pragma once
// The acquisition ledger of one share and its four pools, while the share's
// history is replayed. An entry per purchase, kept by the purchase's place
// in the replay order, with the shares still unmatched and their cost; the
// pools hold the number and cost the rules of each era work with.
//
// A purchase is "current" once its own row has been replayed, and "future"
// when a sale before it pulled it in under the 30-day rule: a future entry
// belongs to no pool and takes no part in a reorganisation until its date,
// when what is left of it joins its pool.

#include "ShareGains.h"

#include <optional>
#include <vector>

enum class GainsEra { Holding1982 = 0, Section104 = 1, Post1998 = 2, Post2008 = 3 };

// The era whose rules hold for an acquisition or disposal on this date.
GainsEra usrGainsEraOf(const QDate& date);

struct GainsPool {
    qint64 number = 0;
    double cost = 0;           // pounds, indexed where the era indexes
    double unindexedCost = 0;  // pounds, the same without indexation
};

// Shares taken from an entry for one matched block.
struct TakenShares {
    qint64 number = 0;
    double cost = 0;           // pounds
    double unindexedCost = 0;  // pounds
    bool pulledFuture = false; // the purchase's row had not been replayed yet
};

class GainsLedger {
public:
    explicit GainsLedger(const std::vector<ShareTransaction>& history);

    GainsPool& pool(GainsEra era) { return m_pools[size_t(era)]; }
    const GainsPool& pool(GainsEra era) const { return m_pools[size_t(era)]; }
    bool hasCurrentEntry() const { return m_anyCurrent; }

    // The purchase's own row: a new entry in the pool of its date, or what is
    // left of an entry pulled in early joining that pool now.
    void replayPurchase(int historyIndex);

    // Visits the purchases dated from..to in replay order (their history
    // indexes) while fn returns true. `from` is the day of the sale being
    // replayed: see firstPurchaseFrom.
    template <typename Visit>
    void forEachPurchaseBetween(const QDate& from, const QDate& to, Visit fn);
    // Visits the purchases dated before the day that still have shares
    // unmatched, latest first (their entry ordinals), while fn returns true.
    template <typename Visit>
    void forEachLivePurchaseBefore(const QDate& day, Visit fn);
    int purchaseOf(int ordinal) const { return m_purchases[size_t(ordinal)]; }
    // The era whose pool an entry's shares are in (Post2008 once merged).
    GainsEra eraOfEntry(int ordinal) const { return m_entries[size_t(ordinal)].era; }

    // Takes up to `wanted` shares of the purchase at its own remaining cost
    // (same-day and 30-day matches), pulling it in when not yet replayed.
    // A sale of an earlier day (a 30-day match) leaves the shares the
    // purchase's own day's disposal takes under the same-day rule.
    TakenShares takeAtOwnCost(int historyIndex, qint64 wanted, bool sameDay);
    // Takes up to `wanted` shares of an earlier purchase at the cost its era
    // gives them: the post-2008 pool average for a sale after 5 April 2008;
    // else the 1982 or section 104 average, or the entry's own cost.
    TakenShares takeEarlier(int ordinal, qint64 wanted, bool post2008Sale);

    // Spreads a reorganisation's new shares (negative: shares taken away)
    // over the current entries in proportion, each at pricePerShare pounds.
    // Gives the log line when rounding to whole shares needed a correction.
    // Raises PellError when no shares are held or more are taken than held.
    std::optional<QString> reorganise(qint64 newShares, double pricePerShare);

    // 6 April 2008: every current entry joins the post-2008 pool at the cost
    // its own pool gave it, and the pool's cost is the sum of the four.
    void mergeIntoPost2008Pool();

private:
    enum class EntryState : char { NotSeen, Future, Current };
    struct Entry {
        qint64 remaining = 0;
        qint64 costPence = 0;  // the remaining shares' cost, held to the penny
        // Shares of the purchase its own day's disposal takes first (from
        // 6 April 1998), held back from earlier sales' 30-day matches.
        qint64 sameDayShares = 0;
        GainsEra era = GainsEra::Holding1982;
        EntryState state = EntryState::NotSeen;
    };

    int ordinalOf(int historyIndex) const;
    void holdBackSameDayShares(size_t firstOrdinal, qint64 sold, const QDate& day);
    int firstPurchaseFrom(const QDate& day);
    Entry& open(int ordinal);
    void retireIfEmpty(int ordinal);
    int liveAtOrBefore(int ordinal);
    TakenShares takeOwnCost(int ordinal, qint64 wanted, qint64 heldBack = 0);
    TakenShares takeFromPool(int ordinal, GainsPool& pool, qint64 wanted, bool keepEntryCost);

    const std::vector<ShareTransaction>& m_history;
    std::vector<int> m_purchases;        // history indexes of the purchases, in replay order
    std::vector<qint64> m_purchaseDays;  // their dates as Julian days, side by side for the searches
    std::vector<int> m_ordinalOfHistory; // -1 for rows that are not purchases
    std::vector<Entry> m_entries;        // by purchase ordinal
    std::vector<int> m_liveLink;         // skips entries with nothing left (union-find)
    GainsPool m_pools[4];
    bool m_anyCurrent = false;
    int m_lastReplayed = -1;  // ordinal of the latest purchase whose row has been replayed
    // The first purchase on or after the day last asked for: sales come in
    // date order, so it only moves forward.
    qint64 m_cursorDay = 0;
    int m_cursor = 0;
    // Working lists of a reorganisation, kept to save allocating them each time.
    struct HeldShare {
        int ordinal;
        qint64 whole;      // the entry's new number, cut down to whole shares
        qint64 remainder;  // what was cut, in units of 1/before of a share
    };
    std::vector<HeldShare> m_held;
    std::vector<size_t> m_roundUpOrder;
};

template <typename Visit>
void GainsLedger::forEachPurchaseBetween(const QDate& from, const QDate& to, Visit fn)
{
    const qint64 last = to.toJulianDay();
    for (size_t k = size_t(firstPurchaseFrom(from)); k < m_purchases.size() && m_purchaseDays[k] <= last; ++k) {
        if (!fn(m_purchases[k]))
            return;
    }
}

template <typename Visit>
void GainsLedger::forEachLivePurchaseBefore(const QDate& day, Visit fn)
{
    for (int k = liveAtOrBefore(firstPurchaseFrom(day) - 1); k >= 0; k = liveAtOrBefore(k - 1)) {
        if (!fn(k))
            return;
    }
}

// A cost held to the penny: the nearest penny, halves away from zero, as
// the figure is written with two decimals.
qint64 usrStoredPence(double pounds);
