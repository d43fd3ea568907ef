/*
 * Brings a club's table files up to the current structure and runs the numbered data upgrades.
 * usrUpgrade reads each data-folder table's stored structure and collects those older than
 * kTableStructureVersion. It leaves them alone while the "PellTaxOpen" lock is held, and only
 * after the injected backup succeeds does it close the connections and rebuild each older table in
 * place, rewriting its existing template too. usrUpgrade4 replaces three tables in both folders
 * through replaceTable, then turns the Globals allocation month and year into a tax period.
 * usrUpgrade9 corrects last-purchase dates and the subscription titles of 2001 to 2009. Both
 * numbered upgrades catch PellError, warn and log it, and call recordUpgradeDay only as their last
 * step.
 */
#include "Upgrades.h"

#include "BackupSession.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "InstanceLock.h"
#include "KeptBackups.h"
#include "Messenger.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Registry.h"
#include "Table.h"
#include "TableStructure.h"
#include "Texts.h"
#include "Version.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace {

const QString kPellData = QStringLiteral("PellData");
const QString kPellStruc = QStringLiteral("PellStruc");
const QString kUpgradeSection = QStringLiteral("Upgrade");

// Looks a table definition up by name and raises PellError when it is unknown, so callers handle a
// missing definition like any other upgrade failure.
const TableDef& tableDef(const QString& name)
{
    const TableDef* def = findTableDef(name);
    if (!def)
        throw PellError(QStringLiteral("Table \"%1\" not found").arg(name));
    return *def;
}

// The day an upgrade ran, kept under the same name in the registry and in
// the settings file's "Upgrade" section.
void recordUpgradeDay(const QString& name, const QString& registryDate, const QString& settingsDate)
{
    // Writes the registry first, then the settings file. A failure in either throws, so the
    // caller's catch reports it and the upgrade is not announced as complete.
    if (!regWriteString(registryDate, name))
        throw PellError(QStringLiteral("Cannot write the registry value \"%1\"").arg(name));
    if (!iniWriteString(kUpgradeSection, name, settingsDate))
        throw PellError(QStringLiteral("Cannot write the settings key \"%1\"").arg(name));
}

// Day and month always take two digits and the year four, in that order, whatever the locale.
QString registryDay(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

// Replaces the table in one folder by its current structure: in the data
// folder keeping its records, in the structure folder as an empty template.
// Reported here (warning and log) so the upgrade's later steps still run.
bool replaceTable(const QString& alias, const QString& folder, const QString& tableName, bool copyRecords)
{
    // Used only in the error text, which names the table as "_4" followed by its name.
    const QString replacement = QStringLiteral("_4") + tableName;
    try {
        const TableDef& def = tableDef(tableName);
        const QString path = findFileNoCase(folder, usrTableFileName(def.name));
        // A missing data table is an error, because its records could not be kept. A missing
        // template is simply created from the definition, together with its folder.
        if (path.isEmpty()) {
            if (copyRecords)
                throw PellError(QStringLiteral("Table file \"%1\" not found").arg(folder + usrTableFileName(def.name)));
            QDir().mkpath(folder);
            ClubDatabase::createTableFile(def, folder + usrTableFileName(def.name));
        } else {
            usrReplaceTableStructure(path, def, copyRecords);
        }
        return true;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error upgrading table : \"%1:%2\" to \"%3\"%4%5")
                                 .arg(alias, tableName, replacement, pell::kLineBreak, e.message());
        usrShowWarning(text);
        usrWriteToLog(text);
        return false;
    }
}

// Reads an integer field as an optional: a null becomes nullopt, so usrUpgr4InferTaxPeriod falls
// back to today's tax year.
std::optional<int> wholeOrNothing(const Table& table, const char* field)
{
    if (table.isNull(field))
        return std::nullopt;
    return static_cast<int>(table.asInt(field));
}

}  // namespace

bool usrBackupBeforeUpgrade(ClubDatabase& database)
{
    BackupSession session(database, BackupMode::Backup);
    if (!session.open())
        return false;
    // Dated and timed, so a second upgrade never writes over the first's.
    session.setChosenFile(usrNewKeptBackupPath(KeptBackupKind::Upgrade));
    session.backupUnasked();
    // Success needs both no reported failure and the zip actually present at the chosen path.
    return !session.failed() && QFileInfo::exists(session.chosenFile());
}

bool usrUpgrade(ClubDatabase& database, const UpgradeBackup& backup)
{
    QStringList older;
    try {
        // The first pass only reads. No file is touched until every table's structure is known, so
        // a table with unknown columns stops the check before any backup or rebuild.
        for (const QString& name : usrTableList()) {
            const TableDef& def = tableDef(name);
            const QString path = findFileNoCase(database.dataFolder(), usrTableFileName(def.name));
            if (path.isEmpty())
                continue;  // made from the current template when first opened
            const TableFileStructure structure = usrReadTableStructure(path, def);
            // A file older by flag or by version number goes on the list. A file that is neither
            // older nor current holds unknown columns, which stops the whole check.
            if (structure.isOlder || structure.version < kTableStructureVersion)
                older << def.name;
            else if (!structure.isCurrent)
                throw PellError(QStringLiteral("\"%1\" holds columns this program does not know").arg(path));
        }
    } catch (const PellError& e) {
        // Any failure in the scan is logged, and the check returns false with nothing changed.
        usrWriteToLog(QStringLiteral("usrUpgrade - ") + e.message());
        return false;
    }
    if (older.isEmpty())
        return true;
    // While that lock is held, no file is rebuilt: the older tables are logged and the check
    // reports false.
    if (InstanceLock::isHeld(QStringLiteral("PellTaxOpen"))) {
        usrWriteToLog(QStringLiteral("usrUpgrade - tables of an older structure left as they are while the Tax "
                                     "Utility runs: ")
                      + older.join(QStringLiteral(", ")));
        return false;
    }
    usrWriteToLog(QStringLiteral("usrUpgrade - tables of an older structure: ") + older.join(QStringLiteral(", ")));
    // The tables are about to be rebuilt: first a copy of the club as it is.
    if (!backup(database)) {
        usrWriteToLog(QStringLiteral("usrUpgrade - no backup could be made; tables not upgraded"));
        return false;
    }
    // Connections are closed before the files are replaced underneath them.
    database.closeConnections();
    bool allDone = true;
    for (const QString& name : older) {
        const TableDef& def = tableDef(name);
        try {
            // Records are kept in the data copy. The template is rewritten only where a
            // structure-folder file already exists, whereas replaceTable in upgrade 4 creates a
            // missing one.
            usrReplaceTableStructure(findFileNoCase(database.dataFolder(), usrTableFileName(def.name)), def, true);
            const QString templatePath = findFileNoCase(database.structureFolder(), usrTableFileName(def.name));
            if (!templatePath.isEmpty())
                ClubDatabase::createTableFile(def, templatePath);
            usrWriteToLog(QStringLiteral("usrUpgrade - table \"%1\" upgraded to structure version %2")
                              .arg(def.name)
                              .arg(kTableStructureVersion));
        } catch (const PellError& e) {
            // One table's failure is warned about and logged, but the loop goes on; the result is
            // false if any table failed.
            allDone = false;
            const QString text = QStringLiteral("Error upgrading table : \"%1:%2\"%3%4")
                                     .arg(kPellData, def.name, pell::kLineBreak, e.message());
            usrShowWarning(text);
            usrWriteToLog(text);
        }
    }
    return allDone;
}

TaxPeriod usrUpgr4InferTaxPeriod(std::optional<int> month, std::optional<int> year, const QDate& today)
{
    QDate end;
    // Both values are needed. The period normally ends on the first day of the month after the
    // allocation month, but March and April end it on 5 April of that year.
    if (month && year) {
        const int m = *month;
        const int y = *year;
        // Month 3 or 4 of 2005 gives 5 April 2005, month 12 of 2005 gives 1 January 2006, and
        // month 7 of 2005 gives 1 August 2005. Month 13 makes QDate(2005, 14, 1), which is invalid
        // and is logged.
        if (m == 3 || m == 4)
            end = QDate(y, 4, 5);
        else if (m == 12)
            end = QDate(y + 1, 1, 1);
        else
            end = QDate(y, m + 1, 1);
        if (!end.isValid())
            usrWriteToLog(QStringLiteral("usrUpgr4InferTaxPeriod - %1/%2 is not a month of a year").arg(m).arg(y));
    }
    // With no values, or with a date QDate rejects, the period ends where the tax year containing
    // today ends.
    if (!end.isValid())
        end = usrCurrentTaxYear(today).end;
    // The period starts on the day after usrOneYearEarlier(end) and closes on end itself.
    return {usrOneYearEarlier(end).addDays(1), end};
}

void usrUpgrade4(ClubDatabase& database, const QDate& today)
{
    try {
        usrWriteToLog(QStringLiteral("Upgrade 4 - Started"));
        // Connections are closed before replaceTable rewrites the files.
        database.closeConnections();
        bool replaced = true;
        // replaceTable is called first in each &&, so every table in both folders is attempted
        // even after an earlier failure. replaced stays false once any replacement has failed.
        for (const QString& table : {QStringLiteral("ShrHist"), QStringLiteral("Globals"), QStringLiteral("WizGlo")}) {
            replaced = replaceTable(kPellData, database.dataFolder(), table, true) && replaced;
            replaced = replaceTable(kPellStruc, database.structureFolder(), table, false) && replaced;
        }

        Table globals(database, QStringLiteral("Globals"));
        // The settings are read from the first record, so an empty Globals aborts before the tax
        // period is written.
        if (!globals.first())
            throw PellError(QStringLiteral("Globals holds no record"));
        const TaxPeriod period = usrUpgr4InferTaxPeriod(wholeOrNothing(globals, "G_ALLOC_MONTH_END"),
                                                        wholeOrNothing(globals, "G_ALLOC_YEAR_END"), today);
        // Both inputs were read before this point. The new period is posted first, and the old
        // allocation fields are cleared in a second edit.
        globals.edit();
        globals.setValue("G_TAX_YEAR_START", period.start);
        globals.setValue("G_TAX_YEAR_END", period.end);
        globals.post();
        globals.edit();
        globals.clear("G_ALLOC_MONTH_END");
        globals.clear("G_ALLOC_YEAR_END");
        globals.post();

        // Recorded only now: an upgrade that failed part-way is not done.
        if (replaced) {
            // The registry gets dd/MM/yyyy, while the settings file gets usrShortDate's form of
            // the same day.
            recordUpgradeDay(reg::kUpgrade4, registryDay(today), usrShortDate(today));
            usrShowInfo(QStringLiteral("Upgrade completed - please click OK."));
            usrWriteToLog(QStringLiteral("Upgrade 4 - Completed"));
        }
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error upgrading program: %1").arg(e.message());
        usrShowWarning(text);
        usrWriteToLog(text);
    }
    // Logged whether the upgrade completed, partly failed or threw.
    usrWriteToLog(QStringLiteral("Upgrade 4 - End"));
}

void usrUpgr4RenameAndDeDupIndices(ClubDatabase& database)
{
    // Only writes one log line per named table; tableDef inside the loop still raises PellError
    // for a name it does not know.
    for (const QString& table : {QStringLiteral("HKPACCT"), QStringLiteral("MEMBERS"), QStringLiteral("WIZMEM")})
        usrWriteToLog(QStringLiteral("usrUpgr4RenameAndDeDupIndices (%1) - nothing to do: each named order is one "
                                     "index inside \"%2\".")
                          .arg(table, usrTableFileName(tableDef(table).name)));
    (void)database;
}

QString usrUpgr9CorrectTitle(const QString& title, const QString& code, int year)
{
    // Outside 2001 to 2009 the title passes through unchanged.
    if (year < 2001 || year > 2009)
        return title;
    // The expected year digit, for example '4' for 2004.
    const QChar digit = QLatin1Char(static_cast<char>('0' + (year - 2000)));
    // Positions below count from 0; the club's description counts from 1.
    int digitAt = -1;
    // For "IU" with year 2004, "Subs 03/05" has '/' at 7 and '0' at 8, so index 9 becomes '4',
    // giving "Subs 03/04".
    if (code == QLatin1String("IU")) {
        // "Subs mm/0y": the digit is the tenth character.
        if (title.size() >= 10 && title.startsWith(QLatin1String("Subs")) && title[7] == QLatin1Char('/')
            && title[8] == QLatin1Char('0'))
            digitAt = 9;
    } else if (code == QLatin1String("EO") || code == QLatin1String("MI")) {
        // "mm/0y Subs": the digit is the fifth character.
        if (title.size() >= 10 && title.mid(6, 4) == QLatin1String("Subs") && title[2] == QLatin1Char('/')
            && title[3] == QLatin1Char('0'))
            digitAt = 4;
    }
    // A title of no known shape, or one whose digit already matches, is returned as it is, so
    // callers can detect a change by comparing.
    if (digitAt < 0 || title[digitAt] == digit)
        return title;
    // For "EO" or "MI" with year 2004, "03/05 Subs" becomes "03/04 Subs".
    QString corrected = title;
    corrected[digitAt] = digit;
    return corrected;
}

void usrUpgrade9(ClubDatabase& database, const QDate& today)
{
    // Used in the log and warning texts as the upgrade's number.
    const QString number = QStringLiteral("09");
    usrWriteToLog(QStringLiteral("Upgrade %1 - start").arg(number));
    try {
        // Each asset's last purchase: the transactions are read in key order
        // (asset, date, id), so the last "P" seen for an asset is its latest.
        std::map<qint64, QDate> lastPurchase;
        {
            Table history(database, QStringLiteral("ShrHist"));
            // Every transaction is scanned, but only type "P" rows set the map; each later one
            // overwrites the earlier for the same asset id.
            for (bool ok = history.first(); ok; ok = history.next())
                if (history.asString("SHH_TRANS_TYPE") == QLatin1String("P"))
                    lastPurchase[history.asInt("SHH_SHARE_ID")] = history.asDate("SHH_TRANS_DATE");
        }
        {
            Table shares(database, QStringLiteral("Shares"));
            for (bool ok = shares.first(); ok; ok = shares.next()) {
                const auto found = lastPurchase.find(shares.asInt("SHR_ID"));
                // Assets with no purchase, or whose stored date already matches, are left
                // unedited.
                if (found == lastPurchase.end() || shares.asDate("SHR_DATE_LAST_BOUGHT") == found->second)
                    continue;
                shares.edit();
                shares.setValue("SHR_DATE_LAST_BOUGHT", found->second);
                shares.post();
            }
        }
        // Subscription titles of 2001 to 2009 whose year digit is wrong.
        const struct {
            const char* table;
            const char* order;
            const char* date;
            const char* title;
            const char* type;
        } ledgers[] = {{"HkpAcct", "HKP_DATE_ASC", "HKP_DATE", "HKP_TITLE", "HKP_TYPE"},
                       {"HkpAdmin", "HKAD_DATE_ASC", "HKAD_DATE", "HKAD_TITLE", "HKAD_TYPE"}};
        for (const auto& l : ledgers) {
            Table ledger(database, QString::fromLatin1(l.table));
            ledger.setOrder(QString::fromLatin1(l.order));
            // Date-ascending order with this range limits the scan to entries whose year can need
            // a digit correction.
            ledger.setRange({QDate(2001, 1, 1)}, {QDate(2009, 12, 31)});
            for (bool ok = ledger.first(); ok; ok = ledger.next()) {
                const QString title = ledger.asString(l.title);
                const QString corrected =
                    usrUpgr9CorrectTitle(title, ledger.asString(l.type), ledger.asDate(l.date).year());
                // Only changed titles are written back.
                if (corrected == title)
                    continue;
                ledger.edit();
                ledger.setValue(l.title, corrected);
                ledger.post();
            }
        }
        // Recorded only now: an upgrade that failed part-way is not done.
        const QString name = QStringLiteral("Upgrade_") + pell::kVersionKey;
        recordUpgradeDay(name, registryDay(today), registryDay(today));
    } catch (const PellError& e) {
        // Any PellError stops the rest of the run, so a failure before the end leaves the upgrade
        // unrecorded.
        const QString text = QStringLiteral("Upgrade %1 error - \"%2\"").arg(number, e.message());
        usrShowWarning(text);
        usrWriteToLog(text);
    }
    usrWriteToLog(QStringLiteral("Upgrade %1 - end").arg(number));
}
