#pragma once
// Backup and restore of the club's data: the session behind TfrmBackUp.
//
// A backup copies the twelve tables (each one SQLite file), then the logs,
// the settings file and the registry snapshots when present, into one zip
// with bare member names. A restore puts a zip made this way back: every
// member name and every table is checked before anything in the data folder
// changes, and the tables are replaced all together (RestoreSwap.h). Every
// restore is preceded by an automatic backup of the data as it was.
//
// The session speaks through the Messenger and reports its progress through
// the callbacks in Progress; the window only shows them.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class ClubDatabase;

enum class BackupMode { Backup, Restore };

class BackupSession {
public:
    struct Progress {
        std::function<void(const QString&)> showStep;  // "Preparing ...", the result text, ...
        std::function<void(int)> setRange;              // 0 to this many steps
        std::function<void(int)> setPosition;
    };

    BackupSession(ClubDatabase& database, BackupMode mode);

    BackupMode mode() const { return m_mode; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Whether the tax utility is running; the check is replaced in tests.
    void setTaxUtilityProbe(std::function<bool()> probe) { m_taxUtilityRunning = std::move(probe); }
    // The check an interactive backup ends with: usrCheckTablesAfterBackup unless
    // replaced (the benchmark times the zip apart from it).
    void setTableCheck(std::function<void(ClubDatabase&)> check) { m_tableCheck = std::move(check); }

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
    // program folder + "Reports/" + "PellData-yyyy-mm-dd-auto.zip".
    static QString automaticBackupPath(const QDate& today = QDate::currentDate());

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
    void automaticBackup();
    void restore();
    void refuseSwapWhileTaxUtilityRuns();
    void copyDataToStaging();
    void emptyStagingFolder();
    void step(const QString& text);
    void range(int maximum);
    void position(int value);
    void fail(const QString& message);

    ClubDatabase& m_database;
    BackupMode m_mode;
    Progress m_progress;
    std::function<bool()> m_taxUtilityRunning;
    std::function<void(ClubDatabase&)> m_tableCheck;
    QString m_startFolder;
    QString m_chosenFile;
    QString m_resultText;
    QString m_failureMessage;
    bool m_failed = false;
    bool m_cancelled = false;
    bool m_automatic = false;
    bool m_stagingHoldsData = false;  // the automatic backup's copy of the data is in the staging folder
    bool m_actionEnabled = true;
    bool m_browseEnabled = true;
    bool m_closeEnabled = true;
};
