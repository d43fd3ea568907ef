#include "OldClubImportSession.h"

#include "BackupSession.h"
#include "ClubBusy.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Globals.h"
#include "IniFile.h"
#include "InstanceLock.h"
#include "KeptBackups.h"
#include "Messenger.h"
#include "OldSettingsFile.h"
#include "PellError.h"
#include "RestoreSwap.h"
#include "Schema.h"
#include "ShareStatus.h"
#include "SideData.h"
#include "TableImage.h"
#include "Texts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

const QString kSettingsName = QStringLiteral("Pell32.ini");

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

// The zip of the club as it was, kept with the club's other kept zips
// under a name of its own that carries the date and time, so a second import
// never writes over the first one's.
QString importBackupPath()
{
    return usrNewKeptBackupPath(KeptBackupKind::Import);
}

// The old settings file's paths are the old computer's ("C:\Pell32\..."):
// the reports folder and the last backup file stay this installation's, as
// they were before the import (absent when they were absent). Everything
// else in the file is the club's and comes over.
void keepInstallationPaths(const QString& stagedSettings)
{
    const QString general = QStringLiteral("GENERAL");
    IniFile current(iniFilePath());
    IniFile staged(stagedSettings);
    for (const QString& key : {QStringLiteral("Reports"), QStringLiteral("ZipFile")}) {
        if (current.valueExists(general, key))
            staged.writeString(general, key, current.readString(general, key));
        else
            staged.deleteKey(general, key);
    }
}

// A failure that ends the import before the swap: the current club stands.
void refuse(const QString& message)
{
    usrWriteToLog(QStringLiteral("Old club import failed - ") + message);
    usrShowWarning(QStringLiteral("The old club was not imported.") + pell::kLineBreak + message + pell::kLineBreak
                   + QStringLiteral("The current club has not been changed."));
}

}  // namespace

OldClubImportSession::OldClubImportSession(ClubDatabase& database)
    : m_database(database),
      m_taxUtilityRunning([] { return InstanceLock::isHeld(QStringLiteral("PellTaxOpen")); }),
      m_findTables(usrFindOldTables),
      m_importTable(usrImportOldTable),
      m_checkTable(usrCheckTableImage)
{
}

bool OldClubImportSession::mayBeMissing(const QString& tableName)
{
    static const QStringList workTables{QStringLiteral("Wizglo"), QStringLiteral("Wizmem"), QStringLiteral("Wizshr"),
                                        QStringLiteral("gains")};
    return workTables.contains(tableName, Qt::CaseInsensitive);
}

void OldClubImportSession::step(const QString& text)
{
    if (m_progress.showStep)
        m_progress.showStep(text);
}

void OldClubImportSession::range(int maximum)
{
    if (m_progress.setRange)
        m_progress.setRange(maximum);
}

void OldClubImportSession::position(int value)
{
    if (m_progress.setPosition)
        m_progress.setPosition(value);
}

QString OldClubImportSession::startFolder() const
{
    if (!folders().documents.isEmpty() && QFileInfo(folders().documents).isDir())
        return usrAddSlash(folders().documents);
    return QDir::homePath();
}

void OldClubImportSession::chooseFolder(const QString& folder)
{
    m_folder = folder;
    m_imported = false;
    m_sharesUpdated = false;
    m_found.clear();
    m_rows.clear();
    std::vector<OldTableFile> found;
    try {
        found = m_findTables(folder);
    } catch (const PellError& e) {
        // Listed as a folder without tables: every table shows as missing.
        usrWriteToLog(QStringLiteral("Old club import - ") + e.message());
        usrShowWarning(QStringLiteral("Unable to look for the old tables in \"%1\".%2%3").arg(folder, pell::kLineBreak, e.message()));
    }
    for (const QString& table : usrTableList()) {
        TableRow row;
        row.tableName = table;
        const auto old = std::find_if(found.begin(), found.end(), [&table](const OldTableFile& file) {
            return file.tableName.compare(table, Qt::CaseInsensitive) == 0;
        });
        if (old != found.end()) {
            row.fileName = QFileInfo(old->dbPath).fileName();
            row.recordCount = old->recordCount;
            row.problem = old->problem;
            m_found.push_back(*old);
        }
        m_rows.push_back(row);
    }
    m_resultText = refusal().isEmpty() ? QStringLiteral("Ready to import") : QStringLiteral("Cannot import");
    step(m_resultText);
}

QString OldClubImportSession::refusal() const
{
    QStringList reasons;
    for (const TableRow& row : m_rows) {
        if (!row.found() && !mayBeMissing(row.tableName))
            reasons << QStringLiteral("Table \"%1\" not found.").arg(row.tableName);
        else if (!row.problem.isEmpty())
            reasons << QStringLiteral("Table \"%1\" (\"%2\") cannot be read: %3").arg(row.tableName, row.fileName, row.problem);
    }
    if (reasons.isEmpty())
        return {};
    return QStringLiteral("The folder \"%1\" does not hold a whole old club:").arg(m_folder) + pell::kLineBreak
           + reasons.join(pell::kLineBreak);
}

bool OldClubImportSession::run()
{
    if (m_folder.isEmpty()) {
        usrShowWarning(QStringLiteral("Please choose the folder that holds the old club's tables."));
        return false;
    }
    if (m_imported)
        return false;
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        refuse(refused);
        return false;
    }
    // Held from before the tax utility is looked for until the swap is done:
    // the utility cannot start in between (ClubBusy.h).
    ClubBusyMarker clubBusy(QStringLiteral("Import Old Club Data"));
    if (!clubBusy.acquire()) {
        usrShowWarning(clubBusy.busyReason());
        return false;
    }
    if (m_taxUtilityRunning()) {
        usrShowWarning(QStringLiteral("Please close Tax Utility before importing old club data."));
        usrWriteToLog(QStringLiteral("Old club import, PellTax instance detected"));
        return false;
    }
    if (!usrConfirm(QStringLiteral("Replace the current club's data with the old club in \"%1\" ?%2"
                                   "The current data is backed up first.")
                        .arg(m_folder, pell::kLineBreak))) {
        step(QStringLiteral("Cancelled"));
        return false;
    }

    BusyCursor busy;
    usrWriteToLog(QStringLiteral("Old club import started from \"%1\"").arg(m_folder));
    QString backupPath;
    const bool backedUp = backUpCurrentClub(backupPath);
    m_backupPath = backupPath;
    if (!backedUp) {
        m_resultText = QStringLiteral("Warning: Import unsuccessful.");
        step(m_resultText);
        return false;
    }

    OldClubImportSummary summary;
    try {
        summary = importIntoCurrentClub(backupPath);
    } catch (const PellError& e) {
        refuse(e.message());
        m_resultText = QStringLiteral("Warning: Import unsuccessful.");
        step(m_resultText);
        position(0);
        return false;
    }
    m_imported = true;
    clubBusy.release();

    // From here the old club is the club: what follows only tells about it.
    m_reportPath = summary.reportPath;
    m_reportLines = usrOldClubImportReportLines(summary);
    try {
        usrSaveOldClubImportReport(m_reportPath, m_reportLines);
        usrWriteToLog(QStringLiteral("Old club imported from \"%1\". Report saved in \"%2\"").arg(m_folder, m_reportPath));
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Old club imported from \"%1\". The report could not be saved: %2")
                          .arg(m_folder, e.message()));
        m_reportLines << QString() << QStringLiteral("This report could not be saved: %1").arg(e.message());
    }
    m_resultText = QStringLiteral("Finished");
    step(m_resultText);
    position(0);
    return true;
}

void OldClubImportSession::updateAllShares()
{
    if (!m_imported || m_sharesUpdated)
        return;
    step(QStringLiteral("Updating the status of every asset"));
    usrUpdateSharesAfterImport(m_database);
    m_sharesUpdated = true;
    m_resultText = QStringLiteral("Asset status updated");
    step(m_resultText);
}

bool OldClubImportSession::backUpCurrentClub(QString& backupPath)
{
    step(QStringLiteral("Backing up the current club"));
    BackupSession backup(m_database, BackupMode::Backup);
    backup.setTaxUtilityProbe([] { return false; });  // asked above
    if (!backup.open())
        return false;  // the backup session has said why
    // A club just started may not have opened every table yet; the backup
    // wants all twelve, and a missing one is made empty as opening it would.
    try {
        for (const TableDef& table : clubSchema())
            m_database.ensureTable(table);
    } catch (const PellError& e) {
        refuse(QStringLiteral("The current club's tables could not be opened: %1").arg(e.message()));
        return false;
    }
    backupPath = importBackupPath();
    QDir().mkpath(QFileInfo(backupPath).absolutePath());
    backup.setChosenFile(backupPath);
    backup.backupUnasked();
    if (backup.failed() || !QFileInfo::exists(backupPath)) {
        refuse(QStringLiteral("The current club could not be backed up to \"%1\".").arg(backupPath));
        return false;
    }
    return true;
}

OldClubImportSummary OldClubImportSession::importIntoCurrentClub(const QString& backupPath)
{
    OldClubImportSummary summary;
    summary.oldFolder = m_folder;
    summary.backupPath = backupPath;

    // Nothing of this program may hold a table while the files are replaced:
    // on Linux a replaced file that is still open keeps taking the writes.
    m_database.closeConnections();
    RestoreSwap swap(m_database.dataFolder());
    std::vector<std::pair<QString, QString>> renames;

    const int tableCount = int(usrTableList().size());
    int tableNumber = 0;
    for (const QString& table : usrTableList()) {
        ++tableNumber;
        const TableDef& def = *findTableDef(table);
        const auto old = std::find_if(m_found.begin(), m_found.end(), [&table](const OldTableFile& file) {
            return file.tableName.compare(table, Qt::CaseInsensitive) == 0;
        });
        const QString fileName = usrTableFileName(table);
        const QString staged = swap.stagedPath(fileName);
        renames.emplace_back(fileName, QFileInfo(m_database.tableFilePath(def)).fileName());
        if (old == m_found.end()) {
            if (!mayBeMissing(table))
                throw PellError(QStringLiteral("Table \"%1\" not found.").arg(table));
            ClubDatabase::createTableFile(def, staged);
            summary.madeEmpty << table;
            continue;
        }
        step(QStringLiteral("Importing \"%1\" (%2 of %3)").arg(table).arg(tableNumber).arg(tableCount));
        range(clampToInt(old->recordCount));
        position(0);
        try {
            summary.tables.push_back(m_importTable(*old, staged, [this](qint64 done, qint64) { position(clampToInt(done)); }));
        } catch (const PellError& e) {
            throw PellError(QStringLiteral("Importing \"%1\" failed: %2").arg(table, e.message()));
        }
    }

    step(QStringLiteral("Checking the imported tables"));
    range(tableCount);
    int checked = 0;
    for (const QString& table : usrTableList()) {
        try {
            m_checkTable(swap.stagedPath(usrTableFileName(table)), *findTableDef(table));
        } catch (const PellError& e) {
            throw PellError(QStringLiteral("The imported table \"%1\" did not pass the table check: %2").arg(table, e.message()));
        }
        position(++checked);
    }

    // The side data and history lines belong to the old club's ids, so the
    // old settings file replaces the current one; a club that had none gets
    // an empty one rather than keeping side data of other members and shares.
    const QString oldSettings = findFileNoCase(m_folder, kSettingsName);
    const QString stagedSettings = swap.stagedPath(kSettingsName);
    if (!oldSettings.isEmpty()) {
        try {
            usrConvertOldSettingsFile(oldSettings, stagedSettings);
            keepInstallationPaths(stagedSettings);
        } catch (const PellError& e) {
            throw PellError(QStringLiteral("The settings file could not be brought over: %1").arg(e.message()));
        }
        summary.settingsNote = QStringLiteral("\"%1\" brought over from the old folder,\nin this program's encoding (UTF-8).")
                                   .arg(QFileInfo(oldSettings).fileName());
    } else {
        QFile empty(stagedSettings);
        if (!empty.open(QIODevice::WriteOnly))
            throw PellError(QStringLiteral("Unable to write \"%1\": %2").arg(stagedSettings, empty.errorString()));
        summary.settingsNote = QStringLiteral("none in the old folder: the club starts with an empty \"%1\"\n"
                                              "(no tax references, rebase values, ratios or history lines).")
                                   .arg(kSettingsName);
    }
    renames.emplace_back(kSettingsName, QFileInfo(iniFilePath()).fileName());

    for (const auto& [staged, target] : renames)
        if (QFileInfo::exists(m_database.dataFolder() + target + QStringLiteral("-journal")))
            throw PellError(QStringLiteral("\"%1\" is still being written.").arg(target));

    // Looked at once more: a tax utility started before the club busy marker
    // was taken would go on with the replaced tables.
    if (m_taxUtilityRunning())
        throw PellError(QStringLiteral("Please close Tax Utility before importing old club data."));
    step(QStringLiteral("Replacing the current club"));
    m_database.closeConnections();
    swap.commit(renames);
    m_database.closeConnections();
    try {
        usrReadGlobals(m_database);  // the program's copy of Globals is the old club's now
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Old club import - ") + e.message());
    }
    summary.finished = QDateTime::currentDateTime();
    summary.reportPath = usrOldClubImportReportPath(summary.finished);
    return summary;
}
