// The asset window and the share transaction dialog: what the grids show of
// the register's rows, that the window's buttons, tabs, choice and notes box
// reach the register (whose commands tst_assets_register tests without a
// window), that nothing in the grids is clipped, the dialog's checks and the
// rebase box, and the menu commands the window hands the main window.

#include "DateBox.h"
#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "portfolio/AssetModels.h"
#include "portfolio/RegisterAssets.h"
#include "portfolio/ShareStatus.h"
#include "portfolio/TfrmAssetTrans.h"
#include "portfolio/TfrmAssets.h"
#include "shell/GridKit.h"
#include "shell/ActionCodes.h"
#include "shell/TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using Answer = Messenger::Answer;

namespace {

// Builds one string per column from the horizontal header text, turning each line break into '~'
// so a two-line heading compares as one string; for example "Trans.\nDate" becomes "Trans.~Date".
QStringList headings(const QAbstractItemModel* model)
{
    QStringList all;
    for (int c = 0; c < model->columnCount(); ++c)
        all << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace('\n', '~');
    return all;
}

// Gives the display text of every column in the given row, left to right; an empty cell gives an
// empty string, so the list always has one entry per column.
QStringList rowTexts(const QAbstractItemModel* model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

// Reads the first column of every row of the single-share page's list, in the model's order, which
// is the order the window lists its shares.
QStringList shareNames(TfrmAssets& w)
{
    QStringList names;
    const QAbstractItemModel* model = w.shareList()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 0).data().toString();
    return names;
}

// Clicks a share in the single-share page's list, as the treasurer does.
void chooseShare(TfrmAssets& w, const QString& name)
{
    // indexOf gives -1 when no listed share has this exact name, so the check below fails with the
    // missing name in the message instead of selecting a bad row.
    const int row = int(shareNames(w).indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    // Setting the list's current index is what moves the register to the share, as a click would;
    // the window's reactions, such as storing notes or refreshing the status boxes, follow from
    // this change.
    w.shareList()->setCurrentIndex(w.shareList()->model()->index(row, 0));
}

}  // namespace

class TestAssetsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test function in the class, so all of them share this date separator
    // override.
    void initTestCase() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void opensOnTheSingleSharePage();
    void historyHeadings_data();
    void historyHeadings();
    void historyRows();
    void listPage();
    void currentOrAllAssets();
    void commandsNeedTheSingleSharePage();
    void buttonsRunTheRegistersCommands();
    void historyTabsShowTheSelectedTransaction();
    void notesAreStored();
    void realDialogRecordsAPurchase();
    void columnsFitTheirTexts();

    void dialogPages_data();
    void dialogPages();
    void dialogChecks_data();
    void dialogChecks();
    void rebaseBoxFollowsTheDate_data();
    void rebaseBoxFollowsTheDate();
    void dialogCancelChangesNothing();

    void mainWindowCommands();

    void newShareNameTakenInAnyLetters();
    void renameFindsTheShareByItsId_data();
    void renameFindsTheShareByItsId();
};

// The threeShares fixture keeps three shares, but only Acme and Crane are listed here: the window
// starts with "current" assets chosen, and Brill appears only once "all" is chosen (see
// currentOrAllAssets).
void TestAssetsWindow::opensOnTheSingleSharePage()
{
    TestEnvironment env;
    threeShares(env.database());
    TfrmAssets w(env.database());
    QCOMPARE(w.windowTitle(), QStringLiteral("Assets"));
    QCOMPARE(w.tag(), WindowTag::Assets);
    QCOMPARE(w.pages()->currentIndex(), 0);
    QCOMPARE(w.pages()->tabText(0), QStringLiteral("&1. Single Investment"));
    QCOMPARE(w.pages()->tabText(1), QStringLiteral("&2. Investment List"));
    QCOMPARE(w.assets().historyTab(), HistoryTab::Transactions);
    QVERIFY(w.currentChoice()->isChecked());
    QCOMPARE(headings(w.shareList()->model()).first(), QStringLiteral("Investment"));
    QCOMPARE(shareNames(w), QStringList({"Acme", "Crane"}));
    // The first listed share is selected on opening, so its status boxes and notes are filled
    // without any click.
    QCOMPARE(w.assets().selectedShareId(), 1);
    QCOMPARE(w.statusBox("Name")->text(), QStringLiteral("Acme"));
    // Worked figures: 900 held at 300.00p gives 2,700.00 now; a total cost of 2,250.00 leaves a
    // gain of 450.00 and an average of 2,250 / 900 = 2.50 pounds, shown in pence as 250.00.
    QCOMPARE(w.statusBox("Holding")->text(), QStringLiteral("900"));
    QCOMPARE(w.statusBox("Price Now p.")->text(), QStringLiteral("300.00"));
    QCOMPARE(w.statusBox("Value Now")->text(), QStringLiteral("2,700.00"));
    QCOMPARE(w.statusBox("Total Cost")->text(), QStringLiteral("2,250.00"));
    QCOMPARE(w.statusBox("Gain/Loss")->text(), QStringLiteral("450.00"));
    QCOMPARE(w.statusBox("Av. Cost")->text(), QStringLiteral("250.00"));
    QCOMPARE(w.notesBox()->toPlainText(), QStringLiteral("Bought on a tip"));
    // These share commands are enabled as soon as a share is selected; the single-share-page
    // commands are checked separately in commandsNeedTheSingleSharePage.
    for (const char* caption : {"Rename", "Split / Consol.", "Rights Issue", "Bonus Issue", "Report"})
        QVERIFY2(w.button(QString::fromLatin1(caption))->isEnabled(), caption);
}

// Each row gives a history tab by its HistoryTab value, the tab's caption and its column headings,
// with '~' where the heading breaks a line; the space after the break in "Purchase~ Price (p)" is
// part of the heading text.
void TestAssetsWindow::historyHeadings_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("transactions") << int(HistoryTab::Transactions) << "Transactions"
                                  << QStringList{"Trans.~Date", "No.~Bought", "Purchase~ Price (p)", "Gross~Cost",
                                                 "No.~Sold", "Sale~Price (p)", "Net~Return", "Share~Dividend",
                                                 "Tax ~Credit"};
    QTest::newRow("reorganisations") << int(HistoryTab::ReOrganisations) << "Re-Organisations"
                                     << QStringList{"Trans.~Date", "Trans.~Type", "Extra~Shares",
                                                    "Purchase~ Price (p)", "Gross~Cost", "Re-Organisation~Ratio"};
    QTest::newRow("all entries") << int(HistoryTab::AllEntries) << "All Entries"
                                 << QStringList{"Trans.~Date", "Trans.~Type", "Bought~(Extra)", "Purch.~ Price (p)",
                                                "Gross~Cost", "No.~Sold", "Sale~Price (p)", "Net~Return",
                                                "Share~Div.", "Tax ~Credit"};
}

// An empty database is enough, since the headings and captions exist before any share is read.
void TestAssetsWindow::historyHeadings()
{
    QFETCH(int, tab);
    TestEnvironment env;
    TfrmAssets w(env.database());
    QTEST(w.historyTabs()->tabText(tab), "caption");
    QTEST(headings(w.historyView(HistoryTab(tab))->model()), "expected");
}

void TestAssetsWindow::historyRows()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // Each entry is a date, a type letter and its figures, separated by semicolons; from the rows
    // below, P and R take number, cost and price, D takes dividend and tax credit, S takes number,
    // return and price, and C and B take the extra shares, negative for a consolidation.
    const QList<qint64> ids = addHistory(
        db, 1,
        QStringLiteral("2024-01-10 P 1000 2500.5 250.05; 2024-02-01 D 1045.5 5.06; 2024-03-01 S 1500 4310 287.33; "
                       "2024-04-01 C 1000; 2024-05-01 C -500; 2024-06-01 R 250 300 120; 2024-07-01 B 100; "
                       "2024-08-01 C 99900"));
    // Ratios are written against the entries' ids; a pair (a, b) is shown as "a for b", for
    // example (1, 3) on the consolidation reads "1 for 3". The bonus issue, ids[6], gets no ratio.
    appRatioWrite(QString::number(ids[3]), 2, 1);
    appRatioWrite(QString::number(ids[7]), 1000000, 1);
    appRatioWrite(QString::number(ids[4]), 1, 3);
    appRatioWrite(QString::number(ids[5]), 1, 4);
    // The share's status is worked out from the history just added, before the window reads it.
    usrUpdateShareStatus(db, 1);
    TfrmAssets w(db);
    // Choosing all assets lists the share whatever its holding comes to after the sale and
    // reorganisations.
    w.allChoice()->click();

    const QAbstractItemModel* all = w.historyView(HistoryTab::AllEntries)->model();
    // All eight entries appear here: P, D, S, four C and the R and B, in date order.
    QCOMPARE(all->rowCount(), 8);
    // Each row shows the figures of its type only.
    QCOMPARE(rowTexts(all, 0), QStringList({"10.01.24", "Purchase", "1,000", "250.05", "2,500.50", "", "", "", "", ""}));
    QCOMPARE(rowTexts(all, 1), QStringList({"1.02.24", "Dividend", "", "", "", "", "", "", "1,045.50", "5.06"}));
    QCOMPARE(rowTexts(all, 2), QStringList({"1.03.24", "Sale", "", "", "", "1,500", "287.33", "4,310.00", "", ""}));
    QStringList types;
    for (int r = 3; r < 7; ++r)
        types << all->index(r, 1).data().toString();
    QCOMPARE(types, QStringList({"Split", "Consol.", "Rights Iss.", "Bonus Iss."}));

    const QAbstractItemModel* reorganisations = w.historyView(HistoryTab::ReOrganisations)->model();
    // Only the five reorganisations are kept on this tab (the three splits and consolidations, the
    // rights issue and the bonus issue), so the consolidation moves to row 1.
    QCOMPARE(reorganisations->rowCount(), 5);
    QCOMPARE(rowTexts(reorganisations, 1), QStringList({"1.05.24", "Consol.", "-500", "", "", "1 for 3"}));
    QCOMPARE(rowTexts(reorganisations, 2), QStringList({"1.06.24", "Rights Iss.", "250", "120.00", "300.00", "1 for 4"}));
    // No ratio stored reads 1 for 1; a large one is written out, not in
    // exponent form.
    QCOMPARE(rowTexts(reorganisations, 3).last(), QStringLiteral("1 for 1"));
    QCOMPARE(rowTexts(reorganisations, 4), QStringList({"1.08.24", "Split", "99,900", "", "", "1000000 for 1"}));

    const QAbstractItemModel* transactions = w.historyView(HistoryTab::Transactions)->model();
    // Only the purchase, dividend and sale appear here; the sale's number, price and return fall
    // in the "No. Sold", "Sale Price" and "Net Return" columns.
    QCOMPARE(transactions->rowCount(), 3);
    QCOMPARE(rowTexts(transactions, 2), QStringList({"1.03.24", "", "", "", "1,500", "287.33", "4,310.00", "", ""}));
}

void TestAssetsWindow::listPage()
{
    TestEnvironment env;
    threeShares(env.database());
    TfrmAssets w(env.database());
    const QAbstractItemModel* list = w.investmentList()->model();
    // Unlike the history grids, the list page's dates carry the four-digit year, as in "5.01.2024"
    // below.
    QCOMPARE(headings(list), QStringList({"Investment~Name", "No.~Held", "Last~Purchase", "Average~Cost (p)",
                                          "Total~Cost", "Price~Now (p)", "Value~Now", "Overall~Gain/Loss"}));
    // Row 1 is Crane, because the current-only list holds just Acme and Crane; 2,000 held at
    // 120.00p gives a total cost of 2,400.00, the same value now, and so a gain of 0.00.
    QCOMPARE(rowTexts(list, 1),
             QStringList({"Crane", "2,000", "5.01.2024", "120.00", "2,400.00", "120.00", "2,400.00", "0.00"}));
    // Choosing a share on the list page chooses it on the single-share page.
    w.pages()->setCurrentIndex(1);
    w.investmentList()->setCurrentIndex(list->index(1, 0));
    // Crane is share 3 in the fixture, so the register's selection follows the list page's row.
    QCOMPARE(w.assets().selectedShareId(), 3);
    QCOMPARE(w.statusBox("Name")->text(), QStringLiteral("Crane"));
}

void TestAssetsWindow::currentOrAllAssets()
{
    TestEnvironment env;
    threeShares(env.database());
    TfrmAssets w(env.database());
    chooseShare(w, QStringLiteral("Crane"));
    // Switching to all assets adds Brill to both pages while keeping Crane chosen; switching back
    // drops Brill again and still keeps Crane, since Crane is held.
    w.allChoice()->click();
    QVERIFY(!w.assets().showsCurrentOnly());
    QCOMPARE(shareNames(w), QStringList({"Acme", "Brill", "Crane"}));
    QCOMPARE(w.investmentList()->model()->rowCount(), 3);
    QCOMPARE(w.assets().selectedShareId(), 3);
    w.currentChoice()->click();
    QCOMPARE(shareNames(w), QStringList({"Acme", "Crane"}));
    QCOMPARE(w.investmentList()->model()->rowCount(), 2);
    QCOMPARE(w.assets().selectedShareId(), 3);
}

void TestAssetsWindow::commandsNeedTheSingleSharePage()
{
    TestEnvironment env;
    TfrmAssets w(env.database());
    // These commands act on the chosen share, so they are enabled on the single-share page and
    // disabled on the list page; Close works on either.
    const QStringList commands{"New Asset", "Add To", "Sell", "Dividend", "Delete Asset"};
    for (const QString& caption : commands)
        QVERIFY(w.button(caption)->isEnabled());
    w.pages()->setCurrentIndex(1);
    for (const QString& caption : commands)
        QVERIFY2(!w.button(caption)->isEnabled(), qPrintable(caption));
    QVERIFY(w.button("Close")->isEnabled());
}

void TestAssetsWindow::newShareNameTakenInAnyLetters()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    TfrmAssets w(env.database());
    // The prompt fills in the typed name and returns true, as if accepted; "ACME" differs from the
    // stored "Acme" only in case.
    w.assets().setNamePrompt([](QString& name) {
        name = QStringLiteral("ACME");
        return true;
    });
    w.button("New Asset")->click();
    // The refusal quotes the stored name, not the typed one, and breaks its line with "\r\n".
    QCOMPARE(messages.texts(QStringLiteral("information")),
             QStringList{"Asset name 'Acme' already in use.\r\nCannot create duplicate."});
    // Listing all assets shows no fourth share, so the duplicate was never created.
    w.allChoice()->click();
    QCOMPARE(shareNames(w), QStringList({"Acme", "Brill", "Crane"}));
}

void TestAssetsWindow::renameFindsTheShareByItsId_data()
{
    QTest::addColumn<QStringList>("shares");      // the names of shares 1 and 2, as an older club kept them
    // The share's id, 1 or 2, which is also its place in "shares" plus one.
    QTest::addColumn<int>("renamed");             // the share chosen
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("names");       // the shares afterwards, by id
    QTest::addColumn<QStringList>("dealing");     // the dealing titles afterwards (one entry per share)
    // Two shares of one name: the one chosen is renamed, not the first of
    // that name. (The ledger keeps no link to a share: entries go by title.)
    QTest::newRow("plain rename of the second of two alike")
        << QStringList{"ZETA", "ZETA"} << 2 << "Omega"
        << "Change share name from \"ZETA\" to \"Omega\" ?\r\n(Dealing Account Ledger entries will be updated "
           "accordingly.)"
        << QStringList{"1 ZETA", "2 Omega"} << QStringList{"Omega", "Omega"};
    // A change of case onto another share's name is that share's name: the
    // merge is asked for, never a second "ZETA".
    QTest::newRow("case of the other's name")
        << QStringList{"Zeta", "ZETA"} << 1 << "ZETA"
        << "Share name \"ZETA\" already exists.\r\nMove all the transactions for \"Zeta\" to \"ZETA\" ?\r\n"
           "(Dealing Account Ledger entries will be updated accordingly.)"
        << QStringList{"2 ZETA"} << QStringList{"ZETA", "ZETA"};
}

// Each share gets one purchase of 100 and one ledger entry titled with the share's name, so the
// ledger rows can be followed through the rename by title alone.
void TestAssetsWindow::renameFindsTheShareByItsId()
{
    QFETCH(QStringList, shares);
    QFETCH(int, renamed);
    QFETCH(QString, typed);
    QFETCH(QString, question);
    QFETCH(QStringList, names);
    QFETCH(QStringList, dealing);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    // Ids 1 and 2 take the first and second names in "shares", so two shares can carry the same
    // name.
    for (int id : {1, 2}) {
        addShare(db, id, shares[id - 1]);
        addHistory(db, id, QStringLiteral("P 100 250"));
        Table ledger(db, QStringLiteral("HkpAcct"));
        ledger.insert();
        ledger.setValue("HKP_DATE", QDate(2024, 1, 1));
        ledger.setValue("HKP_TITLE", shares[id - 1]);
        ledger.setValue("HKP_TYPE", QStringLiteral("EP"));
        ledger.setValue("HKP_AMOUNT", 1.0);
        ledger.post();
    }
    TfrmAssets w(db);
    w.allChoice()->click();
    // Selecting by id picks the exact share even when both carry the same name, which is what the
    // first data row depends on.
    w.assets().selectShare(renamed);
    // The prompt returns the typed name as though the treasurer had entered it and pressed OK.
    w.assets().setRenamePrompt([typed](QString& name) {
        name = typed;
        return true;
    });
    // One "Yes" is queued for the single confirm question that the rename asks.
    messages.answer({Answer::Yes});
    w.button("Rename")->click();

    QCOMPARE(messages.texts(QStringLiteral("confirm")), QStringList{question});
    QStringList stored;
    {
        Table table(db, QStringLiteral("Shares"));
        for (bool ok = table.first(); ok; ok = table.next())
            stored << QStringLiteral("%1 %2").arg(table.asInt("SHR_ID")).arg(table.asString("SHR_NAME"));
    }
    QCOMPARE(stored, names);
    QStringList titles;
    Table ledger(db, QStringLiteral("HkpAcct"));
    for (bool ok = ledger.first(); ok; ok = ledger.next())
        titles << ledger.asString("HKP_TITLE");
    QCOMPARE(titles, dealing);
}

void TestAssetsWindow::buttonsRunTheRegistersCommands()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    TfrmAssets w(env.database());
    ScriptedDialog dialog;
    // The scripted dialog records each mode and each set of values it is shown, and hands back
    // whatever is in dialog.answer, so every button runs the register's commands without a real
    // dialog.
    w.assets().setTransactionDialog(dialog.function());

    // Selling Crane out: the window follows the register to "All Assets".
    chooseShare(w, QStringLiteral("Crane"));
    // Crane's 2,000 shares are sold for a return of 2,600; against a cost of 2,400 that leaves the
    // balance of 200.00 that the notes show below.
    dialog.answer = entered(0, {}, 2000, 130, 2600, QDate(2024, 6, 1));
    w.button("Sell")->click();
    QCOMPARE(dialog.modes, QList<AssetTransMode>{AssetTransMode::Sale});
    // Holding nothing, Crane would drop out of the current list, so the window switches to all
    // assets and keeps Crane chosen, on row 2.
    QVERIFY(w.allChoice()->isChecked());
    QCOMPARE(shareNames(w), QStringList({"Acme", "Brill", "Crane"}));
    QCOMPARE(w.shareList()->currentIndex().row(), 2);
    QCOMPARE(w.statusBox("Holding")->text(), QStringLiteral("0"));
    QCOMPARE(w.notesBox()->toPlainText(), QStringLiteral("Tot. Cost = 2400.00 Return = 2600.00 Bal. = 200.00"));

    // Changing Acme's sale of 100, chosen in the grid.
    chooseShare(w, QStringLiteral("Acme"));
    QTableView* grid = w.historyView(HistoryTab::Transactions);
    // Row 2 of Acme's transactions is its sale of 100, the entry "Edit Entry" then changes.
    grid->setCurrentIndex(grid->model()->index(2, 0));
    dialog.answer = entered(0, {}, 400, 311, 1240, QDate(2024, 3, 1), false);
    w.button("Edit Entry")->click();
    // The dialog is handed the entry's old number, 100, before the answer replaces it.
    QCOMPARE(dialog.shown.last().number, 100);
    // With 1,000 bought, selling 400 instead of 100 leaves 600 rather than 900; the grid stays on
    // the edited row and shows 400 in "No. Sold".
    QCOMPARE(w.statusBox("Holding")->text(), QStringLiteral("600"));
    QCOMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(grid->model()->index(2, 4).data().toString(), QStringLiteral("400"));

    // The "Yes" answers the delete question; with the sale gone two rows remain and the holding
    // goes back to 1,000.
    messages.answer({Answer::Yes});
    w.button("Delete Entry")->click();
    QCOMPARE(messages.texts().first(), QStringLiteral("Delete selected transaction ?"));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(w.statusBox("Holding")->text(), QStringLiteral("1,000"));
}

void TestAssetsWindow::historyTabsShowTheSelectedTransaction()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // Undated entries: a purchase, a split and a dividend, with ids in that order.
    const QList<qint64> ids = addHistory(db, 1, QStringLiteral("P 1000 2500; C 1000; D 5 0"));
    TfrmAssets w(db);
    w.allChoice()->click();
    // Changing the tab moves the register's tab too.
    w.historyTabs()->setCurrentIndex(int(HistoryTab::AllEntries));
    QCOMPARE(w.assets().historyTab(), HistoryTab::AllEntries);
    QTableView* all = w.historyView(HistoryTab::AllEntries);
    // Choosing a row in a grid sets the register's selected transaction to that row's entry id.
    all->setCurrentIndex(all->model()->index(2, 0));  // the dividend
    QCOMPARE(w.assets().selectedTransactionId(), ids[2]);
    // The dividend is on the Transactions tab too, in its second row.
    w.historyTabs()->setCurrentIndex(int(HistoryTab::Transactions));
    // The Transactions tab lists only the purchase and the dividend, so the dividend sits on row 1
    // there.
    QCOMPARE(w.historyView(HistoryTab::Transactions)->currentIndex().row(), 1);
    // The split is not: the tab stands on its first row, and so does the register.
    w.historyTabs()->setCurrentIndex(int(HistoryTab::AllEntries));
    // Row 1 of all entries is the split, which the Transactions tab does not list.
    all->setCurrentIndex(all->model()->index(1, 0));
    w.historyTabs()->setCurrentIndex(int(HistoryTab::Transactions));
    QCOMPARE(w.historyView(HistoryTab::Transactions)->currentIndex().row(), 0);
    // The tab falls back to its first row, and the register's selection moves to that purchase.
    QCOMPARE(w.assets().selectedTransactionId(), ids[0]);
}

void TestAssetsWindow::notesAreStored()
{
    TestEnvironment env;
    threeShares(env.database());
    {
        TfrmAssets w(env.database());
        // The window is shown and exposed so that the typed keys are real key events delivered to
        // the notes box.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Selecting all first makes the typing replace Acme's existing notes instead of adding to
        // them.
        w.notesBox()->selectAll();
        QTest::keyClicks(w.notesBox(), QStringLiteral("Sell in May"));
        chooseShare(w, QStringLiteral("Crane"));  // leaving the share stores its notes
        // Crane has no notes, so the box is cleared when it is chosen.
        QCOMPARE(w.notesBox()->toPlainText(), QString());
        QTest::keyClicks(w.notesBox(), QStringLiteral("Hold"));
        w.close();  // so does closing the window
    }
    // The reads come after the window's block ends, so both notes are read back from the database.
    QCOMPARE(usrReadShare(env.database(), 1)->notes, QStringLiteral("Sell in May"));
    QCOMPARE(usrReadShare(env.database(), 3)->notes, QStringLiteral("Hold"));
}

void TestAssetsWindow::realDialogRecordsAPurchase()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    TfrmAssets w(env.database());
    w.show();
    QString caption;
    // The zero-delay shot runs once the modal dialog's event loop is running, so the active modal
    // widget is the dialog; if it is not, the caption stays empty and the check below fails.
    QTimer::singleShot(0, [&caption] {
        auto* dialog = qobject_cast<TfrmAssetTrans*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        dialog->numberBox()->setText(QStringLiteral("100"));
        dialog->sharePriceBox()->setText(QStringLiteral("310.5"));
        // An amount in fractions of a penny, stored below as 312.46.
        dialog->amountBox()->setText(QStringLiteral("312.456"));
        dialog->dateBox()->setDate(QDate(2024, 4, 2));
        dialog->okButton()->click();
    });
    // The click blocks until the dialog above presses OK.
    w.button("Add To")->click();
    QCOMPARE(caption, QStringLiteral("Purchase Investment"));
    const std::vector<ShareTransaction> history = usrReadShareHistory(env.database(), 1);
    // Acme's three fixture entries plus the new purchase make four; 900 held plus 100 bought shows
    // as 1,000.
    QCOMPARE(history.size(), size_t(4));
    QCOMPARE(history.back().numBought, 100);
    QCOMPARE(history.back().totCost, 312.46);
    QCOMPARE(w.statusBox("Holding")->text(), QStringLiteral("1,000"));
}

void TestAssetsWindow::columnsFitTheirTexts()
{
    // Sums far beyond a small club's: every column still shows them whole.
    TestEnvironment env;
    ClubDatabase& db = env.database();
    // The share's figures are far larger than the fixtures', so every column's text is at its
    // widest.
    addShare(db, 1, QStringLiteral("Amalgamated Holdings"), 98765.43);
    addHistory(db, 1, QStringLiteral("P 123456789 98765432.10 80000"));
    usrUpdateShareStatus(db, 1);
    TfrmAssets w(db);
    // A small window leaves no spare room to hide a column that is too narrow.
    w.resize(400, 300);
    for (QTableView* grid : {w.shareList(), w.investmentList(), w.historyView(HistoryTab::Transactions)}) {
        const QAbstractItemModel* model = grid->model();
        QVERIFY(model->rowCount() > 0);
        for (int c = 0; c < model->columnCount(); ++c) {
            // A hidden column shows no text, so its width is not checked.
            if (grid->isColumnHidden(c))
                continue;
            const QString text = model->index(0, c).data().toString();
            // Each visible column must be at least as wide as its first row's text needs.
            QVERIFY2(grid->columnWidth(c) >= usrCellWidth(grid, text),
                     qPrintable(grid->objectName() + QLatin1Char(' ') + text));
        }
    }
    // The total cost is shown in full with thousands separators, not rounded or in exponent form.
    QCOMPARE(w.investmentList()->model()->index(0, ShareListModel::TotalCost).data().toString(),
             QStringLiteral("98,765,432.10"));
}

// Each row gives a mode, whether an existing entry is changed, the caption and the boxes' texts in
// the order listed; boxes a mode lacks are left out, so a dividend has only its amount and tax
// credit.
void TestAssetsWindow::dialogPages_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("boxes");  // number, share price, amount, tax credit, holding
    QTest::addColumn<bool>("holdingEnabled");  // a sale's "Holding" and "Sell All"
    QTest::newRow("new purchase") << int(AssetTransMode::Purchase) << false << "Purchase Investment"
                                  << QStringList{"0", "0", "0"} << true;
    QTest::newRow("purchase being changed") << int(AssetTransMode::Purchase) << true << "Edit Purchase Details"
                                            << QStringList{"1200", "250.13", "3001.50"} << true;
    QTest::newRow("new sale") << int(AssetTransMode::Sale) << false << "Sell Investment"
                              << QStringList{"0", "0", "0", "900"} << true;
    QTest::newRow("sale being changed") << int(AssetTransMode::Sale) << true << "Edit Sale Details"
                                        << QStringList{"1200", "250.13", "3001.50", ""} << false;
    QTest::newRow("new dividend") << int(AssetTransMode::Dividend) << false << "Enter Dividend"
                                  << QStringList{"0", "0"} << true;
    QTest::newRow("dividend being changed") << int(AssetTransMode::Dividend) << true << "Edit Dividend Details"
                                            << QStringList{"3001.50", "1.25"} << true;
}

void TestAssetsWindow::dialogPages()
{
    QFETCH(int, mode);
    QFETCH(bool, editing);
    RecordingMessenger messages;
    TfrmAssetTrans dialog;
    AssetTransValues values;
    values.shareName = QStringLiteral("Acme");
    values.holding = 900;
    values.number = 1200;
    values.sharePricePence = 250.125;
    values.amountPounds = 3001.5;
    values.taxCreditPounds = 1.25;
    values.date = QDate(2003, 7, 1);
    // usrPrepare fills the dialog from the values for the mode and returns true when it accepts
    // them.
    QVERIFY(dialog.usrPrepare(AssetTransMode(mode), values, editing));
    QTEST(dialog.windowTitle(), "caption");
    QStringList boxes;
    if (dialog.numberBox())
        boxes << dialog.numberBox()->text();
    if (dialog.sharePriceBox())
        boxes << dialog.sharePriceBox()->text();
    boxes << dialog.amountBox()->text();
    if (dialog.taxCreditBox())
        boxes << dialog.taxCreditBox()->text();
    if (AssetTransMode(mode) == AssetTransMode::Sale)
        boxes << dialog.holdingBox()->text();
    QTEST(boxes, "boxes");
    if (AssetTransMode(mode) == AssetTransMode::Sale) {
        QTEST(dialog.holdingBox()->isEnabled(), "holdingEnabled");
        QTEST(dialog.sellAllButton()->isEnabled(), "holdingEnabled");
    }
    // A new entry starts on today's date; a changed one keeps its own date.
    QCOMPARE(dialog.dateBox()->date(), editing ? values.date : QDate::currentDate());
    if (AssetTransMode(mode) == AssetTransMode::Sale && !editing) {
        // "Sell All" copies the holding, 900, into the number box.
        dialog.sellAllButton()->click();
        QCOMPARE(dialog.numberBox()->text(), QStringLiteral("900"));
    }
    // The ledger box is checked and enabled in every mode.
    QVERIFY(dialog.ledgerBox()->isChecked());
    QVERIFY(dialog.ledgerBox()->isEnabled());
}

void TestAssetsWindow::dialogChecks_data()
{
    QTest::addColumn<int>("mode");
    // number, share price, amount (a dividend: dividend, tax credit)
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("rebase");
    QTest::addColumn<QString>("message");  // empty when accepted
    // -1 when accepted; otherwise the box that should get focus after the message.
    QTest::addColumn<int>("focus");        // the failing box, by its place in typed; 3 rebase
    QTest::addColumn<QString>("figures");  // accepted: share price (p), amount, tax credit (pounds)
    // A date after 5 April 1982 hides the rebase box, so its "x" is ignored in every row that uses
    // this date.
    const QDate day(2010, 5, 5);
    const int purchase = int(AssetTransMode::Purchase);
    const int sale = int(AssetTransMode::Sale);
    const int dividend = int(AssetTransMode::Dividend);
    QTest::newRow("purchase") << purchase << QStringList{"100", "25.5", "26"} << day << "x" << "" << -1
                              << "25.5 26 0";
    QTest::newRow("shares are whole") << purchase << QStringList{"10.5", "25.5", "26"} << day << "x"
                                      << "\"10.5\" is not a valid number." << 0 << "";
    QTest::newRow("price") << purchase << QStringList{"100", "25p", "26"} << day << "x"
                           << "\"25p\" is not a valid number." << 1 << "";
    QTest::newRow("gross cost") << purchase << QStringList{"100", "25", ""} << day << "x"
                                << "\"\" is not a valid number." << 2 << "";
    // 5 April 1982 shows the rebase box, so the "x" in it is checked and rejected, and the rebase
    // box takes focus.
    QTest::newRow("rebase before 1982") << purchase << QStringList{"100", "25", "26"} << QDate(1982, 4, 5) << "x"
                                        << "\"x\" is not a valid number." << 3 << "";
    QTest::newRow("sell all") << sale << QStringList{"900", "25", "26"} << day << "" << "" << -1 << "25 26 0";
    // The holding check comes first and focuses the number box, before the "x" price and amount
    // would be checked.
    QTest::newRow("sell more than held") << sale << QStringList{"901", "x", "x"} << day << ""
                                         << "Cannot sell more shares than are held." << 0 << "";
    QTest::newRow("sale net return") << sale << QStringList{"10", "25", "1e"} << day << ""
                                     << "\"1e\" is not a valid number." << 2 << "";
    // A dividend carries no share price, so that figure is 0.
    QTest::newRow("dividend") << dividend << QStringList{"12.5", "1.25"} << day << "" << "" << -1 << "0 12.5 1.25";
    QTest::newRow("tax credit") << dividend << QStringList{"12.5", "one"} << day << ""
                                << "\"one\" is not a valid number." << 1 << "";
}

void TestAssetsWindow::dialogChecks()
{
    QFETCH(int, mode);
    QFETCH(QStringList, typed);
    QFETCH(QDate, date);
    QFETCH(QString, rebase);
    QFETCH(QString, message);
    QFETCH(int, focus);
    RecordingMessenger messages;
    TfrmAssetTrans dialog;
    AssetTransValues values;
    values.shareName = QStringLiteral("Acme");
    values.holding = 900;
    QVERIFY(dialog.usrPrepare(AssetTransMode(mode), values, false));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const bool isDividend = AssetTransMode(mode) == AssetTransMode::Dividend;
    // Positions in "typed" map onto these boxes; a dividend has only two, and position 3 of the
    // others is the rebase box.
    const QList<QLineEdit*> boxes =
        isDividend ? QList<QLineEdit*>{dialog.amountBox(), dialog.taxCreditBox()}
                   : QList<QLineEdit*>{dialog.numberBox(), dialog.sharePriceBox(), dialog.amountBox(), dialog.rebaseBox()};
    for (int i = 0; i < typed.size(); ++i)
        boxes[i]->setText(typed[i]);
    // The date is set before the rebase text, and it decides whether the rebase box is shown and
    // checked.
    dialog.dateBox()->setDate(date);
    dialog.rebaseBox()->setText(rebase);

    // usrValidate is called directly, instead of pressing OK, so the dialog stays open for the
    // focus check.
    const bool accepted = dialog.usrValidate();

    QCOMPARE(accepted, message.isEmpty());
    // A rejection shows exactly one message; an accepted entry shows none.
    QCOMPARE(messages.texts(QStringLiteral("information")), message.isEmpty() ? QStringList{} : QStringList{message});
    if (accepted) {
        const AssetTransValues& result = dialog.result();
        QCOMPARE(result.date, date);
        QVERIFY(result.ledger);
        QTEST(QStringLiteral("%1 %2 %3").arg(result.sharePricePence).arg(result.amountPounds).arg(result.taxCreditPounds),
              "figures");
        return;
    }
    // The dialog is shown and exposed above so that focus can reach the failing box.
    QCOMPARE(QApplication::focusWidget(), boxes[focus]);
}

void TestAssetsWindow::rebaseBoxFollowsTheDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("shown");
    // The rebase box shows for dates on or before 5 April 1982 and hides from 6 April 1982 on.
    QTest::newRow("5 April 1982") << QDate(1982, 4, 5) << true;
    QTest::newRow("6 April 1982") << QDate(1982, 4, 6) << false;
    QTest::newRow("1965") << QDate(1965, 1, 1) << true;
}

void TestAssetsWindow::rebaseBoxFollowsTheDate()
{
    QFETCH(QDate, date);
    QFETCH(bool, shown);
    RecordingMessenger messages;
    TfrmAssetTrans dialog;
    AssetTransValues values;
    values.rebase = 87.5;
    values.date = QDate(1982, 4, 5);
    dialog.usrPrepare(AssetTransMode::Purchase, values, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The rebase value is shown with four decimals, 87.5 as "87.5000".
    QCOMPARE(dialog.rebaseBox()->text(), QStringLiteral("87.5000"));
    // Moving to a later date first hides the box, so the next date has to show it again.
    dialog.dateBox()->setDate(QDate(2000, 1, 1));
    QVERIFY(!dialog.rebaseBox()->isVisible());
    dialog.dateBox()->setDate(date);
    QCOMPARE(dialog.rebaseBox()->isVisible(), shown);
    QCOMPARE(dialog.rebaseLabel()->isVisible(), shown);
    QCOMPARE(dialog.rebaseLabel()->text(), QStringLiteral("Rebase Value (p)"));
}

void TestAssetsWindow::dialogCancelChangesNothing()
{
    RecordingMessenger messages;
    TfrmAssetTrans dialog;
    AssetTransValues values;
    values.shareName = QStringLiteral("Acme");
    values.holding = 900;
    values.number = 7;
    // The shot, tied to the dialog, runs inside usrAssetTrans's modal loop; it changes two boxes
    // and then rejects the dialog.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.numberBox()->setText(QStringLiteral("900"));
        dialog.ledgerBox()->setChecked(false);
        dialog.reject();
    });
    // A rejected dialog returns false and leaves the values it was given as they were: the number
    // stays 7 and the ledger flag stays set.
    QVERIFY(!dialog.usrAssetTrans(AssetTransMode::Sale, values, false));
    QCOMPARE(values.number, 7);
    QVERIFY(values.ledger);
}

void TestAssetsWindow::mainWindowCommands()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // The history is added without updating the share's status, so its stored holding stays empty
    // until the update command.
    addHistory(db, 1, QStringLiteral("P 1000 2500"));
    TfrmMain main;
    // Registering hands the main window its asset commands.
    usrRegisterAssetsWindow(main);

    QVERIFY(main.action(Command::AssetDetails)->isEnabled());
    main.action(Command::AssetDetails)->trigger();
    QVERIFY(qobject_cast<TfrmAssets*>(main.childWindow(WindowTag::Assets)));

    // The first update is refused and the second agreed to; the holding changes only after the
    // second.
    messages.answer({Answer::No, Answer::Yes});
    main.action(Command::DebugUpdateAllShares)->trigger();
    QVERIFY(!usrReadShare(db, 1)->held);
    main.action(Command::DebugUpdateAllShares)->trigger();
    // The question, refused and then agreed to, and nothing else.
    QCOMPARE(messages.texts(), QStringList(2, QStringLiteral("Update all asset status based on history ?")));
    QCOMPARE(usrReadShare(db, 1)->held, 1000);
    // The open window shows the new figures.
    auto* assets = static_cast<TfrmAssets*>(main.childWindow(WindowTag::Assets));
    QCOMPARE(assets->statusBox("Holding")->text(), QStringLiteral("1,000"));

    // A share stored elsewhere shows once the window is left and so read again.
    addShare(db, 2, QStringLiteral("Brill"));
    addHistory(db, 2, QStringLiteral("P 5 5"));
    // Brill is stored directly in the database, so the open window still lists only Acme.
    usrUpdateShareStatus(db, 2);
    QCOMPARE(shareNames(*assets), QStringList{"Acme"});
    QMdiSubWindow* other = main.mdiArea()->addSubWindow(new QWidget);
    other->show();
    // Activating another sub-window leaves the assets window, and the list then includes Brill.
    main.mdiArea()->setActiveSubWindow(other);
    QCOMPARE(shareNames(*assets), QStringList({"Acme", "Brill"}));
}

QTEST_MAIN(TestAssetsWindow)
#include "tst_assets_window.moc"
