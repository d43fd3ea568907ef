/*
 * Gathers what the portfolio reports print. The share lists and a share's history come from the
 * register's readers. For the dealings report, ShrHist is scanned once per type group over a date
 * range, and the columns are added up and rounded. Each history row becomes an AssetReportRow. For
 * reorganisation rows, its long type label and ratio text come from the ratio read from the side
 * data, keyed by the row's id.
 */
#include "portfolio/AssetReportData.h"

#include "ClubDatabase.h"
#include "Filter.h"
#include "Format.h"
#include "PellError.h"
#include "Rounding.h"
#include "SideData.h"
#include "Table.h"
#include "TableOps.h"

#include <algorithm>

QString usrLongTypeLabel(const QString& type, double ratioMultiplier, double ratioDivisor)
{
    if (type == shh::kPurchase)
        return QStringLiteral("Purchase");
    if (type == shh::kRightsIssue)
        return QStringLiteral("Rights Issue");
    if (type == shh::kBonusIssue)
        return QStringLiteral("Bonus Issue");
    if (type == shh::kSale)
        return QStringLiteral("Sale");
    if (type == shh::kDividend)
        return QStringLiteral("Dividend");
    // The ratio decides the label. Multiplier 2 and divisor 1 give "Split"; 1 and 10 give
    // "Consolidation"; equal numbers also give "Consolidation".
    if (type == shh::kSplitConsolidation)
        return ratioMultiplier > ratioDivisor ? QStringLiteral("Split") : QStringLiteral("Consolidation");
    // A code that matches none of the above is printed as the code itself.
    return type;
}

AssetReportRow usrAssetReportRow(const ShareTransaction& row)
{
    // The texts start empty. A row that is not a reorganisation keeps an empty ratioText, and its
    // label is worked out with a default-constructed ShareRatio.
    AssetReportRow printed{row, {}, {}};
    ShareRatio ratio;
    if (usrIsReorganisation(row.type)) {
        // The side data is looked up with the row's uniqueId written as decimal text.
        ratio = appRatioRead(QString::number(row.uniqueId));
        printed.ratioText = usrRatioText(ratio.multiplier, ratio.divisor);
    }
    printed.typeLabel = usrLongTypeLabel(row.type, ratio.multiplier, ratio.divisor);
    return printed;
}

AllAssetsData usrReadAllAssets(ClubDatabase& database, bool currentOnly)
{
    return {currentOnly, usrReadShares(database, currentOnly), usrReportClubName(database)};
}

SingleAssetData usrReadSingleAsset(ClubDatabase& database, int shareId)
{
    const std::optional<ShareRecord> share = usrReadShare(database, shareId);
    // A missing share becomes a PellError, so the caller reports it the same way as a failed read.
    if (!share)
        throw PellError(QStringLiteral("Share %1 not found").arg(shareId));
    SingleAssetData data{*share, {}, usrReportClubName(database)};
    for (const ShareTransaction& row : usrReadShareHistory(database, shareId))
        data.rows.push_back(usrAssetReportRow(row));
    return data;
}

bool usrHasShareTransactions(ClubDatabase& database)
{
    Table history(database, QStringLiteral("ShrHist"));
    // first() is used only as a test for whether the table holds any row; dates and types play no
    // part.
    return history.first();
}

namespace {

// The rows of the period whose type code is one of codes, in date order. The
// old lower-case codes are still taken, as the club's files may hold them.
std::vector<AssetReportRow> rowsOfTypes(ClubDatabase& database, const QDate& from, const QDate& to,
                                        const QVariantList& codes)
{
    Table history(database, QStringLiteral("ShrHist"));
    // Ordering by the date index lets setRange pick rows from from to to; the filter then keeps
    // only the given type codes.
    history.setOrder(QStringLiteral("IDX_SHH_DATE"));
    history.setRange({from}, {to});
    history.setFilter(Filter::oneOf(QStringLiteral("SHH_TRANS_TYPE"), codes));
    std::vector<AssetReportRow> rows;
    for (bool ok = history.first(); ok; ok = history.next())
        rows.push_back(usrAssetReportRow(usrReadShareTransaction(history)));
    return rows;
}

// Adds up one double member of each row through a pointer to member and rounds only the total. For
// example, 1.004 + 2.004 adds up to 3.008, which rounds to 3.01.
template <typename Member>
double totalOf(const std::vector<AssetReportRow>& rows, Member member)
{
    double total = 0;
    for (const AssetReportRow& row : rows)
        total += row.row.*member;
    return round2(total);
}

}  // namespace

DealingsData usrReadClubDealings(ClubDatabase& database, const QDate& from, const QDate& to)
{
    DealingsData data;
    // Reversed dates are swapped: 5 April 2024 and 6 April 2023 become from 6 April 2023 to 5
    // April 2024.
    data.from = std::min(from, to);
    data.to = std::max(from, to);
    const auto codes = [](std::initializer_list<const char*> list) {
        QVariantList values;
        for (const char* code : list)
            values << QString::fromLatin1(code);
        return values;
    };
    data.sales = rowsOfTypes(database, data.from, data.to, codes({"S", "s"}));
    // R counts as a purchase; bonus and split/consolidation codes are in none of the three lists.
    data.purchases = rowsOfTypes(database, data.from, data.to, codes({"P", "R", "p"}));
    data.dividends = rowsOfTypes(database, data.from, data.to, codes({"D", "d"}));
    data.salesTotalCost = totalOf(data.sales, &ShareTransaction::saleTotCost);
    data.salesNetReturn = totalOf(data.sales, &ShareTransaction::saleAmount);
    data.salesProfit = totalOf(data.sales, &ShareTransaction::profit);
    data.purchasesGrossCost = totalOf(data.purchases, &ShareTransaction::totCost);
    data.dividendsAmount = totalOf(data.dividends, &ShareTransaction::dividend);
    data.dividendsTaxCredit = totalOf(data.dividends, &ShareTransaction::taxCredit);
    data.clubName = usrReportClubName(database);
    return data;
}

QDate usrDealingsPeriodStart(const QDate& today)
{
    // QDate moves a day that the year before does not have to the month's
    // last day: 29 February 2024 gives 28 February 2023.
    return today.addYears(-1);
}

QString usrDealingsTitle(const QDate& from, const QDate& to)
{
    return pell::usrFormat(u"Club Dealings from %s to %s",
                           {pell::usrFormatDate(u"dd.mm.yyyy", from), pell::usrFormatDate(u"dd.mm.yyyy", to)});
}
