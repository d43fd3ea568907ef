/*
 * Stores the treasurer's dividend and interest choices in the settings file, and checks that the
 * entry the page shows still matches the database. Each ace function wraps one ini write in store.
 * store turns a PellError into a warning, a log line and a false result, so the caller never sees
 * the exception. The two usr checks read ShrHist or HkpAcct again by id and report a changed list
 * through reportListChanged. The header has the page call them before the matching ace write.
 */
#include "IncomeEntries.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Income.h"
#include "Table.h"
#include "Messenger.h"
#include "PellError.h"
#include "TaxSideData.h"
#include "Texts.h"

namespace {

// Runs one write; on failure the warning (+ line break + message) and the
// log line (prefix + message).
template <typename Write>
bool store(Write write, const QString& warning, const QString& logPrefix)
{
    // Only PellError is caught; any other exception passes on to the caller.
    try {
        write();
        return true;
    } catch (const PellError& e) {
        // The warning ends in " - " with the message on a new line; the log gets prefix and
        // message on one line.
        usrShowWarning(warning + pell::kLineBreak + e.message());
        usrWriteToLog(logPrefix + e.message());
        return false;
    }
}

}  // namespace

bool aceDivSetStatus(qint64 shareHistoryId, bool overseas)
{
    // The status is written as an integer, 0 for UK and 1 for overseas; the log prefix tells which
    // button was entered.
    return store([&] { iniWriteDividendStatus(shareHistoryId, overseas ? 1 : 0); },
                 QStringLiteral("Error setting dividend status - "),
                 overseas ? QStringLiteral("aceDivSetOS: ") : QStringLiteral("aceDivSetUK: "));
}

bool aceInterestTaxRateSet(qint64 ledgerId, int rate)
{
    // Indexed by rate, so the three prefixes must stay in the order zero, basic, investment.
    static const QString logPrefixes[] = {QStringLiteral("aceInterestTaxRateSetZero "),
                                          QStringLiteral("aceInterestTaxRateSetBasic "),
                                          QStringLiteral("aceInterestTaxRateSetInv ")};
    // qBound only chooses the log prefix. A rate outside 0 to 2 is still written as given and is
    // logged with the nearest prefix: 5 logs as investment, -1 as zero.
    return store([&] { iniWriteInterestRate(ledgerId, rate); },
                 QStringLiteral("Error writing interest tax rate to inifile - "), logPrefixes[qBound(0, rate, 2)]);
}

bool aceInterestTaxSave(qint64 ledgerId, const QString& text)
{
    return store([&] { iniWriteInterestTaxText(ledgerId, text); },
                 QStringLiteral("Error writing interest tax amount to inifile - "),
                 QStringLiteral("aceInterestTaxSave: "));
}

bool aceInterestIsGrossClick(qint64 ledgerId, bool gross)
{
    // The flag reaches the ini writer as a bool; the "1" or "0" text appears only in the warning.
    const QString value = gross ? QStringLiteral("1") : QStringLiteral("0");
    return store([&] { iniWriteInterestGross(ledgerId, gross); },
                 QStringLiteral("Error writing gross/net status (%1) to inifile - ").arg(value),
                 QStringLiteral("aceInterestIsGrossClick "));
}

namespace {

void reportListChanged(const QString& list, const QString& entry)
{
    // The same text goes to the warning and the log, so the log records which entry had changed.
    const QString text = QStringLiteral("The list of %1 has changed: \"%2\" is no longer as shown.").arg(list, entry)
                         + pell::kLineBreak + QStringLiteral("The list has been read again; nothing was stored.");
    usrShowWarning(text);
    usrWriteToLog(text);
}

}  // namespace

bool usrDividendStillShown(ClubDatabase& database, const DividendRow& shown)
{
    try {
        Table history(database, QStringLiteral("ShrHist"));
        // The filter selects by unique id, so first() is false once that row is gone. A row that
        // is found must also match date, type, dividend amount and tax credit.
        history.setFilter(Field("SHH_UNIQUE_ID") == shown.id);
        // The transaction type is compared ignoring case, so "d" also counts as a dividend here.
        const bool same = history.first() && history.asDate("SHH_TRANS_DATE") == shown.date
                          && history.asString("SHH_TRANS_TYPE").compare(QLatin1String("D"), Qt::CaseInsensitive) == 0
                          && history.asFloat("SHH_DIVIDEND_AMOUNT") == shown.amount
                          && history.asFloat("SHH_DIV_TAX_CREDIT") == shown.taxCredit;
        if (!same)
            reportListChanged(QStringLiteral("dividends"), shown.shareName);
        return same;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error setting dividend status - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("usrDividendStillShown: ") + e.message());
        return false;
    }
}

bool usrInterestEntryStillShown(ClubDatabase& database, const InterestRow& shown)
{
    try {
        Table ledger(database, QStringLiteral("HkpAcct"));
        // Unlike the dividend check, the row is found by key and its type must be exactly "II".
        const bool same = ledger.findKey({shown.id}) && ledger.asDate("HKP_DATE") == shown.date
                          && ledger.asString("HKP_TYPE") == QLatin1String("II")
                          && ledger.asFloat("HKP_INC_INTEREST") == shown.interest;
        if (!same)
            reportListChanged(QStringLiteral("interest entries"), shown.title);
        return same;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error writing interest tax values - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("usrInterestEntryStillShown: ") + e.message());
        return false;
    }
}
