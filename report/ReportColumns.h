#pragma once
// Column sets: where a list's columns stand, how their texts sit, their
// headings, and the rows laid out under them.
//
// A report names its columns with the width it would like, then hands the
// set every text each column will hold (rows and totals alike). A column
// whose texts must stay whole - figures, dates, captions - is widened to its
// widest text; the room is taken from columns with room to spare, first from
// those that wrap (names, notes), which break into more lines instead. When
// even that cannot make the columns fit the width they have, the layout stops
// with a PellError: a figure is never cut.
//
// Rows are built as bands whose wrapped texts can be split between lines when
// a row is taller than a page (BandLayout.h). The set also gives the list's
// headings and rows as plain texts for the report's CSV copy (ReportTable).

#include "BandLayout.h"
#include "ReportModel.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace pell::report {

enum class ColumnFit : quint8 {
    Whole,  // texts stay on their line; the column grows to the widest
    Wrap,   // texts break into lines within the column; it may give up width
};

struct ColumnPlan {
    double widthMm = 20;                                  // what the report would like
    Qt::Alignment alignment = Qt::AlignLeft;              // left, right or centred
    QStringList heading;                                  // heading lines, top first; may be empty
    ColumnFit fit = ColumnFit::Whole;
    double minWidthMm = 0;                                // a Wrap column never narrower than this
    double gapAfterMm = 0;                                // blank space before the next column
    std::optional<FontStyle> font;                        // its texts' font, when not the rows' own

    // The usual kinds of column, so that every report asks for them alike.
    // Figures stand right-aligned and whole; dates centred and whole; names,
    // addresses and notes wrap, never narrower than minWidthMm.
    static ColumnPlan figure(double widthMm, QStringList heading = {});
    static ColumnPlan date(double widthMm, QStringList heading = {});
    static ColumnPlan wrapped(double widthMm, QStringList heading, double minWidthMm, double gapAfterMm = 0);
};

struct Column {
    double x = 0;
    double width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QStringList heading;
    ColumnFit fit = ColumnFit::Whole;
    std::optional<FontStyle> font;

    // A right-aligned text stands this far in from its column's right edge,
    // off the next column's text.
    double inset() const { return alignment & Qt::AlignRight ? 1.0 : 0.0; }
    double textWidth() const { return width - inset(); }
    double right() const { return x + width; }
};

// How the rows of a list look.
struct RowStyle {
    FontStyle font;
    double minHeightMm = 0;                    // a row is at least this tall
    double padMm = 0;                          // above and below the text
    Qt::Alignment vertical = Qt::AlignVCenter; // within the row's text height
    double ruleWidthMm = 0;                    // a rule under every row; 0: none
    Colour ruleColour = kBlack;
};

// How a list's column headings look: each heading line in a strip of
// lineMm, under topPadMm, ruled off ruleGapMm below the last line.
struct HeadingStyle {
    FontStyle font;
    double lineMm = 6;
    double topPadMm = 0;
    double ruleGapMm = 0;
    double ruleWidthMm = 0.25;
    double bottomPadMm = 1;
};

// The club's plain lists (the ledgers, the portfolio, tax liability, the tax
// summaries) share one look: rows at least minHeightMm tall, and headings in
// the bold font on 4.5 mm lines under a 1 mm pad, ruled off 0.5 mm below.
RowStyle listRowStyle(const FontStyle& font, double minHeightMm);
HeadingStyle listHeadingStyle(const FontStyle& boldFont);

class ColumnSet {
public:
    ColumnSet() = default;

    // Sizes the columns for their texts: texts[c] are all the texts column c
    // will hold, measured in font (its headings in headingFont). The columns
    // must fit in availableMm; raises PellError when they cannot.
    static ColumnSet sized(const std::vector<ColumnPlan>& plans, const std::vector<QStringList>& texts,
                           const FontStyle& font, const FontStyle& headingFont, double availableMm);

    const std::vector<Column>& columns() const { return m_columns; }
    const Column& operator[](size_t c) const { return m_columns[c]; }
    size_t size() const { return m_columns.size(); }
    double right() const { return m_columns.empty() ? 0 : m_columns.back().right(); }
    // The headings' lines joined by a space, one per column.
    QStringList headingTexts() const;

    // One row: texts[c] under column c; an empty text places nothing. A
    // Whole text wider than its column raises PellError (a text the column
    // was not sized for). Wrapped texts break into lines and the row grows;
    // a row that holds several lines can be split between them.
    Band row(const QStringList& texts, const RowStyle& style) const;

    // A list's totals: a row of texts under a gap of 1.5 mm, with a rule
    // across the set in the gap when ruled (lists ruled off in blocks of
    // rows leave that rule to the layout, see RowBlocks). With no texts at
    // all only the gap and the rule, as tall as a row.
    Band totals(const QStringList& texts, const RowStyle& style, bool ruled = true) const;

    // The column headings, each line of a heading on its line, single
    // headings on the lowest, ruled off beneath across the set. At least
    // minLines lines, so that a report can add a heading over several
    // columns in the upper line.
    Band headings(const HeadingStyle& style, int minLines = 1) const;

private:
    std::vector<Column> m_columns;
};

// A list's title over its column headings: bold, a little apart from what
// stands above it. Set smaller when it is too wide for the page.
Band sectionTitle(const QString& title, const FontStyle& font, double widthMm);

// The texts of a list's rows regrouped by column, for ColumnSet::sized.
std::vector<QStringList> textsByColumn(const std::vector<QStringList>& rows);

// A list as printed: its title, its rows' texts and its totals' texts (empty
// for a list without totals), and the columns sized for all of them. The
// texts are made once, to size the columns, to lay the rows out and to fill
// the report's CSV copy.
struct PrintedList {
    QString title;
    std::vector<QStringList> rows;
    QStringList totals;
    ColumnSet columns;

    // Raises PellError when the columns cannot be sized (see ColumnSet::sized).
    static PrintedList sized(const QString& title, const std::vector<ColumnPlan>& plans,
                             std::vector<QStringList> rows, QStringList totals, const FontStyle& font,
                             const FontStyle& headingFont, double availableMm);
};

// The CSV copy of a report's lists (ReportDocument::table), as printed: the
// totals follow the rows of a list that has any. A report with one list gets
// that list's headings and rows. A report with several lists gets them one
// after another under the single heading "Section": each list's rows start
// with its title, and its first row holds its column headings.
ReportTable tableOf(const std::vector<const PrintedList*>& lists);

}  // namespace pell::report
