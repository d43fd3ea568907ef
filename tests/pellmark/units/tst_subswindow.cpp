// The Subscriptions window driven offscreen: the command opens it once it is
// registered, amounts typed into the grid reach the members, "Allocate Subs."
// with the ledger box unticked writes the members and no ledger entry, an
// amount still being typed when the window closes is written (or, when it is
// not a number, logged and dropped), and the names stay in view.

#include "ActionCodes.h"
#include "Globals.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "ErrorLog.h"
#include "FailingWrites.h"
#include "ProgramSettings.h"
#include "SideData.h"
#include "GridKit.h"
#include "clubtax/TaxState.h"
#include "units/RegisterSubscriptions.h"
#include "units/SubscriptionsRegister.h"
#include "units/TfrmSubs.h"
#include "units/SubsModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QBoxLayout>
#include <QScrollBar>
#include <QTest>

namespace {

// Every member is called Alan, so ledger names read "A." plus the surname. Subscriptions and tax
// units start at zero, and no pending amount is written.
void addMember(ClubDatabase& db, int id, const QString& surname, double unitsHeld)
{
    Table members(db, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", id);
    members.setValue("MEM_F_NAME", QStringLiteral("Alan"));
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_DATE_JOINED", QDate(2001, 1, 1));
    members.setValue("MEM_LEFT", false);
    members.setValue("MEM_TOT_UNITS_HELD", unitsHeld);
    members.setValue("MEM_TAX_UNITS", 0.0);
    members.setValue("MEM_TOT_SUBS_TO_DATE", 0.0);
    members.post();
}

void addClub(ClubDatabase& db)
{
    // The globals row is created for 20 April 2005, then given a unit value of 200p and no
    // brokerage, so every 2.00 paid buys exactly one unit.
    usrInitGlobalsTable(db, QDate(2005, 4, 20));
    {
        Table globals(db, QStringLiteral("Globals"));
        globals.first();
        globals.edit();
        globals.setValue("G_UNIT_VALUE", 200.0);
        globals.setValue("G_BUY_RATE", 0.0);
        globals.setValue("G_TAX_YEAR_START", QDate(2004, 4, 6));
        globals.setValue("G_TAX_YEAR_END", QDate(2005, 4, 5));
        // March allocated last: April is still to come.
        globals.setValue("G_ALLOC_MONTH_LAST", 3);
        globals.setValue("G_ALLOC_YEAR_LAST", 2005);
        globals.post();
    }
    // Globals are read back before members are added, so the window sees the edited unit value and
    // last allocation.
    usrReadGlobals(db);
    addMember(db, 1, QStringLiteral("Brown"), 10);
    addMember(db, 2, QStringLiteral("Smith"), 20);
}

// Types the amount into the grid's "Subscription~Amount" cell of the row.
void typeAmount(QTableView* grid, int row, const QString& amount)
{
    // Column 4 is the amount column in the model. F2 opens the cell's editor rather than typing
    // over the cell.
    const QModelIndex cell = grid->model()->index(row, 4);
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // The editor is the visible line edit lying over the cell, with the last match winning.
    // selectAll then makes the typed text replace whatever the cell held.
    for (QLineEdit* box : grid->findChildren<QLineEdit*>())
        if (box->isVisible() && box->geometry().intersects(grid->visualRect(cell)))
            editor = box;
    // QVERIFY only returns from this helper, so a missing editor fails the test while the caller
    // carries on.
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, amount);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the typed text at the next turn of the event loop.
    QCoreApplication::processEvents();
}

// Gives "units held, subscriptions to date, pending" for a member, using QString::arg's shortest
// number form (20 rather than 20.00), or "missing" when the id is not found.
QString memberFigures(ClubDatabase& db, int id)
{
    Table members(db, QStringLiteral("Members"));
    if (!members.findKey({id}))
        return QStringLiteral("missing");
    return QStringLiteral("%1 %2 %3").arg(members.asFloat("MEM_TOT_UNITS_HELD")).arg(members.asFloat("MEM_TOT_SUBS_TO_DATE")).arg(members.asFloat("MEM_SUB_PENDING"));
}

} // namespace

class TestSubsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes today as 20 April 2005 for each test and clears the override afterwards.
    void init() { usrSetTaxClock([] { return QDate(2005, 4, 20); }); }
    void cleanup() { usrSetTaxClock({}); }
    void commandOpensWindowOnceRegistered();
    void typedAmountsAllocatedWithoutLedgers();
    void monthTwoAheadRevertsList();
    void typedColumnInView_data();
    void typedColumnInView();
    void emptyListSendsFocusToClose();
    void amountStillTypedWhenClosing_data();
    void amountStillTypedWhenClosing();
    void namesFixedAndOnlyFiguresGrey();
    void typedAmountKeptToThePenny();
    void defaultAmountWithThousandsGrouped();
    void allocatedMonthAsksFirst_data();
    void allocatedMonthAsksFirst();
    void failedYearEndSaveSaysSubsNotAllocated();
    void ledgerEntriesAllOrNothing();
    void lastAllocationShownAtOnce_data();
    void lastAllocationShownAtOnce();
};

void TestSubsWindow::amountStillTypedWhenClosing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("smithAfter");
    QTest::addColumn<QString>("logged");
    // Row 1 is Smith. "12.5" is written as his pending amount even though the editor was never
    // committed, while "12x" is dropped, leaving 0, and recorded in the error log.
    QTest::newRow("a number is written") << QStringLiteral("12.5") << QStringLiteral("20 0 12.5") << QString();
    QTest::newRow("not a number is dropped and logged")
        << QStringLiteral("12x") << QStringLiteral("20 0 0")
        << QStringLiteral("TfrmSubscr.FormCloseQuery \"12x\" is not a valid floating point value");
}

void TestSubsWindow::amountStillTypedWhenClosing()
{
    QFETCH(QString, typed);
    QFETCH(QString, smithAfter);
    QFETCH(QString, logged);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    // The window is created on the heap with WA_DeleteOnClose, so close() deletes it; afterwards
    // the test reads only the database and the log.
    auto* window = new TfrmSubs(env.database());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QApplication::setActiveWindow(window);
    const QModelIndex cell = window->grid()->model()->index(1, 4);
    window->grid()->setCurrentIndex(cell);
    // Opening the editor and setting its text directly leaves the value uncommitted, which is the
    // state close() must deal with.
    window->grid()->edit(cell);
    // The open editor holds the focus, which is how it is found.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(typed);
    window->close();
    QCOMPARE(memberFigures(env.database(), 2), smithAfter);
    // The error log is read from its file after closing, so the check covers what was actually
    // written.
    const QString log = QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
    if (logged.isEmpty())
        QVERIFY(!log.contains(QStringLiteral("FormCloseQuery")));
    else
        QVERIFY2(log.contains(logged), qPrintable(log));
    // The window closes quietly either way.
    QVERIFY(messenger.entries().isEmpty());
}

void TestSubsWindow::namesFixedAndOnlyFiguresGrey()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmSubs window(env.database());
    // The first two columns, surname and first name, stay fixed while the rest scroll.
    const FixedColumnsView* names = usrFixedColumnsOf(window.grid());
    QVERIFY(names);
    QCOMPARE(names->fixedColumns(), 2);
    const auto* delegate = qobject_cast<GridDelegate*>(window.grid()->itemDelegate());
    QList<bool> grey;
    for (int column = 0; column < window.grid()->model()->columnCount(); ++column)
        grey.append(delegate->isGrey(window.grid()->model()->index(0, column), window.grid()));
    // Surname, first name: plain; units held, their value: grey; the amount
    // typed: plain; subscriptions paid: grey.
    QCOMPARE(grey, (QList<bool>{false, false, true, true, false, true}));
}

void TestSubsWindow::typedColumnInView_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("panelBelow");
    // At 800 pixels the panel moves under the grid to make room; at 1200 it stays beside.
    QTest::newRow("800 pixels: the panel goes below") << 800 << true;
    QTest::newRow("wide: the panel stays beside") << 1200 << false;
}

// With seven-digit figures the "Subscription Amount" column, the one typed
// in, stays in view beside the names without scrolling.
void TestSubsWindow::typedColumnInView()
{
    QFETCH(int, width);
    QFETCH(bool, panelBelow);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    // A long surname and a large holding widen the name and figure columns.
    addMember(env.database(), 3, QStringLiteral("Abercrombie-Fitzgerald"), 9999999.99);
    TfrmSubs window(env.database());
    window.resize(width, 500);
    window.show();
    // Layout is final only once the window is exposed, so the checks wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* grid = window.grid();
    const QBoxLayout* body = nullptr;
    // Finds the box layout holding the grid; usrPanelIsBelow then reports how it is arranged.
    for (const QBoxLayout* layout : window.findChildren<QBoxLayout*>())
        if (layout->indexOf(grid) >= 0)
            body = layout;
    QVERIFY(body);
    QCOMPARE(usrPanelIsBelow(body), panelBelow);
    // QTRY_COMPARE retries until the grid shows its left edge, in case a scroll is still pending.
    QTRY_COMPARE(grid->horizontalScrollBar()->value(), 0);
    const QRect amount = grid->visualRect(grid->model()->index(0, SubsModel::Pending));
    QVERIFY2(grid->viewport()->rect().contains(amount),
             qPrintable(QStringLiteral("%1..%2 outside %3").arg(amount.left()).arg(amount.right()).arg(grid->viewport()->width())));
    // A scroll bar maximum of 0 means nothing lies out of view sideways.
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
}

void TestSubsWindow::emptyListSendsFocusToClose()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    // Only the globals table is created, so the grid has no rows.
    usrInitGlobalsTable(env.database(), QDate(2005, 4, 20));
    TfrmSubs window(env.database());
    window.show();
    QApplication::setActiveWindow(&window);
    window.grid()->setFocus();
    // With no rows to edit, focus given to the grid passes straight on to the Close button.
    QCOMPARE(QApplication::focusWidget(), window.closeButton());
}

void TestSubsWindow::commandOpensWindowOnceRegistered()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmMain frame;
    // The Subscriptions command stays disabled until the window is registered with the main frame.
    QVERIFY(!frame.action(Command::Subscriptions)->isEnabled());
    usrRegisterSubscriptionsWindow(frame);
    QVERIFY(frame.action(Command::Subscriptions)->isEnabled());
    frame.show();
    frame.action(Command::Subscriptions)->trigger();
    auto* window = frame.findChild<TfrmSubs*>();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Subscriptions"));
    // The window opens as a child of the frame and lists both members.
    QCOMPARE(window->grid()->model()->rowCount(), 2);
}

void TestSubsWindow::typedAmountsAllocatedWithoutLedgers()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmSubs window(env.database());
    window.show();
    typeAmount(window.grid(), 0, QStringLiteral("20"));
    typeAmount(window.grid(), 1, QStringLiteral("-10"));
    // Typing "20" shows in the grid as 20.00. Smith's −10 is written to his pending field as soon
    // as it is committed, before any allocation.
    QCOMPARE(window.grid()->model()->index(0, 4).data().toString(), QStringLiteral("20.00"));
    QCOMPARE(memberFigures(env.database(), 2), QStringLiteral("20 0 -10"));

    messenger.answer({Messenger::Answer::No});  // "Update Accounting Ledgers?" unticked
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);

    // At 200p a unit with no brokerage, Brown's 20.00 buys 10 units (10 + 10 = 20) and Smith's
    // −10.00 takes 5 away (20 − 5 = 15). Pending amounts return to 0.
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("20 20 0"));
    QCOMPARE(memberFigures(env.database(), 2), QStringLiteral("15 -10 0"));
    // Column 2 shows units held, refreshed to Brown's new 20.00.
    QCOMPARE(window.grid()->model()->index(0, 2).data().toString(), QStringLiteral("20.00"));
    Table dealing(env.database(), QStringLiteral("HkpAcct"));
    QVERIFY(!dealing.first());
    Table admin(env.database(), QStringLiteral("HkpAdmin"));
    QVERIFY(!admin.first());
}

void TestSubsWindow::monthTwoAheadRevertsList()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmSubs window(env.database());
    window.show();
    // The list's index is the month less one, so 3 is April. Index 5, June, is two months ahead
    // and refused, and the list goes back to April.
    QCOMPARE(window.monthList()->currentIndex(), 3);  // April
    window.monthList()->setCurrentIndex(5);
    // activated is emitted by hand because setCurrentIndex alone emits only currentIndexChanged,
    // and the window acts on activated.
    Q_EMIT window.monthList()->activated(5);
    QCOMPARE(window.monthList()->currentIndex(), 3);
    QCOMPARE(messenger.texts(QStringLiteral("information")),
             QStringList{"Cannot enter subs more than 1 month ahead."});
    window.monthList()->setCurrentIndex(4);
    Q_EMIT window.monthList()->activated(4);
    // May, one month ahead, is accepted and reaches the register.
    QCOMPARE(window.subs().month(), 5);
}

// 10.005 typed is 10.01 from the moment it is typed: the member's
// subscriptions to date, the history and the ledger entry all take the same
// pence (added unrounded to 100.00, it would have made 110.00 while the
// ledger took 10.01).
void TestSubsWindow::typedAmountKeptToThePenny()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    {
        Table members(env.database(), QStringLiteral("Members"));
        QVERIFY(members.findKey({1}));
        members.edit();
        // Brown's subscriptions to date start at 100.00 for this test.
        members.setValue("MEM_TOT_SUBS_TO_DATE", 100.0);
        members.post();
    }
    programSettings().aggregateSubs = false;
    programSettings().brokerageToAdmin = false;
    TfrmSubs window(env.database());
    window.show();
    typeAmount(window.grid(), 0, QStringLiteral("10.005"));
    // The typed 10.005 is held as 10.01 straight away.
    QCOMPARE(window.grid()->model()->index(0, 4).data().toString(), QStringLiteral("10.01"));
    messenger.answer({Messenger::Answer::Yes});
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);

    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.findKey({1}));
    // 100.00 + 10.01 = 110.01, the same pence as the single ledger entry. With no brokerage there
    // is no second entry.
    QCOMPARE(members.asFloat("MEM_TOT_SUBS_TO_DATE"), 110.01);
    Table dealing(env.database(), QStringLiteral("HkpAcct"));
    QVERIFY(dealing.first());
    QCOMPARE(dealing.asString("HKP_TITLE"), QStringLiteral("Subs 04/05: A.Brown"));
    QCOMPARE(dealing.asFloat("HKP_AMOUNT"), 10.01);
    QVERIFY(!dealing.next());
}

// "1,000" is read as the grid reads it.
void TestSubsWindow::defaultAmountWithThousandsGrouped()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmSubs window(env.database());
    window.show();
    // "1,000.004" reads as 1000.004, with the comma as a thousands separator, and rounds to
    // 1000.00 at the penny. It is applied to every member with no message.
    window.amountBox()->setText(QStringLiteral("1,000.004"));
    QTest::mouseClick(window.applyButton(), Qt::LeftButton);
    QVERIFY(messenger.entries().isEmpty());
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("10 0 1000"));
    QCOMPARE(memberFigures(env.database(), 2), QStringLiteral("20 0 1000"));
}

void TestSubsWindow::allocatedMonthAsksFirst_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<Messenger::Answer>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("brownAfter");
    const QString march = QStringLiteral("March, 2005 was already allocated. Allocate again?");
    // In each row Brown has 2.00 typed. Allocated, that buys one unit at 200p, giving "11 2 0",
    // while a declined allocation leaves "10 0 2". For April the single No answers the ledger
    // question. For March a No stops at the confirmation, while Yes then No confirms and declines
    // the ledgers. January, before March, is asked about too.
    QTest::newRow("a month not yet allocated") << 4 << QList<Messenger::Answer>{Messenger::Answer::No}
                                               << QStringList() << "11 2 0";
    QTest::newRow("the month allocated last, not again") << 3 << QList<Messenger::Answer>{Messenger::Answer::No}
                                                          << QStringList{march} << "10 0 2";
    QTest::newRow("the month allocated last, again")
        << 3 << QList<Messenger::Answer>{Messenger::Answer::Yes, Messenger::Answer::No} << QStringList{march}
        << "11 2 0";
    QTest::newRow("an earlier month") << 1 << QList<Messenger::Answer>{Messenger::Answer::No}
                                      << QStringList{"January, 2005 was already allocated. Allocate again?"}
                                      << "10 0 2";
}

// The window fills in the regular amounts each time it opens: a month
// already allocated is allocated again only when the treasurer says so.
void TestSubsWindow::allocatedMonthAsksFirst()
{
    QFETCH(int, month);
    QFETCH(QList<Messenger::Answer>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QString, brownAfter);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmSubs window(env.database());
    window.show();
    typeAmount(window.grid(), 0, QStringLiteral("2"));
    window.monthList()->setCurrentIndex(month - 1);
    Q_EMIT window.monthList()->activated(month - 1);
    // Answers are queued before the click, so each prompt takes the next one in turn.
    for (Messenger::Answer answer : answers)
        messenger.answer({answer});
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);
    QCOMPARE(messenger.texts(QStringLiteral("confirm")), questions);
    QCOMPARE(memberFigures(env.database(), 1), brownAfter);
}

// May lies beyond the tax year: the year's shares must be kept before the
// next year starts, and the settings file cannot be written.
void TestSubsWindow::failedYearEndSaveSaysSubsNotAllocated()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmSubs window(env.database());
    window.show();
    typeAmount(window.grid(), 0, QStringLiteral("2"));
    // Index 4 is May, beyond the tax year ending 5 April 2005.
    window.monthList()->setCurrentIndex(4);
    Q_EMIT window.monthList()->activated(4);
    // A directory made at the settings file's path stops the file being written, so saving the
    // year's apportionment fails.
    QVERIFY(QDir().mkpath(iniFilePath()));  // a folder where the file should be
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);

    const QStringList warnings = messenger.texts(QStringLiteral("warning"));
    // Two warnings are expected: the save error first, then the notice that the month was not
    // allocated.
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings[0].startsWith(QStringLiteral("Error saving apportionment")), qPrintable(warnings[0]));
    QCOMPARE(warnings[1], QStringLiteral("Subscriptions for May, 2005 were not allocated: the month lies beyond the "
                                         "tax year, and the new tax year could not be started (see the message "
                                         "before). Put that right and allocate again."));
    // Brown's figures and his 2.00 pending are untouched.
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("10 0 2"));
}

// The subscriptions ("IU") and the brokerage's move to the admin ledger
// ("MI", then "EO" out of the dealing ledger) are one batch: the dealing
// ledger refusing the "EO" leaves neither ledger changed.
void TestSubsWindow::ledgerEntriesAllOrNothing()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    {
        Table globals(env.database(), QStringLiteral("Globals"));
        globals.first();
        globals.edit();
        globals.setValue("G_BUY_RATE", 1.0);
        globals.post();
    }
    usrReadGlobals(env.database());
    programSettings().aggregateSubs = true;
    programSettings().brokerageToAdmin = true;
    // Only inserts of "EO" rows into the dealing ledger are refused.
    refuseWrites(env.database(), QStringLiteral("HkpAcct"), QStringLiteral("INSERT"), QStringLiteral("NEW.HKP_TYPE = 'EO'"));
    TfrmSubs window(env.database());
    window.show();
    typeAmount(window.grid(), 0, QStringLiteral("20"));
    messenger.answer({Messenger::Answer::Yes});
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);

    // 20.00 at 1% loses 0.20, and the remaining 19.80 / 2.00 = 9.9 units leave Brown holding 19.9.
    // The members' update stands although the ledgers do not.
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("19.9 20 0"));  // the members stand
    Table dealing(env.database(), QStringLiteral("HkpAcct"));
    // Neither ledger keeps a row, not even the "IU" and "MI" that came before the refused "EO".
    QVERIFY(!dealing.first());
    Table admin(env.database(), QStringLiteral("HkpAdmin"));
    QVERIFY(!admin.first());
    const QStringList warnings = messenger.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    // The single warning names the admin-ledger entry by its title.
    QVERIFY2(warnings.first().contains(QStringLiteral("post Admin Ledger: \"04/05 Subs brok. from Deal. a/c\"")),
             qPrintable(warnings.first()));
}

void TestSubsWindow::lastAllocationShownAtOnce_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("shown");
    QTest::newRow("this month") << 4 << "April, 2005";
    // Before the month the counting starts from: nothing to credit, and the
    // month is still the last allocated.
    QTest::newRow("two months back") << 2 << "February, 2005";
}

void TestSubsWindow::lastAllocationShownAtOnce()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    {
        // A club that has never allocated.
        Table globals(env.database(), QStringLiteral("Globals"));
        globals.first();
        globals.edit();
        // Clearing both fields makes this a club that has never allocated, and the globals are
        // re-read so the window sees that.
        globals.clear("G_ALLOC_MONTH_LAST");
        globals.clear("G_ALLOC_YEAR_LAST");
        globals.post();
    }
    usrReadGlobals(env.database());
    TfrmMain frame;
    usrRegisterSubscriptionsWindow(frame);
    frame.show();
    frame.action(Command::Subscriptions)->trigger();
    auto* window = frame.findChild<TfrmSubs*>();
    QVERIFY(window);
    auto* lastAllocation = window->findChild<QLabel*>(QStringLiteral("lblLastAllocation"));
    QVERIFY(lastAllocation);
    // With no allocation yet, the label reads "None" as soon as the window opens.
    QCOMPARE(lastAllocation->text(), QStringLiteral("None"));
    QFETCH(int, month);
    window->monthList()->setCurrentIndex(month - 1);
    Q_EMIT window->monthList()->activated(month - 1);
    // Brown's 2.00 is typed after the month is chosen; the No answer declines the ledgers.
    typeAmount(window->grid(), 0, QStringLiteral("2"));
    messenger.answer({Messenger::Answer::No});
    QTest::mouseClick(window->allocateButton(), Qt::LeftButton);
    // Either month allocates Brown one unit at 200p.
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("11 2 0"));
    // The label then shows the month just allocated, February included.
    QTEST(lastAllocation->text(), "shown");
}

// QTEST_MAIN builds a QApplication here because the tests create widgets; the moc output for this
// file's Q_OBJECT class is included below.
QTEST_MAIN(TestSubsWindow)
#include "tst_subswindow.moc"
