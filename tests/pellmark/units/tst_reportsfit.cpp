// Nothing on the club's reports is cut: every report laid out with the
// longest names the entry boxes and tables allow, seven-digit figures, a long
// note and a member with sixty lines of notes, and every text measured in the
// font it is painted with against the box it is painted in.

#include "LocaleFormats.h"
#include "MemberReports.h"
#include "ReportFonts.h"
#include "UnitValuationReport.h"
#include "ledgers/LedgerReport.h"
#include "clubtax/TaxReport.h"
#include "portfolio/AssetReports.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

using namespace pell::report;

namespace {

// The entry boxes' limits: surname 15, first name 10, telephone 20; the
// club's name 50 and an asset's name 40 characters in their tables. Capitals
// are the widest a treasurer is likely to type.
const QString kSurname = QStringLiteral("WAINWRIGHT-WOOD");
// Each name is exactly at its limit. The surname has 15 characters and the first name 10, so
// kFullName, "surname, first name", has 27. The second asset name also has 40 characters, so lists
// holding two different assets are tested.
const QString kFirstName = QStringLiteral("MAXIMILIAN");
const QString kFullName = kSurname + QStringLiteral(", ") + kFirstName;
const QString kPhone = QStringLiteral("01632 960001 ext 999");
const QString kClubName = QStringLiteral("WORLDWIDE WEALTH MANAGEMENT INVESTMENT CLUB OF WWW");
const QString kAssetName = QStringLiteral("WORLDWIDE HEALTHCARE TRUST PLC ORD 25P W");
const QString kOtherAsset = QStringLiteral("MERCANTILE INVESTMENT TRUST PLC ORD 2.5P");
// Every layout receives this as its printed date.
const QDate kPrinted(2024, 5, 2);

// Sixty lines joined with "\r\n". %1 fills both places on a line, for example "Note 7: … letter of
// 7 March".
QString sixtyLinesOfNotes()
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Note %1: standing order changed, see letter of %1 March").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Three identical members at the widest values: a three-line address, phones at 20 characters and
// every figure at seven digits, with profit negative so the minus sign is measured too. Only the
// second member (i == 1) gets the sixty lines of notes; the others get "Treasurer".
MemberReportData membersWithLongest()
{
    MemberReportData data;
    data.clubName = kClubName;
    for (int i = 0; i < 3; ++i) {
        MemberReportLine m;
        m.fullName = kFullName;
        m.address = QStringLiteral("Flat 12, Wolverhampton Mansions\r\nWestminster Bridge Road\r\nLONDON SW1W 0WW");
        m.homePhone = kPhone;
        m.workPhone = kPhone;
        m.dateJoined = QDate(2004, 12, 28);
        m.notes = i == 1 ? sixtyLinesOfNotes() : QStringLiteral("Treasurer");
        m.unitsHeld = 9876543.21;
        m.unitsValue = 9876543.21;
        m.subsToDate = 9876543.21;
        m.cashDue = 9876543.21;
        m.cashRepaid = 9876543.21;
        m.profit = -9876543.21;
        data.lines.push_back(m);
    }
    return data;
}

// Two of each line, each half of a seven-digit total.
UnitValuationData valuationWithLongest()
{
    // 4,938,271.61 × 2 = 9,876,543.22, so each totals row agrees with its two lines. The totals
    // rows leave the last column empty (std::nullopt).
    constexpr double kHalf = 4938271.61;
    constexpr double kTotal = 9876543.22;
    UnitValuationData d;
    d.clubName = kClubName;
    for (const QString& name : {kAssetName, kOtherAsset}) {
        d.sales.push_back({name, 9876543, QDate(2024, 4, 30), 12345.67, kHalf, 12345.67, kHalf, -kHalf});
        d.assets.push_back({name, 9876543, QDate(2024, 4, 30), 12345.67, kHalf, 12345.67, kHalf, -kHalf, -99.99});
        d.dividends.push_back({name, QDate(2024, 4, 30), kHalf});
        d.members.push_back({kFullName, kHalf, kHalf, kHalf, kHalf, kHalf, -kHalf, -99.99});
    }
    d.salesTotal = {QString(), 0, {}, 0, kTotal, 0, kTotal, -kTotal};
    d.assetsTotal = {QString(), 0, {}, 0, kTotal, 0, kTotal, -kTotal, std::nullopt};
    d.dividendsTotal = {QString(), {}, kTotal};
    d.membersTotal = {QString(), kTotal, kTotal, kTotal, kTotal, kTotal, -kTotal, std::nullopt};
    // 1,550,285.85 and 1,234.5678 are expected in print in exactly these forms, the second with
    // all four decimals.
    d.totals = {kTotal, kTotal, kTotal, kTotal, kTotal, kTotal, kTotal, kTotal, 1550285.85, 1234.5678,
                QDate(2024, 4, 30)};
    return d;
}

// Three entries a side, every column of each at seven digits, under the
// longest title the ledger stores (40 characters).
LedgerReportData ledgerWithLongest(Ledger ledger)
{
    LedgerReportData d;
    d.ledger = ledger;
    d.from = QDate(2023, 12, 28);
    d.to = QDate(2024, 12, 28);
    d.clubName = kClubName;
    // Each side gets three entries that fill every column usrLedgerColumns gives for that side.
    // The side total is 3 × 9,876,543.21 = 29,629,629.63, which is the eight-digit figure the data
    // rows expect.
    const auto side = [&](EntrySide which) {
        const qsizetype columnCount = usrLedgerColumns(ledger, which).size();
        std::vector<LedgerEntry> entries;
        for (int i = 0; i < 3; ++i) {
            LedgerEntry e;
            e.date = QDate(2024, 12, 28);
            e.title = kAssetName;
            e.amount = 9876543.21;
            e.columns.assign(size_t(columnCount), 9876543.21);
            entries.push_back(e);
        }
        return usrLedgerReportList(entries, int(columnCount));
    };
    d.income = side(EntrySide::Income);
    d.expenditure = side(EntrySide::Expenditure);
    d.summary = {9876543.21, 9876543.21, -9876543.21, -9876543.21, -9876543.21};
    return d;
}

// Both assets with seven-digit holdings and figures, and a history row of
// each kind under the longest labels and ratios.
ShareRecord shareWithLongest(const QString& name)
{
    // Holding, prices and totals are at seven digits, the loss is negative, and the note is a long
    // sentence.
    return {1, name, 9876543, QDate(2024, 12, 28), 12345.67, 9876543.21, 12345.67, 9876543.21, -9876543.21,
            QStringLiteral("Bought on the advice of the newsletter; hold until the merger is settled")};
}

std::vector<AssetReportRow> historyWithLongest(const QString& name)
{
    std::vector<AssetReportRow> rows;
    // One transaction of each of the six types. C, R and B also carry a ratio text, and
    // usrLongTypeLabel supplies the label for each type, such as "Rights Issue" and
    // "Consolidation" in the single asset report.
    for (const char* type : {"P", "R", "S", "D", "C", "B"}) {
        ShareTransaction t;
        t.shareName = name;
        t.date = QDate(2024, 12, 28);
        t.type = QString::fromLatin1(type);
        t.numBought = 9876543;
        t.shareCost = 12345.67;
        t.totCost = 9876543.21;
        t.numSold = 9876543;
        t.salePrice = 12345.67;
        t.saleAmount = 9876543.21;
        t.dividend = 9876543.21;
        t.taxCredit = 9876543.21;
        t.saleAvCost = 12345.67;
        t.saleTotCost = 9876543.21;
        t.profit = -9876543.21;
        const bool reorganised = t.type == QLatin1String("C") || t.type == QLatin1String("R") || t.type == QLatin1String("B");
        rows.push_back({t, usrLongTypeLabel(t.type, 1, 4), reorganised ? QStringLiteral("1234.5 for 9876.5") : QString()});
    }
    return rows;
}

DealingsData dealingsWithLongest()
{
    DealingsData d;
    d.from = QDate(2023, 12, 28);
    d.to = QDate(2024, 12, 28);
    d.clubName = kClubName;
    // Each asset gives one sale, two purchases (P and R) and one dividend. C and B rows are not
    // placed in any list.
    for (const QString& name : {kAssetName, kOtherAsset})
        for (const AssetReportRow& row : historyWithLongest(name)) {
            if (row.row.type == QLatin1String("S"))
                d.sales.push_back(row);
            else if (row.row.type == QLatin1String("P") || row.row.type == QLatin1String("R"))
                d.purchases.push_back(row);
            else if (row.row.type == QLatin1String("D"))
                d.dividends.push_back(row);
        }
    // 39,506,172.84 is 4 × 9,876,543.21 and −19,753,086.42 is 2 × −9,876,543.21: eight-digit
    // totals, wider than any line.
    d.salesTotalCost = d.salesNetReturn = d.purchasesGrossCost = d.dividendsAmount = d.dividendsTaxCredit =
        39506172.84;
    d.salesProfit = -19753086.42;
    return d;
}

// Matches the row's report name to its layout, each dated kPrinted. Any name not matched falls
// through to the unit valuation, which only the "unit valuation" row reaches.
ReportDocument layOut(const QString& report)
{
    if (report == QLatin1String("club assets"))
        return usrLayoutAllAssets({false, {shareWithLongest(kAssetName), shareWithLongest(kOtherAsset)}, kClubName},
                                  kPrinted);
    if (report == QLatin1String("single asset"))
        return usrLayoutSingleAsset({shareWithLongest(kAssetName), historyWithLongest(kAssetName), kClubName}, kPrinted);
    if (report == QLatin1String("member tax liability")) {
        // Two lines, one of them for a member who has left, so "Yes" is printed. The 100 prints as
        // "100.00".
        TaxReportData tax{QStringLiteral("Tax Period  28.12.2023 to 28.12.2024"), {}, kClubName};
        for (bool left : {false, true})
            tax.lines.push_back({kFullName, 9876543.21, 9876543.21, 100, QDate(2004, 12, 28), left});
        return usrLayoutTaxReport(tax, kPrinted);
    }
    if (report == QLatin1String("club dealings"))
        return usrLayoutClubDealings(dealingsWithLongest(), kPrinted);
    if (report == QLatin1String("dealing account"))
        return usrLayoutLedgerReport(ledgerWithLongest(Ledger::Dealing), kPrinted);
    if (report == QLatin1String("admin account"))
        return usrLayoutLedgerReport(ledgerWithLongest(Ledger::Admin), kPrinted);
    if (report == QLatin1String("member details"))
        return usrLayoutMemberDetails(membersWithLongest(), kPrinted);
    if (report == QLatin1String("member holdings"))
        return usrLayoutMemberHoldings(membersWithLongest(), kPrinted);
    QStringList note{QStringLiteral("Valued at the close on the last day of April; the prices of the two "
                                    "investment trusts were taken from the exchange's closing list, not the "
                                    "newspaper, as agreed at the meeting")};
    return usrLayoutUnitValuation(valuationWithLongest(), {true, note, 4938271.61, 4938271.61}, kPrinted);
}

// Measures texts as the renderer paints them: the installed font at 600 dpi.
class Ruler {
public:
    // The 1×1 image serves only as a paint device with the renderer's resolution. 600 / 0.0254 ≈
    // 23,622.05 dots per metre, rounded to 23,622.
    Ruler() : m_device(1, 1, QImage::Format_RGB32)
    {
        m_device.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
        m_device.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    }

    // Why the text does not fit its box, or nothing when it does.
    QString misfit(const TextItem& item)
    {
        // The font is converted as the renderer converts it, at about 23.62 px per mm (600 /
        // 25.4). Each width in pixels divided by that gives millimetres.
        const QFontMetricsF metrics(paintFont(item.font, kPxPerMm, kDpi), &m_device);
        const QStringList lines = item.text.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const double width = metrics.horizontalAdvance(line) / kPxPerMm;
            // The 1e-6 mm allowance only absorbs floating-point error, so a text exactly as wide
            // as its box passes.
            if (width > item.box.width + 1e-6)
                return QStringLiteral("\"%1\" is %2 mm in a box of %3 mm").arg(line).arg(width).arg(item.box.width);
        }
        // Height is the line count times the line spacing; a three-line address, for example,
        // needs three spacings. An empty result means the text fits both ways.
        const double height = double(lines.size()) * metrics.lineSpacing() / kPxPerMm;
        if (height > item.box.height + 1e-6)
            return QStringLiteral("%1 lines from \"%2\" are %3 mm in a box of %4 mm")
                .arg(lines.size())
                .arg(lines.front())
                .arg(height)
                .arg(item.box.height);
        return {};
    }

private:
    static constexpr double kDpi = 600;
    static constexpr double kPxPerMm = kDpi / 25.4;
    QImage m_device;
};

}  // namespace

class TestReportsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row, so dates print with "/", as in the expected "28/12/2024".
    void initTestCase() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void everyTextFitsItsBox_data();
    void everyTextFitsItsBox();
};

void TestReportsFit::everyTextFitsItsBox_data()
{
    // Each report row lists the texts that must each be the whole text of one item.
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("wholeTexts");
    // Texts that must appear whole, each in one item (wrapped or not).
    QTest::newRow("member details") << "member details" << QStringList{"Member Details", kClubName};
    QTest::newRow("member holdings") << "member holdings"
                                     << QStringList{"Member Holdings", kClubName, "9,876,543.21", "-9,876,543.21"};
    QTest::newRow("unit valuation") << "unit valuation"
                                    << QStringList{"Unit Valuation Report", kClubName, "1,550,285.85", "9,876,543",
                                                   "4,938,271.61", "-9,876,543.22", "-99.99", "1,234.5678"};
    QTest::newRow("club assets") << "club assets"
                                 << QStringList{"Club Assets", kClubName, kAssetName, "9,876,543", "12,345.67",
                                                "-9,876,543.21", "28/12/2024"};
    QTest::newRow("single asset") << "single asset"
                                  << QStringList{"Single Asset", kClubName, kAssetName, "Consolidation",
                                                 "Rights Issue", "1234.5 for 9876.5", "-9,876,543.21"};
    QTest::newRow("member tax liability") << "member tax liability"
                                          << QStringList{"Member Tax Liability", kClubName, kFullName, "9,876,543.21",
                                                         "100.00", "Yes", "28/12/2004"};
    QTest::newRow("club dealings") << "club dealings"
                                   << QStringList{"Club Dealings from 28.12.2023 to 28.12.2024", kClubName, kOtherAsset,
                                                  "9,876,543.00", "39,506,172.84", "-19,753,086.42", "Rights Issue",
                                                  "1234.5 for 9876.5"};
    // Each side's total of three seven-digit entries has eight digits.
    for (const char* account : {"dealing account", "admin account"})
        QTest::newRow(account) << account << QStringList{kClubName, kAssetName, "9,876,543.21", "29,629,629.63"};
}

// Every text item on every page is checked for fit and for lying within 12.35 mm of all four page
// edges. Items that are not text are skipped but still count toward the page loop.
void TestReportsFit::everyTextFitsItsBox()
{
    QFETCH(QString, report);
    QFETCH(QStringList, wholeTexts);
    const ReportDocument doc = layOut(report);
    QVERIFY(doc.pageCount() > 0);
    Ruler ruler;
    QStringList printed;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const ReportPage& page = doc.pages[size_t(p)];
        for (const ReportItem& item : page.items) {
            const auto* text = std::get_if<TextItem>(&item);
            if (!text)
                continue;
            printed << text->text;
            const QString where = QStringLiteral("page %1: ").arg(p + 1);
            const QString misfit = ruler.misfit(*text);
            QVERIFY2(misfit.isEmpty(), qPrintable(where + misfit));
            // Inside the margins of 12.35 mm.
            QVERIFY2(text->box.x >= 12.35 - 1e-6 && text->box.right() <= page.widthMm() - 12.35 + 1e-6,
                     qPrintable(where + text->text));
            QVERIFY2(text->box.y >= 12.35 - 1e-6 && text->box.bottom() <= page.heightMm() - 12.35 + 1e-6,
                     qPrintable(where + text->text));
        }
    }
    // A text may wrap within its box: it counts as whole when its lines,
    // read together, give it back.
    printed.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
    for (const QString& whole : wholeTexts)
        QVERIFY2(printed.contains(whole), qPrintable(whole));
}

QTEST_MAIN(TestReportsFit)
#include "tst_reportsfit.moc"
