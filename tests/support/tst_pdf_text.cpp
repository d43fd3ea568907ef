// The PDF read-back the report tests share: the modes and page ranges it
// hands to pdftotext, the reason it gives when pdftotext is missing or
// fails, the word and line boxes, and no file left behind.

#include "PdfOutput.h"
#include "PdfText.h"
#include "ReportPdfText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pell::report;

// Lets PdfTextMode serve as a column type in the data-driven test.
Q_DECLARE_METATYPE(PdfTextMode)

namespace {

pell::report::TextItem textAt(const QString& text, double xMm, double yMm)
{
    TextItem item;
    // The box is x, y, width and height in millimetres: each text is 60 mm wide and 8 mm high,
    // placed by its left and top.
    item.box = {xMm, yMm, 60, 8};
    item.text = text;
    return item;
}

// Two pages. On the first, "Drawn first" is drawn before "Drawn second" but
// stands to its right on the same line.
ReportDocument twoPages()
{
    // "Drawn first" goes in first at x 120, and "Drawn second" at x 20 on the same line. Layout
    // therefore reads "Drawn second Drawn first", while Raw keeps the drawing order.
    ReportPage first;
    first.items.push_back(textAt(QStringLiteral("Drawn first"), 120, 30));
    first.items.push_back(textAt(QStringLiteral("Drawn second"), 20, 30));
    ReportPage second;
    second.items.push_back(textAt(QStringLiteral("Total Units"), 40, 50));
    ReportDocument document;
    document.pages = {first, second};
    return document;
}

}  // namespace

class TestPdfText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void modesAndPages_data();
    void modesAndPages();
    void boxes();
    void failures();
    void noFileLeftBehind();
    void squeezing();

private:
    QTemporaryDir m_dir;
    QString m_pdf;
};

void TestPdfText::init()
{
    // init runs before each test function, so a machine without pdftotext skips them all. m_dir
    // lives as long as the test object, so the PDF is written once and reused.
    SKIP_WITHOUT_PDFTOTEXT();
    m_pdf = m_dir.filePath(QStringLiteral("two.pdf"));
    // The || writes the PDF only when it is not already there.
    QVERIFY(QFile::exists(m_pdf) || writeReportPdf(twoPages(), m_pdf));
}

void TestPdfText::modesAndPages_data()
{
    QTest::addColumn<PdfTextMode>("mode");
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<int>("lastPage");
    // pdftotext adds blank lines around the text, so the expected lines leave them out.
    QTest::addColumn<QStringList>("lines");  // squeezed, blank lines left out
    QTest::addColumn<int>("pages");
    QTest::newRow("layout, all pages") << PdfTextMode::Layout << 0 << 0
                                       << QStringList{"Drawn second Drawn first", "Total Units"} << 2;
    QTest::newRow("raw: the order drawn") << PdfTextMode::Raw << 0 << 0
                                          << QStringList{"Drawn first", "Drawn second", "Total Units"} << 2;
    // With -f 2 only the second page is printed, so its single form feed counts one page.
    QTest::newRow("from page 2") << PdfTextMode::Layout << 2 << 0 << QStringList{"Total Units"} << 1;
    QTest::newRow("to page 1") << PdfTextMode::Layout << 0 << 1 << QStringList{"Drawn second Drawn first"} << 1;
}

void TestPdfText::modesAndPages()
{
    QFETCH(PdfTextMode, mode);
    QFETCH(int, firstPage);
    QFETCH(int, lastPage);
    QFETCH(QStringList, lines);
    QFETCH(int, pages);
    // Designated initializers keep the 30000 ms default timeout.
    const PdfTextRead read = readPdfText(m_pdf, {.mode = mode, .firstPage = firstPage, .lastPage = lastPage});
    QCOMPARE(read.error, QString());
    QStringList found = squeezedLines(read.text);
    // Every blank line is removed before comparing.
    found.removeAll(QString());
    QCOMPARE(found, lines);
    QCOMPARE(pdfPageCount(read.text), pages);
}

void TestPdfText::boxes()
{
    const QList<PdfBoxPage> words = pdfTextBoxes(m_pdf, {.mode = PdfTextMode::WordBoxes});
    QCOMPARE(words.size(), 2);
    // WordBoxes output has no line elements, so the second page has two words and no lines.
    QCOMPARE(words[1].lines.size(), 0);
    QCOMPARE(words[1].words.size(), 2);
    QCOMPARE(words[1].words[0].text, QStringLiteral("Total"));
    // 40 mm from the page's left edge is 113.4 points.
    QVERIFY2(qAbs(words[1].words[0].box.left() - 113.4) < 2, qPrintable(QString::number(words[1].words[0].box.left())));
    QVERIFY(words[1].words[1].box.left() > words[1].words[0].box.right());

    const QList<PdfBoxPage> lines = pdfTextBoxes(m_pdf, {.mode = PdfTextMode::LineBoxes});
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1].lines.size(), 1);
    QCOMPARE(lines[1].lines[0].text, QStringLiteral("Total Units"));
    // A line's box runs from its first word's left edge to its last word's right edge.
    QCOMPARE(lines[1].lines[0].box.left(), lines[1].words[0].box.left());
    QCOMPARE(lines[1].lines[0].box.right(), lines[1].words[1].box.right());
}

void TestPdfText::failures()
{
    const QString notPdf = m_dir.filePath(QStringLiteral("not.pdf"));
    {
        QFile file(notPdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text, not a PDF");
    }
    const PdfTextRead broken = readPdfText(notPdf);
    // Only the start of the reason is checked, because the exit code and the error text depend on
    // the installed pdftotext.
    QVERIFY2(broken.error.startsWith(QStringLiteral("pdftotext failed on %1 (exit code ").arg(notPdf)),
             qPrintable(broken.error));
    QCOMPARE(broken.text, QString());

    // A machine without poppler: nothing named pdftotext on the path.
    const QByteArray path = qgetenv("PATH");
    const QTemporaryDir emptyFolder;
    // PATH is restored before the checks, so a failing check does not leave the rest of the run
    // without a PATH.
    qputenv("PATH", emptyFolder.path().toLocal8Bit());
    const bool installed = pdfToTextInstalled();
    const PdfTextRead missing = readPdfText(m_pdf);
    qputenv("PATH", path);
    QVERIFY(!installed);
    QCOMPARE(missing.error, QStringLiteral("pdftotext (poppler-utils) is not installed"));

    // Inside a test function the reason fails the test.
    QEXPECT_FAIL("", "a file that is not a PDF fails the test", Continue);
    // The qFail raised inside pdfText is the expected failure, and the test goes on; the text it
    // returns is still empty.
    QCOMPARE(pdfText(notPdf), QString());
}

void TestPdfText::noFileLeftBehind()
{
    const QByteArray tmp = qgetenv("TMPDIR");
    const QTemporaryDir scratch;
    // QTemporaryDir follows TMPDIR, so the folder reportPdfText makes is created inside scratch.
    // TMPDIR is put back before the checks.
    qputenv("TMPDIR", scratch.path().toLocal8Bit());
    // firstPage 2 keeps only "Total Units", so no "Drawn" text may appear.
    const QString text = reportPdfText(twoPages(), {.firstPage = 2});
    qputenv("TMPDIR", tmp);
    QVERIFY2(text.contains(QStringLiteral("Total Units")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Drawn")));
    // An empty scratch folder shows that both the temporary folder and its PDF were removed.
    QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestPdfText::squeezing()
{
    const QString text = QStringLiteral("  Total   Units \n\n\tPage 1 of 2\fMembers\f");
    // "\n\n" leaves one blank line, and the tab becomes a space. A form feed does not split lines,
    // but simplified treats it as white space: "Page 1 of 2\fMembers\f" becomes "Page 1 of 2
    // Members".
    QCOMPARE(squeezedLines(text), QStringList({"Total Units", "", "Page 1 of 2 Members"}));
    QCOMPARE(squeezedPages(text),
             QList<QStringList>({{"Total Units", "", "Page 1 of 2"}, {"Members"}, {""}}));
    // The page count is the number of form feeds, 2, not the 3 parts.
    QCOMPARE(pdfPageCount(text), 2);
}

QTEST_MAIN(TestPdfText)
#include "tst_pdf_text.moc"
