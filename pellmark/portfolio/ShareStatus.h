#pragma once
// A share's status worked out again from its history: the average-cost walk.
//
// The holding, total cost, average cost, value now and gain of a share, and
// the cost and profit of each of its sales, are never typed in. After every
// change to a share's history the rows are walked in history order (date,
// then order of entry) and the figures rewritten:
//
//   - a purchase or rights issue adds its shares and its gross cost;
//   - a split, consolidation or bonus issue changes the number of shares and
//     keeps the cost, so the same cost is spread over a different number;
//   - a sale takes away its share of the cost in proportion to the shares
//     sold, and is costed at the average cost of the holding just before it;
//   - a dividend changes nothing.
//
// The roundings sit where the club's figures have always been rounded (see
// ShareStatusWalk::add); moving one changes pennies in members' statements.

#include "portfolio/ShareTransaction.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class ClubDatabase;
class Table;

// What the walk works out for one sale.
struct SaleFigures {
    qint64 uniqueId = 0;
    double averageCost = 0;  // pence per share, the average before the sale
    double cost = 0;         // pounds, rounded to 2 places
    double profit = 0;       // pounds, rounded to 2 places
};

// What the walk works out for the share.
struct ShareStatus {
    qint64 held = 0;
    double totalCost = 0;    // pounds, 4 places
    double averageCost = 0;  // pence, 4 places; 0 with nothing held
    double valueNow = 0;     // pounds, 4 places
    double gain = 0;         // pounds, 2 places
    double purchases = 0;    // everything ever paid (purchases and rights issues), 2 places
    double returns = 0;      // everything ever received from sales, 2 places
    double balance = 0;      // returns - purchases, 2 places
    bool boughtSeen = false; // a purchase or rights issue was walked
    QDate lastBought;
};

// The walk, one row at a time in history order.
class ShareStatusWalk {
public:
    // price: the share's price now in pence (rounded to 2 places here).
    explicit ShareStatusWalk(double price);

    // Takes the next row; for a sale gives its figures.
    std::optional<SaleFigures> add(const ShareTransaction& row);

    // The share's figures after the rows so far.
    ShareStatus status() const;

private:
    double m_price;
    ShareStatus m_state;
};

// The whole walk over rows already in history order.
ShareStatus usrWalkShareHistory(const std::vector<ShareTransaction>& history, double price,
                                std::vector<SaleFigures>* sales = nullptr);

// The notes of a share whose holding has reached 0: a first line
// "Tot. Cost = %f Return = %f Bal. = %f" with what was paid, what came back
// and the difference. A first line of that form left by an earlier sell-out
// is replaced, never repeated.
QString usrNotesWithSummary(const QString& notes, const ShareStatus& status);

// Rewrites the share the table stands on and every sale in history, an open
// view of exactly that share's rows in history order. A sale row is written
// only when its figures change.
void usrUpdateShareStatus(Table& share, Table& history);

// The same for one share found by id, as one transaction: its status and its
// sales are stored together or not at all. Nothing happens when the share has
// gone. Raises PellError.
void usrUpdateShareStatus(ClubDatabase& database, int shareId);

// Every share, in name order, each from its own history (after an import, or
// from the Debug menu). Logs its start and end; a failure is shown and
// logged, the share that failed is left as it was and the shares already
// done stay done.
void usrUpdateSharesAfterImport(ClubDatabase& database);
