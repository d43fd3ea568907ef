/*
 * Lays out ruled tables of text in millimetres. The ColumnPlan factories describe each column.
 * ColumnSet::sized measures headings and texts, gives each column at least the width it needs, and
 * takes back spare width when the total is wider than the page, wrapping columns first. A
 * ColumnSet then builds the Bands for headings, rows and totals; a row of several lines can split
 * between them. PrintedList ties a title, rows and totals to their ColumnSet, and tableOf flattens
 * lists into a plain ReportTable.
 */
#include "ReportColumns.h"

#include "PellError.h"
#include "TextMeasure.h"


#include <algorithm>
#include <cmath>

namespace pell::report {

ColumnPlan ColumnPlan::figure(double widthMm, QStringList heading)
{
    ColumnPlan plan;
    plan.widthMm = widthMm;
    // Figures are right-aligned and keep the plan's default fit.
    plan.alignment = Qt::AlignRight;
    plan.heading = std::move(heading);
    return plan;
}

ColumnPlan ColumnPlan::date(double widthMm, QStringList heading)
{
    ColumnPlan plan;
    plan.widthMm = widthMm;
    plan.alignment = Qt::AlignHCenter;
    plan.heading = std::move(heading);
    return plan;
}

ColumnPlan ColumnPlan::wrapped(double widthMm, QStringList heading, double minWidthMm, double gapAfterMm)
{
    ColumnPlan plan;
    plan.widthMm = widthMm;
    plan.heading = std::move(heading);
    // Only wrapped columns carry a minimum width and a gap after them.
    plan.fit = ColumnFit::Wrap;
    plan.minWidthMm = minWidthMm;
    plan.gapAfterMm = gapAfterMm;
    return plan;
}

namespace {

double widestLine(const FontStyle& font, const QStringList& texts)
{
    double widest = 0;
    // Each text is split at newlines and only its widest line counts; no texts give 0.
    for (const QString& text : texts)
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, textWidthMm(font, line));
    return widest;
}

// Takes up to excess millimetres from the columns' spare width, in
// proportion to what each can spare; returns what is still missing.
double giveUpSlack(std::vector<double>& widths, const std::vector<double>& needs, const std::vector<bool>& eligible,
                   double excess)
{
    double slack = 0;
    for (size_t c = 0; c < widths.size(); ++c)
        if (eligible[c])
            slack += widths[c] - needs[c];
    // With nothing to spare or nothing to take, excess comes back unchanged; a negative value
    // means room is left over.
    if (slack <= 0 || excess <= 0)
        return excess;
    // Capped at 1. Widths 30 and 20 needing 20 and 15 give a slack of 15. An excess of 6 gives a
    // share of 0.4 and widths of 26 and 18, with nothing missing. An excess of 20 gives a share of
    // 1 and widths of 20 and 15, and 5 is still missing.
    const double share = std::min(1.0, excess / slack);
    for (size_t c = 0; c < widths.size(); ++c)
        if (eligible[c])
            widths[c] -= (widths[c] - needs[c]) * share;
    return excess - slack * share;
}

// The lines of one row, column by column, laid out as a band. The band can
// be split between lines: its head takes the lines that fit, its rest the
// others; the rule under the row goes with the rest.
Band rowBand(const std::vector<Column>& columns, const std::vector<QStringList>& lines, const RowStyle& style,
             double rightMm, bool ruled = true)
{
    // The row uses the tallest line height of its own font and the column fonts, so all columns'
    // lines keep one pitch.
    double lineHeight = lineHeightMm(style.font);
    for (const Column& column : columns)
        if (column.font)
            lineHeight = std::max(lineHeight, lineHeightMm(*column.font));
    qsizetype tallest = 1;
    for (const QStringList& l : lines)
        tallest = std::max(tallest, l.size());
    const double textHeight = double(tallest) * lineHeight;
    // Three lines at 4 mm with 1 mm padding make a band 14 mm high, unless minHeightMm is larger.
    Band band(std::max(style.minHeightMm, textHeight + 2 * style.padMm));
    const double boxHeight = band.height - 2 * style.padMm;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (lines[c].isEmpty())
            continue;
        const Column& column = columns[c];
        band.text({column.x, style.padMm, column.textWidth(), boxHeight}, lines[c].join(QLatin1Char('\n')),
                  column.font.value_or(style.font), column.alignment | style.vertical);
    }
    // The rule sits 0.1 mm above the band's bottom and runs to rightMm.
    if (ruled && style.ruleWidthMm > 0)
        band.line(0, band.height - 0.1, rightMm, band.height - 0.1, style.ruleWidthMm).colour = style.ruleColour;

    // Only a row of more than one line can split.
    if (tallest > 1) {
        // Everything is captured by value, so the split still works after this call has returned.
        band.split = [columns, lines, style, rightMm, ruled, lineHeight](double roomMm) {
            const auto fitting = qsizetype(std::floor((roomMm - 2 * style.padMm) / lineHeight + 1e-9));
            qsizetype tallestNow = 1;
            for (const QStringList& l : lines)
                tallestNow = std::max(tallestNow, l.size());
            // Not even one line fits, or all of them fit: the empty pair means no split.
            if (fitting < 1 || fitting >= tallestNow)
                return std::pair<Band, Band>{};
            std::vector<QStringList> head;
            std::vector<QStringList> rest;
            for (const QStringList& l : lines) {
                head.push_back(l.mid(0, fitting));
                rest.push_back(l.mid(fitting));
            }
            // The head has no rule and the rest keeps it, so the rule stays under the row's last
            // line.
            Band headBand = rowBand(columns, head, style, rightMm, false);
            // minHeightMm can make the head taller than the room, so its height is checked as
            // built.
            if (headBand.height > roomMm + 1e-6)
                return std::pair<Band, Band>{};
            return std::pair<Band, Band>{std::move(headBand), rowBand(columns, rest, style, rightMm, ruled)};
        };
    }
    return band;
}

}  // namespace

ColumnSet ColumnSet::sized(const std::vector<ColumnPlan>& plans, const std::vector<QStringList>& texts,
                           const FontStyle& font, const FontStyle& headingFont, double availableMm)
{
    const size_t count = plans.size();
    std::vector<double> widths(count);
    std::vector<double> needs(count);
    std::vector<bool> wraps(count);
    std::vector<bool> whole(count);
    double total = 0;
    for (size_t c = 0; c < count; ++c) {
        const ColumnPlan& plan = plans[c];
        // Right-aligned columns need 1 mm more.
        const double inset = plan.alignment & Qt::AlignRight ? 1.0 : 0.0;
        const double heading = widestLine(headingFont, plan.heading);
        // Only Whole columns are measured by their content; a Wrap column's width comes from its
        // plan and its minimum.
        const double content =
            plan.fit == ColumnFit::Whole && c < texts.size() ? widestLine(plan.font.value_or(font), texts[c]) : 0;
        const double widest = std::max(heading, content);
        // A column with no text at all needs nothing.
        needs[c] = widest > 0 ? widest + kTextRoomMm + inset : 0;
        if (plan.fit == ColumnFit::Wrap)
            needs[c] = std::max(needs[c], plan.minWidthMm);
        widths[c] = std::max(plan.widthMm, needs[c]);
        wraps[c] = plan.fit == ColumnFit::Wrap;
        whole[c] = !wraps[c];
        total += widths[c] + plan.gapAfterMm;
    }
    // Names and notes give up width first, then whatever the other columns
    // have to spare.
    double excess = total - availableMm;
    excess = giveUpSlack(widths, needs, wraps, excess);
    excess = giveUpSlack(widths, needs, whole, excess);
    // A small tolerance absorbs rounding in the sums.
    if (excess > 1e-6)
        throw PellError(QStringLiteral("[ColumnSet] The columns need %1 mm more than the %2 mm of the page")
                            .arg(excess, 0, 'f', 1)
                            .arg(availableMm, 0, 'f', 1));

    ColumnSet set;
    double x = 0;
    for (size_t c = 0; c < count; ++c) {
        set.m_columns.push_back({x, widths[c], plans[c].alignment, plans[c].heading, plans[c].fit, plans[c].font});
        // Columns are placed left to right, each x adding the widths and gaps before it.
        x += widths[c] + plans[c].gapAfterMm;
    }
    return set;
}

QStringList ColumnSet::headingTexts() const
{
    QStringList texts;
    for (const Column& column : m_columns)
        texts << column.heading.join(QLatin1Char(' '));
    return texts;
}

Band ColumnSet::row(const QStringList& texts, const RowStyle& style) const
{
    std::vector<QStringList> lines(m_columns.size());
    // Texts beyond the column count are ignored; columns with no text stay empty.
    for (size_t c = 0; c < m_columns.size() && qsizetype(c) < texts.size(); ++c) {
        const QString& text = texts[qsizetype(c)];
        if (text.isEmpty())
            continue;
        const Column& column = m_columns[c];
        const FontStyle& font = column.font.value_or(style.font);
        if (column.fit == ColumnFit::Wrap) {
            lines[c] = wrapText(font, text, column.textWidth());
            continue;
        }
        // A column that does not wrap must show its text whole, or the row is refused, naming the
        // text.
        if (!linesFit(font, text, column.textWidth()))
            throw PellError(QStringLiteral("[ColumnSet] \"%1\" is wider than its column of %2 mm")
                                .arg(text)
                                .arg(column.textWidth(), 0, 'f', 1));
        lines[c] = text.split(QLatin1Char('\n'));
    }
    return rowBand(m_columns, lines, style, right());
}

Band ColumnSet::totals(const QStringList& texts, const RowStyle& style, bool ruled) const
{
    constexpr double kGap = 1.5;
    const bool any = std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
    // With every text empty, the totals are a blank band of the row's minimum height.
    Band band = any ? row(texts, style) : Band(style.minHeightMm);
    // Totals never split across pages.
    band.split = nullptr;
    for (ReportItem& item : band.items)
        translateItem(item, 0, kGap);
    band.height += kGap + 0.5;
    if (ruled)
        band.line(0, kGap / 2, right(), kGap / 2);
    return band;
}

Band ColumnSet::headings(const HeadingStyle& style, int minLines) const
{
    qsizetype lines = minLines;
    for (const Column& column : m_columns)
        lines = std::max(lines, column.heading.size());
    const double ruleY = style.topPadMm + double(lines) * style.lineMm + style.ruleGapMm;
    Band band(ruleY + style.bottomPadMm);
    for (const Column& column : m_columns) {
        const qsizetype first = lines - column.heading.size();
        for (qsizetype i = 0; i < column.heading.size(); ++i) {
            const QString& text = column.heading[i];
            if (text.isEmpty())
                continue;
            if (!linesFit(style.font, text, column.textWidth()))
                throw PellError(QStringLiteral("[ColumnSet] The heading \"%1\" is wider than its column").arg(text));
            band.text({column.x, style.topPadMm + double(first + i) * style.lineMm, column.textWidth(), style.lineMm},
                      text, style.font, column.alignment | Qt::AlignBottom);
        }
    }
    // The rule is drawn at ruleY, under the heading lines and ruleGapMm, across every column.
    band.line(0, ruleY, right(), ruleY, style.ruleWidthMm);
    return band;
}

Band sectionTitle(const QString& title, const FontStyle& font, double widthMm)
{
    // No fitted style means the title cannot fit widthMm, and it is refused.
    const std::optional<FontStyle> fitted = fontToFit(font, title, widthMm);
    if (!fitted)
        throw PellError(QStringLiteral("[sectionTitle] \"%1\" does not fit the page").arg(title));
    Band band(9);
    band.text({0, 3, widthMm, 6}, title, *fitted);
    return band;
}

std::vector<QStringList> textsByColumn(const std::vector<QStringList>& rows)
{
    std::vector<QStringList> columns;
    for (const QStringList& row : rows) {
        // Rows are turned into columns, growing to the widest row: {a, b} and {c} give {a, c} and
        // {b}.
        if (columns.size() < size_t(row.size()))
            columns.resize(size_t(row.size()));
        for (qsizetype c = 0; c < row.size(); ++c)
            columns[size_t(c)] << row[c];
    }
    return columns;
}

// ---------------------------------------------------------------- lists

PrintedList PrintedList::sized(const QString& title, const std::vector<ColumnPlan>& plans,
                               std::vector<QStringList> rows, QStringList totals, const FontStyle& font,
                               const FontStyle& headingFont, double availableMm)
{
    std::vector<QStringList> all = rows;
    // Totals are measured with the rows so that their texts fit the columns too.
    all.push_back(totals);
    ColumnSet columns = ColumnSet::sized(plans, textsByColumn(all), font, headingFont, availableMm);
    return {title, std::move(rows), std::move(totals), std::move(columns)};
}

ReportTable tableOf(const std::vector<const PrintedList*>& lists)
{
    const auto printedRows = [](const PrintedList& list) {
        std::vector<QStringList> rows = list.rows;
        const bool anyTotal =
            std::any_of(list.totals.begin(), list.totals.end(), [](const QString& t) { return !t.isEmpty(); });
        // A totals row is added only below existing rows and only when some total has text.
        if (!rows.empty() && anyTotal)
            rows.push_back(list.totals);
        return rows;
    };
    ReportTable table;
    // A single list keeps its own headings. Several lists get a leading Section column, and each
    // list adds a row of its headings and then its rows, all starting with its title.
    if (lists.size() == 1) {
        table.headings = lists.front()->columns.headingTexts();
        table.rows = printedRows(*lists.front());
        return table;
    }
    // No lists give an empty table.
    if (lists.empty())
        return table;
    table.headings = QStringList{QStringLiteral("Section")};
    for (const PrintedList* list : lists) {
        table.rows.push_back(QStringList{list->title} + list->columns.headingTexts());
        for (const QStringList& row : printedRows(*list))
            table.rows.push_back(QStringList{list->title} + row);
    }
    return table;
}

RowStyle listRowStyle(const FontStyle& font, double minHeightMm)
{
    RowStyle style;
    style.font = font;
    style.minHeightMm = minHeightMm;
    return style;
}

HeadingStyle listHeadingStyle(const FontStyle& boldFont)
{
    HeadingStyle style;
    style.font = boldFont;
    // Heading lines are a fixed 4.5 mm apart whatever the font.
    style.lineMm = 4.5;
    style.topPadMm = 1;
    style.ruleGapMm = 0.5;
    return style;
}

}  // namespace pell::report
