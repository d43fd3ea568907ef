#pragma once
// What the unit valuation report prints, read from the valuation's work
// tables (Wizglo, Wizshr, Wizmem) and the share history. The report shows
// the valuation being made, saved or not, so it reads the work tables and
// never the club's own Shares, Members and Globals.
//
// The period of the sales and dividends listed is a pair of dates turned
// into a typed filter on SHH_TRANS_DATE: the dates the treasurer chose
// reach the query as bound values, never as text.

#include "Filter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class ClubDatabase;

// The transactions' period: from a day (inclusive), to an optional day
// (inclusive).
struct ReportPeriod {
    QDate from;
    QDate to;  // invalid: no end

    Filter filter() const;
};

// The period the valuation's report boxes ask for: the from-date, or the
// first of January of last year when that box is empty; the to-date only
// when that box holds one.
ReportPeriod usrSetReportFilter(const QDate& fromBox, const QDate& toBox, const QDate& today = QDate::currentDate());

struct SaleLine {
    QString name;
    qint64 unitsSold = 0;
    QDate date;
    double averageCost = 0;  // pence
    double totalCost = 0;
    double salePrice = 0;    // pence
    double netReturn = 0;
    double profit = 0;
};

struct AssetLine {
    QString name;
    qint64 holding = 0;
    QDate lastBought;
    double averageCost = 0;  // pence
    double totalCost = 0;
    double price = 0;        // pence
    double valueNow = 0;
    double gain = 0;
    std::optional<double> percent;  // none when the asset cost nothing
};

struct DividendLine {
    QString name;
    QDate date;
    double amount = 0;
};

struct MemberLine {
    QString fullName;  // "Surname, First"
    double subs = 0;
    double units = 0;
    double value = 0;
    double cashDue = 0;
    double cashPaid = 0;
    double profit = 0;
    std::optional<double> percent;  // none when the member has paid no subscriptions
};

// The new club totals from Wizglo.
struct ValuationTotals {
    double bankCash = 0;
    double brokerCash = 0;
    double otherCash = 0;
    double totalCash = 0;
    double portfolioValue = 0;
    double withdrawalsDue = 0;
    double netAssets = 0;
    double grossAssets = 0;
    double unitsHeld = 0;
    double unitValue = 0;
    QDate valuationDate;
};

struct UnitValuationData {
    std::vector<SaleLine> sales;
    std::vector<AssetLine> assets;
    std::vector<DividendLine> dividends;
    std::vector<MemberLine> members;
    ValuationTotals totals;
    QString clubName;

    // The section totals, added up as the rows are read.
    SaleLine salesTotal;
    AssetLine assetsTotal;
    DividendLine dividendsTotal;
    MemberLine membersTotal;
};

// What the caller of a report run adds to the tables' figures.
struct UnitValuationOptions {
    bool useLedgerCash = false;
    QStringList note;
    double dealingBalance = 0;
    double adminBalance = 0;
};

// Reads everything the report prints. Raises PellError.
UnitValuationData usrReadUnitValuation(ClubDatabase& database, const ReportPeriod& period);

// A profit as a percentage of what was paid: none when nothing was paid.
std::optional<double> usrProfitPercent(double profit, double paid);
