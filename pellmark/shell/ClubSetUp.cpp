/*
 * Reads and saves the club's set-up: name, tax year, starting unit value, buy and sell rates,
 * brokerage option, backup folder and the two ledgers' start balances. current() fills the values
 * and sets the flags for what is still open: the unit value while no member exists, and each start
 * balance while none is entered. refusal() checks the values against those flags. apply() writes
 * the backup folder to the settings file first, then the Globals and ledger tables in one
 * transaction, and restores the settings entry if the tables fail. apply() relies on flags that
 * only current() sets.
 */
#include "ClubSetUp.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Globals.h"
#include "Messenger.h"
#include "OptionsLogic.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Table.h"
#include "ledgers/HkpEntryModes.h"
#include "ledgers/LedgerEntries.h"
#include "ledgers/LedgerTypes.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kGeneral = QStringLiteral("GENERAL");
const QString kZipFile = QStringLiteral("ZipFile");

QString withSlash(const QString& folder)
{
    // Adds a trailing slash unless there is one already: "a/b" becomes "a/b/", and "" stays "".
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The folder the backup window starts in: the last backup's, else the
// club's backup folder in the documents folder.
QString backupFolderNow()
{
    // The GENERAL/ZipFile entry holds the last backup file; its folder is used, so "x/club.zip"
    // gives "x/".
    const QString lastZip = iniReadString(kGeneral, kZipFile);
    if (!lastZip.isEmpty())
        return withSlash(QFileInfo(lastZip).absolutePath());
    if (!folders().documents.isEmpty())
        return withSlash(folders().documents) + QStringLiteral("Pellmark/Backup/");
    // With no documents folder known, backups go under the program folder.
    return withSlash(folders().program) + QStringLiteral("My Backups/");
}

bool clubHasMembers(ClubDatabase& database)
{
    Table members(database, QStringLiteral("Members"));
    // first() finding a row means at least one member exists.
    return members.first();
}

// Writes one entry carrying the start-balance type code of the given ledger.
void storeStartBalance(Table& table, Ledger ledger, double pounds, const QDate& date)
{
    LedgerEntryValues values;
    values.type = usrHkpStartBalanceCode(usrHkpMode(ledger, HkpKind::StartBalance));
    values.title = QStringLiteral("Start Balance");
    values.date = date;
    values.amount = pounds;
    usrStoreLedgerEntry(table, ledger, std::nullopt, values);
}

}  // namespace

ClubSetUpSession::ClubSetUpSession(ClubDatabase& database) : m_database(database) {}

ClubSetUpValues ClubSetUpSession::current()
{
    // Globals are read afresh, so the values reflect the database now.
    usrReadGlobals(m_database);
    const ClubGlobals& g = clubGlobals();
    ClubSetUpValues values;
    values.clubName = appReadClubName(m_database);
    values.taxYearStart = g.taxYearStart;
    values.taxYearEnd = g.taxYearEnd;
    // A unit value of 0 or less is offered as 100 pence.
    values.unitValuePence = g.unitValue > 0 ? g.unitValue : 100.0;
    const OptionRates rates = appReadOptionRates(m_database);
    values.buyRatePercent = rates.at(QStringLiteral("G_BUY_RATE")).value_or(0.0);
    values.sellRatePercent = rates.at(QStringLiteral("G_SELL_RATE")).value_or(0.0);
    values.brokerageToAdmin = programSettings().brokerageToAdmin;
    values.backupFolder = backupFolderNow();
    // The unit value can be set only while the Members table is empty.
    m_unitValueOpen = !clubHasMembers(m_database);
    const std::optional<QDate> dealing = usrStartBalanceDate(m_database, Ledger::Dealing);
    const std::optional<QDate> admin = usrStartBalanceDate(m_database, Ledger::Admin);
    m_dealingStartOpen = !dealing;
    m_adminStartOpen = !admin;
    // A ledger with no start balance offers the tax year's start as its date.
    values.dealingStartDate = dealing.value_or(g.taxYearStart);
    values.adminStartDate = admin.value_or(g.taxYearStart);
    return values;
}

QString ClubSetUpSession::refusal(const ClubSetUpValues& v) const
{
    if (v.clubName.trimmed().isEmpty())
        return QStringLiteral("Please enter the club's name.");
    // The length limit counts the trimmed name.
    if (v.clubName.trimmed().size() > kClubNameLength)
        return QStringLiteral("A club name may be %1 characters long at most.").arg(kClubNameLength);
    // An end exactly one year after the start passes. An end a day later, or on the start day
    // itself, is refused.
    if (!v.taxYearStart.isValid() || !v.taxYearEnd.isValid() || v.taxYearEnd <= v.taxYearStart
        || v.taxYearEnd > v.taxYearStart.addYears(1))
        return QStringLiteral("The tax year must end after it starts, and within a year.");
    // Written as !(x > 0), the test also refuses NaN.
    if (m_unitValueOpen && !(v.unitValuePence > 0))
        return QStringLiteral("The starting unit value must be more than nothing.");
    // Each rate is checked as its text and its number; the first refusal wins.
    for (const double rate : {v.buyRatePercent, v.sellRatePercent})
        if (QString refused = usrRateRangeMessage(QString::number(rate), rate); !refused.isEmpty())
            return refused;
    // Dates are required only for start balances still to be entered.
    if ((m_dealingStartOpen && !v.dealingStartDate.isValid()) || (m_adminStartOpen && !v.adminStartDate.isValid()))
        return QStringLiteral("Please enter the date of each start balance.");
    if (v.backupFolder.trimmed().isEmpty())
        return QStringLiteral("Please choose a folder for the backups.");
    // An empty string means the values are accepted.
    return {};
}

bool ClubSetUpSession::apply(const ClubSetUpValues& v)
{
    if (const QString refused = refusal(v); !refused.isEmpty()) {
        usrShowInfo(refused);
        return false;
    }
    // The old entry is kept so it can be restored if the tables fail.
    const QString oldZip = iniReadString(kGeneral, kZipFile);
    bool zipWritten = false;
    try {
        // The folder is cleaned and given a slash. mkpath creates any missing parents and succeeds
        // if the folder already exists.
        const QString folder = withSlash(QDir::cleanPath(v.backupFolder.trimmed()));
        if (!QDir().mkpath(folder))
            throw PellError(QStringLiteral("Cannot create folder \"%1\"").arg(folder));
        // Looked for again: the ledger windows may have entered one meanwhile.
        const bool dealingStart = m_dealingStartOpen && !usrStartBalanceDate(m_database, Ledger::Dealing);
        const bool adminStart = m_adminStartOpen && !usrStartBalanceDate(m_database, Ledger::Admin);
        // The backup window starts in the folder of the last backup file. The
        // settings file is written first and put back if the tables fail, so
        // the set-up is kept whole or not at all.
        if (folder != backupFolderNow()) {
            if (!iniWriteString(kGeneral, kZipFile, folder))
                throw PellError(QStringLiteral("The backup folder could not be kept in the settings file."));
            // Set only after a successful write, so the catch restores only what this call
            // changed.
            zipWritten = true;
        }
        const QString dealingTable = QString::fromLatin1(ledgerDef(Ledger::Dealing).tableName);
        const QString adminTable = QString::fromLatin1(ledgerDef(Ledger::Admin).tableName);
        TableTransaction transaction(m_database, {QStringLiteral("Globals"), dealingTable, adminTable},
                                     {QStringLiteral("Members")});
        {
            // The inner block ends each Table before commit is called.
            Table globals(transaction, QStringLiteral("Globals"));
            appEditFirstGlobals(globals);
            appSetClubName(globals, v.clubName);
            appSetOptionRates(globals, {{QStringLiteral("G_BUY_RATE"), v.buyRatePercent},
                                        {QStringLiteral("G_SELL_RATE"), v.sellRatePercent}});
            // The unit value only while no member holds units at it.
            Table members(transaction, QStringLiteral("Members"));
            // Checked again inside the transaction, since a member may have been added after
            // current() ran.
            if (m_unitValueOpen && !members.first())
                globals.setValue("G_UNIT_VALUE", v.unitValuePence);
            globals.post();
            usrTaxSavePeriod(globals, v.taxYearEnd, v.taxYearStart, QStringLiteral("Error saving tax period : "));
            if (dealingStart) {
                Table dealing(transaction, dealingTable);
                storeStartBalance(dealing, Ledger::Dealing, v.dealingStartPounds, v.dealingStartDate);
            }
            if (adminStart) {
                Table admin(transaction, adminTable);
                storeStartBalance(admin, Ledger::Admin, v.adminStartPounds, v.adminStartDate);
            }
        }
        transaction.commit();
        // The brokerage option, the globals re-read and the log run only once the commit has
        // succeeded.
        usrSetOptionsPageFlag(OptionsPage::ClubBrokerage, v.brokerageToAdmin);
        usrReadGlobals(m_database);
        usrWriteToLog(QStringLiteral("Club set-up saved for \"%1\"").arg(v.clubName.trimmed()));
        return true;
    } catch (const PellError& e) {
        // The settings entry is put back only if this call wrote it.
        if (zipWritten)
            iniWriteString(kGeneral, kZipFile, oldZip);
        const QString text = QStringLiteral("Error saving the club's set-up : ") + e.message();
        usrShowError(text);
        usrWriteToLog(text);
        // A failure of this re-read is swallowed, so the error already shown stands and apply
        // still returns false.
        try {
            usrReadGlobals(m_database);
        } catch (const PellError&) {
        }
        return false;
    }
}
