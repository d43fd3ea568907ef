/*
 * Reads ShrHist rows into ShareTransaction values and holds the fixed rules for each one-letter
 * type code. usrSetShareHistoryRange narrows a Table to one share, and usrReadShareHistory walks
 * that range. usrReadShareTransaction copies whatever row the table stands on, so it depends on
 * the caller having positioned the table. usrLedgerSide, usrTransTypeLabel and usrIsReorganisation
 * map the shh codes to dealing-ledger entries, grid labels and the reorganisation set. An unknown
 * code gets no ledger side and is shown as itself.
 */
#include "portfolio/ShareTransaction.h"

#include "ClubDatabase.h"
#include "Filter.h"
#include "Format.h"
#include "Table.h"

ShareTransaction usrReadShareTransaction(const Table& history)
{
    ShareTransaction row;
    row.uniqueId = history.asInt("SHH_UNIQUE_ID");
    // Narrowed to int, as the share id is in ShareRecord.
    row.shareId = static_cast<int>(history.asInt("SHH_SHARE_ID"));
    row.shareName = history.asString("SHH_SHR_NAME");
    row.date = history.asDate("SHH_TRANS_DATE");
    row.type = history.asString("SHH_TRANS_TYPE");
    row.numBought = history.asInt("SHH_NUM_BOUGHT");
    row.shareCost = history.asFloat("SHH_SHARE_COST");
    row.totCost = history.asFloat("SHH_TOT_COST");
    row.numSold = history.asInt("SHH_NUM_SOLD");
    row.salePrice = history.asFloat("SHH_SALE_SHARE_PRICE");
    row.saleAmount = history.asFloat("SHH_SALE_AMOUNT");
    row.dividend = history.asFloat("SHH_DIVIDEND_AMOUNT");
    row.taxCredit = history.asFloat("SHH_DIV_TAX_CREDIT");
    // The three sale figures are read as stored, not worked out here.
    row.saleAvCost = history.asFloat("SHH_SALE_AV_COST");
    row.saleTotCost = history.asFloat("SHH_SALE_TOT_COST");
    row.profit = history.asFloat("SHH_PROFIT_AT_TIME");
    return row;
}

void usrSetShareHistoryRange(Table& history, int shareId)
{
    // Key order is share, date, then id: a range on the share gives its rows
    // in history order.
    history.resetView();
    // Equal start and end values on the leading key part take every row of that share, whatever
    // its date and id.
    history.setRange({shareId}, {shareId});
}

std::vector<ShareTransaction> usrReadShareHistory(ClubDatabase& database, int shareId)
{
    Table history(database, QStringLiteral("ShrHist"));
    usrSetShareHistoryRange(history, shareId);
    std::vector<ShareTransaction> rows;
    for (bool ok = history.first(); ok; ok = history.next())
        rows.push_back(usrReadShareTransaction(history));
    return rows;
}

std::optional<ShareTransaction> usrFindShareTransaction(ClubDatabase& database, qint64 uniqueId)
{
    Table history(database, QStringLiteral("ShrHist"));
    // A filter rather than a key lookup, because the id is not the leading key part; first()
    // returning false means the row has gone.
    history.setFilter(Field("SHH_UNIQUE_ID") == uniqueId);
    if (!history.first())
        return std::nullopt;
    return usrReadShareTransaction(history);
}

QDate usrRebaseDate()
{
    return QDate(1982, 4, 6);
}

bool usrNeedsRebase(const QDate& purchaseDate)
{
    // A row with no valid date never needs rebasing, and the rebase day itself is not before it: 5
    // April 1982 needs it, 6 April does not.
    return purchaseDate.isValid() && purchaseDate < usrRebaseDate();
}

std::optional<LedgerSide> usrLedgerSide(const ShareTransaction& row)
{
    // Purchases and rights issues both post as a dealing purchase of their gross cost; a sale
    // posts its net return, and a dividend posts its amount without the tax credit.
    if (row.type == shh::kPurchase || row.type == shh::kRightsIssue)
        return LedgerSide{LedgerEntryKind::DealingPurchase, row.totCost, true};
    if (row.type == shh::kSale)
        return LedgerSide{LedgerEntryKind::DealingSale, row.saleAmount, true};
    if (row.type == shh::kDividend)
        return LedgerSide{LedgerEntryKind::DealingDividend, row.dividend, true};
    // These carry only a kind, with amount 0 and movesCash false.
    if (row.type == shh::kSplitConsolidation)
        return LedgerSide{LedgerEntryKind::SplitConsolidation, 0, false};
    if (row.type == shh::kBonusIssue)
        return LedgerSide{LedgerEntryKind::BonusIssue, 0, false};
    // Any other code posts nothing.
    return std::nullopt;
}

QString usrTransTypeLabel(const QString& type, double ratioMultiplier, double ratioDivisor)
{
    if (type == shh::kPurchase)
        return QStringLiteral("Purchase");
    if (type == shh::kSale)
        return QStringLiteral("Sale");
    if (type == shh::kDividend)
        return QStringLiteral("Dividend");
    // Example: 2 for 1 gives "Split" and 1 for 5 gives "Consol."; equal numbers, including the
    // defaults 1 and 1, also give "Consol.".
    if (type == shh::kSplitConsolidation)
        return ratioMultiplier > ratioDivisor ? QStringLiteral("Split") : QStringLiteral("Consol.");
    if (type == shh::kRightsIssue)
        return QStringLiteral("Rights Iss.");
    if (type == shh::kBonusIssue)
        return QStringLiteral("Bonus Iss.");
    return type;
}

QString usrRatioText(double multiplier, double divisor)
{
    return pell::usrFormat(u"%g for %g", {multiplier, divisor});
}

bool usrIsReorganisation(const QString& type)
{
    // Rights issues count here even though they cost money, while purchases, sales and dividends
    // do not.
    return type == shh::kSplitConsolidation || type == shh::kRightsIssue || type == shh::kBonusIssue;
}
