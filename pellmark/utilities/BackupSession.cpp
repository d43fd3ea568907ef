#include "BackupSession.h"

#include "BackupLog.h"
#include "ClubBusy.h"
#include "ClubDatabase.h"
#include "CrashLeftovers.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Globals.h"
#include "InstanceLock.h"
#include "KeptBackups.h"
#include "Messenger.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Registry.h"
#include "RestoreSwap.h"
#include "Schema.h"
#include "Sqlite.h"
#include "TableCheck.h"
#include "TableImage.h"
#include "TableStructure.h"
#include "Texts.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kGeneral = QStringLiteral("GENERAL");
const QString kZipFile = QStringLiteral("ZipFile");
const QString kSettingsName = QStringLiteral("Pell32.ini");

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

QString fileTime(const QString& path)
{
    const QDateTime changed = QFileInfo(path).lastModified();
    return usrShortDate(changed.date()) + QLatin1Char(' ') + usrLongTime(changed.time());
}

// The name a new zip is written under, beside the file it is to replace.
QString partialPath(const QString& target)
{
    return target + QStringLiteral(".part");
}

// Makes a rename in the folder survive a power cut.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts the checked new zip in the chosen file's place in one rename, after
// its bytes are on the disk: the chosen file is either the older zip, whole,
// or the new one, whole. Raises PellError with the reason.
void replaceWithNewZip(const QString& partial, const QString& target)
{
    const QByteArray from = QFile::encodeName(partial);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString reason = QString::fromLocal8Bit(strerror(errno));
        if (fd >= 0)
            ::close(fd);
        throw PellError(QStringLiteral("Unable to create file \"%1\".%2%3").arg(target, pell::kLineBreak, reason));
    }
    ::close(fd);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
        throw PellError(QStringLiteral("Unable to create file \"%1\".%2%3")
                            .arg(target, pell::kLineBreak, QString::fromLocal8Bit(strerror(errno))));
    syncFolder(QFileInfo(target).absolutePath());
}

}  // namespace

BackupSession::BackupSession(ClubDatabase& database, BackupMode mode)
    : m_database(database),
      m_mode(mode),
      m_taxUtilityRunning([] { return InstanceLock::isHeld(QStringLiteral("PellTaxOpen")); }),
      m_tableCheck(usrCheckTablesAfterBackup)
{
    resetState();
}

BackupSession::~BackupSession() = default;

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

QString BackupSession::stagingFolder() const
{
    return m_staging ? usrAddSlash(m_staging->path()) : QString();
}

bool BackupSession::open()
{
    // The folder of the kept zips, where each operation also makes its
    // private staging folder.
    const QString staging = usrKeptBackupFolder();
    QDir().mkpath(staging);
    if (!QFileInfo(staging).isDir()) {
        usrShowWarning(QStringLiteral("Unable to initialise - backup directory not found : %1\"%2\"")
                           .arg(pell::kLineBreak, staging));
        return false;
    }
    range(kProgressSteps);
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
    // Held before the tax utility is looked for and until the swap is done,
    // so that the utility cannot start in between (it looks for the marker
    // after taking its own).
    ClubBusyMarker clubBusy(QStringLiteral("Restore"));
    if (m_mode == BackupMode::Restore && !clubBusy.acquire()) {
        usrShowWarning(clubBusy.busyReason());
        m_closeEnabled = true;
        return;
    }
    if (m_taxUtilityRunning()) {
        usrShowWarning(QStringLiteral("Please close Tax Utility before Backup/Restore."));
        usrWriteToLog(QStringLiteral("Backup/Restore, PellTax instance detected"));
        m_closeEnabled = true;
        return;
    }
    if (m_mode == BackupMode::Backup) {
        backup();
    } else {
        if (automaticBackup())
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

void BackupSession::copyDataToStaging()
{
    const QString staging = stagingFolder();
    const QDir data(m_database.dataFolder());
    std::vector<std::pair<QString, QString>> tables;
    for (const QFileInfo& entry : data.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString name = entry.fileName();
        if (isTransientFile(name))
            continue;
        const QString target = staging + name;
        if (tableOfFile(name))
            tables.emplace_back(entry.absoluteFilePath(), target);
        else
            usrCopyFile(entry.absoluteFilePath(), target);
    }
    // The tables last and together, so the zip holds one moment of the club.
    usrCopyTablesTogether(tables, m_copyTableFile);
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
    try {
        // A table the club has never opened has no file yet; a backup wants
        // all twelve, so it is made empty from its template, as opening it
        // would (otherwise a new club could not even be restored over).
        if (backupMode)
            for (const TableDef& table : clubSchema())
                m_database.ensureTable(table);
        // Nothing of this program may write a table while it is copied or
        // replaced: on Linux a replaced file that is still open keeps taking
        // the writes, which are then lost.
        m_database.closeConnections();
        // A folder of this operation's own: the Backup folder around it holds
        // the kept zips, which no operation clears away.
        m_staging = usrNewStagingFolder();
        // A restore needs no copy of the data: the automatic backup before it
        // holds the club as it was.
        if (backupMode)
            copyDataToStaging();
    } catch (const PellError& e) {
        m_staging.reset();
        const QString text = QStringLiteral("Backup, error copying data files - %1").arg(e.message());
        usrWriteToLog(text);
        if (!m_automatic)
            usrShowWarning(text);
        m_failed = true;
        m_failureMessage = QStringLiteral("Unable to copy data to Backup directory.") + pell::kLineBreak + e.message();
        if (!m_automatic)
            m_resultText = backupMode ? QStringLiteral("Warning: Backup unsuccessful.")
                                      : QStringLiteral("Warning: Restore unsuccessful.");
        usrWriteBackupLog(QStringLiteral("  Unable to copy data to Backup directory.") + pell::kLineBreak);
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    usrWriteBackupLog(QStringLiteral("[%1 database - %2 %3 ]")
                          .arg(backupMode ? QStringLiteral("Backup") : QStringLiteral("Restore"),
                               usrShortDate(now.date()), usrLongTime(now.time()))
                      + pell::kLineBreak);
    return true;
}

void BackupSession::writeZip(const QString& zipPath)
{
    const QString staging = stagingFolder();
    ZipWriter zip(zipPath);
    QStringList members;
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
    // The files are read and compressed as the zip is written: the bar
    // follows that, and is full only once the zip is in place.
    int shown = -1;
    zip.close([this, &shown](double share) {
        const int value = std::clamp(int(share * (kProgressSteps - 1)), 0, kProgressSteps - 1);
        if (!m_automatic && value != shown)
            position(shown = value);
    });
}

void BackupSession::checkWrittenZip(const QString& zipPath) const
{
    try {
        ZipReader reader(zipPath);
        QStringList names;
        for (const ZipMember& member : reader.members())
            names << member.name;
        checkMembersAgainstTables(names, BackupMode::Backup);
        for (const QString& table : usrTableList())
            reader.verify(reader.find(usrTableFileName(table)));
    } catch (const PellError& e) {
        throw PellError(QStringLiteral("The new backup \"%1\" could not be read back:%2%3")
                            .arg(zipPath, pell::kLineBreak, e.message()));
    }
}

void BackupSession::backup()
{
    BusyCursor busy;
    usrWriteToLog(m_automatic ? QStringLiteral("Auto zip started") : QStringLiteral("Database backup started"));
    if (!prepare()) {
        if (m_failed) {
            usrWriteToLog(QStringLiteral("Backup error - ") + m_failureMessage);
            if (!m_automatic)
                step(m_resultText);
        }
        return;
    }
    // Written beside the chosen file and put in its place only once read
    // back whole: an older zip of that name is never lost to a failed one.
    const QString partial = partialPath(m_chosenFile);
    try {
        usrWriteBackupLog(pell::kLineBreak
                          + QStringLiteral("Creating new backup in : %1 , source files in: %2")
                                .arg(m_chosenFile, m_database.dataFolder())
                          + pell::kLineBreak);
        if (!m_automatic) {
            step(QStringLiteral("Backing up database"));
            range(kProgressSteps);
            position(0);
        }
        writeZip(partial);
        checkWrittenZip(partial);
        replaceWithNewZip(partial, m_chosenFile);
        if (!m_automatic)
            position(kProgressSteps);
        m_staging.reset();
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
        QFile::remove(partial);
        m_resultText = QStringLiteral("Warning: Backup unsuccessful.");
        m_failed = true;
        m_failureMessage = e.message();
        if (!m_automatic)
            usrShowWarning(QStringLiteral("Backup unsuccessful") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("Backup error - ") + e.message());
        usrWriteBackupLog(QStringLiteral("  ") + e.message() + pell::kLineBreak);
    }
    m_staging.reset();
    if (!m_automatic) {
        step(m_resultText);
        position(0);
    }
}

bool BackupSession::automaticBackup()
{
    const QString chosen = m_chosenFile;
    m_mode = BackupMode::Backup;
    m_automatic = true;
    // A name of its own, with the time: never the zip about to be restored,
    // nor an earlier automatic backup.
    m_chosenFile = usrNewKeptBackupPath(KeptBackupKind::Automatic);
    m_automaticBackupFile = m_chosenFile;
    backup();
    const bool made = !m_failed;
    const QString problem = m_failureMessage;
    if (!made)
        usrWriteToLog(QStringLiteral("AutoZip error. ") + problem);
    m_mode = BackupMode::Restore;
    m_automatic = false;
    m_chosenFile = chosen;
    resetState();
    if (made) {
        usrPruneAutomaticBackups(m_chosenFile);
        return true;
    }
    // Without a copy of the club as it is, nothing is replaced.
    m_failed = true;
    m_failureMessage = QStringLiteral("The current data could not be backed up before the restore, so nothing "
                                      "has been restored.")
                       + pell::kLineBreak + problem;
    m_resultText = QStringLiteral("Warning: Restore unsuccessful.");
    usrShowWarning(m_failureMessage);
    usrWriteToLog(QStringLiteral("Restore error - ") + m_failureMessage);
    step(m_resultText);
    position(0);
    return false;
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

// A table with columns this program does not know comes from a later
// release: it is refused by name before its records are copied, since the
// copy would only say that the columns differ.
void BackupSession::refuseTableOfLaterRelease(const QString& extractedPath, const QString& fileName)
{
    const TableDef& def = *findTableDef(fileName);
    TableFileStructure structure;
    try {
        structure = usrReadTableStructure(extractedPath, def);
    } catch (const PellError&) {
        return;  // not a table at all: the table check names what is wrong
    }
    if (structure.isCurrent || structure.isOlder)
        return;
    QStringList unknown;
    for (const QString& column : structure.columns)
        if (def.fieldIndex(column) < 0)
            unknown << column;
    if (unknown.isEmpty())
        return;  // the club's columns in another order: the table check refuses it
    fail(QStringLiteral("\"%1\" in the backup set holds columns this program does not know (%2): it was made "
                        "by a later release.%3Restore cancelled.")
             .arg(fileName, unknown.join(QStringLiteral(", ")), pell::kLineBreak));
}

void BackupSession::upgradeRestoredTable(const QString& stagedPath, const QString& fileName)
{
    // A backup made by an earlier release holds tables of an older
    // structure: they are brought up to this program's in the swap folder,
    // before they become the club's (the automatic backup has the club as
    // it was).
    const TableDef& def = *findTableDef(fileName);
    const TableFileStructure structure = usrReadTableStructure(stagedPath, def);
    if (structure.isCurrent && structure.version >= kTableStructureVersion)
        return;
    try {
        usrReplaceTableStructure(stagedPath, def, true);
    } catch (const PellError& e) {
        fail(QStringLiteral("\"%1\" in the backup set could not be brought up to this release's structure: %2%3"
                            "Restore cancelled.")
                 .arg(fileName, e.message(), pell::kLineBreak));
    }
    usrWriteToLog(QStringLiteral("Restore - table \"%1\" upgraded to structure version %2")
                      .arg(def.name)
                      .arg(kTableStructureVersion));
}

// Looked at once more just before the swap: a tax utility that started
// before the club busy marker was taken would go on with the replaced tables.
void BackupSession::refuseSwapWhileTaxUtilityRuns()
{
    if (!m_taxUtilityRunning())
        return;
    usrWriteToLog(QStringLiteral("Backup/Restore, PellTax instance detected"));
    fail(QStringLiteral("Please close Tax Utility before Backup/Restore.") + pell::kLineBreak
         + QStringLiteral("Restore cancelled."));
}

void BackupSession::restore()
{
    BusyCursor busy;
    if (!prepare())
        return;
    const QString staging = stagingFolder();
    bool swapped = false;
    try {
        // Read from a copy of this restore's own, which nothing else changes.
        const QString stagedZip = staging + QFileInfo(m_chosenFile).fileName();
        if (!QFile::copy(m_chosenFile, stagedZip))
            throw PellError(QStringLiteral("Unable to copy \"%1\" to the Backup directory.").arg(m_chosenFile));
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
            // Only the records come over, into a table made from the
            // template: a trigger, view or index the file brought stays out.
            const QString extracted = swap.stagedPath(QStringLiteral("zip-") + fileName);
            try {
                zip.extract(zip.find(fileName), extracted);
            } catch (const PellError& e) {
                m_resultText = QStringLiteral("Warning : Restore unsuccessful.");
                usrWriteToLog(QStringLiteral("Restore of \"%1\" - %2").arg(fileName, e.message()));
                fail(QStringLiteral("Error:  Failed to  restore %1.").arg(fileName));
            }
            refuseTableOfLaterRelease(extracted, fileName);
            try {
                usrCheckTableImage(extracted, def);
                usrCopyTableImage(extracted, staged, def);
            } catch (const PellError& e) {
                fail(QStringLiteral("\"%1\" in the backup set is not one of this program's tables: it %2.%3Restore cancelled.")
                         .arg(fileName, e.message(), pell::kLineBreak));
            }
            QFile::remove(extracted);
            upgradeRestoredTable(staged, fileName);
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

        refuseSwapWhileTaxUtilityRuns();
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
    if (swapped) {
        // The tables are opened afresh on the files now in place, and the
        // program's copy of Globals read from them. A club that cannot be
        // read is no finished restore.
        m_database.closeConnections();
        try {
            usrReadGlobals(m_database);
        } catch (const PellError& e) {
            m_resultText = QStringLiteral("Warning: Restore unsuccessful.");
            m_failed = true;
            m_failureMessage = QStringLiteral("The restored data could not be read: %1").arg(e.message());
            usrShowWarning(m_failureMessage);
            usrWriteToLog(QStringLiteral("Restore error - ") + m_failureMessage);
            usrWriteBackupLog(QStringLiteral("  ") + m_failureMessage + pell::kLineBreak);
        }
    }
    usrWriteBackupLog(pell::kLineBreak + m_resultText + pell::kLineBreak + QStringLiteral("[END of Session]")
                      + pell::kLineBreak);
    m_staging.reset();
    step(m_resultText);
    position(0);
}
