/*
 * Lays out the three portfolio reports as band reports. Each layout frames a page, turns its data
 * into rows of formatted texts under ColumnPlans, wraps them in a PrintedList and adds Sections
 * whose callbacks draw the title, the column headings and each row from that list. layoutReport
 * builds the pages from the sections, and the list or lists passed to tableOf also fill the
 * document's table. The lists are held by shared_ptr because the section lambdas capture them. The
 * single-asset report stacks a status block under every page header. The dealings report adds a
 * totals footer and five-row blocks to each list, and a summary of counts at the end.
 */
#include "portfolio/AssetReports.h"

#include "BandLayout.h"
#include "Dates.h"
#include "Format.h"
#include "ReportColumns.h"
#include "ReportFrame.h"
#include "Version.h"

#include <memory>

using namespace pell::report;

namespace {

// Body text and headings use one face and size; section titles are larger and bold.
const FontStyle kBody{QStringLiteral("Arial"), 9};
const FontStyle kBold{QStringLiteral("Arial"), 9, true};
const FontStyle kSectionFont{QStringLiteral("Arial"), 11, true};

// Every list row uses this height, so all lists share one row pitch. The dealings lists group
// their rows in blocks of kRowsPerBlock.
constexpr double kRowHeight = 4.5;
constexpr int kRowsPerBlock = 5;

QStringList lines(const char* upper, const char* lower = nullptr)
{
    // One or two heading lines, depending on whether lower is given.
    return lower ? QStringList{QString::fromLatin1(upper), QString::fromLatin1(lower)}
                 : QStringList{QString::fromLatin1(upper)};
}

// A column followed by a little blank space, where a left-aligned text comes
// next and would otherwise run on from it ("05/01/2024Purchase").
ColumnPlan spaced(ColumnPlan plan, double gapMm = 2.5)
{
    // The gap is a plan setting; the caller's plan is copied, changed and returned.
    plan.gapAfterMm = gapMm;
    return plan;
}

BandReport framed(const QString& title, const QString& clubName, const QDate& printed, Orientation orientation)
{
    // The orientation is set before applyPageFrame, which gets the title, the print date as
    // dd/mm/yyyy, the club name and the signature.
    BandReport report;
    report.page.orientation = orientation;
    applyPageFrame(report, {title, pell::usrFormatDate(u"dd/mm/yyyy", printed), clubName, usrReportSignature(), {}});
    report.title = title;
    return report;
}

// A list under its column headings, each row a band of its texts.
Section listSection(const std::shared_ptr<const PrintedList>& list, int headingLines)
{
    Section s;
    // rowCount is how many rows the list holds; detail receives r as an index into list->rows.
    s.rowCount = int(list->rows.size());
    // A list with an empty title gets no section header; the all-assets list is built this way.
    if (!list->title.isEmpty())
        s.header = [list] { return sectionTitle(list->title, kSectionFont, list->columns.right()); };
    s.columnHeader = [list, headingLines] { return list->columns.headings(listHeadingStyle(kBold), headingLines); };
    // The lambda captures the shared_ptr, which keeps the list alive for as long as the section's
    // callbacks exist.
    s.detail = [list](int r) { return list->columns.row(list->rows[size_t(r)], listRowStyle(kBody, kRowHeight)); };
    return s;
}

// ------------------------------------------------------------ all assets

ReportDocument layoutAll(const AllAssetsData& data, const QDate& printed)
{
    BandReport report = framed(QStringLiteral("Club Assets"), data.clubName, printed, Orientation::Portrait);
    const std::vector<ColumnPlan> plans{
        ColumnPlan::wrapped(50, lines("Investment"), 30, 2), spaced(ColumnPlan::figure(18, lines("No. Held")), 2),
        ColumnPlan::date(18, lines("Last", "Purchase")),      ColumnPlan::figure(18, lines("Average", "Cost (p)")),
        ColumnPlan::figure(20, lines("Gross Cost")),          ColumnPlan::figure(18, lines("Price", "Now (p)")),
        ColumnPlan::figure(20, lines("Value Now")),           ColumnPlan::figure(20, lines("Gain/Loss"))};
    std::vector<QStringList> rows;
    for (const ShareRecord& share : data.shares)
        rows.push_back({share.name, pell::usrShareCount(share.held), usrShortDate(share.lastBought),
                        pell::usrPence(share.averageCost), pell::usrMoneySigned(share.totalCost),
                        pell::usrPence(share.priceNow), pell::usrMoneySigned(share.valueNow),
                        pell::usrMoneySigned(share.gain)});
    const auto list = std::make_shared<const PrintedList>(
        PrintedList::sized(QString(), plans, std::move(rows), {}, kBody, kBold, report.page.printableWidth()));
    report.sections.push_back(listSection(list, 2));
    ReportDocument document = layoutReport(report);
    // tableOf reads the same list that is printed, so the table holds the printed texts.
    document.table = tableOf({list.get()});
    return document;
}

// ------------------------------------------------------------ single asset

// "Status" and the share's figures, captions over their values, on top of
// every page.
Band statusBlock(const ShareRecord& share, double widthMm)
{
    // The first field, the share's name, gets a wide wrapped column; the other six each get a
    // figure column of width 28.
    const std::vector<std::pair<QString, QString>> fields{
        {QStringLiteral("Share"), share.name},
        {QStringLiteral("Holding"), pell::usrShareCount(share.held)},
        {QStringLiteral("Av. Cost (p)"), pell::usrPence(share.averageCost)},
        {QStringLiteral("Price Now (p)"), pell::usrPence(share.priceNow)},
        {QStringLiteral("Total Cost"), pell::usrMoneySigned(share.totalCost)},
        {QStringLiteral("Value Now"), pell::usrMoneySigned(share.valueNow)},
        {QStringLiteral("Gain/Loss"), pell::usrMoneySigned(share.gain)}};
    std::vector<ColumnPlan> plans{ColumnPlan::wrapped(70, {fields[0].first}, 40, 2)};
    QStringList values{fields[0].second};
    for (size_t f = 1; f < fields.size(); ++f) {
        plans.push_back(ColumnPlan::figure(28, {fields[f].first}));
        values << fields[f].second;
    }
    // Sized from the one row of values.
    const ColumnSet columns = ColumnSet::sized(plans, textsByColumn({values}), kBody, kBold, widthMm);
    Band band = sectionTitle(QStringLiteral("Status"), kSectionFont, widthMm);
    // Appends a part under what the band already holds: each item is moved down by the band's
    // current height, then the height grows by the part's. The order of the calls is therefore the
    // stacking order: title, then headings, then values.
    const auto append = [&band](const Band& part) {
        for (ReportItem item : part.items) {
            translateItem(item, 0, band.height);
            band.items.push_back(item);
        }
        band.height += part.height;
    };
    append(columns.headings(listHeadingStyle(kBold)));
    append(columns.row(values, listRowStyle(kBody, kRowHeight)));
    // Adds 3 of blank space under the values.
    band.height += 3;
    return band;
}

ReportDocument layoutSingle(const SingleAssetData& data, const QDate& printed)
{
    BandReport report = framed(QStringLiteral("Single Asset"), data.clubName, printed, Orientation::Landscape);
    const double width = report.page.printableWidth();
    // The frame's header is copied before it is replaced, so the new header can draw it first and
    // then the status block below it.
    const auto frameHeader = report.pageHeader;
    // Built once and copied into the header lambda, so every page repeats the same figures.
    const Band status = statusBlock(data.share, width);
    report.pageHeader = [frameHeader, status](const PageInfo& page) {
        Band band = frameHeader(page);
        for (ReportItem item : status.items) {
            translateItem(item, 0, band.height);
            band.items.push_back(item);
        }
        band.height += status.height;
        return band;
    };

    // Eleven columns. The Tax Credit column gets a gap of 4 before the left-aligned Reorg Ratio
    // text.
    const std::vector<ColumnPlan> plans{
        spaced(ColumnPlan::date(18, lines("Date"))),   ColumnPlan::wrapped(24, lines("Type"), 20, 1),
        ColumnPlan::figure(22, lines("No.Bought", "Extra")), ColumnPlan::figure(20, lines("Price (p)")),
        ColumnPlan::figure(22, lines("Gross Cost")),   ColumnPlan::figure(20, lines("No.Sold")),
        ColumnPlan::figure(20, lines("Price (p)")),    ColumnPlan::figure(22, lines("Net Return")),
        ColumnPlan::figure(20, lines("Dividend")),     spaced(ColumnPlan::figure(20, lines("Tax Credit")), 4),
        ColumnPlan::wrapped(24, lines("Reorg Ratio"), 18)};
    // A column that the row's kind does not use stays blank rather than showing zero.
    const auto money = [](bool shown, double value) { return shown ? pell::usrMoneySigned(value) : QString(); };
    std::vector<QStringList> rows;
    for (const AssetReportRow& printedRow : data.rows) {
        const ShareTransaction& r = printedRow.row;
        const bool bought = r.type == shh::kPurchase || r.type == shh::kRightsIssue;
        const bool sold = r.type == shh::kSale;
        const bool dividend = r.type == shh::kDividend;
        // Split/consolidation and bonus rows show their extra shares but no price or cost, as in
        // the history grid.
        const bool extra = bought || r.type == shh::kSplitConsolidation || r.type == shh::kBonusIssue;
        rows.push_back({usrShortDate(r.date), printedRow.typeLabel, extra ? pell::usrShareCount(r.numBought) : QString(),
                        bought ? pell::usrPence(r.shareCost) : QString(), money(bought, r.totCost),
                        sold ? pell::usrShareCount(r.numSold) : QString(), sold ? pell::usrPence(r.salePrice) : QString(),
                        money(sold, r.saleAmount), money(dividend, r.dividend), money(dividend, r.taxCredit),
                        printedRow.ratioText});
    }
    const auto list = std::make_shared<const PrintedList>(
        PrintedList::sized(QStringLiteral("Transactions"), plans, std::move(rows), {}, kBody, kBold, width));
    Section transactions = listSection(list, 2);
    // The heading goes with the column headings, on every page the list runs on.
    transactions.header = {};
    // The title is stacked over the two-line headings with the same move-down-and-grow step as
    // statusBlock.
    transactions.columnHeader = [list, width] {
        Band band = sectionTitle(list->title, kSectionFont, width);
        const Band headings = list->columns.headings(listHeadingStyle(kBold), 2);
        for (ReportItem item : headings.items) {
            translateItem(item, 0, band.height);
            band.items.push_back(item);
        }
        band.height += headings.height;
        return band;
    };
    report.sections.push_back(transactions);

    // The notes wrap across the page and may run on to the next.
    const auto notes = std::make_shared<const PrintedList>(PrintedList::sized(
        QStringLiteral("Notes"), {ColumnPlan::wrapped(width, {}, 40)}, {{data.share.notes}}, {}, kBody, kBold, width));
    Section notesSection;
    notesSection.rowCount = 1;
    notesSection.header = [notes, width] { return sectionTitle(notes->title, kSectionFont, width); };
    // rowCount is 1, so the index is ignored and row 0 is always drawn.
    notesSection.detail = [notes](int) { return notes->columns.row(notes->rows[0], listRowStyle(kBody, kRowHeight)); };
    report.sections.push_back(notesSection);

    ReportDocument document = layoutReport(report);
    // Only the transactions list goes into the table, not the notes.
    document.table = tableOf({list.get()});
    return document;
}

// ------------------------------------------------------------ dealings

Section dealingSection(const std::shared_ptr<const PrintedList>& list)
{
    Section s = listSection(list, 2);
    // The footer prints the list's totals row in bold under the last row.
    s.footer = [list] { return list->columns.totals(list->totals, listRowStyle(kBold, kRowHeight), false); };
    // Rows are grouped five at a time in blocks as wide as the list.
    s.blocks = RowBlocks{kRowsPerBlock, list->columns.right(), 0.1};
    return s;
}

std::shared_ptr<const PrintedList> dealingList(const QString& title, const std::vector<ColumnPlan>& columns,
                                               std::vector<QStringList> rows, QStringList totals, double width)
{
    // Every dealings list begins with Date and Investment. The caller's columns follow, so each
    // totals list must begin with two blanks to line up.
    std::vector<ColumnPlan> plans{spaced(ColumnPlan::date(18, lines("Date"))),
                                  ColumnPlan::wrapped(45, lines("Investment"), 28, 1)};
    plans.insert(plans.end(), columns.begin(), columns.end());
    return std::make_shared<const PrintedList>(
        PrintedList::sized(title, plans, std::move(rows), std::move(totals), kBody, kBold, width));
}

QStringList leading(const AssetReportRow& row)
{
    return {usrShortDate(row.row.date), row.row.shareName};
}

// "Sales in period :" and the others, each with its list's row count.
Band countsBlock(const DealingsData& data)
{
    const double lineMm = 5;
    // The height is a top margin of 4 plus three lines of 5, and y starts at the same margin. Each
    // count is right-aligned in a box just to the right of its caption.
    Band band(4 + 3 * lineMm);
    double y = 4;
    for (const auto& [caption, count] :
         {std::pair{QStringLiteral("Sales in period :"), data.sales.size()},
          std::pair{QStringLiteral("Purchases in period :"), data.purchases.size()},
          std::pair{QStringLiteral("Dividends in period :"), data.dividends.size()}}) {
        band.text({0, y, 45, lineMm}, caption, kBold);
        band.text({46, y, 20, lineMm}, QString::number(count), kBody, Qt::AlignRight | Qt::AlignVCenter);
        y += lineMm;
    }
    return band;
}

ReportDocument layoutDealings(const DealingsData& data, const QDate& printed)
{
    BandReport report =
        framed(usrDealingsTitle(data.from, data.to), data.clubName, printed, Orientation::Portrait);
    const double width = report.page.printableWidth();
    using pell::usrMoneySigned;

    std::vector<QStringList> sales;
    for (const AssetReportRow& r : data.sales)
        sales.push_back(leading(r) << usrMoneySigned(double(r.row.numSold)) << pell::usrPence(r.row.saleAvCost)
                                   << usrMoneySigned(r.row.saleTotCost) << pell::usrPence(r.row.salePrice)
                                   << usrMoneySigned(r.row.saleAmount) << usrMoneySigned(r.row.profit));
    const auto soldList = dealingList(
        QStringLiteral("Investments Sold"),
        {ColumnPlan::figure(18, lines("Units Sold")), ColumnPlan::figure(16, lines("Av. Cost (p)")),
         ColumnPlan::figure(18, lines("Total Cost")), ColumnPlan::figure(16, lines("Sold At (p)")),
         ColumnPlan::figure(18, lines("Net Return")), ColumnPlan::figure(18, lines("Profit/Loss"))},
        std::move(sales),
        {QString(), QString(), QString(), QString(), usrMoneySigned(data.salesTotalCost), QString(),
         usrMoneySigned(data.salesNetReturn), usrMoneySigned(data.salesProfit)},
        width);

    std::vector<QStringList> purchases;
    for (const AssetReportRow& r : data.purchases)
        purchases.push_back(leading(r) << r.typeLabel << pell::usrShareCount(r.row.numBought)
                                       << pell::usrPence(r.row.shareCost) << usrMoneySigned(r.row.totCost)
                                       << r.ratioText);
    const auto boughtList = dealingList(
        QStringLiteral("Investments Purchased"),
        {ColumnPlan::wrapped(26, lines("No.Bought/Extra"), 24, 2), ColumnPlan::figure(18, lines("Units Bought")),
         ColumnPlan::figure(18, lines("Cost (p)")), spaced(ColumnPlan::figure(20, lines("GrossCost")), 4),
         ColumnPlan::wrapped(22, lines("Reorg Ratio"), 18)},
        std::move(purchases),
        {QString(), QString(), QString(), QString(), QString(), usrMoneySigned(data.purchasesGrossCost), QString()},
        width);

    std::vector<QStringList> dividends;
    for (const AssetReportRow& r : data.dividends)
        dividends.push_back(leading(r) << usrMoneySigned(r.row.dividend) << usrMoneySigned(r.row.taxCredit));
    const auto dividendList = dealingList(
        QStringLiteral("Dividends Received"),
        {ColumnPlan::figure(20, lines("Amount")), ColumnPlan::figure(20, lines("Tax Credit"))}, std::move(dividends),
        {QString(), QString(), usrMoneySigned(data.dividendsAmount), usrMoneySigned(data.dividendsTaxCredit)}, width);

    // The sections print in this order: sold, purchased, dividends.
    for (const auto& list : {soldList, boughtList, dividendList})
        report.sections.push_back(dealingSection(list));
    // Captures a copy of data; the counts are the sizes of the three lists.
    report.summary = [data] { return countsBlock(data); };

    ReportDocument document = layoutReport(report);
    // The table's lists follow the same order as the sections.
    document.table = tableOf({soldList.get(), boughtList.get(), dividendList.get()});
    return document;
}

}  // namespace

// The public entry points pass straight to the file-local layouts.
ReportDocument usrLayoutAllAssets(const AllAssetsData& data, const QDate& printed)
{
    return layoutAll(data, printed);
}

ReportDocument usrLayoutSingleAsset(const SingleAssetData& data, const QDate& printed)
{
    return layoutSingle(data, printed);
}

ReportDocument usrLayoutClubDealings(const DealingsData& data, const QDate& printed)
{
    return layoutDealings(data, printed);
}
