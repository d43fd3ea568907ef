/*
 * Lays out a ledger report as pages. The income list and the expenditure list each become a
 * section with a title, column headings, one detail row per entry and a footer, and a balance band
 * closes the report. ledgerList formats each list's texts and sizes its columns once, into a
 * shared LedgerList. The section's lambdas capture that LedgerList and build their bands from the
 * same texts whenever the layout asks for them. usrLayoutLedgerReport reads the printable width
 * only after applying the page frame, and attaches both printed lists as the document's table once
 * layout is done.
 */
#include "ledgers/LedgerReport.h"

#include "BandLayout.h"
#include "Format.h"
#include "ReportColumns.h"
#include "ReportFrame.h"
#include "Version.h"

#include <memory>

using namespace pell::report;

namespace {

const FontStyle kBody{QStringLiteral("Arial"), 9};
const FontStyle kBold{QStringLiteral("Arial"), 9, true};
const FontStyle kSectionFont{QStringLiteral("Arial"), 11, true};

constexpr double kRowHeight = 4.5;
// A rule is drawn under every fifth row of a page (see RowBlocks in listSection).
constexpr int kRowsPerBlock = 5;

struct ListHeadings {
    QString title;      // "Income", "Expenses"
    QString totalText;  // "Total Income For Period"
    std::vector<std::pair<const char*, const char*>> columns;  // upper and lower heading lines
};

// The figure headings must follow the order of each entry's columns, because ledgerList prints
// heading i over entry.columns[i]. Dealing income has five figure columns; admin income and either
// ledger's expenditure have three.
ListHeadings headingsOf(Ledger ledger, EntrySide side)
{
    if (side == EntrySide::Income) {
        ListHeadings h{QStringLiteral("Income"), QStringLiteral("Total Income For Period"), {}};
        if (ledger == Ledger::Dealing)
            h.columns = {{"Sale of", "Investment"}, {"Dividend", "Received"}, {"Interest", "Received"},
                         {"Subs", "Received"},      {"Other", "Income"}};
        else
            h.columns = {{"", "Members"}, {"", "Bank"}, {"", "Other"}};
        return h;
    }
    ListHeadings h{QStringLiteral("Expenses"), QStringLiteral("Total Expenditure For Period"), {}};
    if (ledger == Ledger::Dealing)
        h.columns = {{"Investment", "Purchased"}, {"Member", "Refund"}, {"Other", "Expenses"}};
    else
        h.columns = {{"", "Post/Phones"}, {"", "Stat/Print"}, {"", "Other"}};
    return h;
}

// An empty upper line gives a one-line heading: {"", "Bank"} becomes ["Bank"], while {"Sale of",
// "Investment"} becomes two lines.
QStringList headingLines(const char* upper, const char* lower)
{
    return *upper ? QStringList{QString::fromLatin1(upper), QString::fromLatin1(lower)}
                  : QStringList{QString::fromLatin1(lower)};
}

// A list as printed: its rows, its column totals, and under them the side's
// total beside its caption; the columns sized for all of them.
struct LedgerList {
    PrintedList printed;
    QStringList sideTotal;  // the caption in the title column, the figure in the last
};

// A 18 mm date column and a wrapped description column come first, then one 20 mm figure column
// per heading. An entry's empty amount prints as a blank cell.
std::shared_ptr<const LedgerList> ledgerList(Ledger ledger, EntrySide side, const LedgerReportList& list,
                                             double widthMm)
{
    const ListHeadings h = headingsOf(ledger, side);
    std::vector<ColumnPlan> plans{ColumnPlan::date(18, {QStringLiteral("Date")}),
                                  ColumnPlan::wrapped(60, {QStringLiteral("Item Description")}, 30, 2)};
    for (const auto& [upper, lower] : h.columns)
        plans.push_back(ColumnPlan::figure(20, headingLines(upper, lower)));

    std::vector<QStringList> rows;
    for (const LedgerEntry& entry : list.entries) {
        QStringList texts{pell::usrFormatDate(u"dd.mm.yyyy", entry.date), entry.title};
        for (const std::optional<double>& amount : entry.columns)
            texts << (amount ? pell::usrMoneySigned(*amount) : QString());
        rows.push_back(texts);
    }
    // Two blank cells sit under the date and the description, so each total lines up with its
    // figure column.
    QStringList totals{QString(), QString()};
    for (double total : list.columnTotals)
        totals << pell::usrMoneySigned(total);
    // For three figure columns this gives ["", caption, "", "", figure]: the loop adds one blank
    // for every figure column but the last.
    QStringList sideTotal{QString(), h.totalText};
    for (size_t c = 1; c < h.columns.size(); ++c)
        sideTotal << QString();
    sideTotal << pell::usrMoneySigned(list.total);

    // The rows are copied here, so they can be moved into the result below. The columns are sized
    // over the rows, the totals and the side's total, so the widest text of any of them fits.
    std::vector<QStringList> all = rows;
    all.push_back(totals);
    all.push_back(sideTotal);
    auto result = std::make_shared<LedgerList>();
    result->printed.title = h.title;
    result->printed.columns = ColumnSet::sized(plans, textsByColumn(all), kBody, kBold, widthMm);
    result->printed.rows = std::move(rows);
    result->printed.totals = totals;
    result->sideTotal = sideTotal;
    return result;
}

Section listSection(const std::shared_ptr<const LedgerList>& list)
{
    Section s;
    s.rowCount = int(list->printed.rows.size());
    // Each lambda holds the shared list, which keeps it alive for as long as the layout keeps the
    // section.
    s.header = [list] { return sectionTitle(list->printed.title, kSectionFont, 120); };
    s.columnHeader = [list] { return list->printed.columns.headings(listHeadingStyle(kBold), 2); };
    s.detail = [list](int r) { return list->printed.columns.row(list->printed.rows[size_t(r)], listRowStyle(kBody, kRowHeight)); };
    // The column totals, then the side's total under them. The rule above the
    // totals is the five-row rule's (none when the last block is ruled).
    s.footer = [list] {
        const ColumnSet& columns = list->printed.columns;
        Band band = columns.totals(list->printed.totals, listRowStyle(kBold, kRowHeight), false);
        const Band side = columns.row(list->sideTotal, listRowStyle(kBold, kRowHeight));
        // Each item is copied, then moved down under the totals with a 1 mm gap: for a 4.5 mm
        // totals band the side's items shift by 5.5 mm.
        for (ReportItem item : side.items) {
            translateItem(item, 0, band.height + 1);
            band.items.push_back(item);
        }
        band.height += side.height + 1;
        return band;
    };
    // The five-row rules run from the left to the columns' right edge.
    s.blocks = RowBlocks{kRowsPerBlock, list->printed.columns.right(), 0.1};
    return s;
}

// "Balance Of Income / Expenditure", "Balance Brought Forward", a "+" and a
// rule, and "Balance Carried Forward", the figures right-aligned at the
// right of the page.
Band balanceBlock(const LedgerSummary& summary, double widthMm)
{
    const double lineMm = 5.5;
    const double figureWidth = 35;
    // For a printable width of 190 the figures start at 155 and the captions at 75.
    const double figureX = widthMm - figureWidth;
    const double captionX = figureX - 80;
    Band band(6 + 4 * lineMm);
    double y = 6;
    const auto line = [&](const QString& caption, double figure) {
        band.text({captionX, y, 78, lineMm}, caption, kBold);
        band.text({figureX, y, figureWidth - 1, lineMm}, pell::usrMoneyGrouped(figure), kBody,
                  Qt::AlignRight | Qt::AlignVCenter);
        y += lineMm;
    };
    line(QStringLiteral("Balance Of Income / Expenditure"), summary.net);
    line(QStringLiteral("Balance Brought Forward"), summary.broughtForward);
    // By now y has passed the brought-forward line, so y - lineMm puts the "+" on that line, 6 mm
    // left of its figure.
    band.text({figureX - 6, y - lineMm, 5, lineMm}, QStringLiteral("+"), kBold, Qt::AlignCenter);
    band.line(figureX, y + 0.5, widthMm, y + 0.5, 0.2);
    y += 1.5;
    line(QStringLiteral("Balance Carried Forward"), summary.carriedForward);
    // The final height is 6 + 5.5 + 5.5 + 1.5 + 5.5 + 1 = 25, which replaces the estimate the band
    // was made with.
    band.height = y + 1;
    return band;
}

}  // namespace

ReportDocument usrLayoutLedgerReport(const LedgerReportData& data, const QDate& printed)
{
    BandReport report;
    const QString title = usrLedgerReportTitle(data.ledger, data.from, data.to);
    applyPageFrame(report, {title, pell::usrFormatDate(u"dd/mm/yyyy", printed), data.clubName, usrReportSignature(), {}});
    report.title = title;
    const double width = report.page.printableWidth();

    const auto income = ledgerList(data.ledger, EntrySide::Income, data.income, width);
    const auto expenditure = ledgerList(data.ledger, EntrySide::Expenditure, data.expenditure, width);
    report.sections.push_back(listSection(income));
    report.sections.push_back(listSection(expenditure));
    const LedgerSummary summary = data.summary;
    // The summary is captured by value, so the band does not depend on data outliving this call.
    report.summary = [summary, width] { return balanceBlock(summary, width); };

    ReportDocument document = layoutReport(report);
    // The table holds the income list, then the expenditure list.
    document.table = tableOf({&income->printed, &expenditure->printed});
    return document;
}

ReportDocument usrLedgerReport(ClubDatabase& database, Ledger ledger, const QDate& from, const QDate& to,
                               const QDate& printed)
{
    return usrLayoutLedgerReport(usrReadLedgerReport(database, ledger, from, to), printed);
}
