/*
 * Builds a report page in millimetres on an A4 sheet, in portrait or landscape, with each drawing
 * call adding items to its list: most add one text, box or line item, and dottedBox adds four
 * lines. A text's box is its measured width plus kTextRoomMm, placed from its top edge and never
 * clipped. The field texts first try fontToFit and fall back to 5 points. Texts that still do not
 * fit are added to a single program-wide list. take() moves the finished page out.
 */
#include "FormDrawing.h"

#include "TextMeasure.h"

namespace taxprint {

using namespace pell::report;

namespace {

// The smallest size, in points, that a data text is shrunk to.
constexpr double kSmallestDataPoints = 5;

TextItem placed(const RectMm& box, const QString& text, const FontStyle& font, Colour colour, Qt::Alignment align)
{
    TextItem item;
    item.box = box;
    item.text = text;
    item.font = font;
    item.colour = colour;
    // Top alignment makes y the top of the text.
    item.alignment = align | Qt::AlignTop;
    // Every text of the form is transparent and placed to the millimetre;
    // its box is only where it starts, never a limit that cuts it.
    item.clip = false;
    return item;
}

}  // namespace

QStringList& usrFormOverruns()
{
    // Created on first use and kept for the whole run. It grows until someone clears it.
    static QStringList overruns;
    return overruns;
}

FontStyle formFont(double points, bool bold, bool italic, const QString& family)
{
    FontStyle font;
    font.family = family;
    font.pointSize = points;
    font.bold = bold;
    font.italic = italic;
    return font;
}

FormPage::FormPage(bool landscape)
{
    // A4 sizes. Landscape is only recorded in the orientation; width and height are not swapped
    // here.
    m_page.paperWidthMm = 210;
    m_page.paperHeightMm = 297;
    m_page.orientation = landscape ? Orientation::Landscape : Orientation::Portrait;
}

void FormPage::text(double x, double y, const QString& text, const FontStyle& font, Colour colour)
{
    // An empty text adds no item.
    if (text.isEmpty())
        return;
    // The box holds the measured text plus kTextRoomMm of spare width.
    const double width = textWidthMm(font, text) + kTextRoomMm;
    m_page.items.emplace_back(placed({x, y, width, lineHeightMm(font)}, text, font, colour, Qt::AlignLeft));
}

void FormPage::fieldText(double x, double y, double right, const QString& text, const FontStyle& font)
{
    if (text.isEmpty())
        return;
    // The room is right minus x. When no size down to 5 points fits, the text is still placed at 5
    // points in the same style and is also recorded as an overrun.
    const std::optional<FontStyle> fitted = fontToFit(font, text, right - x, kSmallestDataPoints);
    if (!fitted)
        usrFormOverruns().append(text);
    this->text(x, y, text, fitted.value_or(formFont(kSmallestDataPoints, font.bold, font.italic, font.family)));
}

void FormPage::fieldTextRight(double left, double right, double y, const QString& text, const FontStyle& font)
{
    if (text.isEmpty())
        return;
    // Same fitting as fieldText, with the text ending at right rather than starting at x.
    const std::optional<FontStyle> fitted = fontToFit(font, text, right - left, kSmallestDataPoints);
    if (!fitted)
        usrFormOverruns().append(text);
    textRight(right, y, text, fitted.value_or(formFont(kSmallestDataPoints, font.bold, font.italic, font.family)));
}

void FormPage::textRight(double right, double y, const QString& text, const FontStyle& font)
{
    if (text.isEmpty())
        return;
    const double width = textWidthMm(font, text) + kTextRoomMm;
    // The box ends at right. For example, with right at 100 and a box 24 mm wide, it spans 76 to
    // 100, and right alignment puts the text against that edge.
    m_page.items.emplace_back(placed({right - width, y, width, lineHeightMm(font)}, text, font, kBlack,
                                     Qt::AlignRight));
}

void FormPage::textCentred(double left, double width, double y, const QString& text, const FontStyle& font,
                           Colour colour)
{
    if (text.isEmpty())
        return;
    // The box takes the given width rather than the measured one, so the text is centred on that
    // span.
    m_page.items.emplace_back(placed({left, y, width, lineHeightMm(font)}, text, font, colour, Qt::AlignHCenter));
}

void FormPage::wrappedText(double x, double y, double width, const QString& text, const FontStyle& font)
{
    const QStringList lines = wrapText(font, text, width);
    // All lines go into one item, with a height of line height times line count. For example, 3
    // lines of 4 mm make 12 mm.
    m_page.items.emplace_back(placed({x, y, width, lineHeightMm(font) * double(lines.size())}, lines.join(u'\n'),
                                     font, kBlack, Qt::AlignLeft));
}

void FormPage::box(double x, double y, double width, double height, Colour border, Colour fill, double lineWidth)
{
    m_page.items.emplace_back(BoxItem{{x, y, width, height}, lineWidth, border, fill});
}

void FormPage::fill(double x, double y, double width, double height, Colour fill)
{
    // A box with no border colour and zero line width, so only the fill shows.
    m_page.items.emplace_back(BoxItem{{x, y, width, height}, 0, kNoColour, fill});
}

void FormPage::line(double x1, double y1, double x2, double y2, Colour colour, double lineWidth, LineStyle style)
{
    m_page.items.emplace_back(LineItem{x1, y1, x2, y2, lineWidth, colour, style});
}

void FormPage::dottedBox(double x, double y, double width, double height, Colour colour)
{
    // Four separate dotted lines, 0.2 mm wide: top, right, bottom, then left. Each corner is
    // shared by two lines.
    line(x, y, x + width, y, colour, 0.2, LineStyle::Dot);
    line(x + width, y, x + width, y + height, colour, 0.2, LineStyle::Dot);
    line(x, y + height, x + width, y + height, colour, 0.2, LineStyle::Dot);
    line(x, y, x, y + height, colour, 0.2, LineStyle::Dot);
}

}  // namespace taxprint
