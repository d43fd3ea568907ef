// The legacy report viewer's window driven as the treasurer drives it: the
// start-up rule, the page box, the zoom and its limits, Open with its
// reload on cancel, a file that cannot be read, and printing.

#include "PdfText.h"
#include "PellError.h"
#include "QrpPageView.h"
#include "QrpPrinting.h"
#include "QrpReader.h"
#include "QrpWriter.h"
#include "RecordingMessenger.h"
#include "SampleReport.h"
#include "TfrmRepPreview.h"
#include "ViewerSession.h"

#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace hobbtest;
using hobb::TfrmRepPreview;
using hobb::ViewerSession;

namespace {

// Text pages labelled Page 1 to Page count, so each can be told apart.
QVector<QByteArray> pages(int count)
{
    QVector<QByteArray> list;
    for (int i = 1; i <= count; ++i)
        list << textPage(QStringLiteral("Page %1").arg(i));
    return list;
}

// One window over its session, shown at a given size.
struct Viewer {
    // session is declared before window, so it is built first and the window is built from it;
    // swapping the two members would pass the window a session not yet constructed.
    explicit Viewer(QSize size = {820, 900}) : window(session)
    {
        window.resize(size);
        window.show();
        window.activateWindow();
        // Waiting for activation lets the focus check on btnFitWindow see real keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    template <typename T>
    T* find(const char* name) const
    {
        // Looks a child up by object name; a name with no such child gives nullptr.
        return window.findChild<T*>(QLatin1String(name));
    }
    QSpinBox* box(const char* name) const { return find<QSpinBox>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    // The page area is the child named QRPreview.
    hobb::QrpPageView* view() const { return find<hobb::QrpPageView>("QRPreview"); }

    ViewerSession session;
    TfrmRepPreview window;
};

}  // namespace

class TestRepViewWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test function gets a fresh temporary directory; emplace deletes the previous one first,
    // so files never carry over between tests.
    void init() { m_dir.emplace(); }
    void startsOnThreePagesFittedToWidth();
    void onePageReportAllowsPageZero();
    void fittedZoomKeptWithinScaleBox_data();
    void fittedZoomKeptWithinScaleBox();
    void startsEmptyUnlessGivenOneFile_data();
    void startsEmptyUnlessGivenOneFile();
    void controlsStepAndClamp();
    void cancelledOpenReloadsCurrentFile();
    void brokenFileShowsWhyAndKeepsReport();
    void printsEveryPage();

private:
    // Writes bytes under name in the current test's directory and returns the full path; reusing a
    // name overwrites that file, which cancelledOpenReloadsCurrentFile relies on.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir->filePath(name);
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    std::optional<QTemporaryDir> m_dir;
};

void TestRepViewWindow::startsOnThreePagesFittedToWidth()
{
    RecordingMessenger messages;
    Viewer v;
    // The first argument stands for the program name, so exactly one file argument follows;
    // startsEmptyUnlessGivenOneFile covers zero and two.
    v.window.openAtStart({QStringLiteral("hobbview"), file(QStringLiteral("three.qrp"), writeQrp(pages(3), 124, true))});

    // No message means the file opened without complaint.
    QVERIFY(messages.entries().isEmpty());
    QCOMPARE(v.box("edtSpinPage")->minimum(), 1);
    QCOMPARE(v.box("edtSpinPage")->maximum(), 3);
    QCOMPARE(v.box("edtSpinPage")->value(), 1);
    QVERIFY(v.button("btnPrint")->isEnabled());
    QVERIFY(v.box("edtSpinCopies")->isEnabled());
    QVERIFY(v.button("btnFitWindow")->hasFocus());
    // Fitted to the width: the page fills the view across with no room to scroll sideways.
    const int percent = v.box("edtSpinScale")->value();
    QCOMPARE(v.view()->zoomPercent(), percent);
    QCOMPARE(v.session.scale(), percent);
    // Pending layout events must run before the scroll bar range reflects the fitted size.
    QApplication::processEvents();
    QCOMPARE(v.view()->horizontalScrollBar()->maximum(), 0);
    // The 30-pixel slack allows for the view's margins: the page must span nearly the whole
    // viewport, not merely fit inside it.
    QVERIFY(v.view()->widget()->width() > v.view()->viewport()->width() - 30);

    QTest::mouseClick(v.button("btnNext"), Qt::LeftButton);
    QTest::mouseClick(v.button("btnNext"), Qt::LeftButton);
    // A third Next on a three-page report stays on page 3; the box counts from 1 and the view from
    // 0.
    QTest::mouseClick(v.button("btnNext"), Qt::LeftButton);
    QCOMPARE(v.box("edtSpinPage")->value(), 3);
    QCOMPARE(v.view()->pageIndex(), 2);
    QTest::mouseClick(v.button("btnBack"), Qt::LeftButton);
    QCOMPARE(v.view()->pageIndex(), 1);
}

void TestRepViewWindow::onePageReportAllowsPageZero()
{
    Viewer v;
    v.window.openAtStart({QStringLiteral("hobbview"), file(QStringLiteral("one.qrp"), writeQrp(pages(1), 96))});
    // With a single page the box's lower limit drops to 0.
    QCOMPARE(v.box("edtSpinPage")->minimum(), 0);
    QCOMPARE(v.box("edtSpinPage")->maximum(), 1);
    QCOMPARE(v.box("edtSpinPage")->value(), 1);
    QTest::mouseClick(v.button("btnBack"), Qt::LeftButton);
    QCOMPARE(v.box("edtSpinPage")->value(), 0);
    QCOMPARE(v.view()->pageIndex(), 0);  // page 0 still shows the one page
    QTest::mouseClick(v.button("btnBack"), Qt::LeftButton);
    // A second Back stays at the minimum, 0.
    QCOMPARE(v.box("edtSpinPage")->value(), 0);
}

void TestRepViewWindow::fittedZoomKeptWithinScaleBox_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("fitButton");
    QTest::addColumn<int>("scale");
    // A4 at 100 % is 794 pixels across and 1123 down.
    QTest::newRow("width fitted to a wide window") << QSize(2400, 900) << "btnFitWidth" << 200;
    // Fitting 1123 pixels into about 300 asks for under 30 %, raised to the box minimum of 40.
    QTest::newRow("page fitted to a short window") << QSize(820, 300) << "btnFitWindow" << 40;
    // A 2400 by 3600 window fits at about 300 %, limited by its width, so the cap of 200 applies
    // again.
    QTest::newRow("page fitted to a huge window") << QSize(2400, 3600) << "btnFitWindow" << 200;
}

void TestRepViewWindow::fittedZoomKeptWithinScaleBox()
{
    QFETCH(QSize, windowSize);
    QFETCH(QString, fitButton);
    QFETCH(int, scale);
    Viewer v(windowSize);
    QVERIFY(v.session.open(file(QStringLiteral("a4.qrp"), writeQrp(pages(2)))));
    // Starting from 100 makes sure the fit button, not a leftover value, sets the expected scale.
    v.box("edtSpinScale")->setValue(100);
    QTest::mouseClick(v.button(qPrintable(fitButton)), Qt::LeftButton);
    QCOMPARE(v.box("edtSpinScale")->value(), scale);
    // The view must follow the clamped value, not the unclamped fit.
    QCOMPARE(v.view()->zoomPercent(), scale);
}

void TestRepViewWindow::startsEmptyUnlessGivenOneFile_data()
{
    QTest::addColumn<int>("fileArguments");
    QTest::newRow("no argument") << 0;
    QTest::newRow("two arguments") << 2;
}

void TestRepViewWindow::startsEmptyUnlessGivenOneFile()
{
    QFETCH(int, fileArguments);
    RecordingMessenger messages;
    Viewer v;
    // The first entry stands for the program name, so the rows give none or two files after it.
    QStringList arguments{QStringLiteral("hobbview")};
    for (int i = 0; i < fileArguments; ++i)
        arguments << file(QStringLiteral("r%1.qrp").arg(i), writeQrp(pages(2)));
    v.window.openAtStart(arguments);

    // Zero or two file arguments leave the window empty without raising any message.
    QVERIFY(messages.entries().isEmpty());
    QVERIFY(!v.button("btnPrint")->isEnabled());
    QVERIFY(!v.box("edtSpinCopies")->isEnabled());
    QCOMPARE(v.session.document(), nullptr);
    QCOMPARE(v.box("edtSpinScale")->value(), 100);

    // Open with a file chosen enables them.
    const QString chosen = file(QStringLiteral("chosen.qrp"), writeQrp(pages(2)));
    // The asker replaces the file dialog, answering with chosen.
    v.window.setFileAsker([chosen] { return std::optional<QString>(chosen); });
    QTest::mouseClick(v.button("btnOpen"), Qt::LeftButton);
    QVERIFY(v.button("btnPrint")->isEnabled());
    QVERIFY(v.box("edtSpinCopies")->isEnabled());
    QCOMPARE(v.session.fileName(), chosen);
}

void TestRepViewWindow::controlsStepAndClamp()
{
    Viewer v;
    QSpinBox* scale = v.box("edtSpinScale");
    QCOMPARE(scale->minimum(), 40);
    QCOMPARE(scale->maximum(), 200);
    QCOMPARE(scale->singleStep(), 5);
    QSpinBox* copies = v.box("edtSpinCopies");
    QCOMPARE(copies->minimum(), 1);
    QCOMPARE(copies->maximum(), 100);
    QCOMPARE(copies->value(), 1);

    QVERIFY(v.session.open(file(QStringLiteral("two.qrp"), writeQrp(pages(2)))));
    // A value set in the scale box goes straight to the view's zoom.
    scale->setValue(135);
    QCOMPARE(v.view()->zoomPercent(), 135);
    QTest::mouseClick(v.button("btnScale100"), Qt::LeftButton);
    QCOMPARE(scale->value(), 100);
    QCOMPARE(v.view()->zoomPercent(), 100);

    // Print hands the report and the copies to the printer; opening again sets copies back to 1.
    int printedCopies = 0;
    int printedPages = 0;
    // The print action replaces real printing and records what it was given: the document and the
    // copy count.
    v.window.setPrintAction([&](const hobb::QrpDocument& document, int n) {
        printedCopies = n;
        printedPages = document.pageCount();
    });
    copies->setValue(7);
    QTest::mouseClick(v.button("btnPrint"), Qt::LeftButton);
    QCOMPARE(printedCopies, 7);
    QCOMPARE(printedPages, 2);
    QVERIFY(v.session.open(v.session.fileName()));
    QCOMPARE(copies->value(), 1);
}

void TestRepViewWindow::cancelledOpenReloadsCurrentFile()
{
    RecordingMessenger messages;
    Viewer v;
    // Answering with no file is how cancelling Open looks to the window.
    v.window.setFileAsker([] { return std::optional<QString>(); });

    // Nothing open yet: the file with no name cannot be read.
    QTest::mouseClick(v.button("btnOpen"), Qt::LeftButton);
    // The message quotes the empty file name and carries readQrpFile's own reason after a CR LF.
    QCOMPARE(messages.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Cannot show the report \"\".\r\n[readQrpFile] File \"\" not found")});
    QVERIFY(!v.button("btnPrint")->isEnabled());

    const QString path = file(QStringLiteral("growing.qrp"), writeQrp(pages(3)));
    QVERIFY(v.session.open(path));
    QCOMPARE(v.box("edtSpinPage")->maximum(), 3);
    // Moving to page 3 shows that the reload sets the page box back to 1.
    v.box("edtSpinPage")->setValue(3);
    // The file is saved again with one page; cancelling Open reads it afresh.
    file(QStringLiteral("growing.qrp"), writeQrp(pages(1), 120, true));
    QTest::mouseClick(v.button("btnOpen"), Qt::LeftButton);
    QCOMPARE(v.box("edtSpinPage")->minimum(), 0);
    QCOMPARE(v.box("edtSpinPage")->maximum(), 1);
    QCOMPARE(v.box("edtSpinPage")->value(), 1);
    // The reload keeps the same file name.
    QCOMPARE(v.session.fileName(), path);
    // Still one message, the earlier warning, so the reload itself raised none.
    QCOMPARE(messages.entries().size(), 1);
}

void TestRepViewWindow::brokenFileShowsWhyAndKeepsReport()
{
    RecordingMessenger messages;
    Viewer v;
    QVERIFY(v.session.open(file(QStringLiteral("good.qrp"), writeQrp(pages(3)))));
    QByteArray broken = writeQrp(pages(3));
    // Cutting the file in half breaks it, so opening it must fail.
    broken.truncate(broken.size() / 2);
    const QString bad = file(QStringLiteral("bad.qrp"), broken);
    v.window.setFileAsker([bad] { return std::optional<QString>(bad); });
    QTest::mouseClick(v.button("btnOpen"), Qt::LeftButton);

    QCOMPARE(messages.entries().size(), 1);
    // The message starts with the chosen path and then the reader's reason, marked [readQrp].
    QVERIFY2(messages.entries().at(0).text.startsWith(QStringLiteral("Cannot show the report \"%1\".\r\n[readQrp] ").arg(bad)),
             qPrintable(messages.entries().at(0).text));
    // The failure leaves the window open with the good three-page report still loaded.
    QVERIFY(v.window.isVisible());
    QCOMPARE(v.session.document()->pageCount(), 3);
    QCOMPARE(v.box("edtSpinPage")->maximum(), 3);
}

void TestRepViewWindow::printsEveryPage()
{
    // SKIP_WITHOUT_PDFTOTEXT skips the test where pdftotext cannot read the PDF back.
    SKIP_WITHOUT_PDFTOTEXT();
    const hobb::QrpDocument document = hobb::readQrp(sampleReport(3, 124, true));
    // Printing goes to a PDF file so the printed text can be checked.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir->filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(pdf);
    hobb::printQrp(document, printer, 2);
    // The copy count is set on the printer, while the PDF below is still expected to hold three
    // pages, not six.
    QCOMPARE(printer.copyCount(), 2);

    // pdftotext ends each page with a form feed; skipping empty parts drops the piece after the
    // last one.
    const QStringList printedPages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(printedPages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        QVERIFY(printedPages[p].contains(QStringLiteral("Unit Valuation Report")));
        QVERIFY(printedPages[p].contains(QStringLiteral("Page %1 of 3").arg(p + 1)));
    }
    // Body text on the first and last pages shows the page contents were drawn, not just the
    // headings.
    QVERIFY(printedPages[0].contains(QStringLiteral("Ashworth, Jane")));
    QVERIFY(printedPages[2].contains(QStringLiteral("Value £")));
}

QTEST_MAIN(TestRepViewWindow)
#include "tst_repview_window.moc"
