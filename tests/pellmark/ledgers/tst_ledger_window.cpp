// The ledger windows driven offscreen: the pages, lists and summary they
// show, the period bar, Add (with the start balance first in an empty
// ledger), Edit by double click, Delete, Search, Report, their opening from
// the main menu, and the entry dialog in its six modes with its checks.

#include "ClubDatabase.h"
#include "Dates.h"
#include "LedgerFixtures.h"
#include "RecordingMessenger.h"
#include "TestEnvironment.h"
#include "clubtax/TfrmHobbDate.h"
#include "ledgers/LedgerModels.h"
#include "ledgers/RegisterLedgers.h"
#include "ledgers/TfrmHkpNew.h"
#include "ledgers/TfrmLedgerWindow.h"
#include "shell/TfrmMain.h"
#include "DateBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

using Answer = Messenger::Answer;

namespace {

// A fixed date handed to every window as its today, so that Year To Date and entries "after today"
// give the same result on any run. The dates in periodBar are worked from it.
const QDate kToday(2024, 6, 15);

// Reads the display text of every model column of one row, in column order. An empty cell reads as
// "", which is how the expected rows leave the unused amount columns.
QStringList gridRow(const QTableView* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        texts << grid->model()->index(row, c).data().toString();
    return texts;
}

// Collects the horizontal header captions from the model, not from the header view, in column
// order.
QStringList headings(const QTableView* grid)
{
    QStringList texts;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        texts << grid->model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

// Reads the five summary boxes in a fixed order: income, expenditure, net balance, brought
// forward, carried forward. The expected lists in the tests follow this order.
QStringList summaryTexts(const TfrmLedgerWindow& window)
{
    QStringList texts;
    for (const char* caption : {"Total Income", "Total Expenditure", "Balance of Income/Expenditure",
                                "Balance Brought Forward", "Balance Carried Forward"})
        texts << window.summaryBox(QString::fromLatin1(caption))->text();
    return texts;
}

// Checks that the button exists and is enabled before clicking. A disabled button would ignore the
// click, and the test would only fail later at a less telling check.
void click(const TfrmLedgerWindow& window, const char* caption)
{
    QPushButton* b = window.button(QString::fromLatin1(caption));
    QVERIFY2(b, caption);
    QVERIFY2(b->isEnabled(), caption);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Uses the title cell, column 1, of the row. It clicks once and then double clicks, the same press
// sequence a user makes, so the row is current when the double click arrives.
void doubleClickRow(QTableView* grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The entry dialog's answers, in order; each call's mode is recorded.
struct ScriptedEntries {
    QList<LedgerEntryValues> answers;
    QList<HkpMode> modes;
    // The installed lambda captures `this`, so this object must stay alive for as long as the
    // window can open the entry dialog.
    void attach(TfrmLedgerWindow& window)
    {
        window.ledger().setEntryDialog([this](HkpMode mode, bool, LedgerEntryValues& values) {
            modes << mode;
            if (answers.isEmpty())
                return false;
            values = answers.takeFirst();
            return true;
        });
    }
};

}  // namespace

class TestLedgerWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void pagesListsAndSummary_data();
    void pagesListsAndSummary();
    void entryOfUnknownTypeListedAsIncome_data();
    void entryOfUnknownTypeListedAsIncome();
    void emptyLedgerAddEditDelete();
    void periodBar();
    void searchAndNext();
    void listsSortByAHeading();
    void reportOfTheWindowsPeriod();
    void openedFromTheMenuOncePerLedger();
    void menuReportAsksForTheCalendarYear();
    void entryDialogModes_data();
    void entryDialogModes();
    void entryDialogChecks_data();
    void entryDialogChecks();
    void newStartBalanceCannotBeCancelled();
};

// Runs before each test. Stored periods carry over between tests (periodBar changes one), so both
// ledgers are reset to 6 April 2023 – 5 April 2024. The expected dates in the tests rest on this
// period.
void TestLedgerWindow::init()
{
    usrForgetLedgerPeriods();
    usrRememberLedgerPeriod(Ledger::Dealing, {QDate(2023, 4, 6), QDate(2024, 4, 5)});
    usrRememberLedgerPeriod(Ledger::Admin, {QDate(2023, 4, 6), QDate(2024, 4, 5)});
}

// Both rows post the same three entries. Only the type codes differ by ledger, so the expected
// rows show where each ledger's lists put an interest or bank entry and a repayment or stationery
// entry.
void TestLedgerWindow::pagesListsAndSummary_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("incomeHeadings");
    QTest::addColumn<QStringList>("incomeRow");
    QTest::addColumn<QStringList>("expenditureHeadings");
    QTest::addColumn<QStringList>("expenditureRow");
    // An amount is shown with a thousands separator and two decimals, 1234.5 becoming "1,234.50",
    // in the column named by its type.
    QTest::newRow("dealing") << Ledger::Dealing << "Dealing Account"
                             << QStringList{"Date", "Item Description", "Sale", "Div.", "Interest", "Subs.", "Other"}
                             << QStringList{"01.05.2023", "Second", "", "", "1,234.50", "", ""}
                             << QStringList{"Date", "Item Description", "Purchase", "Repayment", "Other"}
                             << QStringList{"01.06.2023", "Third", "", "200.00", ""};
    QTest::newRow("admin") << Ledger::Admin << "Admin Account"
                           << QStringList{"Date", "Item Description", "Members", "Bank", "Other"}
                           << QStringList{"01.05.2023", "Second", "", "1,234.50", ""}
                           << QStringList{"Date", "Item Description", "Post / Phones", "Stationery / Print", "Other"}
                           << QStringList{"01.06.2023", "Third", "", "200.00", ""};
}

void TestLedgerWindow::pagesListsAndSummary()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, caption);
    QFETCH(QStringList, incomeHeadings);
    QFETCH(QStringList, incomeRow);
    QFETCH(QStringList, expenditureHeadings);
    QFETCH(QStringList, expenditureRow);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const bool dealing = ledger == Ledger::Dealing;
    // The start balance is dated 2022, before the period, so it stays out of both lists. It
    // appears only as the 100.00 brought forward.
    addLedgerEntry(db, ledger, QDate(2022, 1, 1), "Start Balance", dealing ? "SB" : "BS", 100);
    addLedgerEntry(db, ledger, QDate(2023, 5, 1), "Second", dealing ? "II" : "BI", 1234.5);
    addLedgerEntry(db, ledger, QDate(2023, 6, 1), "Third", dealing ? "ER" : "SE", 200);

    // Each ledger has its own window class. Both take the database, no parent and the today
    // provider.
    std::unique_ptr<TfrmLedgerWindow> window;
    if (dealing)
        window = std::make_unique<TfrmHkpDtl>(db, nullptr, [] { return kToday; });
    else
        window = std::make_unique<TfrmHkpAdmin>(db, nullptr, [] { return kToday; });
    window->show();
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->tag(), dealing ? WindowTag::DealingLedger : WindowTag::AdminLedger);
    QCOMPARE(window->pages()->tabText(0), QStringLiteral("&1. Income"));
    QCOMPARE(window->pages()->tabText(1), QStringLiteral("&2. Expenditure"));
    QCOMPARE(window->pages()->tabText(2), QStringLiteral("&3. Summary"));

    // Only the period's entries, the start balance before it left out.
    const QTableView* income = window->list(EntrySide::Income);
    const QTableView* expenditure = window->list(EntrySide::Expenditure);
    QCOMPARE(headings(income), incomeHeadings);
    QCOMPARE(income->model()->rowCount(), 1);
    QCOMPARE(gridRow(income, 0), incomeRow);
    QCOMPARE(headings(expenditure), expenditureHeadings);
    QCOMPARE(expenditure->model()->rowCount(), 1);
    QCOMPARE(gridRow(expenditure, 0), expenditureRow);
    // The bar starts on the period that init remembered.
    QCOMPARE(window->fromBox()->value(), QDate(2023, 4, 6));
    QCOMPARE(window->toBox()->value(), QDate(2024, 4, 5));

    // The summary action code of each ledger selects the third page, index 2.
    window->usrSetPage(dealing ? ActionCode::DealingLedgerSummary : ActionCode::AdminLedgerSummary);
    QCOMPARE(window->pages()->currentIndex(), 2);
    // Worked from the entries: income 1,234.50; expenditure 200.00; net 1,234.50 − 200 = 1,034.50;
    // brought forward 100.00 from the 2022 start balance; carried forward 100 + 1,034.50 =
    // 1,134.50.
    QCOMPARE(summaryTexts(*window), QStringList({"1,234.50", "200.00", "1,034.50", "100.00", "1,134.50"}));
    // The list commands rest on the summary page.
    for (const char* command : {"Search", "Next", "Add", "Edit", "Delete"})
        QVERIFY2(!window->button(QString::fromLatin1(command))->isEnabled(), command);
    // Report does not depend on a list, so it stays enabled on the summary page.
    QVERIFY(window->button("Report")->isEnabled());
    // Changing the tab directly, not through usrSetPage, must still move the register's page and
    // turn the list commands back on.
    window->pages()->setCurrentIndex(1);
    QCOMPARE(window->ledger().page(), LedgerRegister::Page::Expenditure);
    QVERIFY(window->button("Add")->isEnabled());
    QVERIFY(messages.entries().isEmpty());
}

// An empty or unknown code lands in the last column, "Other". The dealing income list has seven
// columns and the admin one five. The title gets "[no type]" or the quoted code added. For the
// admin ledger, the dealing code "IS" counts as unknown.
void TestLedgerWindow::entryOfUnknownTypeListedAsIncome_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("dealing, empty type") << Ledger::Dealing << QString()
                                         << QStringList{"01.07.2023", "Odd [no type]", "", "", "", "", "20.00"};
    QTest::newRow("dealing, unknown type") << Ledger::Dealing << "ZZ"
                                           << QStringList{"01.07.2023", "Odd [type \"ZZ\"]", "", "", "", "", "20.00"};
    QTest::newRow("admin, a dealing type") << Ledger::Admin << "IS"
                                           << QStringList{"01.07.2023", "Odd [type \"IS\"]", "", "", "20.00"};
}

// An entry the summary counts as income is listed there, marked with its
// code, so that it can be seen and put right: the list adds up to the
// summary's total income.
void TestLedgerWindow::entryOfUnknownTypeListedAsIncome()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, type);
    QFETCH(QStringList, row);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const bool dealing = ledger == Ledger::Dealing;
    // "Second" gives the income total a known base: 1,234.50 + 20 = 1,254.50 is expected once the
    // odd entry is counted.
    addLedgerEntry(db, ledger, QDate(2023, 5, 1), "Second", dealing ? "II" : "BI", 1234.5);
    addLedgerEntry(db, ledger, QDate(2023, 7, 1), "Odd", type, 20);
    std::unique_ptr<TfrmLedgerWindow> window;
    if (dealing)
        window = std::make_unique<TfrmHkpDtl>(db, nullptr, [] { return kToday; });
    else
        window = std::make_unique<TfrmHkpAdmin>(db, nullptr, [] { return kToday; });
    window->show();
    const QTableView* income = window->list(EntrySide::Income);
    // The odd entry is dated after "Second", so it is row 1. Nothing goes to the expenditure list.
    QCOMPARE(income->model()->rowCount(), 2);
    QCOMPARE(gridRow(income, 1), row);
    QCOMPARE(window->list(EntrySide::Expenditure)->model()->rowCount(), 0);
    // The summary boxes are read without opening the summary page. The first text is total income.
    QCOMPARE(summaryTexts(*window).first(), QStringLiteral("1,254.50"));
}

void TestLedgerWindow::emptyLedgerAddEditDelete()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    TfrmHkpDtl window(db, nullptr, [] { return kToday; });
    window.show();
    ScriptedEntries entries;
    entries.attach(window);
    QCOMPARE(window.list(EntrySide::Income)->model()->rowCount(), 0);

    // Add on an empty ledger: the start balance first, then the income entry.
    entries.answers = {LedgerEntryValues{"SB", "Start Balance", QDate(2023, 4, 6), 500},
                       LedgerEntryValues{"ID", "Dividend Acme", QDate(2023, 7, 1), 20.5}};
    click(window, "Add");
    // The message comes before either dialog, and it is the only one.
    QCOMPARE(messages.texts(), QStringList{"Please enter a start balance before making your entry."});
    QCOMPARE(entries.modes, QList<HkpMode>({HkpMode::DealingStartBalance, HkpMode::DealingIncome}));
    QTableView* income = window.list(EntrySide::Income);
    QCOMPARE(income->model()->rowCount(), 2);
    // The rows are in date order, so the new dividend is row 1 under "Div." and the start balance
    // is row 0 under "Other".
    QCOMPARE(gridRow(income, 1), QStringList({"01.07.2023", "Dividend Acme", "", "20.50", "", "", ""}));
    QCOMPARE(gridRow(income, 0), QStringList({"06.04.2023", "Start Balance", "", "", "", "", "500.00"}));
    // After an Add, the new entry is the current row.
    QCOMPARE(income->currentIndex().row(), 1);

    // An expenditure entry from the second page.
    window.pages()->setCurrentIndex(1);
    // Add on the expenditure page asks in the expenditure mode. The ledger already has its start
    // balance, so no message comes this time.
    entries.answers = {LedgerEntryValues{"EP", "Purchase of Crane", QDate(2023, 8, 1), 300}};
    click(window, "Add");
    QCOMPARE(window.list(EntrySide::Expenditure)->model()->rowCount(), 1);

    // A double click edits: the dividend becomes a sale.
    window.pages()->setCurrentIndex(0);
    entries.answers = {LedgerEntryValues{"IS", "Sale of Acme", QDate(2023, 7, 1), 21}};
    // The answer changes the type from "ID" to "IS", so the amount moves from "Div." to "Sale" and
    // the row keeps its place.
    doubleClickRow(income, 1);
    QCOMPARE(gridRow(income, 1), QStringList({"01.07.2023", "Sale of Acme", "21.00", "", "", "", ""}));

    // Delete asks, with the title.
    messages.clear();
    // The queued Yes answers the delete question.
    messages.answer({Answer::Yes});
    click(window, "Delete");
    QCOMPARE(messages.texts(), QStringList{"Delete income entry \"Sale of Acme\" ?"});
    QCOMPARE(income->model()->rowCount(), 1);

    window.pages()->setCurrentIndex(2);
    // Income 500.00, because the start balance is dated on the period's first day and so counts
    // inside it. Expenditure is 300.00 and net 200.00. Brought forward is 0.00 because nothing
    // lies before the period. Carried forward is 200.00.
    QCOMPARE(summaryTexts(window), QStringList({"500.00", "300.00", "200.00", "0.00", "200.00"}));
    // Ids 1 (start balance), 2 (dividend, now deleted) and 3 (purchase): the ids of deleted
    // entries are not reused here.
    QCOMPARE(ledgerIds(db, Ledger::Dealing), QList<qint64>({1, 3}));
}

void TestLedgerWindow::periodBar()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    // Dated before the remembered period, so at first it is left out.
    addLedgerEntry(db, Ledger::Admin, QDate(2023, 1, 1), "Start Balance", "BS", 10);
    addLedgerEntry(db, Ledger::Admin, QDate(2023, 9, 1), "Stamps", "PE", 3.2);
    addLedgerEntry(db, Ledger::Admin, QDate(2024, 8, 1), "Printing", "SE", 12);  // after "today"
    TfrmHkpAdmin window(db, nullptr, [] { return kToday; });
    window.show();
    // Only "Stamps" of September 2023 falls in 2023-04-06..2024-04-05.
    QCOMPARE(window.list(EntrySide::Expenditure)->model()->rowCount(), 1);

    // All Entries spans the first to the last entry date. That range takes in the August 2024
    // entry, even though it lies after today.
    click(window, "All Entries");
    QCOMPARE(window.fromBox()->value(), QDate(2023, 1, 1));
    QCOMPARE(window.toBox()->value(), QDate(2024, 8, 1));
    QCOMPARE(window.list(EntrySide::Expenditure)->model()->rowCount(), 2);

    // Year To Date runs from the same day a year before today to today: 2023-06-15 to 2024-06-15.
    // The January 2023 start balance falls outside it.
    click(window, "Year To Date");
    QCOMPARE(window.fromBox()->value(), QDate(2023, 6, 15));
    QCOMPARE(window.toBox()->value(), kToday);
    QCOMPARE(window.list(EntrySide::Income)->model()->rowCount(), 0);

    // A date typed in the bar applies the period at once.
    window.fromBox()->setDate(QDate(2022, 12, 31));
    QCOMPARE(window.ledger().period().from, QDate(2022, 12, 31));
    QCOMPARE(window.list(EntrySide::Income)->model()->rowCount(), 1);
    QVERIFY(messages.entries().isEmpty());
}

// A click on the title heading sorts the list by title; the entry the
// register selects is shown where it now stands.
void TestLedgerWindow::listsSortByAHeading()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 1), "Sale of ACME", "IS", 1);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 2), "Bond 5% interest", "II", 1);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 3), "acme dividend", "ID", 1);
    TfrmHkpDtl window(db, nullptr, [] { return kToday; });
    window.show();
    // The header must be laid out on screen before a click position can be worked out from its
    // geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The prompt answers "sale" every time without showing anything.
    window.setFindPrompt([](QString& text) {
        text = QStringLiteral("sale");
        return true;
    });
    QTableView* income = window.list(EntrySide::Income);
    const auto titles = [income] {
        QStringList texts;
        for (int row = 0; row < income->model()->rowCount(); ++row)
            texts << income->model()->index(row, 1).data().toString();
        return texts;
    };
    QCOMPARE(titles(), QStringList({"Sale of ACME", "Bond 5% interest", "acme dividend"}));  // the stored order
    QHeaderView* header = income->horizontalHeader();
    // Clicks 5 pixels into section 1, the title heading, halfway down the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    // The order ignores case: a case-sensitive order would put "acme dividend" after the
    // capitalised titles.
    QCOMPARE(titles(), QStringList({"acme dividend", "Bond 5% interest", "Sale of ACME"}));
    click(window, "Search");
    // The match is found by its place in the sorted view, row 2, not by its stored place at row 0.
    QCOMPARE(income->currentIndex().row(), 2);
    QCOMPARE(income->model()->index(income->currentIndex().row(), 1).data().toString(), QStringLiteral("Sale of ACME"));
}

void TestLedgerWindow::searchAndNext()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 1), "Sale of ACME", "IS", 1);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 2), "Bond 5% interest", "II", 1);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 3), "Acme dividend", "ID", 1);
    TfrmHkpDtl window(db, nullptr, [] { return kToday; });
    window.show();
    QStringList asked;
    // Records the text each prompt offers. It answers "acme" the first time and "%" after that.
    window.setFindPrompt([&asked](QString& text) {
        asked << text;
        text = asked.size() == 1 ? QStringLiteral("acme") : QStringLiteral("%");
        return true;
    });
    QTableView* income = window.list(EntrySide::Income);
    click(window, "Search");
    // "Sale of ACME" matches "acme", so case is not compared.
    QCOMPARE(income->currentIndex().row(), 0);
    click(window, "Next");
    // Next goes on to the next title holding "acme", which is "Acme dividend", skipping the bond.
    QCOMPARE(income->currentIndex().row(), 2);
    // The prompt offers the text last looked for.
    click(window, "Search");
    // The first prompt offered an empty text.
    QCOMPARE(asked, QStringList({"", "acme"}));
    // The only title holding a "%" is the bond at row 1.
    QCOMPARE(income->currentIndex().row(), 1);
}

void TestLedgerWindow::reportOfTheWindowsPeriod()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 1), "Sale of Acme", "IS", 1);
    // The window is never shown; the Report button is enabled and takes the click anyway.
    TfrmHkpDtl window(db, nullptr, [] { return kToday; });
    QString title;
    // The viewer is replaced so that the report is captured rather than displayed.
    window.setReportViewer([&title](pell::report::ReportDocument document) { title = document.title; });
    click(window, "Report");
    // The title carries the window's period from init, in the dd.MM.yyyy short form.
    QCOMPARE(title, QStringLiteral("Dealing Account from 06.04.2023 to 05.04.2024"));
}

void TestLedgerWindow::openedFromTheMenuOncePerLedger()
{
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmMain main;
    // Before registration, the menu offers no ledger commands.
    for (Command command : {Command::DealingIncome, Command::DealingSummary, Command::AdminExpenditure,
                            Command::DealingReport, Command::AdminReport})
        QVERIFY(!main.action(command)->isEnabled());
    usrRegisterLedgerWindows(main);
    for (Command command : {Command::DealingIncome, Command::DealingExpenditure, Command::DealingSummary,
                            Command::DealingLedgerButton, Command::AdminIncome, Command::AdminExpenditure,
                            Command::AdminSummary, Command::AdminLedgerButton, Command::DealingReport,
                            Command::AdminReport})
        QVERIFY(main.action(command)->isEnabled());

    // The expenditure command opens the dealing window straight on its second page.
    main.action(Command::DealingExpenditure)->trigger();
    auto* dealing = qobject_cast<TfrmHkpDtl*>(main.childWindow(WindowTag::DealingLedger));
    QVERIFY(dealing);
    QCOMPARE(dealing->pages()->currentIndex(), 1);
    // On an open window, a page command changes the page. The ledger button only brings the window
    // forward.
    main.action(Command::DealingSummary)->trigger();
    main.action(Command::DealingLedgerButton)->trigger();  // an open window keeps its page
    QCOMPARE(main.childWindow(WindowTag::DealingLedger), dealing);
    QCOMPARE(dealing->pages()->currentIndex(), 2);
    // The admin button opens its window on the first page.
    main.action(Command::AdminLedgerButton)->trigger();
    auto* admin = qobject_cast<TfrmHkpAdmin*>(main.childWindow(WindowTag::AdminLedger));
    QVERIFY(admin);
    QCOMPARE(admin->pages()->currentIndex(), 0);
    // One child window per ledger, even though the dealing ledger was asked for three times.
    QCOMPARE(main.mdiArea()->subWindowList().size(), 2);

    // An entry posted elsewhere shows once the window is activated again.
    addLedgerEntry(env.database(), Ledger::Dealing, QDate(2023, 6, 1), "Purchase", "EP", 5);
    // The dealing window is activated again, which makes it reload and show the entry added
    // straight into the database.
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(dealing->parentWidget()));
    QCOMPARE(dealing->list(EntrySide::Expenditure)->model()->rowCount(), 1);
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgerWindow::menuReportAsksForTheCalendarYear()
{
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmMain main;
    usrRegisterLedgerWindows(main);
    QStringList shown;
    // The menu command blocks in the dialog's modal loop. This timer runs inside that loop and
    // reads the dialog before cancelling it. If no modal dialog is up, `shown` stays empty and the
    // comparison below fails.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<TfrmHobbDate*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown << dialog->windowTitle() << dialog->fromBox()->text() << dialog->toBox()->text();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    main.action(Command::AdminReport)->trigger();
    // The menu path is given no today provider, so the expected dates follow the clock's current
    // year: 1 January to 31 December.
    const int year = QDate::currentDate().year();
    QCOMPARE(shown, QStringList({"Select Report Period", usrShortDate(QDate(year, 1, 1)), usrShortDate(QDate(year, 12, 31))}));
    QVERIFY(messages.entries().isEmpty());
}

// Rows with no items are the start balance modes. The test tells them apart by the empty list. For
// those modes, `editing` changes the caption: "Enter …" for a new start balance only.
void TestLedgerWindow::entryDialogModes_data()
{
    QTest::addColumn<HkpMode>("mode");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("listCaption");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("dealing income") << HkpMode::DealingIncome << false << "Dealing Income" << "Income Type"
                                    << QStringList{"Sales", "Dividends", "Interest", "Subs", "Other"};
    QTest::newRow("dealing expenditure") << HkpMode::DealingExpenditure << false << "Dealing Expenditure"
                                         << "Expenditure Type" << QStringList{"Purchase", "Repayment", "Other"};
    QTest::newRow("admin income") << HkpMode::AdminIncome << false << "Admin Income" << "Income Type"
                                  << QStringList{"Members", "Bank", "Other"};
    // The admin list shortens "Stationery / Print" to "Stat. / Print", unlike the list heading in
    // the ledger window.
    QTest::newRow("admin expenditure") << HkpMode::AdminExpenditure << false << "Admin Expenditure"
                                       << "Expenditure Type"
                                       << QStringList{"Post / Phones", "Stat. / Print", "Other"};
    QTest::newRow("dealing start balance") << HkpMode::DealingStartBalance << false << "Enter Dealing Start Balance"
                                           << "" << QStringList{};
    QTest::newRow("dealing start balance, edited") << HkpMode::DealingStartBalance << true << "Dealing Start Balance"
                                                   << "" << QStringList{};
    QTest::newRow("admin start balance") << HkpMode::AdminStartBalance << false << "Enter Admin Start Balance" << ""
                                         << QStringList{};
    QTest::newRow("admin start balance, edited") << HkpMode::AdminStartBalance << true << "Admin Start Balance" << ""
                                                 << QStringList{};
}

void TestLedgerWindow::entryDialogModes()
{
    QFETCH(HkpMode, mode);
    QFETCH(bool, editing);
    QFETCH(QString, caption);
    QFETCH(QString, listCaption);
    QFETCH(QStringList, items);
    TfrmHkpNew dialog;
    // A start balance mode is recognised by its empty type list.
    const bool startBalance = items.isEmpty();
    // Only a start balance gets its mode's type code. The other modes get an empty type, so no
    // list item is chosen.
    dialog.usrPrepare(mode, {startBalance ? usrHkpStartBalanceCode(mode) : QString(), "Old title", QDate(2023, 4, 6), 12.5},
                      editing);
    // The dialog is shown so that the isVisible checks below mean something.
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    QStringList shown;
    for (int i = 0; i < dialog.typeList()->count(); ++i)
        shown << dialog.typeList()->itemText(i);
    QCOMPARE(shown, items);
    // The type list is hidden for start balances and shown for all other modes.
    QCOMPARE(dialog.typeList()->isVisible(), !startBalance);
    QCOMPARE(dialog.dateBox()->date(), QDate(2023, 4, 6));
    if (startBalance) {
        // A start balance fixes the title "Start Balance" and disables its box. It shows the given
        // amount 12.5 as "12.50". Cancel is enabled only when an existing start balance is being
        // edited.
        QCOMPARE(dialog.noteLabel()->text(), QStringLiteral("Please enter a starting balance and start date.\n"
                                                            "You must have a start balance even if it is zero."));
        QCOMPARE(dialog.descriptionBox()->text(), QStringLiteral("Start Balance"));
        QVERIFY(!dialog.descriptionBox()->isEnabled());
        QCOMPARE(dialog.amountBox()->text(), QStringLiteral("12.50"));
        QCOMPARE(dialog.cancelButton()->isEnabled(), editing);
    } else {
        // The list caption names the side of the ledger. The explanatory note appears only for
        // start balances.
        QCOMPARE(dialog.typeCaption()->text(), listCaption);
        QVERIFY(!dialog.noteLabel()->isVisible());
        // A new entry starts with nothing chosen and empty boxes.
        QCOMPARE(dialog.typeList()->currentIndex(), -1);
        // "Old title" and 12.5 were passed in, but with editing false they are not shown for an
        // ordinary entry.
        QCOMPARE(dialog.descriptionBox()->text(), QString());
        QCOMPARE(dialog.amountBox()->text(), QString());
        QVERIFY(dialog.cancelButton()->isEnabled());
    }
}

// Each row breaks one rule, or, in the last row, none. An empty message means the entry is
// accepted and no message is shown.
void TestLedgerWindow::entryDialogChecks_data()
{
    QTest::addColumn<HkpMode>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");  // empty: accepted
    // Index -1 leaves the type list with nothing chosen.
    QTest::newRow("no income type") << HkpMode::DealingIncome << -1 << "Sale" << "1" << "Select an income type.";
    QTest::newRow("no expenditure type") << HkpMode::AdminExpenditure << -1 << "Stamps" << "1"
                                         << "Select an expenditure type.";
    // A title of spaces only counts as empty.
    QTest::newRow("no description") << HkpMode::DealingIncome << 0 << "   " << "1" << "Please enter a value.";
    // A comma as the decimal mark is refused, and the message quotes the text as typed.
    QTest::newRow("not a number") << HkpMode::DealingExpenditure << 1 << "Refund" << "12,5"
                                  << "\"12,5\" is not a valid number.";
    // Index 1 of the dealing expenditure list is "Repayment", which gives the code "ER" checked
    // below. The surrounding spaces and the minus sign test the trimming and the sign.
    QTest::newRow("accepted") << HkpMode::DealingExpenditure << 1 << "  Refund Smith  " << "-12.5" << "";
}

void TestLedgerWindow::entryDialogChecks()
{
    QFETCH(HkpMode, mode);
    QFETCH(int, type);
    QFETCH(QString, description);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    RecordingMessenger messages;
    TfrmHkpNew dialog;
    // The dialog starts with no type and no title, dated 2024-01-02 with amount 0, as a new entry.
    dialog.usrPrepare(mode, {{}, {}, QDate(2024, 1, 2), 0}, false);
    dialog.typeList()->setCurrentIndex(type);
    dialog.descriptionBox()->setText(description);
    dialog.amountBox()->setText(amount);
    // The validation returns true exactly when no message is expected, and it shows at most one
    // message.
    QCOMPARE(dialog.usrValidate(), message.isEmpty());
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (message.isEmpty()) {
        // The description trimmed; the sign of the amount is left alone.
        QCOMPARE(dialog.result().type, QStringLiteral("ER"));
        QCOMPARE(dialog.result().title, QStringLiteral("Refund Smith"));
        QCOMPARE(dialog.result().amount, -12.5);
        QCOMPARE(dialog.result().date, QDate(2024, 1, 2));
    }
}

void TestLedgerWindow::newStartBalanceCannotBeCancelled()
{
    RecordingMessenger messages;
    TfrmHkpNew dialog;
    dialog.usrPrepare(HkpMode::AdminStartBalance, {"BS", "Start Balance", kToday, 0}, false);
    dialog.show();
    // Neither Escape nor a direct reject closes a new start balance dialog.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.reject();
    QVERIFY(dialog.isVisible());
    // Zero is accepted as a start balance. Only OK closes the dialog.
    dialog.amountBox()->setText(QStringLiteral("0.00"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // The start balance code, fixed title and given date come back unchanged in the result.
    QCOMPARE(dialog.result().type, QStringLiteral("BS"));
    QCOMPARE(dialog.result().title, QStringLiteral("Start Balance"));
    QCOMPARE(dialog.result().date, kToday);
    QVERIFY(messages.entries().isEmpty());
}

// Creates the QApplication that the widgets need, then runs every private slot as a test.
QTEST_MAIN(TestLedgerWindow)
#include "tst_ledger_window.moc"
