#include "PrintLines.h"

#include "Messenger.h"
#include "ProgramPrinter.h"
#include "ProgramSettings.h"
#include "Version.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace {

constexpr int kTabColumns = 8;

// A line given with breaks inside it (the advice texts end some lines with
// "\r\n" to leave a blank line) prints as several lines.
QStringList printedLines(const QStringList& lines)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    for (const QString& line : lines)
        out += line.split(lineBreak);
    return out;
}

// Tabs become blanks up to the next tab stop, as a text printer sets them.
QString expandTabs(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(kTabColumns - out.size() % kTabColumns, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

}  // namespace

void usrPrintLines(const QStringList& lines)
{
    const std::unique_ptr<QPrinter> printer = pell::report::makeChosenPrinter(programSettings().printer);
    usrPrintLines(lines, *printer);
}

bool usrPrintLines(const QStringList& lines, QPrinter& printer)
{
    printer.setDocName(pell::kProductTitle);
    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        QFont font(QStringLiteral("Liberation Mono"), 10);
        font.setStyleHint(QFont::TypeWriter);
        painter.setFont(font);
        const double lineHeight = QFontMetricsF(painter.font(), &printer).lineSpacing();
        // The painter's origin is the top left of the printable area.
        const double width = printer.width();
        const double height = printer.height();
        double y = 0;
        for (const QString& line : printedLines(lines)) {
            if (y > 0 && y + lineHeight > height) {
                if (!printer.newPage()) {
                    ok = false;
                    break;
                }
                y = 0;
            }
            painter.drawText(QRectF(0, y, width, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             expandTabs(line));
            y += lineHeight;
        }
        ok = painter.end() && ok;
    }
    if (!ok || printer.printerState() == QPrinter::Error) {
        usrShowError(QStringLiteral("Error Printing text."));
        return false;
    }
    return true;
}
