// Members' tax units and the club's totals: months between two dates,
// crediting an allocation, the month-in-period test, the last allocation
// moving only forward, the percentages, the four liability totals and the
// texts of the tax state.

#include "ClubDatabase.h"
#include "Globals.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TestEnvironment.h"
#include "clubtax/Apportionment.h"
#include "clubtax/TaxLiability.h"
#include "clubtax/TaxState.h"
#include "clubtax/TaxUnits.h"

#include "ShareOut.h"

#include <QTest>

// Every test runs against a tax clock fixed in init and reset in cleanup; slots ending in _data
// feed rows to the slot of the same name.
class TestTaxUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Today is fixed at 10 June 2005 so that a missing last allocation resolves to a known month;
    // cleanup passes an empty function to restore the default clock.
    void init() { usrSetTaxClock([] { return QDate(2005, 6, 10); }); }
    void cleanup() { usrSetTaxClock({}); }

    void monthsBetween_data();
    void monthsBetween();
    void monthsBetweenOverflow_data();
    void monthsBetweenOverflow();
    void creditsMonthsSinceLastAllocation();
    void allocationNotAfterLastCreditsNothing_data();
    void allocationNotAfterLastCreditsNothing();
    void noAllocationRecordedCountsFromLastMonth();
    void monthInPeriod_data();
    void monthInPeriod();
    void lastAllocationMovesOnlyForward();
    void shareOut_data();
    void shareOut();
    void percentagesAddUpTo100_data();
    void percentagesAddUpTo100();
    void allZeroApportionmentLeavesNoSection();
    void liabilityTotals_data();
    void liabilityTotals();
    void liabilityTotalOfWrongTable();
    void stateTexts();
};

// Only calendar months count and days are ignored: 31 January to 1 March is 2, 1 to 30 April is 0,
// and swapping the two dates negates the result.
void TestTaxUnits::monthsBetween_data()
{
    QTest::addColumn<QDate>("later");
    QTest::addColumn<QDate>("earlier");
    QTest::addColumn<int>("months");
    QTest::newRow("1 Mar after 31 Jan") << QDate(2005, 3, 1) << QDate(2005, 1, 31) << 2;
    QTest::newRow("31 Jan before 1 Mar") << QDate(2005, 1, 31) << QDate(2005, 3, 1) << -2;
    QTest::newRow("same month, days apart") << QDate(2005, 4, 30) << QDate(2005, 4, 1) << 0;
    QTest::newRow("across the year end") << QDate(2006, 1, 1) << QDate(2005, 12, 31) << 1;
    // (3672 − 2005) × 12 + (1 − 5) = 20000, the largest span accepted.
    QTest::newRow("exactly the limit") << QDate(3672, 1, 15) << QDate(2005, 5, 15) << 20000;
}

void TestTaxUnits::monthsBetween()
{
    QFETCH(QDate, later);
    QFETCH(QDate, earlier);
    QFETCH(int, months);
    QCOMPARE(usrTaxMonthsBetweenDates(later, earlier), months);
}

void TestTaxUnits::monthsBetweenOverflow_data()
{
    QTest::addColumn<QDate>("later");
    QTest::addColumn<QDate>("earlier");
    // February 3672 against May 2005 is 20001 months, one past the limit; the reversed pair gives
    // −20001 and must fail too.
    QTest::newRow("one past the limit forward") << QDate(3672, 2, 1) << QDate(2005, 5, 1);
    QTest::newRow("one past the limit back") << QDate(2005, 5, 1) << QDate(3672, 2, 1);
    QTest::newRow("far apart") << QDate(9999, 12, 31) << QDate(100, 1, 1);
}

void TestTaxUnits::monthsBetweenOverflow()
{
    QFETCH(QDate, later);
    QFETCH(QDate, earlier);
    try {
        usrTaxMonthsBetweenDates(later, earlier);
        // Reached only if the call returned instead of throwing.
        QFAIL("no overflow raised");
    } catch (const PellError& e) {
        // The exact message text is part of what is checked.
        QCOMPARE(e.message(), QStringLiteral("usrTaxMonthsBetweenDates overflow limit reached."));
    }
}

// Last allocation March 2005, allocation for May: two months.
void TestTaxUnits::creditsMonthsSinceLastAllocation()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    // The period runs April 2005 to April 2006 and the last allocation is March 2005.
    setTaxState(env.database(), QDate(2005, 4, 6), QDate(2006, 4, 5), 3, 2005);
    addTaxMember(env.database(), {1, QDate(2005, 2, 20), false, 10.5, 4.25});   // joined February: 2 months
    addTaxMember(env.database(), {2, QDate(2005, 4, 15), false, 10, 0});        // 15 April: 1 month
    addTaxMember(env.database(), {3, QDate(2005, 5, 1), false, 10, 0});         // May: none
    addTaxMember(env.database(), {4, QDate(2001, 1, 1), true, 5.5, 0});         // left, still holding
    addTaxMember(env.database(), {5, QDate(2001, 1, 1), true, 0, 7});           // left, units from before
    addTaxMember(env.database(), {6, QDate(2001, 1, 1), true, 0, 0});           // left, nothing
    addTaxMember(env.database(), {7, QDate(2001, 1, 1), false, 0.333, 1});      // no rounding of the addition

    // Crediting May 2005 counts two months from March for members who joined before February.
    usrTaxUpdateMemberMonthUnits(env.database(), 5, 2005);

    // The 4.25 units already held plus 2 months of 10.5 held gives 25.25.
    QCOMPARE(storedTaxUnits(env.database(), 1), 25.25);
    QCOMPARE(storedTaxUnits(env.database(), 2), 10.0);
    QCOMPARE(storedTaxUnits(env.database(), 3), 0.0);
    // A member who has left but still holds 5.5 units earns 2 × 5.5 = 11.
    QCOMPARE(storedTaxUnits(env.database(), 4), 11.0);
    QCOMPARE(storedTaxUnits(env.database(), 5), 7.0);
    QCOMPARE(storedTaxUnits(env.database(), 6), 0.0);
    // 1 + 2 × 0.333 = 1.666, stored without rounding to two places.
    QCOMPARE(storedTaxUnits(env.database(), 7), 1.666);
    // The stored globals read start, end and last allocation as month/year; the allocation has
    // moved to May 2005.
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2005-04-06 2006-04-05 5/2005"));
    // The cached globals follow the stored ones.
    QCOMPARE(clubGlobals().lastAllocationMonth, 5);
    QCOMPARE(usrTaxLastAllocationText(), QStringLiteral("May, 2005"));
    QVERIFY(messenger.entries().isEmpty());
}

void TestTaxUnits::allocationNotAfterLastCreditsNothing_data()
{
    QTest::addColumn<int>("month");
    QTest::newRow("same month") << 3;
    QTest::newRow("a month before") << 2;
}

void TestTaxUnits::allocationNotAfterLastCreditsNothing()
{
    QFETCH(int, month);
    TestEnvironment env;
    RecordingMessenger messenger;
    setTaxState(env.database(), QDate(2004, 4, 6), QDate(2005, 4, 5), 3, 2005);
    addTaxMember(env.database(), {1, QDate(2001, 1, 1), false, 10, 30});

    // With March 2005 as the last allocation, an allocation in the same month or the one before
    // credits no month and leaves the record in place.
    usrTaxUpdateMemberMonthUnits(env.database(), month, 2005);

    QCOMPARE(storedTaxUnits(env.database(), 1), 30.0);
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2004-04-06 2005-04-05 3/2005"));
}

// Nothing recorded: the month before today (June 2005 by the test's clock)
// stands in, so a June allocation credits one month and is recorded.
void TestTaxUnits::noAllocationRecordedCountsFromLastMonth()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    // No allocation month or year is recorded here.
    setTaxState(env.database(), QDate(2005, 4, 6), QDate(2006, 4, 5));
    addTaxMember(env.database(), {1, QDate(2001, 1, 1), false, 8, 0});
    QCOMPARE(usrTaxLastAllocationText(), QStringLiteral("None"));

    usrTaxUpdateMemberMonthUnits(env.database(), 6, 2005);

    // One month counted from May gives 0 + 1 × 8 = 8.
    QCOMPARE(storedTaxUnits(env.database(), 1), 8.0);
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2005-04-06 2006-04-05 6/2005"));
}

void TestTaxUnits::monthInPeriod_data()
{
    QTest::addColumn<bool>("periodSet");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("inPeriod");
    // The month of the end date counts as in the period, though the period ends on the 5th.
    QTest::newRow("April of a period ending 5 April") << true << 4 << 2005 << true;
    QTest::newRow("May after it") << true << 5 << 2005 << false;
    QTest::newRow("a later month of an earlier year") << true << 12 << 2004 << true;
    QTest::newRow("January of the next year") << true << 1 << 2006 << false;
    // Without a period no month lies in it.
    QTest::newRow("no period set") << false << 1 << 1990 << false;
}

void TestTaxUnits::monthInPeriod()
{
    QFETCH(bool, periodSet);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, inPeriod);
    TestEnvironment env;
    // Invalid dates leave the club with no tax period.
    if (periodSet)
        setTaxState(env.database(), QDate(2004, 4, 6), QDate(2005, 4, 5));
    else
        setTaxState(env.database(), QDate(), QDate());
    QCOMPARE(usrTaxMonthInPeriod(env.database(), month, year), inPeriod);
}

void TestTaxUnits::lastAllocationMovesOnlyForward()
{
    TestEnvironment env;
    setTaxState(env.database(), QDate(2004, 4, 6), QDate(2005, 4, 5), 6, 2004);

    // With false an earlier month than 6/2004 is ignored, while a later one (1/2005) replaces it.
    usrUpdateLastAllocationDate(env.database(), false, 5, 2004);
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2004-04-06 2005-04-05 6/2004"));
    usrUpdateLastAllocationDate(env.database(), false, 1, 2005);
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2004-04-06 2005-04-05 1/2005"));
    // With true the date is set even though it goes back.
    usrUpdateLastAllocationDate(env.database(), true, 4, 2004);
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2004-04-06 2005-04-05 4/2004"));
    QCOMPARE(usrTaxLastAllocationText(), QStringLiteral("April, 2004"));
}

void TestTaxUnits::shareOut_data()
{
    QTest::addColumn<qint64>("totalPence");
    QTest::addColumn<QList<qint64>>("keys");
    QTest::addColumn<QList<qint64>>("weights");
    QTest::addColumn<QList<qint64>>("shares");
    // 10000 / 3 leaves 3333 each with 1 penny over; the remainders tie, and key 1, listed second,
    // takes it.
    QTest::newRow("thirds: the ties go to the lower keys") << qint64(10000) << QList<qint64>{3, 1, 2}
                                                           << QList<qint64>{1, 1, 1} << QList<qint64>{3333, 3334, 3333};
    QTest::newRow("the largest remainder first") << qint64(100) << QList<qint64>{1, 2, 3} << QList<qint64>{10, 25, 65}
                                                 << QList<qint64>{10, 25, 65};
    // 10 × 3/7 gives 4.29, 4.29 and 1.43; the floors 4, 4, 1 leave 1 penny, which goes to the
    // largest fraction (0.43, key 3), making 2.
    QTest::newRow("remainders decide, not keys") << qint64(10) << QList<qint64>{1, 2, 3} << QList<qint64>{3, 3, 1}
                                                 << QList<qint64>{4, 4, 2};
    // The size 10000 is shared and the sign restored, so key 1 takes −3334.
    QTest::newRow("a loss is shared as its size") << qint64(-10000) << QList<qint64>{1, 2, 3} << QList<qint64>{1, 1, 1}
                                                  << QList<qint64>{-3334, -3333, -3333};
    // Weights of 0 or below take nothing; the only positive weight takes all 101.
    QTest::newRow("no weight takes nothing") << qint64(101) << QList<qint64>{1, 2, 3} << QList<qint64>{0, 5, -7}
                                             << QList<qint64>{0, 101, 0};
    // With no positive weight the total is not handed out and every share is 0.
    QTest::newRow("all weights 0") << qint64(500) << QList<qint64>{1, 2} << QList<qint64>{0, 0} << QList<qint64>{0, 0};
    // 900000000000000 × 600000000000 is far beyond the 64-bit range, so the shares must be worked
    // out without that product overflowing.
    QTest::newRow("beyond 64-bit products") << qint64(900000000000000) << QList<qint64>{1, 2}
                                            << QList<qint64>{300000000000, 600000000000}
                                            << QList<qint64>{300000000000000, 600000000000000};
}

void TestTaxUnits::shareOut()
{
    QFETCH(qint64, totalPence);
    QFETCH(QList<qint64>, keys);
    QFETCH(QList<qint64>, weights);
    QFETCH(QList<qint64>, shares);
    std::vector<ShareWeight> w;
    for (int i = 0; i < keys.size(); ++i)
        w.push_back({keys[i], weights[i]});
    // The shares come back in the order of the weights given, as the thirds row shows: key 1 at
    // index 1 gets the extra penny.
    const std::vector<qint64> got = usrShareOutPence(totalPence, w);
    QCOMPARE(QList<qint64>(got.begin(), got.end()), shares);
}

void TestTaxUnits::percentagesAddUpTo100_data()
{
    QTest::addColumn<QList<double>>("taxUnits");  // members 1, 2, ... (the last one has left)
    QTest::addColumn<QList<double>>("percents");
    // 33.33 each leaves 0.01, which goes to member 1.
    QTest::newRow("three equal members") << QList<double>{1, 1, 1} << QList<double>{33.34, 33.33, 33.33};
    // 100 / 7 = 14.2857; the floors of 14.28 add to 99.96, and the four hundredths left go to
    // members 1 to 4.
    QTest::newRow("sevenths") << QList<double>{1, 1, 1, 1, 1, 1, 1}
                              << QList<double>{14.29, 14.29, 14.29, 14.29, 14.28, 14.28, 14.28};
    // 1234.56 of 1334.554 is 92.506, floored to 92.50 with the largest leftover fraction, so it
    // takes the last hundredth: 92.51 + 7.49 = 100.
    QTest::newRow("units to 2 places") << QList<double>{1234.56, 99.99, 0.004}
                                       << QList<double>{92.51, 7.49, 0.00};
    // With no tax units each member gets 0 and no 100 is shared out.
    QTest::newRow("nobody has tax units") << QList<double>{0, 0} << QList<double>{0, 0};
}

void TestTaxUnits::percentagesAddUpTo100()
{
    QFETCH(QList<double>, taxUnits);
    QFETCH(QList<double>, percents);
    TestEnvironment env;
    RecordingMessenger messenger;
    for (int i = 0; i < taxUnits.size(); ++i)
        addTaxMember(env.database(), {i + 1, {}, i + 1 == taxUnits.size(), 0, taxUnits[i], 12.5});

    QVERIFY(usrUpdateTaxPercentages(env.database()));

    QList<double> stored;
    for (int i = 0; i < taxUnits.size(); ++i)
        stored << storedPercent(env.database(), i + 1);
    QCOMPARE(stored, percents);
    QVERIFY(messenger.entries().isEmpty());
}

void TestTaxUnits::allZeroApportionmentLeavesNoSection()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    // Neither member has tax units, so the apportionment comes out all zero.
    addTaxMember(env.database(), {1, {}, false, 0, 0, 40});
    addTaxMember(env.database(), {2, {}, false, 0, 0, 60});
    // A section left from before holds a percentage for member 1.
    clubIniFile().writeString(QStringLiteral("TAX_APPORTIONMENT_Old"), QStringLiteral("MEMBER_1"), QStringLiteral("40.00"));

    QVERIFY(appApportionmentSave(env.database(), QStringLiteral("Old")));

    // An all-zero apportionment removes the section instead of storing zeros, and the stored 40
    // and 60 percentages become 0.
    QVERIFY(!clubIniFile().sectionExists(QStringLiteral("TAX_APPORTIONMENT_Old")));
    QCOMPARE(storedPercent(env.database(), 1), 0.0);
    QCOMPARE(storedPercent(env.database(), 2), 0.0);
}

void TestTaxUnits::liabilityTotals_data()
{
    QTest::addColumn<TaxLiabilityTotal>("total");
    QTest::addColumn<double>("expected");
    // Gains: the S on 6 April 2004 (100) and the lower-case s on 5 April 2005 (50.5) count; the
    // 1000 sales a day outside and the P row do not.
    QTest::newRow("gains") << TaxLiabilityTotal::Gains << 150.5;
    // Dividends are 30 + 10 from the D and d rows; the 2003 dividend and the P row's 999 are left
    // out.
    QTest::newRow("dividends") << TaxLiabilityTotal::Dividends << 40.0;
    // Tax credits are 3.33 + 1.11 = 4.44.
    QTest::newRow("tax credits") << TaxLiabilityTotal::TaxCredits << 4.44;
    // Interest is 12.34 + 1.00 from II entries on the two end days; the IO entry and the entry a
    // day after the end are left out.
    QTest::newRow("interest") << TaxLiabilityTotal::Interest << 13.34;
}

// A period from 6 April 2004 to 5 April 2005, with rows on both end days
// (counted) and the days just outside (not counted).
void TestTaxUnits::liabilityTotals()
{
    QFETCH(TaxLiabilityTotal, total);
    QFETCH(double, expected);
    TestEnvironment env;
    {
        Table history(env.database(), QStringLiteral("ShrHist"));
        struct Row {
            QDate date;
            const char* type;
            double profit, dividend, credit;
        };
        for (const Row& r : {Row{QDate(2004, 4, 6), "S", 100, 0, 0}, Row{QDate(2005, 4, 5), "s", 50.5, 0, 0},
                             Row{QDate(2004, 4, 5), "S", 1000, 0, 0}, Row{QDate(2005, 4, 6), "S", 1000, 0, 0},
                             Row{QDate(2004, 9, 1), "D", 0, 30, 3.33}, Row{QDate(2004, 10, 1), "d", 0, 10, 1.11},
                             Row{QDate(2004, 11, 1), "P", 999, 999, 999}, Row{QDate(2003, 1, 1), "D", 0, 500, 50}}) {
            history.insert();
            history.setValue("SHH_SHARE_ID", 1);
            history.setValue("SHH_TRANS_DATE", r.date);
            history.setValue("SHH_TRANS_TYPE", QString::fromLatin1(r.type));
            history.setValue("SHH_PROFIT_AT_TIME", r.profit);
            history.setValue("SHH_DIVIDEND_AMOUNT", r.dividend);
            history.setValue("SHH_DIV_TAX_CREDIT", r.credit);
            history.post();
        }
        Table dealing(env.database(), QStringLiteral("HkpAcct"));
        int id = 0;
        for (const auto& [date, type, interest] :
             {std::tuple{QDate(2004, 4, 6), "II", 12.34}, std::tuple{QDate(2005, 4, 5), "II", 1.0},
              std::tuple{QDate(2004, 6, 1), "IO", 99.0}, std::tuple{QDate(2005, 4, 6), "II", 500.0}}) {
            dealing.insert();
            dealing.setValue("HKP_ID", ++id);
            dealing.setValue("HKP_DATE", date);
            dealing.setValue("HKP_TYPE", QString::fromLatin1(type));
            dealing.setValue("HKP_INC_INTEREST", interest);
            dealing.post();
        }
    }
    // Interest is read from the dealing ledger table and the other totals from the share history.
    Table table(env.database(), total == TaxLiabilityTotal::Interest ? QStringLiteral("HkpAcct") : QStringLiteral("ShrHist"));
    table.setFilter(Field("SHH_TRANS_TYPE") == QStringLiteral("P"));  // a view left by a window is replaced
    if (total == TaxLiabilityTotal::Interest)
        table.setFilter(Field("HKP_TYPE") == QStringLiteral("IO"));
    QCOMPARE(usrTaxGetLiabClub(table, total, QDate(2004, 4, 6), QDate(2005, 4, 5)), expected);
}

void TestTaxUnits::liabilityTotalOfWrongTable()
{
    TestEnvironment env;
    Table dealing(env.database(), QStringLiteral("HkpAcct"));
    Table history(env.database(), QStringLiteral("ShrHist"));
    // Gains asked of the ledger table, interest asked of the share history and a cast enumeration
    // value are each rejected with the same error.
    for (auto [table, total] : {std::pair{&dealing, TaxLiabilityTotal::Gains}, std::pair{&history, TaxLiabilityTotal::Interest},
                                std::pair{&history, static_cast<TaxLiabilityTotal>(9)}}) {
        try {
            usrTaxGetLiabClub(*table, total, QDate(2004, 4, 6), QDate(2005, 4, 5));
            QFAIL("no failure raised");
        } catch (const PellError& e) {
            QCOMPARE(e.message(), QStringLiteral("usrTaxGetLiabClub - Invalid parameter."));
        }
    }
}

void TestTaxUnits::stateTexts()
{
    TestEnvironment env;
    setTaxState(env.database(), QDate(), QDate());
    // With no period set the texts fall back to fixed wording.
    QCOMPARE(usrTaxPeriodText(), QStringLiteral("None set"));
    QCOMPARE(usrTaxPeriodEndText(), QStringLiteral("None set"));
    QCOMPARE(usrTaxLastAllocationText(), QStringLiteral("None"));
    // Without a period the cached tax year end falls back to month 3 of 1900.
    QCOMPARE(clubGlobals().taxYearEndMonth, 3);
    QCOMPARE(clubGlobals().taxYearEndYear, 1900);

    setTaxState(env.database(), QDate(2004, 4, 6), QDate(2005, 4, 5), 11, 2004);
    QCOMPARE(usrTaxPeriodText(), QStringLiteral("06.04.2004 to 05.04.2005"));
    // The end text names the month and year of the period's end date.
    QCOMPARE(usrTaxPeriodEndText(), QStringLiteral("April, 2005"));
    QCOMPARE(usrTaxLastAllocationText(), QStringLiteral("November, 2004"));
}

// No widgets are needed, so QTEST_GUILESS_MAIN runs the tests under QCoreApplication.
QTEST_GUILESS_MAIN(TestTaxUnits)
#include "tst_taxunits.moc"
