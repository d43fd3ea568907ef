/*
 * Lays out the unit valuation report from a UnitValuationData and the caller's options, and writes
 * its archive and web copies. Four lists (sales, assets, dividends and members) are each built
 * once into a shared PrintedList whose columns are sized to their texts. They are then wrapped in
 * report sections whose band callbacks keep that list alive. The valuation summary is attached to
 * the assets section's footer, so it prints directly after the assets totals. layoutReport turns
 * the sections into the document, and the same four lists are also attached to it as a table.
 */
#include "UnitValuationReport.h"

#include "BandLayout.h"
#include "Dates.h"
#include "Folders.h"
#include "Format.h"
#include "HtmlWriter.h"
#include "ReportArchive.h"
#include "ReportColumns.h"
#include "ReportFrame.h"
#include "Version.h"

#include <QDir>

#include <memory>

using namespace pell::report;

namespace {

// ------------------------------------------------------------ fonts and rows

const FontStyle kBody{QStringLiteral("Arial"), 10};
const FontStyle kBold{QStringLiteral("Arial"), 10, true};
const FontStyle kItalic{QStringLiteral("Arial"), 10, false, true};
const FontStyle kTitle{QStringLiteral("Arial"), 12, true};

// Height in millimetres of every list and summary row. The summary band's height and row positions
// are multiples of it.
constexpr double kRowHeight = 5;
constexpr double kPageWidth = 185;  // A4 inside its margins

// The style shared by every detail row and totals row: the body font with a 5 mm minimum height.
RowStyle rowStyle()
{
    RowStyle style;
    style.font = kBody;
    style.minHeightMm = kRowHeight;
    return style;
}

// Headings use a 6 mm line, which memberHeadings narrows to 5.5 mm for its two lines.
HeadingStyle headingStyle()
{
    HeadingStyle style;
    style.font = kBody;
    style.lineMm = 6;
    return style;
}

// A missing percentage prints as an empty cell; any other value uses the grouped money format.
QString percent(const std::optional<double>& v) { return v ? pell::usrMoneyGrouped(*v) : QString(); }

// The first column of every list has no heading, and its text wraps within the given width.
ColumnPlan nameColumn(double widthMm)
{
    return ColumnPlan::wrapped(widthMm, {}, 25);
}

// ------------------------------------------------------------ lists

PrintedList printedList(const QString& title, const std::vector<ColumnPlan>& plans, std::vector<QStringList> rows,
                        const QStringList& totals)
{
    // Every list is sized with the body font to fit the printable page width.
    return PrintedList::sized(title, plans, std::move(rows), totals, kBody, kBody, kPageWidth);
}

// The section of a list: its title, headings, rows and totals (none for an
// empty list).
Section listSection(const std::shared_ptr<const PrintedList>& list,
                    std::function<Band()> columnHeader = {})
{
    Section s;
    s.rowCount = int(list->rows.size());
    // Each callback captures the shared list by value, so the rows outlive the function that built
    // them for as long as the section is kept.
    s.header = [list] { return sectionTitle(list->title, kBold, 120); };
    // A caller's heading band replaces the list's own headings; only the members' list supplies
    // one.
    s.columnHeader = columnHeader ? std::move(columnHeader) : [list] { return list->columns.headings(headingStyle()); };
    s.detail = [list](int r) { return list->columns.row(list->rows[size_t(r)], rowStyle()); };
    s.footer = [list] {
        // An empty list still prints a totals band, but with no texts, so it shows no zero totals.
        return list->columns.totals(list->rows.empty() ? QStringList() : list->totals, rowStyle());
    };
    return s;
}

std::shared_ptr<const PrintedList> salesList(const UnitValuationData& d)
{
    using namespace pell;
    std::vector<QStringList> rows;
    // Each sale gives eight cells, one per column, in the order of the plans below.
    for (const SaleLine& l : d.sales)
        rows.push_back({l.name, usrShareCount(l.unitsSold), usrShortDate(l.date), usrPence(l.averageCost),
                        usrMoneySigned(l.totalCost), usrPence(l.salePrice), usrMoneySigned(l.netReturn),
                        usrMoneySigned(l.profit)});
    // Units, date and the two per-unit prices get no total, so their cells in the totals row are
    // empty.
    const SaleLine& t = d.salesTotal;
    return std::make_shared<const PrintedList>(printedList(
        QStringLiteral("Investments Sold"),
        {nameColumn(44), ColumnPlan::figure(17, {QStringLiteral("Units Sold")}),
         ColumnPlan::date(21, {QStringLiteral("Date Sold")}), ColumnPlan::figure(19, {QStringLiteral("Av.Cost (p)")}),
         ColumnPlan::figure(22, {QStringLiteral("Total Cost")}),
         ColumnPlan::figure(19, {QStringLiteral("Sold At (p)")}),
         ColumnPlan::figure(22, {QStringLiteral("Net Return")}),
         ColumnPlan::figure(21, {QStringLiteral("Profit/Loss")})},
        std::move(rows),
        {QString(), QString(), QString(), QString(), usrMoneySigned(t.totalCost), QString(),
         usrMoneySigned(t.netReturn), usrMoneySigned(t.profit)}));
}

std::shared_ptr<const PrintedList> assetsList(const UnitValuationData& d)
{
    using namespace pell;
    std::vector<QStringList> rows;
    for (const AssetLine& l : d.assets)
        rows.push_back({l.name, usrShareCount(l.holding), usrShortDate(l.lastBought), usrPence(l.averageCost),
                        usrMoneySigned(l.totalCost), usrPence(l.price), usrMoneySigned(l.valueNow),
                        usrMoneySigned(l.gain), percent(l.percent)});
    const AssetLine& t = d.assetsTotal;
    return std::make_shared<const PrintedList>(printedList(
        QStringLiteral("Value of Assets"),
        {nameColumn(34), ColumnPlan::figure(16, {QStringLiteral("Holding")}),
         ColumnPlan::date(23, {QStringLiteral("Last Bought")}), ColumnPlan::figure(21, {QStringLiteral("Av.Cost (p)")}),
         ColumnPlan::figure(21, {QStringLiteral("Total Cost")}), ColumnPlan::figure(17, {QStringLiteral("Price (p)")}),
         ColumnPlan::figure(21, {QStringLiteral("Value Now")}), ColumnPlan::figure(20, {QStringLiteral("Gain/Loss")}),
         ColumnPlan::figure(12, {QStringLiteral("%")})},
        std::move(rows),
        {QString(), QString(), QString(), QString(), usrMoneySigned(t.totalCost), QString(), usrMoneySigned(t.valueNow),
         usrMoneySigned(t.gain)}));
}

std::shared_ptr<const PrintedList> dividendsList(const UnitValuationData& d)
{
    using namespace pell;
    std::vector<QStringList> rows;
    for (const DividendLine& l : d.dividends)
        rows.push_back({l.name, usrShortDate(l.date), usrMoneySigned(l.amount)});
    // Three columns with a wide name column. Only the amount is totalled.
    return std::make_shared<const PrintedList>(
        printedList(QStringLiteral("Dividends Received"),
                    {nameColumn(60), ColumnPlan::date(21, {QStringLiteral("Date")}),
                     ColumnPlan::figure(22, {QStringLiteral("Amount")})},
                    std::move(rows), {QString(), QString(), usrMoneySigned(d.dividendsTotal.amount)}));
}

std::shared_ptr<const PrintedList> membersList(const UnitValuationData& d)
{
    using namespace pell;
    std::vector<QStringList> rows;
    for (const MemberLine& l : d.members)
        rows.push_back({l.fullName, usrMoneySigned(l.subs), usrUnits(l.units), usrMoneySigned(l.value),
                        usrMoneySigned(l.cashDue), usrMoneySigned(l.cashPaid), usrMoneySigned(l.profit),
                        percent(l.percent)});
    const MemberLine& t = d.membersTotal;
    return std::make_shared<const PrintedList>(printedList(
        QStringLiteral("Members Details"),
        {nameColumn(45), ColumnPlan::figure(22, {QStringLiteral("Subs to Date")}),
         ColumnPlan::figure(22, {QStringLiteral("Units Held")}),
         ColumnPlan::figure(22, {QStringLiteral("Current"), QStringLiteral("Value")}),
         ColumnPlan::figure(19, {QStringLiteral("Due")}), ColumnPlan::figure(19, {QStringLiteral("Paid")}),
         ColumnPlan::figure(22, {QStringLiteral("Profit/Loss")}), ColumnPlan::figure(14, {QStringLiteral("%")})},
        std::move(rows),
        {QString(), usrMoneySigned(t.subs), usrUnits(t.units), usrMoneySigned(t.value), usrMoneySigned(t.cashDue),
         usrMoneySigned(t.cashPaid), usrMoneySigned(t.profit)}));
}

// The members' headings: "Current" over "Value", and "Withdrawals" over
// both of its columns, "Due" and "Paid". Their two lines are a little closer
// than a list's single line.
std::function<Band()> memberHeadings(const std::shared_ptr<const PrintedList>& list)
{
    return [list] {
        HeadingStyle style = headingStyle();
        style.lineMm = 5.5;
        const ColumnSet& c = list->columns;
        Band band = c.headings(style, 2);
        // Columns 4 and 5 are Due and Paid, so the Withdrawals caption spans from the left edge of
        // Due to the right edge of Paid, on the first heading line.
        const double left = c[4].x;
        const double right = c[5].right();
        band.text({left, 0, right - left, style.lineMm}, QStringLiteral("Withdrawals"), kBody,
                  Qt::AlignHCenter | Qt::AlignBottom);
        // A thin rule just below the caption, inset from both ends, marks the two columns it
        // covers.
        band.line(left + 3, style.lineMm + 0.25, right - 1, style.lineMm + 0.25, 0.15);
        return band;
    };
}

// ------------------------------------------------------------ summary

// The valuation summary: four columns of label and value that lead from the
// ledgers and the counted cash to the net assets and the unit value. A "+"
// or "-" after a value says it is added to or taken from its column's
// result, which a rule separates from the figures above it. The columns are
// sized like a list's, so a figure of any size stands whole.
Band summaryBlock(const UnitValuationData& d, const UnitValuationOptions& o)
{
    using namespace pell;
    const ValuationTotals& g = d.totals;
    // The first column's Total. For example, a dealing balance of 100 and an admin balance of 50
    // give 150.
    const double ledgerTotal = o.dealingBalance + o.adminBalance;
    const QString cashLabel = o.useLedgerCash ? QStringLiteral("Ledger Balance") : QStringLiteral("Total Cash");
    // useLedgerCash swaps only the third column's top figure, from Wizglo's total cash to the
    // ledger total; every other figure stays the same.
    const QString cashValue = o.useLedgerCash ? usrMoneyGrouped(ledgerTotal) : usrMoneyGrouped(g.totalCash);
    // Label, value and mark of each of the four columns, row by row.
    const std::vector<QStringList> rows{
        {QString(), QString(), QString(), QStringLiteral("Bank"), usrMoneySigned(g.bankCash), QString(), cashLabel,
         cashValue, QString(), QStringLiteral("Gross Assets"), usrMoneySigned(g.grossAssets)},
        {QStringLiteral("Dealing"), usrMoneyGrouped(o.dealingBalance), QString(), QStringLiteral("Broker"),
         usrMoneySigned(g.brokerCash), QString(), QStringLiteral("Investments"), usrMoneySigned(g.portfolioValue),
         QStringLiteral("+"), QStringLiteral("Total No. Units"), usrUnits(g.unitsHeld)},
        {QStringLiteral("Admin"), usrMoneyGrouped(o.adminBalance), QStringLiteral("+"), QStringLiteral("Other"),
         usrMoneySigned(g.otherCash), QStringLiteral("+"), QStringLiteral("Withdrawals Due"),
         usrMoneySigned(g.withdrawalsDue), QStringLiteral("-"), QStringLiteral("Unit Value"),
         usrUnitValuePence(g.unitValue)},
        {QStringLiteral("Total"), usrMoneyGrouped(ledgerTotal), QString(), QStringLiteral("Total"),
         usrMoneySigned(g.totalCash), QString(), QStringLiteral("Net Assets"), usrMoneySigned(g.netAssets), QString(),
         QStringLiteral("Valuation Date"), usrShortDate(g.valuationDate)},
    };
    // Label columns set only a width, and the fourth column's labels are bold.
    const auto label = [](double width, bool bold = false) {
        ColumnPlan plan;
        plan.widthMm = width;
        if (bold)
            plan.font = kBold;
        return plan;
    };
    // The narrow "+"/"-" column closes each of the first three groups, and its gap after it
    // separates one group from the next.
    const auto mark = [](double gapAfter) {
        ColumnPlan plan;
        plan.widthMm = 4;
        plan.gapAfterMm = gapAfter;
        return plan;
    };
    // Each row holds eleven cells: label, value and mark for three columns, then label and value
    // for the fourth. The widths are fitted to these texts.
    const ColumnSet c = ColumnSet::sized(
        {label(14), ColumnPlan::figure(23, {}), mark(2), label(13), ColumnPlan::figure(23, {}), mark(2), label(27),
         ColumnPlan::figure(23, {}), mark(1), label(26.5, true), ColumnPlan::figure(18.8, {})},
        textsByColumn(rows), kBody, kBody, kPageWidth);
    constexpr double kTop = 10;  // under the block's title and rule

    // Title area, four rows and a small margin: 10 + 4 × 5 + 3 = 33 mm.
    Band band(kTop + 4 * kRowHeight + 3);
    band.text({0, 1, 80, 6}, QStringLiteral("Valuation Summary"), kBold);
    band.line(0, 7.5, c.right(), 7.5);
    // The first column's top row is empty, and this caption is drawn across its label and value
    // instead.
    band.text({c[0].x, kTop, c[1].right() - c[0].x, kRowHeight}, QStringLiteral("Ledger Balances"), kItalic);
    for (size_t r = 0; r < rows.size(); ++r) {
        // The last row sits a little lower to leave room for the rules.
        const double y = kTop + double(r) * kRowHeight + (r == 3 ? 1.5 : 0);
        for (ReportItem item : c.row(rows[r], rowStyle()).items) {
            // Each row is laid out from the origin, so it is moved down to its own line.
            translateItem(item, 0, y);
            band.items.push_back(std::move(item));
        }
    }
    // The rules over the results of the first three columns.
    const double ruleY = kTop + 3 * kRowHeight + 0.75;
    for (size_t value : {1, 4, 7})
        band.line(c[value - 1].right() + 2, ruleY, c[value].right(), ruleY);
    return band;
}

}  // namespace

ReportDocument usrLayoutUnitValuation(const UnitValuationData& data, const UnitValuationOptions& options,
                                      const QDate& printed)
{
    BandReport report;
    FrameStyle frame;
    frame.margin = kItalic;
    frame.title = kTitle;
    frame.note = kItalic;
    frame.vertical = Qt::AlignVCenter;
    frame.topLineMm = 7;
    frame.gapBelowHeaderMm = 2;
    frame.footerMm = 7;
    frame.footerRuleMm = 1;
    frame.footerRuleWidthMm = 0.15;
    frame.footerTextTopMm = 1.5;
    frame.footerTextMm = 5.5;
    // The page frame carries the report title, the printing date, the club name, the signature and
    // the caller's note lines.
    applyPageFrame(report,
                   {kUnitValuationTitle, usrShortDate(printed), data.clubName, usrReportSignature(), options.note},
                   frame);

    // Each list is built once and shared by its section and by the document's table.
    const auto sales = salesList(data);
    const auto assets = assetsList(data);
    const auto dividends = dividendsList(data);
    const auto members = membersList(data);

    report.sections.push_back(listSection(sales));
    Section assetsSection = listSection(assets);
    // The summary block follows the assets' totals and stays with them.
    assetsSection.footer = [assets, summary = summaryBlock(data, options)] {
        Band band = assets->columns.totals(assets->rows.empty() ? QStringList() : assets->totals, rowStyle());
        // The summary starts 3 mm below the totals row.
        const double top = band.height + 3;
        for (ReportItem item : summary.items) {
            translateItem(item, 0, top);
            band.items.push_back(std::move(item));
        }
        // The footer's height grows to cover the summary, so the layout keeps both together.
        band.height = top + summary.height;
        return band;
    };
    report.sections.push_back(std::move(assetsSection));
    report.sections.push_back(listSection(dividends));
    report.sections.push_back(listSection(members, memberHeadings(members)));

    ReportDocument document = layoutReport(report);
    // The document also carries the same four lists as a table, alongside the printed bands.
    document.table = tableOf({sales.get(), assets.get(), dividends.get(), members.get()});
    return document;
}

QString usrUnitValuationArchivePath()
{
    return usrAddSlash(folders().reports) + QStringLiteral("UnitVal.raf");
}

QString usrUnitValuationWebPath()
{
    return usrAddSlash(folders().reports) + QStringLiteral("UnitVal.html");
}

void usrArchiveUnitValuation(const ReportDocument& document)
{
    // The reports folder is created if it is missing, before either file is written there.
    QDir().mkpath(folders().reports);
    writeReportHtml(document, usrUnitValuationWebPath());
    writeReportArchive(document, usrUnitValuationArchivePath());
}
