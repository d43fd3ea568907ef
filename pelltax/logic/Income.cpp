/*
 * Works out the report year's dividend and interest totals. The read functions walk ShrHist or
 * HkpAcct with the year's filter, in date order, into plain row structs, then fill each row's
 * treatment from the club settings file. The total functions sum the rows and round each total
 * once at the end. acmCalcDividends and acmCalcInterest join reading and summing, and turn a
 * PellError into a warning and a log line.
 */
#include "Income.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "IniFile.h"
#include "Messenger.h"
#include "Names.h"
#include "PellError.h"
#include "ReportYear.h"
#include "Rounding.h"
#include "SideData.h"
#include "Table.h"
#include "TaxSideData.h"
#include "TextConvert.h"
#include "Texts.h"

double usrInterestTax(const QString& taxText)
{
    const std::optional<double> tax = usrTextToFloat(taxText);
    if (!tax)
        throw PellError(usrQuote(taxText) + QStringLiteral(" is not a valid floating point value"));
    return *tax;
}

QString usrInterestRateText(int rate)
{
    // The numbers match the values of InterestRate.
    switch (rate) {
    case 0:
        return QStringLiteral("ZERO");
    case 1:
        return QStringLiteral("BASIC");
    case 2:
        return QStringLiteral("INV");
    default:
        return {};
    }
}

double usrNetInterest(const InterestRow& row)
{
    const double tax = usrInterestTax(row.taxText);
    // Example: interest 100 with tax "20" gives 80 when gross and 100 when not. The tax text is
    // parsed in both cases, so bad text raises even for a row that is not gross.
    return row.gross ? row.interest - tax : row.interest;
}

DividendTotals usrDividendTotals(const std::vector<DividendRow>& rows)
{
    DividendTotals t;
    // The flag picks which pair of totals the amount and the credit go into.
    for (const DividendRow& row : rows) {
        (row.uk ? t.uk : t.overseas) += row.amount;
        (row.uk ? t.ukTaxCredit : t.overseasTaxCredit) += row.taxCredit;
    }
    // Rounded after summing: three rows of 0.333 total 0.999, which gives 1.00, where rounding
    // each row would give 0.99.
    return {round2(t.uk), round2(t.overseas), round2(t.ukTaxCredit), round2(t.overseasTaxCredit)};
}

InterestTotals usrInterestTotals(const std::vector<InterestRow>& rows)
{
    InterestTotals t;
    for (const InterestRow& row : rows) {
        const double net = usrNetInterest(row);
        switch (row.rate) {
        case 0:
            // The tax is not added here, but usrNetInterest has already parsed it, so bad text at
            // the zero rate still raises.
            t.zero += net;  // tax at the zero rate is a slip, never a credit
            break;
        case 1:
            t.basic += net;
            t.basicTax += usrInterestTax(row.taxText);
            break;
        case 2:
            t.investment += net;
            t.investmentTax += usrInterestTax(row.taxText);
            break;
        default:
            // The tax text of such a row was still checked by usrNetInterest above.
            break;  // no rate the return knows: counted nowhere
        }
    }
    return {round2(t.zero), round2(t.basic), round2(t.basicTax), round2(t.investment), round2(t.investmentTax)};
}

std::vector<DividendRow> usrReadYearDividends(ClubDatabase& database, const TaxPeriod& year)
{
    std::vector<DividendRow> rows;
    {
        Table history(database, QStringLiteral("ShrHist"));
        history.setFilter(usrDividendsFilter(year));
        history.setOrder(QStringLiteral("IDX_SHH_DATE"));
        for (bool ok = history.first(); ok; ok = history.next()) {
            DividendRow row;
            row.id = history.asInt("SHH_UNIQUE_ID");
            row.date = history.asDate("SHH_TRANS_DATE");
            row.shareName = history.asString("SHH_SHR_NAME");
            row.amount = history.asFloat("SHH_DIVIDEND_AMOUNT");
            row.taxCredit = history.asFloat("SHH_DIV_TAX_CREDIT");
            rows.push_back(row);
        }
    }
    // The table walk is over before the settings file is read.
    const IniFile ini = clubIniFile();
    for (DividendRow& row : rows)
        row.uk = iniReadDividendStatus(ini, row.id) == 0;
    return rows;
}

std::vector<InterestRow> usrReadYearInterest(ClubDatabase& database, const TaxPeriod& year)
{
    std::vector<InterestRow> rows;
    {
        Table ledger(database, QStringLiteral("HkpAcct"));
        ledger.setFilter(usrInterestFilter(year));
        ledger.setOrder(QStringLiteral("HKP_DATE_ASC"));
        for (bool ok = ledger.first(); ok; ok = ledger.next()) {
            InterestRow row;
            row.id = ledger.asInt("HKP_ID");
            row.date = ledger.asDate("HKP_DATE");
            row.title = ledger.asString("HKP_TITLE");
            row.interest = ledger.asFloat("HKP_INC_INTEREST");
            rows.push_back(row);
        }
    }
    const IniFile ini = clubIniFile();
    for (InterestRow& row : rows) {
        // Each row's rate, tax text and gross flag come from the settings, keyed by HKP_ID.
        const InterestEntryKeys keys = iniReadInterestKeys(ini, row.id);
        row.rate = keys.rate;
        row.taxText = keys.taxText;
        row.gross = keys.gross;
    }
    return rows;
}

bool acmCalcDividends(ClubDatabase& database, const TaxPeriod& year, DividendTotals& totals)
{
    try {
        // totals is assigned only after reading and summing both finish, so a PellError in either
        // leaves the caller's totals as they were.
        totals = usrDividendTotals(usrReadYearDividends(database, year));
        return true;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error calculating dividend totals - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("acmCalcDividends ") + e.message());
        return false;
    }
}

bool acmCalcInterest(ClubDatabase& database, const TaxPeriod& year, InterestTotals& totals)
{
    try {
        totals = usrInterestTotals(usrReadYearInterest(database, year));
        return true;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error calculating interest totals - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("acmCalcInterest ") + e.message());
        return false;
    }
}
