// The shared helpers: rounding, pence and pounds, tax years, months, names
// and typed-text conversions. Each table row is a case the club's figures depend on.

#include "Dates.h"
#include "LocaleFormats.h"
#include "Money.h"
#include "Names.h"
#include "PellError.h"
#include "Rounding.h"
#include "TextConvert.h"

#include <QTest>

// Each table row gives one case for the shared helpers. A slot ending in _data builds the rows for
// the slot of the same name.
class TestHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rounding_data();
    void rounding();
    void penceAndPounds_data();
    void penceAndPounds();
    void taxYear_data();
    void taxYear();
    void yearOnAndBack_data();
    void yearOnAndBack();
    void monthNames();
    void monthArithmetic();
    void names();
    void textToNumber_data();
    void textToNumber();
    void textToDate_data();
    void textToDate();
};

// The rows show usrRound(places, value) scaling the value by 10 to the power places and rounding
// half to even. It is the scaled double that is rounded, not the exact value.
void TestHelpers::rounding_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // 0.125 × 100 is exactly 12.5, which goes to the even 12, giving 0.12.
    QTest::newRow("half to even down") << 2 << 0.125 << 0.12;
    // 0.135 × 100 gives 13.5, which goes to the even 14, giving 0.14.
    QTest::newRow("half to even up") << 2 << 0.135 << 0.14;
    // 2.675 × 100 comes out as exactly 267.5, which goes to the even 268, giving 2.68. usrFormat's
    // %.2f, working from the exact double, writes 2.67 for the same value.
    QTest::newRow("product exactly 267.5") << 2 << 2.675 << 2.68;
    // 1.005 × 100 comes out as 100.49999999999999, below the half, so the result is 1.00.
    QTest::newRow("product just below 100.5") << 2 << 1.005 << 1.00;
    QTest::newRow("money") << 2 << 1234.565 << 1234.56;
    QTest::newRow("negative half") << 2 << -0.125 << -0.12;
    QTest::newRow("unit value") << 4 << 123.45678 << 123.4568;
    QTest::newRow("average cost") << 4 << 266.666666 << 266.6667;
    // With zero places, 2.5 goes to the even 2.
    QTest::newRow("whole") << 0 << 2.5 << 2.0;
    // Scaling 1e300 cannot be rounded as a whole number in range, so the value comes back
    // unchanged.
    QTest::newRow("too large stays") << 2 << 1e300 << 1e300;
}

void TestHelpers::rounding()
{
    QFETCH(int, places);
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(usrRound(places, value), expected);
}

// Each row converts one way only. The expected doubles are compared bit for bit in penceAndPounds.
void TestHelpers::penceAndPounds_data()
{
    QTest::addColumn<bool>("toPounds");  // else pounds to pence
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("share value to pounds") << true << 12345.0 << 123.45;
    QTest::newRow("a penny") << true << 1.0 << 0.01;
    QTest::newRow("half a penny") << true << 0.5 << 0.005;
    QTest::newRow("negative to pounds") << true << -250.0 << -2.5;
    // Nothing is rounded on the way: the rules round afterwards.
    QTest::newRow("unrounded pounds") << true << 33.3 << 0.33299999999999996;
    QTest::newRow("net assets to pence") << false << 123.45 << 12345.0;
    QTest::newRow("negative to pence") << false << -2.5 << -250.0;
    QTest::newRow("product exactly 267.5") << false << 2.675 << 267.5;
    // 1.005 pounds becomes 100.49999999999999 pence. That last-bit shortfall is what makes
    // rounding give 100 rather than 101.
    QTest::newRow("product just below 100.5") << false << 1.005 << 100.49999999999999;
    QTest::newRow("product just above 7") << false << 0.07 << 7.000000000000001;
}

void TestHelpers::penceAndPounds()
{
    QFETCH(bool, toPounds);
    QFETCH(double, value);
    QFETCH(double, expected);
    // Chooses the direction from the row's flag.
    const double converted = toPounds ? pell::poundsFromPence(value) : pell::penceFromPounds(value);
    // Exactly, not QCOMPARE's fuzzy equality: a last-bit difference is what
    // moves a rounding that follows onto another penny.
    QVERIFY2(converted == expected, qPrintable(QString::number(converted, 'g', 17)));
}

// The rows show a tax year running from 6 April to 5 April. 5 April still belongs to the year that
// began the April before.
void TestHelpers::taxYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::newRow("5 April") << QDate(2006, 4, 5) << QDate(2005, 4, 6) << QDate(2006, 4, 5);
    QTest::newRow("6 April") << QDate(2006, 4, 6) << QDate(2006, 4, 6) << QDate(2007, 4, 5);
    QTest::newRow("1 January") << QDate(2006, 1, 1) << QDate(2005, 4, 6) << QDate(2006, 4, 5);
    QTest::newRow("31 December") << QDate(2026, 12, 31) << QDate(2026, 4, 6) << QDate(2027, 4, 5);
}

void TestHelpers::taxYear()
{
    QFETCH(QDate, today);
    // TaxPeriod holds the first and last day of the year that contains the given date.
    const TaxPeriod year = usrCurrentTaxYear(today);
    QTEST(year.start, "start");
    QTEST(year.end, "end");
}

// 29 February moved a year either way lands on 28 February. Other dates keep their day and month.
void TestHelpers::yearOnAndBack_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("later");
    QTest::addColumn<QDate>("earlier");
    QTest::newRow("leap day") << QDate(2008, 2, 29) << QDate(2009, 2, 28) << QDate(2007, 2, 28);
    QTest::newRow("ordinary") << QDate(2010, 3, 1) << QDate(2011, 3, 1) << QDate(2009, 3, 1);
}

void TestHelpers::yearOnAndBack()
{
    QFETCH(QDate, date);
    QTEST(usrOneYearLater(date), "later");
    QTEST(usrOneYearEarlier(date), "earlier");
}

void TestHelpers::monthNames()
{
    QString canonical;
    // Only full month names match, in any case. The month's proper spelling is written through the
    // pointer.
    QCOMPARE(usrMonthNameToId(QStringLiteral("jUnE"), &canonical), 6);
    QCOMPARE(canonical, QStringLiteral("June"));
    // try and QFAIL are used here so the exception's message can be checked, which
    // QVERIFY_THROWS_EXCEPTION does not do.
    try {
        usrMonthNameToId(QStringLiteral("Jun"));
        QFAIL("an abbreviation must not be taken as a month");
    } catch (const PellError& e) {
        QCOMPARE(e.message(), QStringLiteral("Invalid month name : \"Jun\""));
    }
    QCOMPARE(usrMonthIdToName(12), QStringLiteral("December"));
    // Month ids outside 1 to 12 throw PellError.
    QVERIFY_THROWS_EXCEPTION(PellError, usrMonthIdToName(13));
    try {
        usrMonthIdToName(0);
        QFAIL("month id 0 must be refused");
    } catch (const PellError& e) {
        QCOMPARE(e.message(), QStringLiteral("Invalid month id : \"0\"."));
    }
    // The code joins a two-digit month and the last two digits of the year with the given
    // separator: April 2005 becomes "04/05".
    QCOMPARE(usrMonthYearCode(4, 2005, QStringLiteral("/")), QStringLiteral("04/05"));
    QVERIFY_THROWS_EXCEPTION(PellError, usrMonthYearCode(13, 2005, QStringLiteral("/")));
}

void TestHelpers::monthArithmetic()
{
    int month = 12, year = 2005;
    // usrNextMonth and usrPreviousMonth change both arguments in place, carrying across the year
    // end: December 2005 goes to January 2006 and back.
    usrNextMonth(month, year);
    QCOMPARE(month, 1);
    QCOMPARE(year, 2006);
    usrPreviousMonth(month, year);
    QCOMPARE(month, 12);
    QCOMPARE(year, 2005);
    // The period text writes each date as dd.mm.yyyy and joins them with " to ".
    QCOMPARE(usrPeriodText(QDate(2005, 4, 6), QDate(2006, 4, 5)), QStringLiteral("06.04.2005 to 05.04.2006"));
    // usrDateZero is 30 December 1899.
    QCOMPARE(usrDateZero(), QDate(1899, 12, 30));
    // usrShortDate uses the separator override. The override is cleared again at the end of this
    // function, since this class has no cleanup slot to do it.
    pell::setDateSeparatorOverride(QLatin1Char('-'));
    QCOMPARE(usrShortDate(QDate(2006, 4, 5)), QStringLiteral("05-04-2006"));
    pell::setDateSeparatorOverride(QChar());
}

void TestHelpers::names()
{
    // An empty first name gives only the surname. Otherwise the form is "surname, first name".
    QCOMPARE(usrFullName(QString(), QStringLiteral("Smith")), QStringLiteral("Smith"));
    QCOMPARE(usrFullName(QStringLiteral("John"), QStringLiteral("Smith")), QStringLiteral("Smith, John"));
    // The initial is upper-cased and followed by a point with no space. A blank first name gives
    // only the surname.
    QCOMPARE(usrInitialAndSurname(QStringLiteral("john"), QStringLiteral("Smith")), QStringLiteral("J.Smith"));
    QCOMPARE(usrInitialAndSurname(QStringLiteral("  "), QStringLiteral("Smith")), QStringLiteral("Smith"));
    QCOMPARE(usrQuote(QStringLiteral("BP")), QStringLiteral("\"BP\""));
    // usrSameText ignores case but not spelling.
    QVERIFY(usrSameText(QStringLiteral("Smith"), QStringLiteral("SMITH")));
    QVERIFY(!usrSameText(QStringLiteral("Smith"), QStringLiteral("Smyth")));
}

// The float parser accepts blanks around the number and an exponent, but not hex. The integer
// parser accepts hex and blanks, but not a fraction or an exponent. Neither accepts a comma
// decimal, inf, nan, trailing junk or an overflowing value.
void TestHelpers::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isFloat");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "12.5" << true << false << 12.5;
    QTest::newRow("blanks around") << "  42 " << true << true << 42.0;
    QTest::newRow("exponent") << "1e3" << true << false << 1000.0;
    QTest::newRow("negative") << "-5" << true << true << -5.0;
    QTest::newRow("hex integer") << "0x1F" << false << true << 31.0;
    QTest::newRow("empty") << "" << false << false << 0.0;
    QTest::newRow("letters") << "abc" << false << false << 0.0;
    QTest::newRow("trailing junk") << "12abc" << false << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << false << 0.0;
    QTest::newRow("comma decimal") << "12,5" << false << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << false << 0.0;
}

void TestHelpers::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isFloat);
    QFETCH(bool, isInteger);
    QFETCH(double, value);
    // Both parsers return an optional, which is empty when the text is refused. The value is only
    // compared when one is present.
    const auto f = usrTextToFloat(text);
    QCOMPARE(f.has_value(), isFloat);
    if (isFloat)
        QCOMPARE(*f, value);
    const auto i = usrTextToInteger(text);
    QCOMPARE(i.has_value(), isInteger);
    if (isInteger)
        QCOMPARE(static_cast<double>(*i), value);
}

// Dates are read day first, split by '/' or '.'. Two-digit years fall in 2006 and 1999 in these
// rows. An impossible day or month, extra characters or a missing part give no date.
void TestHelpers::textToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("day first") << "05/04/2006" << QDate(2006, 4, 5);
    QTest::newRow("dots") << "5.4.2006" << QDate(2006, 4, 5);
    QTest::newRow("two-digit year") << "05/04/06" << QDate(2006, 4, 5);
    QTest::newRow("last century") << "31/12/99" << QDate(1999, 12, 31);
    QTest::newRow("no 30 February") << "30/02/2006" << QDate();
    QTest::newRow("month 13") << "01/13/2006" << QDate();
    QTest::newRow("junk") << "05/04/2006x" << QDate();
    QTest::newRow("two parts") << "05/04" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestHelpers::textToDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const auto date = usrTextToDate(text);
    // A QDate() in the table stands for "refused": it must match an empty optional.
    QCOMPARE(date.has_value(), expected.isValid());
    if (date)
        QCOMPARE(*date, expected);
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
