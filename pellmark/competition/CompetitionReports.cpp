/*
 * Lays out the monthly results and the entry form as paged band reports built from sections of
 * rows. Each section gets its columns from a PrintedList. That list is kept alive by shared
 * pointers captured in the section's header, column-header and detail lambdas. The same pointers
 * are handed back so the finished document can also carry the lists as a table. The results are
 * laid out twice. The first pass finds how many pages the entries take, so that later pages get
 * the share league table's title. The entry form prints the shares in two columns side by side by
 * shifting a second row's items to the right.
 */
#include "competition/CompetitionReports.h"

#include "BandLayout.h"
#include "Dates.h"
#include "Format.h"
#include "PellError.h"
#include "ReportColumns.h"
#include "ReportFrame.h"
#include "TextMeasure.h"
#include "Version.h"
#include "competition/CompetitionRules.h"

#include <algorithm>
#include <type_traits>

#include <memory>

using namespace pell::report;

namespace {

const FontStyle kBody{QStringLiteral("Arial"), 9};
const FontStyle kHeading{QStringLiteral("Arial"), 9, true};
const FontStyle kBoxTitle{QStringLiteral("Arial"), 11, true};
const FontStyle kBoxText{QStringLiteral("Arial"), 10};
const FontStyle kParagraph{QStringLiteral("Arial"), 10};
const FontStyle kEntryLine{QStringLiteral("Courier New"), 11};

// Every table row shares this style: body font, 0.8 mm padding, text set against the top of its
// cell.
RowStyle rowStyle()
{
    RowStyle style;
    style.font = kBody;
    style.padMm = 0.8;
    style.vertical = Qt::AlignTop;
    return style;
}

// One heading style serves every column header, so the "Shares Selected" caption can reuse its top
// padding and line height to sit in the same row.
HeadingStyle headingStyle()
{
    HeadingStyle style;
    style.font = kHeading;
    style.lineMm = 5;
    style.topPadMm = 1;
    style.ruleGapMm = 0.5;
    style.ruleWidthMm = 0.3;
    style.bottomPadMm = 0.5;
    return style;
}

QString printedDate(const QDate& printed)
{
    return pell::usrFormatDate(u"dd/mm/yyyy", printed);
}

// The page header of a report whose pages carry one title up to a page and
// another after it: both frames are made alike, so they are equally tall.
std::function<Band(const PageInfo&)> headerByPage(BandReport first, BandReport second, int lastPageOfFirst)
{
    return [a = first.pageHeader, b = second.pageHeader, lastPageOfFirst](const PageInfo& page) {
        return page.number <= lastPageOfFirst ? a(page) : b(page);
    };
}

// A paragraph across the page, broken into lines where the words fit.
Band paragraph(const QString& text, const FontStyle& font, double widthMm, double gapAfterMm)
{
    const QStringList lines = wrapText(font, text, widthMm);
    const double lineMm = lineHeightMm(font);
    Band band(lineMm * lines.size() + gapAfterMm);
    for (int i = 0; i < lines.size(); ++i)
        band.text({0, i * lineMm, widthMm, lineMm}, lines[i], font);
    return band;
}

// A missing figure prints as an empty cell rather than as 0.
QString optionalFigure(const std::optional<double>& value)
{
    return value ? pell::usrMoneySigned(*value) : QString();
}

// Share number 0 marks an empty slot and prints blank.
QString shareNumber(int id)
{
    return id != 0 ? QString::number(id) : QString();
}

// ---------------------------------------------------------------------------
// The results

// The framed box of the best three and the note under them.
Band bestInvestorsBox(const CompBestEntries& best, double widthMm)
{
    const double lineMm = 6;
    const double top = 2;
    Band band(top + lineMm * 5 + 6);
    band.box({0, top, widthMm, lineMm * 5 + 2}, 0.3);
    band.text({0, top + 1, widthMm, lineMm}, QStringLiteral("Best Investors of the Month"), kBoxTitle, Qt::AlignHCenter | Qt::AlignVCenter);
    for (size_t i = 0; i < best.places.size(); ++i) {
        const double y = top + 1 + lineMm * double(i + 1);
        const CompBestEntries::Place& place = best.places[i];
        band.text({6, y, 10, lineMm}, best.labels[i], kBoxText);
        if (!place.gain)
            continue;
        // The name (up to 40 characters) between the label and the gain,
        // set smaller rather than cut where it is long.
        const double nameWidth = widthMm - 88;
        const std::optional<FontStyle> nameFont = fontToFit(kBoxText, place.name, nameWidth, 6);
        // No font size makes the name fit in that width, so the report is abandoned with the name
        // in the message.
        if (!nameFont)
            throw PellError(QStringLiteral("Competitor name too long to print : %1").arg(place.name));
        band.text({18, y, nameWidth, lineMm}, place.name, *nameFont);
        band.text({widthMm - 68, y, 30, lineMm}, QStringLiteral("with a gain of"), kBoxText);
        band.text({widthMm - 36, y, 30, lineMm}, pell::usrMoneyGrouped(*place.gain), kBoxText, Qt::AlignRight | Qt::AlignVCenter);
    }
    band.text({0, top + 1 + lineMm * 4, widthMm, lineMm}, best.note, kBoxText, Qt::AlignHCenter | Qt::AlignVCenter);
    return band;
}

// The columns are the name, then one 10 mm column per share slot, then the value and the change.
// The list built here is also returned through printed for the document's table.
Section entriesSection(const CompResultsData& data, double widthMm, std::shared_ptr<const PrintedList>& printed)
{
    std::vector<ColumnPlan> plans{ColumnPlan::wrapped(60, {QStringLiteral("Name")}, 30, 2)};
    // The five share columns have no heading of their own; the caption drawn in the column header
    // spans them.
    for (int slot = 0; slot < kCompSharesPerEntry; ++slot)
        plans.push_back(ColumnPlan::figure(10, {}));
    plans.push_back(ColumnPlan::figure(30, {QStringLiteral("Current Value")}));
    plans.push_back(ColumnPlan::figure(30, {QStringLiteral("Month Change")}));
    std::vector<QStringList> rows;
    for (const CompResultEntry& e : data.entries) {
        QStringList row{e.competitorName};
        for (int id : e.shares)
            row << shareNumber(id);
        row << pell::usrMoneySigned(e.value) << pell::usrMoneySigned(e.change);
        rows.push_back(row);
    }
    printed = std::make_shared<const PrintedList>(
        PrintedList::sized(QStringLiteral("Entries"), plans, std::move(rows), {}, kBody, kHeading, widthMm));

    Section section;
    section.rowCount = int(printed->rows.size());
    // The best-three box is the section header, built from a copy of data.best taken when the
    // section is made.
    section.header = [best = data.best, widthMm] { return bestInvestorsBox(best, widthMm); };
    section.columnHeader = [printed] {
        Band band = printed->columns.headings(headingStyle());
        // "Shares Selected" stands over the five share numbers.
        const HeadingStyle style = headingStyle();
        // Columns 1 to 5 are the share slots, so the caption spans from the left of the first slot
        // to the right of the fifth.
        const double left = printed->columns[1].x;
        const double right = printed->columns[5].right();
        band.text({left, style.topPadMm, right - left, style.lineMm}, QStringLiteral("Shares Selected"), kHeading,
                  Qt::AlignHCenter | Qt::AlignBottom);
        return band;
    };
    section.detail = [printed](int row) { return printed->columns.row(printed->rows[size_t(row)], rowStyle()); };
    return section;
}

// The share league table: one row per share in the order of data.shares. Prices are in pence and
// the other figures are signed.
Section sharesSection(const CompResultsData& data, double widthMm, std::shared_ptr<const PrintedList>& printed)
{
    const std::vector<ColumnPlan> plans{
        ColumnPlan::figure(9, {QStringLiteral("No.")}),
        ColumnPlan::wrapped(55, {QStringLiteral("Share")}, 30, 2),
        ColumnPlan::figure(18, {QStringLiteral("Start"), QStringLiteral("Price (p)")}),
        ColumnPlan::figure(18, {QStringLiteral("Current"), QStringLiteral("Price (p)")}),
        ColumnPlan::figure(18, {QStringLiteral("Current"), QStringLiteral("Value")}),
        ColumnPlan::figure(18, {QStringLiteral("Month"), QStringLiteral("Change")}),
        ColumnPlan::figure(18, {QStringLiteral("Month %"), QStringLiteral("Change")}),
        ColumnPlan::figure(18, {QStringLiteral("Year %"), QStringLiteral("Change")})};
    std::vector<QStringList> rows;
    for (const CompResultShare& s : data.shares)
        rows.push_back({QString::number(s.id), s.name + (s.scripApplied ? QStringLiteral("*") : QString()),
                        pell::usrPence(s.startPricePence),
                        s.currentPricePence ? pell::usrPence(*s.currentPricePence) : QString(),
                        optionalFigure(s.currentValue), pell::usrMoneySigned(s.change),
                        pell::usrMoneySigned(s.changePercent), pell::usrMoneySigned(s.changeSinceStartPercent)});
    printed = std::make_shared<const PrintedList>(
        PrintedList::sized(QStringLiteral("Shares"), plans, std::move(rows), {}, kBody, kHeading, widthMm));

    Section section;
    // The league table always begins on its own page. That page break is what lets the results
    // layout switch the page title there.
    section.startNewPage = true;
    section.rowCount = int(printed->rows.size());
    section.header = [widthMm] {
        Band first = paragraph(
            QStringLiteral("The following is a league table showing the current value of £1000 investment in each share."),
            kParagraph, widthMm, 1);
        const Band second = paragraph(QStringLiteral("A * next to the share indicates that scrip adjustment has been applied."),
                                      kParagraph, widthMm, 3);
        // The second paragraph is appended below the first by moving each of its text items down
        // by the first band's height, then adding the heights together.
        for (ReportItem item : second.items) {
            if (auto* text = std::get_if<TextItem>(&item))
                text->box.y += first.height;
            first.items.push_back(item);
        }
        first.height += second.height;
        return first;
    };
    section.columnHeader = [printed] { return printed->columns.headings(headingStyle(), 2); };
    section.detail = [printed](int row) { return printed->columns.row(printed->rows[size_t(row)], rowStyle()); };
    return section;
}

// ---------------------------------------------------------------------------
// The entry form

const char* const kHowToEnter[] = {
    "From the list of shares select the five which you think will show the best percentage gains.",
    "Each share has a number.  Enter the numbers of your five shares in the brackets alongside \"Entry 1\".  The order "
    "in which you enter the numbers is of no consequence.   This constitutes one entry which stands for the whole year "
    "and cannot be changed.  You can have up to as many entries as are shown below.  You can only use any given share "
    "ONCE PER ENTRY.",
    "The top prize will be for the member whose five shares show the highest combined cash gain (or lowest loss) based "
    "upon a holding of £1000 worth of each of their five shares purchased at the starting prices shown on the left.",
    "There will also be prizes for the selection which shows the bestresult each month.",
};

// The heading takes the first 8 mm. Each paragraph follows with one blank line after it and is
// appended by moving its text items down by the height built so far.
Band howToEnter(double widthMm)
{
    Band band(8);
    band.text({0, 0, widthMm, 7}, QStringLiteral("How To Enter"), kBoxTitle);
    for (const char* text : kHowToEnter) {
        const Band p = paragraph(QString::fromUtf8(text), kParagraph, widthMm, lineHeightMm(kParagraph));
        for (ReportItem item : p.items) {
            if (auto* t = std::get_if<TextItem>(&item))
                t->box.y += band.height;
            band.items.push_back(item);
        }
        band.height += p.height;
    }
    return band;
}

// A line to write on: the caption and a dotted rule after it.
Band writingLine(const QString& caption, double widthMm)
{
    // The caption takes the first 45 mm; the dotted writing line runs from 46 mm to three quarters
    // of the page width, 8 mm down.
    Band band(10);
    band.text({0, 2, 45, 7}, caption, kParagraph);
    band.line(46, 8, widthMm * 0.75, 8, 0.2).style = LineStyle::Dot;
    return band;
}

}  // namespace

// The fee and the closing date are each added only when typed. The fixed spacing stays between
// them either way. For example, fee "£2" with no date gives the opening text, six spaces, "Entry
// fee :  £2." and six more spaces.
QString usrCompSelectionsLine(const CompEntryFormOptions& options)
{
    QString line = QStringLiteral("Enter your selections below.      ");
    if (!options.entryFee.isEmpty())
        line += QStringLiteral("Entry fee :  %1.").arg(options.entryFee);
    line += QStringLiteral("      ");
    if (!options.closingDate.isEmpty())
        line += QStringLiteral("Closing date :  %1.").arg(options.closingDate);
    return line;
}

QString usrCompEntryLine(int entry)
{
    // The brackets stand in one column whatever the entry's number.
    const QString label = entry < 10 ? QStringLiteral("Entry %1 :   ").arg(entry) : QStringLiteral("Entry %1 : ").arg(entry);
    return label + QStringLiteral("[     ] + [     ] + [     ] + [     ] + [     ]");
}

// Both frames share every text but the title, so their headers are equally tall and the two passes
// paginate alike.
ReportDocument usrLayoutCompResults(const CompResultsData& data, const QDate& printed)
{
    const QString month = usrMonthIdToName(data.month);
    const FrameTexts entriesFrame{QStringLiteral("Best Investor Competition Results - ") + month, printedDate(printed),
                                  data.clubName, usrReportSignature(), {}};
    FrameTexts sharesFrame = entriesFrame;
    sharesFrame.title = QStringLiteral("Competition Share Performance - ") + month;

    // The shares section is appended only after the entries have been measured here. Counting
    // pages on this report alone gives the last page that should carry the results title.
    BandReport entriesOnly;
    applyPageFrame(entriesOnly, entriesFrame);
    const double width = entriesOnly.page.printableWidth();
    std::shared_ptr<const PrintedList> entriesList;
    std::shared_ptr<const PrintedList> sharesList;
    entriesOnly.sections.push_back(entriesSection(data, width, entriesList));

    // Laid out first on their own to find where the shares' pages begin,
    // whose header names the league table instead.
    const int entriesPages = layoutReport(entriesOnly).pageCount();
    BandReport sharesFramed;
    applyPageFrame(sharesFramed, sharesFrame);

    // A copy of the entries-only report, so the shares section is added to this copy. entriesList
    // was already filled by the first pass.
    BandReport report = entriesOnly;
    report.pageHeader = headerByPage(entriesOnly, sharesFramed, entriesPages);
    report.sections.push_back(sharesSection(data, width, sharesList));
    ReportDocument document = layoutReport(report);
    // Both lists were filled by the section builders above, so the table carries both. The lambdas
    // still hold their own references to the same lists.
    document.table = tableOf({entriesList.get(), sharesList.get()});
    return document;
}

ReportDocument usrLayoutCompEntryForm(const CompEntryFormData& data, const CompEntryFormOptions& options,
                                      const QDate& printed)
{
    BandReport report;
    applyPageFrame(report, {QStringLiteral("Best Investor Competition Entry Form"), printedDate(printed), data.clubName,
                            usrReportSignature(), {}});
    const double width = report.page.printableWidth();
    report.titleBand = [width] { return howToEnter(width); };

    // The shares in two columns side by side, down the left half first.
    const size_t half = (data.shares.size() + 1) / 2;
    const double gap = 8;
    // Two equal columns with an 8 mm gap. The list is sized to one column's width, and the right
    // column reuses it shifted by columnWidth + 8.
    const double columnWidth = (width - gap) / 2;
    const std::vector<ColumnPlan> plans{ColumnPlan::figure(8, {QStringLiteral("No.")}),
                                        ColumnPlan::wrapped(columnWidth - 30, {QStringLiteral("Share")}, 20, 2),
                                        ColumnPlan::figure(20, {QStringLiteral("Starting Prices (p)")})};
    std::vector<QStringList> rows;
    for (const CompEntryFormShare& s : data.shares)
        rows.push_back({QString::number(s.id), s.name, pell::usrPence(s.startPricePence)});
    auto list = std::make_shared<const PrintedList>(
        PrintedList::sized(QStringLiteral("Starting Prices (p)"), plans, rows, {}, kBody, kHeading, columnWidth));
    const double offset = columnWidth + gap;
    // Moves every item of a band to the right: both ends of a line, or the box of any other item.
    const auto shifted = [offset](Band band) {
        for (ReportItem& item : band.items) {
            std::visit(
                [offset](auto& i) {
                    using T = std::decay_t<decltype(i)>;
                    if constexpr (std::is_same_v<T, LineItem>) {
                        i.x1 += offset;
                        i.x2 += offset;
                    } else {
                        i.box.x += offset;
                    }
                },
                item);
        }
        return band;
    };
    const auto sideBySide = [shifted](Band left, const Band& right) {
        const Band moved = shifted(right);
        // The combined row is as tall as the taller half.
        left.height = std::max(left.height, moved.height);
        left.items.insert(left.items.end(), moved.items.begin(), moved.items.end());
        return left;
    };

    Section shares;
    shares.rowCount = int(half);
    // A second heading is drawn only when there is more than one share, i.e. when the right column
    // has rows.
    shares.columnHeader = [list, sideBySide, right = data.shares.size() > 1] {
        const Band heading = list->columns.headings(headingStyle());
        return right ? sideBySide(heading, heading) : heading;
    };
    shares.detail = [list, half, sideBySide](int row) {
        const Band left = list->columns.row(list->rows[size_t(row)], rowStyle());
        const size_t other = size_t(row) + half;
        return other < list->rows.size() ? sideBySide(left, list->columns.row(list->rows[other], rowStyle())) : left;
    };
    report.sections.push_back(std::move(shares));

    // Then the lines the member fills in.
    const int entryLines = std::clamp(options.entryLines, 1, 10);
    QStringList lines{usrCompSelectionsLine(options)};
    for (int entry = 1; entry <= entryLines; ++entry)
        lines << usrCompEntryLine(entry);
    const QStringList writing{QStringLiteral("Member's Name :"), QStringLiteral("No. of entries :"),
                              QStringLiteral("Total stake :")};
    Section form;
    // For 10 entry lines this gives 14 rows. Row 0 is the selections line, rows 1–10 are the entry
    // lines, and rows 11–13 are the name, entries and stake lines.
    form.rowCount = int(lines.size() + writing.size());
    form.detail = [lines, writing, width](int row) {
        if (row == 0) {
            // The selections line gets a taller band with 6 mm above it, setting it apart from the
            // share list.
            Band band(14);
            band.text({0, 6, width, 7}, lines[0], kParagraph);
            return band;
        }
        if (row < lines.size()) {
            Band band(9);
            // Entry lines use the fixed-width font so the bracket groups line up as typed
            // characters.
            band.text({0, 1, width, 7}, lines[row], kEntryLine);
            return band;
        }
        return writingLine(writing[row - lines.size()], width);
    };
    report.sections.push_back(std::move(form));

    ReportDocument document = layoutReport(report);
    document.table = tableOf({list.get()});
    return document;
}
