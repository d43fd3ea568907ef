// The members' parts of the club's tax liability: the rounding of each
// share and amount, the parts adding up to the club's totals, which members
// take part, and the club's totals read for the tax period.

#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "LedgerFixtures.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TestEnvironment.h"
#include "ReportPdfText.h"
#include "clubtax/TaxLiabilityAmounts.h"
#include "clubtax/TaxReport.h"
#include "clubtax/TaxUnits.h"
#include "portfolio/ShareStatus.h"

#include <QTest>

namespace {

// A member's four stored amounts: gains, dividends, credits, interest.
QList<double> storedAmounts(ClubDatabase& db, int memberId)
{
    // Opening a fresh Table filtered on the member id reads the row as now stored, so each call
    // sees what the liability routines last wrote.
    Table members(db, QStringLiteral("Members"));
    members.setFilter(Field("MEMBER_ID") == memberId);
    // A missing member gives an empty list, so a comparison with four figures fails instead of
    // reading absent fields.
    if (!members.first())
        return {};
    // The order matches ClubTaxTotals (gains, dividends, tax credits, interest), so a member's row
    // can be compared column by column with a totals literal.
    return {members.asFloat("MEM_TAX_LIAB_AMOUNT"), members.asFloat("MEM_TAX_LIAB_DIV"),
            members.asFloat("MEM_TAX_LIAB_CREDIT"), members.asFloat("MEM_TAX_LIAB_OTHER")};
}

void setNames(ClubDatabase& db, int memberId, const QString& surname, const QString& firstName)
{
    Table members(db, QStringLiteral("Members"));
    members.setFilter(Field("MEMBER_ID") == memberId);
    // On failure QVERIFY returns only from this helper; the test goes on, but the failure is
    // already recorded.
    QVERIFY(members.first());
    members.edit();
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_F_NAME", firstName);
    members.post();
}

// Seeds a stale gains figure so a test can see whether clearing and recalculating overwrite it.
void setGains(ClubDatabase& db, int memberId, double pounds)
{
    Table members(db, QStringLiteral("Members"));
    members.setFilter(Field("MEMBER_ID") == memberId);
    QVERIFY(members.first());
    members.edit();
    members.setValue("MEM_TAX_LIAB_AMOUNT", pounds);
    members.post();
}

}  // namespace

// Qt Test runs each private slot as one test; a slot ending in _data fills the rows that the slot
// of the same name without it reads with QFETCH.
class TestTaxLiability : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void partsAddUpToTheClubTotals();
    void everyColumnAddsUpInClubsOfAnySize_data();
    void everyColumnAddsUpInClubsOfAnySize();
    void onlyListedMembersKeepAmounts();
    void clubTotalsForThePeriod();
    void noShareTransactionsKeepTheTotals();
    void reportName_data();
    void reportName();
    void reportReadBack();
};

void TestTaxLiability::partsAddUpToTheClubTotals()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    // Members are added as 3, 1, 2 so that the leftover pennies follow member id, not insertion
    // order; the percentages 33.33, 33.33 and 33.34 add to 100.
    addTaxMember(db, {3, QDate(2020, 1, 1), false, 100, 300, 33.33});
    addTaxMember(db, {1, QDate(2020, 1, 1), false, 100, 300, 33.33});
    addTaxMember(db, {2, QDate(2020, 1, 1), false, 100, 300, 33.34});
    // The four figures are gains, dividends, tax credits and interest; each splits into three
    // parts with tied remainders, e.g. 25.55 gives 8.51 each with two pennies over, which make
    // members 1 and 2 8.52.
    const ClubTaxTotals club{1000.01, 300.0, 25.55, -3.04};
    QVERIFY(usrTaxCalcLiabAmounts(db, club));
    // The pennies left over go to the lowest member ids: the remainders tie.
    QCOMPARE(storedAmounts(db, 1), (QList<double>{333.34, 100, 8.52, -1.02}));
    QCOMPARE(storedAmounts(db, 2), (QList<double>{333.34, 100, 8.52, -1.01}));
    QCOMPARE(storedAmounts(db, 3), (QList<double>{333.33, 100, 8.51, -1.01}));
    // No message reached the user during the calculation.
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxLiability::everyColumnAddsUpInClubsOfAnySize_data()
{
    QTest::addColumn<int>("members");
    QTest::newRow("3 members") << 3;
    QTest::newRow("7 members") << 7;
    QTest::newRow("50 members") << 50;
}

// Members of uneven holdings (some equal, one who left with tax units still
// counting); the percentages and each of the four columns must add up to the
// club's figures to the penny.
void TestTaxLiability::everyColumnAddsUpInClubsOfAnySize()
{
    QFETCH(int, members);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    for (int id = 1; id <= members; ++id) {
        // Every fourth member holds 1200 tax units, so some holdings are equal; the rest get 37.13
        // times a factor from 1 to 97, so the shares leave uneven remainders.
        const double taxUnits = id % 4 == 0 ? 1200.0 : 37.13 * ((id * 7919) % 97 + 1);
        // Only the last member has left, and he keeps his tax units.
        addTaxMember(db, {id, QDate(2005, 1, 1), id == members, 100, taxUnits, 0});
    }
    // The percentages are worked out from the tax units before the amounts are shared.
    QVERIFY(usrUpdateTaxPercentages(db));
    const ClubTaxTotals club{60295.00, 342.34, 38.04, -0.07};
    // Clearing first means any stale amount would show up in the column sums.
    usrTaxClearLiabAmounts(db);
    QVERIFY(usrTaxCalcLiabAmounts(db, club));

    qint64 percentSum = 0;
    QList<qint64> columnSums{0, 0, 0, 0};
    for (int id = 1; id <= members; ++id) {
        // Summing whole pence from qRound64 avoids floating-point drift, so the totals compare
        // exactly: 100.00 percent is 10000 and 60295.00 is 6029500.
        percentSum += qRound64(storedPercent(db, id) * 100);
        const QList<double> amounts = storedAmounts(db, id);
        for (int c = 0; c < 4; ++c)
            columnSums[c] += qRound64(amounts[c] * 100);
    }
    QCOMPARE(percentSum, qint64(10000));
    QCOMPARE(columnSums, (QList<qint64>{6029500, 34234, 3804, -7}));
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxLiability::onlyListedMembersKeepAmounts()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTaxMember(db, {1, QDate(2020, 1, 1), false, 100, 40, 50});
    addTaxMember(db, {2, QDate(2020, 1, 1), true, 0, 120, 50});  // left, tax units still to count
    addTaxMember(db, {3, QDate(2020, 1, 1), true, 0, 0, 10});    // left, nothing: not listed
    // All three, the unlisted member included, start with a stale 99 of gains.
    for (int id : {1, 2, 3})
        setGains(db, id, 99);
    usrTaxClearLiabAmounts(db);
    // Clearing zeroes every column of the member who is not listed.
    QCOMPARE(storedAmounts(db, 3), (QList<double>{0, 0, 0, 0}));
    // Only gains are shared. Both listed members store a 50 percentage, yet the parts below
    // differ, so the stored percentage does not set the split here.
    QVERIFY(usrTaxCalcLiabAmounts(db, {200, 0, 0, 0}));
    // Shared by tax units (40 : 120), the members' exact shares.
    QCOMPARE(storedAmounts(db, 1), (QList<double>{50, 0, 0, 0}));
    QCOMPARE(storedAmounts(db, 2), (QList<double>{150, 0, 0, 0}));
    // The stale percentage of the departed member is not used: he stays cleared.
    QCOMPARE(storedAmounts(db, 3), (QList<double>{0, 0, 0, 0}));
}

void TestTaxLiability::clubTotalsForThePeriod()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"), 300);
    addHistory(db, 1, QStringLiteral("2023-05-01 P 1000 2000; 2023-06-01 D 40.5 4.5; 2023-07-01 S 500 1500; "
                                     "2024-05-01 S 100 500"));
    // The share's status is brought up to date from its history before the period's totals are
    // read.
    usrUpdateShareStatus(db, 1);
    // This interest lies inside 6 April 2023 to 5 April 2024 and is counted; the 9.00 of August
    // 2024 lies after it.
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 8, 1), "Interest", "II", 3.5);
    addLedgerEntry(db, Ledger::Dealing, QDate(2024, 8, 1), "Interest", "II", 9);
    ClubTaxTotals totals;
    usrTaxUpdateAmounts(db, QDate(2023, 4, 6), QDate(2024, 4, 5), totals);
    // The sale of 500 at an average of 200p made 500.00; the later sale is
    // outside the period.
    QCOMPARE(totals.gains, 500.0);
    QCOMPARE(totals.dividends, 40.5);
    QCOMPARE(totals.taxCredits, 4.5);
    QCOMPARE(totals.interest, 3.5);
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxLiability::noShareTransactionsKeepTheTotals()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 8, 1), "Interest", "II", 3.5);
    ClubTaxTotals totals;
    usrTaxUpdateAmounts(db, QDate(2023, 4, 6), QDate(2024, 4, 5), totals);
    // Although 3.50 of interest lies in the period, the interest stays 0: with no share history
    // the totals are left as constructed and not read.
    QCOMPARE(totals.interest, 0.0);
    // Whatever the window held stays.
    totals = {1, 2, 3, 4};
    usrTaxUpdateAmounts(db, QDate(2023, 4, 6), QDate(2024, 4, 5), totals);
    QCOMPARE(totals.gains, 1.0);
    QCOMPARE(totals.interest, 4.0);
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxLiability::reportName_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("name");
    QTest::newRow("with a first name") << "Baker" << "Anne" << "Baker, Anne";
    // An empty first name gives the surname alone, with no trailing comma.
    QTest::newRow("without") << "Baker" << "" << "Baker";
}

void TestTaxLiability::reportName()
{
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(QString, name);
    QCOMPARE(usrTaxReportName(surname, firstName), name);
}

void TestTaxLiability::reportReadBack()
{
    SKIP_WITHOUT_PDFTOTEXT();
    TestEnvironment env;
    ClubDatabase& db = env.database();
    // The 1234.5 units held print as 1,234.50; the value column shows 0.00 because no units value
    // is stored for him.
    addTaxMember(db, {1, QDate(2019, 3, 4), false, 1234.5, 300, 60.5});
    addTaxMember(db, {2, QDate(2020, 1, 1), true, 0, 120, 39.5});  // left, tax units still to count
    addTaxMember(db, {3, QDate(2020, 1, 1), true, 0, 0, 0});       // left, nothing: not listed
    setNames(db, 1, QStringLiteral("Carter"), QStringLiteral("John"));
    setNames(db, 2, QStringLiteral("Adams"), QString());
    setNames(db, 3, QStringLiteral("Brown"), QStringLiteral("Mary"));
    // The expected lines have one space where the period text has two, so squeezedLines collapses
    // runs of spaces in the extracted PDF text.
    const QStringList lines = squeezedLines(reportPdfText(
        usrLayoutTaxReport(usrReadTaxReport(db, QStringLiteral("Tax Period  06.04.2023 to 05.04.2024")), QDate(2024, 7, 1))));
    QVERIFY(!lines.isEmpty());
    const QString all = lines.join(u'\n');
    for (const char* line : {"Member Tax Liability Page 1 of 1", "Tax Period 06.04.2023 to 05.04.2024",
                             "Number Value % Tax Date Left", "Member Units Held Units Held Liability Joined Club",
                             "Adams 0.00 0.00 39.50 01/01/2020 Yes", "Carter, John 1,234.50 0.00 60.50 04/03/2019"})
        QVERIFY2(lines.contains(QString::fromLatin1(line)), qPrintable(QString::fromLatin1(line) + u'\n' + all));
    // Brown left with no tax units, so he is not printed.
    QVERIFY(!all.contains(QStringLiteral("Brown")));
    // Surname order: Adams before Carter.
    QVERIFY(all.indexOf(QStringLiteral("Adams")) < all.indexOf(QStringLiteral("Carter")));
}

QTEST_MAIN(TestTaxLiability)
#include "tst_taxliability.moc"
