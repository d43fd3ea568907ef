#pragma once
// The club's taxable totals for a period, read from the share history and
// the dealing ledger.

#include <QDate>

class Table;

enum class TaxLiabilityTotal {
    Gains,       // SHH_PROFIT_AT_TIME of sales ("S")
    Dividends,   // SHH_DIVIDEND_AMOUNT of dividends ("D")
    TaxCredits,  // SHH_DIV_TAX_CREDIT of dividends
    Interest,    // HKP_INC_INTEREST of "II" dealing entries (HkpAcct)
};

// The total, in pounds rounded to 2 places, over the rows dated from start to
// end, both days included. The table is ShrHist for the first three and
// HkpAcct for interest; its view is replaced. Raises PellError
// "usrTaxGetLiabClub - Invalid parameter." for a total the table cannot give.
double usrTaxGetLiabClub(Table& table, TaxLiabilityTotal total, const QDate& start, const QDate& end);
