/*
 * Builds the text of the debug pages and saves a page's edited log. Logs are shown only when no
 * bigger than kDebugLogMemoLimit. Saving first moves the old file aside under a "~" name, then
 * writes the text with CR LF endings through QSaveFile. The import report shown is the last
 * OldClubImport file in name order beside the error log. Every text file read here goes through
 * fileLines, so all three line endings read alike.
 */
#include "DebugPages.h"

#include "ErrorLog.h"
#include "Folders.h"
#include "PellError.h"
#include "Registry.h"
#include "SideData.h"
#include "TableCheck.h"
#include "Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A text file as lines: CR LF, LF or CR ends a line.
QStringList fileLines(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // CR LF must become LF before lone CRs are turned into LF; in the other order each CR LF would
    // become two breaks. Example: "a\r\nb\rc\n" gives "a\nb\nc\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The split of "a\nb\nc\n" ends with an empty piece, so a final line ending adds no blank
    // line; empty input gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Example: table "Members", owner "Main", program object gives "   Name = Members, TableMembers,
// Owner = Main, Open".
QString tableLine(const QString& table, const QString& owner, bool programObject)
{
    // The program object's lines have always read ", Table" straight before
    // the name; a form's read ", Table = ".
    return QStringLiteral("   Name = %1%2%3, Owner = %4, Open")
        .arg(table, programObject ? QStringLiteral(", Table") : QStringLiteral(", Table = "), table, owner);
}

}  // namespace

QString usrDebugLogText(const QString& path)
{
    const QFileInfo info(path);
    // A missing file gives a message for the page rather than raising.
    if (!info.exists())
        return QStringLiteral("Could not find file \"%1\".").arg(path);
    QFile file(path);
    // The size is checked before opening; reading at most limit + 1 bytes still caps the text if
    // the file grew after the check.
    if (info.size() > kDebugLogMemoLimit || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Log too big for memo.");
    return QString::fromUtf8(file.read(kDebugLogMemoLimit + 1));
}

QString usrDebugLogHeading(const QString& path)
{
    return QStringLiteral("Contents of ") + quoted(path);
}

void usrDebugSaveLog(const QString& path, const QString& text)
{
    if (path.isEmpty())
        throw PellError(QStringLiteral("This page has no log file"));
    const QFileInfo info(path);
    // Example: "C:/Logs/debug.txt" is moved aside to "C:/Logs/~debug.txt".
    const QString aside = info.absolutePath() + QStringLiteral("/~") + info.fileName();
    if (info.exists()) {
        // An earlier aside file is removed first, because QFile::rename does not replace an
        // existing target.
        if (QFile::exists(aside) && !QFile::remove(aside))
            throw PellError(QStringLiteral("Cannot delete \"%1\"").arg(aside));
        if (!QFile::rename(path, aside))
            throw PellError(QStringLiteral("Cannot rename \"%1\" to \"%2\"").arg(path, aside));
    }
    QByteArray bytes;
    // The edited text is split and rejoined so every line, the last included, ends with CR LF.
    for (const QString& line : fileLines(text.toUtf8()))
        bytes += line.toUtf8() + "\r\n";
    QSaveFile file(path);
    // QSaveFile only replaces the file on commit; a short write raises before that.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PellError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

QString usrDebugImportReportPath()
{
    const QDir folder = QFileInfo(usrErrorLogPath()).absoluteDir();
    // The names carry the time ("yyyy-MM-dd-hhmmss"), so they sort by it.
    const QStringList reports =
        folder.entryList({QStringLiteral("OldClubImport-*.txt")}, QDir::Files, QDir::Name);
    // The last name in sorted order is the newest report; no report gives an empty path.
    return reports.isEmpty() ? QString() : folder.filePath(reports.last());
}

QString usrDebugNoImportHeading()
{
    return QStringLiteral("No old club import report in ")
           + quoted(QFileInfo(usrErrorLogPath()).absolutePath());
}

QStringList usrDebugInfoLines()
{
    const Folders& f = folders();
    return {QStringLiteral("Database : ") + quoted(f.data),
            QStringLiteral("Structure data : ") + quoted(f.structure),
            QStringLiteral("BDE version : ") + quoted(usrTableEngineVersion()),
            QStringLiteral("TUtility version : ") + quoted(usrTableUtilityVersion()),
            QStringLiteral("HOBB version : ") + quoted(pell::kVersionText),
            QStringLiteral("Exe dir : ") + quoted(f.program),
            QStringLiteral("Build Notes : ") + quoted(QStringLiteral("Ver. = ") + pell::kVersionText)};
}

QString usrDebugRegistryText()
{
    // The registry log is rewritten first, so the page shows the settings as they are now.
    usrWriteRegistryLog();
    const QString path = usrRegistryLogPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Log file not found, \"%1\"").arg(path);
    return QStringLiteral("Registry Settings\n") + fileLines(file.readAll()).join(QLatin1Char('\n'));
}

QString usrDebugIniText()
{
    const QString path = iniFilePath();
    QStringList lines{QStringLiteral("*** \"%1\" ***").arg(path), QString(), QString()};
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        lines << fileLines(file.readAll());
    else
        lines << QStringLiteral("File Not Found");
    // The file's lines are followed by two blank lines and a rule of 26 "=" signs.
    lines << QString() << QString() << QString(26, QLatin1Char('=')) << QString();
    return lines.join(QLatin1Char('\n'));
}

QStringList usrDebugFormLines(const QList<DebugForm>& forms)
{
    QStringList lines;
    for (const DebugForm& form : forms)
        lines << form.name + (form.visible ? QString() : QStringLiteral(",  Hidden"));
    return lines;
}

QStringList usrDebugTableLines(const QList<DebugForm>& forms, const QStringList& programTables)
{
    QStringList lines{QString(), QStringLiteral("Forms : ")};
    int formTables = 0;
    for (const DebugForm& form : forms) {
        // Forms with no open tables get no heading, and the first total counts only tables opened
        // by forms.
        if (form.openTables.isEmpty())
            continue;
        lines << form.name + QLatin1Char(':');
        for (const QString& table : form.openTables)
            lines << tableLine(table, form.name, false);
        formTables += form.openTables.size();
    }
    lines << QStringLiteral("Total of %1 tables found.").arg(formTables);
    lines << QString() << QStringLiteral("Application Object : ");
    for (const QString& table : programTables)
        lines << tableLine(table, pell::kProductTitle, true);
    lines << QStringLiteral("Total of %1 tables found.").arg(programTables.size());
    return lines;
}
