// The unit valuation report: what it lists from the valuation's work tables
// and the share history, how its summary leads to the unit value, and the
// same report read back from a real PDF.

#include "ClubDatabase.h"
#include "LocaleFormats.h"
#include "PdfOutput.h"
#include "PdfText.h"
#include "RecordingMessenger.h"
#include "TestEnvironment.h"
#include "UnitValuationData.h"
#include "UnitValuationReport.h"
#include "Valuation.h"
#include "ValuationFixtures.h"
#include "Version.h"

#include <QTest>

using namespace valuation_test;
using pell::report::ReportDocument;

namespace {

// Builds the round-figures club in a fresh test environment, revalues it on kValued through
// ValuationSession and lays out the unit valuation report dated kPrinted. The laid-out page is
// then checked by the texts on a line or to the right of a caption, by the section table the
// document carries, and by the text of a PDF written from it. revalueAndLayout keeps the order the
// session needs: open, set the date and cash option, usrCalcRevalue, and only then read the data
// and lay it out with the session's ledger balances. periodListsItsEndDays reads the data
// directly, with a filter from usrSetReportFilter, to test which history rows fall inside a
// period.
const QDate kValued(2024, 4, 30);
// The print date goes into the header line, shown as 02/05/2024. It differs from kValued so that
// the two dates cannot be mistaken for each other on the page.
const QDate kPrinted(2024, 5, 2);

// Revalues the club on 30 April 2024 and lays its report out.
ReportDocument revalueAndLayout(ClubDatabase& db, bool useLedgerCash, const QStringList& note = {},
                                const ReportPeriod& period = {QDate(2024, 4, 1), QDate()})
{
    ValuationSession session(db);
    // A failed open or revaluation returns an empty document, which then fails the caller's
    // comparisons.
    if (!session.open())
        return {};
    session.setValuationDate(kValued);
    session.setUseLedgerCash(useLedgerCash);
    if (!session.usrCalcRevalue())
        return {};
    // The dealing and admin balances are read from the session after the revaluation, so the
    // summary's Dealing and Admin lines show the ledger totals whichever cash option is chosen.
    // The default period starts on 1 April 2024 with no end date.
    const UnitValuationOptions options{useLedgerCash, note, session.dealingBalance(), session.adminBalance()};
    return usrLayoutUnitValuation(usrReadUnitValuation(db, period), options, kPrinted);
}

// Takes any list whose items have a name field, since the auto parameter makes this a function
// template, so it serves both the sales and the dividends lists.
QStringList names(const auto& lines)
{
    QStringList result;
    for (const auto& line : lines)
        result << line.name;
    return result;
}

}  // namespace

// Each slot builds its own TestEnvironment, so no club data carries over from one test to the
// next.
class TestUnitValuationReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void valuationFigures_data();
    void valuationFigures();
    void periodListsItsEndDays_data();
    void periodListsItsEndDays();
    void noAssetsStillSummarises();
    void tableHoldsTheListsAsPrinted();
    void pdfShowsEveryMember();
};

void TestUnitValuationReport::initTestCase()
{
    // Fixes the date separator so that expected strings such as 02/05/2024 hold whatever locale
    // the tests run under.
    pell::setDateSeparatorOverride(QLatin1Char('/'));
}

// Both rows use the same club and differ only in the cash line. Counted cash is Bank 840.00 plus
// Broker 100.00; the ledger figure is Dealing 1,000.00 plus Admin 234.56. Member columns are
// subscriptions, units, value, due, paid, profit and percent. For example, Archer's 1,000 units at
// 1.373271 give 1,373.27, which less 900.00 subscribed is 473.27, or 52.59% of 900.00.
void TestUnitValuationReport::valuationFigures_data()
{
    QTest::addColumn<bool>("useLedgerCash");
    QTest::addColumn<QString>("cashLabel");
    QTest::addColumn<QString>("cashValue");
    QTest::addColumn<QString>("netAssets");
    QTest::addColumn<QString>("unitValue");
    QTest::addColumn<QStringList>("archer");
    QTest::addColumn<QStringList>("baker");

    // Counted cash 940.00: 2,040.00 over 1,700 units.
    QTest::newRow("total cash") << false << "Total Cash" << "940.00" << "2,040.00" << "120.0000"
                                << QStringList{"Archer, Ann", "900.00", "1,000.00", "1,200.00", "0.00", "0.00",
                                               "300.00", "33.33"}
                                << QStringList{"Baker, Bob", "0.00", "700.00", "840.00", "0.00", "0.00", "840.00"};
    // Ledger total 1,234.56: 2,334.56 over 1,700 units.
    QTest::newRow("ledger balance") << true << "Ledger Balance" << "1,234.56" << "2,334.56" << "137.3271"
                                    << QStringList{"Archer, Ann", "900.00", "1,000.00", "1,373.27", "0.00", "0.00",
                                                   "473.27", "52.59"}
                                    << QStringList{"Baker, Bob", "0.00", "700.00", "961.29", "0.00", "0.00",
                                                   "961.29"};
}

void TestUnitValuationReport::valuationFigures()
{
    QFETCH(bool, useLedgerCash);
    TestEnvironment env;
    RecordingMessenger messages;
    buildClub(env.database(), roundFiguresClub());
    // Two note lines, which are checked below to appear in the order given.
    const QStringList note{QStringLiteral("April valuation"), QStringLiteral("Prices from the FT")};
    const ReportDocument doc = revalueAndLayout(env.database(), useLedgerCash, note);
    QCOMPARE(doc.pageCount(), 1);
    const auto& page = doc.pages.front();

    // Header and footer.
    QCOMPARE(lineOf(page, QStringLiteral("02/05/2024")),
             QStringList({"02/05/2024", "Unit Valuation Report", "Page 1 of 1"}));
    const QStringList texts = pell::report::pageTexts(page);
    QVERIFY(texts.indexOf("April valuation") < texts.indexOf("Prices from the FT"));
    // The line with the club's name carries the report signature to its right.
    QCOMPARE(textRightOf(page, QStringLiteral("Riverside Investment Club")), usrReportSignature());

    // The assets: a percentage only where the asset cost something.
    QCOMPARE(lineOf(page, QStringLiteral("Acme")),
             QStringList({"Acme", "1,000", "80.00", "800.00", "100.00", "1,000.00", "200.00", "25.00"}));
    // Bonus Co has a zero cost, so its line stops after the 100.00 gain with no percentage. Acme's
    // 25.00 is its 200.00 gain over its 800.00 cost.
    QCOMPARE(lineOf(page, QStringLiteral("Bonus Co")),
             QStringList({"Bonus Co", "200", "0.00", "0.00", "50.00", "100.00", "100.00"}));

    // The summary: ledgers, counted cash, the way to the net assets, the club's figures.
    QCOMPARE(textRightOf(page, QStringLiteral("Dealing")), QStringLiteral("1,000.00"));
    QCOMPARE(textRightOf(page, QStringLiteral("Admin")), QStringLiteral("234.56"));
    // Bank and Broker make up the counted cash, 840.00 + 100.00 = 940.00, and both lines are shown
    // even when the ledger figure is used.
    QCOMPARE(textRightOf(page, QStringLiteral("Bank")), QStringLiteral("840.00"));
    QCOMPARE(textRightOf(page, QStringLiteral("Broker")), QStringLiteral("100.00"));
    QFETCH(QString, cashLabel);
    // Only the caption for the chosen cash source is looked up, and its value is what the net
    // assets are built on.
    QTEST(textRightOf(page, cashLabel), "cashValue");
    // Investments is the sum of the asset values, 1,000.00 + 100.00.
    QCOMPARE(textRightOf(page, QStringLiteral("Investments")), QStringLiteral("1,100.00"));
    QCOMPARE(textRightOf(page, QStringLiteral("Withdrawals Due")), QStringLiteral("0.00"));
    QTEST(textRightOf(page, QStringLiteral("Net Assets")), "netAssets");
    // With no withdrawals due, the gross and net assets are the same figure.
    QTEST(textRightOf(page, QStringLiteral("Gross Assets")), "netAssets");
    QCOMPARE(textRightOf(page, QStringLiteral("Total No. Units")), QStringLiteral("1,700.00"));
    // The unit value is in pence to four places: 2,040.00 / 1,700 = 1.2, shown as 120.0000.
    QTEST(textRightOf(page, QStringLiteral("Unit Value")), "unitValue");
    QCOMPARE(textRightOf(page, QStringLiteral("Valuation Date")), QStringLiteral("30/04/2024"));
    // The other caption of the cash line is nowhere.
    QVERIFY(!texts.contains(useLedgerCash ? QStringLiteral("Total Cash") : QStringLiteral("Ledger Balance")));

    // Every member at the new unit value; no percentage without subscriptions.
    QTEST(lineOf(page, QStringLiteral("Archer, Ann")), "archer");
    QTEST(lineOf(page, QStringLiteral("Baker, Bob")), "baker");
    // No message was raised during the revaluation or the layout.
    QVERIFY(messages.entries().isEmpty());
}

// Each row gives the two filter boxes and the sale and dividend names expected, in order. History
// rows with lower-case codes are listed alongside the upper-case ones.
void TestUnitValuationReport::periodListsItsEndDays_data()
{
    QTest::addColumn<QDate>("fromBox");
    QTest::addColumn<QDate>("toBox");
    QTest::addColumn<QStringList>("sales");
    QTest::addColumn<QStringList>("dividends");

    QTest::newRow("from and to days listed, lower-case codes too")
        << QDate(2024, 4, 1) << QDate(2024, 4, 30) << QStringList{"Sold 1 Apr", "sold 30 Apr"}
        << QStringList{"Paid 1 Apr", "paid 30 Apr"};
    QTest::newRow("no to-date: everything from the from-date")
        << QDate(2024, 4, 1) << QDate() << QStringList{"Sold 1 Apr", "sold 30 Apr", "Sold 1 May"}
        << QStringList{"Paid 1 Apr", "paid 30 Apr"};
    // An empty from-box starts on 1 January of last year (the test's today
    // is in 2024).
    QTest::newRow("no from-date: from 1 January last year")
        << QDate() << QDate(2024, 3, 31) << QStringList{"Sold 31 Mar"} << QStringList{"Paid 31 Mar"};
}

void TestUnitValuationReport::periodListsItsEndDays()
{
    QFETCH(QDate, fromBox);
    QFETCH(QDate, toBox);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    buildClub(db, roundFiguresClub());
    // Sales fall on the day before, the first day, the last day and the day after the April
    // period, plus one far earlier. Dividends fall on 31 March, 1 April and 30 April.
    addHistory(db, QStringLiteral("S"), QStringLiteral("Sold 31 Dec 2022"), QDate(2022, 12, 31), 10);
    addHistory(db, QStringLiteral("S"), QStringLiteral("Sold 31 Mar"), QDate(2024, 3, 31), 10);
    addHistory(db, QStringLiteral("S"), QStringLiteral("Sold 1 Apr"), QDate(2024, 4, 1), 10);
    addHistory(db, QStringLiteral("s"), QStringLiteral("sold 30 Apr"), QDate(2024, 4, 30), 10);
    addHistory(db, QStringLiteral("S"), QStringLiteral("Sold 1 May"), QDate(2024, 5, 1), 10);
    addHistory(db, QStringLiteral("D"), QStringLiteral("Paid 31 Mar"), QDate(2024, 3, 31), 5);
    addHistory(db, QStringLiteral("D"), QStringLiteral("Paid 1 Apr"), QDate(2024, 4, 1), 5);
    addHistory(db, QStringLiteral("d"), QStringLiteral("paid 30 Apr"), QDate(2024, 4, 30), 5);
    // Code P is a purchase, which appears in neither list.
    addHistory(db, QStringLiteral("P"), QStringLiteral("Bought 15 Apr"), QDate(2024, 4, 15), 50);

    // Today is passed as 15 June 2024, so an empty from-box resolves to 1 January 2023, which
    // keeps the 31 December 2022 sale out.
    const ReportPeriod period = usrSetReportFilter(fromBox, toBox, QDate(2024, 6, 15));
    const UnitValuationData data = usrReadUnitValuation(db, period);
    QTEST(names(data.sales), "sales");
    QTEST(names(data.dividends), "dividends");

    // What is read is what is printed.
    QFETCH(QStringList, sales);
    // The options are left at their defaults, since only the listed names matter here.
    const QStringList printed = documentTexts(usrLayoutUnitValuation(data, {}, kPrinted));
    for (const QString& name : sales)
        QVERIFY2(printed.contains(name), qPrintable(name));
    // The purchase is printed nowhere on the report.
    QVERIFY(!printed.contains(QStringLiteral("Bought 15 Apr")));
}

void TestUnitValuationReport::noAssetsStillSummarises()
{
    TestEnvironment env;
    Club club = roundFiguresClub();
    // With no assets, only the counted 940.00 of cash remains to value.
    club.assets.clear();
    buildClub(env.database(), club);
    const ReportDocument doc = revalueAndLayout(env.database(), false);
    QCOMPARE(doc.pageCount(), 1);
    const auto& page = doc.pages.front();

    // Between the section's title and the summary only its headings: no
    // rows and no totals.
    double top = -1;
    double bottom = -1;
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<pell::report::TextItem>(&item)) {
            if (t->text == QLatin1String("Value of Assets"))
                top = t->box.y;
            if (t->text == QLatin1String("Valuation Summary"))
                bottom = t->box.y;
        }
    // Both titles must be found. Because y grows down the page, the summary title has the larger
    // y, and items between the two are what the assets section printed.
    QVERIFY(top > 0 && bottom > top);
    QStringList between;
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<pell::report::TextItem>(&item); t && t->box.y > top && t->box.y < bottom)
            between << t->text;
    QCOMPARE(between, QStringList({"Holding", "Last Bought", "Av.Cost (p)", "Total Cost", "Price (p)", "Value Now",
                                   "Gain/Loss", "%"}));
    // 940.00 over 1,700 units.
    QCOMPARE(textRightOf(page, QStringLiteral("Unit Value")), QStringLiteral("55.2941"));
    // Investments shows 0.00 rather than being left out.
    QCOMPARE(textRightOf(page, QStringLiteral("Investments")), QStringLiteral("0.00"));
}

void TestUnitValuationReport::tableHoldsTheListsAsPrinted()
{
    TestEnvironment env;
    buildClub(env.database(), roundFiguresClub());
    const ReportDocument doc = revalueAndLayout(env.database(), false);

    // The four lists one after another, each opened by its headings; the
    // totals of a list with rows after them, the summary block not at all.
    QCOMPARE(doc.table.headings, QStringList{"Section"});
    // Each row begins with its section name, and heading and total rows leave the name column
    // blank. Investments Sold and Dividends Received have headings only because the club has no
    // history. The asset totals are 800.00 cost, 1,100.00 value and 300.00 gain. The members'
    // totals are 900.00, 1,700.00, 2,040.00 and 1,140.00 (300.00 + 840.00).
    const std::vector<QStringList> expected{
        {"Investments Sold", "", "Units Sold", "Date Sold", "Av.Cost (p)", "Total Cost", "Sold At (p)", "Net Return",
         "Profit/Loss"},
        {"Value of Assets", "", "Holding", "Last Bought", "Av.Cost (p)", "Total Cost", "Price (p)", "Value Now",
         "Gain/Loss", "%"},
        {"Value of Assets", "Acme", "1,000", "", "80.00", "800.00", "100.00", "1,000.00", "200.00", "25.00"},
        {"Value of Assets", "Bonus Co", "200", "", "0.00", "0.00", "50.00", "100.00", "100.00", ""},
        {"Value of Assets", "", "", "", "", "800.00", "", "1,100.00", "300.00"},
        {"Dividends Received", "", "Date", "Amount"},
        {"Members Details", "", "Subs to Date", "Units Held", "Current Value", "Due", "Paid", "Profit/Loss", "%"},
        {"Members Details", "Archer, Ann", "900.00", "1,000.00", "1,200.00", "0.00", "0.00", "300.00", "33.33"},
        {"Members Details", "Baker, Bob", "0.00", "700.00", "840.00", "0.00", "0.00", "840.00", ""},
        {"Members Details", "", "900.00", "1,700.00", "2,040.00", "0.00", "0.00", "1,140.00"},
    };
    // The sizes are compared first, so a length mismatch fails before rows[r] is indexed.
    QCOMPARE(doc.table.rows.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r)
        QCOMPARE(doc.table.rows[r], expected[r]);
}

void TestUnitValuationReport::pdfShowsEveryMember()
{
    SKIP_WITHOUT_PDFTOTEXT();
    TestEnvironment env;
    Club club = roundFiguresClub();
    // Adds 78 members, ids 3 to 80, each with 10 units and a surname zero-padded to three digits,
    // such as Member003. The extra 780 units bring the total to 2,480.
    for (int id = 3; id <= 80; ++id)
        club.members.append({id, QStringLiteral("First%1").arg(id), QStringLiteral("Member%1").arg(id, 3, 10, QChar('0')), 10, 10});
    buildClub(env.database(), club);
    // One sale and one dividend inside the default period from 1 April, written with lower-case
    // codes.
    addHistory(env.database(), QStringLiteral("s"), QStringLiteral("Gamma Sold"), QDate(2024, 4, 10), 321.5);
    addHistory(env.database(), QStringLiteral("d"), QStringLiteral("Delta Paid"), QDate(2024, 4, 12), 12.34);
    const ReportDocument doc = revalueAndLayout(env.database(), false, {QStringLiteral("Checked by the auditor")});
    // The members run on to a third page.
    QCOMPARE(doc.pageCount(), 3);

    const QString path = env.root() + QStringLiteral("UnitVal.pdf");
    pell::report::writeReportPdf(doc, path);
    // pdfText extracts the written PDF's text, so the checks below see what is actually in the
    // file.
    const QString text = pdfText(path);
    QVERIFY(text.contains(QStringLiteral("Unit Valuation Report")));
    for (const char* counter : {"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"})
        QVERIFY2(text.contains(QLatin1String(counter)), counter);
    // The note appears three times, once for each page.
    QCOMPARE(text.count(QStringLiteral("Checked by the auditor")), 3);
    // The members' list carries on to the later pages under its title.
    QCOMPARE(text.count(QStringLiteral("Members Details")), 3);
    for (const char* section : {"Investments Sold", "Value of Assets", "Valuation Summary", "Dividends Received",
                                "Members Details"})
        QVERIFY2(text.contains(QLatin1String(section)), section);
    QVERIFY(text.contains(QStringLiteral("Gamma Sold")));
    QVERIFY(text.contains(QStringLiteral("321.50")));
    QVERIFY(text.contains(QStringLiteral("Delta Paid")));
    // 2,040.00 of cash and investments over 2,480 units.
    QVERIFY(text.contains(QStringLiteral("82.2581")));
    QVERIFY(text.contains(QStringLiteral("2,480.00")));
    // Every member, both the fixture's two and the 78 added, appears as surname, first name.
    for (const Member& m : club.members)
        QVERIFY2(text.contains(m.surname + QStringLiteral(", ") + m.firstName), qPrintable(m.surname));
}

QTEST_MAIN(TestUnitValuationReport)
#include "tst_unitvaluationreport.moc"
