// The competition's rules over its two tables: the month rules, valuing
// shares and entries for the report month, new, amended and deleted shares,
// the scrip adjustment with its refusal of a ratio that leaves no shares,
// the entry check and clearing for a new competition.

#include "CompFixtures.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "competition/CompetitionEntries.h"
#include "competition/CompetitionSession.h"
#include "competition/CompetitionRules.h"
#include "competition/CompetitionShares.h"
#include "competition/CompetitionState.h"

#include <QTest>

using namespace comp_test;

namespace {

using Answer = Messenger::Answer;

// Reads a share field afresh and converts it to a number. A null field reads as 0, so tests that
// must tell empty from zero use shareField directly.
double shareFloat(ClubDatabase& db, int id, const char* field)
{
    return shareField(db, id, QString::fromLatin1(field)).toDouble();
}

// Every listed month gets a price of 100p; for the month rules only which months are priced
// matters.
std::map<int, double> pricesIn(const QList<int>& months)
{
    std::map<int, double> prices;
    for (int m : months)
        prices[m] = 100;
    return prices;
}

}  // namespace

class TestCompetition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // usrCompState() is shared by all tests, so the report month and whether it was chosen are
    // cleared before each one.
    void init() { usrCompState() = CompetitionState(); }
    void monthRules_data();
    void monthRules();
    void reportMonthOutsideTheYearIsAnError();
    void shareValuation_data();
    void shareValuation();
    void monthWithoutPriceClearsCurrentFigures();
    void entryValuation();
    void newShares();
    void startPriceOfZeroOrLessRefused_data();
    void startPriceOfZeroOrLessRefused();
    void amendResetsHoldings();
    void deleteShare();
    void scripTwoForOne();
    void scripLeavingNoSharesRefused();
    void entryCheck_data();
    void entryCheck();
    void newCompetition();
    void pricesPageChoosesTheMonthAfterTheLastPrice();
    void shareOrders_data();
    void shareOrders();
    void thirtyFirstShareRefusedBeforeAsking();
    void pricesTypedForTheReportMonthOnly();
};

// Only the reference share (the first by number) counts; a second share
// priced otherwise changes nothing. Today is 14 December: the calendar month
// before it is November.
void TestCompetition::monthRules_data()
{
    QTest::addColumn<QList<int>>("priced");
    QTest::addColumn<int>("first");  // 0: none
    QTest::addColumn<int>("monthOfLastPrice");
    QTest::addColumn<int>("monthAfterLastPrice");
    // A run that wraps past December: the first priced month is October and the last is March, so
    // the next month to price is April.
    QTest::newRow("October to March") << QList<int>{10, 11, 12, 1, 2, 3} << 10 << 3 << 4;
    QTest::newRow("January to March") << QList<int>{1, 2, 3} << 1 << 3 << 4;
    QTest::newRow("December alone") << QList<int>{12} << 12 << 12 << 1;
    // With nothing priced, or with all twelve months priced, there is no first month. Both queries
    // then fall back to November, the month before the fixed date of 14 December.
    QTest::newRow("nothing priced") << QList<int>{} << 0 << 11 << 11;
    QTest::newRow("all twelve priced") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << 0 << 11 << 11;
}

void TestCompetition::monthRules()
{
    QFETCH(QList<int>, priced);
    QFETCH(int, first);
    QFETCH(int, monthOfLastPrice);
    QFETCH(int, monthAfterLastPrice);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, {1, QStringLiteral("Reference"), 100, pricesIn(priced)});
    // This share is priced only in May and June, unlike the reference share, to show that the
    // second share is ignored.
    addShare(db, {2, QStringLiteral("Other"), 100, pricesIn({5, 6})});
    const QDate today(2026, 12, 14);

    for (int month = 1; month <= 12; ++month) {
        usrCompState().reportMonth = month;
        // IsFirstMonth tests the report month held in the shared state, so each of the twelve
        // months is set in turn.
        QCOMPARE(usrCompMonthUtil(db, CompMonthQuery::IsFirstMonth, today), month == first);
    }
    // MonthOfLastPrice writes its answer into the shared report month without marking it chosen.
    // MonthAfterLastPrice, run next, writes its own answer and marks it.
    usrCompMonthUtil(db, CompMonthQuery::MonthOfLastPrice, today);
    QCOMPARE(usrCompState().reportMonth, monthOfLastPrice);
    QVERIFY(!usrCompState().reportMonthChosen);
    usrCompMonthUtil(db, CompMonthQuery::MonthAfterLastPrice, today);
    QCOMPARE(usrCompState().reportMonth, monthAfterLastPrice);
    QVERIFY(usrCompState().reportMonthChosen);
}

void TestCompetition::reportMonthOutsideTheYearIsAnError()
{
    TestEnvironment env;
    // 13 is outside 1 to 12. The query, called with its default date, must throw PellError rather
    // than return.
    usrCompState().reportMonth = 13;
    try {
        usrCompMonthUtil(env.database(), CompMonthQuery::IsFirstMonth);
        QFAIL("a report month of 13 was accepted");
    } catch (const PellError& e) {
        QCOMPARE(e.message(), QStringLiteral("usrCompMonthUtil - Selected month outside expected range : 13."));
    }
}

void TestCompetition::shareValuation_data()
{
    QTest::addColumn<double>("startPrice");
    QTest::addColumn<double>("previousPrice");  // month 1; -1: not priced
    QTest::addColumn<double>("price");          // month 2, the report month
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("change");
    QTest::addColumn<double>("changePercent");
    QTest::addColumn<double>("sinceStart");
    QTest::addColumn<double>("sinceStartPercent");
    // In the first month the value is compared with the £1000 stake.
    QTest::newRow("first month at 300p") << 250.0 << -1.0 << 300.0 << 1200.00 << 200.00 << 20.00 << 200.00 << 20.00;
    // 400 shares at 270p are worth 1080. That is 120 or 10 % below January's 1200, yet 80 or 8 %
    // above the £1000 start.
    QTest::newRow("against the month before") << 250.0 << 300.0 << 270.0 << 1080.00 << -120.00 << -10.00 << 80.00 << 8.00;
    // A share worth nothing shows 0 % since the start, as it always has.
    QTest::newRow("worth nothing") << 250.0 << 300.0 << 0.0 << 0.00 << -1200.00 << -100.00 << -1000.00 << 0.00;
    // A month-1 price of 0 leaves no value to compare with, so the change is the full 1200 and
    // shows as 100 %.
    QTest::newRow("nothing to compare with") << 250.0 << 0.0 << 300.0 << 1200.00 << 1200.00 << 100.00 << 200.00 << 20.00;
    // 1000 / 3.00 = 333.33 shares; 333.33 x 3.07 = 1023.3231.
    QTest::newRow("start number rounded") << 300.0 << -1.0 << 307.0 << 1023.32 << 23.32 << 2.33 << 23.32 << 2.33;
}

void TestCompetition::shareValuation()
{
    QFETCH(double, startPrice);
    QFETCH(double, previousPrice);
    QFETCH(double, price);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    // Month 2 is always priced. Month 1 is priced only when previousPrice is not -1, and then it
    // is valued first so that month 2 has a last value to compare with.
    std::map<int, double> prices{{2, price}};
    if (previousPrice >= 0)
        prices[1] = previousPrice;
    addShare(db, {1, QStringLiteral("Acme"), startPrice, prices});
    if (previousPrice >= 0) {
        usrCompState().reportMonth = 1;
        QVERIFY(usrCompCalcShares(db));
    }
    usrCompState().reportMonth = 2;
    QVERIFY(usrCompCalcShares(db, 1));

    // QTEST compares with the data column of the same name; the monthly value and the current
    // value must agree.
    QTEST(shareFloat(db, 1, "CS_VALUE_02"), "value");
    QTEST(shareFloat(db, 1, "CS_VALUE_CURRENT"), "value");
    QTEST(shareFloat(db, 1, "CS_VALUE_CHANGE"), "change");
    QTEST(shareFloat(db, 1, "CS_VALUE_CHANGE_PERCNT"), "changePercent");
    QTEST(shareFloat(db, 1, "CS_VAL_CHANGE_YEAR"), "sinceStart");
    QTEST(shareFloat(db, 1, "CS_VAL_CHANGE_YEAR_PERCNT"), "sinceStartPercent");
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_CURRENT"), price);
    // Without a scrip, the current holding is still the start number.
    QCOMPARE(shareFloat(db, 1, "CS_NUM_HELD_CURRENT"), shareFloat(db, 1, "CS_SHR_START_NUM"));
    QVERIFY(messages.entries().isEmpty());
}

void TestCompetition::monthWithoutPriceClearsCurrentFigures()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, {1, QStringLiteral("Acme"), 250, {{1, 300}}});
    usrCompState().reportMonth = 1;
    // January at 300p is valued at 1200 first, so that February has figures to clear.
    usrCompCalcShares(db);
    QCOMPARE(shareFloat(db, 1, "CS_VALUE_CURRENT"), 1200.00);

    usrCompState().reportMonth = 2;
    // February has no price. The call still succeeds, emptying the current figures and February's
    // value while January's value stays.
    QVERIFY(usrCompCalcShares(db));
    QVERIFY(shareField(db, 1, QStringLiteral("CS_VALUE_CURRENT")).isNull());
    QVERIFY(shareField(db, 1, QStringLiteral("CS_PRICE_CURRENT")).isNull());
    QVERIFY(shareField(db, 1, QStringLiteral("CS_VALUE_02")).isNull());
    QCOMPARE(shareFloat(db, 1, "CS_VALUE_01"), 1200.00);
    QCOMPARE(shareFloat(db, 1, "CS_VALUE_CHANGE"), 200.00);  // the last valuation's, untouched
}

// An entry is the sum of its shares' values; in the first month it is
// compared with the full £5000 whatever number of shares it holds.
void TestCompetition::entryValuation()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    // Start numbers are Acme 250p to 400 shares, Bolt 100p to 1000 and Crane 50p to 2000. In
    // January they are worth 1200, 900 and 1000; in February 1000, 1205 and 980.
    addShare(db, {1, QStringLiteral("Acme"), 250, {{1, 300}, {2, 250}}});
    addShare(db, {2, QStringLiteral("Bolt"), 100, {{1, 90}, {2, 120.5}}});
    addShare(db, {3, QStringLiteral("Crane"), 50, {{1, 50}, {2, 49}}});
    // Ann holds shares 1 and 2 in slots 1 and 3, with slot 2 empty. Bob holds 1, 2 and 3, with two
    // empty slots.
    const qint64 two = addEntry(db, QStringLiteral("Archer, Ann"), {1, 0, 2});
    const qint64 five = addEntry(db, QStringLiteral("Baker, Bob"), {1, 2, 3, 0, 0});

    usrCompState().reportMonth = 1;
    usrCompRecalculateAll(db);
    QCOMPARE(entryField(db, two, QStringLiteral("CE_VALUE_LAST_MONTH")).toDouble(), 5000.00);
    QCOMPARE(entryField(db, two, QStringLiteral("CE_VALUE")).toDouble(), 2100.00);  // 1200 + 900
    // 2100 - 5000 = -2900.
    QCOMPARE(entryField(db, two, QStringLiteral("CE_VALUE_CHANGE")).toDouble(), -2900.00);
    // 1200 + 900 + 1000.
    QCOMPARE(entryField(db, five, QStringLiteral("CE_VALUE")).toDouble(), 3100.00);

    usrCompState().reportMonth = 2;
    usrCompRecalculateAll(db);
    // In February the comparison is with the value stored for January, not with the stake.
    QCOMPARE(entryField(db, two, QStringLiteral("CE_VALUE_LAST_MONTH")).toDouble(), 2100.00);
    QCOMPARE(entryField(db, two, QStringLiteral("CE_VALUE")).toDouble(), 2205.00);  // 1000 + 1205
    QCOMPARE(entryField(db, two, QStringLiteral("CE_VALUE_CHANGE")).toDouble(), 105.00);
    // usrCalcMemValue gives Bob's February value from his three shares.
    QCOMPARE(usrCalcMemValue(db, 2, five), 3185.00);  // 1000 + 1205 + 980
    QVERIFY(messages.entries().isEmpty());
}

void TestCompetition::newShares()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    // Spaces around the name are trimmed. 250p gives a start number of 1000 / 2.50 = 400, held in
    // every month, and no month is priced yet.
    QCOMPARE(usrCompNewShare(db, QStringLiteral("  Acme  "), 250), std::optional<int>(1));
    QCOMPARE(shareField(db, 1, QStringLiteral("CS_SHR_NAME")).toString(), QStringLiteral("Acme"));
    QCOMPARE(shareFloat(db, 1, "CS_SHR_START_NUM"), 400.00);
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_START"), 250.00);
    for (const char* held : {"CS_NUM_HELD_01", "CS_NUM_HELD_07", "CS_NUM_HELD_12"})
        QCOMPARE(shareFloat(db, 1, held), 400.00);
    QVERIFY(shareField(db, 1, QStringLiteral("CS_PRICE_01")).isNull());

    // Numbers 1, 2 and 4 in use: the lowest free one is 3.
    QCOMPARE(usrCompNewShare(db, QStringLiteral("Bolt"), 100), std::optional<int>(2));
    addShare(db, {4, QStringLiteral("Dome"), 100, {}});
    // The starting price is kept to two decimals, so 33.336 is stored as 33.34.
    QCOMPARE(usrCompNewShare(db, QStringLiteral("Crane"), 33.336), std::optional<int>(3));
    QCOMPARE(shareFloat(db, 3, "CS_PRICE_START"), 33.34);
    // With numbers 1 to 4 taken, the next free number is 5.
    QCOMPARE(usrCompNewShare(db, QStringLiteral("Eagle"), 100), std::optional<int>(5));
    QVERIFY(messages.entries().isEmpty());

    // The trailing space is trimmed before the duplicate check, so "Bolt " clashes with Bolt.
    // Nothing is added and the count stays at five.
    QCOMPARE(usrCompNewShare(db, QStringLiteral("Bolt "), 500), std::nullopt);
    QCOMPARE(messages.texts("warning"), QStringList{QStringLiteral("Share name 'Bolt' already in use.\r\nCannot create duplicate.")});
    QCOMPARE(usrCompShareCount(db), 5);
}

// The start number divides by the starting price: nothing at 0 or below
// reaches the table.
void TestCompetition::startPriceOfZeroOrLessRefused_data()
{
    QTest::addColumn<double>("price");
    QTest::newRow("zero") << 0.0;
    // 0.004 is refused like 0, so the price is rounded to two decimals before it is checked.
    QTest::newRow("rounds to zero") << 0.004;
    QTest::newRow("negative") << -5.0;
}

void TestCompetition::startPriceOfZeroOrLessRefused()
{
    QFETCH(double, price);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    QCOMPARE(usrCompNewShare(db, QStringLiteral("Acme"), price), std::nullopt);
    QCOMPARE(usrCompShareCount(db), 0);
    addShare(db, {1, QStringLiteral("Bolt"), 250, {}});
    // Amending share 1 to the row's price is refused too, and its start number stays at 400.
    QVERIFY(!usrCompAmendShare(db, 1, QStringLiteral("Bolt"), price));
    QCOMPARE(shareFloat(db, 1, "CS_SHR_START_NUM"), 400.00);
    // One warning per refused call, in call order.
    QCOMPARE(messages.texts("warning"),
             QStringList({QStringLiteral("Failed to enter new share - \r\nA starting price must be greater than 0."),
                          QStringLiteral("Failed to edit share - \r\nA starting price must be greater than 0.")}));
}

void TestCompetition::amendResetsHoldings()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    addShare(db, {1, QStringLiteral("Acme"), 250, {{1, 300}}});
    addShare(db, {2, QStringLiteral("Bolt"), 100, {}});
    usrCompState().reportMonth = 1;
    usrCompCalcShares(db);
    // A 2-for-1 issue doubles every month's holding from 400 to 800 and halves January's price.
    QVERIFY(usrCompScrip(db, 1, 2, 1));
    QCOMPARE(shareFloat(db, 1, "CS_NUM_HELD_05"), 800.00);

    // A new starting price after the scrip: every holding starts again.
    QVERIFY(usrCompAmendShare(db, 1, QStringLiteral("Acme"), 200));
    // 1000 / 2.00 = 500 is written into every month's holding, replacing the doubled 800.
    QCOMPARE(shareFloat(db, 1, "CS_SHR_START_NUM"), 500.00);
    for (const char* held : {"CS_NUM_HELD_01", "CS_NUM_HELD_05", "CS_NUM_HELD_12"})
        QCOMPARE(shareFloat(db, 1, held), 500.00);
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_01"), 150.00);  // prices stay as restated
    // The scrip flag stays set after the amendment.
    QVERIFY(shareField(db, 1, QStringLiteral("CS_SCRIP_APPLIED")).toBool());

    // Another share's name is refused; the share keeps its own.
    messages.clear();
    // Renaming share 1 to the other share's name is refused with the duplicate warning. An unused
    // name is then accepted.
    QVERIFY(!usrCompAmendShare(db, 1, QStringLiteral("Bolt"), 200));
    QCOMPARE(messages.texts("warning"), QStringList{QStringLiteral("Share name 'Bolt' already in use.\r\nCannot create duplicate.")});
    QVERIFY(usrCompAmendShare(db, 1, QStringLiteral("Acme plc"), 200));
    QCOMPARE(shareField(db, 1, QStringLiteral("CS_SHR_NAME")).toString(), QStringLiteral("Acme plc"));
}

void TestCompetition::deleteShare()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    addShare(db, {1, QStringLiteral("Acme"), 250, {}});
    addShare(db, {2, QStringLiteral("Bolt"), 100, {}});
    addEntry(db, QStringLiteral("Archer, Ann"), {0, 0, 0, 0, 2});

    // Share 2 sits in slot 5 of an entry, so the delete is refused with a warning and no question.
    QVERIFY(!usrCompDeleteShare(db, 2));
    QCOMPARE(messages.texts("warning"), QStringList{QStringLiteral("Cannot delete - included in a competitor's entry")});
    // The first delete of share 1 is declined at the question and the second is confirmed; both
    // calls ask the same question.
    messages.answer({Answer::No, Answer::Yes});
    QVERIFY(!usrCompDeleteShare(db, 1));
    QVERIFY(usrCompDeleteShare(db, 1));
    QCOMPARE(messages.texts("confirm"), QStringList(2, QStringLiteral("Delete \"Acme\" from competition ?")));
    QVERIFY(!usrCompShareExists(db, 1));
    QVERIFY(usrCompShareExists(db, 2));
}

// A 2-for-1 issue on a share held as 400.00 and worth 1200.00 in January.
void TestCompetition::scripTwoForOne()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    addShare(db, {1, QStringLiteral("Acme"), 250, {{1, 300}}});
    usrCompState().reportMonth = 1;
    usrCompCalcShares(db);

    // The arguments are the share, the number received and the number held for it, the order the
    // refusal message in scripLeavingNoSharesRefused reads them in.
    QVERIFY(usrCompScrip(db, 1, 2, 1));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Scrip adjustment completed.")});
    // Every month's holding and the current one double to 800.
    QCOMPARE(shareFloat(db, 1, "CS_NUM_HELD_01"), 800.00);
    QCOMPARE(shareFloat(db, 1, "CS_NUM_HELD_02"), 800.00);
    QCOMPARE(shareFloat(db, 1, "CS_NUM_HELD_CURRENT"), 800.00);
    // January's price is halved to 150, so its value stays the same: 400 x 3.00 = 800 x 1.50 =
    // 1200.
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_01"), 150.00);
    QCOMPARE(shareFloat(db, 1, "CS_VALUE_01"), 1200.00);
    QVERIFY(shareField(db, 1, QStringLiteral("CS_PRICE_02")).isNull());  // not priced: left empty
    // The start is restated too: 800 shares, and the stake of 100000p divided by 800 gives 125p.
    QCOMPARE(shareFloat(db, 1, "CS_SHR_START_NUM"), 800.00);
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_START"), 125.00);  // 100000 / 800
    QVERIFY(shareField(db, 1, QStringLiteral("CS_SCRIP_APPLIED")).toBool());
    // Valued again: the value stays, the change against the start too.
    QCOMPARE(shareFloat(db, 1, "CS_VALUE_CURRENT"), 1200.00);
    QCOMPARE(shareFloat(db, 1, "CS_VAL_CHANGE_YEAR"), 200.00);
}

// A ratio that rounds a holding to 0.00 would divide the month's value by
// nothing to restate its price: refused, and the share left as it was.
void TestCompetition::scripLeavingNoSharesRefused()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    // The start price of 1000000p is £10000, so the stake buys 1000 / 10000 = 0.10 shares.
    addShare(db, {1, QStringLiteral("Acme"), 1000000, {{1, 1000000}}});  // £1000 buys 0.10 shares
    usrCompState().reportMonth = 1;
    usrCompCalcShares(db);

    // Receiving 1 for 100 would turn 0.10 into 0.001, which rounds to 0.00. The holding, the
    // prices and the flag are left as they were.
    QVERIFY(!usrCompScrip(db, 1, 1, 100));
    QCOMPARE(messages.texts("warning"),
             QStringList{QStringLiteral("Cannot adjust \"Acme\" for scrip - receiving 1 for 100 would leave a holding of "
                                        "0.10 shares at 0.00.")});
    QCOMPARE(shareFloat(db, 1, "CS_NUM_HELD_01"), 0.10);
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_01"), 1000000.00);
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_START"), 1000000.00);
    QVERIFY(!shareField(db, 1, QStringLiteral("CS_SCRIP_APPLIED")).toBool());

    // A ratio that still leaves a holding is carried out.
    messages.clear();
    // 1 for 10 leaves 0.01 shares. January's price rises tenfold to 10000000p, so the value stays
    // 0.01 x £100000 = £1000.
    QVERIFY(usrCompScrip(db, 1, 1, 10));
    QCOMPARE(shareFloat(db, 1, "CS_NUM_HELD_01"), 0.01);
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_01"), 10000000.00);
}

void TestCompetition::entryCheck_data()
{
    QTest::addColumn<QList<int>>("shares");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("message");  // empty: accepted
    // slot indexes the five shares from 0; here it picks share 2, which exists.
    QTest::newRow("existing share") << QList<int>{1, 2, 0, 0, 0} << 1 << QString();
    // An emptied slot is accepted although share 1 appears twice elsewhere: only the checked
    // slot's share is compared with the others.
    QTest::newRow("emptied slot") << QList<int>{1, 0, 0, 0, 1} << 1 << QString();
    QTest::newRow("no such share") << QList<int>{1, 9, 0, 0, 0} << 1 << QStringLiteral("\"9\" is not a valid share.");
    // Share 2 in the last slot, index 4, repeats slot 0.
    QTest::newRow("used twice") << QList<int>{2, 0, 0, 0, 2} << 4 << QStringLiteral("This share is already used in this entry.");
}

void TestCompetition::entryCheck()
{
    QFETCH(QList<int>, shares);
    QFETCH(int, slot);
    QFETCH(QString, message);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    addShare(db, {1, QStringLiteral("Acme"), 250, {}});
    addShare(db, {2, QStringLiteral("Bolt"), 100, {}});
    // The array is value-initialised, so any slot the row leaves out would read 0; each row lists
    // all five.
    CompEntryShares entry{};
    std::copy(shares.begin(), shares.end(), entry.begin());
    // An accepted share returns true with no message. A refusal returns false and gives one
    // information message.
    QCOMPARE(usrCompCheckEntryShare(db, entry, slot), message.isEmpty());
    QCOMPARE(messages.texts("information"), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestCompetition::newCompetition()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    addShare(db, {1, QStringLiteral("Acme"), 250, {}});
    addEntry(db, QStringLiteral("Archer, Ann"), {1});
    // Set so the test can see that starting a new competition also clears the chosen report month.
    usrCompState().reportMonthChosen = true;

    // Yes to starting and No to clearing: nothing is deleted and the chosen month is kept.
    messages.answer({Answer::Yes, Answer::No});
    QVERIFY(!usrNewCompetition(db));
    QCOMPARE(usrCompShareCount(db), 1);
    QVERIFY(usrCompState().reportMonthChosen);

    messages.clear();
    messages.answer({Answer::Yes, Answer::Yes});
    // Two Yes answers clear both tables and the chosen month, and end with a notice.
    QVERIFY(usrNewCompetition(db));
    QCOMPARE(messages.texts(), QStringList({QStringLiteral("Start new competition ?"),
                                            QStringLiteral("Existing Competition data will be cleared ! \r\nContinue ?"),
                                            QStringLiteral("Old competition data has been cleared.")}));
    QCOMPARE(usrCompShareCount(db), 0);
    QVERIFY(Table(db, QStringLiteral("CompMem")).isEmpty());
    QVERIFY(!usrCompState().reportMonthChosen);
}

// The first showing of the prices page chooses the month after the last
// price and values everything for it; later showings keep the month.
void TestCompetition::pricesPageChoosesTheMonthAfterTheLastPrice()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    // Acme, the lower-numbered share, is priced January to March, so the page picks April even
    // though Bolt already has an April price.
    addShare(db, {1, QStringLiteral("Acme"), 250, {{1, 260}, {2, 280}, {3, 300}}});
    addShare(db, {2, QStringLiteral("Bolt"), 100, {{1, 100}, {2, 100}, {3, 110}, {4, 120}}});
    const qint64 entry = addEntry(db, QStringLiteral("Archer, Ann"), {1, 2});
    CompetitionSession session(db);
    session.showPage(CompPage::Prices);
    QCOMPARE(session.reportMonth(), 4);
    QCOMPARE(CompetitionSession::caption(session.page()), QStringLiteral("Enter Prices"));
    // Valued for April: Acme has no April price, Bolt 1000 shares at 120p.
    QVERIFY(shareField(db, 1, QStringLiteral("CS_VALUE_CURRENT")).isNull());
    // Acme holds 400 shares and Bolt 1000. In April only Bolt's 1000 x 1.20 counts, so the entry
    // is worth 1200.
    QCOMPARE(shareFloat(db, 2, "CS_VALUE_CURRENT"), 1200.00);
    QCOMPARE(entryField(db, entry, QStringLiteral("CE_VALUE")).toDouble(), 1200.00);

    // In March, Acme is 400 x 3.00 = 1200 and Bolt is 1000 x 1.10 = 1100, an entry of 2300.
    session.chooseMonth(3);
    QCOMPARE(session.reportMonth(), 3);
    QCOMPARE(shareFloat(db, 1, "CS_VALUE_CURRENT"), 1200.00);
    QCOMPARE(entryField(db, entry, QStringLiteral("CE_VALUE")).toDouble(), 2300.00);
    session.showPage(CompPage::Shares);
    // Leaving the page and coming back keeps March, because the month is chosen only once.
    session.showPage(CompPage::Prices);
    QCOMPARE(session.reportMonth(), 3);
}

// "Value" lists the shares by their current value, the best first and those
// without a price this month last; a tie puts the later share first.
void TestCompetition::shareOrders_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("Number") << int(CompShareOrder::Number) << QList<int>{1, 2, 3, 4, 5};
    // Alphabetical order: Acme, Bolt, Crane, Dome, Eagle.
    QTest::newRow("Name") << int(CompShareOrder::Name) << QList<int>{3, 5, 1, 4, 2};
    // Eagle at 1300 comes first. Dome (4) comes before Crane (1) in their 900 tie, then Bolt at
    // 800, and the unpriced Acme last.
    QTest::newRow("Value") << int(CompShareOrder::Value) << QList<int>{2, 4, 1, 5, 3};
}

void TestCompetition::shareOrders()
{
    QFETCH(int, order);
    QFETCH(QList<int>, ids);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, {1, QStringLiteral("Crane"), 100, {{6, 90}}});    // 900.00
    addShare(db, {2, QStringLiteral("Eagle"), 100, {{6, 130}}});   // 1300.00
    addShare(db, {3, QStringLiteral("Acme"), 100, {}});            // no price
    addShare(db, {4, QStringLiteral("Dome"), 100, {{6, 90}}});     // 900.00
    addShare(db, {5, QStringLiteral("Bolt"), 100, {{6, 80}}});     // 800.00
    CompetitionSession session(db);
    session.showPage(CompPage::Prices);
    // Only June is priced on the reference share, so the page opens on July. June is then chosen
    // to value the shares.
    QCOMPARE(session.reportMonth(), 7);
    session.chooseMonth(6);
    session.setOrder(CompShareOrder(order));
    QList<int> listed;
    for (const CompShareRow& row : session.shares())
        listed << row.id;
    QCOMPARE(listed, ids);
}

void TestCompetition::thirtyFirstShareRefusedBeforeAsking()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    CompetitionSession session(db);
    int asked = 0;
    // The asker fills in the name and the price, returns true only when adding and not when
    // editing, and counts its calls.
    session.setShareAsker([&asked](bool editing, QString& name, double& price) {
        ++asked;
        name = QStringLiteral("Share %1").arg(asked);
        price = 100;
        return !editing;
    });
    for (int i = 0; i < 30; ++i)
        session.addShare();
    QCOMPARE(int(session.shares().size()), 30);
    QVERIFY(messages.entries().isEmpty());
    // The thirty-first add stops before calling the asker: the count stays at 30 and one
    // information message is given.
    session.addShare();
    QCOMPARE(asked, 30);
    QCOMPARE(usrCompShareCount(db), 30);
    QCOMPARE(messages.texts("information"), QStringList{QStringLiteral("You cannot enter more than 30 competition shares.")});
}

void TestCompetition::pricesTypedForTheReportMonthOnly()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    addShare(db, {1, QStringLiteral("Acme"), 250, {{1, 300}}});
    CompetitionSession session(db);
    session.showPage(CompPage::Prices);
    // Acme is priced in January only, so the page opens on February.
    QCOMPARE(session.reportMonth(), 2);

    // Row 0 is Acme. A price for January, which is not the report month, is refused with no
    // message and the stored price stays.
    QVERIFY(!session.setPriceText(0, 1, QStringLiteral("999")));
    QCOMPARE(shareFloat(db, 1, "CS_PRICE_01"), 300.00);
    // Text with a thousands separator is accepted as 1320.5p, and the session's row also shows the
    // new value.
    QVERIFY(session.setPriceText(0, 2, QStringLiteral("1,320.5")));
    QCOMPARE(shareFloat(db, 1, "CS_VALUE_02"), 5282.00);  // 400 x 13.205, valued at once
    QCOMPARE(session.shares().front().currentValue, std::optional<double>(5282.00));
    // Text with letters in it is refused with an information message that quotes the text.
    QVERIFY(!session.setPriceText(0, 2, QStringLiteral("12p")));
    QCOMPARE(messages.texts("information"), QStringList{QStringLiteral("Invalid price: \"12p\"")});
    // Empty text clears February's price, and with it the share's current value.
    QVERIFY(session.setPriceText(0, 2, QString()));
    QVERIFY(shareField(db, 1, QStringLiteral("CS_PRICE_02")).isNull());
    QVERIFY(!session.shares().front().currentValue);
}

QTEST_GUILESS_MAIN(TestCompetition)
#include "tst_competition.moc"
