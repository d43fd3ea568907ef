#include "CsvWriter.h"

#include "PellError.h"
#include "WholeFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace pell::report {

namespace {

// UTF-8, opened by its byte order mark: desktop spreadsheets read UTF-8
// CSV, but some take a file without the mark for the system's 8-bit code
// page and show "£" as "Â£" (a file sent to a member on another desktop).
// With the mark every one of them reads UTF-8; those that assume UTF-8
// anyway drop it.
const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// A figure as the reports print it: "-1,234.56", "+12.5%", "£-3.00".
bool isPrintedFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?\u00A3?[-+]?[0-9][0-9,]*(\\.[0-9]+)?%?$"));
    return figure.match(text).hasMatch();
}

// A spreadsheet takes a cell that begins with "=", "+", "-" or "@" (or a tab
// or carriage return before one) as a formula and runs it. A member's name
// or a note typed as "=HYPERLINK(...)" must arrive as the text it is, so
// such a text is opened with an apostrophe, which spreadsheets read as "this
// is text" and do not show. Signed figures stay numbers.
QString guardedAgainstFormula(const QString& text)
{
    static const QString starters = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !starters.contains(text.front()) || isPrintedFigure(text))
        return text;
    return QLatin1Char('\'') + text;
}

QString field(const QString& plainText)
{
    const QString text = guardedAgainstFormula(plainText);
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
