// The main window's command map: menus and their state, child windows by
// action code, refreshes by tag, the no-child-window guards, the hidden Debug
// menu, Help and About.

#include "AboutBox.h"
#include "ActionCodes.h"
#include "ChildWindow.h"
#include "ProgramIcon.h"
#include "ClubDatabase.h"
#include "Folders.h"
#include "RecordingMessenger.h"
#include "ShellCommands.h"
#include "ShellOpen.h"
#include "ShellStyle.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "Windows.h"
#include "WindowPlacement.h"
#include "HelpWindow.h"
#include "Globals.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QMdiArea>
#include <QFile>
#include <QListWidget>
#include <QTextBrowser>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// A child window that remembers what it was asked.
class ProbeWindow : public ChildWindow {
public:
    // The caption carries the tag's number, so probe frames of different kinds get different
    // titles.
    explicit ProbeWindow(WindowTag tag) : ChildWindow(tag)
    {
        setWindowTitle(QStringLiteral("Probe %1").arg(qToUnderlying(tag)));
    }
    // Counts each refresh the frame sends; refreshByTag reads this total.
    void usrRefresh() override { ++refreshes; }
    // Keeps page requests in arrival order, so pageRequests can compare the whole sequence with
    // its expected list.
    void usrSetPage(ActionCode code) override { pages << code; }
    int refreshes = 0;
    QList<ActionCode> pages;
};

// Gathers the captions of a menu's items, skipping separators, so the expected lists hold only
// real commands with their & accelerator marks kept.
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

// Matches a top-level menu by its exact caption, & mark included, and returns null when no entry
// has that caption.
QMenu* topMenu(TfrmMain& w, const QString& title)
{
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

}  // namespace

// Each test slot builds its own TestEnvironment and TfrmMain; each _data slot supplies rows to the
// test of the same name.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameAndMenus();
    void unbuiltWindowsAreDisabled();
    void showFormOncePerKind();
    void pageRequests_data();
    void pageRequests();
    void refreshByTag();
    void guardsRefuseWhileWindowOpen();
    void clearDataAsksFirst();
    void debugMenuArming();
    void closeAllLastFirst();
    void helpAndAbout();
    void editCommands_data();
    void editCommands();
    void childWindowsShowProgramIcon();
    void speedBarFitsTheFrame();
    void ownCloseClosesTheFrame_data();
    void ownCloseClosesTheFrame();
    void placementRemembered();
    void speedButtonHints_data();
    void speedButtonHints();
};

void TestMainWindow::frameAndMenus()
{
    TestEnvironment env;
    TfrmMain w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Pellmark"));
    QCOMPARE(w.size(), QSize(800, 600));
    QStringList titles;
    // Hidden top-level entries are skipped, so the expected list holds only the eight menus the
    // user can see.
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    QCOMPARE(titles, QStringList({"&File", "&Members", "&Assets", "A&ccounts", "Com&petition", "&Utilities",
                                  "&Window", "&Help"}));
    QCOMPARE(menuTexts(topMenu(w, QStringLiteral("&File"))),
             QStringList({"&Speedbar", "Data Export", "&Archived Reports", "&Printer Setup", "Club Set-&Up...", "E&xit"}));
    QCOMPARE(menuTexts(topMenu(w, QStringLiteral("&Members"))),
             QStringList({"&Member Details", "&Subscriptions", "&Withdrawals", "&Tax Liability"}));
    QCOMPARE(menuTexts(topMenu(w, QStringLiteral("&Assets"))),
             QStringList({"&Asset Details", "&Unit Valuation Report", "&Club Dealings Report", "&Revalue Assets"}));
    QCOMPARE(menuTexts(topMenu(w, QStringLiteral("&Utilities"))),
             QStringList({"Club &Name", "&Club Brokerage", "&Mid-Price Adjustment", "&Aggregate Subscriptions", "&Backup Data",
                          "&Restore Data", "&Import Old Club Data..."}));
    // One tooltip is checked on an always-enabled command and one on a command that starts out
    // disabled.
    QCOMPARE(w.action(Command::Exit)->toolTip(), QStringLiteral("Exit Program"));
    QCOMPARE(w.action(Command::RevalueAssets)->toolTip(), QStringLiteral("Revalue Assets"));
    QVERIFY(!w.isDebugMenuShown());
}

void TestMainWindow::unbuiltWindowsAreDisabled()
{
    TestEnvironment env;
    TfrmMain w;
    // None of these commands has a registered window behind it yet, so each must start out
    // disabled.
    for (Command c : {Command::MemberDetails, Command::AssetDetails, Command::DealingIncome, Command::RevalueAssets,
                      Command::BackupData, Command::CompetitionNew, Command::DataExport})
        QVERIFY(!w.action(c)->isEnabled());
    // These commands need no child window, so they are enabled even with nothing registered.
    for (Command c : {Command::Exit, Command::PrinterSetup, Command::WindowCloseAll, Command::HelpTopics,
                      Command::HelpAbout, Command::SpeedBar})
        QVERIFY(w.action(c)->isEnabled());
    // Registering Members enables only its own command; Subscriptions stays off, which shows that
    // enabling follows each window tag and not whole menus.
    w.registerChildWindow(WindowTag::Members, [] { return new ProbeWindow(WindowTag::Members); });
    QVERIFY(w.action(Command::MemberDetails)->isEnabled());
    QVERIFY(!w.action(Command::Subscriptions)->isEnabled());
}

void TestMainWindow::showFormOncePerKind()
{
    TestEnvironment env;
    TfrmMain w;
    int created = 0;
    w.registerChildWindow(WindowTag::Members, [&created] {
        ++created;
        return new ProbeWindow(WindowTag::Members);
    });
    w.show();
    w.action(Command::MemberDetails)->trigger();
    // The second trigger finds the Members window already open and brings it forward, so the
    // factory runs only once.
    w.action(Command::MemberDetails)->trigger();
    QCOMPARE(created, 1);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    // A child window opens maximized inside the frame.
    QVERIFY(w.mdiArea()->subWindowList().first()->isMaximized());
    w.usrShowForm(ActionCode::NewMember);  // opens no window: nothing happens
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
}

void TestMainWindow::pageRequests_data()
{
    // A code shown twice: once opening its window, once with it open.
    QTest::addColumn<ActionCode>("code");
    QTest::addColumn<WindowTag>("tag");
    QTest::addColumn<QList<ActionCode>>("pages");  // the page requests the window was given
    using enum ActionCode;
    // Opening the dealing ledger from its button first sends DealingLedgerIncome; a second request
    // while the window is open passes ShowDealingLedger through unchanged.
    QTest::newRow("dealing button") << ShowDealingLedger << WindowTag::DealingLedger
                                    << QList<ActionCode>{DealingLedgerIncome, ShowDealingLedger};
    // A summary request opens on the summary page and repeats the same code once the window is
    // open.
    QTest::newRow("dealing summary") << DealingLedgerSummary << WindowTag::DealingLedger
                                     << QList<ActionCode>{DealingLedgerSummary, DealingLedgerSummary};
    QTest::newRow("admin button") << ShowAdminLedger << WindowTag::AdminLedger
                                  << QList<ActionCode>{AdminLedgerIncome, ShowAdminLedger};
    QTest::newRow("competition shares") << CompetitionShares << WindowTag::Competition
                                        << QList<ActionCode>{CompetitionShares, CompetitionShares};
    // Members has one page, so the window gets no page request at all and the list stays empty.
    QTest::newRow("members: one page only") << ShowMembers << WindowTag::Members << QList<ActionCode>{};
}

void TestMainWindow::pageRequests()
{
    QFETCH(ActionCode, code);
    QFETCH(WindowTag, tag);
    TestEnvironment env;
    TfrmMain w;
    ProbeWindow* probe = nullptr;
    // The action-to-tag lookup is checked on its own before any window exists.
    QCOMPARE(usrTagForAction(code), std::optional(tag));
    // The factory stores the pointer it creates, so probe stays null until usrShowForm builds the
    // window; the check that follows proves the first call did.
    w.registerChildWindow(tag, [&probe, tag] { return probe = new ProbeWindow(tag); });
    w.usrShowForm(code);
    QVERIFY(probe);
    w.usrShowForm(code);
    // QTEST compares the pages the probe recorded with this row's "pages" column.
    QTEST(probe->pages, "pages");
}

void TestMainWindow::refreshByTag()
{
    TestEnvironment env;
    TfrmMain w;
    ProbeWindow* probe = nullptr;
    w.registerChildWindow(WindowTag::Assets, [&probe] { return probe = new ProbeWindow(WindowTag::Assets); });
    // Nothing is open yet, so this call reaches no window and adds nothing to the count.
    w.usrRefreshForm(WindowTag::Assets);  // nothing open: nothing happens
    w.usrShowForm(ActionCode::ShowAssets);
    w.usrRefreshAllForms();
    w.usrRefreshForm(WindowTag::Assets);
    // The refresh-all call and the by-tag call each reach the open probe once: 0 + 1 + 1 = 2.
    QCOMPARE(probe->refreshes, 2);
    w.usrRefreshForm(WindowTag(55));  // a tag handed over as a number that names no window
    // A tag that names no window is not acted on; it is written, with its number, to Pell32.log in
    // the data folder.
    QVERIFY(TestEnvironment::readFile(folders().data + "Pell32.log").contains("usrRefreshForm : Invalid form tag : 55"));
}

void TestMainWindow::guardsRefuseWhileWindowOpen()
{
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmMain w;
    int ran = 0;
    // The real handlers are swapped for counters, so a refused command shows up as ran staying at
    // 0.
    for (Command c : {Command::RevalueAssets, Command::BackupData, Command::RestoreData, Command::CompetitionNew,
                      Command::DebugClearData, Command::ImportOldClub})
        w.setHandler(c, [&ran] { ++ran; });
    w.registerChildWindow(WindowTag::Members, [] { return new ProbeWindow(WindowTag::Members); });
    w.usrShowForm(ActionCode::ShowMembers);
    for (Command c : {Command::RevalueAssets, Command::BackupData, Command::RestoreData, Command::CompetitionNew,
                      Command::DebugClearData, Command::ImportOldClub})
        w.action(c)->trigger();
    QCOMPARE(ran, 0);
    // Messages arrive in trigger order; backup and restore share one text.
    QCOMPARE(messages.texts(QStringLiteral("information")),
             QStringList({"Please close all forms before revaluing.",
                          "Please close all forms before Backup/Restore operation.",
                          "Please close all forms before Backup/Restore operation.",
                          "Please close all windows before starting a new competition.",
                          "Please close all windows before clearing files.",
                          "Please close all forms before importing old club data."}));
    // Closing the only window lifts the guard, so the next guarded command runs its handler once.
    w.action(Command::WindowClose)->trigger();
    w.action(Command::RevalueAssets)->trigger();
    QCOMPARE(ran, 1);
}

void TestMainWindow::clearDataAsksFirst()
{
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmMain w;
    // The real command wiring is used, so DebugClearData runs its true handler and not a counter.
    usrWireShellCommands(w);
    {
        Table members(env.database(), QStringLiteral("Members"));
        members.insert();
        members.setValue("MEMBER_ID", 1);
        members.post();
    }
    // Answers are used in order: the first confirm gets No, the second Yes.
    messages.answer({Messenger::Answer::No, Messenger::Answer::Yes});
    w.action(Command::DebugClearData)->trigger();  // No
    // After No, the row is still there.
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 1);
    w.action(Command::DebugClearData)->trigger();  // Yes
    QCOMPARE(messages.texts(QStringLiteral("confirm")),
             QStringList({"Empty ALL database files?", "Empty ALL database files?"}));
    // Only the two confirms were shown; clearing the data reports nothing further.
    QCOMPARE(messages.entries().size(), 2);  // nothing else was shown
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 0);
}

void TestMainWindow::debugMenuArming()
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    // Clicks go to the viewport of the MDI area, the empty background behind any child windows.
    QWidget* background = w.mdiArea()->viewport();
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QTest::mouseClick(background, Qt::LeftButton, ctrlAlt);
    QVERIFY(!w.isDebugMenuShown());  // not armed yet
    // A right click with Ctrl alone does not arm; Alt is needed too.
    QTest::mouseClick(background, Qt::RightButton, Qt::ControlModifier);
    QVERIFY(!w.isDebugMenuArmed());
    QTest::mouseClick(background, Qt::RightButton, ctrlAlt);
    QVERIFY(w.isDebugMenuArmed());
    QVERIFY(!w.isDebugMenuShown());
    // Once armed, a Ctrl+Alt left click shows the menu.
    QTest::mouseClick(background, Qt::LeftButton, ctrlAlt);
    QVERIFY(w.isDebugMenuShown());
    w.action(Command::DebugHide)->trigger();
    QVERIFY(!w.isDebugMenuShown());
    QVERIFY(w.isDebugMenuArmed());  // the arming lasts
    QTest::mouseClick(background, Qt::LeftButton, ctrlAlt);
    QVERIFY(w.isDebugMenuShown());
}

void TestMainWindow::closeAllLastFirst()
{
    TestEnvironment env;
    TfrmMain w;
    QList<WindowTag> closed;
    for (WindowTag tag : {WindowTag::Members, WindowTag::Assets}) {
        w.registerChildWindow(tag, [tag, &closed] {
            auto* probe = new ProbeWindow(tag);
            // Each probe adds its tag to closed when destroyed, which records the order of
            // closing.
            QObject::connect(probe, &QObject::destroyed, [tag, &closed] { closed << tag; });
            return probe;
        });
    }
    w.usrShowForm(ActionCode::ShowMembers);
    w.usrShowForm(ActionCode::ShowAssets);
    w.action(Command::WindowCloseAll)->trigger();
    // QTRY_COMPARE keeps polling, since the destroyed signals may come after the trigger returns;
    // Assets, opened last, must go first.
    QTRY_COMPARE(closed, QList<WindowTag>({WindowTag::Assets, WindowTag::Members}));
    QVERIFY(!w.hasChildWindow());
}

void TestMainWindow::helpAndAbout()
{
    TestEnvironment env;
    // The page is copied to the program folder, where the help window is expected to read
    // Pell32Help.htm.
    QFile::copy(QStringLiteral(PELLMARK_HELP_PAGE), folders().program + QStringLiteral("Pell32Help.htm"));
    TfrmMain w;
    w.registerChildWindow(WindowTag::Members, [] { return new ProbeWindow(WindowTag::Members); });
    w.show();
    w.activateWindow();
    // The frame must be the active window so the F1 key press reaches it.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // With no window open, F1 shows the help page from its top, in the
    // program's own window, whatever the desktop has for web pages.
    QTest::keyClick(&w, Qt::Key_F1);
    auto* help = w.findChild<HelpWindow*>();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->file(), folders().program + QStringLiteral("Pell32Help.htm"));
    QCOMPARE(help->windowTitle(), QStringLiteral("Pellmark Help"));
    // An empty topic means the page is shown from its top.
    QCOMPARE(help->topic(), QString());
    // The contents list every section; the active window's section is shown.
    QVERIFY(help->contents()->count() >= 10);
    QCOMPARE(help->contents()->item(0)->text(), QStringLiteral("Starting for the first time"));
    w.usrShowForm(ActionCode::ShowMembers);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // F1 pressed inside the child widget opens the Members window's own section.
    QTest::keyClick(w.mdiArea()->activeSubWindow()->widget(), Qt::Key_F1);
    QCOMPARE(help->topic(), QStringLiteral("members"));
    QCOMPARE(help->contents()->currentItem()->text(), QStringLiteral("Members"));
    // The help says where the club lives, as the README does.
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("~/.local/share/Pellmark/")));
    // The search box finds a text, going round to the top; a text the page
    // does not hold is told.
    QTest::keyClicks(help->searchBox(), QStringLiteral("portable"));
    QTest::keyClick(help->searchBox(), Qt::Key_Return);
    // A find that succeeds leaves the matched text selected in the browser.
    QCOMPARE(help->browser()->textCursor().selectedText(), QStringLiteral("portable"));
    QVERIFY(!help->find(QStringLiteral("no such words anywhere")));

    // The About text is split on CR LF and is expected to hold exactly three lines: program and
    // version, executable, and data alias with its folder.
    const QStringList info = AboutBox::infoText().split(QStringLiteral("\r\n"));
    QCOMPARE(info.size(), 3);
    QCOMPARE(info[0], QStringLiteral("Pellmark ver. 2.7 (21A4)"));
    QVERIFY(info[1].startsWith(QStringLiteral("Executable \"")));
    QCOMPARE(info[2], QStringLiteral("Alias \"PellData\", \"%1\"").arg(folders().data));
    AboutBox about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Pellmark"));
}

void TestMainWindow::editCommands_data()
{
    // The box in the active window, the text it shows, and what is pasted
    // over it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("edit box") << "line" << "Leeds" << "York";
    // The date text follows the dd/MM/yyyy display format that editCommands sets.
    QTest::newRow("date box") << "date" << "05/04/2006" << "06/04/2007";
    QTest::newRow("whole-number box") << "spin" << "42" << "17";
    // 12.5 is shown as "12.50" because a QDoubleSpinBox shows two decimals by default.
    QTest::newRow("number box") << "double" << "12.50" << "7.25";
    QTest::newRow("editable list box") << "combo" << "Basic" << "Inv";
    QTest::newRow("not an edit box") << "button" << "" << "";
}

void TestMainWindow::editCommands()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    QFETCH(QString, pasted);
    TestEnvironment env;
    TfrmMain w;
    QWidget* box = nullptr;
    // The factory builds the probe with one box inside it and hands the box back through the
    // captured pointer, so the test can focus and read it.
    w.registerChildWindow(WindowTag::Members, [&box, kind] {
        auto* probe = new ProbeWindow(WindowTag::Members);
        if (kind == QLatin1String("line")) {
            box = new QLineEdit(QStringLiteral("Leeds"));
        } else if (kind == QLatin1String("date")) {
            auto* date = new QDateEdit(QDate(2006, 4, 5));
            date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            box = date;
        } else if (kind == QLatin1String("spin")) {
            auto* spin = new QSpinBox;
            spin->setRange(0, 1000);
            spin->setValue(42);
            box = spin;
        } else if (kind == QLatin1String("double")) {
            auto* spin = new QDoubleSpinBox;
            spin->setValue(12.5);
            box = spin;
        } else if (kind == QLatin1String("combo")) {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            combo->addItems({QStringLiteral("Basic"), QStringLiteral("Zero")});
            box = combo;
        } else {
            box = new QPushButton(QStringLiteral("OK"));
        }
        (new QVBoxLayout(probe))->addWidget(box);
        return probe;
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.usrShowForm(ActionCode::ShowMembers);
    QVERIFY(box);
    box->setFocus();
    // The Edit commands act on the focused box, so focus has to land before any trigger.
    QTRY_VERIFY(box->hasFocus());

    // Reads the shown text by widget type; QAbstractSpinBox covers the date, whole-number and
    // number boxes, and a button gives an empty string.
    const auto boxText = [box] {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
            return spin->text();
        if (auto* combo = qobject_cast<QComboBox*>(box))
            return combo->currentText();
        return QString();
    };
    // Everything is selected first, so copy and cut take the whole text and paste replaces it; an
    // editable combo is selected through its line edit.
    const auto selectAll = [box] {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
            spin->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->lineEdit()->selectAll();
    };
    QClipboard* clipboard = QApplication::clipboard();
    const QString untouched = QStringLiteral("on the clipboard before");

    // The clipboard is seeded with a marker, so a Copy that copies nothing leaves the marker in
    // place.
    clipboard->setText(untouched);
    selectAll();
    w.action(Command::Copy)->trigger();
    QCOMPARE(clipboard->text(), shown.isEmpty() ? untouched : shown);

    // For the button row the marker stays on the clipboard; Paste must change nothing, and boxText
    // gives "", which equals pasted.
    clipboard->setText(pasted.isEmpty() ? untouched : pasted);
    selectAll();
    w.action(Command::Paste)->trigger();
    QCOMPARE(boxText(), pasted);

    // The box now shows the pasted text, so Cut is expected to put that text back on the
    // clipboard.
    clipboard->setText(untouched);
    selectAll();
    w.action(Command::Cut)->trigger();
    QCOMPARE(clipboard->text(), pasted.isEmpty() ? untouched : pasted);
}

void TestMainWindow::childWindowsShowProgramIcon()
{
    // The icon itself: a rounded navy tile with gold columns rising to the
    // right, transparent outside its rounded corners.
    const QImage icon = usrPaintProgramIcon(32);
    QCOMPARE(icon.size(), QSize(32, 32));
    // The corner pixel lies outside the rounded tile, so its alpha is 0.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(QColor(icon.pixel(16, 2)), QColor(0x1f, 0x3a, 0x5f));  // above the columns
    QCOMPARE(QColor(icon.pixel(8, 10)), QColor(0x1f, 0x3a, 0x5f));  // above the short first column
    QCOMPARE(QColor(icon.pixel(8, 22)), QColor(0xd4, 0xaf, 0x37));  // in the first column
    QCOMPARE(QColor(icon.pixel(23, 8)), QColor(0xd4, 0xaf, 0x37));  // high in the tall third column
    QCOMPARE(QColor(icon.pixel(16, 29)), QColor(0x1f, 0x3a, 0x5f)); // below the base line

    // Child windows take the program's icon instead of the toolkit's logo.
    TestEnvironment env;
    // The program icon is installed before the frame is built, so the child frames take it up.
    usrInstallProgramIcon();
    TfrmMain w;
    w.registerChildWindow(WindowTag::Members, [] { return new ProbeWindow(WindowTag::Members); });
    w.usrShowForm(ActionCode::ShowMembers);
    const QList<QMdiSubWindow*> windows = w.mdiArea()->subWindowList();
    QCOMPARE(windows.size(), 1);
    const QImage shown = windows.first()->windowIcon().pixmap(QSize(32, 32)).toImage();
    // The image is captured first; the application-wide icon is then cleared so it does not carry
    // into the later slots of this run.
    QApplication::setWindowIcon(QIcon());
    // The pixmap is converted to one fixed pixel format before it is compared with the painted
    // icon.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), icon);
}

void TestMainWindow::speedBarFitsTheFrame()
{
    TestEnvironment env;
    // The program's own style, as it sets it at start-up.
    QApplication::setStyle(new ShellStyle);
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.width(), 800);
    const auto* bar = w.findChild<QToolBar*>(QStringLiteral("speedBar"));
    QVERIFY(bar);
    QVERIFY(bar->width() <= w.width());
    // Every button is on the bar itself, in full; none has been moved to the
    // bar's overflow menu, whose button stays hidden.
    int buttons = 0;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            continue;
        ++buttons;
        const QWidget* button = bar->widgetForAction(a);
        QVERIFY2(button && button->isVisible(), qPrintable(a->text()));
        // A button's geometry lying wholly inside the bar's rectangle means the button is not
        // clipped.
        QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(a->text()));
    }
    // The bar carries fourteen buttons, separators not counted.
    QCOMPARE(buttons, 14);
    // qt_toolbar_ext_button is the name Qt gives the toolbar's overflow button; it stays hidden
    // while everything fits.
    const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(overflow);
    QVERIFY(!overflow->isVisible());
}

void TestMainWindow::ownCloseClosesTheFrame_data()
{
    QTest::addColumn<ActionCode>("opening");
    QTest::addColumn<QString>("caption");
    // Each row gives a code that opens a real window and the caption of that window's own close
    // button.
    QTest::newRow("members") << ActionCode::ShowMembers << QStringLiteral("Close");
    QTest::newRow("assets") << ActionCode::ShowAssets << QStringLiteral("Close");
    QTest::newRow("subscriptions") << ActionCode::ShowSubscriptions << QStringLiteral("Close");
    QTest::newRow("withdrawals") << ActionCode::ShowWithdrawals << QStringLiteral("Close");
    QTest::newRow("tax liability") << ActionCode::ShowTaxLiability << QStringLiteral("Close");
    QTest::newRow("dealing ledger") << ActionCode::ShowDealingLedger << QStringLiteral("Close");
    QTest::newRow("admin ledger") << ActionCode::ShowAdminLedger << QStringLiteral("Close");
    QTest::newRow("competition prices") << ActionCode::CompetitionPrices << QStringLiteral("Close");
    QTest::newRow("competition shares") << ActionCode::CompetitionShares << QStringLiteral("Close");
    QTest::newRow("competition entries") << ActionCode::CompetitionEntries << QStringLiteral("Close");
}

// The Close button a child window carries closes its frame with it: no
// empty, titled frame stays behind for the commands that want no window open.
void TestMainWindow::ownCloseClosesTheFrame()
{
    QFETCH(ActionCode, opening);
    QFETCH(QString, caption);
    TestEnvironment env;
    RecordingMessenger messages;
    // Any question a window asks while opening or closing gets No.
    messages.setDefaultAnswer(Messenger::Answer::No);
    // The globals table is created and read first, so the real windows find their shared values
    // when they open.
    usrInitGlobalsTable(env.database(), QDate(2026, 10, 1));
    usrReadGlobals(env.database());
    TfrmMain w;
    // These are the program's real window registrations, not probes.
    usrRegisterWindows(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.usrShowForm(opening);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    QWidget* child = w.mdiArea()->subWindowList().first()->widget();
    QPushButton* close = nullptr;
    // Only a visible button with the expected caption counts; if several match, the last one found
    // is clicked.
    for (QPushButton* button : child->findChildren<QPushButton*>())
        if (button->text() == caption && button->isVisible())
            close = button;
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // QTRY_VERIFY waits, since the frame may be removed after the click returns.
    QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
    QVERIFY(!w.hasChildWindow());
}

// The frame's size and place at the end are what the next start opens with;
// with nothing remembered it keeps its own.
void TestMainWindow::placementRemembered()
{
    TestEnvironment env;
    {
        TfrmMain fresh;
        // Nothing has been saved yet, so restoring reports false and the frame keeps its own 800 x
        // 600.
        QVERIFY(!usrRestoreWindowPlacement(fresh, "MainWindow"));
        QCOMPARE(fresh.size(), QSize(800, 600));
    }
    {
        TfrmMain last;
        last.show();
        QVERIFY(QTest::qWaitForWindowExposed(&last));
        last.resize(700, 520);
        last.move(30, 40);
        // The resize can land after the call returns, so the test waits for it before saving.
        QTRY_COMPARE(last.size(), QSize(700, 520));
        // The placement is saved under the key "MainWindow", the same key the next frame restores
        // from.
        usrSaveWindowPlacement(last, "MainWindow");
    }
    TfrmMain next;
    QVERIFY(usrRestoreWindowPlacement(next, "MainWindow"));
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    // Only the size is compared; the position is set but not checked.
    QCOMPARE(next.size(), QSize(700, 520));
}

void TestMainWindow::speedButtonHints_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("frameActive");
    QTest::newRow("enabled") << "Exit" << "Exit Program" << true;
    // A disabled button still shows its hint.
    QTest::newRow("disabled, no window behind it yet") << "Revalue" << "Revalue Assets" << true;
    // The hint still appears while another top-level window is active.
    QTest::newRow("another window active") << "Exit" << "Exit Program" << false;
}

// Resting the pointer on a speed button shows its action's hint.
void TestMainWindow::speedButtonHints()
{
    QFETCH(QString, label);
    QFETCH(QString, hint);
    QFETCH(bool, frameActive);
    TestEnvironment env;
    TfrmMain w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget other;
    if (!frameActive) {
        // A second window is made active, so the frame is no longer the active window.
        other.setGeometry(900, 0, 100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!w.isActiveWindow());
    }
    auto* bar = w.findChild<QToolBar*>(QStringLiteral("speedBar"));
    QWidget* button = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == label)
            button = bar->widgetForAction(a);
    QVERIFY(button);
    // The pointer is moved twice, so it moves within the button rather than only landing on it
    // once.
    QTest::mouseMove(button, QPoint(2, 2));
    QTest::mouseMove(button, button->rect().center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
    // The tooltip is hidden so it does not carry into the next row.
    QToolTip::hideText();
}

// QTEST_MAIN builds a full GUI application, which these windows, clicks and the clipboard need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
