// The competition window driven offscreen through the main window's menu:
// the prices page opening on the month after the last price with only that
// column open for typing, one window turned from page to page with its
// caption, shares added through the dialog up to 30 and the 31st refused
// before it opens, a new competition refused while a window is open; and the
// dialog's checks on OK.

#include "CompFixtures.h"
#include "DateBox.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "competition/CompModels.h"
#include "competition/CompetitionShares.h"
#include "competition/CompetitionState.h"
#include "competition/RegisterCompetition.h"
#include "competition/TfrmCompDtl.h"
#include "competition/TfrmCompNew.h"
#include "shell/GridKit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace comp_test;

namespace {

// Returns the main window's child tagged Competition as the details window, or null if it is
// another type, since qobject_cast gives null on a type mismatch; callers QVERIFY the result
// before using it.
TfrmCompDtl* competitionWindow(const TfrmMain& w)
{
    return qobject_cast<TfrmCompDtl*>(w.childWindow(WindowTag::Competition));
}

// Fills the dialog that is about to come up and presses OK, once for each
// set of texts in turn (a refused OK leaves the dialog up for the next).
void answerShareDialog(const QList<std::pair<QString, QString>>& tries, QStringList& captions)
{
    // The zero timer must be queued just before the click that opens the dialog: the modal dialog
    // runs its own event loop, and the timer fires inside it once the dialog is the active modal
    // widget. The captions list is captured by reference and outlives the timer, because the click
    // only returns after the dialog closes.
    QTimer::singleShot(0, [tries, &captions] {
        // If no TfrmCompNew is up when the timer fires, nothing is filled in and the captions stay
        // empty, so the caller's comparison of captions fails.
        auto* dialog = qobject_cast<TfrmCompNew*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        captions << dialog->windowTitle();
        for (const auto& [name, price] : tries) {
            dialog->shareNameBox()->setText(name);
            dialog->priceBox()->setText(price);
            dialog->okButton()->click();
            // An accepted OK hides the dialog, so the remaining tries are not used.
            if (!dialog->isVisible())
                return;
        }
        // When every try was refused, rejecting ends the modal loop, so the caller's click returns
        // instead of waiting for input that never comes.
        dialog->reject();
    });
}

}  // namespace

class TestCompWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so a report month chosen by one test cannot carry into the
    // next.
    void init() { usrCompState() = CompetitionState(); }
    void pricesPageOnTheMonthAfterTheLastPrice();
    void oneWindowTurnedToItsPages();
    void sharesUpToThirty();
    void newCompetitionRefusedWhileWindowOpen();
    void entriesTypedInPlace();
    void dialogChecks_data();
    void dialogChecks();
    void entryFormClosingDateTyped_data();
    void entryFormClosingDateTyped();
};

void TestCompWindow::pricesPageOnTheMonthAfterTheLastPrice()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    // Both shares have prices for January to March only, so the prices page should open on April.
    // The figures asserted below fit a £1,000 stake at the starting price: Bolt at 100p is 1,000
    // shares, so 120p gives £1,200.00, and Acme at 250p is 400 shares, so March's 300p also gives
    // £1,200.00.
    addShare(db, {1, QStringLiteral("Acme"), 250, {{1, 260}, {2, 280}, {3, 300}}});
    addShare(db, {2, QStringLiteral("Bolt"), 100, {{1, 100}, {2, 105}, {3, 110}}});
    TfrmMain w;
    usrRegisterCompetition(w);
    w.show();
    QVERIFY(w.action(Command::CompetitionEnterPrices)->isEnabled());
    w.action(Command::CompetitionEnterPrices)->trigger();

    TfrmCompDtl* window = competitionWindow(w);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Enter Prices"));
    QVERIFY(qobject_cast<QMdiSubWindow*>(window->parentWidget())->isMaximized());
    QCOMPARE(window->monthList()->currentText(), QStringLiteral("April"));
    QCOMPARE(window->orderList()->currentText(), QStringLiteral("Number"));
    QTableView* grid = window->pricesGrid();
    // The grid keeps four columns fixed to the left of the month columns.
    QCOMPARE(usrFixedColumnsOf(grid)->fixedColumns(), 4);
    const auto* delegate = qobject_cast<GridDelegate*>(grid->itemDelegate());
    const int april = CompPricesModel::columnOfMonth(4);
    QCOMPARE(grid->currentIndex().column(), april);
    // Checks all twelve month columns of the first row: April is the only editable one and the
    // only one not drawn grey.
    for (int month = 1; month <= 12; ++month) {
        const QModelIndex cell = grid->model()->index(0, CompPricesModel::columnOfMonth(month));
        QCOMPARE(bool(cell.flags() & Qt::ItemIsEditable), month == 4);
        QCOMPARE(delegate->isGrey(cell, grid), month != 4);
    }
    QVERIFY(!(grid->model()->index(0, CompPricesModel::Name).flags() & Qt::ItemIsEditable));

    // A price typed into April is stored and the share valued at once.
    grid->setFocus();
    // Row 1 is Bolt, share 2, because the list is in Number order.
    grid->setCurrentIndex(grid->model()->index(1, april));
    grid->edit(grid->currentIndex());
    // The delegate's editor is created under the viewport, which is where findChild looks for it.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("120"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate stores the text on its next turn
    // April's price is stored in the share's CS_PRICE_04 field.
    QCOMPARE(shareField(db, 2, QStringLiteral("CS_PRICE_04")).toDouble(), 120.00);
    QCOMPARE(shareField(db, 2, QStringLiteral("CS_VALUE_CURRENT")).toDouble(), 1200.00);
    QCOMPARE(grid->model()->index(1, CompPricesModel::CurrentValue).data().toString(), QStringLiteral("1,200.00"));

    // Another month: its column becomes the one to type in.
    window->monthList()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which comes only from user interaction, so the test
    // emits it itself. Index 2 is March, and the report month becomes 3.
    Q_EMIT window->monthList()->activated(2);
    QCOMPARE(window->session().reportMonth(), 3);
    QCOMPARE(grid->currentIndex().column(), CompPricesModel::columnOfMonth(3));
    QVERIFY(grid->model()->index(0, CompPricesModel::columnOfMonth(3)).flags() & Qt::ItemIsEditable);
    QVERIFY(!(grid->model()->index(0, april).flags() & Qt::ItemIsEditable));
    // Row 0 is Acme, now valued at its March price of 300p.
    QCOMPARE(grid->model()->index(0, CompPricesModel::CurrentValue).data().toString(), QStringLiteral("1,200.00"));
    QVERIFY(messages.entries().isEmpty());
}

void TestCompWindow::oneWindowTurnedToItsPages()
{
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmMain w;
    usrRegisterCompetition(w);
    w.show();
    const QList<std::pair<Command, QString>> pages{{Command::CompetitionShares, "Shares and Starting Prices"},
                                                   {Command::CompetitionEntries, "Entries"},
                                                   {Command::CompetitionEnterPrices, "Enter Prices"}};
    for (const auto& [command, caption] : pages) {
        w.action(command)->trigger();
        // Each command turns the same window to another page rather than opening a second
        // sub-window, so the caption changes but the count stays at one.
        QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* sub = w.mdiArea()->subWindowList().front();
        QCOMPARE(sub->windowTitle(), caption);
        QVERIFY(sub->isMaximized());
        // Only the prices page chooses the report month.
        QCOMPARE(usrCompState().reportMonthChosen, command == Command::CompetitionEnterPrices);
    }
    // With no shares the grid hands the focus on to the page's Close.
    TfrmCompDtl* window = competitionWindow(w);
    w.action(Command::CompetitionEntries)->trigger();
    // Page index 2 is the entries page.
    QCOMPARE(window->pages()->currentIndex(), 2);
    // The main window is made active so that the focus request below takes effect offscreen.
    QApplication::setActiveWindow(&w);
    window->entriesGrid()->setFocus();
    // There are no shares, so the empty grid gives the focus to btnClose3 on its page.
    QCOMPARE(QApplication::focusWidget(), window->button(QStringLiteral("btnClose3")));
}

void TestCompWindow::sharesUpToThirty()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    TfrmMain w;
    usrRegisterCompetition(w);
    w.show();
    w.action(Command::CompetitionShares)->trigger();
    TfrmCompDtl* window = competitionWindow(w);
    QPushButton* add = window->button(QStringLiteral("btnAddShare"));

    // Through the dialog: a starting price of 0 is refused, 250p accepted.
    QStringList captions;
    // The first try, price 0, is refused with a message and leaves the dialog up. The second try,
    // 250, is accepted.
    answerShareDialog({{QStringLiteral("Acme"), QStringLiteral("0")}, {QStringLiteral("Acme"), QStringLiteral("250")}},
                      captions);
    add->click();
    // A single caption shows the dialog came up once, for both tries.
    QCOMPARE(captions, QStringList{QStringLiteral("New Competition Share")});
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Invalid value for Starting price\r\nEnter a price greater than 0.")});
    QCOMPARE(window->sharesGrid()->model()->rowCount(), 1);
    QCOMPARE(window->sharesGrid()->model()->index(0, CompSharesModel::StartPrice).data().toString(), QStringLiteral("250.00"));
    // A 250p starting price gives 400 shares at the start.
    QCOMPARE(shareField(db, 1, QStringLiteral("CS_SHR_START_NUM")).toDouble(), 400.00);

    // The rest answered directly, up to thirty.
    int asked = 0;
    // The asker replaces the dialog. It fills in the name and price and returns true to accept.
    // The first call raises asked to 1 and names "Share 2", so the names run on from Acme as share
    // 1.
    window->session().setShareAsker([&asked](bool, QString& name, double& price) {
        name = QStringLiteral("Share %1").arg(++asked + 1);
        price = 100;
        return true;
    });
    // Twenty-nine clicks take the list from 1 share to 30.
    for (int i = 2; i <= 30; ++i)
        add->click();
    QCOMPARE(window->sharesGrid()->model()->rowCount(), 30);
    messages.clear();
    add->click();
    // The 31st click is refused before the asker is called, so asked stays at 29 and nothing is
    // written.
    QCOMPARE(asked, 29);
    QCOMPARE(usrCompShareCount(db), 30);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("You cannot enter more than 30 competition shares.")});
}

void TestCompWindow::newCompetitionRefusedWhileWindowOpen()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    addShare(db, {1, QStringLiteral("Acme"), 250, {}});
    TfrmMain w;
    usrRegisterCompetition(w);
    w.show();
    w.action(Command::CompetitionEntries)->trigger();
    // With the entries window open, the new competition is refused and the existing share is kept.
    w.action(Command::CompetitionNew)->trigger();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Please close all windows before starting a new competition.")});
    QCOMPARE(usrCompShareCount(db), 1);

    w.mdiArea()->closeAllSubWindows();
    QVERIFY(!w.hasChildWindow());
    messages.clear();
    // Two Yes answers are queued, one for each question the new-competition command asks before
    // clearing the old data.
    messages.answer({Messenger::Answer::Yes, Messenger::Answer::Yes});
    w.action(Command::CompetitionNew)->trigger();
    QCOMPARE(messages.texts("information"), QStringList{QStringLiteral("Old competition data has been cleared.")});
    QCOMPARE(usrCompShareCount(db), 0);
}

// A new entry's "Share 1" cell is current; Enter stores a number and moves
// on; a number the entry check refuses leaves the slot empty.
void TestCompWindow::entriesTypedInPlace()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    addShare(db, {1, QStringLiteral("Acme"), 250, {}});
    addShare(db, {2, QStringLiteral("Bolt"), 100, {}});
    TfrmMain w;
    usrRegisterCompetition(w);
    w.show();
    w.action(Command::CompetitionEntries)->trigger();
    TfrmCompDtl* window = competitionWindow(w);
    // The competitor asker supplies the name instead of showing the dialog.
    window->session().setCompetitorAsker([](QString& name) {
        name = QStringLiteral("Archer, Ann");
        return true;
    });
    window->button(QStringLiteral("btnAddCompetitor"))->click();
    QTableView* grid = window->entriesGrid();
    QCOMPARE(grid->model()->rowCount(), 1);
    // After the competitor is added, the first share slot of the new entry is the current cell.
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, CompEntriesModel::FirstShare));

    // Each call edits the current cell, types the text and presses Return. Flushing deferred
    // deletes removes the closed editor, so the next findChild finds the new editor and not the
    // old one.
    const auto type = [grid](const QString& text) {
        grid->edit(grid->currentIndex());
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
    };
    // Share 2 typed into slot 1 is stored, and the current cell moves on to slot 2.
    type(QStringLiteral("2"));
    QCOMPARE(grid->currentIndex().column(), CompEntriesModel::FirstShare + 1);
    // Share 2 again, typed into slot 2, is refused as a share already in the entry, and the slot
    // stays null and blank.
    type(QStringLiteral("2"));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("This share is already used in this entry.")});
    const qint64 entry = window->session().entries().front().id;
    QCOMPARE(entryField(db, entry, QStringLiteral("CE_SHR1_ID")).toInt(), 2);
    QVERIFY(entryField(db, entry, QStringLiteral("CE_SHR2_ID")).isNull());
    QCOMPARE(grid->model()->index(0, CompEntriesModel::FirstShare + 1).data().toString(), QString());
    // The entry's value stays 0, as neither share has a price yet.
    QCOMPARE(entryField(db, entry, QStringLiteral("CE_VALUE")).toDouble(), 0.00);
}

void TestCompWindow::dialogChecks_data()
{
    QTest::addColumn<int>("use");
    QTest::addColumn<QString>("first");   // share name, or new shares
    QTest::addColumn<QString>("second");  // starting price, or old shares
    QTest::addColumn<QString>("message"); // empty: accepted
    // The dialog use is passed as an int in the data table and cast back to CompDialogUse in
    // dialogChecks.
    const int add = int(CompDialogUse::AddShare);
    const int edit = int(CompDialogUse::EditShare);
    const int scrip = int(CompDialogUse::Scrip);
    QTest::newRow("share accepted") << add << "Acme" << "250" << "";
    QTest::newRow("blank name") << add << "   " << "250" << "Invalid value for Share name\r\nEnter a share name.";
    QTest::newRow("price not a number") << edit << "Acme" << "25p" << "Invalid value for Starting price\r\nEnter a number.";
    QTest::newRow("price of 0") << add << "Acme" << "0" << "Invalid value for Starting price\r\nEnter a price greater than 0.";
    // 0.004 counts as 0 once rounded, so it is refused like a price of 0.
    QTest::newRow("price rounds to 0") << edit << "Acme" << "0.004" << "Invalid value for Starting price\r\nEnter a price greater than 0.";
    QTest::newRow("negative price") << add << "Acme" << "-5" << "Invalid value for Starting price\r\nEnter a price greater than 0.";
    QTest::newRow("scrip accepted") << scrip << "2" << "1" << "";
    // Scrip share counts must be whole numbers, so 1.5 is refused as not a number.
    QTest::newRow("scrip not whole") << scrip << "1.5" << "1" << "Invalid value for scrip adjustment\r\nEnter a number.";
    QTest::newRow("scrip empty") << scrip << "2" << "" << "Invalid value for scrip adjustment\r\nEnter a number.";
    // A zero new count and a negative old count, in the last row, get the same message.
    QTest::newRow("scrip 0 new") << scrip << "0" << "1" << "Invalid value for scrip adjustment\r\nZeros or negative values are not valid.";
    // For AddCompetitor the texts are unused; with no competitor chosen, OK is refused.
    QTest::newRow("no competitor chosen") << int(CompDialogUse::AddCompetitor) << "" << ""
                                          << "Invalid value for Competitor name\r\nSelect competitor's name.";
    QTest::newRow("scrip negative old") << scrip << "1" << "-2" << "Invalid value for scrip adjustment\r\nZeros or negative values are not valid.";
}

void TestCompWindow::dialogChecks()
{
    QFETCH(int, use);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    TestEnvironment env;
    RecordingMessenger messages;
    // The dialog is not shown. The competitor list holds one name, but none is selected at first.
    TfrmCompNew dialog(CompDialogUse(use), nullptr, {QStringLiteral("Archer, Ann")});
    if (CompDialogUse(use) == CompDialogUse::AddCompetitor) {
        QCOMPARE(dialog.competitorBox()->currentIndex(), -1);
    } else if (CompDialogUse(use) == CompDialogUse::Scrip) {
        dialog.newSharesBox()->setText(first);
        dialog.oldSharesBox()->setText(second);
    } else {
        dialog.shareNameBox()->setText(first);
        dialog.priceBox()->setText(second);
    }
    dialog.okButton()->click();
    // OK is accepted exactly when the row expects no message.
    QCOMPARE(dialog.result() == QDialog::Accepted, message.isEmpty());
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestCompWindow::entryFormClosingDateTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QDate>("closing");
    QTest::newRow("a date, into the empty box") << "31/01/2027" << true << QDate(2027, 1, 31);
    // An empty box is accepted and gives a null date.
    QTest::newRow("left empty") << "" << true << QDate();
    // 31 February does not exist, so the dialog stays open with a message.
    QTest::newRow("no such day") << "31/02/2027" << false << QDate();
}

// The entry form's closing date is typed into an empty box whole (its first
// digit kept); one that does not exist keeps the dialog open, told about.
void TestCompWindow::entryFormClosingDateTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QDate, closing);
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmCompNew dialog(CompDialogUse::EntryForm);
    // The dialog is shown and exposed so that focus and the typed keys reach the date box.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    DateBox* box = dialog.closingDateBox();
    box->setFocus();
    QTest::keyClicks(box, typed);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // The text stays exactly as typed, including its first digit, whether or not it was accepted.
    QCOMPARE(box->text(), typed);
    QCOMPARE(box->value(), closing);
    QCOMPARE(messages.texts(), accepted ? QStringList() : QStringList{"\"31/02/2027\" is not a valid date."});
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestCompWindow)
#include "tst_compwindow.moc"
