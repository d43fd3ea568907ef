#pragma once
// The band layout: turns a report's rows into pages.
//
// A report is described as bands, strips the full width of the printable
// area that the caller fills with items for one occurrence: the page header
// and footer on every page, a title on the first page, then one or more
// sections (a list with its own heading, column headings, groups, rows and
// totals), and a summary at the end. The layout asks for each band when it
// needs it, stacks them down the page and starts a new page where the next
// band does not fit, repeating the page header, the column headings and any
// group headings that ask for it.
//
// A band taller than a whole page can offer is split across pages where the
// band allows it (a row of wrapped text splits between its lines, see
// ReportColumns.h); a band that cannot be split and does not fit on any page
// stops the layout with a PellError rather than running off the sheet.
//
// The layout never adds figures up: the caller's logic has the rows and gives
// each group footer or section footer its totals. Page counters ("Page 2 of 5")
// are the one thing only the layout knows; a band asks for one with
// Band::pageCounter and the layout fills it in once all pages are made.

#include "ReportModel.h"

#include <functional>
#include <utility>
#include <vector>

namespace pell::report {

// One occurrence of a band: its height and its items, placed in millimetres
// from the band's top-left corner (the left margin of the page).
class Band {
public:
    Band() = default;
    explicit Band(double heightMm) : height(heightMm) {}

    double height = 0;
    std::vector<ReportItem> items;

    TextItem& text(const RectMm& box, const QString& text, const FontStyle& font = {},
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // A text filled in at the end with the page number and the page count,
    // through a picture such as "Page %d of %d" (see pell::usrFormat).
    TextItem& pageCounter(const RectMm& box, const QString& picture, const FontStyle& font = {},
                          Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    LineItem& line(double x1, double y1, double x2, double y2, double widthMm = 0.25);
    BoxItem& box(const RectMm& box, double borderWidthMm = 0.25, Colour fill = kNoColour);
    ImageItem& image(const RectMm& box, const QByteArray& png);

    // Items index -> picture, for the page counters above.
    const std::vector<std::pair<size_t, QString>>& counters() const { return m_counters; }

    // Where the band allows it, cuts it in two: the part that fits in
    // roomMm and the rest, to go on the next page. A head with no items
    // means nothing fits in that room. Unset: the band is never split.
    std::function<std::pair<Band, Band>(double roomMm)> split;

private:
    std::vector<std::pair<size_t, QString>> m_counters;
};

struct PageSetup {
    double paperWidthMm = 210;  // A4, held upright
    double paperHeightMm = 297;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 12.35;
    double marginTop = 12.35;
    double marginRight = 12.35;
    double marginBottom = 12.35;

    double pageWidth() const { return orientation == Orientation::Landscape ? paperHeightMm : paperWidthMm; }
    double pageHeight() const { return orientation == Orientation::Landscape ? paperWidthMm : paperHeightMm; }
    // The width bands are laid out in.
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
};

// Rows first..last (inclusive) of a section, as handed to a group footer.
struct RowSpan {
    int first = 0;
    int last = -1;
    int count() const { return last - first + 1; }
};

// A grouping of a section's rows: consecutive rows with the same key form
// one group, with an optional header before them and footer after them.
struct GroupBands {
    std::function<QString(int row)> key;
    std::function<Band(int firstRow)> header;
    std::function<Band(const RowSpan& rows)> footer;
    bool keepTogether = false;  // start on a new page rather than split a group that fits on one
    bool startNewPage = false;  // every group but the first begins a page
    bool repeatHeader = false;  // print the header again where the group continues on a new page
};

// Rules that break a long list into blocks for the eye: a thin rule under
// every n-th row, counted afresh on each page (under rows 5, 10, 15 ... of the
// page), and one above the section's footer unless the last page's count of
// rows is a multiple of n, so that the footer never gets two rules (the
// column headings are ruled off already, so a page that carries no rows needs
// none either).
struct RowBlocks {
    int rows = 0;           // n; 0: no rules
    double rightMm = 0;     // the rules run from the band's left edge to here
    double widthMm = 0.1;   // thickness of the rules
};

// A list within the report: its rows are 0..rowCount-1 of the caller's data.
// On every page the list continues on, its header (the section's title) and
// its column headings are printed again.
struct Section {
    int rowCount = 0;
    std::function<Band()> header;        // once, before the rows (the section's title)
    std::function<Band()> columnHeader;  // after the header and on each page the rows continue on
    std::vector<GroupBands> groups;      // outermost first
    std::function<Band(int row)> detail;
    std::function<Band()> footer;        // once, after the rows, even when there are none
    bool startNewPage = false;           // the section begins a page of its own
    RowBlocks blocks;                    // rules under every n-th row (see above)
};

struct PageInfo {
    int number = 1;  // from 1
};

struct BandReport {
    QString title;  // the document's name
    PageSetup page;
    std::function<Band(const PageInfo&)> pageHeader;  // top of every page
    std::function<Band(const PageInfo&)> pageFooter;  // bottom of every page
    std::function<Band()> titleBand;                  // first page, under the page header
    std::vector<Section> sections;
    std::function<Band()> summary;                    // after the last section
};

// Lays the whole report out. Raises PellError when a band that cannot be
// split is taller than any page.
ReportDocument layoutReport(const BandReport& report);

}  // namespace pell::report
