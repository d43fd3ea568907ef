// The index table against the published indexation factor tables (the
// factors for disposals in April 1998, to 3 decimals), and the factor rules.

#include "PellError.h"
#include "RetailPricesIndex.h"

#include <QTest>

class TestRetailPrices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void publishedFactors_data();
    void publishedFactors();
    void monthsOutsideTheTable();
};

void TestRetailPrices::publishedFactors_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<double>("factor");
    // Published factors for an April 1998 disposal.
    QTest::newRow("March 1982") << QDate(1982, 3, 31) << QDate(1998, 4, 5) << 1.047;
    QTest::newRow("no start: March 1982") << QDate() << QDate(1998, 4, 5) << 1.047;
    QTest::newRow("January 1987") << QDate(1987, 1, 20) << QDate(1998, 4, 5) << 0.626;
    QTest::newRow("January 1990") << QDate(1990, 1, 15) << QDate(1998, 4, 5) << 0.361;
    QTest::newRow("April 1990") << QDate(1990, 4, 1) << QDate(1998, 4, 30) << 0.300;
    // Between two dealings: January 1988 (103.3) to June 1993 (141.0).
    QTest::newRow("between dealings") << QDate(1988, 1, 15) << QDate(1993, 6, 1) << 0.365;
    QTest::newRow("same month") << QDate(1990, 4, 1) << QDate(1990, 4, 30) << 0.0;
    QTest::newRow("same day") << QDate(1990, 4, 1) << QDate(1990, 4, 1) << 0.0;
    // June 1986 97.79 to July 1986 97.52: the index fell, so nothing is due
    // (the unrounded -0.003 counts as 0).
    QTest::newRow("index fell") << QDate(1986, 6, 15) << QDate(1986, 7, 15) << 0.0;
    // July 1986 97.52 to August 1986 97.82: 0.0031 rounds to 0.003.
    QTest::newRow("index rose a little") << QDate(1986, 7, 15) << QDate(1986, 8, 15) << 0.003;
}

void TestRetailPrices::publishedFactors()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(double, factor);
    QCOMPARE(usrIndexFactor(from, to).factor, factor);
}

void TestRetailPrices::monthsOutsideTheTable()
{
    QCOMPARE(usrRetailPricesIndex(1982, 3), 79.44);
    QCOMPARE(usrRetailPricesIndex(1982, 4), 81.04);
    QCOMPARE(usrRetailPricesIndex(1987, 1), 100.0);
    QCOMPARE(usrRetailPricesIndex(1990, 4), 125.1);
    QCOMPARE(usrRetailPricesIndex(1998, 4), 162.6);
    QVERIFY_THROWS_EXCEPTION(PellError, usrRetailPricesIndex(1982, 2));
    QVERIFY_THROWS_EXCEPTION(PellError, usrRetailPricesIndex(1998, 5));
    QVERIFY_THROWS_EXCEPTION(PellError, usrIndexFactor(QDate(1990, 1, 1), QDate(1999, 1, 1)));
}

QTEST_APPLESS_MAIN(TestRetailPrices)
#include "tst_retailprices.moc"
