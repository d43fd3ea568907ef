// The Withdrawals window driven offscreen: the command opens it once it is
// registered, the right-click menus follow the grid's column, "Sell All
// Units For Member" and "Copy Net Cash Due" reach the members, "Allocate
// Sale" and "Repay Cash" store them, closing with cash entered but not
// repaid asks first, and with nobody listed the focus goes on to "Close".

#include "ActionCodes.h"
#include "FailingWrites.h"
#include "Globals.h"
#include "GridKit.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "ProgramSettings.h"
#include "TfrmInput.h"
#include "TfrmMain.h"
#include "units/RegisterWithdrawals.h"
#include "units/TfrmWithdrawals.h"
#include "units/WithdrawalsModel.h"
#include "units/WithdrawalsRegister.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

void addMember(ClubDatabase& db, int id, const QString& surname, double unitsHeld, double cashDue)
{
    Table members(db, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", id);
    members.setValue("MEM_F_NAME", QStringLiteral("Alan"));
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_DATE_JOINED", QDate(2001, 1, 1));
    members.setValue("MEM_LEFT", false);
    members.setValue("MEM_TOT_UNITS_HELD", unitsHeld);
    members.setValue("MEM_CASH_DUE", cashDue);
    members.setValue("MEM_CASH_TOTAL_REPAID", 0.0);
    members.post();
}

// The club's unit value (pence) and brokerage on sales (percent), no member.
void addGlobals(ClubDatabase& db, double unitValuePence, double sellRatePercent)
{
    usrInitGlobalsTable(db, QDate(2005, 4, 20));
    {
        Table globals(db, QStringLiteral("Globals"));
        globals.first();
        globals.edit();
        globals.setValue("G_UNIT_VALUE", unitValuePence);
        globals.setValue("G_SELL_RATE", sellRatePercent);
        globals.post();
    }
    usrReadGlobals(db);
}

// Unit value 200p, 1% brokerage on sales; Brown holds 10 units, Smith 20
// and is owed 15.00.
void addClub(ClubDatabase& db)
{
    addGlobals(db, 200, 1);
    addMember(db, 1, QStringLiteral("Brown"), 10, 0);
    addMember(db, 2, QStringLiteral("Smith"), 20, 15);
}

void setUnitsHeld(ClubDatabase& db, int id, double units)
{
    Table members(db, QStringLiteral("Members"));
    QVERIFY(members.findKey({id}));
    members.edit();
    members.setValue("MEM_TOT_UNITS_HELD", units);
    members.post();
}

QStringList ledgerTitles(ClubDatabase& db, const QString& table, const char* titleField)
{
    Table ledger(db, table);
    QStringList titles;
    for (bool ok = ledger.first(); ok; ok = ledger.next())
        titles << ledger.asString(titleField);
    return titles;
}

QString memberFigures(ClubDatabase& db, int id)
{
    Table members(db, QStringLiteral("Members"));
    if (!members.findKey({id}))
        return QStringLiteral("missing");
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(members.asFloat("MEM_TOT_UNITS_HELD"))
        .arg(members.asFloat("MEM_NUM_UNITS_TO_SELL"))
        .arg(members.asFloat("MEM_CASH_DUE"))
        .arg(members.asFloat("MEM_CASH_REPAID"))
        .arg(members.asFloat("MEM_CASH_TOTAL_REPAID"));
}

QString cell(const TfrmWithdrawals& window, int row, int column)
{
    return window.grid()->model()->index(row, column).data().toString();
}

QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    if (menu)
        for (const QAction* action : menu->actions())
            texts << action->text();
    return texts;
}

// Moves the grid's cursor to the cell and picks the menu item there.
void choose(TfrmWithdrawals& window, int row, int column, const QString& item)
{
    window.grid()->setCurrentIndex(window.grid()->model()->index(row, column));
    QMenu* menu = window.menuForColumn(column);
    QVERIFY(menu);
    for (QAction* action : menu->actions())
        if (action->text() == item) {
            action->trigger();
            return;
        }
    QFAIL(qPrintable("no menu item " + item));
}

// Types the text into the grid's cell.
void type(QTableView* grid, int row, int column, const QString& text)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* box : grid->findChildren<QLineEdit*>())
        if (box->isVisible() && box->geometry().intersects(grid->visualRect(cell)))
            editor = box;
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
}

// Return in the grid's open editor; the delegate commits the text at the
// next turn of the event loop.
void enter(QTableView* grid)
{
    for (QLineEdit* box : grid->findChildren<QLineEdit*>())
        if (box->isVisible())
            QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

class TestWithdrawalsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandOpensWindowOnceRegistered();
    void menusFollowTheColumn();
    void sellAllAllocatedThenRepaid();
    void closingWithCashUnpaidAsks();
    void emptyListSendsFocusToClose();
    void namesFixedAndOnlyFiguresGrey();
    void holdingCheckedAgainWhenAllocated();
    void negativeUnitsToSellRefused();
    void brokeragePairPostedTogetherOrNotAtAll_data();
    void brokeragePairPostedTogetherOrNotAtAll();
    void cashAmountOfTheWholeHoldingSellsIt();
    void changeThenOkKeepsTheFullUnitValue();
};

void TestWithdrawalsWindow::namesFixedAndOnlyFiguresGrey()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmWithdrawals window(env.database());
    const FixedColumnsView* fixed = usrFixedColumnsOf(window.grid());
    QVERIFY(fixed);
    QCOMPARE(fixed->fixedColumns(), 3);
    const auto* delegate = qobject_cast<GridDelegate*>(window.grid()->itemDelegate());
    QList<bool> grey;
    for (int column = 0; column < WithdrawalsModel::ColumnCount; ++column)
        grey.append(delegate->isGrey(window.grid()->model()->index(0, column), window.grid()));
    // Names plain; units held, gross sale value, net cash due and total
    // repaid grey; the two typed columns plain.
    QCOMPARE(grey, (QList<bool>{false, false, true, false, true, true, false, true}));
}

void TestWithdrawalsWindow::commandOpensWindowOnceRegistered()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmMain frame;
    QVERIFY(!frame.action(Command::Withdrawals)->isEnabled());
    usrRegisterWithdrawalsWindow(frame);
    QVERIFY(frame.action(Command::Withdrawals)->isEnabled());
    frame.show();
    frame.action(Command::Withdrawals)->trigger();
    auto* window = frame.findChild<TfrmWithdrawals*>();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Withdrawals"));
    QCOMPARE(window->grid()->model()->rowCount(), 2);
    QStringList headings;
    for (int column = 0; column < window->grid()->model()->columnCount(); ++column)
        headings << window->grid()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headings, QStringList({"Member\nSurname", "First\nName", "No. Units\nHeld", "No. Units\nTo Sell",
                                    "Gross Sale\nValue", "Net Cash\nDue", "Cash\nRepaid", "Total\nRepaid"}));
    auto* unitValue = window->findChild<QLineEdit*>(QStringLiteral("edtUnitValue"));
    QVERIFY(unitValue);
    QCOMPARE(unitValue->text(), QStringLiteral("200.00"));
}

void TestWithdrawalsWindow::menusFollowTheColumn()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmWithdrawals window(env.database());
    window.show();
    for (int column = 0; column < WithdrawalsModel::ColumnCount; ++column) {
        QStringList expected;
        if (column == WithdrawalsModel::UnitsToSell)
            expected = {"Enter Cash Amount", "Sell All Units For Member"};
        else if (column == WithdrawalsModel::CashRepaid)
            expected = {"Copy Net Cash Due"};
        QCOMPARE(actionTexts(window.menuForColumn(column)), expected);
    }
    // A right-click on a cell moves the cursor there and opens its menu.
    const QModelIndex cashRepaid = window.grid()->model()->index(1, WithdrawalsModel::CashRepaid);
    const QPoint where = window.grid()->visualRect(cashRepaid).center();
    Q_EMIT window.grid()->customContextMenuRequested(where);
    QCOMPARE(window.grid()->currentIndex(), cashRepaid);
    QMenu* menu = window.menuForColumn(WithdrawalsModel::CashRepaid);
    QTRY_VERIFY(menu->isVisible());
    menu->close();

    // Enter Cash Amount asks through the window's prompt; the test answers.
    window.withdrawals().setCashAmountPrompt([](QString& text) {
        text = QStringLiteral("19.80");
        return true;
    });
    choose(window, 0, WithdrawalsModel::UnitsToSell, QStringLiteral("Enter Cash Amount"));
    QCOMPARE(cell(window, 0, WithdrawalsModel::UnitsToSell), QStringLiteral("10.00"));
    QCOMPARE(cell(window, 0, WithdrawalsModel::GrossSaleValue), QStringLiteral("20.00"));
}

void TestWithdrawalsWindow::sellAllAllocatedThenRepaid()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmWithdrawals window(env.database());
    window.show();
    choose(window, 1, WithdrawalsModel::UnitsToSell, QStringLiteral("Sell All Units For Member"));
    QCOMPARE(cell(window, 1, WithdrawalsModel::UnitsToSell), QStringLiteral("20.00"));
    QCOMPARE(cell(window, 1, WithdrawalsModel::GrossSaleValue), QStringLiteral("40.00"));
    QCOMPARE(memberFigures(env.database(), 2), QStringLiteral("20 20 15 0 0"));
    // Brown's units typed and still in the editor when "Allocate Sale" is pressed.
    type(window.grid(), 0, WithdrawalsModel::UnitsToSell, QStringLiteral("2.5"));

    messenger.answer({Messenger::Answer::No});  // "Update Accounting Ledgers?" unticked
    messenger.answer({Messenger::Answer::No});  // Smith, who sold all his units, is not marked as left
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);

    // Smith: 40.00 less 0.40 added to his 15.00; Brown: 5.00 less 0.05.
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("7.5 0 4.95 0 0"));
    QCOMPARE(memberFigures(env.database(), 2), QStringLiteral("0 0 54.6 0 0"));
    QCOMPARE(cell(window, 1, WithdrawalsModel::NetCashDue), QStringLiteral("54.60"));
    QCOMPARE(messenger.texts(QStringLiteral("text")),
             QStringList{"Withdrawal Allocation Summary\nNet withdrawals allocated : 44.55\n"
                         "Total units sold          : 22.50\nTotal brokerage deducted  : 0.45"});

    choose(window, 1, WithdrawalsModel::CashRepaid, QStringLiteral("Copy Net Cash Due"));
    QCOMPARE(cell(window, 1, WithdrawalsModel::CashRepaid), QStringLiteral("54.60"));
    messenger.answer({Messenger::Answer::Yes});  // the repayment's ledger entries
    QTest::mouseClick(window.repayButton(), Qt::LeftButton);

    QCOMPARE(memberFigures(env.database(), 2), QStringLiteral("0 0 0 0 54.6"));
    QCOMPARE(cell(window, 1, WithdrawalsModel::TotalRepaid), QStringLiteral("54.60"));
    Table dealing(env.database(), QStringLiteral("HkpAcct"));
    QVERIFY(dealing.first());
    QCOMPARE(dealing.asString("HKP_TITLE"), QStringLiteral("A.Smith cash repaid"));
    QVERIFY(!dealing.next());
}

void TestWithdrawalsWindow::closingWithCashUnpaidAsks()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmMain frame;
    usrRegisterWithdrawalsWindow(frame);
    frame.show();
    frame.action(Command::Withdrawals)->trigger();
    QPointer<TfrmWithdrawals> window = frame.findChild<TfrmWithdrawals*>();
    QVERIFY(window);
    type(window->grid(), 0, WithdrawalsModel::CashRepaid, QStringLiteral("3"));

    messenger.answer({Messenger::Answer::No});
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("10 0 0 3 0"));  // the typed figure was written first

    messenger.answer({Messenger::Answer::Yes});
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QCOMPARE(messenger.texts(QStringLiteral("confirm")),
             QStringList(2, QStringLiteral("There is outstanding cash to be repaid.  Exit anyway?")));
}

void TestWithdrawalsWindow::emptyListSendsFocusToClose()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    usrInitGlobalsTable(env.database(), QDate(2005, 4, 20));
    TfrmWithdrawals window(env.database());
    window.show();
    QApplication::setActiveWindow(&window);
    window.grid()->setFocus();
    QCOMPARE(QApplication::focusWidget(), window.closeButton());
}

// Units to sell are kept between sessions: a holding that fell since they
// were entered stops the whole sale, naming the member, and nobody is sold.
void TestWithdrawalsWindow::holdingCheckedAgainWhenAllocated()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmWithdrawals window(env.database());
    window.show();
    choose(window, 1, WithdrawalsModel::UnitsToSell, QStringLiteral("Sell All Units For Member"));
    // Brown's units typed and still in the editor when "Allocate Sale" is pressed.
    type(window.grid(), 0, WithdrawalsModel::UnitsToSell, QStringLiteral("4"));
    // A negative subscription for each, after the units to sell were entered.
    setUnitsHeld(env.database(), 1, 3);
    setUnitsHeld(env.database(), 2, 8);

    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);

    QCOMPARE(messenger.texts(QStringLiteral("information")),
             QStringList{"Sale not allocated: units to sell must be between 0 and the current holding.\r\n"
                         "\"Brown, Alan\" - 4.00 units to sell, 3.00 held\r\n"
                         "\"Smith, Alan\" - 20.00 units to sell, 8.00 held"});
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("3 4 0 0 0"));
    QCOMPARE(memberFigures(env.database(), 2), QStringLiteral("8 20 15 0 0"));
    QVERIFY(messenger.texts(QStringLiteral("text")).isEmpty());  // no summary: nothing was sold
    QCOMPARE(cell(window, 1, WithdrawalsModel::UnitsHeld), QStringLiteral("8.00"));
}

void TestWithdrawalsWindow::negativeUnitsToSellRefused()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    TfrmWithdrawals window(env.database());
    window.show();
    type(window.grid(), 0, WithdrawalsModel::UnitsToSell, QStringLiteral("-2"));
    enter(window.grid());
    QCOMPARE(messenger.texts(QStringLiteral("information")),
             QStringList{"\"Brown, Alan\" - Cannot sell a negative number of units."});
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("10 0 0 0 0"));
}

void TestWithdrawalsWindow::brokeragePairPostedTogetherOrNotAtAll_data()
{
    QTest::addColumn<bool>("adminRefuses");
    QTest::newRow("both ledgers take their entry") << false;
    QTest::newRow("the admin ledger cannot be written") << true;
}

// The brokerage leaves the dealing ledger ("EO") only if it reaches the
// admin ledger ("MI").
void TestWithdrawalsWindow::brokeragePairPostedTogetherOrNotAtAll()
{
    QFETCH(bool, adminRefuses);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    programSettings().brokerageToAdmin = true;
    if (adminRefuses)
        refuseWrites(env.database(), QStringLiteral("HkpAdmin"), QStringLiteral("INSERT"));
    TfrmWithdrawals window(env.database());
    window.show();
    choose(window, 1, WithdrawalsModel::UnitsToSell, QStringLiteral("Sell All Units For Member"));
    messenger.answer({Messenger::Answer::Yes});  // "Update Accounting Ledgers?" left ticked
    messenger.answer({Messenger::Answer::No});   // he is not marked as left
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);

    QCOMPARE(memberFigures(env.database(), 2), QStringLiteral("0 0 54.6 0 0"));  // the sale stands either way
    const QStringList dealing = ledgerTitles(env.database(), QStringLiteral("HkpAcct"), "HKP_TITLE");
    const QStringList admin = ledgerTitles(env.database(), QStringLiteral("HkpAdmin"), "HKAD_TITLE");
    if (adminRefuses) {
        QVERIFY(dealing.isEmpty());
        QVERIFY(admin.isEmpty());
        const QStringList warnings = messenger.texts(QStringLiteral("warning"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(
                     "An error occurred whilst updating the ledgers: none of these entries was made.\r\n"
                     "post Dealing Ledger: \"A.Smith w/d brok. to Admin a/c\""),
                 qPrintable(warnings.first()));
        QVERIFY(warnings.first().contains("post Admin Ledger: \"A.Smith w/d brok. from Deal. a/c\""));
    } else {
        QCOMPARE(dealing, QStringList{"A.Smith w/d brok. to Admin a/c"});
        QCOMPARE(admin, QStringList{"A.Smith w/d brok. from Deal. a/c"});
        QVERIFY(messenger.texts(QStringLiteral("warning")).isEmpty());
    }
}

// At 60.9377p a hundredth of a unit is worth less than a penny: asking for
// exactly what the whole holding nets sells the whole holding.
void TestWithdrawalsWindow::cashAmountOfTheWholeHoldingSellsIt()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addGlobals(env.database(), 60.9377, 0);
    addMember(env.database(), 1, QStringLiteral("Brown"), 248.33, 0);
    TfrmWithdrawals window(env.database());
    window.show();
    window.withdrawals().setCashAmountPrompt([](QString& text) {
        text = QStringLiteral("151.33");
        return true;
    });
    choose(window, 0, WithdrawalsModel::UnitsToSell, QStringLiteral("Enter Cash Amount"));
    QVERIFY(messenger.texts(QStringLiteral("warning")).isEmpty());
    QCOMPARE(cell(window, 0, WithdrawalsModel::UnitsToSell), QStringLiteral("248.33"));
    messenger.answer({Messenger::Answer::No});
    messenger.answer({Messenger::Answer::No});  // he is not marked as left
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("0 0 151.33 0 0"));
}

// The box shows 123.46 while sales run at 123.4567: "Change" then OK on the
// figure as shown prices the sale at the club's value still.
void TestWithdrawalsWindow::changeThenOkKeepsTheFullUnitValue()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addGlobals(env.database(), 123.4567, 1.25);
    addMember(env.database(), 1, QStringLiteral("Brown"), 1000, 0);
    TfrmWithdrawals window(env.database());
    window.show();
    QPushButton* change = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Change"))
            change = button;
    QVERIFY(change);
    bool answered = false;
    QTimer::singleShot(0, [&] {
        answered = frmInput().isVisible();
        QTest::mouseClick(frmInput().okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(change, Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("edtUnitValue"))->text(), QStringLiteral("123.46"));

    choose(window, 0, WithdrawalsModel::UnitsToSell, QStringLiteral("Sell All Units For Member"));
    messenger.answer({Messenger::Answer::No});
    messenger.answer({Messenger::Answer::No});  // he is not marked as left
    QTest::mouseClick(window.allocateButton(), Qt::LeftButton);
    // 1,234.57 gross less 15.43 brokerage; at 123.46 it would be 1,219.17.
    QCOMPARE(memberFigures(env.database(), 1), QStringLiteral("0 0 1219.14 0 0"));
}

QTEST_MAIN(TestWithdrawalsWindow)
#include "tst_withdrawalswindow.moc"
