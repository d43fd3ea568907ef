/*
 * Reads everything the unit valuation report prints into one UnitValuationData: the sales and
 * dividends come from the share history within a ReportPeriod, the assets and members from the
 * Wizshr and Wizmem tables, and the club totals from the first Wizglo row. Each section's total
 * line is added up while its rows are read, so every total matches the rows collected beside it.
 * Both history walks share one helper that opens the table in date order and filters it by the
 * period and a transaction code. ReportPeriod turns its two dates into that filter, and
 * usrSetReportFilter fills a period from the report's date boxes.
 */
#include "UnitValuationData.h"

#include "Names.h"
#include "Table.h"
#include "TableOps.h"

namespace {

// The share history table, walked once for sales and once for dividends.
const QString kShrHist = QStringLiteral("ShrHist");

// Sales and dividends have been stored with lower-case codes too; both
// spellings belong to the list.
Filter ofType(QChar code)
{
    // For example, code 'S' matches rows whose SHH_TRANS_TYPE is either "S" or "s".
    return Filter::oneOf(QStringLiteral("SHH_TRANS_TYPE"), {QString(code.toUpper()), QString(code.toLower())});
}

// The history rows of one kind within the period, in date order.
template <typename Fn>
void walkHistory(ClubDatabase& database, const ReportPeriod& period, QChar code, Fn&& row)
{
    Table history(database, kShrHist);
    history.setOrder(QStringLiteral("IDX_SHH_DATE"));
    // A row must fall within the period and also carry the requested code.
    usrSetFilter(history, period.filter() && ofType(code));
    // first() and next() return false once there are no more rows, so a period with no matching
    // rows never calls row.
    for (bool ok = history.first(); ok; ok = history.next())
        row(history);
}

}  // namespace

Filter ReportPeriod::filter() const
{
    // The start date is inclusive, and every filter built here has a lower bound.
    Filter result = Field("SHH_TRANS_DATE") >= from;
    // An invalid end date leaves the period open; a valid one adds an inclusive upper bound.
    if (to.isValid())
        result = result && (Field("SHH_TRANS_DATE") <= to);
    return result;
}

ReportPeriod usrSetReportFilter(const QDate& fromBox, const QDate& toBox, const QDate& today)
{
    ReportPeriod period;
    // An empty from-box falls back to the first of January of the year before today's year, so a
    // today in year Y gives 1 January of Y-1.
    period.from = fromBox.isValid() ? fromBox : QDate(today.year() - 1, 1, 1);
    // An empty to-box stays invalid, and filter() then sets no end.
    period.to = toBox;
    return period;
}

std::optional<double> usrProfitPercent(double profit, double paid)
{
    // Only a payment of exactly zero yields no percentage. Otherwise it divides, so a profit of 50
    // on 200 paid gives 25.
    if (paid == 0)
        return std::nullopt;
    return profit / paid * 100.0;
}

UnitValuationData usrReadUnitValuation(ClubDatabase& database, const ReportPeriod& period)
{
    UnitValuationData data;

    // The sale figures are copied as stored. Costs, returns and profit are summed into salesTotal,
    // but units sold are not.
    walkHistory(database, period, QLatin1Char('S'), [&data](const Table& t) {
        SaleLine line;
        line.name = t.asString("SHH_SHR_NAME");
        line.unitsSold = t.asInt("SHH_NUM_SOLD");
        line.date = t.asDate("SHH_TRANS_DATE");
        line.averageCost = t.asFloat("SHH_SALE_AV_COST");
        line.totalCost = t.asFloat("SHH_SALE_TOT_COST");
        line.salePrice = t.asFloat("SHH_SALE_SHARE_PRICE");
        line.netReturn = t.asFloat("SHH_SALE_AMOUNT");
        line.profit = t.asFloat("SHH_PROFIT_AT_TIME");
        data.salesTotal.totalCost += line.totalCost;
        data.salesTotal.netReturn += line.netReturn;
        data.salesTotal.profit += line.profit;
        data.sales.push_back(line);
    });

    {
        // Assets come from the work table and are sorted by name, so the period does not limit
        // them.
        Table shares(database, QStringLiteral("Wizshr"));
        shares.setOrder(QStringLiteral("IDX_SHR_NAME"));
        for (bool ok = shares.first(); ok; ok = shares.next()) {
            AssetLine line;
            line.name = shares.asString("SHR_NAME");
            line.holding = shares.asInt("SHR_TOT_NUM_HELD");
            line.lastBought = shares.asDate("SHR_DATE_LAST_BOUGHT");
            line.averageCost = shares.asFloat("SHR_AVERAGE_COST");
            line.totalCost = shares.asFloat("SHR_TOT_COST");
            line.price = shares.asFloat("SHR_CURRENT_VALUE");
            line.valueNow = shares.asFloat("SHR_TOT_CURRENT_VALUE");
            line.gain = shares.asFloat("SHR_PROFIT_TO_DATE");
            // The gain is taken as a share of total cost. assetsTotal's own percent is never set,
            // and neither is its holding.
            line.percent = usrProfitPercent(line.gain, line.totalCost);
            data.assetsTotal.totalCost += line.totalCost;
            data.assetsTotal.valueNow += line.valueNow;
            data.assetsTotal.gain += line.gain;
            data.assets.push_back(line);
        }
    }

    walkHistory(database, period, QLatin1Char('D'), [&data](const Table& t) {
        DividendLine line{t.asString("SHH_SHR_NAME"), t.asDate("SHH_TRANS_DATE"), t.asFloat("SHH_DIVIDEND_AMOUNT")};
        data.dividendsTotal.amount += line.amount;
        data.dividends.push_back(line);
    });

    {
        Table members(database, QStringLiteral("Wizmem"));
        members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
        // The running sums are written directly into data.membersTotal through this reference.
        MemberLine& total = data.membersTotal;
        for (bool ok = members.first(); ok; ok = members.next()) {
            MemberLine line;
            line.fullName = usrFullName(members.asString("MEM_F_NAME"), members.asString("MEM_L_NAME"));
            line.subs = members.asFloat("MEM_TOT_SUBS_TO_DATE");
            line.units = members.asFloat("MEM_TOT_UNITS_HELD");
            line.value = members.asFloat("MEM_TOT_UNITS_VALUE");
            line.cashDue = members.asFloat("MEM_CASH_DUE");
            line.cashPaid = members.asFloat("MEM_CASH_TOTAL_REPAID");
            line.profit = members.asFloat("MEM_PROFIT_TO_DATE");
            // A member's profit is taken as a share of the subscriptions paid to date. A member
            // with no subscriptions gets no percentage.
            line.percent = usrProfitPercent(line.profit, line.subs);
            total.subs += line.subs;
            total.units += line.units;
            total.value += line.value;
            total.cashDue += line.cashDue;
            total.cashPaid += line.cashPaid;
            total.profit += line.profit;
            data.members.push_back(line);
        }
    }

    Table club(database, QStringLiteral("Wizglo"));
    // Only the first Wizglo row is read. If there is none, every total stays zero and the
    // valuation date stays invalid.
    if (club.first()) {
        ValuationTotals& g = data.totals;
        g.bankCash = club.asFloat("G_BANK_CASH");
        g.brokerCash = club.asFloat("G_BROKER_CASH");
        g.otherCash = club.asFloat("G_OTHER_CASH");
        g.totalCash = club.asFloat("G_TOTAL_CASH");
        g.portfolioValue = club.asFloat("G_PORTFOLIO_VALUE");
        g.withdrawalsDue = club.asFloat("G_WITHDRAWALS_DUE");
        g.netAssets = club.asFloat("G_NETT_ASSET_VALUE");
        g.grossAssets = club.asFloat("G_GROSS_ASSET_VALUE");
        g.unitsHeld = club.asFloat("G_TOTAL_UNITS_HELD");
        g.unitValue = club.asFloat("G_UNIT_VALUE");
        g.valuationDate = club.asDate("G_LAST_VALUATION_DATE");
    }
    data.clubName = usrReportClubName(database);
    return data;
}
