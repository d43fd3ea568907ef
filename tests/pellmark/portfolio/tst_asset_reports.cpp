// The portfolio reports: "Club Assets", "Single Asset" and the club's
// dealings for a period, read back from real PDF files for a small club, and
// the dealings lists ruled under every fifth row of each page.

#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "ReportPdfText.h"
#include "SideData.h"
#include "TestEnvironment.h"
#include "portfolio/AssetReports.h"
#include "portfolio/ShareStatus.h"

#include <QTest>

using namespace pell::report;

namespace {

// This date is printed in each report's heading, as the "01/07/2024" lines expected below show.
const QDate kPrinted(2024, 7, 1);
// The period is the first half of 2024. It includes Acme's, Dunlop's and Crane's 2024 dealings and
// excludes Brill's 2023 ones.
const QDate kFrom(2024, 1, 1);
const QDate kTo(2024, 6, 30);

// The three shares of threeShares, and Dunlop (4), 1,000 of its 2,000 sold
// then consolidated 1 for 2; Crane's rights issue (1 for 4), bonus issue
// (1 for 10) and split (2 for 1); and Empty Co (5) with no transactions.
void dealingClub(ClubDatabase& db)
{
    threeShares(db);
    addShare(db, 4, QStringLiteral("Dunlop"), 260);
    addShare(db, 5, QStringLiteral("Empty Co"), 0, QStringLiteral("Awaiting listing"));
    const QList<qint64> dunlop =
        addHistory(db, 4, QStringLiteral("2024-01-02 P 2000 4000 200; 2024-03-05 S 1000 2500 250; 2024-05-01 C -500"));
    // The ratio is keyed by the row id as text. dunlop[2] is the third row, the consolidation,
    // stored as 1 for 2.
    appRatioWrite(QString::number(dunlop[2]), 1, 2);
    // This is added after threeShares' 2000-share purchase. Crane then holds 2000 + 500 + 250 +
    // 2750 = 5500 at a gross cost of 2400 + 600 = 3000, so its average is 3000 / 5500 = 54.55p.
    const QList<qint64> crane = addHistory(db, 3, QStringLiteral("2024-04-01 R 500 600 120; 2024-04-02 B 250; 2024-04-03 C 2750"));
    appRatioWrite(QString::number(crane[0]), 1, 4);
    appRatioWrite(QString::number(crane[1]), 1, 10);
    appRatioWrite(QString::number(crane[2]), 2, 1);
    // Shares 1 and 2 were already worked out by threeShares, and Empty Co has no history to work
    // out.
    for (int id : {3, 4})
        usrUpdateShareStatus(db, id);
}

// Each value selects one report and its data source in reportOf.
enum class Kind { AllCurrent, AllAssets, SingleCrane, SingleDunlop, SingleEmpty, Dealings };

ReportDocument reportOf(ClubDatabase& db, Kind kind)
{
    switch (kind) {
    case Kind::AllCurrent:
        // With true, the expected list omits the sold-out Brill and the transaction-less Empty Co;
        // with false, both are listed.
        return usrLayoutAllAssets(usrReadAllAssets(db, true), kPrinted);
    case Kind::AllAssets:
        return usrLayoutAllAssets(usrReadAllAssets(db, false), kPrinted);
    case Kind::SingleCrane:
        return usrLayoutSingleAsset(usrReadSingleAsset(db, 3), kPrinted);
    case Kind::SingleDunlop:
        return usrLayoutSingleAsset(usrReadSingleAsset(db, 4), kPrinted);
    case Kind::SingleEmpty:
        return usrLayoutSingleAsset(usrReadSingleAsset(db, 5), kPrinted);
    // Dealings falls out of the switch into the call below.
    case Kind::Dealings:
        break;
    }
    // The dates in either order give the same period.
    return usrLayoutClubDealings(usrReadClubDealings(db, kTo, kFrom), kPrinted);
}

// Counts the text items starting with the prefix. The "Share " prefix matches the sale rows and no
// heading.
int rowCount(const ReportPage& page, const QString& namePrefix)
{
    return int(std::count_if(page.items.begin(), page.items.end(), [&](const ReportItem& item) {
        const auto* text = std::get_if<TextItem>(&item);
        return text && text->text.startsWith(namePrefix);
    }));
}

// The texts standing in the second column's place, found by their prefix,
// and for each thin rule of the page how many of them lie above it.
QList<int> rowsAboveRules(const ReportPage& page, const QString& namePrefix)
{
    std::vector<double> tops;
    for (const ReportItem& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item); text && text->text.startsWith(namePrefix))
            tops.push_back(text->box.y);
    QList<int> counts;
    for (const ReportItem& item : page.items) {
        const auto* line = std::get_if<LineItem>(&item);
        // Only 0.1 mm rules count, and only those between the first row and 15 mm below the last.
        // Heading rules and thicker lines are skipped.
        if (!line || line->widthMm != 0.1 || tops.empty() || line->y1 < tops.front() || line->y1 > tops.back() + 15)
            continue;
        // A rule drawn under the fifth row has five tops above it, so it yields 5.
        counts << int(std::count_if(tops.begin(), tops.end(), [line](double top) { return top < line->y1; }));
    }
    return counts;
}

}  // namespace

class TestAssetReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longTypeLabels_data();
    void longTypeLabels();
    void periodStart_data();
    void periodStart();
    void pdfReadBack_data();
    void pdfReadBack();
    void noTransactionsAtAll();
    void dealingsRuledAcrossAPageBreak();
};

void TestAssetReports::longTypeLabels_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QString>("label");
    QTest::newRow("purchase") << "P" << 1.0 << 1.0 << "Purchase";
    QTest::newRow("rights") << "R" << 1.0 << 4.0 << "Rights Issue";
    QTest::newRow("bonus") << "B" << 1.0 << 10.0 << "Bonus Issue";
    QTest::newRow("sale") << "S" << 1.0 << 1.0 << "Sale";
    QTest::newRow("dividend") << "D" << 1.0 << 1.0 << "Dividend";
    // A change is a split when the first figure exceeds the second (3 for 2). Otherwise, including
    // 1 for 1, it is a consolidation.
    QTest::newRow("split") << "C" << 3.0 << 2.0 << "Split";
    QTest::newRow("consolidation") << "C" << 1.0 << 2.0 << "Consolidation";
    QTest::newRow("even ratio is no split") << "C" << 1.0 << 1.0 << "Consolidation";
}

void TestAssetReports::longTypeLabels()
{
    QFETCH(QString, type);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QString, label);
    QCOMPARE(usrLongTypeLabel(type, first, second), label);
}

void TestAssetReports::periodStart_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::newRow("ordinary day") << QDate(2026, 12, 14) << QDate(2025, 12, 14);
    // 2023 has no 29 February, so the start falls back to 28 February.
    QTest::newRow("29 February") << QDate(2024, 2, 29) << QDate(2023, 2, 28);
    QTest::newRow("1 March after a leap day") << QDate(2024, 3, 1) << QDate(2023, 3, 1);
}

void TestAssetReports::periodStart()
{
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QCOMPARE(usrDealingsPeriodStart(today), start);
}

void TestAssetReports::pdfReadBack_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("lines");   // lines that must be printed, spaces squeezed
    QTest::addColumn<QStringList>("absent");  // texts that must not be

    QTest::newRow("all assets, current")
        << Kind::AllCurrent
        << QStringList{"01/07/2024", "Club Assets Page 1 of 1", "Last Average Price",
                       "Investment No. Held Purchase Cost (p) Gross Cost Now (p) Value Now Gain/Loss",
                       "Acme 900 10/01/2024 250.00 2,250.00 300.00 2,700.00 450.00",
                       "Crane 5,500 01/04/2024 54.55 3,000.00 120.00 6,600.00 3,600.00",
                       "Dunlop 500 02/01/2024 400.00 2,000.00 260.00 1,300.00 -700.00"}
        << QStringList{"Brill", "Empty Co"};
    QTest::newRow("all assets")
        << Kind::AllAssets << QStringList{"Club Assets Page 1 of 1", "Brill 0 10/01/2023 0.00 0.00 0.00 0.00 0.00", "Empty Co 0 0.00 0.00 0.00 0.00 0.00"}
        << QStringList{};
    QTest::newRow("single asset with every reorganisation")
        << Kind::SingleCrane
        << QStringList{"Single Asset Page 1 of 1", "Status", "Crane 5,500 54.55 120.00 3,000.00 6,600.00 3,600.00", "Transactions", "Notes",
                       "01/04/2024 Rights Issue 500 120.00 600.00 1 for 4", "02/04/2024 Bonus Issue 250 1 for 10",
                       "03/04/2024 Split 2,750 2 for 1"}
        << QStringList{"Sale"};
    QTest::newRow("single asset, consolidation and a sale")
        << Kind::SingleDunlop
        << QStringList{"05/03/2024 Sale 1,000 250.00 2,500.00", "01/05/2024 Consolidation -500 1 for 2"}
        << QStringList{};
    QTest::newRow("single asset without transactions")
        << Kind::SingleEmpty
        << QStringList{"Status", "Empty Co 0 0.00 0.00 0.00 0.00 0.00", "Transactions", "Notes", "Awaiting listing"}
        << QStringList{"Purchase", "Sale"};
    QTest::newRow("dealings")
        << Kind::Dealings
        << QStringList{"01/07/2024 Club Dealings from 01.01.2024 to 30.06.2024 Page 1 of 1",
                       "Investments Sold",
                       "01/03/2024 Acme 100.00 250.00 250.00 311.00 310.00 60.00",
                       "05/03/2024 Dunlop 1,000.00 200.00 2,000.00 250.00 2,500.00 500.00",
                       "2,250.00 2,810.00 560.00",
                       "Investments Purchased",
                       "02/01/2024 Dunlop Purchase 2,000 200.00 4,000.00",
                       "01/04/2024 Crane Rights Issue 500 120.00 600.00 1 for 4",
                       "9,500.00",
                       "Dividends Received",
                       "01/02/2024 Acme 45.50 5.06",
                       "45.50 5.06",
                       "Sales in period : 2",
                       "Purchases in period : 4",
                       "Dividends in period : 1"}
        << QStringList{"Bonus Issue", "Split", "Consolidation", "Brill"};
}

void TestAssetReports::pdfReadBack()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    SKIP_WITHOUT_PDFTOTEXT();
    TestEnvironment env;
    dealingClub(env.database());
    const QString text = reportPdfText(reportOf(env.database(), kind));
    const int pages = pdfPageCount(text);
    QCOMPARE(pages, 1);
    const QStringList printed = squeezedLines(text);
    for (const QString& line : lines)
        QVERIFY2(printed.contains(line), qPrintable(line + QStringLiteral("\n---\n") + printed.join(u'\n')));
    for (const QString& missing : absent)
        QVERIFY2(!text.contains(missing), qPrintable(missing));
}

void TestAssetReports::noTransactionsAtAll()
{
    TestEnvironment env;
    addShare(env.database(), 1, QStringLiteral("Acme"), 300);
    // A share alone does not count; one history row, even from 2020 and outside the period, does.
    QVERIFY(!usrHasShareTransactions(env.database()));
    addHistory(env.database(), 1, QStringLiteral("2020-01-10 P 10 20"));
    QVERIFY(usrHasShareTransactions(env.database()));
    // The skip comes after the database checks, so those still run when the PDF read-back cannot.
    SKIP_WITHOUT_PDFTOTEXT();
    // A period without dealings still prints its three empty lists.
    const QStringList printed =
        squeezedLines(reportPdfText(usrLayoutClubDealings(usrReadClubDealings(env.database(), kFrom, kTo), kPrinted)));
    for (const char* line : {"Investments Sold", "0.00 0.00 0.00", "Investments Purchased", "0.00",
                             "Dividends Received", "0.00 0.00", "Sales in period : 0", "Purchases in period : 0",
                             "Dividends in period : 0"})
        QVERIFY2(printed.contains(QString::fromLatin1(line)), line);
}

void TestAssetReports::dealingsRuledAcrossAPageBreak()
{
    // The data is built directly, with no database. 80 sale rows are enough to need two pages.
    DealingsData data;
    data.from = kFrom;
    data.to = kTo;
    for (int i = 1; i <= 80; ++i) {
        ShareTransaction row;
        row.date = kFrom.addDays(i);
        row.type = QStringLiteral("S");
        // The zero-padded numbers "Share 01" to "Share 80" are the only texts with this prefix.
        row.shareName = QStringLiteral("Share %1").arg(i, 2, 10, QLatin1Char('0'));
        row.numSold = 10;
        data.sales.push_back({row, QStringLiteral("Sale"), {}});
    }
    const ReportDocument document = usrLayoutClubDealings(data, kPrinted);
    QCOMPARE(document.pageCount(), 2);
    const int firstRows = rowCount(document.pages[0], QStringLiteral("Share "));
    const int secondRows = rowCount(document.pages[1], QStringLiteral("Share "));
    QCOMPARE(firstRows + secondRows, 80);
    // The first page must take at least 40 rows.
    QVERIFY(firstRows >= 40);
    // Each page is ruled under every fifth of its own rows; the totals on
    // page two get a rule of their own only when its count is no multiple
    // of five.
    const auto everyFifth = [](int rows) {
        QList<int> rules;
        for (int n = 5; n <= rows; n += 5)
            rules << n;
        return rules;
    };
    QCOMPARE(rowsAboveRules(document.pages[0], QStringLiteral("Share ")), everyFifth(firstRows));
    QList<int> secondRules = everyFifth(secondRows);
    // For example, 37 rows on page two expect rules under rows 5 to 35 and one under 37 for the
    // totals. With 40 rows, the rule under row 40 serves both.
    if (secondRows % 5 != 0)
        secondRules << secondRows;
    QCOMPARE(rowsAboveRules(document.pages[1], QStringLiteral("Share ")), secondRules);
}

QTEST_MAIN(TestAssetReports)
#include "tst_asset_reports.moc"
