/*
 * Carries out the Export button's work. run() checks that there is a target file, asks before
 * overwriting one, builds the chosen list in memory through usrBuildExportLines and writes it
 * whole with usrWriteExportFile. open() fills in the start folder and the default target that
 * run() later relies on. A PellError is caught in both: open() only logs it, while run() logs it
 * and shows it.
 */
#include "ExportSession.h"

#include "ErrorLog.h"
#include "Folders.h"
#include "LocaleFormats.h"
#include "Messenger.h"
#include "PellError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void usrWriteExportFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        // CR LF follows every line, the last one included, so the file ends with a line break.
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PellError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    // A short write and a failed commit both raise; when commit() has not succeeded, QSaveFile
    // discards its temporary file and the target is left untouched.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw PellError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

ExportSession::ExportSession(ClubDatabase& database) : m_database(database)
{
    // The program's short date always begins with the day (start-up sets it
    // so); only the separator comes from the system.
    options.dates.separator = pell::dateSeparator();
    options.dates.dayFirst = true;
}

void ExportSession::open()
{
    try {
        if (folders().documents.isEmpty())
            throw PellError(QStringLiteral("No documents folder was found"));
        // The documents folder is joined without a slash, so its path is taken to end in one.
        m_startFolder = folders().documents + QStringLiteral("Pellmark/");
        if (!QDir().mkpath(m_startFolder))
            throw PellError(QStringLiteral("Cannot create the folder \"%1\"").arg(m_startFolder));
        targetFile = m_startFolder + QStringLiteral("ExportData.csv");
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Export dialog initialisation error: ") + e.message());
    }
}

bool ExportSession::run()
{
    if (targetFile.isEmpty()) {
        usrShowWarning(QStringLiteral("Please click the Browse button and select a file"));
        return false;
    }
    const QString bareName = QFileInfo(targetFile).fileName();
    if (QFileInfo::exists(targetFile)
        && !usrConfirm(QStringLiteral("File \"%1\" already exists.  Overwrite?").arg(bareName)))
        return false;
    // The busy cursor covers both the build and the write, and ends when run() returns.
    BusyCursor busy;
    try {
        const QStringList lines = usrBuildExportLines(m_database, options);
        usrWriteExportFile(targetFile, lines);
    } catch (const PellError& e) {
        // The same text, naming the list, goes both to the log and to the warning.
        const QString text = QStringLiteral("Error exporting data, %1, %2").arg(usrExportListName(options.list), e.message());
        usrWriteToLog(text);
        usrShowWarning(text);
        return false;
    }
    usrShowInfo(QStringLiteral("Export complete, data written to file \"%1\"").arg(bareName));
    return true;
}
