// The Subscriptions register against a club's tables: the period allowed,
// the allocation written with its tax steps, history and ledger entries, the
// refusal of an unusable unit value and a failure part-way that leaves every
// member as he was.

#include "ClubDatabase.h"
#include "Globals.h"
#include "IniFile.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TestEnvironment.h"
#include "clubtax/TaxState.h"
#include "units/SubscriptionsRegister.h"

#include <QTest>
#include <limits>

namespace {

// Describes one member row as the tests set it up; units held and tax units go straight into the
// stored totals.
struct ClubMember {
    int id;
    QString firstName;
    QString surname;
    double subDefault;  // MEM_SUB_DEFAULT; < 0 leaves it empty
    double unitsHeld;
    double taxUnits;
};

void addMember(ClubDatabase& db, const ClubMember& m)
{
    // Inserts and posts one member who joined in 2001, has not left and has 80.00 subscribed to
    // date. The default amount is written only when subDefault is zero or more.
    Table members(db, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", m.id);
    members.setValue("MEM_F_NAME", m.firstName);
    members.setValue("MEM_L_NAME", m.surname);
    members.setValue("MEM_DATE_JOINED", QDate(2001, 1, 1));
    members.setValue("MEM_LEFT", false);
    if (m.subDefault >= 0)
        members.setValue("MEM_SUB_DEFAULT", m.subDefault);
    members.setValue("MEM_SUB_PENDING", 99.0);  // left from last month: opening resets it
    members.setValue("MEM_TOT_UNITS_HELD", m.unitsHeld);
    members.setValue("MEM_TAX_UNITS", m.taxUnits);
    members.setValue("MEM_TOT_SUBS_TO_DATE", 80.0);
    members.post();
}

void setUnitValueAndBuyRate(ClubDatabase& db, double unitValuePence, double buyRatePercent)
{
    // Edits the first Globals row. The buy rate is stored as a percentage, so the 1 passed in
    // addClub is the 1% brokerage used throughout.
    Table globals(db, QStringLiteral("Globals"));
    globals.first();
    globals.edit();
    globals.setValue("G_UNIT_VALUE", unitValuePence);
    globals.setValue("G_BUY_RATE", buyRatePercent);
    globals.post();
}

// Period 6 April 2004 to 5 April 2005, last allocation March 2005, unit
// value 123.4567p, brokerage 1%; Brown, Jones and Smith paying 20, 0 and 30.
void addClub(ClubDatabase& db)
{
    setTaxState(db, QDate(2004, 4, 6), QDate(2005, 4, 5), 3, 2005);
    setUnitValueAndBuyRate(db, 123.4567, 1);
    addMember(db, {1, "Paul", "Brown", 20, 100, 50});
    addMember(db, {2, "Ann", "Jones", -1, 10, 5});
    addMember(db, {3, "John", "Smith", 30, 40, 20});
    // The globals are read back after the tables are written, so the values the register uses
    // match what was stored.
    usrReadGlobals(db);
}

// Every member's stored figures as one text, to compare before and after.
QString storedMembers(ClubDatabase& db)
{
    // Walks the Members table and joins eight fields per member with single spaces. An empty field
    // leaves a double space, which is how the expected strings show figures not yet worked out.
    Table members(db, QStringLiteral("Members"));
    QStringList lines;
    for (bool ok = members.first(); ok; ok = members.next()) {
        QStringList fields;
        for (const char* f : {"MEMBER_ID", "MEM_SUB_PENDING", "MEM_TOT_UNITS_HELD", "MEM_TAX_UNITS",
                              "MEM_TOT_SUBS_TO_DATE", "MEM_TOT_UNITS_VALUE", "MEM_PROFIT_TO_DATE",
                              "MEM_TAX_LIAB_PERCENT"})
            fields << members.value(f).toString();
        lines << fields.join(' ');
    }
    return lines.join('\n');
}

// Lists a ledger table's entries as "type|title|amount|date", with column names built from the
// prefix (HKP or HKAD) and amounts to two decimals.
QStringList ledgerLines(ClubDatabase& db, const QString& table, const QString& prefix)
{
    Table ledger(db, table);
    QStringList lines;
    for (bool ok = ledger.first(); ok; ok = ledger.next())
        lines << ledger.asString(prefix + "_TYPE") + '|' + ledger.asString(prefix + "_TITLE") + '|'
                     + QString::number(ledger.asFloat(prefix + "_AMOUNT"), 'f', 2) + '|'
                     + ledger.asDate(prefix + "_DATE").toString(Qt::ISODate);
    return lines;
}

QStringList subsHistory()
{
    QStringList values;
    // Collects every value in the settings file's SUBSCRIPTIONS section, in the order the keys are
    // read.
    const IniFile ini = clubIniFile();
    for (const QString& key : ini.readSection(QStringLiteral("SUBSCRIPTIONS")))
        values << ini.readString(QStringLiteral("SUBSCRIPTIONS"), key, QString());
    return values;
}

// What another program does to a table file meanwhile.
} // namespace

class TestSubscriptionsRegister : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test sees 20 April 2005 as today for tax purposes, and cleanup clears the override by
    // passing an empty function.
    void init() { usrSetTaxClock([] { return QDate(2005, 4, 20); }); }
    void cleanup() { usrSetTaxClock({}); }

    void openingResetsPendingToDefaults();
    void periodCheck_data();
    void periodCheck();
    void allocatesAndPostsLedgerEntries();
    void untickedBoxSkipsLedgerEntries();
    void beyondPeriodStartsNewTaxYear();
    void unusableUnitValueRefusedBeforeAnyStep_data();
    void unusableUnitValueRefusedBeforeAnyStep();
    void failureOnThirdMemberLeavesEveryMember();
    void invalidDefaultAmountRefused_data();
    void invalidDefaultAmountRefused();
};

void TestSubscriptionsRegister::openingResetsPendingToDefaults()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    SubscriptionsRegister reg(env.database());
    // Opening replaces the 99 left pending with each member's regular amount, or 0 where none is
    // set. It also prices the allocation at the unit value rounded to 123.46 and starts at April
    // 2005.
    reg.open();
    QCOMPARE(reg.rows().size(), size_t(3));
    QCOMPARE(reg.rows()[0].member.surname, QStringLiteral("Brown"));
    QCOMPARE(reg.rows()[0].member.pendingPounds, 20.0);
    QCOMPARE(reg.rows()[1].member.pendingPounds, 0.0);  // no regular subscription
    QCOMPARE(reg.rows()[2].member.pendingPounds, 30.0);
    QCOMPARE(reg.allocationUnitValuePence(), 123.46);
    QCOMPARE(reg.month(), 4);
    QCOMPARE(reg.year(), 2005);
}

void TestSubscriptionsRegister::periodCheck_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("allowed");
    // With today fixed at 20 April 2005, April and May are accepted, while June and April 2006 are
    // refused. Months in the past are not limited, back to 1990.
    QTest::newRow("this month") << 4 << 2005 << true;
    QTest::newRow("next month") << 5 << 2005 << true;
    QTest::newRow("two months ahead") << 6 << 2005 << false;
    QTest::newRow("next year") << 4 << 2006 << false;
    QTest::newRow("long ago") << 1 << 1990 << true;
}

void TestSubscriptionsRegister::periodCheck()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, allowed);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    SubscriptionsRegister reg(env.database());
    reg.open();
    // A refused period leaves the month and year as opened, 4/2005, and raises exactly one
    // information message; an accepted one sends none.
    QCOMPARE(reg.usrReadMonthAndYear(month, year), allowed);
    QCOMPARE(reg.month(), allowed ? month : 4);
    QCOMPARE(reg.year(), allowed ? year : 2005);
    QCOMPARE(messenger.texts(QStringLiteral("information")),
             allowed ? QStringList() : QStringList{"Cannot enter subs more than 1 month ahead."});
}

void TestSubscriptionsRegister::allocatesAndPostsLedgerEntries()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    programSettings().aggregateSubs = false;
    programSettings().brokerageToAdmin = true;
    SubscriptionsRegister reg(env.database());
    reg.open();
    // With per-member entries and brokerage to admin, the ledgers below get one "IU" per paying
    // member plus the brokerage pair.
    messenger.answer({Messenger::Answer::Yes});  // "Update Accounting Ledgers?" left ticked
    // Brown's 20.00 buys 16.04 units: 116.04 held, worth 116.04 × 1.234567 = 143.26, for a profit
    // of 143.26 − 100.00 = 43.26. Smith's 30.00 buys 24.06: 64.06 held, worth 79.09 against 110.00
    // paid, so −30.91. Jones pays nothing, so only his tax units move and his value and profit
    // stay empty. Every pending amount is cleared to 0.
    QVERIFY(reg.allocate());

    // Month units: April is one month after March, so units held are added
    // once before the new units (Brown 50 + 100, Jones 5 + 10, Smith 20 + 40).
    QCOMPARE(storedMembers(env.database()),
             QStringLiteral("1 0 116.04 166.04 100 143.26 43.26 62.63\n"
                            "2 0 10 15 80   5.66\n"
                            "3 0 64.06 84.06 110 79.09 -30.91 31.71"));
    // The history's ids are member ids 1 and 3, with Jones at zero omitted. The header carries the
    // rounded price 123.46 and 1.00 percent.
    QCOMPARE(subsHistory(), QStringList{"0/123.4600/1.00;1/20.00/16.04;3/30.00/24.06;"});
    // The summary repeats the allocation's totals: 20 + 30 paid, 16.04 + 24.06 units and 0.20 +
    // 0.30 brokerage.
    QCOMPARE(messenger.texts(QStringLiteral("text")),
             QStringList{"Subs Allocation Summary\nTotal subs paid in : 50.00\nTotal units issued : 40.10\n"
                         "Total brokerage    : 0.50"});
    // Ledger entries are dated by the real system date, not the fixed tax clock, so the
    // expectation is built from QDate::currentDate().
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(ledgerLines(env.database(), "HkpAcct", "HKP"),
             QStringList({"IU|Subs 04/05: P.Brown|20.00|" + today, "IU|Subs 04/05: J.Smith|30.00|" + today,
                          "EO|04/05 Subs brok. to Admin. a/c|0.50|" + today}));
    // The brokerage reaches the admin ledger as "MI", while the dealing ledger records the
    // matching "EO" going out.
    QCOMPARE(ledgerLines(env.database(), "HkpAdmin", "HKAD"),
             QStringList({"MI|04/05 Subs brok. from Deal. a/c|0.50|" + today}));
    // After a successful allocation the globals record April as the month last allocated.
    QCOMPARE(clubGlobals().lastAllocationMonth, 4);
}

void TestSubscriptionsRegister::untickedBoxSkipsLedgerEntries()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    SubscriptionsRegister reg(env.database());
    reg.open();
    // Row index 1 is Jones. Paying −5.00 at 1% gives −0.05 brokerage, leaving −4.95 / 1.2346 =
    // −4.009 units, so −4.01 in the history.
    QVERIFY(reg.setPending(1, -5));
    // Answering No to the ledger question still allocates and writes the history, but posts
    // nothing to either ledger.
    messenger.answer({Messenger::Answer::No});
    QVERIFY(reg.allocate());
    QCOMPARE(subsHistory(), QStringList{"0/123.4600/1.00;1/20.00/16.04;2/-5.00/-4.01;3/30.00/24.06;"});
    QVERIFY(ledgerLines(env.database(), "HkpAcct", "HKP").isEmpty());
    QVERIFY(ledgerLines(env.database(), "HkpAdmin", "HKAD").isEmpty());
}

void TestSubscriptionsRegister::beyondPeriodStartsNewTaxYear()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    programSettings().aggregateSubs = true;
    programSettings().brokerageToAdmin = false;
    SubscriptionsRegister reg(env.database());
    reg.open();
    // May 2005 lies after the tax year ending 5 April 2005. Allocating it moves the tax year on by
    // a year and sets May 2005 as last allocated.
    QVERIFY(reg.usrReadMonthAndYear(5, 2005));
    messenger.answer({Messenger::Answer::Yes});
    QVERIFY(reg.allocate());
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2005-04-06 2006-04-05 5/2005"));
    // The closing year's apportionment is saved to the settings file under a section named after
    // its end date.
    QVERIFY(clubIniFile().sectionExists(QStringLiteral("TAX_APPORTIONMENT_Year End 05/04/05 Auto-Save")));
    // Aggregated, the single "IU" entry carries the month as 05/05, and with brokerage kept there
    // is no "EO".
    QCOMPARE(ledgerLines(env.database(), "HkpAcct", "HKP"),
             QStringList{"IU|Subs 05/05: 2 members|50.00|" + QDate::currentDate().toString(Qt::ISODate)});
}

void TestSubscriptionsRegister::unusableUnitValueRefusedBeforeAnyStep_data()
{
    QTest::addColumn<double>("unitValue");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -1.0;
    // 0.004p rounds to 0.00 at the penny, so it is as unusable as zero.
    QTest::newRow("rounds to zero") << 0.004;
}

void TestSubscriptionsRegister::unusableUnitValueRefusedBeforeAnyStep()
{
    QFETCH(double, unitValue);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    SubscriptionsRegister reg(env.database());
    reg.open();
    // Setting the value is accepted here; the refusal comes only when allocating.
    QVERIFY(reg.usrUnitValueSet(unitValue));
    // Snapshots of the members, the tax globals and the raw settings file let the checks below
    // prove that the refused allocation changed none of them.
    const QString members = storedMembers(env.database());
    const QString globals = storedTaxGlobals(env.database());
    const QByteArray settings = TestEnvironment::readFile(iniFilePath());

    // allocate returns false with a single information message, and no tax crediting, history or
    // ledger step takes place.
    QVERIFY(!reg.allocate());

    QCOMPARE(messenger.texts(QStringLiteral("information")).size(), 1);
    QCOMPARE(storedMembers(env.database()), members);
    QCOMPARE(storedTaxGlobals(env.database()), globals);
    QCOMPARE(TestEnvironment::readFile(iniFilePath()), settings);
    QVERIFY(ledgerLines(env.database(), "HkpAcct", "HKP").isEmpty());
}

void TestSubscriptionsRegister::failureOnThirdMemberLeavesEveryMember()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    SubscriptionsRegister reg(env.database());
    reg.open();
    // Jones now pays 10, so the allocation reaches a third member, Smith, with id 3.
    QVERIFY(reg.setPending(1, 10));  // three members paying
    // The month's crediting is an earlier step: take it first, so that what
    // the failed allocation must leave alone is plain to see.
    QCOMPARE(env.sqlOnTable(QStringLiteral("Members"),
                             "CREATE TRIGGER refuse_smith BEFORE UPDATE ON Members "
                             "WHEN OLD.MEMBER_ID = 3 AND NEW.MEM_TOT_SUBS_TO_DATE <> OLD.MEM_TOT_SUBS_TO_DATE "
                             "BEGIN SELECT RAISE(ABORT, 'member 3 refused'); END;"), QString());
    // The trigger aborts any update that changes member 3's subscriptions to date; an empty result
    // from sqlOnTable means it was created. The expected rows keep pending 20, 10 and 30 and
    // subscriptions of 80. Tax units show April's crediting: 50 + 100 = 150, 5 + 10 = 15 and 20 +
    // 40 = 60.
    const QString before = QStringLiteral("1 20 100 150 80   \n2 10 10 15 80   \n3 30 40 60 80   ");

    // The allocation fails on Smith, and no member keeps any part of it, not even Brown or Jones.
    QVERIFY(!reg.allocate());

    QCOMPARE(storedMembers(env.database()), before);  // tax units credited for April, nothing else
    // The tax globals show April as last allocated, from the crediting step that went through.
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2004-04-06 2005-04-05 4/2005"));
    QVERIFY(subsHistory().isEmpty());
    const QStringList errors = messenger.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // The single error message passes on the database's own abort text, and no summary is shown.
    QVERIFY(errors[0].contains(QStringLiteral("member 3 refused")));
    QVERIFY(messenger.texts(QStringLiteral("text")).isEmpty());
}

void TestSubscriptionsRegister::invalidDefaultAmountRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "ten";
    QTest::newRow("infinite") << "inf";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("empty") << "";
}

void TestSubscriptionsRegister::invalidDefaultAmountRefused()
{
    QFETCH(QString, text);
    TestEnvironment env;
    RecordingMessenger messenger;
    addClub(env.database());
    SubscriptionsRegister reg(env.database());
    reg.open();
    const QString members = storedMembers(env.database());
    // A default amount that is not a finite number, including an empty box, is refused with the
    // typed text quoted in the message, and no member row changes.
    QVERIFY(!reg.applyDefaultAmount(text));
    QCOMPARE(messenger.texts(QStringLiteral("information")),
             QStringList{"Invalid subscription amount: \"" + text + "\""});
    QCOMPARE(storedMembers(env.database()), members);
    messenger.clear();
    // The same text typed into a grid cell gets the same refusal. Messages were cleared first, so
    // this one is counted alone.
    QVERIFY(!reg.setPendingText(0, text));  // typed into the grid
    QCOMPARE(messenger.texts(QStringLiteral("information")),
             QStringList{"Invalid subscription amount: \"" + text + "\""});
    // The numeric setters refuse non-finite values too: an infinite amount and a NaN unit value
    // both return false.
    QVERIFY(!reg.setPending(0, std::numeric_limits<double>::infinity()));
    QVERIFY(!reg.usrUnitValueSet(std::numeric_limits<double>::quiet_NaN()));
    QCOMPARE(storedMembers(env.database()), members);
}

// GUI-less main, with the moc output included below so the Q_OBJECT class defined in this file is
// built.
QTEST_GUILESS_MAIN(TestSubscriptionsRegister)
#include "tst_subscriptions_register.moc"
