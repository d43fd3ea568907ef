#pragma once
// What the diagnostics window (Debug > "Logs and Utilities") shows on its
// pages, and its log commands, without a widget: the program's folders and
// versions, the two logs, the registry snapshot, the settings file, and the
// forms and tables the program holds open.

#include <QList>
#include <QString>
#include <QStringList>

// The largest log the window shows whole; a bigger one is named, not loaded.
inline constexpr qint64 kDebugLogMemoLimit = 56319;

// The text of a log page: the whole file, "Could not find file \"...\"."
// when there is none, "Log too big for memo." when it is larger than the
// limit or its size cannot be read.
QString usrDebugLogText(const QString& path);

// The heading above a log: "Contents of " and the path in double quotes.
QString usrDebugLogHeading(const QString& path);

// Saves a log page: the file as it was is kept under the same name with "~"
// in front (an older such copy goes first), and the page's text becomes the
// new file, one line each, ended by CR LF. Raises PellError; an empty path
// (the import log page before any import) has no file to save to.
void usrDebugSaveLog(const QString& path, const QString& text);

// The Import Log page's file: the newest report an import of an old club
// left beside the log ("OldClubImport-<time>.txt"), or empty when there is
// none.
QString usrDebugImportReportPath();

// The Import Log page's heading when there is no report to show.
QString usrDebugNoImportHeading();

// The Info page: folders and versions, each value in double quotes.
QStringList usrDebugInfoLines();

// The Registry Vars page: a fresh snapshot of the registry values written
// and shown under "Registry Settings", or "Log file not found, \"...\"".
QString usrDebugRegistryText();

// The DB Ini page: the settings file framed by its path and a rule.
QString usrDebugIniText();

// One line per form: its name, and ",  Hidden" when it is not shown.
struct DebugForm {
    QString name;
    bool visible = true;
    QStringList openTables;  // tables the form holds open
};
QStringList usrDebugFormLines(const QList<DebugForm>& forms);

// The Tables page: the tables each form holds, then those the program holds
// itself (the walks and operations of the moment), each marked open.
QStringList usrDebugTableLines(const QList<DebugForm>& forms, const QStringList& programTables);
