#include "BackupSession.h"

#include "BackupLog.h"
#include "ClubDatabase.h"
#include "CrashLeftovers.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Globals.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Registry.h"
#include "RestoreSwap.h"
#include "Schema.h"
#include "Sqlite.h"
#include "TableCheck.h"
#include "TableImage.h"
#include "Texts.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

const QString kGeneral = QStringLiteral("GENERAL");
const QString kZipFile = QStringLiteral("ZipFile");
const QString kSettingsName = QStringLiteral("Pell32.ini");

QString stagingFolder()
{
    return usrAddSlash(folders().backup);
}

// Files beside the tables that belong to a moment, not to the club's data:
// SQLite's journals and the lock files that carry the settings file's and
// registry's locks. Copying them would only bring a stale journal back
// beside a table it does not belong to.
bool isTransientFile(const QString& name)
{
    for (const char* suffix : {"-journal", "-wal", "-shm", ".lock"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return usrIsCrashLeftover(name);
}

// The table a data-folder file holds, or null for any other file.
const TableDef* tableOfFile(const QString& fileName)
{
    if (!fileName.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        return nullptr;
    return findTableDef(fileName);
}

// Copies one table file while holding a read transaction on it: the first
// read rolls back a hot journal that a crash left beside it (SQLite ties the
// journals of a commit over several tables together by path, so a table
// copied with its journal would come back as a mix of two saves), and the
// read lock keeps any writer from changing the file during the copy.
void copyTableFile(const QString& source, const QString& target)
{
    auto connection = SqliteConnection::open(source, false);
    connection->exec(QStringLiteral("BEGIN"));
    connection->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master")).step();
    const bool copied = QFile::copy(source, target);
    connection->exec(QStringLiteral("COMMIT"));
    if (!copied)
        throw PellError(QStringLiteral("Unable to copy \"%1\"").arg(source));
}

QString fileTime(const QString& path)
{
    const QDateTime changed = QFileInfo(path).lastModified();
    return usrShortDate(changed.date()) + QLatin1Char(' ') + usrLongTime(changed.time());
}

void copyReplacing(const QString& source, const QString& target)
{
    // A backup of the same name is replaced only by a complete copy.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part))
        return;
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
        QFile::remove(part);
}

}  // namespace

BackupSession::BackupSession(ClubDatabase& database, BackupMode mode)
    : m_database(database),
      m_mode(mode),
      m_taxUtilityRunning([] { return InstanceLock::isHeld(QStringLiteral("PellTaxOpen")); }),
      m_tableCheck(usrCheckTables)
{
    resetState();
}

const QStringList& BackupSession::extraFileNames()
{
    static const QStringList names{QStringLiteral("Pell32.log"), QStringLiteral("~Pell32.log"), kSettingsName,
                                   QStringLiteral("Pell32_Registry.log"), QStringLiteral("~Pell32_Registry.log")};
    return names;
}

QString BackupSession::defaultBackupName(const QDate& today)
{
    return QStringLiteral("PellData-%1.zip").arg(today.toString(QStringLiteral("yyyy-MM-dd")));
}

QString BackupSession::automaticBackupPath(const QDate& today)
{
    return usrAddSlash(folders().program) + QStringLiteral("Reports/")
           + QStringLiteral("PellData-%1-auto.zip").arg(today.toString(QStringLiteral("yyyy-MM-dd")));
}

QString BackupSession::displayedFile() const
{
    return usrDisplayPath(m_chosenFile);
}

void BackupSession::step(const QString& text)
{
    if (m_progress.showStep)
        m_progress.showStep(text);
}

void BackupSession::range(int maximum)
{
    if (m_progress.setRange)
        m_progress.setRange(maximum);
}

void BackupSession::position(int value)
{
    if (m_progress.setPosition)
        m_progress.setPosition(value);
}

void BackupSession::resetState()
{
    m_resultText = QStringLiteral("Finished");
    m_failureMessage.clear();
    m_failed = false;
    m_cancelled = false;
}

void BackupSession::fail(const QString& message)
{
    m_failed = true;
    m_failureMessage = message;
    throw PellError(message);
}

bool BackupSession::open()
{
    const QString staging = stagingFolder();
    QDir().mkpath(staging);
    if (!QFileInfo(staging).isDir()) {
        usrShowWarning(QStringLiteral("Unable to initialise - backup directory not found : %1\"%2\"")
                           .arg(pell::kLineBreak, staging));
        return false;
    }
    range(usrTableList().size());
    position(0);
    step(QStringLiteral("Idle"));
    if (m_taxUtilityRunning()) {
        usrShowWarning(QStringLiteral("Please close Tax Utility before Backup/Restore."));
        usrWriteToLog(QStringLiteral("Backup/Restore, PellTax instance detected"));
    }
    const QString lastZip = iniReadString(kGeneral, kZipFile);
    if (!lastZip.isEmpty())
        m_startFolder = usrAddSlash(QFileInfo(lastZip).absolutePath());
    else if (!folders().documents.isEmpty() && QFileInfo(folders().documents).isDir())
        m_startFolder = usrAddSlash(folders().documents) + QStringLiteral("Pellmark/Backup/");
    else
        m_startFolder = usrAddSlash(folders().program) + QStringLiteral("My Backups/");
    QDir().mkpath(m_startFolder);
    m_chosenFile = m_mode == BackupMode::Backup ? m_startFolder + defaultBackupName() : lastZip;
    return true;
}

void BackupSession::run()
{
    if (m_chosenFile.isEmpty()) {
        usrShowWarning(QStringLiteral("Please click the Browse button and select a file"));
        return;
    }
    step(QStringLiteral("Preparing ..."));
    m_actionEnabled = m_browseEnabled = m_closeEnabled = false;
    if (m_taxUtilityRunning()) {
        usrShowWarning(QStringLiteral("Please close Tax Utility before Backup/Restore."));
        usrWriteToLog(QStringLiteral("Backup/Restore, PellTax instance detected"));
        m_closeEnabled = true;
        return;
    }
    if (m_mode == BackupMode::Backup) {
        backup();
    } else {
        automaticBackup();
        restore();
    }
    if (!m_failed && !m_cancelled)
        iniWriteString(kGeneral, kZipFile, m_chosenFile);
    m_closeEnabled = true;
    if (m_cancelled)
        step(QStringLiteral("Idle"));
    // After a cancelled operation the treasurer may choose again; after a
    // finished or failed one only Close is left.
    m_actionEnabled = m_browseEnabled = m_cancelled;
}

void BackupSession::checkMembersAgainstTables(const QStringList& memberNames, BackupMode mode)
{
    const bool backup = mode == BackupMode::Backup;
    for (const QString& table : usrTableList()) {
        const QString fileName = usrTableFileName(table);
        if (!memberNames.contains(fileName, Qt::CaseInsensitive)) {
            throw PellError(backup ? QStringLiteral("Required file \"%1\" not found in backup set.%2Backup cancelled.")
                                         .arg(fileName, pell::kLineBreak)
                                   : QStringLiteral("Required file \"%1\" not found.%2Restore cancelled.")
                                         .arg(fileName, pell::kLineBreak));
        }
    }
    int tableFiles = 0;
    for (const QString& name : memberNames)
        if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            ++tableFiles;
    if (tableFiles != usrTableList().size()) {
        // "sRestore" is how the message has always read.
        throw PellError(QStringLiteral("%1 files found in backup set, %2 are required.%3%4")
                            .arg(tableFiles)
                            .arg(usrTableList().size())
                            .arg(pell::kLineBreak,
                                 backup ? QStringLiteral("Backup cancelled.") : QStringLiteral("sRestore cancelled.")));
    }
}

void BackupSession::emptyStagingFolder()
{
    const QDir staging(stagingFolder());
    const QString chosen = QFileInfo(m_chosenFile).absoluteFilePath();
    for (const QFileInfo& entry : staging.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // A zip the treasurer chose from this folder is his, not a leftover.
        if (entry.absoluteFilePath() == chosen)
            continue;
        QFile::remove(entry.absoluteFilePath());
    }
}

void BackupSession::copyDataToStaging()
{
    const QString staging = stagingFolder();
    const QDir data(m_database.dataFolder());
    for (const QFileInfo& entry : data.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString name = entry.fileName();
        if (isTransientFile(name))
            continue;
        const QString target = staging + name;
        QFile::remove(target);
        if (tableOfFile(name))
            copyTableFile(entry.absoluteFilePath(), target);
        else if (!QFile::copy(entry.absoluteFilePath(), target))
            throw PellError(QStringLiteral("Unable to copy \"%1\"").arg(entry.absoluteFilePath()));
    }
}

bool BackupSession::prepare()
{
    resetState();
    const bool backupMode = m_mode == BackupMode::Backup;
    if (backupMode)
        usrWriteRegistryLog();  // a snapshot that cannot be written is only missing from the zip
    const QString name = QFileInfo(m_chosenFile).fileName();
    QString question;
    if (QFileInfo::exists(m_chosenFile)) {
        question = (backupMode ? QStringLiteral("Overwrite the existing backup in %1 ?  %2%3")
                               : QStringLiteral("Restore from the backup in %1 ?  %2%3"))
                       .arg(name, QStringLiteral("\t"), fileTime(m_chosenFile));
    } else if (backupMode) {
        question = QStringLiteral("Backup database to %1 ?").arg(name);
    } else {
        usrShowWarning(QStringLiteral("File not found: \"%1\"").arg(m_chosenFile));
        m_cancelled = true;
        return false;
    }
    // Backing up to a new file is what Backup was pressed for: Enter says Yes.
    const bool freshBackup = backupMode && !QFileInfo::exists(m_chosenFile);
    if (!m_automatic && !(freshBackup ? usrConfirmRequest(question) : usrConfirm(question))) {
        m_cancelled = true;
        return false;
    }
    if (!backupMode)
        usrWriteToLog(QStringLiteral("Restore operation started"));
    // Nothing of this program may write a table while it is copied or
    // replaced: on Linux a replaced file that is still open keeps taking the
    // writes, which are then lost.
    m_database.closeConnections();
    const bool copied = m_stagingHoldsData;
    m_stagingHoldsData = false;
    if (copied) {
        // The automatic backup has just copied the data here; only its zip,
        // kept in the reports folder, goes.
        QFile::remove(stagingFolder() + QFileInfo(automaticBackupPath()).fileName());
    } else {
        emptyStagingFolder();
    }
    try {
        if (!copied)
            copyDataToStaging();
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Backup, error copying data files - %1").arg(e.message());
        usrWriteToLog(text);
        usrShowWarning(text);
        m_failed = true;
        m_failureMessage = QStringLiteral("Unable to copy data to Backup directory.");
        usrWriteBackupLog(QStringLiteral("  ") + m_failureMessage + pell::kLineBreak);
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    usrWriteBackupLog(QStringLiteral("[%1 database - %2 %3 ]")
                          .arg(backupMode ? QStringLiteral("Backup") : QStringLiteral("Restore"),
                               usrShortDate(now.date()), usrLongTime(now.time()))
                      + pell::kLineBreak);
    return true;
}

void BackupSession::backup()
{
    BusyCursor busy;
    usrWriteToLog(m_automatic ? QStringLiteral("Auto zip started") : QStringLiteral("Database backup started"));
    if (!prepare())
        return;
    const QString staging = stagingFolder();
    try {
        const QString zipPath = staging + QFileInfo(m_chosenFile).fileName();
        ZipWriter zip(zipPath);
        usrWriteBackupLog(pell::kLineBreak
                          + QStringLiteral("Creating new backup in : %1 , source files in: %2")
                                .arg(m_chosenFile, m_database.dataFolder())
                          + pell::kLineBreak);
        if (!m_automatic) {
            step(QStringLiteral("Backing up database"));
            range(usrTableList().size());
        }
        QStringList members;
        int done = 0;
        for (const QString& table : usrTableList()) {
            const QString fileName = usrTableFileName(table);
            const QString familyMask = table + QStringLiteral(".*");
            const QString staged = findFileNoCase(staging, fileName);
            if (staged.isEmpty())
                fail(QStringLiteral("Unable to complete backup.\r\nFile \"%1\" not found in Backup directory.")
                         .arg(familyMask));
            try {
                zip.addFile(staged, fileName);
            } catch (const PellError& e) {
                m_resultText = QStringLiteral("Warning : Backup unsuccessful.");
                usrWriteToLog(e.message());
                fail(QStringLiteral("Failed to back up \"%1\".").arg(fileName));
            }
            members << fileName;
            usrWriteBackupLog(QStringLiteral("  %1 added.").arg(familyMask) + pell::kLineBreak);
            if (!m_automatic)
                position(++done);
        }
        checkMembersAgainstTables(members, BackupMode::Backup);
        const QStringList extraLogLines{QStringLiteral("  Error/Action log added."),
                                        QStringLiteral("  Old error/Action log added."),
                                        QStringLiteral("  App ini added."), QStringLiteral("  Reg var log added."),
                                        QStringLiteral("  Old reg var log added.")};
        for (int i = 0; i < extraFileNames().size(); ++i) {
            const QString source = staging + extraFileNames()[i];
            if (!QFileInfo::exists(source))
                continue;
            try {
                zip.addFile(source, extraFileNames()[i]);
                usrWriteBackupLog(extraLogLines[i] + pell::kLineBreak);
            } catch (const PellError&) {
                // The logs and settings are a convenience: the tables are the backup.
            }
        }
        zip.close();
        copyReplacing(zipPath, m_chosenFile);
        if (!QFileInfo::exists(m_chosenFile))
            fail(QStringLiteral("Unable to create file \"%1\".").arg(m_chosenFile));
        if (!m_automatic) {
            step(QStringLiteral("Checking data"));
            try {
                m_tableCheck(m_database);
            } catch (const PellError& e) {
                usrWriteToLog(QStringLiteral("Error testing table integrity - ") + e.message());
                usrShowWarning(QStringLiteral("Unable to complete data check - ") + e.message());
            }
        }
        usrWriteToLog(QStringLiteral("Database backup complete. \"%1\"").arg(m_chosenFile));
    } catch (const PellError& e) {
        m_resultText = QStringLiteral("Warning: Backup unsuccessful.");
        m_failed = true;
        m_failureMessage = e.message();
        if (!m_automatic)
            usrShowWarning(QStringLiteral("Backup unsuccessful") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("Backup error - ") + e.message());
        usrWriteBackupLog(QStringLiteral("  ") + e.message() + pell::kLineBreak);
    }
    if (!m_automatic) {
        step(m_resultText);
        position(0);
    }
}

void BackupSession::automaticBackup()
{
    const QString chosen = m_chosenFile;
    m_mode = BackupMode::Backup;
    m_automatic = true;
    m_chosenFile = automaticBackupPath();
    QDir().mkpath(QFileInfo(m_chosenFile).absolutePath());
    backup();
    if (m_failed)
        usrWriteToLog(QStringLiteral("AutoZip error. ") + m_failureMessage);
    m_stagingHoldsData = !m_failed;
    m_mode = BackupMode::Restore;
    m_automatic = false;
    m_chosenFile = chosen;
    resetState();
}

void BackupSession::backupUnasked()
{
    const BackupMode mode = m_mode;
    m_mode = BackupMode::Backup;
    m_automatic = true;
    backup();
    if (m_failed)
        usrWriteToLog(QStringLiteral("AutoZip error. ") + m_failureMessage);
    m_automatic = false;
    m_mode = mode;
}

void BackupSession::restore()
{
    BusyCursor busy;
    if (!prepare())
        return;
    const QString staging = stagingFolder();
    bool swapped = false;
    try {
        const QString stagedZip = staging + QFileInfo(m_chosenFile).fileName();
        if (QFileInfo(stagedZip).absoluteFilePath() != QFileInfo(m_chosenFile).absoluteFilePath()) {
            QFile::remove(stagedZip);
            if (!QFile::copy(m_chosenFile, stagedZip))
                throw PellError(QStringLiteral("Unable to copy \"%1\" to the Backup directory.").arg(m_chosenFile));
        }
        ZipReader zip(stagedZip);

        // Every name is checked before anything is extracted: a member is only
        // ever written under a name this program chose, but a zip that holds
        // paths, links or folders was not made by a backup and is refused whole.
        QStringList names;
        for (const ZipMember& member : zip.members()) {
            if (member.isLink || member.isFolder || !usrIsBareMemberName(member.name))
                throw PellError(QStringLiteral("The backup set holds \"%1\", which is not a plain file.%2Restore cancelled.")
                                    .arg(member.name, pell::kLineBreak));
            names << member.name;
        }
        checkMembersAgainstTables(names, BackupMode::Restore);
        usrWriteBackupLog(pell::kLineBreak
                          + QStringLiteral("Restoring files from %1 to %2.").arg(m_chosenFile, m_database.dataFolder())
                          + pell::kLineBreak);
        step(QStringLiteral("Restoring database"));
        range(usrTableList().size());

        // Every table is extracted and checked beside the data first; only
        // when all are sound are they swapped in, all together.
        RestoreSwap swap(m_database.dataFolder());
        std::vector<std::pair<QString, QString>> renames;
        int done = 0;
        for (const QString& table : usrTableList()) {
            const TableDef& def = *findTableDef(table);
            const QString fileName = usrTableFileName(table);
            const QString staged = swap.stagedPath(fileName);
            try {
                zip.extract(zip.find(fileName), staged);
            } catch (const PellError& e) {
                m_resultText = QStringLiteral("Warning : Restore unsuccessful.");
                usrWriteToLog(QStringLiteral("Restore of \"%1\" - %2").arg(fileName, e.message()));
                fail(QStringLiteral("Error:  Failed to  restore %1.").arg(fileName));
            }
            try {
                usrCheckTableImage(staged, def);
            } catch (const PellError& e) {
                fail(QStringLiteral("\"%1\" in the backup set is not one of this program's tables: it %2.%3Restore cancelled.")
                         .arg(fileName, e.message(), pell::kLineBreak));
            }
            const QString target = QFileInfo(m_database.tableFilePath(def)).fileName();
            if (QFileInfo::exists(m_database.dataFolder() + target + QStringLiteral("-journal")))
                fail(QStringLiteral("\"%1\" is still being written.%2Restore cancelled.").arg(target, pell::kLineBreak));
            renames.emplace_back(fileName, target);
            position(++done);
        }

        // The settings file goes with the tables when it could be extracted;
        // otherwise the old one stays and the treasurer is told.
        usrWriteBackupLog(QStringLiteral("  Restoring INI file.") + pell::kLineBreak);
        const int settingsIndex = zip.find(kSettingsName);
        QString settingsProblem;
        if (settingsIndex >= 0) {
            try {
                zip.extract(settingsIndex, swap.stagedPath(kSettingsName));
                renames.emplace_back(kSettingsName, kSettingsName);
            } catch (const PellError& e) {
                settingsProblem = e.message();
            }
        }

        m_database.closeConnections();
        swapped = true;  // from the commit on, the new tables are the club's
        swap.commit(renames);
        for (const QString& table : usrTableList())
            usrWriteBackupLog(QStringLiteral("  %1 restored.").arg(table) + pell::kLineBreak);
        if (settingsIndex < 0)
            iniDeleteFile();  // a zip without a settings file leaves none
        if (!settingsProblem.isEmpty()) {
            const QString text = QStringLiteral("Restore error, %1").arg(settingsProblem);
            usrWriteToLog(text);
            usrShowWarning(text);
            m_resultText = QStringLiteral("Warning: Restore unsuccessful.");
        }
        usrWriteToLog(QStringLiteral("Restore operation complete. \"%1\"").arg(m_chosenFile));
    } catch (const PellError& e) {
        m_resultText = QStringLiteral("Warning: Restore unsuccessful.");
        m_failed = true;
        m_failureMessage = e.message();
        usrShowWarning(e.message());
        usrWriteBackupLog(QStringLiteral("  ") + e.message() + pell::kLineBreak);
        usrWriteToLog(QStringLiteral("Restore error - ") + e.message());
    }
    usrWriteBackupLog(pell::kLineBreak + m_resultText + pell::kLineBreak + QStringLiteral("[END of Session]")
                      + pell::kLineBreak);
    if (swapped) {
        // The tables are opened afresh on the files now in place, and the
        // program's copy of Globals read from them.
        m_database.closeConnections();
        try {
            usrReadGlobals(m_database);
        } catch (const PellError& e) {
            usrWriteToLog(QStringLiteral("Restore error - ") + e.message());
        }
    }
    step(m_resultText);
    position(0);
}
