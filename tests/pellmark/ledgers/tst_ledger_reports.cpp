// The dealing and admin account reports: which entries each list holds (in
// agreement with the summary), the layout's title, columns, totals and
// balance block, the rule under every fifth row of a page, and the reports
// read back from real PDF files.

#include "ClubDatabase.h"
#include "LedgerFixtures.h"
#include "RecordingMessenger.h"
#include "ReportPdfText.h"
#include "TestEnvironment.h"
#include "ledgers/LedgerReport.h"

#include <QTest>

using namespace pell::report;

namespace {

// The printing date that heads every page, and the inclusive bounds of the report period that the
// tests use unless they choose their own.
const QDate kPrinted(2024, 7, 1);
const QDate kFrom(2023, 4, 6);
const QDate kTo(2024, 4, 5);

// Keeps the list's order, so comparing against a QStringList checks both which entries a list
// holds and the order it holds them in.
QStringList titlesOf(const LedgerReportList& list)
{
    QStringList titles;
    for (const LedgerEntry& entry : list.entries)
        titles << entry.title;
    return titles;
}

// Only a whole line matches, so an expected line must equal a printed line exactly once spaces are
// squeezed, with no extra text on either side.
bool hasLine(const QStringList& lines, const QString& wanted)
{
    return lines.contains(wanted);
}

// The texts of the page that stand in the item description column's place:
// the entries' titles, found by their prefix.
std::vector<double> rowTops(const ReportPage& page, const QString& titlePrefix)
{
    // Tops come out in the page's item order, and the callers treat the first as the highest row
    // and the last as the lowest, since a larger y lies further down the page.
    std::vector<double> tops;
    for (const ReportItem& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item); text && text->text.startsWith(titlePrefix))
            tops.push_back(text->box.y);
    return tops;
}

// For every five-row rule of the page (the thin rules across a list), how
// many of the rows lie above it.
QList<int> rowsAboveRules(const ReportPage& page, const QString& titlePrefix)
{
    // The thin rules are told apart from other lines by their 0.1 mm width and by lying between
    // the first row's top and 15 mm below the last row's top, which leaves out the header and
    // balance-block lines.
    const std::vector<double> tops = rowTops(page, titlePrefix);
    QList<int> counts;
    for (const ReportItem& item : page.items) {
        const auto* line = std::get_if<LineItem>(&item);
        if (!line || line->widthMm != 0.1 || line->y1 < tops.front() || line->y1 > tops.back() + 15)
            continue;
        // Counts the rows whose top lies above this rule: with seven rows, the rule under the
        // fifth row gives 5 and the rule above the totals gives 7.
        counts << int(std::count_if(tops.begin(), tops.end(), [line](double top) { return top < line->y1; }));
    }
    return counts;
}

// Two entries fall before the period (1000 less 250, so 750 is brought forward), seven fall inside
// it and the last falls after it. Inside the period, income is 1500.25 + 40.10 + 3.50 + 600 =
// 2143.85 and expenditure is 1200 + 75.50 + 2.40 = 1277.90.
void dealingYear(ClubDatabase& db)
{
    addLedgerEntry(db, Ledger::Dealing, QDate(2022, 4, 6), "Start Balance", "SB", 1000);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 3, 1), "Purchase of Bolt", "EP", 250);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 1), "Sale of Acme", "IS", 1500.25);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 6, 1), "Dividend Acme", "ID", 40.1);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 7, 1), "Interest", "II", 3.5);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 8, 1), "Subs August", "IU", 600);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 9, 1), "Purchase of Crane", "EP", 1200);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 10, 1), "Refund Smith", "ER", 75.5);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 11, 1), "Bank charge", "EO", 2.4);
    addLedgerEntry(db, Ledger::Dealing, QDate(2024, 6, 1), "After the period", "IO", 99);
}

}  // namespace

// QTest runs the private slots in declaration order, and each *_data slot supplies the rows for
// the test of the same name.
class TestLedgerReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsAgreeWithTheSummary();
    void datesInEitherOrder();
    void pdfReadBack_data();
    void pdfReadBack();
    void emptyPeriodShowsTheBalances();
    void ruleUnderEveryFifthRow_data();
    void ruleUnderEveryFifthRow();
    void rulesCountAfreshOnEachPage();
};

void TestLedgerReports::listsAgreeWithTheSummary()
{
    // The expenditure list holds the three expenditure codes only; every
    // other entry, whatever its code, is income, as the summary counts it.
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 1), "Start Balance", "SB", 100);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 2), "Purchase", "EP", 40);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 3), "Code E", "E", 7);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 4), "Code EX", "EX", 3);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 5), "Code empty", "", 2);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 6), "Repayment", "ER", 10);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 5, 7), "Other", "EO", 1.25);
    // An admin entry, which must stay out of the dealing report and appear alone in the admin one.
    addLedgerEntry(db, Ledger::Admin, QDate(2023, 5, 8), "Stamps", "PE", 9);

    const LedgerReportData data = usrReadLedgerReport(db, Ledger::Dealing, kFrom, kTo);
    QCOMPARE(titlesOf(data.income), QStringList({"Start Balance", "Code E", "Code EX", "Code empty"}));
    QCOMPARE(titlesOf(data.expenditure), QStringList({"Purchase", "Repayment", "Other"}));
    // Income is 100 + 7 + 3 + 2 = 112 and expenditure is 40 + 10 + 1.25 = 51.25; the summary must
    // hold the same figures as the lists.
    QCOMPARE(data.income.total, 112.0);
    QCOMPARE(data.expenditure.total, 51.25);
    QCOMPARE(data.summary.income, 112.0);
    QCOMPARE(data.summary.expenditure, 51.25);
    // The unknown codes are in no column: only the start balance's "Other".
    QCOMPARE(data.income.columnTotals, (std::vector<double>{0, 0, 0, 0, 100}));
    QCOMPARE(data.expenditure.columnTotals, (std::vector<double>{40, 10, 1.25}));

    const LedgerReportData admin = usrReadLedgerReport(db, Ledger::Admin, kFrom, kTo);
    QVERIFY(admin.income.entries.empty());
    QCOMPARE(titlesOf(admin.expenditure), QStringList{"Stamps"});
    // The admin expenditure columns sum to 9, the stamps entry's amount, all of it in the first
    // column.
    QCOMPARE(admin.expenditure.columnTotals, (std::vector<double>{9, 0, 0}));
}

void TestLedgerReports::datesInEitherOrder()
{
    TestEnvironment env;
    dealingYear(env.database());
    // The bounds are passed end first. The report must put them back in order and still select the
    // four in-period income entries, with the start balance excluded because it falls before the
    // period.
    const LedgerReportData data = usrReadLedgerReport(env.database(), Ledger::Dealing, kTo, kFrom);
    QCOMPARE(data.from, kFrom);
    QCOMPARE(data.to, kTo);
    QCOMPARE(data.income.entries.size(), size_t(4));
}

void TestLedgerReports::pdfReadBack_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<QStringList>("lines");
    // Lines as pdftotext gives them, spaces squeezed: the page header (date
    // of printing, title, page count), the lists with their column and side
    // totals, the balance block. Brought forward: the start balance less the
    // purchase before the period.
    QTest::newRow("dealing") << Ledger::Dealing
                             << QStringList{"01/07/2024 Dealing Account from 06.04.2023 to 05.04.2024 Page 1 of 1",
                                            "Income",
                                            "Sale of Dividend Interest Subs Other",
                                            "Date Item Description Investment Received Received Received Income",
                                            "01.05.2023 Sale of Acme 1,500.25",
                                            "01.06.2023 Dividend Acme 40.10",
                                            "1,500.25 40.10 3.50 600.00 0.00",
                                            "Total Income For Period 2,143.85",
                                            "Expenses",
                                            "Investment Member Other",
                                            "Date Item Description Purchased Refund Expenses",
                                            "01.10.2023 Refund Smith 75.50",
                                            "1,200.00 75.50 2.40",
                                            "Total Expenditure For Period 1,277.90",
                                            "Balance Of Income / Expenditure 865.95",
                                            "Balance Brought Forward + 750.00",
                                            "Balance Carried Forward 1,615.95"};
    // Only the start balance of 20 falls before the period. Income is 12 + 0.50 = 12.50 and
    // expenditure is 3.10 + 4.20 = 7.30, so the balance is 5.20 and 25.20 is carried forward.
    QTest::newRow("admin") << Ledger::Admin
                           << QStringList{"01/07/2024 Admin Account from 06.04.2023 to 05.04.2024 Page 1 of 1",
                                          "Date Item Description Members Bank Other",
                                          "01.05.2023 Subs 12.00",
                                          "12.00 0.50 0.00",
                                          "Total Income For Period 12.50",
                                          "Date Item Description Post/Phones Stat/Print Other",
                                          "01.07.2023 Envelopes 4.20",
                                          "3.10 4.20 0.00",
                                          "Total Expenditure For Period 7.30",
                                          "Balance Of Income / Expenditure 5.20",
                                          "Balance Brought Forward + 20.00",
                                          "Balance Carried Forward 25.20"};
}

void TestLedgerReports::pdfReadBack()
{
    QFETCH(Ledger, ledger);
    QFETCH(QStringList, lines);
    // Everything after this point needs pdftotext to read the written file back, so the check sits
    // before any database is built.
    SKIP_WITHOUT_PDFTOTEXT();
    TestEnvironment env;
    ClubDatabase& db = env.database();
    if (ledger == Ledger::Dealing) {
        dealingYear(db);
    } else {
        addLedgerEntry(db, Ledger::Admin, QDate(2023, 1, 1), "Start Balance", "BS", 20);
        addLedgerEntry(db, Ledger::Admin, QDate(2023, 5, 1), "Subs", "MI", 12);
        addLedgerEntry(db, Ledger::Admin, QDate(2023, 6, 1), "Stamps", "PE", 3.1);
        addLedgerEntry(db, Ledger::Admin, QDate(2023, 7, 1), "Envelopes", "SE", 4.2);
        addLedgerEntry(db, Ledger::Admin, QDate(2023, 8, 1), "Interest", "BI", 0.5);
    }
    const ReportDocument document = usrLedgerReport(db, ledger, kFrom, kTo, kPrinted);
    // The layout's own page count is checked first, then the count read from the PDF, so the
    // laid-out document and the written file must agree.
    QCOMPARE(document.pageCount(), 1);
    const QString text = reportPdfText(document);
    const int pages = pdfPageCount(text);
    const QStringList printed = squeezedLines(text);
    QCOMPARE(pages, 1);
    // On failure the message shows the missing line followed by every printed line, so a layout
    // change can be diagnosed from the test log.
    for (const QString& line : lines)
        QVERIFY2(hasLine(printed, line), qPrintable(line + QStringLiteral("\n---\n") + printed.join(u'\n')));
}

void TestLedgerReports::emptyPeriodShowsTheBalances()
{
    SKIP_WITHOUT_PDFTOTEXT();
    TestEnvironment env;
    dealingYear(env.database());
    // The chosen period lies after every entry, so all ten entries are brought forward: 750 +
    // 865.95 + 99 = 1714.95.
    const ReportDocument document =
        usrLedgerReport(env.database(), Ledger::Dealing, QDate(2025, 1, 1), QDate(2025, 12, 31), kPrinted);
    const QString text = reportPdfText(document);
    const int pages = pdfPageCount(text);
    const QStringList printed = squeezedLines(text);
    QCOMPARE(pages, 1);
    // Both lists, empty, with zero totals; every entry before the period is
    // brought forward (the entry of June 2024 too).
    for (const char* line :
         {"01/07/2024 Dealing Account from 01.01.2025 to 31.12.2025 Page 1 of 1", "Income", "Expenses", "0.00 0.00 0.00 0.00 0.00",
          "0.00 0.00 0.00", "Total Income For Period 0.00", "Total Expenditure For Period 0.00",
          "Balance Of Income / Expenditure 0.00", "Balance Brought Forward + 1,714.95",
          "Balance Carried Forward 1,714.95"})
        QVERIFY2(hasLine(printed, QString::fromUtf8(line)), line);
    // Entries before the period feed the brought-forward figure but must never be listed as rows.
    QVERIFY(!printed.join(u'\n').contains(QStringLiteral("Sale of Acme")));
}

void TestLedgerReports::ruleUnderEveryFifthRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rules");  // rows above each rule
    // Ten is a multiple of five, so the rule under the tenth row already sits above the totals and
    // no second rule is drawn there.
    QTest::newRow("ten rows: none above the totals") << 10 << QList<int>{5, 10};
    QTest::newRow("seven rows: one above the totals") << 7 << QList<int>{5, 7};
    // With fewer than five rows, the only rule is the one above the totals; with exactly five, the
    // two coincide and only one rule is expected.
    QTest::newRow("four rows") << 4 << QList<int>{4};
    QTest::newRow("five rows") << 5 << QList<int>{5};
}

void TestLedgerReports::ruleUnderEveryFifthRow()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, rules);
    // The data is built by hand, with no database, so only the layout is under test; only the
    // income list is filled in.
    LedgerReportData data;
    data.from = kFrom;
    data.to = kTo;
    std::vector<LedgerEntry> entries;
    for (int i = 1; i <= rows; ++i)
        entries.push_back({i, kFrom.addDays(i), QStringLiteral("Row %1").arg(i), "IS", 1, {1.0, {}, {}, {}, {}}});
    data.income = usrLedgerReportList(entries, 5);
    const ReportDocument document = usrLayoutLedgerReport(data, kPrinted);
    QCOMPARE(document.pageCount(), 1);
    QCOMPARE(rowsAboveRules(document.pages[0], QStringLiteral("Row ")), rules);
}

void TestLedgerReports::rulesCountAfreshOnEachPage()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    // The titles are zero-padded ("Subs 01" to "Subs 80"), so all eighty share the "Subs " prefix
    // and are all distinct, and each amount of 10 makes the income total 800.
    for (int i = 1; i <= 80; ++i)
        addLedgerEntry(db, Ledger::Dealing, kFrom.addDays(i), QStringLiteral("Subs %1").arg(i, 2, 10, QLatin1Char('0')),
                       "IU", 10);
    const ReportDocument document = usrLedgerReport(db, Ledger::Dealing, kFrom, kTo, kPrinted);
    // Eighty rows do not fit on one page, so the list must be split across exactly two pages.
    QCOMPARE(document.pageCount(), 2);
    const int firstPageRows = int(rowTops(document.pages[0], QStringLiteral("Subs ")).size());
    const int secondPageRows = int(rowTops(document.pages[1], QStringLiteral("Subs ")).size());
    QCOMPARE(firstPageRows + secondPageRows, 80);
    QVERIFY(firstPageRows >= 40);
    QList<int> firstRules;
    // The first page holds no totals, so it gets only the rules under each full group of five
    // rows, counted from its own first row.
    for (int n = 5; n <= firstPageRows; n += 5)
        firstRules << n;
    QCOMPARE(rowsAboveRules(document.pages[0], QStringLiteral("Subs ")), firstRules);
    // Page two counts from its own first row; its totals get a rule unless
    // its count is a multiple of five.
    QList<int> secondRules;
    for (int n = 5; n <= secondPageRows; n += 5)
        secondRules << n;
    // For example, 42 rows on the first page leaves 38 on the second, giving rules at 5 through 35
    // plus one at 38 above the totals; with 45 and 35, no extra rule is added.
    if (secondPageRows % 5 != 0)
        secondRules << secondPageRows;
    QCOMPARE(rowsAboveRules(document.pages[1], QStringLiteral("Subs ")), secondRules);

    SKIP_WITHOUT_PDFTOTEXT();
    const QString text = reportPdfText(document);
    const int pages = pdfPageCount(text);
    QCOMPARE(pages, 2);
    // Title and column headings on both pages; the totals on the last.
    QCOMPARE(text.count(QStringLiteral("Dealing Account from 06.04.2023 to 05.04.2024")), 2);
    QCOMPARE(text.count(QStringLiteral("Item Description")), 3);  // income twice, expenses once
    QVERIFY(text.contains(QStringLiteral("Page 2 of 2")));
    // Everything after the first form feed is page two onward, and the income total must appear
    // there and not on the first page.
    QVERIFY(hasLine(squeezedLines(text.section(u'\f', 1)), QStringLiteral("Total Income For Period 800.00")));
}

// QTEST_MAIN generates the main function that runs the slots. The moc include is needed because
// this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestLedgerReports)
#include "tst_ledger_reports.moc"
