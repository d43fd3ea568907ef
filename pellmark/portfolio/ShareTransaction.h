#pragma once
// One row of a share's history (table ShrHist) held in memory, and what the
// club's rules say about each kind of row.
//
// Every event in the life of a holding is one row: a purchase ("P"), a sale
// ("S"), a dividend ("D"), a split or consolidation ("C"), a rights issue
// ("R") or a bonus issue ("B"). A share's holding and costs are never typed
// in; they are worked out again from these rows (ShareStatus.h).

#include "ledgers/LedgerEntryKind.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class ClubDatabase;
class Table;

namespace shh {
inline const QString kPurchase = QStringLiteral("P");
inline const QString kSale = QStringLiteral("S");
inline const QString kDividend = QStringLiteral("D");
inline const QString kSplitConsolidation = QStringLiteral("C");
inline const QString kRightsIssue = QStringLiteral("R");
inline const QString kBonusIssue = QStringLiteral("B");
}  // namespace shh

struct ShareTransaction {
    qint64 uniqueId = 0;
    int shareId = 0;
    QString shareName;
    QDate date;
    QString type;

    qint64 numBought = 0;    // P, R, B: shares added; C: change in the holding
    double shareCost = 0;    // P, R: price paid, pence
    double totCost = 0;      // P, R: gross cost, pounds
    qint64 numSold = 0;      // S
    double salePrice = 0;    // S: pence
    double saleAmount = 0;   // S: net return, pounds
    double dividend = 0;     // D: pounds
    double taxCredit = 0;    // D: pounds

    // Worked out for a sale by the status recomputation.
    double saleAvCost = 0;   // pence
    double saleTotCost = 0;  // pounds
    double profit = 0;       // pounds
};

// The row the table stands on.
ShareTransaction usrReadShareTransaction(const Table& history);

// The share's rows in history order: date, then the order of entry.
std::vector<ShareTransaction> usrReadShareHistory(ClubDatabase& database, int shareId);

// One row found by its id; nothing when it has gone.
std::optional<ShareTransaction> usrFindShareTransaction(ClubDatabase& database, qint64 uniqueId);

// Sets a view on exactly one share's rows, in history order.
void usrSetShareHistoryRange(Table& history, int shareId);

// Purchases dated before the 1982 rebasing (6 April 1982) carry the share's
// rebase value for the capital gains rules.
QDate usrRebaseDate();
bool usrNeedsRebase(const QDate& purchaseDate);

// The dealing-ledger entry a row posts, as it was posted: its kind and its
// amount. Reorganisations that move no cash have a kind but no amount.
struct LedgerSide {
    LedgerEntryKind kind;
    double amount = 0;
    bool movesCash = false;
};
std::optional<LedgerSide> usrLedgerSide(const ShareTransaction& row);

// The label of a type code in the history grids. A split or consolidation
// is a "Split" when the holding grows by its ratio (first number larger than
// the second), otherwise a "Consol.".
QString usrTransTypeLabel(const QString& type, double ratioMultiplier = 1, double ratioDivisor = 1);

// A reorganisation's ratio as the grids show it: "2 for 1".
QString usrRatioText(double multiplier, double divisor);

bool usrIsReorganisation(const QString& type);
