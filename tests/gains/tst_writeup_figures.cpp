// The write-up's own figure and date writers against the general pictures
// they stand in for: the calculation write-up must read character for
// character as it did when every line went through usrFormat.

#include "Dates.h"
#include "Format.h"
#include "LocaleFormats.h"
#include "WriteUpFigures.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Builds a printf-style picture from the arguments, for example "%10.2f" for width 10 and 2
// decimals, and formats through pell::usrFormat; every fast writer below is held to this string
// character for character.
QString generalFixed(double value, int decimals, int width)
{
    return pell::usrFormat(u'%' + QString::number(width) + u'.' + QString::number(decimals) + u'f', {value});
}

QString fastFixed(double value, int decimals, int width)
{
    QString line = QStringLiteral(">");  // appended to, not replaced
    usrAppendFixed(line, value, decimals, width);
    // Dropping the marker leaves only what usrAppendFixed wrote; had it overwritten the line, the
    // marker would be gone and the result would lose its first character.
    return line.mid(1);
}

QString fastWhole(qint64 value, int width)
{
    QString line;
    usrAppendWhole(line, value, width);
    return line;
}

QString fastDate(const QDate& date)
{
    QString line;
    // The separator is read from pell::dateSeparator() when the writer is built, so dates() must
    // set the override before calling this.
    ShortDateWriter(pell::dateSeparator()).append(line, date);
    return line;
}

}  // namespace

class TestWriteUpFigures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void fixedFigures_data();
    void fixedFigures();
    void generatedFiguresMatchTheGeneralPicture();
    void wholeNumbers_data();
    void wholeNumbers();
    void dates_data();
    void dates();
};

void TestWriteUpFigures::cleanup()
{
    // A null QChar clears the override that dates() sets for each row, so a row using '.' cannot
    // leak into later tests.
    pell::setDateSeparatorOverride(QChar());
}

void TestWriteUpFigures::fixedFigures_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << 2 << 0 << "0.00";
    QTest::newRow("negative zero") << -0.0 << 2 << 0 << "0.00";
    // A negative value whose rounded digits are all zero prints with no minus sign, as -0.0 does;
    // the double nearest -0.005 lies just beyond the half and so reaches -0.01.
    QTest::newRow("negative rounding to zero") << -0.004 << 2 << 0 << "0.00";
    QTest::newRow("negative just reaching a penny") << -0.005 << 2 << 0 << "-0.01";
    QTest::newRow("negative figure") << -1234.5 << 2 << 0 << "-1234.50";
    // Exact halves go away from zero; the double, not the decimal in the
    // source, is what is rounded.
    QTest::newRow("exact half") << 0.125 << 2 << 0 << "0.13";
    QTest::newRow("exact half negative") << -0.375 << 2 << 0 << "-0.38";
    QTest::newRow("exact half of a thousandth") << 1.0625 << 3 << 0 << "1.063";
    QTest::newRow("just below a half") << 2.675 << 2 << 0 << "2.67";
    QTest::newRow("just below a half, large") << 999999.995 << 2 << 0 << "999999.99";
    // Rounding 9.9951 to two places carries through both decimals and across the point; 999999.999
    // carries further, into a seventh integer digit.
    QTest::newRow("carry through the point") << 9.9951 << 2 << 0 << "10.00";
    QTest::newRow("carry into a new digit") << 999999.999 << 2 << 0 << "1000000.00";
    QTest::newRow("seven-digit figure") << 1234567.891 << 2 << 0 << "1234567.89";
    QTest::newRow("no thousands separators") << 12345678.5 << 2 << 0 << "12345678.50";
    QTest::newRow("fraction with leading zero") << 3.07 << 2 << 0 << "3.07";
    QTest::newRow("factor") << 1.0474 << 3 << 0 << "1.047";
    QTest::newRow("factor with leading zeros") << 0.0045 << 3 << 0 << "0.004";
    QTest::newRow("negative factor") << -0.0625 << 3 << 0 << "-0.063";
    QTest::newRow("no decimals") << 2.5 << 0 << 0 << "3";
    // Values far below the last decimal print as zeros, and a negative one keeps no sign even at
    // three decimals.
    QTest::newRow("smallest double") << std::numeric_limits<double>::denorm_min() << 2 << 0 << "0.00";
    QTest::newRow("tiny, negative") << -1e-300 << 3 << 0 << "0.000";
    // The pool columns: right-justified, never cut.
    QTest::newRow("in a column") << 1000.0 << 2 << 10 << "   1000.00";
    QTest::newRow("negative in a column") << -12.345 << 2 << 20 << "              -12.35";
    QTest::newRow("wider than the column") << 123456789.0 << 2 << 10 << "123456789.00";
    // Beyond whole hundredths in 64 bits, and not figures at all: the
    // general routine writes them.
    QTest::newRow("beyond the fast range") << 1e22 << 2 << 0 << "10000000000000000000000.00";
    QTest::newRow("largest fast figure") << 999999999999.99 << 2 << 0 << "999999999999.99";
    // Infinity and NaN come out in capitals, and infinity is right-justified in the width like any
    // figure.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2 << 6 << "   INF";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << 0 << "NAN";
}

void TestWriteUpFigures::fixedFigures()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(generalFixed(value, decimals, width), expected);
    // Both writers face the same expected string, so a change to either usrFormat or
    // usrAppendFixed fails here.
    QCOMPARE(fastFixed(value, decimals, width), expected);
}

// Thousands of figures of the kinds the write-up prints: amounts in pence,
// the halves between them and their nearest doubles, costs times factors,
// and figures of every size from a thousandth to beyond a billion.
void TestWriteUpFigures::generatedFiguresMatchTheGeneralPicture()
{
    // The fixed seed gives the same values on every run, so a failing value can be reproduced.
    QRandomGenerator random(1982);
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i) {
        // The upper bound is excluded, so amounts run from -£1,000,000.00 to £999,999.99.
        const double pence = double(random.bounded(-100000000, 100000000));
        values.push_back(pence / 100.0);
        // For pence 1234 this is 12.345, halfway between two amounts; the two nextafter neighbours
        // sit on either side of that double, so rounding just below and just above the half is
        // checked.
        const double half = (pence + 0.5) / 100.0;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e300));
        // The multiplier runs from 1.000 to 2.999 in thousandths, the shape of a cost times a
        // factor.
        values.push_back(pence / 100.0 * (1 + random.bounded(2000) / 1000.0));
        // A value in [-0.5, 0.5) scaled by 2 to a power from -12 to 39 reaches magnitudes from
        // about 0.0001 up to about 2.7e11.
        values.push_back(std::ldexp(random.generateDouble() - 0.5, random.bounded(-12, 40)));
        // The largest is 2^20 / 8 = 131072; eighths are exact in a double, so ties land exactly on
        // a half at two decimals.
        values.push_back(double(random.bounded(0, 1 << 20)) / 8.0);  // exact eighths: exact halves
    }
    int compared = 0;
    for (const double value : values) {
        for (const int decimals : {2, 3}) {
            const QString general = generalFixed(value, decimals, 0);
            QCOMPARE(fastFixed(value, decimals, 0), general);
            // With width 30 the fast writer must equal the general string padded on the left only.
            QCOMPARE(fastFixed(value, decimals, 30), general.rightJustified(30));
            ++compared;
        }
    }
    // Seven values per pass over 3000 passes, each at two decimal counts, gives 42000, proving
    // that no value was skipped.
    QCOMPARE(compared, 42000);
}

void TestWriteUpFigures::wholeNumbers_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << qint64(0) << 0 << "0";
    QTest::newRow("shares") << qint64(1000) << 0 << "1000";
    QTest::newRow("consolidation") << qint64(-250) << 0 << "-250";
    QTest::newRow("in the number column") << qint64(1000) << 7 << "   1000";
    QTest::newRow("negative in the column") << qint64(-42) << 7 << "    -42";
    QTest::newRow("wider than the column") << qint64(123456789) << 7 << "123456789";
    // The qint64 extremes; -9223372036854775808 has no positive counterpart in qint64, which is
    // why it has a row of its own.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 0 << "9223372036854775807";
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 0 << "-9223372036854775808";
}

void TestWriteUpFigures::wholeNumbers()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // For width 7 the picture is "%7d".
    QCOMPARE(pell::usrFormat(u'%' + QString::number(width) + u'd', {value}), expected);
    QCOMPARE(fastWhole(value, width), expected);
}

void TestWriteUpFigures::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    // Day and month are zero-padded to two digits and come in day, month, year order.
    QTest::newRow("first of the month") << QDate(1982, 4, 6) << QChar(u'/') << "06/04/1982";
    QTest::newRow("last of the year") << QDate(2008, 12, 31) << QChar(u'/') << "31/12/2008";
    QTest::newRow("leap day") << QDate(2000, 2, 29) << QChar(u'/') << "29/02/2000";
    QTest::newRow("user's separator") << QDate(1998, 4, 5) << QChar(u'.') << "05.04.1998";
    QTest::newRow("first four-digit year") << QDate(1000, 1, 1) << QChar(u'/') << "01/01/1000";
    QTest::newRow("last four-digit year") << QDate(9999, 12, 31) << QChar(u'/') << "31/12/9999";
    // Outside the four-digit years the general routine writes the date.
    QTest::newRow("three-digit year") << QDate(999, 7, 4) << QChar(u'/') << "04/07/0999";
    QTest::newRow("five-digit year") << QDate(12000, 3, 1) << QChar(u'/') << "01/03/12000";
    // An invalid QDate comes out empty from both writers.
    QTest::newRow("no date") << QDate() << QChar(u'/') << "";
}

void TestWriteUpFigures::dates()
{
    QFETCH(QDate, date);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    // Both writers pick this separator up, as the '.' row shows; cleanup() clears it afterwards.
    pell::setDateSeparatorOverride(separator);
    QCOMPARE(usrShortDate(date), expected);
    QCOMPARE(fastDate(date), expected);
}

QTEST_APPLESS_MAIN(TestWriteUpFigures)
#include "tst_writeup_figures.moc"
