#pragma once
// The report an import of the old club ends with: what came over, table by
// table, what did not and why, and what the treasurer should check now. It
// is shown in the text window and kept as a text file beside the log.

#include "OldTableImport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

struct OldClubImportSummary {
    QString oldFolder;
    QDateTime finished;
    std::vector<OldTableReport> tables;  // in the order of the table list
    QStringList madeEmpty;               // work tables not in the old folder, made empty
    QString settingsNote;                // what became of the old "Pell32.ini" (lines split by "\n")
    QString backupPath;                  // the zip of the club as it was before
    QString reportPath;                  // where this report is saved
};

// The report's lines, for the text window and the file alike.
QStringList usrOldClubImportReportLines(const OldClubImportSummary& summary);

// "OldClubImport-yyyy-MM-dd-hhmmss.txt" in the log's folder: each import
// keeps its own report.
QString usrOldClubImportReportPath(const QDateTime& when);

// Writes the lines (UTF-8, CR LF) to the path. Raises PellError.
void usrSaveOldClubImportReport(const QString& path, const QStringList& lines);
