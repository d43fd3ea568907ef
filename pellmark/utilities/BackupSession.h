#pragma once
// Backup and restore of the club's data: the session behind TfrmBackUp.
//
// A backup copies the twelve tables (each one SQLite file), then the logs,
// the settings file and the registry snapshots when present, into one zip
// with bare member names. A restore puts a zip made this way back: every
// member name and every table is checked before anything in the data folder
// changes, and the tables are replaced all together (RestoreSwap.h). Every
// restore is preceded by an automatic backup of the data as it was, kept
// with the club's other kept zips (KeptBackups.h); a restore whose automatic
// backup fails goes no further.
//
// A backup never replaces a zip until the new one is whole: it is written
// beside the chosen file under a temporary name, read back (twelve tables,
// each read through), and only then renamed over it. Each operation copies
// what it needs into a private staging folder of its own, removed when it
// ends; nothing in the Backup folder is ever emptied.
//
// The session speaks through the Messenger and reports its progress through
// the callbacks in Progress; the window only shows them.

#include "ClubSnapshot.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ClubDatabase;
class QTemporaryDir;

enum class BackupMode { Backup, Restore };

class BackupSession {
public:
    struct Progress {
        std::function<void(const QString&)> showStep;  // "Preparing ...", the result text, ...
        std::function<void(int)> setRange;              // 0 to this many steps
        std::function<void(int)> setPosition;
    };

    BackupSession(ClubDatabase& database, BackupMode mode);
    ~BackupSession();

    BackupMode mode() const { return m_mode; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Whether the tax utility is running; the check is replaced in tests.
    void setTaxUtilityProbe(std::function<bool()> probe) { m_taxUtilityRunning = std::move(probe); }
    // The check an interactive backup ends with: usrCheckTablesAfterBackup unless
    // replaced (the benchmark times the zip apart from it).
    void setTableCheck(std::function<void(ClubDatabase&)> check) { m_tableCheck = std::move(check); }
    // How each table file is copied while every table's read lock is held
    // (ClubSnapshot.h); replaced in tests to let another program try to
    // write between two copies.
    void setTableFileCopier(FileCopier copier) { m_copyTableFile = std::move(copier); }

    // The steps of the progress bar while a backup's zip is written.
    static constexpr int kProgressSteps = 100;

    // Opening the dialog: the staging folder, the tax utility warning, the
    // start folder and the chosen file. False (after a warning) when the
    // staging folder cannot be made; the dialog then does not open.
    bool open();

    const QString& startFolder() const { return m_startFolder; }
    const QString& chosenFile() const { return m_chosenFile; }
    void setChosenFile(const QString& path) { m_chosenFile = path; }
    // The chosen file as shown: the documents folder as "My Documents".
    QString displayedFile() const;
    // "PellData-yyyy-mm-dd.zip" for today.
    static QString defaultBackupName(const QDate& today = QDate::currentDate());
    // The automatic backup the last restore made (empty before one).
    const QString& automaticBackupFile() const { return m_automaticBackupFile; }

    // The action button.
    void run();
    // A backup into the chosen file that nobody is asked about, as the one
    // taken before a restore (used before tables are upgraded at start-up).
    // Failures are logged; failed() tells.
    void backupUnasked();

    bool actionEnabled() const { return m_actionEnabled; }
    bool browseEnabled() const { return m_browseEnabled; }
    bool closeEnabled() const { return m_closeEnabled; }
    const QString& resultText() const { return m_resultText; }
    bool failed() const { return m_failed; }
    bool cancelled() const { return m_cancelled; }

    // The check of a zip's member names against the table list, in either
    // mode's words. Raises PellError with the message.
    static void checkMembersAgainstTables(const QStringList& memberNames, BackupMode mode);

    // The members a backup stores after the tables, when present.
    static const QStringList& extraFileNames();

private:
    void resetState();
    bool prepare();
    void backup();
    bool automaticBackup();
    void restore();
    void refuseSwapWhileTaxUtilityRuns();
    void copyDataToStaging();
    void writeZip(const QString& zipPath);
    void checkWrittenZip(const QString& zipPath) const;
    void refuseTableOfLaterRelease(const QString& extractedPath, const QString& fileName);
    void upgradeRestoredTable(const QString& stagedPath, const QString& fileName);
    QString stagingFolder() const;
    void step(const QString& text);
    void range(int maximum);
    void position(int value);
    void fail(const QString& message);

    ClubDatabase& m_database;
    BackupMode m_mode;
    Progress m_progress;
    std::function<bool()> m_taxUtilityRunning;
    std::function<void(ClubDatabase&)> m_tableCheck;
    FileCopier m_copyTableFile = usrCopyFile;
    std::unique_ptr<QTemporaryDir> m_staging;  // this operation's own folder
    QString m_automaticBackupFile;
    QString m_startFolder;
    QString m_chosenFile;
    QString m_resultText;
    QString m_failureMessage;
    bool m_failed = false;
    bool m_cancelled = false;
    bool m_automatic = false;
    bool m_actionEnabled = true;
    bool m_browseEnabled = true;
    bool m_closeEnabled = true;
};
