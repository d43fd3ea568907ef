#pragma once
// Bringing an existing club over: the old program kept the same twelve tables
// as Paradox files (".DB", with a ".MB" beside those holding memos). These
// functions find them in a folder and turn each one into one of our table
// files, field by field by name, keeping every id so that the settings file's
// "MEMBER_n" sections and "SHR_n"/"SHRHIST_n"/"HKPACCT_n" keys still match.
//
// The session that swaps the imported tables into the data folder sits above
// this; here each table is read and written on its own.

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// One old table found in the folder chosen.
struct OldTableFile {
    QString tableName;    // the schema's name, e.g. "ShrHist"
    QString dbPath;       // the ".DB" file as found (any case)
    qint64 recordCount = 0;
    QString problem;      // empty when readable; else why not (damaged, encrypted, ...)
};
// The twelve tables looked up in folder without regard to case; the ones not there are absent.
std::vector<OldTableFile> usrFindOldTables(const QString& folder);

struct OldTableReport {
    QString tableName;
    qint64 read = 0, imported = 0;
    std::vector<std::pair<qint64, QString>> skipped;  // record number (1-based), reason
    QStringList fieldsNotInSchema;    // old fields with no place: reported, not imported
    QStringList schemaFieldsMissing;  // our fields the old table lacks: left empty
};
// Reads the old table and writes its rows into a fresh table file at targetPath
// (ClubDatabase::createTableFile), in one transaction; ids and the autoincrement
// counter carried over. A record that cannot be taken (a date that does not
// convert, a duplicate key, a damaged block) is skipped with its reason. Raises
// PellError naming the table (and record) when the file is damaged or encrypted
// or the target cannot be written.
OldTableReport usrImportOldTable(const OldTableFile& old, const QString& targetPath,
                                 const std::function<void(qint64 done, qint64 total)>& progress = {});
