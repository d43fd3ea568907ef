/*
 * Keeps the process-wide ClubGlobals copy in step with the Globals table. usrReadGlobals loads the
 * table's first record into the copy. usrTaxSavePeriod stores a tax period in the table and then
 * in the copy. usrInitGlobalsTable resets the record for a new club: it saves the period, edits
 * the remaining fields, then rereads everything.
 */
#include "Globals.h"

#include "ClubDatabase.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Table.h"

#include <optional>

ClubGlobals& clubGlobals()
{
    // Function-local static, built on the first call, so every caller shares one copy.
    static ClubGlobals instance;
    return instance;
}

namespace {

// The in-memory period from the two stored dates: set only when both are.
void applyTaxPeriod(ClubGlobals& g, const QDate& start, const QDate& end)
{
    g.taxPeriodSet = start.isValid() && end.isValid();
    g.taxYearStart = start;
    g.taxYearEnd = end;
    // Without both dates valid, month and year fall back to 3 and 1900, the same as the struct's
    // defaults.
    g.taxYearEndMonth = g.taxPeriodSet ? end.month() : 3;
    g.taxYearEndYear = g.taxPeriodSet ? end.year() : 1900;
}

}  // namespace

void usrReadGlobals(ClubDatabase& database)
{
    Table globals(database, QStringLiteral("Globals"));
    // An empty table gets one record holding only the unit value 100; first() then makes it
    // current for the reads below.
    if (!globals.first()) {
        globals.insert();
        globals.setValue("G_UNIT_VALUE", 100.0);
        globals.post();
        globals.first();
    }
    ClubGlobals& g = clubGlobals();
    g.unitValue = globals.asFloat("G_UNIT_VALUE");
    // Rates are stored as percentages and held as fractions: 1.5 becomes 0.015.
    g.buyRate = globals.asFloat("G_BUY_RATE") / 100.0;
    g.sellRate = globals.asFloat("G_SELL_RATE") / 100.0;
    g.midPriceAdjustment = globals.asFloat("G_MID_PRICE_ADJ") / 100.0;

    // Whether the club has been valued comes from the column being null, not from the date's
    // validity.
    g.valued = !globals.isNull("G_LAST_VALUATION_DATE");
    g.lastValuationDate = globals.asDate("G_LAST_VALUATION_DATE");
    g.lastValuationText = g.valued ? g.lastValuationDate.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("None");

    applyTaxPeriod(g, globals.asDate("G_TAX_YEAR_START"), globals.asDate("G_TAX_YEAR_END"));

    // If either allocation field is null, both month and year read as 0.
    g.noAllocation = globals.isNull("G_ALLOC_YEAR_LAST") || globals.isNull("G_ALLOC_MONTH_LAST");
    g.lastAllocationMonth = g.noAllocation ? 0 : static_cast<int>(globals.asInt("G_ALLOC_MONTH_LAST"));
    g.lastAllocationYear = g.noAllocation ? 0 : static_cast<int>(globals.asInt("G_ALLOC_YEAR_LAST"));
}

void usrTaxSavePeriod(Table& globals, const QDate& end, const QDate& start, const QString& failurePrefix)
{
    try {
        if (globals.first())
            globals.edit();
        else
            globals.insert();
        globals.setValue("G_TAX_YEAR_START", start);
        globals.setValue("G_TAX_YEAR_END", end);
        globals.post();
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("usrTaxSavePeriod ") + e.message());
        throw PellError(failurePrefix + e.message());
    }
}

void usrTaxSavePeriod(ClubDatabase& database, const QDate& end, const QDate& start, const QString& failurePrefix)
{
    // The optional lets the Table outlive the try block, while only its construction errors get
    // the prefix here.
    std::optional<Table> globals;
    try {
        globals.emplace(database, QStringLiteral("Globals"));
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("usrTaxSavePeriod ") + e.message());
        throw PellError(failurePrefix + e.message());
    }
    usrTaxSavePeriod(*globals, end, start, failurePrefix);
    // Runs only after the store succeeded, so a throw leaves the copy unchanged.
    applyTaxPeriod(clubGlobals(), start, end);
}

void usrInitGlobalsTable(ClubDatabase& database, const QDate& today)
{
    try {
        const TaxPeriod year = usrCurrentTaxYear(today);
        usrTaxSavePeriod(database, year.end, year.start);

        Table globals(database, QStringLiteral("Globals"));
        if (globals.first())
            globals.edit();
        else
            globals.insert();
        globals.setValue("G_UNIT_VALUE", 100.0);
        for (const char* zero : {"G_TOTAL_UNITS_HELD", "G_NETT_ASSET_VALUE", "G_GROSS_ASSET_VALUE",
                                 "G_PORTFOLIO_VALUE", "G_PORTFOLIO_COST", "G_PORTFOLIO_PROFIT", "G_BANK_CASH",
                                 "G_BROKER_CASH", "G_OTHER_CASH", "G_TOTAL_CASH", "G_SUBS_ADJUSTMENT",
                                 "G_BROKERAGE_TOTAL", "G_WITHDRAWALS_DUE", "G_MID_PRICE_ADJ", "G_BUY_RATE",
                                 "G_SELL_RATE"})
            globals.setValue(zero, 0.0);
        // Cleared to null, so the reread gives valued false and noAllocation true.
        for (const char* empty : {"G_LAST_VALUATION_DATE", "G_CLUB_NAME", "G_CLUB_SECRETARY",
                                  "G_ALLOC_MONTH_LAST", "G_ALLOC_YEAR_LAST"})
            globals.clear(empty);
        globals.post();
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error initialising Globals.db - ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(QStringLiteral("usrInitGlobalsTable - ") + text);
    }
    // The copy is reread even after a failed reset, so it shows whatever the table now holds;
    // failures here are only logged.
    try {
        usrReadGlobals(database);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("usrReadGlobals - ") + e.message());
    }
}
