#pragma once
// The few drawing steps every certificate layout is made of: texts placed
// by their left (or right) edge and top in millimetres from the sheet's
// corner, boxes, rules and character cells. The forms are printed on
// pre-measured positions, so nothing here flows or moves: a data text too
// long for its box is set smaller rather than cut, and never pushes another.

#include "ReportModel.h"

#include <QStringList>

namespace taxprint {

using pell::report::Colour;
using pell::report::FontStyle;

// The families the forms were designed in; the report engine prints them
// in Liberation Sans, Liberation Sans Narrow and Liberation Serif.
inline const QString kSans = QStringLiteral("Arial");
inline const QString kNarrow = QStringLiteral("Arial Narrow");
inline const QString kSerif = QStringLiteral("Times New Roman");

// The 2009 forms' colours.
inline constexpr Colour kTeal = 0xff0098a7u;       // headings and the top bar
inline constexpr Colour kLightBlue = 0xff77d0f0u;  // box outlines, rules, the printed slash
inline constexpr Colour kPaleCyan = 0xffeefdffu;   // background of the framed sections

FontStyle formFont(double points, bool bold = false, bool italic = false, const QString& family = kSans);

// The data texts of the layouts made since the list was last cleared that
// do not fit their boxes even at the smallest size (5 points). The side call
// clears it before laying a side out and says what is in it before printing.
QStringList& usrFormOverruns();

class FormPage {
public:
    explicit FormPage(bool landscape);

    // A text with its left edge at x and its top at y.
    void text(double x, double y, const QString& text, const FontStyle& font, Colour colour = pell::report::kBlack);
    // A data text from x to at most right: set smaller (down to 5 points)
    // when it would run past right; one that still does not fit is noted in
    // usrFormOverruns.
    void fieldText(double x, double y, double right, const QString& text, const FontStyle& font);
    // A data text ending at right and starting no further left than left:
    // set smaller (down to 5 points) when it would need more room.
    void fieldTextRight(double left, double right, double y, const QString& text, const FontStyle& font);
    // A text whose right edge is at right.
    void textRight(double right, double y, const QString& text, const FontStyle& font);
    // A text centred between left and left + width.
    void textCentred(double left, double width, double y, const QString& text, const FontStyle& font,
                     Colour colour = pell::report::kBlack);
    // A text broken into lines no wider than width.
    void wrappedText(double x, double y, double width, const QString& text, const FontStyle& font);

    void box(double x, double y, double width, double height, Colour border = pell::report::kBlack,
             Colour fill = pell::report::kNoColour, double lineWidth = 0.2);
    void fill(double x, double y, double width, double height, Colour fill);
    void line(double x1, double y1, double x2, double y2, Colour colour = pell::report::kBlack,
              double lineWidth = 0.2, pell::report::LineStyle style = pell::report::LineStyle::Solid);
    void dottedBox(double x, double y, double width, double height, Colour colour = pell::report::kBlack);

    pell::report::ReportPage& page() { return m_page; }
    pell::report::ReportPage take() { return std::move(m_page); }

private:
    pell::report::ReportPage m_page;
};

}  // namespace taxprint
