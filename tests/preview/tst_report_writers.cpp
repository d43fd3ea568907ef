// PDF, printer, HTML and RTF output of one two-page report: the names and
// figures of the report are in each file, in the form each format needs.
// The HTML prints one sheet per page; the RTF keeps a line whole in a word
// processor; the CSV copy of a tabular report quotes what RFC 4180 asks.

#include "CsvWriter.h"
#include "FailingPrinter.h"
#include "HtmlWriter.h"
#include "PellError.h"
#include "PreviewTestSupport.h"
#include "PdfOutput.h"
#include "PdfText.h"
#include "PrintOutput.h"
#include "RtfWriter.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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

// A unit total as the unit valuation report prints it, one line wide.
const QString kUnitTotal = QStringLiteral("Total No. Units 1,550,285.85");

// The total in a box a hair narrower than the text needs in Arial 10 pt
// (about 45 mm), 40 mm from the left edge of an A4 page.
ReportDocument unitTotalIn(double boxWidthMm, Qt::Alignment alignment, bool wordWrap = false)
{
    TextItem text;
    text.box = {40, 30, boxWidthMm, 5};
    text.text = kUnitTotal;
    text.alignment = alignment | Qt::AlignVCenter;
    text.wordWrap = wordWrap;
    ReportPage page;
    page.items.push_back(text);
    ReportDocument document;
    document.pages.push_back(page);
    return document;
}

// The shape of the document's one text: its edges in twips and whether it
// is told not to wrap.
struct WrittenTextBox {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    bool noWrap = false;
};

WrittenTextBox writtenTextBox(const QByteArray& rtf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\\\shpleft(-?\\d+)\\\\shptop(-?\\d+)\\\\shpright(-?\\d+)\\\\shpbottom(-?\\d+)"))
            .match(QString::fromLatin1(rtf));
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
            rtf.contains("{\\sp{\\sn WrapText}{\\sv 2}}")};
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
    void htmlPrintsOneSheetPerPage();
    void rtf();
    void rtfTextBoxesHoldTheirLine_data();
    void rtfTextBoxesHoldTheirLine();
    void rtfLinesStayWholeInAWordProcessor();
    void csvFields_data();
    void csvFields();
    void csvFile();

private:
    std::vector<test::MemberRow> m_rows = test::twoPagesOfMembers();
    ReportDocument m_report;
    QTemporaryDir m_dir;
};

void TestReportWriters::initTestCase()
{
    SKIP_WITHOUT_PDFTOTEXT();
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

void TestReportWriters::htmlPrintsOneSheetPerPage()
{
    // A portrait page and a landscape one: each sheet takes its page's size.
    const QString html = QString::fromUtf8(reportToHtml(test::everyKindOfItem()));
    QVERIFY(html.contains(QStringLiteral("@page{size:210mm 297mm;margin:0}\n")));
    QVERIFY(html.contains(QStringLiteral("@page s0{size:210mm 297mm;margin:0}\n")));
    QVERIFY(html.contains(QStringLiteral("@page s1{size:297mm 210mm;margin:0}\n")));
    QVERIFY(html.contains(QStringLiteral("<div class=\"page\" style=\"width:210mm;height:297mm;page:s0\">")));
    QVERIFY(html.contains(QStringLiteral("<div class=\"page\" style=\"width:297mm;height:210mm;page:s1\">")));
    // A break after every page but the last.
    QVERIFY(html.contains(QStringLiteral(".page{position:relative;overflow:hidden;margin:0 auto 8mm auto;"
                                         "break-after:page;page-break-after:always}")));
    QVERIFY(html.contains(QStringLiteral(".page:last-child{break-after:auto;page-break-after:auto}")));
    // On paper none of the screen's spacing and outline, and shading kept.
    QVERIFY(html.contains(QStringLiteral("@media print{body{padding:0}.page{margin:0;outline:none;"
                                         "-webkit-print-color-adjust:exact;print-color-adjust:exact}}")));
    QVERIFY(html.contains(QStringLiteral("@media screen{.page{outline:1px solid #b0b0b0}}")));

    // Pages of one size share one rule.
    const QString twoA4 = QString::fromUtf8(reportToHtml(m_report));
    QCOMPARE(twoA4.count(QStringLiteral("@page")), 2);
    QCOMPARE(twoA4.count(QStringLiteral(";page:s0\">")), 2);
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

void TestReportWriters::rtfTextBoxesHoldTheirLine_data()
{
    QTest::addColumn<double>("boxWidthMm");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<int>("left");   // twips; -1: only the edge that must hold is checked
    QTest::addColumn<int>("right");  // twips; -1 likewise
    QTest::addColumn<bool>("noWrap");

    // 40 mm is 2268 twips; a box of 44 mm ends at 84 mm, 4762 twips.
    // A box too narrow grows away from the text's side to at least 47 mm.
    QTest::newRow("right aligned keeps its right edge") << 44.0 << int(Qt::AlignRight) << false << -1 << 4762 << true;
    QTest::newRow("left aligned keeps its left edge") << 44.0 << int(Qt::AlignLeft) << false << 2268 << -1 << true;
    QTest::newRow("centred keeps its centre") << 44.0 << int(Qt::AlignHCenter) << false << -1 << -1 << true;
    // A box with room to spare is written as the report has it.
    QTest::newRow("wide box as it is") << 80.0 << int(Qt::AlignRight) << false << 2268 << 6803 << true;
    // Wrapping text keeps its width: the report means it to wrap there.
    QTest::newRow("word wrap as it is") << 20.0 << int(Qt::AlignLeft) << true << 2268 << 3402 << false;
}

void TestReportWriters::rtfTextBoxesHoldTheirLine()
{
    QFETCH(double, boxWidthMm);
    QFETCH(int, alignment);
    QFETCH(bool, wordWrap);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(bool, noWrap);

    const WrittenTextBox box = writtenTextBox(reportToRtf(unitTotalIn(boxWidthMm, Qt::Alignment(alignment), wordWrap)));
    QVERIFY(box.right > box.left);
    if (left >= 0)
        QCOMPARE(box.left, left);
    if (right >= 0)
        QCOMPARE(box.right, right);
    if (left < 0 && right < 0)
        QVERIFY(qAbs(box.left + box.right - (2268 + 4762)) <= 1);  // the same centre, 62 mm
    if (!wordWrap)
        QVERIFY2(box.right - box.left >= 2665, "narrower than 47 mm");
    // A 10 pt line is about 4 mm; the 5 mm box keeps room below it.
    QVERIFY2(box.bottom - box.top >= 283, "lower than 5 mm");
    QCOMPARE(box.noWrap, noWrap);
}

// The word processor's own reading: the RTF converted to PDF by LibreOffice
// must show each total on one line, whole, in every alignment, and the
// sample report's names and figures. Skipped where LibreOffice is not
// installed (it is not needed to build or run the suite).
void TestReportWriters::rtfLinesStayWholeInAWordProcessor()
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    ReportDocument totals = unitTotalIn(44, Qt::AlignRight);
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter}) {
        TextItem text = std::get<TextItem>(unitTotalIn(44, alignment).pages[0].items[0]);
        text.box.y += totals.pages[0].items.size() * 15.0;
        totals.pages[0].items.push_back(text);
    }
    const QString totalsRtf = m_dir.filePath(QStringLiteral("office-totals.rtf"));
    const QString holdingsRtf = m_dir.filePath(QStringLiteral("office-holdings.rtf"));
    writeReportRtf(totals, totalsRtf);
    writeReportRtf(m_report, holdingsRtf);

    QProcess convert;
    // Its own profile folder: never the user's, and no clash with a running copy.
    convert.start(office, {QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("office"))).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir"), m_dir.path(), totalsRtf, holdingsRtf});
    QVERIFY(convert.waitForFinished(300000));
    QCOMPARE(pdfText(m_dir.filePath(QStringLiteral("office-totals.pdf"))).count(kUnitTotal), 3);
    const QString holdings = pdfText(m_dir.filePath(QStringLiteral("office-holdings.pdf")));
    for (const QString& expected : kNamesAndFigures)
        QVERIFY2(holdings.contains(expected), qPrintable(expected));
    QVERIFY(holdings.contains(QStringLiteral("Brown & Sons <Ltd> {A}")));
}

void TestReportWriters::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("comma") << "Zeller, Jo" << QByteArray("\"Zeller, Jo\"");
    QTest::newRow("no comma, no quotes") << "5265.25" << QByteArray("5265.25");
    QTest::newRow("figure with thousands") << "1,550,285.85" << QByteArray("\"1,550,285.85\"");
    QTest::newRow("double quotes doubled") << "The \"Oak\" Fund" << QByteArray("\"The \"\"Oak\"\" Fund\"");
    QTest::newRow("line break kept inside quotes") << "12 High St\nLeeds" << QByteArray("\"12 High St\nLeeds\"");
    QTest::newRow("carriage return quoted") << "a\r\nb" << QByteArray("\"a\r\nb\"");
    QTest::newRow("pound sign in UTF-8") << "£12.50" << QByteArray("\xC2\xA3" "12.50");
    QTest::newRow("blanks kept") << " Ashdown " << QByteArray(" Ashdown ");
    QTest::newRow("empty") << "" << QByteArray();
    // A typed text a spreadsheet would run as a formula arrives as text;
    // signed figures stay figures.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")" << QByteArray("\"'=HYPERLINK(\"\"x\"\")\"");
    QTest::newRow("at sign") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
    QTest::newRow("plus text") << "+Smith" << QByteArray("'+Smith");
    QTest::newRow("minus text") << "-cmd" << QByteArray("'-cmd");
    QTest::newRow("tab first") << "\t=1" << QByteArray("'\t=1");
    QTest::newRow("negative figure") << "-1,234.56" << QByteArray("\"-1,234.56\"");
    QTest::newRow("negative per cent") << "-12.50%" << QByteArray("-12.50%");
    QTest::newRow("signed pounds") << "-\u00A33.00" << QByteArray("-\xC2\xA3" "3.00");
}

void TestReportWriters::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    ReportTable table;
    table.rows.push_back({QStringLiteral("first"), text, QStringLiteral("last")});
    QCOMPARE(reportTableToCsv(table), QByteArray("\xEF\xBB\xBF" "first,") + field + ",last\r\n");
}

void TestReportWriters::csvFile()
{
    ReportDocument document;
    document.table.headings = {QStringLiteral("Member"), QStringLiteral("Units"), QStringLiteral("Value £")};
    document.table.rows = {{QStringLiteral("Ashdown, Pat"), QStringLiteral("1,200.50"), QStringLiteral("5,265.25")},
                           {QStringLiteral("Total")}};
    const QString path = m_dir.filePath(QStringLiteral("holdings.csv"));
    writeReportCsv(document, path);
    // Mark, headings, rows; a short row filled out to the full width.
    QCOMPARE(test::readAll(path), QByteArray("\xEF\xBB\xBF"
                                             "Member,Units,Value \xC2\xA3\r\n"
                                             "\"Ashdown, Pat\",\"1,200.50\",\"5,265.25\"\r\n"
                                             "Total,,\r\n"));

    // A report that is only pages cannot be saved as a table.
    try {
        writeReportCsv(m_report, m_dir.filePath(QStringLiteral("pages.csv")));
        QFAIL("a report without a table was written as CSV");
    } catch (const PellError& e) {
        QCOMPARE(e.message(), QStringLiteral("This report has no rows and columns to save"));
    }
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pages.csv"))));
}

QTEST_MAIN(TestReportWriters)
#include "tst_report_writers.moc"
