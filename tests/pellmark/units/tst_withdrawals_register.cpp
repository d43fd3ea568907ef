// The Withdrawals register against a club's tables: opening, the units to
// sell checked against the holding, "Enter Cash Amount" and the net cash
// amounts that must not outlive the units worked out for them, the sale and
// the repayment with their histories, summaries and ledger entries, the
// refusal of an unusable unit value, a failure part-way that leaves every
// member as he was, and the question on closing.

#include "ClubDatabase.h"
#include "Dates.h"
#include "Globals.h"
#include "IniFile.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "units/WithdrawalsRegister.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <limits>
#include <sqlite3.h>

namespace {

// A member row as addMember writes it; the six listed figures go into Members and left into
// MEM_LEFT, with cash repaid, total repaid and profit to date filled in by addMember itself.
struct ClubMember {
    int id;
    QString firstName;
    QString surname;
    double unitsHeld;
    double unitsToSell;  // < 0 leaves it blank
    double cashDue;
    bool left = false;
};

// Posts one new Members row. MEM_TOT_UNITS_VALUE is never set here, so storedMembers shows it
// blank (two spaces in a row) until a sale writes it.
void addMember(ClubDatabase& db, const ClubMember& m)
{
    Table members(db, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", m.id);
    members.setValue("MEM_F_NAME", m.firstName);
    members.setValue("MEM_L_NAME", m.surname);
    members.setValue("MEM_DATE_JOINED", QDate(2001, 1, 1));
    members.setValue("MEM_LEFT", m.left);
    members.setValue("MEM_TOT_UNITS_HELD", m.unitsHeld);
    // A negative unitsToSell leaves the field unset; the opening test shows such a blank read back
    // as 0.
    if (m.unitsToSell >= 0)
        members.setValue("MEM_NUM_UNITS_TO_SELL", m.unitsToSell);
    members.setValue("MEM_CASH_DUE", m.cashDue);
    members.setValue("MEM_CASH_REPAID", 7.0);  // left from last time: opening resets it
    // Every member starts with 40 repaid in total, so a repayment of 30 ends at 70 and one of
    // 1005.5 at 1045.5.
    members.setValue("MEM_CASH_TOTAL_REPAID", 40.0);
    // Neither the sale nor the repayment changes this figure, so it stays 12.34 in every expected
    // row.
    members.setValue("MEM_PROFIT_TO_DATE", 12.34);
    members.post();
}

// Changes the first Globals row, then reloads the globals through usrReadGlobals after posting, so
// the register opened next works from these figures. The sell rate is in percent: 1 means 1%
// brokerage.
void setUnitValueAndSellRate(ClubDatabase& db, double unitValuePence, double sellRatePercent)
{
    Table globals(db, QStringLiteral("Globals"));
    globals.first();
    globals.edit();
    globals.setValue("G_UNIT_VALUE", unitValuePence);
    globals.setValue("G_SELL_RATE", sellRatePercent);
    // The row must be posted before usrReadGlobals reads the table again.
    globals.post();
    usrReadGlobals(db);
}

// Unit value 200p, brokerage on sales 1%. Brown, Jones and Smith are
// members; Green has left with nothing and is not listed; White has left
// and is still owed cash.
void addClub(ClubDatabase& db, double sellRatePercent = 1)
{
    // The Globals table is created first, so setUnitValueAndSellRate has a row to edit.
    usrInitGlobalsTable(db, QDate(2005, 4, 20));
    setUnitValueAndSellRate(db, 200, sellRatePercent);
    addMember(db, {1, "Paul", "Brown", 500, 0, 0});
    // Jones has a blank units to sell, and 10 already due, which the sale adds to.
    addMember(db, {2, "Ann", "Jones", 80, -1, 10});
    addMember(db, {3, "John", "Smith", 100, 20, 5});
    // Green has left and holds nothing, so the register does not list him and opening leaves his
    // cash repaid at 7.
    addMember(db, {4, "Mary", "Green", 0, 0, 0, true});
    // White has left but is still owed 30, so she is listed and can be repaid.
    addMember(db, {5, "Joan", "White", 0, 0, 30, true});
}

// Every member's stored figures as one text, to compare before and after.
QString storedMembers(ClubDatabase& db)
{
    // Rows come out in the table's own order, one line per member. The fields are: id, units held,
    // units to sell, cash due, cash repaid, total repaid, total units value and profit to date.
    Table members(db, QStringLiteral("Members"));
    QStringList lines;
    for (bool ok = members.first(); ok; ok = members.next()) {
        QStringList fields;
        for (const char* f : {"MEMBER_ID", "MEM_TOT_UNITS_HELD", "MEM_NUM_UNITS_TO_SELL", "MEM_CASH_DUE",
                              "MEM_CASH_REPAID", "MEM_CASH_TOTAL_REPAID", "MEM_TOT_UNITS_VALUE",
                              "MEM_PROFIT_TO_DATE"})
            fields << members.value(f).toString();
        lines << fields.join(' ');
    }
    return lines.join('\n');
}

// Prefix is the column stem of the table, such as HKP for HkpAcct and HKAD for HkpAdmin. Fifteen
// significant digits print 0.21 as "0.21", with no binary tail, and 'g' drops trailing zeros, so
// 0.40 reads "0.4".
QStringList ledgerLines(ClubDatabase& db, const QString& table, const QString& prefix)
{
    Table ledger(db, table);
    QStringList lines;
    for (bool ok = ledger.first(); ok; ok = ledger.next())
        lines << ledger.asString(prefix + "_TYPE") + '|' + ledger.asString(prefix + "_TITLE") + '|'
                     + QString::number(ledger.asFloat(prefix + "_AMOUNT"), 'g', 15);
    return lines;
}

// The history lines of a section, each as "key=value".
QStringList history(const QString& section)
{
    QStringList lines;
    // The history lives in the club's ini file, not in the database, so a refused run is checked
    // by comparing this file's bytes.
    const IniFile ini = clubIniFile();
    for (const QString& key : ini.readSection(section))
        lines << key + '=' + ini.readString(section, key, QString());
    return lines;
}

// Keeps only what follows the first '=', dropping the timestamp keys, which differ from run to
// run.
QStringList historyValues(const QString& section)
{
    QStringList values;
    for (const QString& line : history(section))
        values << line.section('=', 1);
    return values;
}

// What another program does to a table file meanwhile.
void sqlOnTable(const QString& path, const char* sql)
{
    // Opens the table's file through SQLite directly, on a connection of its own beside the one
    // the register uses.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // A null error pointer gives an empty message, so the check below can always print something.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    // The connection is closed before the result is checked, so a failing check does not leave it
    // open.
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// The row of a listed member (Brown 0, Jones 1, Smith 2, White 3).
enum Row { Brown, Jones, Smith, White };

// A register opened on the club, answering "Enter Cash Amount" with the
// texts given, one per question; asking with none left fails the test.
struct Session {
    // The register is declared before typed and prompted, so it is built first; the lambda uses
    // them only when a question is asked, by which time the whole Session exists.
    explicit Session(ClubDatabase& db) : reg(db)
    {
        // The prompt receives the text the box would show. It records that text, then either puts
        // the next scripted answer in its place and returns true, or fails the test and returns
        // false as a cancelled box.
        reg.setCashAmountPrompt([this](QString& text) {
            prompted << text;
            if (typed.isEmpty()) {
                QTest::qFail("Enter Cash Amount asked with no answer scripted", __FILE__, __LINE__);
                return false;
            }
            text = typed.takeFirst();
            return true;
        });
        // Opened only after the prompt is set, so any question asked during the test goes to the
        // script.
        reg.open();
    }
    WithdrawalsRegister reg;
    QStringList typed;
    QStringList prompted;
};

} // namespace

class TestWithdrawalsRegister : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openingListsAndResetsCashRepaid();
    void moreUnitsThanHeldRefused();
    void saleAllocated();
    void saleLedgerEntriesOnlyWhenAsked_data();
    void saleLedgerEntriesOnlyWhenAsked();
    void cashAmountPaidExactly();
    void staleCashAmountDropped_data();
    void staleCashAmountDropped();
    void cashAmountRefused_data();
    void cashAmountRefused();
    void unusableUnitValueRefused_data();
    void unusableUnitValueRefused();
    void typedFiguresMustBeNumbers_data();
    void typedFiguresMustBeNumbers();
    void repayment();
    void failureOnSecondMemberLeavesEveryMember_data();
    void failureOnSecondMemberLeavesEveryMember();
    void closingWithCashUnpaidAsks();
    void sellingAllUnitsOffersToMarkLeft_data();
    void sellingAllUnitsOffersToMarkLeft();
};

void TestWithdrawalsRegister::openingListsAndResetsCashRepaid()
{
    TestEnvironment env;
    // Records each message by kind and gives the scripted answers in order. Tests queue those
    // answers with answer() before the call that asks.
    RecordingMessenger messenger;
    addClub(env.database());
    Session s(env.database());
    QStringList listed;
    for (const WithdrawalMember& m : s.reg.rows())
        listed << m.surname;
    // The list skips Green, who has left with nothing, and keeps White, who has left still owed
    // cash. That gives the order the Row enum relies on.
    QCOMPARE(listed, QStringList({"Brown", "Jones", "Smith", "White"}));
    QCOMPARE(s.reg.saleUnitValuePence(), 200.0);
    QCOMPARE(s.reg.sellRatePercent(), 1.0);
    // Cash repaid starts from 0 and a blank units to sell is 0; Smith keeps
    // the 20 units he was selling, and Green, not listed, is left alone.
    QCOMPARE(storedMembers(env.database()),
             QStringLiteral("1 500 0 0 0 40  12.34\n"
                            "2 80 0 10 0 40  12.34\n"
                            "3 100 20 5 0 40  12.34\n"
                            "4 0 0 0 7 40  12.34\n"
                            "5 0 0 30 0 40  12.34"));
    // Smith's 20 units at 200p make 4000p, which is 40.00 pounds before brokerage.
    QCOMPARE(s.reg.grossSaleValuePounds(Smith), 40.0);
}

void TestWithdrawalsRegister::moreUnitsThanHeldRefused()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    Session s(env.database());
    // 100.01 is one hundredth over Smith's 100 units. The refusal names him as "Surname, First".
    QVERIFY(!s.reg.setUnitsToSell(Smith, 100.01));
    QCOMPARE(messenger.texts(QStringLiteral("information")),
             QStringList{"\"Smith, John\" - Cannot sell more units than the current holding."});
    // After the refusal the row shows 0, not the 20 Smith opened with.
    QCOMPARE(s.reg.rows()[Smith].unitsToSell, 0.0);
    // Exactly the whole holding is accepted.
    QVERIFY(s.reg.setUnitsToSell(Smith, 100));
    QCOMPARE(s.reg.rows()[Smith].unitsToSell, 100.0);
}

void TestWithdrawalsRegister::saleAllocated()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    // A surname as long as the box takes: the ledger titles are cut to 40.
    addMember(env.database(), {6, "Kate", "Yorke-Abercrombieson", 30, 10, 0});
    // Without this setting no brokerage entries are posted; the data-driven test below covers that
    // case.
    programSettings().brokerageToAdmin = true;
    Session s(env.database());
    QVERIFY(s.reg.setUnitsToSell(Jones, 10.5));
    // Only one question is scripted: there is no mark-as-left question here, since every seller
    // keeps some units.
    messenger.answer({Messenger::Answer::Yes});  // "Update Accounting Ledgers?" left ticked

    // Brown is listed but sells nothing. He gets no history entry, no ledger lines and no change
    // to his figures.
    QVERIFY(s.reg.usrAllocateWithdrawals());

    // Jones 10.5 units: 21.00 less 0.21; Smith 20 units: 40.00 less 0.40;
    // Yorke-Abercrombieson 10 units: 20.00 less 0.20. Profit to date is
    // the next valuation's to work out.
    QCOMPARE(storedMembers(env.database()),
             QStringLiteral("1 500 0 0 0 40  12.34\n"
                            "2 69.5 0 30.79 0 40 139 12.34\n"
                            "3 80 0 44.6 0 40 160 12.34\n"
                            "4 0 0 0 7 40  12.34\n"
                            "5 0 0 30 0 40  12.34\n"
                            "6 20 0 19.8 0 40 40 12.34"));
    const QStringList allocated = history(QStringLiteral("WITHDRAWALS_ALLOCATED"));
    QCOMPARE(allocated.size(), 1);
    // The sale's history key is a fixed yyyy-MM-dd-hh:mm:ss form, whatever the user's date
    // settings.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d=")).match(allocated[0]).hasMatch(),
             qPrintable(allocated[0]));
    // A header "0/unit value/sell rate" comes first, then one "id/net/units" per seller in row
    // order: 21.00 - 0.21 = 20.79 for Jones.
    QCOMPARE(allocated[0].section('=', 1),
             QStringLiteral("0/200.0000/1.00;2/20.79/10.50;3/39.60/20.00;6/19.80/10.00;"));
    // 20.79 + 39.60 + 19.80 = 80.19 net, and 10.5 + 20 + 10 = 40.50 units; 0.21 + 0.40 + 0.20 =
    // 0.81 in brokerage.
    QCOMPARE(messenger.texts(QStringLiteral("text")),
             QStringList{"Withdrawal Allocation Summary\nNet withdrawals allocated : 80.19\n"
                         "Total units sold          : 40.50\nTotal brokerage deducted  : 0.81"});
    QCOMPARE(messenger.lastTextKind(), TextWindowKind::WithdrawalSummary);
    // The dealing account gets the "to Admin" side of each pair, with kind EO; the admin account
    // below gets "from Deal." with kind MI.
    QCOMPARE(ledgerLines(env.database(), "HkpAcct", "HKP"),
             QStringList({"EO|A.Jones w/d brok. to Admin a/c|0.21", "EO|J.Smith w/d brok. to Admin a/c|0.4",
                          "EO|K.Yorke-Abercrombieson w/d brok. to Admi|0.2"}));
    QCOMPARE(ledgerLines(env.database(), "HkpAdmin", "HKAD"),
             QStringList({"MI|A.Jones w/d brok. from Deal. a/c|0.21", "MI|J.Smith w/d brok. from Deal. a/c|0.4",
                          "MI|K.Yorke-Abercrombieson w/d brok. from De|0.2"}));
}

void TestWithdrawalsRegister::saleLedgerEntriesOnlyWhenAsked_data()
{
    QTest::addColumn<double>("sellRatePercent");
    QTest::addColumn<bool>("brokerageToAdmin");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("entriesEach");
    // Entries need a sell rate above 0, the brokerageToAdmin setting and a ticked box. Brown and
    // Smith both sell here, so each table gets two lines, one per seller.
    QTest::newRow("all three") << 1.0 << true << true << 2;
    // With a 0% rate Brown's penny over, 10.02 - 10.01, is still not posted.
    QTest::newRow("sell rate 0") << 0.0 << true << true << 0;
    QTest::newRow("brokerage kept in dealing") << 1.0 << false << true << 0;
    QTest::newRow("box unticked") << 1.0 << true << false << 0;
}

void TestWithdrawalsRegister::saleLedgerEntriesOnlyWhenAsked()
{
    QFETCH(double, sellRatePercent);
    QFETCH(bool, brokerageToAdmin);
    QFETCH(bool, ticked);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database(), sellRatePercent);
    programSettings().brokerageToAdmin = brokerageToAdmin;
    Session s(env.database());
    // Even with no brokerage on sales, a net cash amount leaves the club the
    // penny over: 10.01 at 200p needs 5.01 units, which fetch 10.02.
    s.typed << QStringLiteral("10.01");
    // Brown's amount is set before the sale; Smith sells his stored 20 units as well.
    QVERIFY(s.reg.enterCashAmount(Brown));
    messenger.answer({ticked ? Messenger::Answer::Yes : Messenger::Answer::No});
    QVERIFY(s.reg.usrAllocateWithdrawals());
    // QTEST compares against the entriesEach column of the current row.
    QTEST(int(ledgerLines(env.database(), "HkpAcct", "HKP").size()), "entriesEach");
    QTEST(int(ledgerLines(env.database(), "HkpAdmin", "HKAD").size()), "entriesEach");
}

// 100.00 at 200p with 1%: 50.51 units, whose gross is 101.02; the member is
// due exactly 100.00 and the club keeps 1.02.
void TestWithdrawalsRegister::cashAmountPaidExactly()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    programSettings().brokerageToAdmin = true;
    Session s(env.database());
    s.typed << QStringLiteral("100");
    QVERIFY(s.reg.enterCashAmount(Brown));
    // The question opened with "0.00" in the box for Brown.
    QCOMPARE(s.prompted, QStringList{"0.00"});
    // 50.50 units net only 99.99, so the solver goes one hundredth up to 50.51, which nets 100.01.
    QCOMPARE(s.reg.rows()[Brown].unitsToSell, 50.51);
    // The amount is kept per member id (Brown is 1) until the sale uses it.
    QCOMPARE(s.reg.cashAmounts(), (CashAmounts{{1, 100.0}}));
    // Smith is cleared so that Brown is the only seller.
    QVERIFY(s.reg.setUnitsToSell(Smith, 0));
    messenger.answer({Messenger::Answer::Yes});

    QVERIFY(s.reg.usrAllocateWithdrawals());

    // 500 - 50.51 = 449.49 units, worth 898.98 at 200p. Cash due is exactly 100.00, not the 100.01
    // the units net.
    QVERIFY(storedMembers(env.database()).startsWith(QStringLiteral("1 449.49 0 100 0 40 898.98 12.34\n")));
    QCOMPARE(historyValues(QStringLiteral("WITHDRAWALS_ALLOCATED")),
             QStringList{"0/200.0000/1.00;1/100.00/50.51;"});
    // The 1.019999999999996 left over from the subtraction is posted rounded, as 1.02.
    QCOMPARE(ledgerLines(env.database(), "HkpAcct", "HKP"), QStringList{"EO|P.Brown w/d brok. to Admin a/c|1.02"});
    QCOMPARE(ledgerLines(env.database(), "HkpAdmin", "HKAD"), QStringList{"MI|P.Brown w/d brok. from Deal. a/c|1.02"});
    // A sale clears the stored amounts, so a later sale does not reuse them.
    QVERIFY(s.reg.cashAmounts().empty());
}

// Brown asks for a net 100.00, then his units change another way. He must
// be paid what his units now fetch less brokerage, never the old 100.00
// (which with all 500 units sold would post 900.00 of brokerage).
void TestWithdrawalsRegister::staleCashAmountDropped_data()
{
    QTest::addColumn<QString>("change");
    // The columns are Brown's stored row after the sale and the brokerage posted in the dealing
    // account.
    QTest::addColumn<QString>("brown");       // stored after the sale
    QTest::addColumn<QString>("brokerage");   // posted
    // All 500 units fetch 1000.00, less 10.00 brokerage, which leaves 990.00 due.
    QTest::newRow("sell all") << "sell all" << "1 0 0 990 0 40 0 12.34" << "10";
    QTest::newRow("typed") << "typed" << "1 450 0 99 0 40 900 12.34" << "1";
    // 50.51 units at 207p: 104.56 less 1.05.
    QTest::newRow("unit value changed") << "unit value" << "1 449.49 0 103.51 0 40 898.98 12.34" << "1.05";
}

void TestWithdrawalsRegister::staleCashAmountDropped()
{
    QFETCH(QString, change);
    QFETCH(QString, brown);
    QFETCH(QString, brokerage);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    programSettings().brokerageToAdmin = true;
    Session s(env.database());
    // Smith is cleared so that the only ledger line is Brown's.
    QVERIFY(s.reg.setUnitsToSell(Smith, 0));
    s.typed << QStringLiteral("100.00");
    QVERIFY(s.reg.enterCashAmount(Brown));
    if (change == "sell all")
        QVERIFY(s.reg.sellAllUnits(Brown));
    else if (change == "typed")
        QVERIFY(s.reg.setUnitsToSellText(Brown, QStringLiteral("50")));
    else
        QVERIFY(s.reg.usrUnitValueSet(207));
    // Any of the three changes drops the amount before the sale runs.
    QVERIFY(s.reg.cashAmounts().empty());
    messenger.answer({Messenger::Answer::Yes});
    // Selling the whole holding also asks whether to mark Brown as left. That question comes after
    // the ledger one, so its answer is queued second.
    if (change == "sell all")
        messenger.answer({Messenger::Answer::No});  // not marked as left

    QVERIFY(s.reg.usrAllocateWithdrawals());

    // Only the first line, Brown's, is compared.
    QCOMPARE(storedMembers(env.database()).section('\n', 0, 0), brown);
    QCOMPARE(ledgerLines(env.database(), "HkpAcct", "HKP"),
             QStringList{"EO|P.Brown w/d brok. to Admin a/c|" + brokerage});
}

void TestWithdrawalsRegister::cashAmountRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Jones holds 80 units: at 200p with 1% they net at most 158.40.
    QTest::newRow("more than the holding raises")
        << "158.41" << "warning" << "Insufficient units held to raise cash amount.";
    QTest::newRow("letters") << "lots" << "error"
                             << "Error calculating units to sell: \"lots\" is not a valid floating point value";
    QTest::newRow("infinite") << "inf" << "error"
                              << "Error calculating units to sell: \"inf\" is not a valid floating point value";
    QTest::newRow("not a number") << "nan" << "error"
                                  << "Error calculating units to sell: \"nan\" is not a valid floating point value";
}

void TestWithdrawalsRegister::cashAmountRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    Session s(env.database());
    // Snapshot taken after opening, so it already holds the reset cash repaid.
    const QString members = storedMembers(env.database());
    s.typed << typed;
    QVERIFY(!s.reg.enterCashAmount(Jones));
    QCOMPARE(messenger.texts(kind), QStringList{message});
    // One message and no other question or warning for each refusal.
    QCOMPARE(messenger.entries().size(), 1);
    QCOMPARE(storedMembers(env.database()), members);
    QVERIFY(s.reg.cashAmounts().empty());
    // The whole holding's worth is accepted.
    s.typed << QStringLiteral("158.40");
    // A second answer to the same question: exactly the whole holding's worth sells all 80 units.
    QVERIFY(s.reg.enterCashAmount(Jones));
    QCOMPARE(s.reg.rows()[Jones].unitsToSell, 80.0);
}

void TestWithdrawalsRegister::unusableUnitValueRefused_data()
{
    QTest::addColumn<double>("unitValue");
    QTest::addColumn<bool>("fromGlobals");
    QTest::newRow("zero in Globals") << 0.0 << true;
    QTest::newRow("zero typed") << 0.0 << false;
    QTest::newRow("negative typed") << -1.0 << false;
}

void TestWithdrawalsRegister::unusableUnitValueRefused()
{
    QFETCH(double, unitValue);
    QFETCH(bool, fromGlobals);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    // A zero written straight into Globals, before the register opens.
    if (fromGlobals)
        setUnitValueAndSellRate(env.database(), unitValue, 1);
    Session s(env.database());
    if (!fromGlobals)
        QVERIFY(s.reg.usrUnitValueSet(unitValue));
    const QString members = storedMembers(env.database());
    const QByteArray settings = TestEnvironment::readFile(iniFilePath());

    // The unit value is checked before anything is asked, so the empty script is never reached.
    QVERIFY(!s.reg.enterCashAmount(Brown));  // asks nothing: no answer is scripted
    QVERIFY(!s.reg.usrAllocateWithdrawals());

    // The refusal prints the value with two decimals: "0.00" or "-1.00".
    const QString refusal = QStringLiteral("Cannot sell units at a unit value of %1 pence.")
                                .arg(unitValue, 0, 'f', 2);
    QCOMPARE(messenger.texts(QStringLiteral("information")), QStringList({refusal, refusal}));
    QCOMPARE(messenger.entries().size(), 2);
    QCOMPARE(storedMembers(env.database()), members);
    // The ini file is byte for byte the same, so no history line was written.
    QCOMPARE(TestEnvironment::readFile(iniFilePath()), settings);
    QVERIFY(ledgerLines(env.database(), "HkpAcct", "HKP").isEmpty());
    QVERIFY(ledgerLines(env.database(), "HkpAdmin", "HKAD").isEmpty());
    QVERIFY(s.prompted.isEmpty());
}

void TestWithdrawalsRegister::typedFiguresMustBeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "ten";
    QTest::newRow("infinite") << "inf";
    QTest::newRow("not a number") << "nan";
    // An empty text is refused like letters.
    QTest::newRow("empty") << "";
}

void TestWithdrawalsRegister::typedFiguresMustBeNumbers()
{
    QFETCH(QString, text);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    Session s(env.database());
    const QString members = storedMembers(env.database());
    QVERIFY(!s.reg.setUnitsToSellText(Brown, text));
    QVERIFY(!s.reg.setCashRepaidText(Brown, text));
    const QString refusal = '"' + text + QStringLiteral("\" is not a valid floating point value");
    // Each text setter gives one information message; the numeric setters below are checked only
    // by their false result.
    QCOMPARE(messenger.texts(QStringLiteral("information")), QStringList({refusal, refusal}));
    QVERIFY(!s.reg.setUnitsToSell(Brown, std::numeric_limits<double>::infinity()));
    QVERIFY(!s.reg.setCashRepaid(Brown, std::numeric_limits<double>::quiet_NaN()));
    // A NaN unit value is refused and the 200p from Globals stays in use.
    QVERIFY(!s.reg.usrUnitValueSet(std::numeric_limits<double>::quiet_NaN()));
    QCOMPARE(s.reg.saleUnitValuePence(), 200.0);
    QCOMPARE(storedMembers(env.database()), members);
}

// White is repaid all she is due (copied), Smith more than his 5.00, Jones
// nothing.
void TestWithdrawalsRegister::repayment()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    Session s(env.database());
    // White's 30 due is copied into her cash repaid.
    QVERIFY(s.reg.copyNetCashDue(White));
    // The thousands separator is accepted: the text reads as 1005.5.
    QVERIFY(s.reg.setCashRepaidText(Smith, QStringLiteral("1,005.5")));
    messenger.answer({Messenger::Answer::Yes});

    QVERIFY(s.reg.usrRepayWithdrawals());

    // Smith: 5 - 1005.5 = -1000.5 due and 40 + 1005.5 = 1045.5 repaid in total; his 20 units to
    // sell are untouched. Cash repaid goes back to 0 once repaid.
    QCOMPARE(storedMembers(env.database()),
             QStringLiteral("1 500 0 0 0 40  12.34\n"
                            "2 80 0 10 0 40  12.34\n"
                            "3 100 20 -1000.5 0 1045.5  12.34\n"
                            "4 0 0 0 7 40  12.34\n"
                            "5 0 0 0 0 70  12.34"));
    const QStringList repaid = history(QStringLiteral("WITHDRAWALS_REPAID"));
    QCOMPARE(repaid.size(), 1);
    // Keyed by the short date and long time of the user's settings, unlike
    // the sale's fixed form.
    QVERIFY2(repaid[0].startsWith(usrShortDate(QDate::currentDate()) + ' ')
                 || repaid[0].startsWith(usrShortDate(QDate::currentDate().addDays(-1)) + ' '),
             qPrintable(repaid[0]));
    // The time is three pairs of digits with any separators between them, as the user's long time
    // format sets.
    QVERIFY2(QRegularExpression(QStringLiteral(" \\d\\d\\D\\d\\d\\D\\d\\d=")).match(repaid[0]).hasMatch(),
             qPrintable(repaid[0]));
    // Entries follow row order, so Smith (3) comes before White (5); amounts have two decimals.
    QCOMPARE(repaid[0].section('=', 1), QStringLiteral("3/1005.50;5/30.00;"));
    QCOMPARE(messenger.texts(QStringLiteral("text")), QStringList{"Repayment Summary\nTotal amount repaid : 1035.50"});
    QCOMPARE(messenger.lastTextKind(), TextWindowKind::SubsOrRepaymentSummary);
    // Repayments post only ER lines, and only to the dealing account; the Yes queued above
    // answered the ledger box.
    QCOMPARE(ledgerLines(env.database(), "HkpAcct", "HKP"),
             QStringList({"ER|J.Smith cash repaid|1005.5", "ER|J.White cash repaid|30"}));
    QVERIFY(ledgerLines(env.database(), "HkpAdmin", "HKAD").isEmpty());
}

void TestWithdrawalsRegister::failureOnSecondMemberLeavesEveryMember_data()
{
    QTest::addColumn<bool>("sale");
    QTest::newRow("sale") << true;
    QTest::newRow("repayment") << false;
}

// Jones and Smith both sell and are both repaid; Smith, the second, cannot
// be written.
void TestWithdrawalsRegister::failureOnSecondMemberLeavesEveryMember()
{
    QFETCH(bool, sale);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    Session s(env.database());
    // Jones is first in row order, so his update is written before Smith's fails.
    QVERIFY(s.reg.setUnitsToSell(Jones, 10));
    QVERIFY(s.reg.setCashRepaid(Jones, 5));
    QVERIFY(s.reg.setCashRepaid(Smith, 5));
    // The trigger aborts every update of member 3 and carries a message the error must contain.
    sqlOnTable(env.dataFolder() + QStringLiteral("Members.db"),
               "CREATE TRIGGER refuse_smith BEFORE UPDATE ON Members "
               "WHEN OLD.MEMBER_ID = 3 BEGIN SELECT RAISE(ABORT, 'member 3 refused'); END;");
    // Snapshot taken after the trigger exists but before the failing call.
    const QString members = storedMembers(env.database());

    QVERIFY(!(sale ? s.reg.usrAllocateWithdrawals() : s.reg.usrRepayWithdrawals()));

    // Jones's changes are gone as well, so the whole run was undone, not just Smith's part.
    QCOMPARE(storedMembers(env.database()), members);
    QVERIFY(history(QStringLiteral("WITHDRAWALS_ALLOCATED")).isEmpty());
    QVERIFY(history(QStringLiteral("WITHDRAWALS_REPAID")).isEmpty());
    const QStringList errors = messenger.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // The error starts with a fixed prefix and a CR LF, followed by the database's message.
    QVERIFY2(errors[0].startsWith(sale ? QStringLiteral("Error allocating withdrawals - \r\n")
                                       : QStringLiteral("Error repaying cash - \r\n")),
             qPrintable(errors[0]));
    QVERIFY(errors[0].contains(QStringLiteral("member 3 refused")));
    // No summary window is shown for a failed run.
    QVERIFY(messenger.texts(QStringLiteral("text")).isEmpty());
    QVERIFY(ledgerLines(env.database(), "HkpAcct", "HKP").isEmpty());
}

void TestWithdrawalsRegister::closingWithCashUnpaidAsks()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    Session s(env.database());
    // With no cash entered to repay, closing asks nothing.
    QVERIFY(s.reg.closeQuery());  // nothing entered: no question
    QVERIFY(messenger.entries().isEmpty());
    QVERIFY(s.reg.setCashRepaid(White, 30));
    // The first close is answered No and the second Yes.
    messenger.answer({Messenger::Answer::No, Messenger::Answer::Yes});
    // No keeps the register open.
    QVERIFY(!s.reg.closeQuery());
    QVERIFY(s.reg.closeQuery());
    QCOMPARE(messenger.texts(QStringLiteral("confirm")),
             QStringList(2, QStringLiteral("There is outstanding cash to be repaid.  Exit anyway?")));
    messenger.clear();
    messenger.answer({Messenger::Answer::No});  // the repayment's ledger box
    QVERIFY(s.reg.usrRepayWithdrawals());
    // Once repaid, nothing is outstanding, so closing is quiet.
    QVERIFY(s.reg.closeQuery());  // repaid: closes without asking
    QCOMPARE(messenger.texts(QStringLiteral("confirm")), QStringList());
}

void TestWithdrawalsRegister::sellingAllUnitsOffersToMarkLeft_data()
{
    QTest::addColumn<bool>("sellAll");
    QTest::addColumn<bool>("markLeft");
    QTest::newRow("all sold, marked") << true << true;
    QTest::newRow("all sold, not marked") << true << false;
    QTest::newRow("some kept, not asked") << false << false;
}

// A member who sells all his units is offered to be marked as having left
// (Enter says No); one who keeps some is not asked.
void TestWithdrawalsRegister::sellingAllUnitsOffersToMarkLeft()
{
    QFETCH(bool, sellAll);
    QFETCH(bool, markLeft);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    // With brokerage kept in dealing, the ledger question is the only one besides the mark-as-left
    // offer.
    programSettings().brokerageToAdmin = false;
    Session s(env.database());
    // Smith is cleared so that Brown is the only seller.
    QVERIFY(s.reg.setUnitsToSell(Smith, 0));
    if (sellAll)
        QVERIFY(s.reg.sellAllUnits(Brown));
    else
        QVERIFY(s.reg.setUnitsToSellText(Brown, QStringLiteral("50")));
    messenger.answer({Messenger::Answer::No});  // the ledger question
    if (sellAll)
        messenger.answer({markLeft ? Messenger::Answer::Yes : Messenger::Answer::No});

    QVERIFY(s.reg.usrAllocateWithdrawals());

    const QStringList confirms = messenger.texts(QStringLiteral("confirm"));
    // This question names the member as "First Surname", unlike the "Surname, First" of the
    // holding refusal.
    QCOMPARE(confirms, sellAll ? QStringList{"\"Paul Brown\" has sold all his units.  Mark him as having left the club ?"}
                               : QStringList{});
    if (sellAll)
        QCOMPARE(messenger.entries().last().byDefault, QStringLiteral("No"));
    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.findKey({1}));
    QCOMPARE(members.asBool("MEM_LEFT"), markLeft);
    // When marked, the date left is today; otherwise it stays a null date.
    QCOMPARE(members.asDate("MEM_DATE_LEFT"), markLeft ? QDate::currentDate() : QDate());
}

QTEST_GUILESS_MAIN(TestWithdrawalsRegister)
#include "tst_withdrawals_register.moc"
