#pragma once
// The finished pages of a report.
//
// Every report of the suite ends up as a ReportDocument: pages of a given
// paper size, each a list of items placed in millimetres from the top-left
// corner of the paper. The band layout produces it, the renderer paints it on
// the screen, the printer and PDF, the HTML and RTF writers walk it, and the
// ".raf" archive stores it so that a report can be shown and printed again
// long after the data that produced it has changed.
//
// The model holds only Qt Core types so that the archive reader can be built
// and fuzzed on its own.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <variant>
#include <vector>

namespace pell::report {

// Colours are 0xAARRGGBB; an alpha of 0 means "none" (no fill, no border).
using Colour = quint32;
inline constexpr Colour kBlack = 0xff000000u;
inline constexpr Colour kWhite = 0xffffffffu;
inline constexpr Colour kNoColour = 0x00000000u;

inline constexpr double kMmPerPoint = 25.4 / 72.0;

struct RectMm {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    RectMm translated(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    bool operator==(const RectMm&) const = default;
};

// A font as the report asks for it. The family is the one the club's reports
// have always named ("Arial", "Times New Roman"); ReportFonts.h maps it to
// the font installed here.
struct FontStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontStyle&) const = default;
};

struct TextItem {
    RectMm box;
    QString text;  // may hold line breaks ("\n")
    FontStyle font;
    Colour colour = kBlack;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool clip = true;       // nothing is drawn outside the box
    bool wordWrap = false;  // long lines wrap within the box width

    bool operator==(const TextItem&) const = default;
};

enum class LineStyle : quint8 { Solid, Dash, Dot };

struct LineItem {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double widthMm = 0.25;
    Colour colour = kBlack;
    LineStyle style = LineStyle::Solid;

    bool operator==(const LineItem&) const = default;
};

struct BoxItem {
    RectMm box;
    double borderWidthMm = 0.25;  // 0: no border
    Colour borderColour = kBlack;
    Colour fillColour = kNoColour;

    bool operator==(const BoxItem&) const = default;
};

struct ImageItem {
    RectMm box;
    QByteArray png;  // the picture, PNG encoded
    bool keepAspect = true;

    bool operator==(const ImageItem&) const = default;
};

using ReportItem = std::variant<TextItem, LineItem, BoxItem, ImageItem>;

enum class Orientation : quint8 { Portrait, Landscape };

struct ReportPage {
    // The sheet as it comes out of the printer: width and height of the paper
    // held upright, and the way the report is printed on it.
    double paperWidthMm = 210;
    double paperHeightMm = 297;
    Orientation orientation = Orientation::Portrait;
    std::vector<ReportItem> items;

    // The page as the report is laid out on it (turned when landscape).
    double widthMm() const { return orientation == Orientation::Landscape ? paperHeightMm : paperWidthMm; }
    double heightMm() const { return orientation == Orientation::Landscape ? paperWidthMm : paperHeightMm; }

    bool operator==(const ReportPage&) const = default;
};

// The rows and columns of a tabular report, kept beside its pages so that it
// can also be saved as a CSV file: the figures as the report prints them,
// without its page layout. Empty for a report that is not a table, and for
// pages read back from an archive (which keeps only the pages).
struct ReportTable {
    QStringList headings;
    std::vector<QStringList> rows;

    bool isEmpty() const { return headings.isEmpty() && rows.empty(); }
    bool operator==(const ReportTable&) const = default;
};

struct ReportDocument {
    QString title;  // the report's name: print job, PDF and HTML titles
    std::vector<ReportPage> pages;
    ReportTable table;

    int pageCount() const { return int(pages.size()); }
    bool operator==(const ReportDocument&) const = default;
};

// Progress of long output (printing, PDF): called before each page with the
// number of pages done and the number to do. Returning false stops the work.
using ReportProgress = std::function<bool(int done, int total)>;

// Moves an item by dx, dy millimetres.
void translateItem(ReportItem& item, double dx, double dy);

// Every text on the page, in item order: what tests and searches look at.
QStringList pageTexts(const ReportPage& page);

}  // namespace pell::report
