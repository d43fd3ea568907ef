// The preview window: its controls, zoom, page keys, remembered settings,
// busy state, and the Save As and Open buttons as each program has them.

#include "FailingPrinter.h"
#include "PreviewTestSupport.h"
#include "PreviewWindow.h"
#include "RecordingMessenger.h"
#include "ReportArchive.h"
#include "ReportPageView.h"

#include <QLineEdit>
#include <QScrollBar>
#include <cmath>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pell::report;

namespace {

// Each page holds one text item reading "<title> page <n>", with n counted from 1, so pages can be
// told apart after an Open.
ReportDocument pages(int count, const QString& title = QStringLiteral("Sample"))
{
    ReportDocument doc;
    doc.title = title;
    for (int i = 1; i <= count; ++i) {
        ReportPage page;
        TextItem text;
        text.box = {20, 20, 100, 10};
        text.text = QStringLiteral("%1 page %2").arg(title).arg(i);
        page.items.push_back(text);
        doc.pages.push_back(page);
    }
    return doc;
}

// Two pages of a members' list that is also a table.
ReportDocument tabularPages()
{
    ReportDocument doc = pages(2, QStringLiteral("Holdings"));
    doc.table.headings = {QStringLiteral("Member"), QStringLiteral("Value")};
    // Both values contain a comma, which the CSV test below relies on for quoting.
    doc.table.rows = {{QStringLiteral("Ashdown, Pat"), QStringLiteral("5,265.25")}};
    return doc;
}

// A window on screen, showing a five-page report.
struct OpenWindow {
    // The window keeps a reference to the session, so the session must be declared before the
    // OpenWindow and outlive it.
    explicit OpenWindow(PreviewSession& session, const PreviewProfile& profile = PreviewProfile::mainProgram())
        : window(session, profile)
    {
        window.setReport(pages(5));
        window.show();
        // A failing QVERIFY here returns only from the constructor, and the failure is still
        // recorded for the test.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    template <typename T>
    T* child(const char* name) const
    {
        return window.findChild<T*>(QLatin1String(name));
    }
    // One character per toggle, in the order whole page, page width, 100 %, with '1' where a
    // button is down. For example, "010" means page width.
    QString zoomToggles() const
    {
        QString downs;
        for (const char* name : {"spbPreviewWhole", "spbPreviewWidth", "spbPreview100Percent"})
            downs += child<QToolButton>(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return downs;
    }
    TfrmRBPreview window;
};

}  // namespace

class TestPreviewWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controls_data();
    void controls();
    void captionCloseButtonAndSearch();
    void zoom_data();
    void zoom();
    void openedInZoomMode_data();
    void openedInZoomMode();
    void pageKeys_data();
    void pageKeys();
    void scrollKeys();
    void rememberedPlace();
    void centredWithoutPosition();
    void wideEnoughForThePage_data();
    void wideEnoughForThePage();
    void maximisedState();
    void busyWhilePrinting();
    void printerFailureIsReported();
    void printStartsFromTheProgramPrinter();
    void saveAsTypesPerProgram_data();
    void saveAsTypesPerProgram();
    void tableSavedAsCsvUntilAnArchiveIsOpened();
    void openReplacesThePages();
};

void TestPreviewWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("print") << "spbPreviewPrint" << "Print";
    QTest::newRow("search") << "spbAutoSearch" << "Search Data";
    QTest::newRow("whole") << "spbPreviewWhole" << "Whole Page";
    QTest::newRow("width") << "spbPreviewWidth" << "Page Width";
    QTest::newRow("100") << "spbPreview100Percent" << "100 %";
    QTest::newRow("first") << "spbPreviewFirst" << "First Page";
    QTest::newRow("prior") << "spbPreviewPrior" << "Prior Page";
    QTest::newRow("next") << "spbPreviewNext" << "Next Page";
    QTest::newRow("last") << "spbPreviewLast" << "Last Page";
}

void TestPreviewWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    PreviewSession session;
    OpenWindow w(session);
    const auto* button = w.window.findChild<QToolButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), hint);
}

void TestPreviewWindow::captionCloseButtonAndSearch()
{
    PreviewSession session;
    OpenWindow w(session);
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Print Preview"));
    // The window can be maximised but offers no minimise button.
    QVERIFY(w.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(w.window.windowFlags() & Qt::WindowMinimizeButtonHint));
    auto* close = w.child<QPushButton>("btnClose");
    QCOMPARE(close->text(), QStringLiteral("Close"));
    // The Close button is sized to its text plus 30 pixels. The busy test checks the same rule for
    // Cancel.
    QCOMPARE(close->width(), close->fontMetrics().horizontalAdvance(QStringLiteral("Close")) + 30);
    QCOMPARE(w.child<QPushButton>("btnSave")->text(), QStringLiteral("Save As"));
    QCOMPARE(w.child<QPushButton>("btnOpen")->text(), QStringLiteral("Open"));
    QVERIFY(w.child<QLineEdit>("mskPreviewPage"));

    // The search button shows only for a report that offers a search.
    auto* search = w.child<QToolButton>("spbAutoSearch");
    QVERIFY(!search->isVisible());
    int searches = 0;
    // Setting a handler is what shows the button, and each click calls the handler once.
    w.window.setSearchHandler([&searches] { ++searches; });
    QVERIFY(search->isVisible());
    search->click();
    QCOMPARE(searches, 1);
}

void TestPreviewWindow::zoom_data()
{
    QTest::addColumn<QStringList>("actions");  // buttons clicked or "type:<text>" Enter in the percentage box
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("toggles");      // whole, width, 100 % down
    QTest::addColumn<int>("percent");          // -1: the fitted percentage, below 100 here

    // Mode numbers: 0 whole page, 1 page width, 2 for 100 %, 3 for a typed percentage. A typed
    // value leaves every toggle up. Empty text gives 100, a value below the smallest is raised to
    // 10, and pressing a toggle afterwards leaves mode 3.
    QTest::newRow("whole page") << QStringList{"spbPreviewWhole"} << 0 << "100" << -1;
    QTest::newRow("page width") << QStringList{"spbPreviewWidth"} << 1 << "010" << -1;
    QTest::newRow("100 per cent") << QStringList{"spbPreviewWhole", "spbPreview100Percent"} << 2 << "001" << 100;
    QTest::newRow("typed percentage") << QStringList{"type:150"} << 3 << "000" << 150;
    QTest::newRow("typed with its sign") << QStringList{"type: 75 %"} << 3 << "000" << 75;
    QTest::newRow("typed nothing is 100") << QStringList{"spbPreviewWhole", "type:"} << 3 << "000" << 100;
    QTest::newRow("typed below the smallest") << QStringList{"type:3"} << 3 << "000" << 10;
    QTest::newRow("a toggle after typing") << QStringList{"type:250", "spbPreviewWidth"} << 1 << "010" << -1;
}

void TestPreviewWindow::zoom()
{
    QFETCH(QStringList, actions);
    QFETCH(int, mode);
    QFETCH(QString, toggles);
    QFETCH(int, percent);
    PreviewSession session;
    OpenWindow w(session);
    auto* box = w.child<QLineEdit>("mskPreviewPercentage");
    for (const QString& action : actions) {
        if (action.startsWith(QLatin1String("type:"))) {
            // mid(5) strips "type:"; Return then commits the text.
            box->setText(action.mid(5));
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            w.window.findChild<QToolButton*>(action)->click();
        }
    }
    ReportPageView* view = w.window.pageView();
    QCOMPARE(int(view->zoomMode()), mode);
    QCOMPARE(w.zoomToggles(), toggles);
    // A fitted zoom depends on the window size, so it is only checked to be below 100 rather than
    // compared exactly.
    if (percent < 0)
        QVERIFY(view->zoomPercent() < 100);
    else
        QCOMPARE(view->zoomPercent(), percent);
    // After any action the box shows the view's percentage in the form "150 %".
    QCOMPARE(box->text(), QStringLiteral("%1 %").arg(view->zoomPercent()));
}

void TestPreviewWindow::openedInZoomMode_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<QString>("toggles");
    QTest::addColumn<int>("percent");
    QTest::newRow("whole page") << 0 << "100" << -1;
    QTest::newRow("page width") << 1 << "010" << -1;
    QTest::newRow("100 per cent") << 2 << "001" << 100;
    QTest::newRow("typed percentage shows 100") << 3 << "000" << 100;
}

void TestPreviewWindow::openedInZoomMode()
{
    QFETCH(int, remembered);
    QFETCH(QString, toggles);
    QFETCH(int, percent);
    PreviewSession session;
    // The mode is set before the window is built, because the window reads it when it opens.
    session.settings.zoom = remembered;
    OpenWindow w(session);
    QCOMPARE(w.zoomToggles(), toggles);
    if (percent > 0)
        QCOMPARE(w.window.pageView()->zoomPercent(), percent);
    QCOMPARE(w.child<QLineEdit>("mskPreviewPercentage")->text(),
             QStringLiteral("%1 %").arg(w.window.pageView()->zoomPercent()));
    QCOMPARE(w.child<QLineEdit>("mskPreviewPage")->text(), QStringLiteral("1"));
    w.window.close();
    // A typed mode reopens at 100 %, yet the 3 is kept rather than turned into a percentage.
    QCOMPARE(session.settings.zoom, remembered);  // the mode is remembered, not the percentage
}

void TestPreviewWindow::pageKeys_data()
{
    QTest::addColumn<QString>("target");    // where the keys go: window, page box or percentage box
    QTest::addColumn<QStringList>("keys");  // "ctrl+end", "pgdn", "type:4", button names
    QTest::addColumn<int>("page");          // from 1

    // Traces: two Ctrl+PgDn from page 1 reach page 3. Six stop at page 5. In the page box,
    // Ctrl+End gives 5 and Ctrl+PgUp gives 4. Typed 99 stops at 5 and typed 0 at 1. Home and End
    // without Ctrl leave page 2 alone. Last, Prior, Prior, Next go 5, 4, 3, 4.
    QTest::newRow("Ctrl+End") << "window" << QStringList{"ctrl+end"} << 5;
    QTest::newRow("Ctrl+End, Ctrl+Home") << "window" << QStringList{"ctrl+end", "ctrl+home"} << 1;
    QTest::newRow("Ctrl+PgDn twice") << "window" << QStringList{"ctrl+pgdn", "ctrl+pgdn"} << 3;
    QTest::newRow("Ctrl+PgUp on the first page") << "window" << QStringList{"ctrl+pgup"} << 1;
    QTest::newRow("Ctrl+PgDn past the end") << "window" << QStringList(6, QStringLiteral("ctrl+pgdn")) << 5;
    QTest::newRow("from the page box") << "mskPreviewPage" << QStringList{"ctrl+end", "ctrl+pgup"} << 4;
    QTest::newRow("from the percentage box") << "mskPreviewPercentage" << QStringList{"ctrl+pgdn"} << 2;
    QTest::newRow("page typed") << "mskPreviewPage" << QStringList{"type:4"} << 4;
    QTest::newRow("page beyond the last typed") << "mskPreviewPage" << QStringList{"type:99"} << 5;
    QTest::newRow("page 0 typed") << "mskPreviewPage" << QStringList{"ctrl+end", "type:0"} << 1;
    QTest::newRow("Home and End alone") << "window" << QStringList{"ctrl+pgdn", "home", "end"} << 2;
    QTest::newRow("buttons") << "window"
                             << QStringList{"spbPreviewLast", "spbPreviewPrior", "spbPreviewPrior", "spbPreviewNext"}
                             << 4;
    QTest::newRow("first button") << "window" << QStringList{"spbPreviewNext", "spbPreviewFirst"} << 1;
}

void TestPreviewWindow::pageKeys()
{
    QFETCH(QString, target);
    QFETCH(QStringList, keys);
    QFETCH(int, page);
    PreviewSession session;
    OpenWindow w(session);
    // The keys go either to the window itself or to the child with the given object name.
    QWidget* to = target == QLatin1String("window") ? static_cast<QWidget*>(&w.window)
                                                    : w.window.findChild<QWidget*>(target);
    const QMap<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"ctrl+end", {Qt::Key_End, Qt::ControlModifier}},   {"ctrl+home", {Qt::Key_Home, Qt::ControlModifier}},
        {"ctrl+pgdn", {Qt::Key_PageDown, Qt::ControlModifier}}, {"ctrl+pgup", {Qt::Key_PageUp, Qt::ControlModifier}},
        {"home", {Qt::Key_Home, Qt::NoModifier}},           {"end", {Qt::Key_End, Qt::NoModifier}}};
    for (const QString& key : keys) {
        if (key.startsWith(QLatin1String("type:"))) {
            // Typing is only ever listed with the page box as the target, so the cast finds a line
            // edit.
            auto* box = qobject_cast<QLineEdit*>(to);
            box->setText(key.mid(5));
            QTest::keyClick(box, Qt::Key_Return);
        } else if (named.contains(key)) {
            QTest::keyClick(to, named[key].first, named[key].second);
        } else {
            w.window.findChild<QToolButton*>(key)->click();
        }
    }
    // currentPage counts from 0, while the page box and the status bar count from 1.
    QCOMPARE(w.window.pageView()->currentPage() + 1, page);
    QCOMPARE(w.child<QLineEdit>("mskPreviewPage")->text(), QString::number(page));
    QCOMPARE(w.window.findChild<QStatusBar*>()->currentMessage(), QStringLiteral("Page %1 of 5").arg(page));
}

void TestPreviewWindow::scrollKeys()
{
    PreviewSession session;
    OpenWindow w(session);
    ReportPageView* view = w.window.pageView();
    // At 300 % both scroll bars have more than two viewports of range, so none of the steps below
    // is cut short by a maximum.
    view->setZoomPercent(300);  // larger than the window both ways
    QScrollBar* down = view->verticalScrollBar();
    QScrollBar* across = view->horizontalScrollBar();
    const int height = view->viewport()->height();
    const int width = view->viewport()->width();
    QVERIFY(down->maximum() > 2 * height && across->maximum() > 2 * width);

    struct Step {
        Qt::Key key;
        int x;
        int y;
    };
    // Expected scroll positions after each key. PageDown and Down both move a whole viewport
    // height, Right and Left a whole width, and Up returns to the top. Home and End leave both
    // bars where they are.
    const Step steps[] = {{Qt::Key_PageDown, 0, height}, {Qt::Key_Down, 0, 2 * height},
                          {Qt::Key_PageUp, 0, height},   {Qt::Key_Right, width, height},
                          {Qt::Key_Right, 2 * width, height}, {Qt::Key_Left, width, height},
                          {Qt::Key_Up, width, 0},        {Qt::Key_Home, width, 0},
                          {Qt::Key_End, width, 0}};
    for (const Step& step : steps) {
        QTest::keyClick(view, step.key);
        QCOMPARE(across->value(), step.x);
        QCOMPARE(down->value(), step.y);
    }
    // Scrolling within the page never changes the current page.
    QCOMPARE(view->currentPage(), 0);
}

void TestPreviewWindow::rememberedPlace()
{
    PreviewSession session;
    // The fields run top, left, height, width, zoom mode, then window state. The expected position
    // (60, 40) and size 700 × 520 below bear out that order.
    session.settings = PreviewSettings{40, 60, 520, 700, 1, 0};  // the page fitted to the width
    session.currentArchiveFile = QStringLiteral("/reports/june.raf");
    TfrmRBPreview window(session, PreviewProfile::mainProgram());
    QSignalSpy remembered(&window, &TfrmRBPreview::settingsRemembered);
    window.setReport(pages(2));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), QPoint(60, 40));
    QCOMPARE(window.size(), QSize(700, 520));

    window.move(90, 30);
    window.resize(810, 610);
    window.findChild<QToolButton*>(QStringLiteral("spbPreviewWidth"))->click();
    window.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();

    QVERIFY(!window.isVisible());
    // The new place and size are stored in the same field order: top 30, left 90, height 610,
    // width 810.
    const PreviewSettings expected{30, 90, 610, 810, 1, 0};  // the page width button was pressed
    QCOMPARE(session.settings, expected);
    QCOMPARE(remembered.size(), 1);
    // The signal carries the settings as its first argument.
    QCOMPARE(remembered.front().front().value<PreviewSettings>(), expected);
    QCOMPARE(session.currentArchiveFile, QString());  // closing forgets the archive
}

void TestPreviewWindow::centredWithoutPosition()
{
    PreviewSession session;  // Top and Left -1000
    session.settings.width = 700;
    session.settings.height = 500;
    session.settings.zoom = 0;  // the whole page fitted in
    OpenWindow w(session);
    const QRect screen = w.window.screen()->availableGeometry();
    QCOMPARE(w.window.size(), QSize(700, 500));
    // Without a position, the window is centred: the screen centre minus half its 700 × 500 size.
    QCOMPARE(w.window.pos(), screen.center() - QPoint(350, 250));
}

// At 100 per cent the window opens wide enough for the page's whole width,
// however narrow it was remembered; the page fitted in keeps the size.
void TestPreviewWindow::wideEnoughForThePage_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("widened");
    QTest::newRow("100 per cent") << 2 << true;
    QTest::newRow("whole page") << 0 << false;
}

void TestPreviewWindow::wideEnoughForThePage()
{
    QFETCH(int, zoom);
    QFETCH(bool, widened);
    PreviewSession session;
    session.settings.width = 750;
    session.settings.height = 500;
    session.settings.zoom = zoom;
    // Paper 190 mm wide: its page at 100 per cent fits the test's screen,
    // 800 pixels wide, but not a window 750 wide.
    ReportDocument doc = pages(2);
    for (ReportPage& page : doc.pages)
        page.paperWidthMm = 190;
    TfrmRBPreview window(session, PreviewProfile::mainProgram());
    window.setReport(doc);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = window.findChild<ReportPageView*>();
    QVERIFY(view);
    if (!widened) {
        QCOMPARE(window.width(), 750);
        return;
    }
    // The page's right edge lies within the view: nothing to scroll across.
    const int pagePixels = int(std::ceil(190 * view->pixelsPerMm()));
    QVERIFY(view->widget()->width() > pagePixels);
    QVERIFY2(view->viewport()->width() >= view->widget()->width(),
             qPrintable(QStringLiteral("%1 < %2").arg(view->viewport()->width()).arg(view->widget()->width())));
    // A maximum of 0 means there is nothing to scroll across.
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QVERIFY(window.width() > 750);
}

void TestPreviewWindow::maximisedState()
{
    PreviewSession session;
    // Window state 2 opens the window maximised.
    session.settings = PreviewSettings{40, 60, 520, 700, 0, 2};
    OpenWindow w(session);
    QVERIFY(w.window.windowState() & Qt::WindowMaximized);
    w.window.close();
    // Maximised: the normal place and size stay as they were.
    QCOMPARE(session.settings, (PreviewSettings{40, 60, 520, 700, 0, 2}));
}

void TestPreviewWindow::busyWhilePrinting()
{
    QTemporaryDir dir;
    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    desktop.printToPdf = dir.filePath(QStringLiteral("printed.pdf"));
    PreviewSession session;
    OpenWindow w(session);
    auto* close = w.child<QPushButton>("btnClose");

    // While the job runs: boxes off, hourglass, Close reads Cancel; closing
    // the window then cancels the job instead.
    QStringList seen;
    // The print click does not return until the job ends. A zero-delay timer on the window runs
    // while the job is still busy, records the controls as "0" or "1", and then asks the window to
    // close.
    QTimer::singleShot(0, &w.window, [&] {
        seen << close->text() << QString::number(w.child<QLineEdit>("mskPreviewPage")->isEnabled())
             << QString::number(w.child<QLineEdit>("mskPreviewPercentage")->isEnabled())
             << QString::number(w.window.pageView()->cursor().shape() == Qt::WaitCursor)
             << QString::number(close->cursor().shape() == Qt::ArrowCursor)
             << QString::number(close->width() == close->fontMetrics().horizontalAdvance(QStringLiteral("Cancel")) + 30);
        w.window.close();
    });
    // This click returns only after the job is over, here because it was cancelled.
    w.child<QToolButton>("spbPreviewPrint")->click();
    QCOMPARE(seen, (QStringList{"Cancel", "0", "0", "1", "1", "1"}));
    // Closing during the job cancels the job but leaves the window open.
    QVERIFY(w.window.isVisible());
    QVERIFY(!w.window.isBusy());
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QVERIFY(w.child<QLineEdit>("mskPreviewPage")->isEnabled());
    QCOMPARE(w.window.findChild<QStatusBar*>()->currentMessage(), QStringLiteral("Printing cancelled"));

    // Uninterrupted, the job prints every page.
    w.child<QToolButton>("spbPreviewPrint")->click();
    QCOMPARE(w.window.findChild<QStatusBar*>()->currentMessage(), QStringLiteral("Printed"));
    // The printed file must begin with the PDF header bytes.
    QVERIFY(test::readAll(desktop.printToPdf).startsWith("%PDF"));
    QCOMPARE(messages.entries().size(), 0);
}

void TestPreviewWindow::printerFailureIsReported()
{
    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    // These two services are replaced after ScriptedDesktop installs its own, so its destructor's
    // reset also removes them. choosePrinter accepts the dialog without changing the printer.
    previewServices().makePrinter = [] {
        return std::make_unique<test::FailingPrinter>(test::PrinterFailure::ErrorAtEnd);
    };
    previewServices().choosePrinter = [](QPrinter&, QWidget*, int, int) { return true; };
    PreviewSession session;
    OpenWindow w(session);

    w.child<QToolButton>("spbPreviewPrint")->click();

    const QString error = QStringLiteral("Error printing report. The printer did not accept the whole job");
    QCOMPARE(w.window.findChild<QStatusBar*>()->currentMessage(), QStringLiteral("Not printed"));
    // The same text is shown as an error box and logged with the handler's name in front of it.
    QCOMPARE(messages.texts("error"), QStringList{error});
    QCOMPARE(desktop.logLines, QStringList{QStringLiteral("TfrmRBPreview.spbPreviewPrintClick ") + error});
    QVERIFY(!w.window.isBusy());
}

void TestPreviewWindow::printStartsFromTheProgramPrinter()
{
    QTemporaryDir dir;
    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    desktop.printToPdf = dir.filePath(QStringLiteral("printed.pdf"));
    QString dialogSaw;
    desktop.printSetup = [&dialogSaw](QPrinter& printer) {
        const QPageLayout layout = printer.pageLayout();
        dialogSaw = layout.pageSize().key() +
                    (layout.orientation() == QPageLayout::Landscape ? QStringLiteral(" landscape") : QStringLiteral(" portrait"));
    };
    PreviewSession session;
    // The program printer's paper and orientation are set on the session. printSetup then records
    // what the print dialog was given.
    session.printer.paper = QStringLiteral("Letter");
    session.printer.orientation = PrinterChoice::kLandscape;
    OpenWindow w(session);

    w.child<QToolButton>("spbPreviewPrint")->click();

    // The print dialog opens on the program printer's paper and orientation;
    // the report's own pages then decide each sheet.
    QCOMPARE(dialogSaw, QStringLiteral("Letter landscape"));
    QCOMPARE(w.window.findChild<QStatusBar*>()->currentMessage(), QStringLiteral("Printed"));
    QCOMPARE(messages.entries().size(), 0);
}

void TestPreviewWindow::saveAsTypesPerProgram_data()
{
    QTest::addColumn<PreviewProfile>("profile");
    QTest::addColumn<bool>("tabular");  // the report is also a table
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("preselected");
    const QStringList mainTypes{"Internal Format (*.raf)", "Adobe PDF Format (*.pdf)", "Web Format (*.html)",
                                "Rich Text Format (*.rtf)"};
    const QStringList taxTypes{"Internal Format (*.raf)", "Adobe PDF Formant (*.pdf)"};
    // Each profile offers its own list of types. The tax utility and the tax form printer offer
    // the same two, and the preselected number differs by program.
    QTest::newRow("main program") << PreviewProfile::mainProgram() << false << mainTypes << 4;
    QTest::newRow("tax utility") << PreviewProfile::taxUtility() << false << taxTypes << 1;
    QTest::newRow("tax form printer") << PreviewProfile::taxFormPrinter(2) << false << taxTypes << 1;
    // A table adds CSV after the program's types; the numbers before it and
    // the preselected type stay.
    QTest::newRow("main program, tabular report")
        << PreviewProfile::mainProgram() << true << mainTypes + QStringList{"CSV Format (*.csv)"} << 4;
    QTest::newRow("tax utility, tabular report")
        << PreviewProfile::taxUtility() << true << taxTypes + QStringList{"CSV Format (*.csv)"} << 1;
}

void TestPreviewWindow::saveAsTypesPerProgram()
{
    QFETCH(PreviewProfile, profile);
    QFETCH(bool, tabular);
    QFETCH(QStringList, texts);
    QFETCH(int, preselected);
    QTemporaryDir dir;
    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    // The name ends in .txt but type 2 is chosen, and the file is written as june.pdf: the chosen
    // type decides the extension.
    desktop.saveChoice = FileChoice{dir.filePath(QStringLiteral("out/june.txt")), 2};
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    PreviewSession session;
    // The dialog starts in the reports folder. After the save, the folder becomes that of the
    // saved file, "out/".
    session.reportsFolder = dir.path() + QLatin1Char('/');
    OpenWindow w(session, profile);
    if (tabular)
        w.window.setReport(tabularPages());

    w.child<QPushButton>("btnSave")->click();
    QStringList shown;
    for (const DialogFileType& type : desktop.saveDialogTypes)
        shown << type.text;
    QCOMPARE(shown, texts);
    QCOMPARE(desktop.saveDialogPreselected, preselected);
    QCOMPARE(desktop.dialogFolder, dir.path() + QLatin1Char('/'));
    QVERIFY(test::readAll(dir.filePath(QStringLiteral("out/june.pdf"))).startsWith("%PDF"));
    QCOMPARE(session.reportsFolder, dir.filePath(QStringLiteral("out/")));
}

void TestPreviewWindow::tableSavedAsCsvUntilAnArchiveIsOpened()
{
    QTemporaryDir dir;
    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    PreviewSession session;
    OpenWindow w(session);
    w.window.setReport(tabularPages());

    // Type 7 writes CSV, and the name given without an extension gets ".csv".
    desktop.saveChoice = FileChoice{dir.filePath(QStringLiteral("holdings")), 7};
    w.child<QPushButton>("btnSave")->click();
    QCOMPARE(desktop.saveDialogTypes.size(), 5);
    QCOMPARE(test::readAll(dir.filePath(QStringLiteral("holdings.csv"))),
             QByteArray("\xEF\xBB\xBFMember,Value\r\n\"Ashdown, Pat\",\"5,265.25\"\r\n"));
    QCOMPARE(w.window.findChild<QStatusBar*>()->currentMessage(), QStringLiteral("Saved"));

    // The same report read back from its archive is pages only: no CSV.
    desktop.saveChoice = FileChoice{dir.filePath(QStringLiteral("holdings")), 1};
    w.child<QPushButton>("btnSave")->click();
    desktop.openChoice = FileChoice{dir.filePath(QStringLiteral("holdings.raf")), 6};
    w.child<QPushButton>("btnOpen")->click();
    QCOMPARE(w.window.report().title, QStringLiteral("Holdings"));
    // With no choice set, the Save As dialog counts as cancelled, so only the offered types are
    // recorded.
    desktop.saveChoice.reset();
    w.child<QPushButton>("btnSave")->click();
    QStringList shown;
    for (const DialogFileType& type : desktop.saveDialogTypes)
        shown << type.text;
    QCOMPARE(shown, (QStringList{"Internal Format (*.raf)", "Adobe PDF Format (*.pdf)", "Web Format (*.html)",
                                 "Rich Text Format (*.rtf)"}));
    QCOMPARE(messages.entries().size(), 0);
}

void TestPreviewWindow::openReplacesThePages()
{
    QTemporaryDir dir;
    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    const QString archive = dir.filePath(QStringLiteral("may.raf"));
    // A valid three-page archive titled "May", and a short file holding only a few header bytes
    // that cannot be read as an archive.
    writeReportArchive(pages(3, QStringLiteral("May")), archive);
    QFile damaged(dir.filePath(QStringLiteral("april.raf")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("PELLRAF");
    damaged.close();

    PreviewSession session;
    OpenWindow w(session);
    // Moving to page 2 first makes the Open's return to page 1 visible.
    w.child<QToolButton>("spbPreviewNext")->click();

    desktop.openChoice = FileChoice{archive, 6};
    w.child<QPushButton>("btnOpen")->click();
    QCOMPARE(w.window.report().title, QStringLiteral("May"));
    QCOMPARE(w.window.pageView()->pageCount(), 3);
    QCOMPARE(w.child<QLineEdit>("mskPreviewPage")->text(), QStringLiteral("1"));
    // A successful Open makes the file the session's current archive.
    QCOMPARE(session.currentArchiveFile, archive);

    // A damaged file leaves the shown report and the current archive alone.
    desktop.openChoice = FileChoice{damaged.fileName(), 6};
    w.child<QPushButton>("btnOpen")->click();
    QCOMPARE(messages.texts("error"),
             QStringList{QStringLiteral("Error opening report from file : %1 . Report archive file is incomplete")
                             .arg(damaged.fileName())});
    QCOMPARE(w.window.report().title, QStringLiteral("May"));
    QCOMPARE(session.currentArchiveFile, archive);

    // A PDF goes to the desktop; the window keeps its pages.
    desktop.openChoice = FileChoice{dir.filePath(QStringLiteral("june.pdf")), 6};
    w.child<QPushButton>("btnOpen")->click();
    // A PDF is handed to the shell by its path, and the shown pages stay as they were.
    QCOMPARE(desktop.shellOpened, QStringList{dir.filePath(QStringLiteral("june.pdf"))});
    QCOMPARE(w.window.pageView()->pageCount(), 3);

    // Without Open in the profile there is no button to press.
    PreviewProfile noOpen = PreviewProfile::taxUtility();
    noOpen.openAvailable = false;
    // The second window shares the session but uses a profile with Open switched off.
    OpenWindow other(session, noOpen);
    // The first window is on screen, so isVisible being false here means the button itself is
    // hidden.
    QVERIFY(!other.child<QPushButton>("btnOpen")->isVisible());
}

QTEST_MAIN(TestPreviewWindow)
#include "tst_preview_window.moc"
