#pragma once
// The club's income for the report tax year: its dividends, UK or overseas
// with their tax credits, and the interest credited to the dealing ledger,
// split by the rate tax was taken at. The rows are read from the tables with
// their treatment from the settings file; the totals are plain sums over
// rows, so the club's rules are tested as tables of literals.

#include "Dates.h"

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;

struct DividendRow {
    qint64 id = 0;        // SHH_UNIQUE_ID
    QDate date;
    QString shareName;
    double amount = 0;    // SHH_DIVIDEND_AMOUNT
    double taxCredit = 0; // SHH_DIV_TAX_CREDIT
    bool uk = true;       // TAX_DIVIDENDS status 0, or none stored
};

struct DividendTotals {
    double uk = 0;
    double overseas = 0;
    double ukTaxCredit = 0;
    double overseasTaxCredit = 0;
};

enum class InterestRate { Zero = 0, Basic = 1, Investment = 2 };

struct InterestRow {
    qint64 id = 0;           // HKP_ID
    QDate date;
    QString title;
    double interest = 0;     // HKP_INC_INTEREST
    int rate = 0;            // as stored: 0, 1, 2 (anything else has no radio)
    QString taxText;         // the tax deducted as typed
    bool gross = false;
};

struct InterestTotals {
    double zero = 0;
    double basic = 0;
    double basicTax = 0;
    double investment = 0;
    double investmentTax = 0;
};

// The tax deducted as a number. The treasurer's text is stored as typed; a
// text that is not a number raises PellError '"<text>" is not a valid
// floating point value" here, where it is shown or totalled.
double usrInterestTax(const QString& taxText);

// "ZERO", "BASIC", "INV" for rates 0, 1, 2; empty for any other value.
QString usrInterestRateText(int rate);

// The interest the club keeps: the ledger amount, less the tax when the
// amount was entered gross. Raises as usrInterestTax.
double usrNetInterest(const InterestRow& row);

// The four dividend totals, each rounded to 2 places after summing.
DividendTotals usrDividendTotals(const std::vector<DividendRow>& rows);
// The five interest totals, each rounded to 2 places after summing: net
// interest by rate, and the tax of basic and investment-rate entries; tax at
// the zero rate is never totalled. Raises as usrInterestTax.
InterestTotals usrInterestTotals(const std::vector<InterestRow>& rows);

// The year's dividends and interest entries in date order, with their
// settings. Raise PellError.
std::vector<DividendRow> usrReadYearDividends(ClubDatabase& database, const TaxPeriod& year);
std::vector<InterestRow> usrReadYearInterest(ClubDatabase& database, const TaxPeriod& year);

// The Dividends and Interest pages' recalculations: on failure the warning
// and log line of each, and the totals left as they were (false).
bool acmCalcDividends(ClubDatabase& database, const TaxPeriod& year, DividendTotals& totals);
bool acmCalcInterest(ClubDatabase& database, const TaxPeriod& year, InterestTotals& totals);
