// The records the form files are written from, read from a fixture year's
// tables and settings file: the print members view with addresses, dates
// joined and tax details, the club's income, "Selected Member", and the
// Gains rows with those not to be printed. Checked through the lines the
// files get, so a field read wrongly shows where the printer would see it.

#include "FormClubFixture.h"
#include "FormDataFiles.h"
#include "FormRunReader.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "SummaryReportData.h"
#include "TestEnvironment.h"

#include <QTest>

using namespace pelltax;

namespace {

const QDate kFormDate(2008, 5, 20);

FormOfficial official()
{
    return {QStringLiteral("J. Bloggs"), QStringLiteral("2 Low Road"), QString(), QString(),
            QStringLiteral("AB2 3CD"), QStringLiteral("Treasurer")};
}

// Reads the club's tax totals and stored apportionment for the fixture year first, then hands them
// to usrReadFormRun with the official and form date. A null selection reads every member in the
// view; a member id narrows the run to that member's form.
FormRun readRun(ClubDatabase& db, std::optional<qint64> selected)
{
    return usrReadFormRun(db, usrReadClubTaxTotals(db, formclub::kYear), formclub::storedApportionment(db),
                          formclub::kYear, official(), kFormDate, selected);
}

}  // namespace

class TestFormRunReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allMembersInViewOrderWithTheirDetails();
    void selectedMember_data();
    void selectedMember();
    void memberOutsideTheViewIsRefused();
    void gainsRowsInDisplayOrder_data();
    void gainsRowsInDisplayOrder();
};

// The view holds two members, and the member with id 2 comes first. The first line's prefix shows
// an address memo split into three lines and a postcode. Its empty fields up to 40.00 are the
// missing tax office, tax reference and employer reference.
void TestFormRunReader::allMembersInViewOrderWithTheirDetails()
{
    TestEnvironment env;
    RecordingMessenger messages;
    formclub::build(env.database());
    const FormRun run = readRun(env.database(), std::nullopt);
    const QStringList lines = usrMemberFormLines(run);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("01\tBob Brown\tFlat 2\tMill Lane\t\tLE65 1AB\t\t\t\t40.00\t")),
             qPrintable(lines[0]));
    // Field 10 is the date joined, with wide spaces between day, month and year. Fields 11 to 19
    // hold the National Insurance number one character per field.
    QVERIFY2(lines[1].startsWith(QStringLiteral("02\tAnn Smith\t1 High Street\tAshby\t\tAB1 2CD\tLeicester\t"
                                                "123/45678\t\t60.00\t01         03         1995\t"
                                                "A\tB\t1\t2\t3\t4\t5\t6\tC\t")),
             qPrintable(lines[1]));
    const QStringList ann = lines[1].split(u'\t');
    // The member line always has 52 tab-separated fields, so the fixed indexes below stay valid.
    QCOMPARE(ann.size(), 52);
    QCOMPARE(ann[20], QStringLiteral("66.67"));    // 60 % of the 111.12 credit
    QCOMPARE(ann[25], QStringLiteral("600.03"));   // 60 % of 1,000.05
    // Each club column sits 12 fields after the member's share of it: share 20 goes with club 32,
    // and share 25 with club 37. The club columns carry the club's unshared figures.
    QCOMPARE(ann[32], QStringLiteral("111.12"));
    QCOMPARE(ann[37], QStringLiteral("1000.05"));
    // Fields 43 to 48 are the official's name, three address lines, postcode and office, in the
    // order official() gives them.
    QCOMPARE(ann[43], QStringLiteral("J. Bloggs"));
    QCOMPARE(ann[48], QStringLiteral("Treasurer"));
    QCOMPARE(ann[49], QStringLiteral("Ashby Investors"));
    QCOMPARE(ann[50], QStringLiteral("20         05         2008"));
    QCOMPARE(ann[51], QStringLiteral("2008"));
    // Reading and formatting the run leaves no text in the recording messenger.
    QCOMPARE(messages.texts(), QStringList());
}

// The selection is by member id. The one line produced is always numbered 01, whether the member
// is first or last in the view.
void TestFormRunReader::selectedMember_data()
{
    QTest::addColumn<qint64>("memberId");
    QTest::addColumn<QString>("line");
    QTest::newRow("first of the view") << qint64(2) << QStringLiteral("01\tBob Brown\t");
    QTest::newRow("last of the view, numbered 01") << qint64(1) << QStringLiteral("01\tAnn Smith\t");
}

void TestFormRunReader::selectedMember()
{
    QFETCH(qint64, memberId);
    QFETCH(QString, line);
    TestEnvironment env;
    RecordingMessenger messages;
    formclub::build(env.database());
    const FormRun run = readRun(env.database(), memberId);
    const QStringList lines = usrMemberFormLines(run);
    // A selected member gives exactly one line, not the whole view.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(line), qPrintable(lines[0]));
}

// A member with no liability this year has no form: reading the run fails
// rather than printing somebody else's.
void TestFormRunReader::memberOutsideTheViewIsRefused()
{
    TestEnvironment env;
    RecordingMessenger messages;
    formclub::build(env.database());
    // Id 3 exists in the fixture but is outside the view, so usrReadFormRun throws PellError and
    // no run is returned.
    QVERIFY_THROWS_EXCEPTION(PellError,
                             readRun(env.database(), qint64(3)));
}

// Each printable Gains row gives one line per member, numbered in view order. The fields are
// number, disposal date, purchase date, name, share type, the club's nett, gain and loss, then the
// member's share of those three. 1200.00 and 400.00 are 40 % of 3000.00 and 1000.00; 1800.00 and
// 600.00 are 60 %.
void TestFormRunReader::gainsRowsInDisplayOrder_data()
{
    QTest::addColumn<bool>("withGains");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("printable row only") << true
                                        << QStringList{
                                               QStringLiteral("01\t01    10    2007\t01    05    1997\tAcme plc\tOrd\t"
                                                              "3000.00\t1000.00\t0.00\t1200.00\t400.00\t0.00"),
                                               QStringLiteral("02\t01    10    2007\t01    05    1997\tAcme plc\tOrd\t"
                                                              "3000.00\t1000.00\t0.00\t1800.00\t600.00\t0.00")};
    // With no Gains rows at all, each member still gets a line marked NO_ENTRIES, with the other
    // ten fields empty.
    QTest::newRow("no rows at all") << false
                                    << QStringList{QStringLiteral("01\t\t\tNO_ENTRIES\t\t\t\t\t\t\t"),
                                                   QStringLiteral("02\t\t\tNO_ENTRIES\t\t\t\t\t\t\t")};
}

void TestFormRunReader::gainsRowsInDisplayOrder()
{
    QFETCH(bool, withGains);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    RecordingMessenger messages;
    // The second argument decides whether the fixture writes any Gains rows.
    formclub::build(env.database(), withGains);
    // usrReadFormGainsRows returns every row in display order, the non-printing one included.
    // Dropping it is left to usrGainsFormLines.
    const std::vector<FormGainsRow> rows = usrReadFormGainsRows(env.database());
    QCOMPARE(rows.size(), size_t(withGains ? 2 : 0));
    if (withGains) {
        // The second row is the one the fixture marks not to print. It must still be read, yet it
        // produces no lines below.
        QCOMPARE(rows[1].shareName, QStringLiteral("Bolt Ltd"));
        QVERIFY(!rows[1].print);
    }
    const FormRun run = readRun(env.database(), std::nullopt);
    QCOMPARE(usrGainsFormLines(run, rows), lines);
}

QTEST_GUILESS_MAIN(TestFormRunReader)
#include "tst_form_run_reader.moc"
