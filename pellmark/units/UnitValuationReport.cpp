#include "UnitValuationReport.h"

#include "BandLayout.h"
#include "Dates.h"
#include "Folders.h"
#include "Format.h"
#include "HtmlWriter.h"
#include "ReportArchive.h"
#include "Version.h"

#include <QDir>

using namespace pell::report;

namespace {

// ------------------------------------------------------------ fonts and figures

const FontStyle kBody{QStringLiteral("Arial"), 10};
const FontStyle kBold{QStringLiteral("Arial"), 10, true};
const FontStyle kItalic{QStringLiteral("Arial"), 10, false, true};
const FontStyle kTitle{QStringLiteral("Arial"), 12, true};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

constexpr double kRowHeight = 5;
constexpr double kNoteLineHeight = 4.5;

QString amount(double v) { return pell::usrFormatFloat(u"#,0.00;-#,0.00", v); }
QString shares(qint64 v) { return pell::usrFormatFloat(u"#,0;-#,0", double(v)); }
QString unitValue(double v) { return pell::usrFormatFloat(u"#,0.0000;-#,0.0000", v); }
QString balance(double v) { return pell::usrFormatFloat(u"#,##0.00", v); }
QString percent(const std::optional<double>& v) { return v ? pell::usrFormatFloat(u"#,##0.00", *v) : QString(); }

// ------------------------------------------------------------ columns

struct Column {
    double x;
    double width;
    Qt::Alignment alignment;
};

using Columns = std::vector<Column>;

// Name first, figures after; widths in millimetres across the 185 mm of an
// A4 page inside its margins.
Columns layoutColumns(std::initializer_list<std::pair<double, Qt::Alignment>> widths)
{
    Columns columns;
    double x = 0;
    for (const auto& [width, alignment] : widths) {
        columns.push_back({x, width, alignment});
        x += width;
    }
    return columns;
}

const Columns& salesColumns()
{
    static const Columns c = layoutColumns({{44, kLeft}, {17, kRight}, {21, kCentre}, {19, kRight}, {22, kRight},
                                            {19, kRight}, {22, kRight}, {21, kRight}});
    return c;
}

const Columns& assetColumns()
{
    static const Columns c = layoutColumns({{34, kLeft}, {16, kRight}, {23, kCentre}, {21, kRight}, {21, kRight},
                                            {17, kRight}, {21, kRight}, {20, kRight}, {12, kRight}});
    return c;
}

const Columns& dividendColumns()
{
    static const Columns c = layoutColumns({{60, kLeft}, {21, kCentre}, {22, kRight}});
    return c;
}

const Columns& memberColumns()
{
    static const Columns c = layoutColumns({{45, kLeft}, {22, kRight}, {22, kRight}, {22, kRight}, {19, kRight},
                                            {19, kRight}, {22, kRight}, {14, kRight}});
    return c;
}

double rightOf(const Columns& columns) { return columns.back().x + columns.back().width; }

// One row of texts; an empty text places nothing.
Band row(const Columns& columns, const QStringList& texts, const FontStyle& font = kBody, double height = kRowHeight)
{
    Band band(height);
    for (size_t i = 0; i < columns.size() && int(i) < texts.size(); ++i) {
        if (texts[int(i)].isEmpty())
            continue;
        const Column& c = columns[i];
        // A hair of space keeps right-aligned figures off the next column's text.
        const double inset = c.alignment & Qt::AlignRight ? 1.0 : 0.0;
        band.text({c.x, 0, c.width - inset, height}, texts[int(i)], font, c.alignment);
    }
    return band;
}

// ------------------------------------------------------------ sections

std::function<Band()> sectionTitle(const QString& title)
{
    return [title] {
        Band band(9);
        band.text({0, 3, 120, 6}, title, kBold);
        return band;
    };
}

// Column headings with a rule under them; headings in a two-line band sit on
// its lower line.
std::function<Band()> headings(const Columns& columns, const QStringList& texts)
{
    return [&columns, texts] {
        Band band = row(columns, texts, kBody, 6);
        band.line(0, 6, rightOf(columns), 6);
        band.height = 7;
        return band;
    };
}

// The rule closing a list and its totals under it (none for an empty list).
Band totalsBand(const Columns& columns, bool anyRows, const QStringList& totals)
{
    Band band = anyRows ? row(columns, totals) : Band(kRowHeight);
    for (ReportItem& item : band.items)
        translateItem(item, 0, 1.5);
    band.line(0, 0.75, rightOf(columns), 0.75);
    band.height = kRowHeight + 2;
    return band;
}

Section salesSection(const UnitValuationData& d)
{
    Section s;
    s.rowCount = int(d.sales.size());
    s.header = sectionTitle(QStringLiteral("Investments Sold"));
    s.columnHeader = headings(salesColumns(), {QString(), QStringLiteral("Units Sold"), QStringLiteral("Date Sold"),
                                               QStringLiteral("Av.Cost (p)"), QStringLiteral("Total Cost"),
                                               QStringLiteral("Sold At (p)"), QStringLiteral("Net Return"),
                                               QStringLiteral("Profit/Loss")});
    s.detail = [&d](int r) {
        const SaleLine& l = d.sales[size_t(r)];
        return row(salesColumns(), {l.name, shares(l.unitsSold), usrShortDate(l.date), amount(l.averageCost),
                                    amount(l.totalCost), amount(l.salePrice), amount(l.netReturn), amount(l.profit)});
    };
    s.footer = [&d] {
        const SaleLine& t = d.salesTotal;
        return totalsBand(salesColumns(), !d.sales.empty(),
                          {QString(), QString(), QString(), QString(), amount(t.totalCost), QString(),
                           amount(t.netReturn), amount(t.profit)});
    };
    return s;
}

// The valuation summary: four columns of label and value that lead from the
// ledgers and the counted cash to the net assets and the unit value. A "+"
// or "-" after a value says it is added to or taken from its column's
// result, which a rule separates from the figures above it.
Band summaryBlock(const UnitValuationData& d, const UnitValuationOptions& o)
{
    const ValuationTotals& g = d.totals;
    const double ledgerTotal = o.dealingBalance + o.adminBalance;
    struct Cell {
        QString label;
        QString value;
        QString mark;
    };
    struct SummaryColumn {
        double x;
        double labelWidth;
        double valueWidth;
        bool totalled;  // a rule before the last row
        const FontStyle* labelFont;
        Cell cells[4];
    };
    const QString cashLabel = o.useLedgerCash ? QStringLiteral("Ledger Balance") : QStringLiteral("Total Cash");
    const QString cashValue = o.useLedgerCash ? balance(ledgerTotal) : balance(g.totalCash);
    const SummaryColumn columns[4] = {
        {0, 14, 23, true, &kBody,
         {{QString(), QString(), QString()},
          {QStringLiteral("Dealing"), balance(o.dealingBalance), QString()},
          {QStringLiteral("Admin"), balance(o.adminBalance), QStringLiteral("+")},
          {QStringLiteral("Total"), balance(ledgerTotal), QString()}}},
        {43, 13, 23, true, &kBody,
         {{QStringLiteral("Bank"), amount(g.bankCash), QString()},
          {QStringLiteral("Broker"), amount(g.brokerCash), QString()},
          {QStringLiteral("Other"), amount(g.otherCash), QStringLiteral("+")},
          {QStringLiteral("Total"), amount(g.totalCash), QString()}}},
        {85, 27, 23, true, &kBody,
         {{cashLabel, cashValue, QString()},
          {QStringLiteral("Investments"), amount(g.portfolioValue), QStringLiteral("+")},
          {QStringLiteral("Withdrawals Due"), amount(g.withdrawalsDue), QStringLiteral("-")},
          {QStringLiteral("Net Assets"), amount(g.netAssets), QString()}}},
        {140, 26.5, 18.8, false, &kBold,
         {{QStringLiteral("Gross Assets"), amount(g.grossAssets), QString()},
          {QStringLiteral("Total No. Units"), amount(g.unitsHeld), QString()},
          {QStringLiteral("Unit Value"), unitValue(g.unitValue), QString()},
          {QStringLiteral("Valuation Date"), usrShortDate(g.valuationDate), QString()}}},
    };
    constexpr double kMarkWidth = 4;
    constexpr double kSummaryWidth = 185.3;
    constexpr double kTop = 10;  // under the block's title and rule

    Band band(kTop + 4 * kRowHeight + 3);
    band.text({0, 1, 80, 6}, QStringLiteral("Valuation Summary"), kBold);
    band.line(0, 7.5, kSummaryWidth, 7.5);
    band.text({0, kTop, 40, kRowHeight}, QStringLiteral("Ledger Balances"), kItalic);
    for (const SummaryColumn& c : columns) {
        for (int r = 0; r < 4; ++r) {
            const Cell& cell = c.cells[r];
            // The last row sits a little lower to leave room for the rule.
            const double y = kTop + r * kRowHeight + (r == 3 && c.totalled ? 1.5 : 0);
            if (!cell.label.isEmpty())
                band.text({c.x, y, c.labelWidth, kRowHeight}, cell.label, *c.labelFont);
            if (!cell.value.isEmpty())
                band.text({c.x + c.labelWidth, y, c.valueWidth, kRowHeight}, cell.value, kBody, kRight);
            if (!cell.mark.isEmpty())
                band.text({c.x + c.labelWidth + c.valueWidth + 0.5, y, kMarkWidth, kRowHeight}, cell.mark, kBody);
        }
        if (c.totalled) {
            const double y = kTop + 3 * kRowHeight + 0.75;
            band.line(c.x + c.labelWidth + 2, y, c.x + c.labelWidth + c.valueWidth, y);
        }
    }
    return band;
}

Section assetsSection(const UnitValuationData& d, const UnitValuationOptions& o)
{
    Section s;
    s.rowCount = int(d.assets.size());
    s.header = sectionTitle(QStringLiteral("Value of Assets"));
    s.columnHeader = headings(assetColumns(), {QString(), QStringLiteral("Holding"), QStringLiteral("Last Bought"),
                                               QStringLiteral("Av.Cost (p)"), QStringLiteral("Total Cost"),
                                               QStringLiteral("Price (p)"), QStringLiteral("Value Now"),
                                               QStringLiteral("Gain/Loss"), QStringLiteral("%")});
    s.detail = [&d](int r) {
        const AssetLine& l = d.assets[size_t(r)];
        return row(assetColumns(), {l.name, shares(l.holding), usrShortDate(l.lastBought), amount(l.averageCost),
                                    amount(l.totalCost), amount(l.price), amount(l.valueNow), amount(l.gain),
                                    percent(l.percent)});
    };
    // The summary block follows the totals and stays with them.
    s.footer = [&d, o] {
        const AssetLine& t = d.assetsTotal;
        Band band = totalsBand(assetColumns(), !d.assets.empty(),
                               {QString(), QString(), QString(), QString(), amount(t.totalCost), QString(),
                                amount(t.valueNow), amount(t.gain)});
        const Band summary = summaryBlock(d, o);
        const double top = band.height + 3;
        for (ReportItem item : summary.items) {
            translateItem(item, 0, top);
            band.items.push_back(std::move(item));
        }
        band.height = top + summary.height;
        return band;
    };
    return s;
}

Section dividendsSection(const UnitValuationData& d)
{
    Section s;
    s.rowCount = int(d.dividends.size());
    s.header = sectionTitle(QStringLiteral("Dividends Received"));
    s.columnHeader = headings(dividendColumns(), {QString(), QStringLiteral("Date"), QStringLiteral("Amount")});
    s.detail = [&d](int r) {
        const DividendLine& l = d.dividends[size_t(r)];
        return row(dividendColumns(), {l.name, usrShortDate(l.date), amount(l.amount)});
    };
    s.footer = [&d] {
        return totalsBand(dividendColumns(), !d.dividends.empty(),
                          {QString(), QString(), amount(d.dividendsTotal.amount)});
    };
    return s;
}

Section membersSection(const UnitValuationData& d)
{
    Section s;
    s.rowCount = int(d.members.size());
    s.header = sectionTitle(QStringLiteral("Members Details"));
    // Two lines of headings: "Current" over "Value", and "Withdrawals" over
    // both of its columns, "Due" and "Paid".
    s.columnHeader = [] {
        const Columns& c = memberColumns();
        Band band = row(c, {QString(), QString(), QString(), QStringLiteral("Current"), QString(), QString()}, kBody);
        const double withdrawalsLeft = c[4].x;
        const double withdrawalsRight = c[5].x + c[5].width;
        band.text({withdrawalsLeft, 0, withdrawalsRight - withdrawalsLeft, kRowHeight}, QStringLiteral("Withdrawals"),
                  kBody, kCentre);
        band.line(withdrawalsLeft + 3, kRowHeight - 0.25, withdrawalsRight - 1, kRowHeight - 0.25, 0.15);
        Band lower = row(c, {QString(), QStringLiteral("Subs to Date"), QStringLiteral("Units Held"),
                             QStringLiteral("Value"), QStringLiteral("Due"), QStringLiteral("Paid"),
                             QStringLiteral("Profit/Loss"), QStringLiteral("%")}, kBody, 6);
        for (ReportItem item : lower.items) {
            translateItem(item, 0, kRowHeight);
            band.items.push_back(std::move(item));
        }
        band.line(0, kRowHeight + 6, rightOf(c), kRowHeight + 6);
        band.height = kRowHeight + 7;
        return band;
    };
    s.detail = [&d](int r) {
        const MemberLine& l = d.members[size_t(r)];
        return row(memberColumns(), {l.fullName, amount(l.subs), amount(l.units), amount(l.value), amount(l.cashDue),
                                     amount(l.cashPaid), amount(l.profit), percent(l.percent)});
    };
    s.footer = [&d] {
        const MemberLine& t = d.membersTotal;
        return totalsBand(memberColumns(), !d.members.empty(),
                          {QString(), amount(t.subs), amount(t.units), amount(t.value), amount(t.cashDue),
                           amount(t.cashPaid), amount(t.profit)});
    };
    return s;
}

}  // namespace

ReportDocument usrLayoutUnitValuation(const UnitValuationData& data, const UnitValuationOptions& options,
                                      const QDate& printed)
{
    BandReport report;
    report.title = kUnitValuationTitle;
    const double width = report.page.printableWidth();

    const QString printedText = usrShortDate(printed);
    const QStringList note = options.note;
    report.pageHeader = [printedText, note, width](const PageInfo&) {
        Band band(7);
        band.text({0, 0, 50, 7}, printedText, kItalic);
        band.text({50, 0, width - 100, 7}, kUnitValuationTitle, kTitle, kCentre);
        band.pageCounter({width - 50, 0, 50, 7}, QStringLiteral("Page %d of %d"), kItalic);
        for (const QString& line : note) {
            band.text({0, band.height, width, kNoteLineHeight}, line, kItalic);
            band.height += kNoteLineHeight;
        }
        band.height += 2;
        return band;
    };
    const QString clubName = data.clubName;
    report.pageFooter = [clubName, width](const PageInfo&) {
        Band band(7);
        band.line(0, 1, width, 1, 0.15);
        band.text({0, 1.5, width / 2, 5.5}, clubName, kItalic);
        band.text({width / 2, 1.5, width / 2, 5.5}, usrReportSignature(), kItalic, kRight);
        return band;
    };
    report.sections.push_back(salesSection(data));
    report.sections.push_back(assetsSection(data, options));
    report.sections.push_back(dividendsSection(data));
    report.sections.push_back(membersSection(data));
    return layoutReport(report);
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
    QDir().mkpath(folders().reports);
    writeReportHtml(document, usrUnitValuationWebPath());
    writeReportArchive(document, usrUnitValuationArchivePath());
}
