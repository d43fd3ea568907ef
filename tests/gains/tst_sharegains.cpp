// The share-matching rules of each era on small histories whose figures are
// worked out by hand in the comments beside them.

#include "GainsHistory.h"
#include "GainsLedger.h"
#include "PellError.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {
QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}
}  // namespace

class TestShareGains : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matching_data();
    void matching();
    void reorganisationRemainderGoesToLargestFractions();
    void storedPence_data();
    void storedPence();
    void storedPenceAgreesWithLlround();
    void failures_data();
    void failures();
    void bedAndBreakfastWriteUp();
    void writeUpNamesTheRule_data();
    void writeUpNamesTheRule();
    void noIndexationLinesFrom2009();
};

void TestShareGains::matching_data()
{
    QTest::addColumn<History>("history");
    QTest::addColumn<double>("rebasePence");
    QTest::addColumn<TaxPeriod>("year");
    QTest::addColumn<bool>("indexation");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("logLines");

    // --- The edge cases the club has always checked ---

    // 1,000 shares of 1 March 1982 rebased at 50p: £500.00, indexed March
    // 1982 (79.44) to April 1998 (162.6): 83.16 / 79.44 = 1.047, so
    // 500 x 2.047 = £1,023.50; proceeds £2,000 leave £976.50.
    QTest::newRow("1982 holding rebased and indexed")
        << History{purchase(1, d(1982, 3, 1), 1000, 100), sale(2, d(2000, 6, 1), 1000, 2000)} << 50.0 << taxYear(2001)
        << true << QStringList{"2000-06-01 1982-03-01 1000 2000.00 976.50 0.00"} << QStringList{};
    // The purchase of 20 May is matched first, at its own £600. The later
    // sale of 1,000 finds the 20 May purchase used up (it is not added a
    // second time) and takes the 1999 purchase: £1,500 - £1,000.
    QTest::newRow("30 days: bed and breakfast")
        << History{purchase(1, d(1999, 1, 10), 1000, 1000), sale(2, d(2000, 5, 10), 500, 800),
                   purchase(3, d(2000, 5, 20), 500, 600), sale(4, d(2000, 6, 30), 1000, 1500)}
        << 0.0 << taxYear(2001) << true
        << QStringList{"2000-05-10 2000-05-20 500 800.00 200.00 0.00", "2000-06-30 1999-01-10 1000 1500.00 500.00 0.00"}
        << QStringList{};
    QTest::newRow("30 days: the 30th day counts")
        << History{purchase(1, d(1999, 1, 10), 1000, 1000), sale(2, d(2000, 5, 10), 500, 800),
                   purchase(3, d(2000, 6, 9), 500, 600)}
        << 0.0 << taxYear(2001) << true << QStringList{"2000-05-10 2000-06-09 500 800.00 200.00 0.00"}
        << QStringList{};
    // 31 days later: the sale takes the 1999 purchase at £1 a share.
    QTest::newRow("31 days: not matched")
        << History{purchase(1, d(1999, 1, 10), 1000, 1000), sale(2, d(2000, 5, 10), 500, 800),
                   purchase(3, d(2000, 6, 10), 500, 600)}
        << 0.0 << taxYear(2001) << true << QStringList{"2000-05-10 1999-01-10 500 800.00 300.00 0.00"}
        << QStringList{};
    // Before 6 April 1998 a same-day purchase is not matched: the sale takes
    // the 1990 purchase from the section 104 pool at £1 a share.
    QTest::newRow("same day before 1998 not used")
        << History{purchase(1, d(1990, 1, 1), 100, 100), purchase(2, d(1995, 6, 1), 100, 100),
                   sale(3, d(1995, 6, 1), 100, 250)}
        << 0.0 << taxYear(1996) << false << QStringList{"1995-06-01 1990-01-01 100 250.00 150.00 0.00"}
        << QStringList{};
    // 1 into 3: 402 new shares on 201 make 603, 300 and 303 exactly. The
    // sale takes the later entry at its own £202.
    QTest::newRow("split 100 and 101")
        << History{purchase(1, d(2000, 1, 1), 100, 100), purchase(2, d(2000, 2, 1), 101, 202),
                   split(3, d(2000, 3, 1), 402), sale(4, d(2000, 4, 10), 303, 909)}
        << 0.0 << taxYear(2001) << true << QStringList{"2000-04-10 2000-02-01 303 909.00 707.00 0.00"}
        << QStringList{};
    // 3 new on 3 and 3: 4.5 each; rounded to even that is 4 and 4, one
    // short, so the later entry takes it: 4 and 5.
    QTest::newRow("bonus 3 on 3 and 3")
        << History{purchase(1, d(2000, 1, 1), 3, 30), purchase(2, d(2000, 2, 1), 3, 30), bonus(3, d(2000, 3, 1), 3),
                   sale(4, d(2000, 4, 10), 5, 100)}
        << 0.0 << taxYear(2001) << true << QStringList{"2000-04-10 2000-02-01 5 100.00 70.00 0.00"}
        << QStringList{"Before 6 new 3 after 8"};
    // A year ending 5 April 2009 has no indexation: the 1990 cost stands.
    QTest::newRow("no indexation for 2008-09")
        << History{purchase(1, d(1990, 1, 15), 1000, 1000), sale(2, d(2008, 5, 1), 1000, 3000)} << 0.0
        << taxYear(2009) << true << QStringList{"2008-05-01 1990-01-15 1000 3000.00 2000.00 0.00"} << QStringList{};
    // The same in 2007-08: January 1990 (119.5) to April 1998: 0.361, so
    // the cost is £1,361.
    QTest::newRow("indexation for 2007-08")
        << History{purchase(1, d(1990, 1, 15), 1000, 1000), sale(2, d(2007, 5, 1), 1000, 3000)} << 0.0
        << taxYear(2008) << true << QStringList{"2007-05-01 1990-01-15 1000 3000.00 1639.00 0.00"} << QStringList{};
    // After 5 April 2008 one pool: 200 shares for £400, £2 each, for both rows.
    QTest::newRow("two rows at one average after 2008")
        << History{purchase(1, d(2009, 1, 1), 100, 100), purchase(2, d(2009, 2, 1), 100, 300),
                   sale(3, d(2010, 1, 1), 150, 600)}
        << 0.0 << taxYear(2010) << false
        << QStringList{"2010-01-01 2009-02-01 100 400.00 200.00 0.00", "2010-01-01 2009-01-01 50 200.00 100.00 0.00"}
        << QStringList{};
    // Only the sales of the report year give rows.
    QTest::newRow("sale outside the year")
        << History{purchase(1, d(2009, 1, 1), 100, 100), sale(2, d(2009, 3, 1), 50, 100)} << 0.0 << taxYear(2010)
        << false << QStringList{} << QStringList{};
    QTest::newRow("sale of 0 shares") << History{purchase(1, d(2009, 1, 1), 100, 100), sale(2, d(2009, 5, 1), 0, 0)}
                                      << 0.0 << taxYear(2010) << false << QStringList{}
                                      << QStringList{"Sale of 0 shares for \"Acme Mining\""};

    // --- Mended faults, each worked by hand ---

    // Fault 1: the 1982 rebasing survives the 2008 merge. 1,000 shares at
    // 50p are worth £500 at 1982, not the £100 paid in 1980.
    QTest::newRow("merge keeps the 1982 rebasing")
        << History{purchase(1, d(1980, 6, 1), 1000, 100), sale(2, d(2009, 6, 1), 1000, 800)} << 50.0 << taxYear(2010)
        << true << QStringList{"2009-06-01 1980-06-01 1000 800.00 300.00 0.00"} << QStringList{};
    // Fault 1: 400 of the 1,000 section 104 shares went in 1995 at £1 each,
    // so the pool brings £600 to 2008, not £1,000.
    QTest::newRow("merge keeps section 104 part disposals")
        << History{purchase(1, d(1990, 6, 1), 1000, 1000), sale(2, d(1995, 6, 1), 400, 600),
                   sale(3, d(2009, 6, 1), 600, 900)}
        << 0.0 << taxYear(2010) << true << QStringList{"2009-06-01 1990-06-01 600 900.00 300.00 0.00"}
        << QStringList{};
    // Fault 2: 100 shares bought and sold on one day after 2008 are matched
    // at their own £300, whichever row comes first: £350 - £300. The later
    // sale then takes the pool as it was, 1,000 shares for £1,000.
    QTest::newRow("same day after 2008, purchase first")
        << History{purchase(1, d(2009, 1, 1), 1000, 1000), purchase(2, d(2009, 6, 1), 100, 300),
                   sale(3, d(2009, 6, 1), 100, 350), sale(4, d(2010, 1, 1), 1000, 2000)}
        << 0.0 << taxYear(2010) << false
        << QStringList{"2009-06-01 2009-06-01 100 350.00 50.00 0.00", "2010-01-01 2009-01-01 1000 2000.00 1000.00 0.00"}
        << QStringList{};
    QTest::newRow("same day after 2008, sale first")
        << History{purchase(1, d(2009, 1, 1), 1000, 1000), sale(2, d(2009, 6, 1), 100, 350),
                   purchase(3, d(2009, 6, 1), 100, 300), sale(4, d(2010, 1, 1), 1000, 2000)}
        << 0.0 << taxYear(2010) << false
        << QStringList{"2009-06-01 2009-06-01 100 350.00 50.00 0.00", "2010-01-01 2009-01-01 1000 2000.00 1000.00 0.00"}
        << QStringList{};
    // Fault 2, 1998-2008: a same-day purchase replayed first is still its own
    // acquisition: 100 at £3 against proceeds of £350.
    QTest::newRow("same day 1998-2008, purchase first")
        << History{purchase(1, d(1999, 1, 1), 1000, 1000), purchase(2, d(2003, 6, 1), 100, 300),
                   sale(3, d(2003, 6, 1), 100, 350)}
        << 0.0 << taxYear(2004) << true << QStringList{"2003-06-01 2003-06-01 100 350.00 50.00 0.00"}
        << QStringList{};
    // Fault 3: the bonus of 100 on 5 March goes to the 100 shares held; the
    // 30 shares of 10 March, pulled in early by the sale of 1 March (20 of
    // its 50 at £1.20), are bought after it. Later: the 30 at £36, the 200 at
    // £100.
    QTest::newRow("reorganisation leaves future purchases alone")
        << History{purchase(1, d(2000, 1, 1), 100, 100), sale(2, d(2000, 3, 1), 20, 40), bonus(3, d(2000, 3, 5), 100),
                   purchase(4, d(2000, 3, 10), 50, 60), sale(5, d(2000, 6, 1), 230, 690)}
        << 0.0 << TaxPeriod{d(1999, 4, 6), d(2001, 4, 5)} << true
        << QStringList{"2000-03-01 2000-03-10 20 40.00 16.00 0.00", "2000-06-01 2000-03-10 30 90.00 54.00 0.00",
                       "2000-06-01 2000-01-01 200 600.00 500.00 0.00"}
        << QStringList{};
    // Fault 4: at the merge 100 section 104 shares (£100) and 100 later ones
    // (£300) make 200 for £400; a 1-for-2 rights issue at £1 makes 300 for
    // £500, 150 on each entry, and every share costs £5/3.
    QTest::newRow("reorganisation after the merge")
        << History{purchase(1, d(1990, 1, 1), 100, 100), purchase(2, d(2000, 1, 1), 100, 300),
                   rights(3, d(2009, 1, 1), 100, 100), sale(4, d(2009, 6, 1), 300, 900)}
        << 0.0 << taxYear(2010) << true
        << QStringList{"2009-06-01 2000-01-01 150 450.00 200.00 0.00", "2009-06-01 1990-01-01 150 450.00 200.00 0.00"}
        << QStringList{};
    // Fault 5: £1,000 of January 1990 indexed to £1,361 (factor 0.361).
    // Proceeds of £1,100 leave a gain of £100 before indexation: indexation
    // takes it to nil, not to a loss of £261.
    QTest::newRow("indexation makes no loss")
        << History{purchase(1, d(1990, 1, 15), 1000, 1000), sale(2, d(2000, 6, 1), 1000, 1100)} << 0.0
        << taxYear(2001) << true << QStringList{"2000-06-01 1990-01-15 1000 1100.00 0.00 0.00"} << QStringList{};
    // Proceeds of £900: the loss is the £100 before indexation, not £461.
    QTest::newRow("indexation adds to no loss")
        << History{purchase(1, d(1990, 1, 15), 1000, 1000), sale(2, d(2000, 6, 1), 1000, 900)} << 0.0
        << taxYear(2001) << true << QStringList{"2000-06-01 1990-01-15 1000 900.00 0.00 100.00"} << QStringList{};
    // Before 30 November 1993 indexation could still make a loss: January
    // 1988 (103.3) to June 1993 (141.0) is 0.365, a cost of £1,365.
    QTest::newRow("indexation loss before 30 November 1993")
        << History{purchase(1, d(1988, 1, 15), 1000, 1000), sale(2, d(1993, 6, 1), 1000, 1000)} << 0.0
        << taxYear(1994) << true << QStringList{"1993-06-01 1988-01-15 1000 1000.00 0.00 365.00"} << QStringList{};

    // --- The same-day rule before an earlier sale's 30 days ---

    // Pool: 1,000 bought 1 June 2015 for £1,000 (£1 each). The 10 April
    // purchase of 300 at £6 goes first to that day's sale of 200, so only 100
    // are left for the 25 March sale's 30 days.
    // 2019-20, 25 March, 400 sold for £2,000 (£5 each):
    //   30 days: 100 of 10 April at £6 = £600, proceeds £500, loss £100;
    //   pool: 300 at £1 = £300, proceeds £1,500, gain £1,200 (the sale: £1,100).
    // 2020-21, 10 April, 200 sold for £1,300 (£6.50 each):
    //   same day: 200 at £6 = £1,200, proceeds £1,300, gain £100.
    // Pool left: 700 for £700, all sold on 1 December for £1,400: gain £700.
    const History workedExample{purchase(1, d(2015, 6, 1), 1000, 1000), sale(2, d(2020, 3, 25), 400, 2000),
                                purchase(3, d(2020, 4, 10), 300, 1800), sale(4, d(2020, 4, 10), 200, 1300),
                                sale(5, d(2020, 12, 1), 700, 1400)};
    QTest::newRow("same day first: worked example, 2019-20")
        << workedExample << 0.0 << taxYear(2020) << false
        << QStringList{"2020-03-25 2020-04-10 100 500.00 0.00 100.00", "2020-03-25 2015-06-01 300 1500.00 1200.00 0.00"}
        << QStringList{};
    QTest::newRow("same day first: worked example, 2020-21")
        << workedExample << 0.0 << taxYear(2021) << false
        << QStringList{"2020-04-10 2020-04-10 200 1300.00 100.00 0.00", "2020-12-01 2015-06-01 700 1400.00 700.00 0.00"}
        << QStringList{};
    // A chain in June 2016, pool 1,000 for £1,000 (£1 each): sales on the
    // 1st (300 at £5), 5th (100 at £6) and 12th (150 at £7); purchases on the
    // 5th (200 at £2), 12th (200 at £3) and 20th (100 at £4). Each day's sale
    // keeps its own day's purchase: 100 of the 5th's, 150 of the 12th's.
    // 1 June, 30 days, earliest first, from what those leave:
    //   5th: 200 - 100 = 100 at £2 = £200, proceeds £500, gain £300;
    //   12th: 200 - 150 = 50 at £3 = £150, proceeds £250, gain £100;
    //   20th: 100 at £4 = £400, proceeds £500, gain £100;
    //   pool: 50 at £1 = £50, proceeds £250, gain £200.
    // 5 June, same day: 100 at £2 = £200, proceeds £600, gain £400.
    // 12 June, same day: 150 at £3 = £450, proceeds £1,050, gain £600.
    // Pool left: 950 for £950, sold in January for £1,900: gain £950.
    QTest::newRow("same day first: chain over three sales")
        << History{purchase(1, d(2015, 1, 1), 1000, 1000), sale(2, d(2016, 6, 1), 300, 1500),
                   sale(3, d(2016, 6, 5), 100, 600), purchase(4, d(2016, 6, 5), 200, 400),
                   sale(5, d(2016, 6, 12), 150, 1050), purchase(6, d(2016, 6, 12), 200, 600),
                   purchase(7, d(2016, 6, 20), 100, 400), sale(8, d(2017, 1, 10), 950, 1900)}
        << 0.0 << taxYear(2017) << false
        << QStringList{"2016-06-01 2016-06-05 100 500.00 300.00 0.00", "2016-06-01 2016-06-12 50 250.00 100.00 0.00",
                       "2016-06-01 2016-06-20 100 500.00 100.00 0.00", "2016-06-01 2015-01-01 50 250.00 200.00 0.00",
                       "2016-06-05 2016-06-05 100 600.00 400.00 0.00", "2016-06-12 2016-06-12 150 1050.00 600.00 0.00",
                       "2017-01-10 2015-01-01 950 1900.00 950.00 0.00"}
        << QStringList{};
    // 1998-2008: 1,000 bought March 1990 for £1,000 (section 104), 500 in
    // January 2001 for £1,500 (£3 each). 25 September 2003: 600 bought at £4
    // and 200 sold at £7, so 200 of the 600 are that day's.
    // 10 September, 1,000 sold for £5,000 (£5 each):
    //   30 days: 600 - 200 = 400 at £4 = £1,600, proceeds £2,000, gain £400;
    //   post-1998, latest first: 500 at £3 = £1,500, proceeds £2,500, gain £1,000;
    //   section 104: March 1990 (121.4) to April 1998 (162.6) is
    //   41.2 / 121.4 = 0.339, the pool £1,339, so 100 cost £133.90,
    //   proceeds £500, gain £366.10.
    // 25 September, same day: 200 at £4 = £800, proceeds £1,400, gain £600.
    QTest::newRow("same day first: larger purchase, rest to an earlier sale, 1998-2008")
        << History{purchase(1, d(1990, 3, 1), 1000, 1000), purchase(2, d(2001, 1, 1), 500, 1500),
                   sale(3, d(2003, 9, 10), 1000, 5000), purchase(4, d(2003, 9, 25), 600, 2400),
                   sale(5, d(2003, 9, 25), 200, 1400)}
        << 0.0 << taxYear(2004) << true
        << QStringList{"2003-09-10 2003-09-25 400 2000.00 400.00 0.00", "2003-09-10 2001-01-01 500 2500.00 1000.00 0.00",
                       "2003-09-10 1990-03-01 100 500.00 366.10 0.00", "2003-09-25 2003-09-25 200 1400.00 600.00 0.00"}
        << QStringList{};
    // Two sales on one day are one disposal: 200 for £700, £3.50 a share.
    // Same day: 100 at £3 = £300 against £350, gain £50; 30 days: 100 at £4 =
    // £400 against £350, loss £50 (not a gain of £200 on the first sale and
    // a loss of £200 on the second).
    QTest::newRow("one disposal a day")
        << History{purchase(1, d(2012, 1, 1), 1000, 1000), sale(2, d(2012, 6, 1), 100, 500),
                   purchase(3, d(2012, 6, 1), 100, 300), sale(4, d(2012, 6, 1), 100, 200),
                   purchase(5, d(2012, 6, 11), 100, 400)}
        << 0.0 << taxYear(2013) << false
        << QStringList{"2012-06-01 2012-06-01 100 350.00 50.00 0.00", "2012-06-01 2012-06-11 100 350.00 0.00 50.00"}
        << QStringList{};
    // Two purchases on one day are one acquisition: 200 for £400, £2 a
    // share, not the later purchase's £3 first.
    QTest::newRow("one acquisition a day")
        << History{purchase(1, d(2000, 1, 10), 100, 100), purchase(2, d(2000, 1, 10), 100, 300),
                   sale(3, d(2001, 6, 1), 100, 500)}
        << 0.0 << taxYear(2002) << true << QStringList{"2001-06-01 2000-01-10 100 500.00 300.00 0.00"}
        << QStringList{};

    // --- A post-2008 history checked by hand to the penny ---
    // Pool: 1,000 for £2,000 and 500 for £1,250: 1,500 for £3,250.
    // 1 May 2009, 600 sold for £1,800 (£3 each):
    //   same day: 200 at their own £2.80 = £560, proceeds £600, gain £40;
    //   30 days: 300 of 20 May at their own £2.50 = £750, proceeds £900, gain £150;
    //   pool: 100 at £3,250 / 1,500 = £216.67, proceeds £300, gain £83.33.
    // Pool left: 1,400 for £3,033.33. 1 December, 1,400 sold for £2,800 (£2):
    //   400 at £866.67, loss £66.67; 1,000 at £2,166.67, loss £166.67.
    QTest::newRow("post-2008 same day, 30 days and pool")
        << History{purchase(1, d(2009, 1, 10), 1000, 2000), purchase(2, d(2009, 3, 1), 500, 1250),
                   sale(3, d(2009, 5, 1), 600, 1800), purchase(4, d(2009, 5, 1), 200, 560),
                   purchase(5, d(2009, 5, 20), 300, 750), sale(6, d(2009, 12, 1), 1400, 2800)}
        << 0.0 << taxYear(2010) << false
        << QStringList{"2009-05-01 2009-05-01 200 600.00 40.00 0.00", "2009-05-01 2009-05-20 300 900.00 150.00 0.00",
                       "2009-05-01 2009-03-01 100 300.00 83.33 0.00", "2009-12-01 2009-03-01 400 800.00 0.00 66.67",
                       "2009-12-01 2009-01-10 1000 2000.00 0.00 166.67"}
        << QStringList{};
}

void TestShareGains::matching()
{
    QFETCH(History, history);
    QFETCH(double, rebasePence);
    QFETCH(TaxPeriod, year);
    QFETCH(bool, indexation);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, logLines);
    const ShareGainsResult result = usrCalcShareGains(history, rebasePence, GainsOptions{year, indexation, true});
    QCOMPARE(rowTexts(result), rows);
    QCOMPARE(result.logLines, logLines);
    QCOMPARE(result.warnings, QStringList{});
}

// 40 entries of 3 shares and a 1-for-2 bonus: 60 new shares, 4.5 for each
// entry. Cut to 4 each that is 160; the 20 left over go one each to the 20
// latest entries (equal fractions: the later entry first).
void TestShareGains::reorganisationRemainderGoesToLargestFractions()
{
    History history;
    for (int i = 1; i <= 40; ++i)
        history.push_back(purchase(i, d(2000, 1, 1).addDays(i), 3, 3));
    history.push_back(bonus(41, d(2000, 3, 1), 60));
    history.push_back(sale(42, d(2000, 6, 1), 181, 362));
    const ShareGainsResult result = usrCalcShareGains(history, 0, GainsOptions{taxYear(2001), true, false});
    QCOMPARE(result.logLines, QStringList{"Before 120 new 60 after 160"});
    QCOMPARE(result.rows.size(), size_t(40));
    QCOMPARE(result.rows.front().number, 5);  // entry 40
    QCOMPARE(result.rows[19].number, 5);      // entry 21
    QCOMPARE(result.rows[20].number, 4);      // entry 20
    QCOMPARE(result.rows.back().number, 4);   // entry 1
    // 180 shares held, £120 paid: £360 for 180 of the 181 sold gains £240.
    double gains = 0;
    for (const GainRow& r : result.rows)
        gains += r.gain;
    QCOMPARE(qRound(gains * 100), 24000);
    QCOMPARE(result.warnings, QStringList{"Acme Mining shares not allocated : 1"});
}

// The ledger holds costs to the penny: the nearest, halves away from zero.
void TestShareGains::storedPence_data()
{
    QTest::addColumn<double>("pounds");
    QTest::addColumn<qint64>("pence");
    QTest::newRow("half a penny") << 0.125 << qint64(13);
    QTest::newRow("half a penny owed") << -0.125 << qint64(-13);
    QTest::newRow("just under half a penny") << std::nextafter(0.125, 0.0) << qint64(12);
    QTest::newRow("just over half a penny owed") << std::nextafter(-0.125, 0.0) << qint64(-12);
    QTest::newRow("seven figures") << 1234567.89 << qint64(123456789);
    QTest::newRow("past every fraction") << 1e15 << qint64(100000000000000000);
    QTest::newRow("nothing owed") << -0.0 << qint64(0);
}

void TestShareGains::storedPence()
{
    QFETCH(double, pounds);
    QFETCH(qint64, pence);
    QCOMPARE(usrStoredPence(pounds), pence);
}

// Costs as the replay makes them: whole pence, their halves and the doubles
// either side, averages times numbers, figures of every size.
void TestShareGains::storedPenceAgreesWithLlround()
{
    QRandomGenerator random(2008);
    for (int i = 0; i < 50000; ++i) {
        const double half = (double(random.bounded(-100000000, 100000000)) + 0.5) / 100.0;
        const double average = double(random.bounded(1, 10000000)) / double(random.bounded(1, 5000));
        for (const double pounds : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300),
                                    average * double(random.bounded(1, 100000)),
                                    std::ldexp(random.generateDouble() - 0.5, random.bounded(-10, 60))}) {
            if (usrStoredPence(pounds) != std::llround(pounds * 100.0))
                QFAIL(qPrintable(QString::number(pounds, 'g', 17)));
        }
    }
}

void TestShareGains::failures_data()
{
    QTest::addColumn<History>("history");
    QTest::addColumn<double>("rebasePence");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing rebase value")
        << History{purchase(1, d(1980, 1, 1), 100, 10), sale(2, d(2000, 6, 1), 100, 100)} << 0.0
        << "1982 rebase value must be set in Pellmark for this share";
    QTest::newRow("reorganisation before any purchase")
        << History{bonus(1, d(2000, 1, 1), 10), purchase(2, d(2000, 2, 1), 100, 100)} << 0.0
        << "No preceeding purchases found";
    QTest::newRow("consolidation of more than is held")
        << History{purchase(1, d(2000, 1, 1), 100, 100), split(2, d(2000, 2, 1), -150)} << 0.0
        << "Error applying share reorganization: 150 shares cannot be taken from a holding of 100";
    QTest::newRow("reorganisation of nothing held")
        << History{purchase(1, d(2000, 1, 1), 100, 100), sale(2, d(2000, 2, 1), 100, 100), bonus(3, d(2000, 3, 1), 10)}
        << 0.0 << "Error applying share reorganization: no shares are held to reorganise";
}

void TestShareGains::failures()
{
    QFETCH(History, history);
    QFETCH(double, rebasePence);
    QFETCH(QString, message);
    try {
        usrCalcShareGains(history, rebasePence, GainsOptions{taxYear(2001), true, true});
        QFAIL("no failure raised");
    } catch (const PellError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestShareGains::bedAndBreakfastWriteUp()
{
    const History history{purchase(1, d(1999, 1, 10), 1000, 1000), sale(2, d(2000, 5, 10), 500, 800),
                          purchase(3, d(2000, 5, 20), 500, 600)};
    const ShareGainsResult result = usrCalcShareGains(history, 0, GainsOptions{taxYear(2001), true, true});
    QStringList texts;
    QStringList red;
    for (const WriteUpLine& line : result.writeUp) {
        texts << line.text;
        if (line.red)
            red << line.text.trimmed();
    }
    const QString matched = QStringLiteral("  Gain re. 500 shares, purchase date %1: (B&B rule applied)")
                                .arg(usrShortDate(d(2000, 5, 20)));
    QVERIFY2(texts.contains(matched), qPrintable(texts.join('\n')));
    QVERIFY(texts.contains(QStringLiteral("    800.00 - 600.00 = 200.00")));
    // After the sale the 1999 purchase is still whole: its pool line is red,
    // since a future purchase was pulled in.
    QCOMPARE(red, QStringList{"1000                       1000.00"});
    QCOMPARE(texts.front(), QStringLiteral("Capital Gains calculation for \"Acme Mining\""));
}

void TestShareGains::writeUpNamesTheRule_data()
{
    QTest::addColumn<History>("history");
    QTest::addColumn<double>("rebasePence");
    // "number, purchase date, rule" for each match, in the write-up's order.
    QTest::addColumn<QStringList>("matches");
    QTest::newRow("1982 holding")
        << History{purchase(1, d(1982, 3, 1), 1000, 100), sale(2, d(2000, 6, 1), 1000, 2000)} << 50.0
        << QStringList{"1000 1982-03-01 (1982 Holding)"};
    // The 1998-2008 example of the matching table.
    QTest::newRow("1998-2008")
        << History{purchase(1, d(1990, 3, 1), 1000, 1000), purchase(2, d(2001, 1, 1), 500, 1500),
                   sale(3, d(2003, 9, 10), 1000, 5000), purchase(4, d(2003, 9, 25), 600, 2400),
                   sale(5, d(2003, 9, 25), 200, 1400)}
        << 0.0
        << QStringList{"400 2003-09-25 (B&B rule applied)", "500 2001-01-01 (Post 1998)", "100 1990-03-01 (104 Holding)",
                       "200 2003-09-25 (same day rule applied)"};
    // The worked example of the matching table.
    QTest::newRow("after 2008")
        << History{purchase(1, d(2015, 6, 1), 1000, 1000), sale(2, d(2020, 3, 25), 400, 2000),
                   purchase(3, d(2020, 4, 10), 300, 1800), sale(4, d(2020, 4, 10), 200, 1300)}
        << 0.0
        << QStringList{"100 2020-04-10 (B&B rule applied)", "300 2015-06-01 (Post 2008 pool)",
                       "200 2020-04-10 (same day rule applied)"};
}

void TestShareGains::writeUpNamesTheRule()
{
    QFETCH(History, history);
    QFETCH(double, rebasePence);
    QFETCH(QStringList, matches);
    QStringList expected;
    for (const QString& match : matches) {
        const QStringList parts = match.split(QLatin1Char(' '));
        expected << QStringLiteral("  Gain re. %1 shares, purchase date %2: %3")
                        .arg(parts[0], usrShortDate(QDate::fromString(parts[1], Qt::ISODate)),
                             parts.mid(2).join(QLatin1Char(' ')));
    }
    const ShareGainsResult result = usrCalcShareGains(history, rebasePence, GainsOptions{taxYear(2021), true, true});
    QStringList headings;
    for (const WriteUpLine& line : result.writeUp) {
        if (line.text.startsWith(QStringLiteral("  Gain re. ")))
            headings << line.text;
    }
    QCOMPARE(headings, expected);
}

void TestShareGains::noIndexationLinesFrom2009()
{
    const History history{purchase(1, d(1990, 1, 15), 1000, 1000), sale(2, d(2008, 5, 1), 1000, 3000)};
    for (const int yearEnd : {2008, 2009}) {
        const ShareGainsResult result = usrCalcShareGains(history, 0, GainsOptions{taxYear(yearEnd), true, true});
        bool indexed = false;
        for (const WriteUpLine& line : result.writeUp)
            indexed = indexed || line.text.startsWith(QStringLiteral("  Add indexation from Jan 1990 to Apr 1998"));
        QCOMPARE(indexed, yearEnd == 2008);
    }
}

QTEST_APPLESS_MAIN(TestShareGains)
#include "tst_sharegains.moc"
