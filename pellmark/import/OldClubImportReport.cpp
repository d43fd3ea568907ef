/*
 * Turns an OldClubImportSummary into the lines of a plain-text report, gives the file name it is
 * saved under, and writes it. The lines run: a header with the old folder, finish time, backup and
 * report paths; one line of counts per table; then sections for tables made empty, skipped
 * records, old fields not kept and fields missing, each added only when there is something to
 * list; the settings note; and a closing checklist. usrSaveOldClubImportReport joins the lines and
 * writes them as UTF-8, throwing PellError when the file cannot be written.
 */
#include "OldClubImportReport.h"

#include "Dates.h"
#include "ErrorLog.h"
#include "PellError.h"
#include "Texts.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// One table's figures as words, which read the same in any font (the text
// window's is proportional, so columns of figures would not line up).
QString tableLine(const OldTableReport& table)
{
    // For example "  Members: 12 read, 10 imported, 2 skipped", where the last figure is the
    // number of entries in the table's skipped list.
    return QStringLiteral("  %1: %2 read, %3 imported, %4 skipped")
        .arg(table.tableName)
        .arg(table.read)
        .arg(table.imported)
        .arg(table.skipped.size());
}

}  // namespace

QStringList usrOldClubImportReportLines(const OldClubImportSummary& summary)
{
    QStringList lines;
    // Paths stand on lines of their own, so the window need only be as wide
    // as the longest of them.
    lines << QStringLiteral("Import of old club data")
          << QStringLiteral("From: \"%1\"").arg(summary.oldFolder)
          << QStringLiteral("Finished: %1 %2")
                 .arg(usrShortDate(summary.finished.date()), usrLongTime(summary.finished.time()))
          << QStringLiteral("The club as it was before is backed up in:")
          << QStringLiteral("  \"%1\"").arg(summary.backupPath) << QStringLiteral("This report is saved as:")
          << QStringLiteral("  \"%1\"").arg(summary.reportPath) << QString();

    lines << QStringLiteral("Records per table:");
    for (const OldTableReport& table : summary.tables)
        lines << tableLine(table);

    // All tables made empty are named on one comma-separated line.
    if (!summary.madeEmpty.isEmpty())
        lines << QString()
              << QStringLiteral("Not in the old folder, made empty (the valuation and the gains calculation fill them):")
              << QStringLiteral("  %1").arg(summary.madeEmpty.join(QStringLiteral(", ")));

    // Each optional section's heading is added only if at least one table has something for it, so
    // no heading stands with nothing under it.
    const bool anySkipped = std::any_of(summary.tables.begin(), summary.tables.end(),
                                        [](const OldTableReport& t) { return !t.skipped.empty(); });
    if (anySkipped) {
        lines << QString() << QStringLiteral("Records not imported:");
        // Each skipped entry is a record and reason pair and gives one line naming the table, the
        // record and the reason.
        for (const OldTableReport& table : summary.tables)
            for (const auto& [record, reason] : table.skipped)
                lines << QStringLiteral("  %1 record %2: %3").arg(table.tableName).arg(record).arg(reason);
    }

    const bool anyExtra = std::any_of(summary.tables.begin(), summary.tables.end(),
                                      [](const OldTableReport& t) { return !t.fieldsNotInSchema.isEmpty(); });
    if (anyExtra) {
        lines << QString() << QStringLiteral("Fields of the old tables that this program does not keep (not imported):");
        for (const OldTableReport& table : summary.tables)
            if (!table.fieldsNotInSchema.isEmpty())
                lines << QStringLiteral("  %1: %2").arg(table.tableName, table.fieldsNotInSchema.join(QStringLiteral(", ")));
    }

    const bool anyMissing = std::any_of(summary.tables.begin(), summary.tables.end(),
                                        [](const OldTableReport& t) { return !t.schemaFieldsMissing.isEmpty(); });
    if (anyMissing) {
        lines << QString() << QStringLiteral("Fields the old tables did not have (left empty):");
        for (const OldTableReport& table : summary.tables)
            if (!table.schemaFieldsMissing.isEmpty())
                lines << QStringLiteral("  %1: %2").arg(table.tableName, table.schemaFieldsMissing.join(QStringLiteral(", ")));
    }

    lines << QString() << QStringLiteral("Settings file:");
    // The settings note may span several lines; each is indented by two spaces under its heading.
    for (const QString& line : summary.settingsNote.split(QLatin1Char('\n')))
        lines << QStringLiteral("  ") + line;

    // The assets' holdings and costs and the valuation's figures come over as
    // the old program last stored them; nothing works them out again without
    // the treasurer asking, so a difference shows where he can see it.
    lines << QString() << QStringLiteral("Please check now:")
          << QStringLiteral("  1. Press \"Update All Shares\" below this report, before closing the window,")
          << QStringLiteral("     to work out every asset's status again from its history.")
          << QStringLiteral("  2. Run a valuation and compare the unit value with the old program's last one.")
          << QStringLiteral("  3. Make a backup of the imported club once it is right.");
    return lines;
}

QString usrOldClubImportReportPath(const QDateTime& when)
{
    // The report is saved in the same folder as the error log, named by the time to the second, so
    // reports made at different seconds get different names.
    return QFileInfo(usrErrorLogPath()).absolutePath() + QLatin1Char('/')
           + QStringLiteral("OldClubImport-%1.txt").arg(when.toString(QStringLiteral("yyyy-MM-dd-hhmmss")));
}

void usrSaveOldClubImportReport(const QString& path, const QStringList& lines)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed open,
    // write or commit leaves any earlier file at path as it was; a line break is added after the
    // last line too.
    QSaveFile file(path);
    const QByteArray bytes = (lines.join(pell::kLineBreak) + pell::kLineBreak).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw PellError(QStringLiteral("Unable to write \"%1\": %2").arg(path, file.errorString()));
}
