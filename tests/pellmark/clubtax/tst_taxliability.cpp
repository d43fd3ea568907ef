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
#include "portfolio/ShareStatus.h"

#include <QTest>

namespace {

// A member's four stored amounts: gains, dividends, credits, interest.
QList<double> storedAmounts(ClubDatabase& db, int memberId)
{
    Table members(db, QStringLiteral("Members"));
    members.setFilter(Field("MEMBER_ID") == memberId);
    if (!members.first())
        return {};
    return {members.asFloat("MEM_TAX_LIAB_AMOUNT"), members.asFloat("MEM_TAX_LIAB_DIV"),
            members.asFloat("MEM_TAX_LIAB_CREDIT"), members.asFloat("MEM_TAX_LIAB_OTHER")};
}

void setNames(ClubDatabase& db, int memberId, const QString& surname, const QString& firstName)
{
    Table members(db, QStringLiteral("Members"));
    members.setFilter(Field("MEMBER_ID") == memberId);
    QVERIFY(members.first());
    members.edit();
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_F_NAME", firstName);
    members.post();
}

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

class TestTaxLiability : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void memberShare_data();
    void memberShare();
    void partsAddUpToTheClubTotals();
    void onlyListedMembersKeepAmounts();
    void clubTotalsForThePeriod();
    void noShareTransactionsKeepTheTotals();
    void reportName_data();
    void reportName();
    void reportReadBack();
};

void TestTaxLiability::memberShare_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("clubTotal");  // the same for all four totals
    QTest::addColumn<double>("part");
    QTest::newRow("a third") << 33.33 << 1000.0 << 333.30;
    QTest::newRow("a quarter of an unrounded total") << 25.0 << 1234.567 << 308.64;
    QTest::newRow("share cut to four places") << 33.33333 << 900.0 << 299.97;
    QTest::newRow("a loss") << 33.33 << -500.1 << -166.68;
    QTest::newRow("no percentage") << 0.0 << 500.0 << 0.0;
    QTest::newRow("everything") << 100.0 << 87.65 << 87.65;
}

void TestTaxLiability::memberShare()
{
    QFETCH(double, percent);
    QFETCH(double, clubTotal);
    QFETCH(double, part);
    const MemberTaxAmounts amounts = usrMemberTaxAmounts(percent, {clubTotal, clubTotal, clubTotal, clubTotal});
    QCOMPARE(amounts.gains, part);
    QCOMPARE(amounts.dividends, part);
    QCOMPARE(amounts.taxCredits, part);
    QCOMPARE(amounts.interest, part);
}

void TestTaxLiability::partsAddUpToTheClubTotals()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addTaxMember(db, {1, QDate(2020, 1, 1), false, 100, 300, 33.33});
    addTaxMember(db, {2, QDate(2020, 1, 1), false, 100, 300, 33.33});
    addTaxMember(db, {3, QDate(2020, 1, 1), false, 100, 300, 33.34});
    const ClubTaxTotals club{1000.01, 300.0, 25.55, 3.03};
    QVERIFY(usrTaxCalcLiabAmounts(db, club));
    QCOMPARE(storedAmounts(db, 1), (QList<double>{333.30, 99.99, 8.52, 1.01}));
    QCOMPARE(storedAmounts(db, 2), (QList<double>{333.30, 99.99, 8.52, 1.01}));
    QCOMPARE(storedAmounts(db, 3), (QList<double>{333.40, 100.02, 8.52, 1.01}));
    // Each part is rounded to the penny on its own: the sum is within a
    // penny a member of the club's total.
    const double gains = storedAmounts(db, 1)[0] + storedAmounts(db, 2)[0] + storedAmounts(db, 3)[0];
    QVERIFY(qAbs(gains - club.gains) <= 0.03 + 1e-9);
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxLiability::onlyListedMembersKeepAmounts()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTaxMember(db, {1, QDate(2020, 1, 1), false, 100, 0, 50});
    addTaxMember(db, {2, QDate(2020, 1, 1), true, 0, 120, 50});  // left, tax units still to count
    addTaxMember(db, {3, QDate(2020, 1, 1), true, 0, 0, 10});    // left, nothing: not listed
    for (int id : {1, 2, 3})
        setGains(db, id, 99);
    usrTaxClearLiabAmounts(db);
    QCOMPARE(storedAmounts(db, 3), (QList<double>{0, 0, 0, 0}));
    QVERIFY(usrTaxCalcLiabAmounts(db, {200, 0, 0, 0}));
    QCOMPARE(storedAmounts(db, 1), (QList<double>{100, 0, 0, 0}));
    QCOMPARE(storedAmounts(db, 2), (QList<double>{100, 0, 0, 0}));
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
    usrUpdateShareStatus(db, 1);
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
    addTaxMember(db, {1, QDate(2019, 3, 4), false, 1234.5, 300, 60.5});
    addTaxMember(db, {2, QDate(2020, 1, 1), true, 0, 120, 39.5});  // left, tax units still to count
    addTaxMember(db, {3, QDate(2020, 1, 1), true, 0, 0, 0});       // left, nothing: not listed
    setNames(db, 1, QStringLiteral("Carter"), QStringLiteral("John"));
    setNames(db, 2, QStringLiteral("Adams"), QString());
    setNames(db, 3, QStringLiteral("Brown"), QStringLiteral("Mary"));
    const QStringList lines = squeezedLines(reportPdfText(
        usrLayoutTaxReport(usrReadTaxReport(db, QStringLiteral("Tax Period  06.04.2023 to 05.04.2024")), QDate(2024, 7, 1))));
    QVERIFY(!lines.isEmpty());
    const QString all = lines.join(u'\n');
    for (const char* line : {"Member Tax Liability Page 1 of 1", "Tax Period 06.04.2023 to 05.04.2024",
                             "Number Value % Tax Date Left", "Member Units Held Units Held Liability Joined Club",
                             "Adams 0.00 0.00 39.50 01/01/2020 Yes", "Carter, John 1,234.50 0.00 60.50 04/03/2019"})
        QVERIFY2(lines.contains(QString::fromLatin1(line)), qPrintable(QString::fromLatin1(line) + u'\n' + all));
    QVERIFY(!all.contains(QStringLiteral("Brown")));
    // Surname order: Adams before Carter.
    QVERIFY(all.indexOf(QStringLiteral("Adams")) < all.indexOf(QStringLiteral("Carter")));
}

QTEST_MAIN(TestTaxLiability)
#include "tst_taxliability.moc"
