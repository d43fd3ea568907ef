// The ledger window's register without a window: the period and its
// buttons, the lists of each page, the start balance rules with their
// question, Add, Edit and Delete with the entry dialog scripted, Search and
// Next, and new entries taking their ids when they are stored.

#include "ClubDatabase.h"
#include "Globals.h"
#include "LedgerFixtures.h"
#include "RecordingMessenger.h"
#include "TestEnvironment.h"
#include "ledgers/LedgerPostings.h"
#include "ledgers/LedgerRegister.h"

#include <QTest>
#include <deque>

using Answer = Messenger::Answer;
using Page = LedgerRegister::Page;

namespace {

// Fixed today for every register opened through openLedger and the default end of its period, so
// dates worked out from today, such as the day before it, are predictable.
const QDate kToday(2024, 6, 15);

// The entry dialog as the treasurer would fill it: each call is recorded
// with what the dialog was shown, and answered from the script (values to
// return, or nothing for Cancel).
struct ScriptedDialog {
    // One dialog call: the page's mode, whether an existing entry is being edited, and the values
    // as the register filled them before the script answered.
    struct Call {
        HkpMode mode;
        bool editing;
        LedgerEntryValues shown;
    };
    // Used front first, one per call; a nullopt answer cancels, and running out of answers cancels
    // too.
    std::deque<std::optional<LedgerEntryValues>> answers;
    // Every call in order, cancelled ones included.
    QList<Call> calls;

    // The returned callable captures this, so the ScriptedDialog must stay alive for as long as
    // the register may still call it.
    LedgerRegister::EntryDialog asker()
    {
        return [this](HkpMode mode, bool editing, LedgerEntryValues& values) {
            // Recorded before the answer overwrites values, so shown keeps what the register
            // proposed, such as the date and amount the tests check.
            calls.append({mode, editing, values});
            if (answers.empty())
                return false;
            const std::optional<LedgerEntryValues> answer = answers.front();
            answers.pop_front();
            // On Cancel the values are left as they were, and returning false tells the register
            // that nothing was entered.
            if (answer)
                values = *answer;
            return answer.has_value();
        };
    }
};

std::unique_ptr<LedgerRegister> openLedger(ClubDatabase& db, Ledger ledger, const QDate& from = QDate(2000, 1, 1),
                                           const QDate& to = kToday)
{
    // Stored before the register is built because the register opens on the period remembered for
    // its ledger, as periodIsRememberedPerLedger shows.
    usrRememberLedgerPeriod(ledger, {from, to});
    // The clock always answers kToday, so Year To Date and the start balance date do not depend on
    // the real date.
    return std::make_unique<LedgerRegister>(db, ledger, [] { return kToday; });
}

QStringList titles(const LedgerRegister& ledger, EntrySide side)
{
    QStringList list;
    for (const LedgerEntry& entry : ledger.rows(side))
        list << entry.title;
    return list;
}

QString selectedTitle(const LedgerRegister& ledger, EntrySide side)
{
    // rowOfId gives a negative row when nothing is selected or the id is not listed, and that
    // yields an empty title.
    const int row = ledger.rowOfId(side, ledger.selectedId(side));
    return row >= 0 ? ledger.rows(side)[size_t(row)].title : QString();
}

// A dealing ledger with a start balance, income of every kind, expenditure,
// an entry of an unknown type, one before and one after the usual period.
void dealingLedger(ClubDatabase& db)
{
    // Added in this order, the entries get ids 1 to 8; other tests rely on 1 being the start
    // balance, 2 Sale of Acme and 5 Bank charges. Its date, 6 April 2023, is also the first
    // entry's date that fills empty period starts.
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 4, 6), "Start Balance", "SB", 1000);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 1), "Sale of Acme", "IS", 250.5);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 6, 1), "Purchase of Crane", "EP", 400);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 7, 1), "Dividend Acme", "ID", 12.25);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 8, 1), "Bank charges", "EO", 5);
    // XX is no type of the dealing ledger, so it lands in no column, yet the lists and the summary
    // still count it as income.
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 9, 1), "Mystery", "XX", 7);
    addLedgerEntry(db, Ledger::Dealing, QDate(2024, 1, 10), "Subs January", "IU", 300);
    addLedgerEntry(db, Ledger::Dealing, QDate(2024, 2, 1), "Refund Smith", "ER", 50);
}

}  // namespace

class TestLedgerRegister : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void listsHoldTheirSidesOfThePeriod_data();
    void listsHoldTheirSidesOfThePeriod();
    void summaryOfThePeriod();
    void startBalanceDate_data();
    void startBalanceDate();
    void periodButtons_data();
    void periodButtons();
    void emptyDatesAreFilledFromTheEntries();
    void periodIsRememberedPerLedger();
    void addAsksForTheStartBalanceFirst();
    void abandonedStartBalanceAddsNothing();
    void laterStartBalanceAsks_data();
    void laterStartBalanceAsks();
    void addToEachPage_data();
    void addToEachPage();
    void editMovesTheAmountToTheNewColumn();
    void editStartBalanceOpensItsMode();
    void deleteAsks_data();
    void deleteAsks();
    void deletedStartBalanceIsAskedForAgain();
    void newEntriesTakeTheirIdsWhenStored();
    void search_data();
    void search();
    void commandsOnTheSummaryPageDoNothing();
};

void TestLedgerRegister::init()
{
    // Remembered periods outlive a register, so they are forgotten before each test; otherwise one
    // test's period would open another test's ledger.
    usrForgetLedgerPeriods();
}

void TestLedgerRegister::listsHoldTheirSidesOfThePeriod_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("income");
    QTest::addColumn<QStringList>("expenditure");
    // The start balance is income, and so is the unknown type, as the
    // summary counts it.
    QTest::newRow("everything") << QDate(2000, 1, 1) << kToday
                                << QStringList{"Start Balance", "Sale of Acme", "Dividend Acme", "Mystery",
                                               "Subs January"}
                                << QStringList{"Purchase of Crane", "Bank charges", "Refund Smith"};
    // Both ends of the period are included.
    QTest::newRow("period") << QDate(2023, 5, 1) << QDate(2023, 8, 1) << QStringList{"Sale of Acme", "Dividend Acme"}
                            << QStringList{"Purchase of Crane", "Bank charges"};
    // A period with no entries gives two empty lists and still no message.
    QTest::newRow("no entries") << QDate(2022, 1, 1) << QDate(2022, 12, 31) << QStringList{} << QStringList{};
}

void TestLedgerRegister::listsHoldTheirSidesOfThePeriod()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, income);
    QFETCH(QStringList, expenditure);
    TestEnvironment env;
    // Recording starts here, so the last check proves that loading the ledger, its unknown type
    // included, shows nothing.
    RecordingMessenger messages;
    dealingLedger(env.database());
    auto ledger = openLedger(env.database(), Ledger::Dealing, from, to);
    QCOMPARE(titles(*ledger, EntrySide::Income), income);
    QCOMPARE(titles(*ledger, EntrySide::Expenditure), expenditure);
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgerRegister::summaryOfThePeriod()
{
    TestEnvironment env;
    dealingLedger(env.database());
    auto ledger = openLedger(env.database(), Ledger::Dealing, QDate(2023, 7, 1), QDate(2024, 1, 31));
    // Income 12.25 + 7 (the unknown type counts as income) + 300; expenditure
    // 5; brought forward 1000 + 250.5 - 400.
    const LedgerSummary& s = ledger->summary();
    QCOMPARE(s.income, 319.25);
    QCOMPARE(s.expenditure, 5.0);
    // Net is 319.25 - 5 = 314.25, and carried forward is 850.5 + 314.25 = 1164.75.
    QCOMPARE(s.net, 314.25);
    QCOMPARE(s.broughtForward, 850.5);
    QCOMPARE(s.carriedForward, 1164.75);
    // Each list carries the amount under its own column.
    const LedgerEntry& dividend = ledger->rows(EntrySide::Income).front();
    QCOMPARE(dividend.title, QStringLiteral("Dividend Acme"));
    QCOMPARE(dividend.columns,
             (std::vector<std::optional<double>>{std::nullopt, 12.25, std::nullopt, std::nullopt, std::nullopt}));
}

void TestLedgerRegister::startBalanceDate_data()
{
    QTest::addColumn<QList<QDate>>("entryDates");
    QTest::addColumn<bool>("withStartBalance");
    QTest::addColumn<QDate>("expected");
    // A stored start balance gives its own date, 1 December 2022, whatever the other entries are.
    QTest::newRow("its own date") << QList<QDate>{QDate(2023, 1, 1)} << true << QDate(2022, 12, 1);
    // The earliest date counts, not the first one added: 10 January 2023 gives 9 January 2023.
    QTest::newRow("before the earliest entry") << QList<QDate>{QDate(2023, 3, 1), QDate(2023, 1, 10)} << false
                                               << QDate(2023, 1, 9);
    // Entries only in the future: the day before today.
    QTest::newRow("before today") << QList<QDate>{QDate(2024, 9, 1)} << false << QDate(2024, 6, 14);
    // With no entries at all the start balance date is today itself.
    QTest::newRow("empty ledger: today") << QList<QDate>{} << false << kToday;
}

void TestLedgerRegister::startBalanceDate()
{
    QFETCH(QList<QDate>, entryDates);
    QFETCH(bool, withStartBalance);
    QFETCH(QDate, expected);
    TestEnvironment env;
    for (const QDate& date : entryDates)
        addLedgerEntry(env.database(), Ledger::Admin, date, "Postage", "PE", 1.2);
    if (withStartBalance)
        addLedgerEntry(env.database(), Ledger::Admin, QDate(2022, 12, 1), "Start Balance", "BS", 20);
    auto ledger = openLedger(env.database(), Ledger::Admin);
    // hasStartBalance follows only whether a BS entry was stored.
    QCOMPARE(ledger->hasStartBalance(), withStartBalance);
    QCOMPARE(ledger->startBalanceDate(), expected);
}

void TestLedgerRegister::periodButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("taxPeriod");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // One year back from 29 February 2004 has no 29 February, so the period starts on 28 February
    // 2003.
    QTest::newRow("year to date, leap day") << "Year To Date" << QDate(2004, 2, 29) << false << QDate(2003, 2, 28)
                                            << QDate(2004, 2, 29);
    // One year back to the same day: 15 June 2023 to 15 June 2024.
    QTest::newRow("year to date") << "Year To Date" << QDate(2024, 6, 15) << false << QDate(2023, 6, 15)
                                  << QDate(2024, 6, 15);
    // The last entry, 1 February 2024, lies after this "today".
    QTest::newRow("all entries ending on a future entry")
        << "All Entries" << QDate(2023, 12, 1) << false << QDate(2023, 4, 6) << QDate(2024, 2, 1);
    // All Entries ends on the later of today and the last entry; here today, 15 June 2024, is
    // later than 1 February 2024.
    QTest::newRow("all entries ending today") << "All Entries" << kToday << false << QDate(2023, 4, 6) << kToday;
    // The saved tax period sets both dates: 6 April 2023 to 5 April 2024.
    QTest::newRow("tax year") << "Tax Year" << kToday << true << QDate(2023, 4, 6) << QDate(2024, 4, 5);
    // With no tax period the dates are left empty and filled from the first
    // and last entries.
    QTest::newRow("tax year, none set") << "Tax Year" << kToday << false << QDate(2023, 4, 6) << QDate(2024, 2, 1);
}

void TestLedgerRegister::periodButtons()
{
    QFETCH(QString, button);
    QFETCH(QDate, today);
    QFETCH(bool, taxPeriod);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    TestEnvironment env;
    RecordingMessenger messages;
    dealingLedger(env.database());
    // Reads the club's globals from the test database before a tax period is saved for the rows
    // that need one.
    usrReadGlobals(env.database());
    if (taxPeriod)
        usrTaxSavePeriod(env.database(), QDate(2024, 4, 5), QDate(2023, 4, 6));
    // The remembered June 2023 period shows only one expenditure, Purchase of Crane, which is then
    // selected.
    usrRememberLedgerPeriod(Ledger::Dealing, {QDate(2023, 6, 1), QDate(2023, 6, 30)});
    // Built directly rather than through openLedger so that today comes from the row.
    LedgerRegister ledger(env.database(), Ledger::Dealing, [today] { return today; });
    // The selected entries stay selected where the new period shows them.
    ledger.selectEntry(EntrySide::Expenditure, ledger.rows(EntrySide::Expenditure).front().id);
    // Checked before the button so the test starts from the selection the button must keep or
    // move.
    QCOMPARE(selectedTitle(ledger, EntrySide::Expenditure), QStringLiteral("Purchase of Crane"));

    if (button == QLatin1String("Year To Date"))
        ledger.usrYearToDate();
    else if (button == QLatin1String("All Entries"))
        ledger.usrAllEntries();
    else
        ledger.usrTaxYear();
    QCOMPARE(ledger.period().from, from);
    QCOMPARE(ledger.period().to, to);
    // Else the list stands on its first row, if any.
    const std::vector<LedgerEntry>& expenditure = ledger.rows(EntrySide::Expenditure);
    // For Year To Date from 15 June 2023 the purchase falls outside, so the selection moves to the
    // first row, Bank charges; in the leap-day row no expenditure falls in 2003 to 2004, so
    // nothing is selected.
    const bool purchaseShown = QDate(2023, 6, 1) >= from && QDate(2023, 6, 1) <= to;
    QCOMPARE(selectedTitle(ledger, EntrySide::Expenditure),
             purchaseShown        ? QStringLiteral("Purchase of Crane")
             : expenditure.empty() ? QString()
                                   : expenditure.front().title);
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgerRegister::emptyDatesAreFilledFromTheEntries()
{
    TestEnvironment env;
    dealingLedger(env.database());
    auto ledger = openLedger(env.database(), Ledger::Dealing);
    // An empty from is filled with the first entry's date, 6 April 2023, while the given end is
    // kept.
    ledger->usrSetPeriod(QDate(), QDate(2023, 6, 30));
    QCOMPARE(ledger->period().from, QDate(2023, 4, 6));
    QCOMPARE(ledger->period().to, QDate(2023, 6, 30));
    QCOMPARE(titles(*ledger, EntrySide::Income), QStringList({"Start Balance", "Sale of Acme"}));
    // An empty to is filled with the last entry's date, 1 February 2024, not with today.
    ledger->usrSetPeriod(QDate(2024, 1, 1), QDate());
    QCOMPARE(ledger->period().to, QDate(2024, 2, 1));

    // An empty ledger keeps its empty dates and lists nothing.
    TestEnvironment emptyClub;
    // A fresh environment gives an Admin ledger with no entries, opened directly on the fixed
    // clock.
    LedgerRegister empty(emptyClub.database(), Ledger::Admin, [] { return kToday; });
    empty.usrSetPeriod(QDate(), QDate());
    QVERIFY(!empty.period().from.isValid());
    QVERIFY(!empty.period().to.isValid());
    QVERIFY(!empty.hasEntries());
    // With no entries there is nothing to carry forward: 0.
    QCOMPARE(empty.summary().carriedForward, 0.0);
}

void TestLedgerRegister::periodIsRememberedPerLedger()
{
    TestEnvironment env;
    dealingLedger(env.database());
    // Remembered for Admin before Dealing changes, to show that one ledger's period does not
    // overwrite another's.
    usrRememberLedgerPeriod(Ledger::Admin, {QDate(2020, 1, 1), QDate(2020, 12, 31)});
    {
        // The inner scope ends this register before the next one opens on the same ledger; setting
        // a period is what remembers it.
        LedgerRegister dealing(env.database(), Ledger::Dealing, [] { return kToday; });
        dealing.usrSetPeriod(QDate(2023, 5, 1), QDate(2023, 5, 31));
    }
    LedgerRegister reopened(env.database(), Ledger::Dealing, [] { return kToday; });
    QCOMPARE(reopened.period().from, QDate(2023, 5, 1));
    QCOMPARE(reopened.period().to, QDate(2023, 5, 31));
    // Only Sale of Acme, 1 May 2023, is income within May 2023.
    QCOMPARE(titles(reopened, EntrySide::Income), QStringList({"Sale of Acme"}));
    LedgerRegister admin(env.database(), Ledger::Admin, [] { return kToday; });
    // Admin still opens on its own 2020 period.
    QCOMPARE(admin.period().from, QDate(2020, 1, 1));
}

void TestLedgerRegister::addAsksForTheStartBalanceFirst()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // The environment holds no dealing entries, so the first Add finds no start balance.
    auto ledger = openLedger(env.database(), Ledger::Dealing);
    ScriptedDialog dialog;
    ledger->setEntryDialog(dialog.asker());
    LedgerEntryValues startBalance{"SB", "Start Balance", kToday, 125.5};
    LedgerEntryValues sale{"IS", "Sale of Acme", QDate(2024, 6, 1), 99.999};
    // The first answer fills the start balance dialog, the second the income dialog that follows
    // it.
    dialog.answers = {startBalance, sale};

    ledger->usrAdd();
    // texts() with no kind lists every message; here there is only the information that the start
    // balance comes first.
    QCOMPARE(messages.texts(), QStringList({"Please enter a start balance before making your entry."}));
    QCOMPARE(dialog.calls.size(), 2);
    // A new start balance: dated today in an empty ledger, amount 0.
    QCOMPARE(dialog.calls[0].mode, HkpMode::DealingStartBalance);
    QCOMPARE(dialog.calls[0].editing, false);
    QCOMPARE(dialog.calls[0].shown.date, kToday);
    QCOMPARE(dialog.calls[0].shown.amount, 0.0);
    QCOMPARE(dialog.calls[0].shown.title, QStringLiteral("Start Balance"));
    // Then the income page's own dialog, dated today.
    QCOMPARE(dialog.calls[1].mode, HkpMode::DealingIncome);
    QCOMPARE(dialog.calls[1].shown.date, kToday);

    // The start balance is stored first, so it gets id 1 and the sale id 2.
    QCOMPARE(ledgerIds(env.database(), Ledger::Dealing), QList<qint64>({1, 2}));
    // The sale's 99.999 is stored as 100.0 in both its column and the amount field; columns left
    // empty are absent from the map.
    const QVariantMap expectedSale{{"HKP_ID", 2LL},
                                   {"HKP_DATE", QDate(2024, 6, 1)},
                                   {"HKP_TITLE", "Sale of Acme"},
                                   {"HKP_TYPE", "IS"},
                                   {"HKP_INC_SALE", 100.0},
                                   {"HKP_AMOUNT", 100.0}};
    QCOMPARE(storedLedgerFields(env.database(), Ledger::Dealing, 2), expectedSale);
    // The start balance amount is kept in HKP_INC_OTHER, the column of its SB type.
    QCOMPARE(storedLedgerFields(env.database(), Ledger::Dealing, 1).value("HKP_INC_OTHER"), QVariant(125.5));
    // Listed by date: the sale, 1 June 2024, comes before the start balance dated today.
    QCOMPARE(titles(*ledger, EntrySide::Income), QStringList({"Sale of Acme", "Start Balance"}));
    QCOMPARE(selectedTitle(*ledger, EntrySide::Income), QStringLiteral("Sale of Acme"));
    // The start balance counts as income in the summary: 125.5 + 100 = 225.5.
    QCOMPARE(ledger->summary().income, 225.5);
    QVERIFY(ledger->hasStartBalance());

    // With a start balance the next Add goes straight to its dialog.
    dialog.calls.clear();
    messages.clear();
    // The script has no answers left, so this dialog call cancels and nothing more is stored.
    ledger->usrAdd();
    QCOMPARE(dialog.calls.size(), 1);
    // The income page is still current, so its mode is the one asked for.
    QCOMPARE(dialog.calls[0].mode, HkpMode::DealingIncome);
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgerRegister::abandonedStartBalanceAddsNothing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    auto ledger = openLedger(env.database(), Ledger::Admin);
    ScriptedDialog dialog;
    ledger->setEntryDialog(dialog.asker());
    // Cancelling the start balance dialog ends the Add: the income dialog is never shown and no
    // row is written.
    dialog.answers = {std::nullopt};
    ledger->usrAdd();
    QCOMPARE(dialog.calls.size(), 1);
    // ledgerIds reads the table directly, so an empty list means no row was stored.
    QVERIFY(ledgerIds(env.database(), Ledger::Admin).isEmpty());
}

void TestLedgerRegister::laterStartBalanceAsks_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QDate>("chosen");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("stored");
    // The ledger's entries start 10 January 2023; without a start balance
    // its date is 9 January 2023.
    QTest::newRow("new, earlier") << false << QDate(2023, 1, 1) << false << Answer::No << true;
    QTest::newRow("new, same day") << false << QDate(2023, 1, 9) << false << Answer::No << true;
    QTest::newRow("new, later, No") << false << QDate(2023, 2, 1) << true << Answer::No << false;
    QTest::newRow("new, later, Yes") << false << QDate(2023, 2, 1) << true << Answer::Yes << true;
    // An existing start balance, dated 1 January 2023, edited.
    QTest::newRow("edited, later, No") << true << QDate(2023, 3, 1) << true << Answer::No << false;
    QTest::newRow("edited, later, Yes") << true << QDate(2023, 3, 1) << true << Answer::Yes << true;
    QTest::newRow("edited, earlier") << true << QDate(2022, 12, 1) << false << Answer::No << true;
}

void TestLedgerRegister::laterStartBalanceAsks()
{
    QFETCH(bool, existing);
    QFETCH(QDate, chosen);
    QFETCH(bool, asked);
    QFETCH(Answer, answer);
    QFETCH(bool, stored);
    TestEnvironment env;
    RecordingMessenger messages;
    addLedgerEntry(env.database(), Ledger::Dealing, QDate(2023, 1, 10), "Dividend", "ID", 10);
    // Stays 0 when the start balance is new; only the edit path selects it.
    qint64 startId = 0;
    if (existing)
        startId = addLedgerEntry(env.database(), Ledger::Dealing, QDate(2023, 1, 1), "Start Balance", "SB", 5);
    auto ledger = openLedger(env.database(), Ledger::Dealing);
    ScriptedDialog dialog;
    ledger->setEntryDialog(dialog.asker());
    dialog.answers = {LedgerEntryValues{"SB", "Start Balance", chosen, 42}};
    // Rows where the question is not expected queue no answer, and the check on the confirm texts
    // catches any question asked anyway.
    if (asked)
        messages.answer({answer});
    if (existing) {
        // Editing needs the start balance selected on the income side, where it is listed.
        ledger->selectEntry(EntrySide::Income, startId);
        ledger->usrEdit();
        QCOMPARE(dialog.calls.size(), 1);
    } else {
        ledger->usrAdd();
        QCOMPARE(dialog.calls.size(), stored ? 2 : 1);  // the income dialog follows a stored start balance
    }
    const QString question = QStringLiteral("There are entries before the Start Balance date you have chosen.  Continue ?");
    QCOMPARE(messages.texts("confirm"), asked ? QStringList{question} : QStringList{});
    // Reads the stored start balance date straight from the database; no start balance gives
    // nullopt.
    const std::optional<QDate> date = usrStartBalanceDate(env.database(), Ledger::Dealing);
    if (stored)
        QCOMPARE(date, std::optional<QDate>(chosen));
    else
        QCOMPARE(date, existing ? std::optional<QDate>(QDate(2023, 1, 1)) : std::nullopt);
}

void TestLedgerRegister::addToEachPage_data()
{
    QTest::addColumn<Ledger>("ledgerKind");
    QTest::addColumn<Page>("page");
    QTest::addColumn<HkpMode>("mode");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("column");
    // Each row pairs a page with the dialog mode it opens and the column its type code fills.
    QTest::newRow("dealing income") << Ledger::Dealing << Page::Income << HkpMode::DealingIncome << "II"
                                    << "HKP_INC_INTEREST";
    QTest::newRow("dealing expenditure") << Ledger::Dealing << Page::Expenditure << HkpMode::DealingExpenditure
                                         << "ER" << "HKP_EXP_REPAYMENT";
    QTest::newRow("admin income") << Ledger::Admin << Page::Income << HkpMode::AdminIncome << "BI" << "HKAD_INC_BANK";
    QTest::newRow("admin expenditure") << Ledger::Admin << Page::Expenditure << HkpMode::AdminExpenditure << "SE"
                                       << "HKAD_EXP_STATPRINT";
}

void TestLedgerRegister::addToEachPage()
{
    QFETCH(Ledger, ledgerKind);
    QFETCH(Page, page);
    QFETCH(HkpMode, mode);
    QFETCH(QString, type);
    QFETCH(QString, column);
    TestEnvironment env;
    RecordingMessenger messages;
    const LedgerDef& def = ledgerDef(ledgerKind);
    // A start balance goes in first, so Add goes straight to the page's dialog and the new entry
    // gets id 2.
    addLedgerEntry(env.database(), ledgerKind, QDate(2023, 1, 1), "Start Balance", def.startBalanceCode, 10);
    auto ledger = openLedger(env.database(), ledgerKind);
    ScriptedDialog dialog;
    ledger->setEntryDialog(dialog.asker());
    dialog.answers = {LedgerEntryValues{type, "Entry", QDate(2024, 3, 1), -7.5}};
    // The page chosen before Add decides the dialog's mode and the side the new entry joins.
    ledger->setPage(page);
    ledger->usrAdd();
    QCOMPARE(dialog.calls.size(), 1);
    QCOMPARE(dialog.calls[0].mode, mode);
    // The sign of an amount is the treasurer's business.
    const QVariantMap expected{{def.idField, 2LL},        {def.dateField, QDate(2024, 3, 1)}, {def.titleField, "Entry"},
                               {def.typeField, type}, {column, -7.5},                    {def.amountField, -7.5}};
    QCOMPARE(storedLedgerFields(env.database(), ledgerKind, 2), expected);
    // The new entry is selected on the side that matches the page.
    const EntrySide side = page == Page::Income ? EntrySide::Income : EntrySide::Expenditure;
    QCOMPARE(selectedTitle(*ledger, side), QStringLiteral("Entry"));
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgerRegister::editMovesTheAmountToTheNewColumn()
{
    TestEnvironment env;
    RecordingMessenger messages;
    dealingLedger(env.database());
    auto ledger = openLedger(env.database(), Ledger::Dealing);
    ScriptedDialog dialog;
    ledger->setEntryDialog(dialog.asker());
    // Row 1 of the income list is Sale of Acme, since the start balance, 6 April 2023, is listed
    // before it.
    const qint64 saleId = ledger->rows(EntrySide::Income)[1].id;
    ledger->selectEntry(EntrySide::Income, saleId);
    dialog.answers = {LedgerEntryValues{"ID", "Acme dividend", QDate(2023, 5, 2), 260.125}};
    ledger->usrEdit();
    QCOMPARE(dialog.calls.size(), 1);
    QCOMPARE(dialog.calls[0].mode, HkpMode::DealingIncome);
    // The dialog opens for editing with the stored type IS and amount 250.5.
    QVERIFY(dialog.calls[0].editing);
    QCOMPARE(dialog.calls[0].shown.type, QStringLiteral("IS"));
    QCOMPARE(dialog.calls[0].shown.amount, 250.5);
    // Same id; the amount now only under "Div.".
    const QVariantMap expected{{"HKP_ID", saleId},           {"HKP_DATE", QDate(2023, 5, 2)},
                               {"HKP_TITLE", "Acme dividend"}, {"HKP_TYPE", "ID"},
                               {"HKP_INC_DIVIDEND", 260.12},   {"HKP_AMOUNT", 260.12}};
    // 260.125 comes back as 260.12 in both fields, and HKP_INC_SALE is no longer stored because
    // the edit emptied the old column.
    QCOMPARE(storedLedgerFields(env.database(), Ledger::Dealing, saleId), expected);
    QCOMPARE(selectedTitle(*ledger, EntrySide::Income), QStringLiteral("Acme dividend"));
    // The edited row, found again by its id, holds the amount only in the second income column,
    // the dividend one.
    const LedgerEntry& edited = ledger->rows(EntrySide::Income)[size_t(ledger->rowOfId(EntrySide::Income, saleId))];
    QCOMPARE(edited.columns,
             (std::vector<std::optional<double>>{std::nullopt, 260.12, std::nullopt, std::nullopt, std::nullopt}));

    // Cancel changes nothing.
    dialog.answers = {std::nullopt};
    // The selection is still on the edited entry, so Cancel in its dialog leaves that row as it
    // was.
    ledger->usrEdit();
    QCOMPARE(storedLedgerFields(env.database(), Ledger::Dealing, saleId), expected);
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgerRegister::editStartBalanceOpensItsMode()
{
    TestEnvironment env;
    dealingLedger(env.database());
    auto ledger = openLedger(env.database(), Ledger::Dealing);
    ScriptedDialog dialog;
    ledger->setEntryDialog(dialog.asker());
    // Id 1 is the dealing fixture's start balance.
    ledger->selectEntry(EntrySide::Income, 1);
    dialog.answers = {LedgerEntryValues{"SB", "Start Balance", QDate(2023, 4, 6), 1500}};
    ledger->usrEdit();
    QCOMPARE(dialog.calls.size(), 1);
    QCOMPARE(dialog.calls[0].mode, HkpMode::DealingStartBalance);
    QVERIFY(dialog.calls[0].editing);
    // The dialog shows the stored 1000, and the new 1500 goes back into the start balance's
    // column.
    QCOMPARE(dialog.calls[0].shown.amount, 1000.0);
    QCOMPARE(storedLedgerFields(env.database(), Ledger::Dealing, 1).value("HKP_INC_OTHER"), QVariant(1500.0));
}

void TestLedgerRegister::deleteAsks_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QList<qint64>>("left");
    // Ids 2 and 5 are Sale of Acme and Bank charges; a Yes removes just that id, a No leaves all
    // eight.
    QTest::newRow("income, Yes") << Page::Income << Answer::Yes << "Delete income entry \"Sale of Acme\" ?"
                                 << QList<qint64>{1, 3, 4, 5, 6, 7, 8};
    QTest::newRow("income, No") << Page::Income << Answer::No << "Delete income entry \"Sale of Acme\" ?"
                                << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("expenditure, Yes") << Page::Expenditure << Answer::Yes
                                      << "Delete expenditure entry \"Bank charges\" ?"
                                      << QList<qint64>{1, 2, 3, 4, 6, 7, 8};
}

void TestLedgerRegister::deleteAsks()
{
    QFETCH(Page, page);
    QFETCH(Answer, answer);
    QFETCH(QString, question);
    QFETCH(QList<qint64>, left);
    TestEnvironment env;
    RecordingMessenger messages;
    dealingLedger(env.database());
    auto ledger = openLedger(env.database(), Ledger::Dealing);
    // The page is set to the side of the selected entry, and the question names that side.
    ledger->setPage(page);
    ledger->selectEntry(page == Page::Income ? EntrySide::Income : EntrySide::Expenditure,
                        page == Page::Income ? 2 : 5);
    messages.answer({answer});
    ledger->usrDelete();
    // Exactly one confirm question is asked, with the entry's title in quotes.
    QCOMPARE(messages.texts("confirm"), QStringList{question});
    QCOMPARE(ledgerIds(env.database(), Ledger::Dealing), left);
}

void TestLedgerRegister::deletedStartBalanceIsAskedForAgain()
{
    TestEnvironment env;
    RecordingMessenger messages;
    dealingLedger(env.database());
    auto ledger = openLedger(env.database(), Ledger::Dealing);
    ScriptedDialog dialog;
    ledger->setEntryDialog(dialog.asker());
    ledger->selectEntry(EntrySide::Income, 1);
    messages.answer({Answer::Yes});
    ledger->usrDelete();
    // Deleting the start balance takes effect in the open register straight away.
    QVERIFY(!ledger->hasStartBalance());
    // Without it, the start balance date is the day before the first entry.
    QCOMPARE(ledger->startBalanceDate(), QDate(2023, 4, 30));
    // Cancel is enough here; what matters is that the start balance is asked for and proposed on
    // the new date.
    dialog.answers = {std::nullopt};
    ledger->usrAdd();
    QCOMPARE(messages.texts("information"), QStringList{"Please enter a start balance before making your entry."});
    QCOMPARE(dialog.calls.size(), 1);
    QCOMPARE(dialog.calls[0].mode, HkpMode::DealingStartBalance);
    QCOMPARE(dialog.calls[0].shown.date, QDate(2023, 4, 30));
}

void TestLedgerRegister::newEntriesTakeTheirIdsWhenStored()
{
    // Two windows open on the same ledger, and an asset purchase posted in
    // between: each new entry takes the next free id when it is stored, so
    // no Add fails on an id another poster took since the window last read
    // the ledger.
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    // One start balance, id 1, so each Add goes straight to its page's dialog.
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 1, 1), "Start Balance", "SB", 10);
    auto first = openLedger(db, Ledger::Dealing);
    auto second = openLedger(db, Ledger::Dealing);
    // One script per window keeps each register's calls and answers apart.
    ScriptedDialog dialogs[2];
    first->setEntryDialog(dialogs[0].asker());
    second->setEntryDialog(dialogs[1].asker());
    dialogs[0].answers = {LedgerEntryValues{"IO", "First window", QDate(2024, 1, 1), 1},
                          LedgerEntryValues{"IO", "First again", QDate(2024, 1, 4), 4}};
    dialogs[1].answers = {LedgerEntryValues{"II", "Second window", QDate(2024, 1, 2), 2}};

    // The first window stores id 2; the second window, which read the ledger when only id 1
    // existed, stores id 3.
    first->usrAdd();
    second->usrAdd();
    // A dealing purchase posted outside both registers takes id 4.
    usrAccountingLedgerEntry(db, LedgerEntryKind::DealingPurchase, LedgerEntryKind::DealingPurchase, "Purchase of Acme",
                             QDate(2024, 1, 3), QDate(), QString(), 3, 0, false, false);
    // The first window's second Add stores id 5, although ids 3 and 4 were taken by others since
    // its first Add.
    first->usrAdd();
    // QVERIFY2 prints any recorded messages if an Add did fail.
    QVERIFY2(messages.entries().isEmpty(), qPrintable(messages.texts().join('\n')));
    // Ids run 1 to 5 with no gap.
    QCOMPARE(ledgerIds(db, Ledger::Dealing), QList<qint64>({1, 2, 3, 4, 5}));
    QCOMPARE(storedLedgerFields(db, Ledger::Dealing, 5).value("HKP_TITLE"), QVariant("First again"));
    // The first window's lists also show the entries stored by the other window and by the
    // posting, in date order.
    QCOMPARE(titles(*first, EntrySide::Income),
             QStringList({"Start Balance", "First window", "Second window", "First again"}));
    QCOMPARE(titles(*first, EntrySide::Expenditure), QStringList({"Purchase of Acme"}));
}

void TestLedgerRegister::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");  // by Search, then each Next
    QTest::newRow("partial, any case") << "acme" << QStringList{"Sale of ACME", "Acme dividend"};
    // Wildcards of SQL are looked for as themselves.
    QTest::newRow("percent") << "%" << QStringList{"Interest 5% bond"};
    // If _ matched any one character every title would match, NoteX1 included.
    QTest::newRow("underscore") << "_" << QStringList{"Note_1"};
    // A quote inside the text must not break the search, and it still finds O'Brien subs.
    QTest::newRow("quote") << "o'" << QStringList{"O'Brien subs"};
    QTest::newRow("nothing") << "zebra" << QStringList{};
}

void TestLedgerRegister::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    const QDate day(2024, 1, 1);
    // Added in this order, one day apart, they get ids 1 to 8 and the income rows are listed in
    // this order.
    addLedgerEntry(db, Ledger::Dealing, day, "Sale of ACME", "IS", 1);
    addLedgerEntry(db, Ledger::Dealing, day.addDays(1), "Interest 5% bond", "II", 1);
    addLedgerEntry(db, Ledger::Dealing, day.addDays(2), "Interest 5 bond", "II", 1);
    addLedgerEntry(db, Ledger::Dealing, day.addDays(3), "Note_1", "IO", 1);
    addLedgerEntry(db, Ledger::Dealing, day.addDays(4), "NoteX1", "IO", 1);
    addLedgerEntry(db, Ledger::Dealing, day.addDays(5), "O'Brien subs", "IU", 1);
    addLedgerEntry(db, Ledger::Dealing, day.addDays(6), "Acme dividend", "ID", 1);
    addLedgerEntry(db, Ledger::Dealing, day.addDays(7), "Purchase of Acme", "EP", 1);  // another page
    auto ledger = openLedger(db, Ledger::Dealing);
    // A selection after the first match: Search starts from the top anyway.
    ledger->selectEntry(EntrySide::Income, 6);
    QStringList matches;
    // Search finds the first match from the top, each Next the following one; both return false
    // when there is none, and that ends the loop.
    for (bool ok = ledger->usrSearch(text); ok; ok = ledger->usrSearchNext())
        matches << selectedTitle(*ledger, EntrySide::Income);
    QCOMPARE(matches, found);
    // When Next finds nothing more, the selection stays on the last match.
    if (!found.isEmpty())
        QCOMPARE(selectedTitle(*ledger, EntrySide::Income), found.last());
}

void TestLedgerRegister::commandsOnTheSummaryPageDoNothing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    dealingLedger(env.database());
    auto ledger = openLedger(env.database(), Ledger::Dealing);
    ScriptedDialog dialog;
    ledger->setEntryDialog(dialog.asker());
    // The Summary page has no list, so list commands are disabled and each one below returns
    // without a dialog or a message.
    ledger->setPage(Page::Summary);
    QVERIFY(!ledger->listCommandsEnabled());
    ledger->usrAdd();
    ledger->usrEdit();
    ledger->usrDelete();
    QVERIFY(!ledger->usrSearch("Acme"));
    QVERIFY(dialog.calls.isEmpty());
    QVERIFY(messages.entries().isEmpty());
    // All eight fixture entries are still stored.
    QCOMPARE(ledgerIds(env.database(), Ledger::Dealing).size(), 8);
}

// Runs the test class without a GUI application, since the register is tested without its window.
QTEST_GUILESS_MAIN(TestLedgerRegister)
#include "tst_ledger_register.moc"
