#include "portfolio/ShareStatus.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "Money.h"
#include "PellError.h"
#include "Rounding.h"
#include "Sqlite.h"
#include "Table.h"
#include "Texts.h"

namespace {

using pell::kLineBreak;

bool addsSharesWithCost(const QString& type)
{
    return type == shh::kPurchase || type == shh::kRightsIssue;
}

bool addsSharesWithoutCost(const QString& type)
{
    return type == shh::kSplitConsolidation || type == shh::kBonusIssue;
}

// The summary line's own pieces: a first line holding all three is one that
// an earlier sell-out wrote.
bool isSummaryLine(const QString& line)
{
    return line.contains(QStringLiteral("Tot. Cost = ")) && line.contains(QStringLiteral(" Return = "))
           && line.contains(QStringLiteral(" Bal. = "));
}

// A stored figure that already holds the value need not be written again.
bool holds(const Table& table, const char* field, double value)
{
    return !table.isNull(field) && table.asFloat(field) == value;
}

}  // namespace

ShareStatusWalk::ShareStatusWalk(double price) : m_price(round2(price)) {}

std::optional<SaleFigures> ShareStatusWalk::add(const ShareTransaction& row)
{
    ShareStatus& s = m_state;
    if (row.type == shh::kDividend)
        return std::nullopt;

    if (addsSharesWithCost(row.type)) {
        s.held += row.numBought;
        s.totalCost += row.totCost;
        s.purchases += row.totCost;
        s.boughtSeen = true;
        // The latest date starts at day zero, before any real date.
        if (row.date.isValid() && (!s.lastBought.isValid() || row.date > s.lastBought))
            s.lastBought = row.date;
    } else if (addsSharesWithoutCost(row.type)) {
        s.held += row.numBought;
    } else if (row.type == shh::kSale) {
        s.returns = round2(s.returns + row.saleAmount);
        // The part of the holding that is kept keeps its part of the cost. A
        // sale with nothing held (recorded before its purchase) keeps it all.
        const double fraction =
            s.held != 0 ? 1.0 - static_cast<double>(row.numSold) / static_cast<double>(s.held) : 1.0;
        s.totalCost = round4(fraction * s.totalCost);
        s.held -= row.numSold;
    }

    s.valueNow = round4(pell::poundsFromPence(static_cast<double>(s.held) * m_price));
    const double previousAverage = s.averageCost;
    s.totalCost = round4(s.totalCost);
    s.averageCost = s.held != 0 ? round4(pell::penceFromPounds(s.totalCost) / static_cast<double>(s.held)) : 0.0;
    s.gain = round2(s.valueNow - s.totalCost);

    if (row.type != shh::kSale)
        return std::nullopt;
    // A sale is costed at the average of the holding just before it; the
    // profit comes from the unrounded cost. The rule takes pence to pounds
    // by multiplying by 0.01, not by poundsFromPence: the two differ in the
    // last bit for some figures, and the sale costs already stored were
    // worked out this way.
    const double cost = static_cast<double>(row.numSold) * previousAverage * 0.01;
    SaleFigures sale;
    sale.uniqueId = row.uniqueId;
    sale.averageCost = previousAverage;
    sale.cost = round2(cost);
    sale.profit = round2(row.saleAmount - cost);
    return sale;
}

ShareStatus ShareStatusWalk::status() const
{
    ShareStatus s = m_state;
    s.purchases = round2(s.purchases);
    s.returns = round2(s.returns);
    s.balance = round2(s.returns - s.purchases);
    return s;
}

ShareStatus usrWalkShareHistory(const std::vector<ShareTransaction>& history, double price,
                                std::vector<SaleFigures>* sales)
{
    ShareStatusWalk walk(price);
    for (const ShareTransaction& row : history) {
        const std::optional<SaleFigures> sale = walk.add(row);
        if (sale && sales)
            sales->push_back(*sale);
    }
    return walk.status();
}

QString usrNotesWithSummary(const QString& notes, const ShareStatus& status)
{
    QString rest = notes;
    const qsizetype end = rest.indexOf(QLatin1Char('\n'));
    QString firstLine = end < 0 ? rest : rest.left(end);
    if (firstLine.endsWith(QLatin1Char('\r')))
        firstLine.chop(1);
    if (isSummaryLine(firstLine))
        rest = end < 0 ? QString() : rest.mid(end + 1);
    const QString summary = pell::usrFormat(u"Tot. Cost = %f Return = %f Bal. = %f",
                                            {status.purchases, status.returns, status.balance});
    return rest.isEmpty() ? summary : summary + kLineBreak + rest;
}

void usrUpdateShareStatus(Table& share, Table& history)
{
    ShareStatusWalk walk(share.asFloat("SHR_CURRENT_VALUE"));
    for (bool ok = history.first(); ok; ok = history.next()) {
        const std::optional<SaleFigures> sale = walk.add(usrReadShareTransaction(history));
        if (!sale)
            continue;
        if (holds(history, "SHH_SALE_AV_COST", sale->averageCost)
            && holds(history, "SHH_SALE_TOT_COST", sale->cost) && holds(history, "SHH_PROFIT_AT_TIME", sale->profit))
            continue;
        history.edit();
        history.setValue("SHH_SALE_AV_COST", sale->averageCost);
        history.setValue("SHH_SALE_TOT_COST", sale->cost);
        history.setValue("SHH_PROFIT_AT_TIME", sale->profit);
        history.post();
    }

    const ShareStatus status = walk.status();
    share.edit();
    share.setValue("SHR_TOT_NUM_HELD", status.held);
    if (status.held != 0) {
        share.setValue("SHR_TOT_COST", status.totalCost);
        share.setValue("SHR_AVERAGE_COST", status.averageCost);
        share.setValue("SHR_TOT_CURRENT_VALUE", status.valueNow);
        share.setValue("SHR_PROFIT_TO_DATE", status.gain);
    } else {
        share.clear("SHR_TOT_COST");
        share.clear("SHR_AVERAGE_COST");
        share.clear("SHR_TOT_CURRENT_VALUE");
        share.clear("SHR_CURRENT_VALUE");
        share.clear("SHR_PROFIT_TO_DATE");
        share.setValue("SHR_NOTES", usrNotesWithSummary(share.asString("SHR_NOTES"), status));
    }
    if (status.boughtSeen)
        share.setValue("SHR_DATE_LAST_BOUGHT", status.lastBought);
    share.post();
}

namespace {

const QString kShares = QStringLiteral("Shares");
const QString kHistory = QStringLiteral("ShrHist");

// One share inside a transaction; its tables go when it is done, so that no
// read is left open when the transaction ends.
void updateShare(TableTransaction& transaction, int shareId)
{
    Table share(transaction, kShares);
    if (!share.findKey({shareId}))
        return;
    Table history(transaction, kHistory);
    usrSetShareHistoryRange(history, shareId);
    usrUpdateShareStatus(share, history);
}

}  // namespace

void usrUpdateShareStatus(ClubDatabase& database, int shareId)
{
    TableTransaction transaction(database, {kShares, kHistory});
    updateShare(transaction, shareId);
    transaction.commit();
}

void usrUpdateSharesAfterImport(ClubDatabase& database)
{
    usrWriteToLog(QStringLiteral("Starting to update status of all assets."));
    BusyCursor busy;
    try {
        // The ids first, so that no read of the share list is open while the
        // shares are written.
        std::vector<int> ids;
        {
            Table shares(database, kShares);
            shares.setOrder(QStringLiteral("IDX_SHR_NAME"));
            for (bool ok = shares.first(); ok; ok = shares.next())
                ids.push_back(static_cast<int>(shares.asInt("SHR_ID")));
        }
        // One commit for the whole run (a commit per share would spend most
        // of the time waiting for the disc), with each share a savepoint of
        // its own: a share that fails is left as it was, and the shares
        // before it are kept.
        TableTransaction transaction(database, {kShares, kHistory});
        SqliteConnection& connection = *transaction.connection();
        try {
            for (int id : ids) {
                connection.exec(QStringLiteral("SAVEPOINT share"));
                updateShare(transaction, id);
                connection.exec(QStringLiteral("RELEASE share"));
            }
        } catch (const PellError&) {
            connection.exec(QStringLiteral("ROLLBACK TO share"));
            connection.exec(QStringLiteral("RELEASE share"));
            transaction.commit();
            throw;
        }
        transaction.commit();
    } catch (const PellError& e) {
        usrShowWarning(pell::usrFormat(u"Error while updating Asset status - %s", {e.message()}));
        usrWriteToLog(QStringLiteral("usrUpdateSharesAfterImport - ") + e.message());
    }
    usrWriteToLog(QStringLiteral("Finished updating status of all assets."));
}
