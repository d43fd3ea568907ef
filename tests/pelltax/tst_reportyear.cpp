// The tax utility's report year rules that need no table: the default year
// end, the year buttons, saved dates, the questions on leaving the Tax Year
// page and the "Investment" rate.

#include "ErrorLog.h"
#include "ReportYear.h"
#include "TestEnvironment.h"

#include <QTest>

class TestReportYear : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultTaxYearEnd_data();
    void defaultTaxYearEnd();
    void yearButtons_data();
    void yearButtons();
    void savedDate_data();
    void savedDate();
    void leaveQuestion_data();
    void leaveQuestion();
    void investmentRate_data();
    void investmentRate();
};

void TestReportYear::defaultTaxYearEnd_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("end");
    // The first four rows show that 6 and 30 April still give the tax year that ended on 5 April.
    // The default moves on to the next 5 April only from 1 May.
    QTest::newRow("January") << QDate(2009, 1, 15) << QDate(2009, 4, 5);
    QTest::newRow("4 April") << QDate(2009, 4, 4) << QDate(2009, 4, 5);
    // The last day of the tax year belongs to the year that ends that day.
    QTest::newRow("5 April") << QDate(2009, 4, 5) << QDate(2009, 4, 5);
    QTest::newRow("6 April") << QDate(2009, 4, 6) << QDate(2009, 4, 5);
    QTest::newRow("30 April") << QDate(2009, 4, 30) << QDate(2009, 4, 5);
    QTest::newRow("1 May") << QDate(2009, 5, 1) << QDate(2010, 4, 5);
    QTest::newRow("December") << QDate(2009, 12, 31) << QDate(2010, 4, 5);
}

// QtTest runs this slot once for each row of defaultTaxYearEnd_data, and QFETCH reads that row's
// columns by name.
void TestReportYear::defaultTaxYearEnd()
{
    QFETCH(QDate, today);
    QFETCH(QDate, end);
    // Today is passed in rather than read from a clock, so each row fixes the outcome for one
    // calendar day.
    QCOMPARE(usrDefaultTaxYearEnd(today), end);
}

void TestReportYear::yearButtons_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QDate>("newStart");
    QTest::addColumn<QDate>("newEnd");
    // Each date moves by one calendar year. An end of 29 February 2008 has no match in 2009, so it
    // becomes 28 February 2009.
    QTest::newRow("on to a leap year end") << QDate(2007, 3, 1) << QDate(2008, 2, 29) << true << QDate(2008, 3, 1)
                                           << QDate(2009, 2, 28);
    QTest::newRow("on from 1 March") << QDate(2008, 3, 1) << QDate(2009, 2, 28) << true << QDate(2009, 3, 1)
                                     << QDate(2010, 2, 28);
    // The start of 29 February 2008 becomes 28 February 2009, while the end of 27 February moves
    // to 27 February 2010 on its own terms.
    QTest::newRow("on from 29 February") << QDate(2008, 2, 29) << QDate(2009, 2, 27) << true << QDate(2009, 2, 28)
                                         << QDate(2010, 2, 27);
    // Going back, the end of 29 February 2008 gives 28 February 2007, and the start of 1 March
    // 2007 gives 1 March 2006.
    QTest::newRow("back from 29 February") << QDate(2007, 3, 1) << QDate(2008, 2, 29) << false << QDate(2006, 3, 1)
                                           << QDate(2007, 2, 28);
    QTest::newRow("back, tax year") << QDate(2008, 4, 6) << QDate(2009, 4, 5) << false << QDate(2007, 4, 6)
                                    << QDate(2008, 4, 5);
}

void TestReportYear::yearButtons()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, forward);
    QFETCH(QDate, newStart);
    QFETCH(QDate, newEnd);
    // Both directions take the period as a brace-built TaxPeriod, and the test reads only the
    // returned period.
    const TaxPeriod moved = forward ? usrReportYearForward({start, end}) : usrReportYearBack({start, end});
    QCOMPARE(moved.start, newStart);
    QCOMPARE(moved.end, newEnd);
}

void TestReportYear::savedDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");  // null: absent
    QTest::addColumn<bool>("logged");
    QTest::newRow("saved form") << QStringLiteral("2008-04-06") << QDate(2008, 4, 6) << false;
    // Only the character positions count, not the separators.
    QTest::newRow("other separators") << QStringLiteral("2009/04/05") << QDate(2009, 4, 5) << false;
    // Thirty February passes the positional read but is not a real day, so no date comes back and
    // an error line is expected in the log.
    QTest::newRow("not a day") << QStringLiteral("2009-02-30") << QDate() << true;
    // With the day first, the year positions hold "05/0", which is not a year, so the read fails
    // and is logged.
    QTest::newRow("day first") << QStringLiteral("05/04/2009") << QDate() << true;
    // A null string stands for a value that was never saved. It gives no date and, unlike bad
    // text, writes nothing to the log.
    QTest::newRow("never saved") << QString() << QDate() << false;
}

void TestReportYear::savedDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(bool, logged);
    TestEnvironment env;
    const std::optional<QDate> read = usrReadSavedDate(text);
    // value_or(QDate()) turns an empty result into a null QDate, so the one "date" column covers
    // both outcomes.
    QCOMPARE(read.value_or(QDate()), date);
    const QByteArray log = TestEnvironment::readFile(usrErrorLogPath());
    // The expected log entry quotes the row's own text, so a row passes only if its input was the
    // one reported.
    QCOMPARE(log.contains(QStringLiteral(" : Error converting date '%1': ").arg(text).toUtf8()), logged);
}

void TestReportYear::leaveQuestion_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("question");
    const QString apart = QStringLiteral("The dates entered are not one year apart.\r\n\r\nContinue?");
    // The two questions split by cause: "apart" when the span is not one year, "different" when it
    // is one year but its days differ from the club's period.
    const QString different = QStringLiteral("Start or end day is different from Pellmark tax year.\r\n\r\nContinue?");
    QTest::newRow("two years") << QDate(2008, 4, 6) << QDate(2010, 4, 5) << apart;
    // An end before the start counts as not one year apart.
    QTest::newRow("same year") << QDate(2009, 4, 6) << QDate(2009, 4, 5) << apart;
    QTest::newRow("a day later") << QDate(2008, 4, 7) << QDate(2009, 4, 6) << different;
    // Here the start matches the club's period, but the end falls a day short of 5 April.
    QTest::newRow("end only") << QDate(2008, 4, 6) << QDate(2009, 4, 4) << different;
    // An earlier year running 6 April to 5 April raises no question, so the comparison is by day
    // and month rather than by the club's exact year. An empty question means the page is left
    // without a prompt.
    QTest::newRow("another tax year") << QDate(2005, 4, 6) << QDate(2006, 4, 5) << QString();
}

void TestReportYear::leaveQuestion()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, question);
    // The club's period is fixed at 2008–09 for every row, so only the boxes' dates vary.
    const TaxPeriod club{QDate(2008, 4, 6), QDate(2009, 4, 5)};
    QCOMPARE(usrReportYearLeaveQuestion({start, end}, club), question);
}

void TestReportYear::investmentRate_data()
{
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("enabled");
    // The rate is on for a year ending anywhere in 2008, up to 31 December, and off from 2009 on.
    // The cut follows the calendar year of the end date.
    QTest::newRow("2008") << QDate(2008, 4, 5) << true;
    QTest::newRow("31 December 2008") << QDate(2008, 12, 31) << true;
    QTest::newRow("2009") << QDate(2009, 4, 5) << false;
    QTest::newRow("2010") << QDate(2010, 4, 5) << false;
}

void TestReportYear::investmentRate()
{
    QFETCH(QDate, end);
    QFETCH(bool, enabled);
    QCOMPARE(usrInvestmentRateEnabled(end), enabled);
}

QTEST_GUILESS_MAIN(TestReportYear)
#include "tst_reportyear.moc"
