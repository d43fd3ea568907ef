// The "Summary" and "Summary Slips" reports for a fixture year: the club's
// totals read from the tables, each member's shares, the layout by year
// (investment-rate columns only before 2009), "Selected Member", and the
// reports read back from real PDF files.

#include "AppliedApportionment.h"
#include "ClubDatabase.h"
#include "IncomeEntries.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "ReportPdfText.h"
#include "SummaryReportData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TaxSummaryReports.h"
#include "TestEnvironment.h"

#include <QTest>

using namespace pell::report;

namespace {

// A fixed print time keeps the timestamp line in the expected report text the same on every run.
const QDateTime kPrinted(QDate(2024, 7, 1), QTime(10, 30));

// Adds the member through the fixture with the given percent. It then finds the Members row by id
// and edits it to set the names, which the reports print as "surname, first".
void setMember(ClubDatabase& db, int id, const QString& surname, const QString& first, double percent)
{
    addTaxMember(db, {id, QDate(2001, 1, 1), false, 10, 1, percent});
    Table members(db, QStringLiteral("Members"));
    members.findKey({id});
    members.edit();
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_F_NAME", first);
    members.post();
}

// Each dividend is a "D" row in ShrHist for share 1. Its unique id is returned so that buildClub
// can pass it to aceDivSetStatus.
qint64 addDividend(ClubDatabase& db, const QDate& date, double amount, double credit)
{
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", 1);
    history.setValue("SHH_TRANS_DATE", date);
    history.setValue("SHH_TRANS_TYPE", QStringLiteral("D"));
    history.setValue("SHH_DIVIDEND_AMOUNT", amount);
    history.setValue("SHH_DIV_TAX_CREDIT", credit);
    history.post();
    return history.asInt("SHH_UNIQUE_ID");
}

// Each interest entry is an "II" row in HkpAcct. Its HKP_ID is the number that the aceInterest
// calls in buildClub use to set its rate, tax and gross flag.
void addInterest(ClubDatabase& db, int id, const QDate& date, double interest)
{
    Table ledger(db, QStringLiteral("HkpAcct"));
    ledger.insert();
    ledger.setValue("HKP_ID", id);
    ledger.setValue("HKP_TYPE", QStringLiteral("II"));
    ledger.setValue("HKP_DATE", date);
    ledger.setValue("HKP_INC_INTEREST", interest);
    ledger.post();
}

// The club of the year 6 April 2007 to 5 April 2008: Bob Brown 40 %, Ann
// Smith 60 %, Carl Zed 0 %. UK dividends 1,000.05 (credit 111.12), overseas
// 200.00 (credit 20.00); interest 50.00 at the zero rate, 100.00 gross at
// the basic rate with 20.00 tax, 30.00 at the investment rate with 6.00 tax;
// a printed gain of 1,000.00 and one of 500.00 not printed.
void buildClub(ClubDatabase& db)
{
    Table globals(db, QStringLiteral("Globals"));
    // Globals is edited if it already has a row and inserted into otherwise, so the club name is
    // written whether or not the table starts empty.
    if (globals.first())
        globals.edit();
    else
        globals.insert();
    globals.setValue("G_CLUB_NAME", QStringLiteral("Ashby Investors"));
    globals.post();
    setMember(db, 1, QStringLiteral("Smith"), QStringLiteral("Ann"), 60);
    setMember(db, 2, QStringLiteral("Brown"), QStringLiteral("Bob"), 40);
    setMember(db, 3, QStringLiteral("Zed"), QStringLiteral("Carl"), 0);
    addDividend(db, QDate(2007, 6, 1), 1000.05, 111.12);
    // Only the 200.00 dividend gets this status, which gives the split between UK and overseas
    // dividends described above.
    aceDivSetStatus(addDividend(db, QDate(2007, 9, 1), 200, 20), true);
    addInterest(db, 1, QDate(2007, 6, 30), 50);
    addInterest(db, 2, QDate(2007, 12, 31), 100);
    addInterest(db, 3, QDate(2008, 3, 31), 30);
    // Entry 2 gets rate 1 and entry 3 gets rate 2, matching the basic-rate and investment-rate
    // lines described above. Their tax is saved as typed text.
    aceInterestTaxRateSet(2, 1);
    aceInterestTaxSave(2, QStringLiteral("20.00"));
    aceInterestIsGrossClick(2, true);
    aceInterestTaxRateSet(3, 2);
    aceInterestTaxSave(3, QStringLiteral("6"));
    Table gains(db, QStringLiteral("Gains"));
    // Only the gain flagged for printing reaches the report: the total is 1,000.00, so a 40 %
    // member shows 400.00.
    for (const auto& [gain, print] : {std::pair{1000.0, true}, std::pair{500.0, false}}) {
        gains.insert();
        gains.setValue("GAINS_GAIN", gain);
        gains.setValue("GAINS_PRINT", print);
        gains.post();
    }
}

// The percentages as stored, as applying the year would hold them.
AppliedApportionment storedApportionment(ClubDatabase& db)
{
    // Reads every member's stored percent into an AppliedApportionment, which the report uses to
    // split the club's totals.
    std::vector<std::pair<qint64, double>> percents;
    Table members(db, QStringLiteral("Members"));
    for (bool ok = members.first(); ok; ok = members.next())
        percents.emplace_back(members.asInt("MEMBER_ID"), members.asFloat("MEM_TAX_LIAB_PERCENT"));
    AppliedApportionment applied;
    applied.setPercentages(percents);
    return applied;
}

ReportDocument layout(ClubDatabase& db, TaxSummaryKind kind, const TaxPeriod& year,
                      std::optional<qint64> selected = std::nullopt)
{
    // The club's totals are always read for 2007–08, whatever year is passed. The year changes
    // only the heading and the columns, which is why the 2010 rows show the same figures.
    const ClubTaxTotals club = usrReadClubTaxTotals(db, {QDate(2007, 4, 6), QDate(2008, 4, 5)});
    return usrLayoutTaxSummary(
        usrReadTaxSummary(db, storedApportionment(db), kind, year, club, QStringLiteral("Treasurer"),
                          QStringLiteral("J. Bloggs"), selected),
        kPrinted);
}

// The PDF's text as pdftotext lays it out, each line's runs of spaces made
// single, blank lines left out.
QStringList pdfLines(const ReportDocument& document)
{
    QStringList lines = squeezedLines(reportPdfText(document));
    lines.removeAll(QString());
    return lines;
}

QStringList allTexts(const ReportDocument& document)
{
    QStringList texts;
    // Collects the texts of every page in page order, so the checks see the whole report without
    // regard to page breaks.
    for (const ReportPage& page : document.pages)
        texts << pageTexts(page);
    return texts;
}

// One year ends before 2009 and one after, which decides whether the investment-rate columns
// appear.
const TaxPeriod k2007{QDate(2007, 4, 6), QDate(2008, 4, 5)};
const TaxPeriod k2009{QDate(2009, 4, 6), QDate(2010, 4, 5)};

}  // namespace

class TestTaxSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The '/' separator set here gives the timestamp "01/07/2024", and cleanup passes QChar() to
    // clear the override after each test.
    void init() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void cleanup() { pell::setDateSeparatorOverride(QChar()); }
    void pdfReadBack_data();
    void pdfReadBack();
    void selectedMemberOnly();
    void allPercentagesZeroGiveNoLines();
};

void TestTaxSummary::pdfReadBack_data()
{
    QTest::addColumn<TaxSummaryKind>("kind");
    QTest::addColumn<bool>("before2009");
    QTest::addColumn<QStringList>("lines");
    // The expected figures follow from the shares. For UK dividends, 40 % and 60 % of 1,000.05
    // give 400.02 and 600.03. Tax credits total 111.12 + 20.00 = 131.12, split 52.45 / 78.67.
    // Basic-rate interest of 100.00 gross with 20.00 tax shows 80.00, split 32.00 / 48.00. The 0 %
    // member gets no line.
    QTest::newRow("Summary, 2008") << TaxSummaryKind::Summary << true << QStringList{
        "01/07/2024 10:30",
        "Tax Summary for the year ended 5th April 2008 Page 1 of 1",
        "Interest",
        "Member name % Capital Gain UK Dividends OS Dividends Tax Credits Zero Rate Basic Rate Tax Inv. Rate Tax",
        "Brown, Bob 40.00 400.00 400.02 80.00 52.45 20.00 32.00 8.00 12.00 2.40",
        "Smith, Ann 60.00 600.00 600.03 120.00 78.67 30.00 48.00 12.00 18.00 3.60",
        "1,000.00 1,000.05 200.00 131.12 50.00 80.00 20.00 30.00 6.00",
        "Club name Ashby Investors",
        "Treasurer J. Bloggs",
        "Ashby Investors Pellmark Tax Utility (UK), ver. 2.7 (4A3)"};
    // For a year ending in 2010, the investment-rate and tax columns are gone from the header and
    // from every row.
    QTest::newRow("Summary, 2010") << TaxSummaryKind::Summary << false << QStringList{
        "01/07/2024 10:30",
        "Tax Summary for the year ended 5th April 2010 Page 1 of 1",
        "Member name % Capital Gain UK Dividends OS Dividends Tax Credits Zero Rate Basic Rate Tax",
        "Brown, Bob 40.00 400.00 400.02 80.00 52.45 20.00 32.00 8.00",
        "Smith, Ann 60.00 600.00 600.03 120.00 78.67 30.00 48.00 12.00",
        "1,000.00 1,000.05 200.00 131.12 50.00 80.00 20.00"};
    // The slips carry per-member lines but no club-totals line, which is checked below.
    QTest::newRow("Summary Slips, 2008") << TaxSummaryKind::Slips << true << QStringList{
        "01/07/2024 10:30",
        "Member's Tax Liability for the year ended 5th April 2008 Page 1 of 1",
        "Tax Apportionment for the year ended 5th April 2008",
        "Brown, Bob 40.00 400.00 400.02 80.00 52.45 20.00 32.00 8.00 12.00 2.40",
        "Smith, Ann 60.00 600.00 600.03 120.00 78.67 30.00 48.00 12.00 18.00 3.60",
        "Club name Ashby Investors",
        "Treasurer J. Bloggs"};
}

void TestTaxSummary::pdfReadBack()
{
    QFETCH(TaxSummaryKind, kind);
    QFETCH(bool, before2009);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    RecordingMessenger messages;
    buildClub(env.database());
    const ReportDocument document = layout(env.database(), kind, before2009 ? k2007 : k2009);
    QCOMPARE(document.pages.size(), size_t(1));
    QCOMPARE(document.pages[0].orientation, Orientation::Landscape);
    const QStringList found = pdfLines(document);
    // Expected lines must appear in order, each after the previous match, though other lines may
    // come between them.
    int from = 0;
    for (const QString& line : lines) {
        const int at = found.indexOf(line, from);
        // On a failure, the message shows the missing line followed by the whole extracted text.
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral("\n--- in ---\n") + found.join(u'\n')));
        from = at + 1;
    }
    QCOMPARE(found.join(u' ').contains(QStringLiteral("Inv. Rate")), before2009);
    // A member whose share is 0 % never appears in either kind of report.
    QVERIFY(!found.join(u' ').contains(QStringLiteral("Zed")));
    if (kind == TaxSummaryKind::Slips) {
        // The slip heading appears twice, once for each of the two members who hold a share.
        QCOMPARE(found.count(QStringLiteral("Tax Apportionment for the year ended 5th April 2008")), 2);
        QVERIFY(!found.contains(QStringLiteral("1,000.00 1,000.05 200.00 131.12 50.00 80.00 20.00 30.00 6.00")));
    }
    // Building and laying out the report must raise no messages to the user.
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxSummary::selectedMemberOnly()
{
    TestEnvironment env;
    buildClub(env.database());
    // Member id 1 is the 60 % member.
    const QStringList texts = allTexts(layout(env.database(), TaxSummaryKind::Summary, k2007, 1));
    QVERIFY(texts.contains(QStringLiteral("Smith, Ann")));
    QVERIFY(!texts.contains(QStringLiteral("Brown, Bob")));
    // The figure 600.03 is that member's share of UK dividends. The club total of 1,000.05 must be
    // absent, so the totals reflect only the selected member.
    QVERIFY(texts.contains(QStringLiteral("600.03")));  // the total is his alone
    QVERIFY(!texts.contains(QStringLiteral("1,000.05")));
}

void TestTaxSummary::allPercentagesZeroGiveNoLines()
{
    TestEnvironment env;
    buildClub(env.database());
    {
        // The Table lives in its own block, so it is gone before the reports read the members.
        Table members(env.database(), QStringLiteral("Members"));
        for (bool ok = members.first(); ok; ok = members.next()) {
            members.edit();
            members.setValue("MEM_TAX_LIAB_PERCENT", 0.0);
            members.post();
        }
    }
    // Both kinds are checked: with every percent at zero, no member line and no slip heading
    // appear.
    for (TaxSummaryKind kind : {TaxSummaryKind::Summary, TaxSummaryKind::Slips}) {
        const ReportDocument document = layout(env.database(), kind, k2007);
        const QStringList texts = allTexts(document);
        QVERIFY(!texts.contains(QStringLiteral("Smith, Ann")));
        QVERIFY(!texts.contains(QStringLiteral("Tax Apportionment for the year ended 5th April 2008")));
    }
}

QTEST_MAIN(TestTaxSummary)
#include "tst_tax_summary.moc"
