// Taper relief: complete years (29 February included), the taper table and
// a member's write-up worked by hand.

#include "LocaleFormats.h"
#include "TaperRelief.h"

#include <QTest>

class TestTaper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void cleanup() { pell::setDateSeparatorOverride(QChar()); }
    void completeYears_data();
    void completeYears();
    void chargeablePercent();
    void memberWriteUp();
};

void TestTaper::completeYears_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("sold");
    QTest::addColumn<int>("years");
    QTest::newRow("a day short") << QDate(1998, 4, 6) << QDate(1999, 4, 5) << 0;
    QTest::newRow("the anniversary") << QDate(1998, 4, 6) << QDate(1999, 4, 6) << 1;
    QTest::newRow("seven years") << QDate(1998, 4, 6) << QDate(2005, 6, 1) << 7;
    // A 29 February start has its anniversary on 28 February in other years
    // and on 29 February again in leap years.
    QTest::newRow("29 Feb: 27 Feb next year") << QDate(2000, 2, 29) << QDate(2001, 2, 27) << 0;
    QTest::newRow("29 Feb: 28 Feb next year") << QDate(2000, 2, 29) << QDate(2001, 2, 28) << 1;
    QTest::newRow("29 Feb: 28 Feb of a leap year") << QDate(2000, 2, 29) << QDate(2004, 2, 28) << 3;
    QTest::newRow("29 Feb: 29 Feb of a leap year") << QDate(2000, 2, 29) << QDate(2004, 2, 29) << 4;
}

void TestTaper::completeYears()
{
    QFETCH(QDate, start);
    QFETCH(QDate, sold);
    QFETCH(int, years);
    QCOMPARE(usrTaperCompleteYears(start, sold), years);
}

void TestTaper::chargeablePercent()
{
    QCOMPARE((QList<int>{usrTaperChargeablePercent(0), usrTaperChargeablePercent(2), usrTaperChargeablePercent(3),
                         usrTaperChargeablePercent(9), usrTaperChargeablePercent(10), usrTaperChargeablePercent(14)}),
             (QList<int>{100, 100, 95, 65, 60, 60}));
}

// Ann Smith joined in 1990 and has 25 % of the club. Acme, bought in 1995
// and sold on 1 June 2005 for a club gain of £1,000: her £250 counts from 6
// April 1998, 7 complete years, plus the year for a holding from before 17
// March 1998: 8 years, 70 % chargeable, £175. Beta, a club loss of £400:
// hers is £100.
void TestTaper::memberWriteUp()
{
    const TaperMember ann{QStringLiteral("Smith"), QStringLiteral("Ann"), QDate(1990, 1, 1), 25};
    const std::vector<TaperGain> rows{{QStringLiteral("Acme"), QDate(1995, 5, 1), QDate(2005, 6, 1), 1000, 0},
                                      {QStringLiteral("Beta"), QDate(2003, 2, 10), QDate(2005, 6, 1), 0, 400}};
    const TaperWriteUp w = usrTaperReliefWriteUp(ann, rows);
    QStringList texts;
    for (const WriteUpLine& l : w.lines)
        texts << l.text;
    QCOMPARE(texts, (QStringList{"Taper Relief for Smith, Ann",
                                 "Joined 01/01/1990",
                                 "Tax liability 25.00%",
                                 "",
                                 "Share name       Date bought    Date sold  Gain/(Loss)",
                                 "",
                                 "Acme              01/05/1995   01/06/2005     250.00",
                                 "  Complete years from 06/04/1998 to 01/06/2005 = 7",
                                 "  Aquired before 17/03/1998, add 1 year = 8",
                                 "  Taper Relief = 30%",
                                 "  Tapered gain = 70% of 250.00 = 175.00",
                                 "",
                                 "Beta              10/02/2003   01/06/2005   (100.00)",
                                 "",
                                 "Total gains = 250.00",
                                 "Total tapered gains = 175.00",
                                 "Total losses = 100.00"}));
    QVERIFY(w.lines.front().bold && w.lines.front().underline);
    QCOMPARE(w.totalTapered, 175.0);
}

QTEST_APPLESS_MAIN(TestTaper)
#include "tst_taper.moc"
