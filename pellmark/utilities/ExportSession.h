#pragma once
// The session behind TfrmExport: the options with their defaults, the
// target file, and the Export button's steps (the overwrite question, the
// lines built in memory, the file written whole, the messages and the log).

#include "ExportLists.h"

#include <QString>

class ClubDatabase;

// Writes the lines, each ended by CR LF, as UTF-8 without a byte-order mark,
// through a temporary file renamed over the target when complete, so a
// failed write leaves the old file (or none) as it was. Raises PellError.
void usrWriteExportFile(const QString& path, const QStringList& lines);

class ExportSession {
public:
    explicit ExportSession(ClubDatabase& database);

    // Opening the dialog: the folder "Pellmark" in the documents folder is
    // made when missing and becomes the start folder and the home of the
    // default file "ExportData.csv". A failure is logged and the dialog opens
    // anyway, without a default file when there is no documents folder.
    void open();

    ExportOptions options;
    QString targetFile;
    const QString& startFolder() const { return m_startFolder; }

    // The Export button. True when the file was written.
    bool run();

private:
    ClubDatabase& m_database;
    QString m_startFolder;
};
