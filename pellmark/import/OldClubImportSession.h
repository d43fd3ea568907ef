#pragma once
// Bringing an existing club over from the old program: the session behind
// TfrmImport (Utilities > "Import Old Club Data...").
//
// The treasurer chooses the folder holding the old tables; the session lists
// which of the twelve it found there, with their record counts, and refuses
// while one is missing or cannot be read (the work tables and gains,
// which the program fills afresh, are made empty when absent). Importing replaces the current
// club, so it is asked first, and then goes all or nothing:
//   1. an automatic backup of the current club (the backup's own zip);
//   2. every old table read into a fresh table file in a swap folder inside
//      the data folder (RestoreSwap.h), the old "Pell32.ini" converted to
//      this program's encoding beside them;
//   3. the table check of every imported file;
//   4. the swap of all of them into the data folder together, which a kill
//      cannot leave half done (the next start finishes or discards it).
// Any failure before the swap leaves the current club exactly as it was and
// says which table (and record) failed. At the end a report lists what came
// over and what the treasurer should check; the window shows it and it is
// saved beside the log.
//
// The session speaks through the Messenger and reports its progress through
// the callbacks in Progress; the window only shows them.

#include "OldClubImportReport.h"
#include "OldTableImport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ClubDatabase;
struct TableDef;

class OldClubImportSession {
public:
    struct Progress {
        std::function<void(const QString&)> showStep;  // "Importing \"Members\" ...", "Finished", ...
        std::function<void(int)> setRange;              // 0 to this many records of the current table
        std::function<void(int)> setPosition;
    };

    // One line of the found-tables list: every table of the club, found or not.
    struct TableRow {
        QString tableName;
        QString fileName;  // the old file as found; empty when missing
        qint64 recordCount = 0;
        QString problem;   // why it cannot be read; empty when readable or missing
        bool found() const { return !fileName.isEmpty(); }
    };

    // The valuation's work tables and the tax utility's gains are filled
    // afresh by the valuation and the gains calculation, so an old folder
    // without them is still a whole club: they are made empty. Every other
    // table must be there.
    static bool mayBeMissing(const QString& tableName);

    // The steps the session is built from, replaced in tests to make one fail.
    using TableFinder = std::function<std::vector<OldTableFile>(const QString& folder)>;
    using TableImporter = std::function<OldTableReport(const OldTableFile&, const QString& targetPath,
                                                       const std::function<void(qint64, qint64)>& progress)>;
    using TableCheck = std::function<void(const QString& path, const TableDef& table)>;

    explicit OldClubImportSession(ClubDatabase& database);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    void setTaxUtilityProbe(std::function<bool()> probe) { m_taxUtilityRunning = std::move(probe); }
    void setTableFinder(TableFinder finder) { m_findTables = std::move(finder); }
    void setTableImporter(TableImporter importer) { m_importTable = std::move(importer); }
    void setTableCheck(TableCheck check) { m_checkTable = std::move(check); }

    // The folder the chooser starts in: the documents folder when known.
    QString startFolder() const;

    // Looks the old tables up in the folder and lists them.
    void chooseFolder(const QString& folder);
    const QString& folder() const { return m_folder; }
    const std::vector<TableRow>& rows() const { return m_rows; }
    // Why the chosen folder cannot be imported (tables missing or
    // unreadable), or empty when it can.
    QString refusal() const;
    bool importEnabled() const { return !m_folder.isEmpty() && refusal().isEmpty() && !m_imported; }

    // The Import button. True once the old club has replaced the current one.
    // The report is then in reportLines() for the window to show.
    bool run();

    // The report's first advice, offered in the window beside it (the menu
    // command that does the same is on the hidden Debug menu): every asset's
    // status worked out again from its history. Once, after an import.
    void updateAllShares();
    bool sharesUpdateEnabled() const { return m_imported && !m_sharesUpdated; }

    bool imported() const { return m_imported; }
    const QString& resultText() const { return m_resultText; }
    const QStringList& reportLines() const { return m_reportLines; }
    const QString& reportPath() const { return m_reportPath; }
    // The zip of the club as it was before the import (empty before one).
    const QString& backupPath() const { return m_backupPath; }

private:
    void step(const QString& text);
    void range(int maximum);
    void position(int value);
    bool backUpCurrentClub(QString& backupPath);
    OldClubImportSummary importIntoCurrentClub(const QString& backupPath);

    ClubDatabase& m_database;
    Progress m_progress;
    std::function<bool()> m_taxUtilityRunning;
    TableFinder m_findTables;
    TableImporter m_importTable;
    TableCheck m_checkTable;
    QString m_folder;
    std::vector<OldTableFile> m_found;  // the finder's answer, in the table list's order
    std::vector<TableRow> m_rows;
    bool m_imported = false;
    bool m_sharesUpdated = false;
    QString m_resultText;
    QStringList m_reportLines;
    QString m_reportPath;
    QString m_backupPath;
};
