/*
 * Runs pdftotext as a child process and turns what it prints into what the tests compare: plain
 * text, squeezed lines and pages, or word and line boxes. readPdfText builds the command line from
 * the options, waits for the process and returns either the text or a reason. pdfText and
 * pdfTextBoxes sit on top of it and fail the running test instead of handing the reason back. The
 * line, page and page-count helpers work only on a text already read, so they never start
 * pdftotext themselves.
 */
#include "PdfText.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString kProgram = QStringLiteral("pdftotext");

// Each mode maps to one flag, and -f and -l are added only for page numbers above 0; for example,
// Layout with firstPage 2 and lastPage 0 gives "-layout -f 2 <path> -".
QStringList argumentsFor(const QString& pdfPath, const PdfTextOptions& options)
{
    QStringList arguments;
    switch (options.mode) {
    case PdfTextMode::Layout:
        arguments << QStringLiteral("-layout");
        break;
    case PdfTextMode::Raw:
        arguments << QStringLiteral("-raw");
        break;
    case PdfTextMode::WordBoxes:
        arguments << QStringLiteral("-bbox");
        break;
    case PdfTextMode::LineBoxes:
        arguments << QStringLiteral("-bbox-layout");
        break;
    }
    if (options.firstPage > 0)
        arguments << QStringLiteral("-f") << QString::number(options.firstPage);
    if (options.lastPage > 0)
        arguments << QStringLiteral("-l") << QString::number(options.lastPage);
    // "-" writes the text to standard output: no text file is left behind.
    return arguments << pdfPath << QStringLiteral("-");
}

QRectF boxOf(const QXmlStreamAttributes& attributes)
{
    const auto number = [&attributes](const char* name) { return attributes.value(QLatin1String(name)).toDouble(); };
    return QRectF(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
}

}  // namespace

bool pdfToTextInstalled()
{
    return !QStandardPaths::findExecutable(kProgram).isEmpty();
}

PdfTextRead readPdfText(const QString& pdfPath, const PdfTextOptions& options)
{
    QProcess process;
    process.start(kProgram, argumentsFor(pdfPath, options));
    // A process that cannot start is reported as pdftotext not being installed, with empty text.
    if (!process.waitForStarted())
        return {{}, QStringLiteral("pdftotext (poppler-utils) is not installed")};
    // After the timeout the process is killed and waited for again, so no child is left running.
    // The seconds in the message are rounded down: 30000 ms gives 30 s, and 1500 ms gives 1 s.
    if (!process.waitForFinished(options.timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {{}, QStringLiteral("pdftotext did not finish %1 within %2 s").arg(pdfPath).arg(options.timeoutMs / 1000)};
    }
    // A crash counts as a failure just as a non-zero exit code does; pdftotext's own complaint on
    // standard error, trimmed, ends the reason.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {{},
                QStringLiteral("pdftotext failed on %1 (exit code %2): %3")
                    .arg(pdfPath)
                    .arg(process.exitCode())
                    .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed())};
    return {QString::fromUtf8(process.readAllStandardOutput()), {}};
}

QString pdfText(const QString& pdfPath, const PdfTextOptions& options)
{
    const PdfTextRead read = readPdfText(pdfPath, options);
    // The failure is reported at this file and line through QTest::qFail, and the function still
    // returns the empty text.
    if (!read.error.isEmpty())
        QTest::qFail(qPrintable(read.error), __FILE__, __LINE__);
    return read.text;
}

int pdfPageCount(const QString& text)
{
    // One form feed ends each page, so an empty text counts 0 pages.
    return int(text.count(u'\f'));
}

QStringList squeezedLines(const QString& text)
{
    QStringList lines;
    // Splitting at line feeds means a text ending in one gives a last empty line; simplified also
    // trims the ends and turns tabs into single spaces.
    for (const QString& line : text.split(u'\n'))
        lines << line.simplified();
    return lines;
}

QList<QStringList> squeezedPages(const QString& text)
{
    QList<QStringList> pages;
    // The text after the last form feed, usually empty, becomes a last page holding one empty
    // line.
    for (const QString& page : text.split(u'\f'))
        pages << squeezedLines(page);
    return pages;
}

QList<PdfBoxPage> pdfTextBoxes(const QString& pdfPath, const PdfTextOptions& options)
{
    QList<PdfBoxPage> pages;
    // In the box modes pdftotext prints XHTML; any failure in pdfText has already failed the test,
    // and the empty text yields no pages. A page element opens a page, a line element adds an
    // empty line box, and each later word is joined onto the last line. Words or lines seen before
    // any page element are dropped.
    QXmlStreamReader xml(pdfText(pdfPath, options));
    while (!xml.atEnd()) {
        // Only start elements matter; end elements, text and the rest are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(PdfBoxPage{});
        } else if (xml.name() == QLatin1String("line") && !pages.isEmpty()) {
            pages.last().lines.append({QString(), boxOf(xml.attributes())});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QRectF box = boxOf(xml.attributes());
            // readElementText leaves the reader past the word's end element, so the next readNext
            // starts after the word.
            const QString word = xml.readElementText();
            PdfBoxPage& page = pages.last();
            page.words.append({word, box});
            // WordBoxes output has no line elements, so there the words are kept only in words.
            if (!page.lines.isEmpty()) {
                QString& line = page.lines.last().text;
                line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
            }
        }
    }
    return pages;
}
