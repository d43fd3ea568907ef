#include "CsvWriter.h"

#include "CsvText.h"
#include "PellError.h"
#include "WholeFile.h"

#include <algorithm>

namespace pell::report {

namespace {

// UTF-8, opened by its byte order mark: desktop spreadsheets read UTF-8
// CSV, but some take a file without the mark for the system's 8-bit code
// page and show "£" as "Â£" (a file sent to a member on another desktop).
// With the mark every one of them reads UTF-8; those that assume UTF-8
// anyway drop it.
const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

QString field(const QString& plainText)
{
    const QString text = usrCsvTextGuardedAgainstFormula(plainText);
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// One record, padded with empty fields to the table's width: a reader
// expects the same number of fields on every line.
void appendRecord(QString& out, const QStringList& texts, qsizetype columns)
{
    for (qsizetype i = 0; i < columns; ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        if (i < texts.size())
            out += field(texts[i]);
    }
    out += QLatin1String("\r\n");
}

}  // namespace

QByteArray reportTableToCsv(const ReportTable& table)
{
    qsizetype columns = table.headings.size();
    for (const QStringList& row : table.rows)
        columns = std::max(columns, row.size());

    QString out;
    if (!table.headings.isEmpty())
        appendRecord(out, table.headings, columns);
    for (const QStringList& row : table.rows)
        appendRecord(out, row, columns);
    return kUtf8Mark + out.toUtf8();
}

void writeReportCsv(const ReportDocument& document, const QString& path)
{
    if (document.table.isEmpty())
        throw PellError(QStringLiteral("This report has no rows and columns to save"));
    writeWholeFile(path, reportTableToCsv(document.table));
}

}  // namespace pell::report
