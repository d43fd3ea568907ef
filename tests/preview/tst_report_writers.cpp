// PDF, printer, HTML and RTF output of one two-page report: the names and
// figures of the report are in each file, in the form each format needs.

#include "FailingPrinter.h"
#include "HtmlWriter.h"
#include "PellError.h"
#include "PreviewTestSupport.h"
#include "PdfOutput.h"
#include "PrintOutput.h"
#include "RtfWriter.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pell::report;

namespace {

// Runs a poppler tool on a PDF and returns what it prints.
QString poppler(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfText(const QString& path)
{
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The names and figures every output of the sample report must carry.
const QStringList kNamesAndFigures = {
    QStringLiteral("Member Holdings"), QStringLiteral("Page 1 of 2"),  QStringLiteral("Page 2 of 2"),
    QStringLiteral("Total Current"),   QStringLiteral("5,265.25"),     QStringLiteral("6,418.96"),
    QStringLiteral("Zeller, Jo"),      QStringLiteral("Riverside Investment Club"),
};

}  // namespace

class TestReportWriters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pdf();
    void stoppedPdfLeavesTheOldFile();
    void printedPages_data();
    void printedPages();
    void printerFailuresAreReported_data();
    void printerFailuresAreReported();
    void html();
    void rtf();

private:
    std::vector<test::MemberRow> m_rows = test::twoPagesOfMembers();
    ReportDocument m_report;
    QTemporaryDir m_dir;
};

void TestReportWriters::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    m_report = layoutReport(test::holdingsReport(m_rows));
    QCOMPARE(m_report.pageCount(), 2);
}

void TestReportWriters::pdf()
{
    const QString path = m_dir.filePath(QStringLiteral("holdings.pdf"));
    QVERIFY(writeReportPdf(m_report, path));
    QCOMPARE(pdfPages(path), 2);
    const QString text = pdfText(path);
    for (const QString& expected : kNamesAndFigures)
        QVERIFY2(text.contains(expected), qPrintable(expected));
    QVERIFY(text.contains(QStringLiteral("Ashdown, Pat £")));
    QVERIFY(text.contains(QStringLiteral("Brown & Sons <Ltd> {A}")));

    // The stand-in fonts are embedded, so the file prints the same anywhere.
    const QStringList fonts = poppler(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    const QStringList liberation = fonts.filter(QStringLiteral("LiberationSans"));
    QVERIFY(!liberation.isEmpty());
    for (const QString& line : liberation)
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\byes\\b"))), qPrintable(line));
}

void TestReportWriters::stoppedPdfLeavesTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("old.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the report saved last month");
    old.close();
    QVERIFY(!writeReportPdf(m_report, path, [](int done, int) { return done < 1; }));
    QCOMPARE(test::readAll(path), QByteArray("the report saved last month"));
}

void TestReportWriters::printedPages_data()
{
    QTest::addColumn<int>("range");  // QPrinter::PrintRange
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QStringList>("pageOrder");  // the page counter of each sheet

    QTest::newRow("all pages") << int(QPrinter::AllPages) << 0 << 0 << 1 << true
                               << QStringList{"Page 1 of 2", "Page 2 of 2"};
    QTest::newRow("page 2 only") << int(QPrinter::PageRange) << 2 << 2 << 1 << true << QStringList{"Page 2 of 2"};
    QTest::newRow("range past the end") << int(QPrinter::PageRange) << 2 << 9 << 1 << true
                                        << QStringList{"Page 2 of 2"};
    QTest::newRow("current page") << int(QPrinter::CurrentPage) << 0 << 0 << 1 << true
                                  << QStringList{"Page 2 of 2"};
    QTest::newRow("two copies collated") << int(QPrinter::AllPages) << 0 << 0 << 2 << true
                                         << QStringList{"Page 1 of 2", "Page 2 of 2", "Page 1 of 2", "Page 2 of 2"};
    QTest::newRow("two copies uncollated") << int(QPrinter::AllPages) << 0 << 0 << 2 << false
                                           << QStringList{"Page 1 of 2", "Page 1 of 2", "Page 2 of 2", "Page 2 of 2"};
}

void TestReportWriters::printedPages()
{
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QStringList, pageOrder);

    const QString path = m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(QTest::currentDataTag()));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PrintRange(range));
    printer.setFromTo(from, to);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    QVERIFY(printReport(m_report, printer, /*currentPage=*/1));

    QCOMPARE(pdfPages(path), int(pageOrder.size()));
    QStringList sheets;
    const QStringList pages = pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (const QString& page : pages) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page \\d of \\d")).match(page);
        if (m.hasMatch())
            sheets << m.captured();
    }
    QCOMPARE(sheets, pageOrder);
}

void TestReportWriters::printerFailuresAreReported_data()
{
    QTest::addColumn<int>("failure");  // test::PrinterFailure
    QTest::newRow("second page refused") << int(test::PrinterFailure::RefusesSecondPage);
    QTest::newRow("printer in its error state after the job") << int(test::PrinterFailure::ErrorAtEnd);
    QTest::newRow("job cannot be finished") << int(test::PrinterFailure::CannotFinish);
}

void TestReportWriters::printerFailuresAreReported()
{
    QFETCH(int, failure);
    test::FailingPrinter printer{test::PrinterFailure(failure)};
    try {
        printReport(m_report, printer, 0);
        QFAIL("a job the printer did not finish counted as printed");
    } catch (const PellError& e) {
        QCOMPARE(e.message(), QStringLiteral("The printer did not accept the whole job"));
    }
}

void TestReportWriters::html()
{
    const QString path = m_dir.filePath(QStringLiteral("holdings.htm"));
    writeReportHtml(m_report, path);
    const QString html = QString::fromUtf8(test::readAll(path));
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    QCOMPARE(html.count(QStringLiteral("<div class=\"page\"")), 2);
    for (const QString& expected : kNamesAndFigures)
        QVERIFY2(html.contains(expected), qPrintable(expected));
    QVERIFY(html.contains(QStringLiteral(">Ashdown, Pat £<")));
    QVERIFY(html.contains(QStringLiteral(">Brown &amp; Sons &lt;Ltd&gt; {A}<")));
    QVERIFY(!html.contains(QStringLiteral("<Ltd>")));
    // Everything outside the file is refused by a self-contained page.
    QVERIFY(!html.contains(QStringLiteral("src=\"http")));

    // Items sit where the page model puts them, in millimetres.
    const QString every = QString::fromUtf8(reportToHtml(test::everyKindOfItem()));
    QVERIFY(every.contains(QStringLiteral("left:12.35mm;top:20mm;width:80mm;height:6mm")));
    QVERIFY(every.contains(QStringLiteral("width:297mm;height:210mm")));  // the landscape page
    QVERIFY(every.contains(QStringLiteral("src=\"data:image/png;base64,")));
}

void TestReportWriters::rtf()
{
    const QString path = m_dir.filePath(QStringLiteral("holdings.rtf"));
    writeReportRtf(m_report, path);
    const QByteArray rtf = test::readAll(path);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    for (const char c : rtf)
        QVERIFY2(uchar(c) < 0x80, "RTF must be 7-bit: other characters go as \\u escapes");
    QCOMPARE(rtf.count("\\sect\n"), 1);  // two pages, two sections
    for (const QString& expected : kNamesAndFigures)
        QVERIFY2(rtf.contains(expected.toLatin1()), qPrintable(expected));
    QVERIFY(rtf.contains("Ashdown, Pat \\u163?"));
    QVERIFY(rtf.contains("Brown & Sons <Ltd> \\{A\\}"));

    // Group braces balance once escaped ones are set aside.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        QVERIFY(depth >= 0);
    }
    QCOMPARE(depth, 0);

    // Items are placed in twips from the page corner.
    const QByteArray every = reportToRtf(test::everyKindOfItem());
    QVERIFY(every.contains("\\shpleft700\\shptop"));            // 12.35 mm
    QVERIFY(every.contains("\\pgwsxn16838\\pghsxn11906"));      // the landscape A4 page
    QVERIFY(every.contains("{\\pict\\jpegblip"));
    QVERIFY(every.contains("Unit value \\u163?1,234.5678 \\u10003?"));
}

QTEST_MAIN(TestReportWriters)
#include "tst_report_writers.moc"
