#include "RtfWriter.h"

#include "WholeFile.h"
#include "ReportFonts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace pell::report {

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kEmuPerMm = 36000.0;

int twips(double mmValue)
{
    return int(std::lround(mmValue * kTwipsPerMm));
}

// Text for RTF: the control characters of RTF escaped, every character
// beyond ASCII as a \u escape (with "?" for readers that cannot show it).
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7f) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

// A text's line height as the writer assumes it: single spacing, which the
// fonts of the reports set at about 1.15 times the point size.
double lineHeightMm(const FontStyle& font)
{
    return font.pointSize * kMmPerPoint * 1.15;
}

// Room a word processor may need beyond the text's width and height as
// measured here: it lays the text out again in its own units, with its own
// rounding, kerning and insets. A transparent box that is a little too big
// changes nothing on the page; one a hair too small breaks the line.
constexpr double kRoomFactor = 1.05;
constexpr double kRoomMm = 1.0;

// Measures text in the installed stand-in fonts at a fine resolution on a
// device of fixed size, so that the result does not depend on the screen.
class TextMeasure {
public:
    TextMeasure() : m_device(1, 1, QImage::Format_RGB32)
    {
        m_device.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
        m_device.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    }

    // The width of the text's widest line.
    double widthMm(const TextItem& item) const
    {
        const double pxPerMm = kDpi / 25.4;
        const QFontMetricsF metrics(paintFont(item.font, pxPerMm, kDpi), &m_device);
        double widest = 0;
        for (const QString& line : item.text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest / pxPerMm;
    }

private:
    static constexpr double kDpi = 1200;
    QImage m_device;
};

int bgr(Colour c)
{
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

class RtfBuilder {
public:
    explicit RtfBuilder(const ReportDocument& document) : m_doc(document)
    {
        for (const ReportPage& page : document.pages) {
            for (const ReportItem& item : page.items) {
                if (const auto* text = std::get_if<TextItem>(&item)) {
                    fontIndex(text->font.family);
                    colourIndex(text->colour);
                }
            }
        }
    }

    QByteArray build()
    {
        QByteArray body;
        for (size_t i = 0; i < m_doc.pages.size(); ++i) {
            page(body, m_doc.pages[i]);
            if (i + 1 < m_doc.pages.size())
                body += "\\sect\n";
        }

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            const QString installed = installedFamily(m_fonts[i]);
            const char* kind = installed.contains(QLatin1String("Serif"))  ? "\\froman"
                               : installed.contains(QLatin1String("Mono")) ? "\\fmodern"
                                                                           : "\\fswiss";
            out += "{\\f" + QByteArray::number(i) + kind + "\\fcharset0 " + rtfText(m_fonts[i]) + ";}";
        }
        out += "}\n{\\colortbl;";
        for (Colour c : m_colours)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                   QByteArray::number(qBlue(c)) + ';';
        out += "}\n{\\info{\\title " + rtfText(m_doc.title) + "}}\n";
        if (!m_doc.pages.empty()) {
            const ReportPage& first = m_doc.pages.front();
            out += "\\paperw" + QByteArray::number(twips(first.widthMm())) + "\\paperh" +
                   QByteArray::number(twips(first.heightMm())) + "\\margl0\\margr0\\margt0\\margb0\n";
        }
        out += body;
        out += "}\n";
        return out;
    }

private:
    int fontIndex(const QString& family)
    {
        int index = m_fonts.indexOf(family);
        if (index < 0) {
            index = int(m_fonts.size());
            m_fonts << family;
        }
        return index;
    }

    int colourIndex(Colour colour)
    {
        const Colour opaque = colour | 0xff000000u;
        int index = m_colours.indexOf(opaque);
        if (index < 0) {
            index = int(m_colours.size());
            m_colours << opaque;
        }
        return index + 1;  // entry 0 of the table is the automatic colour
    }

    void page(QByteArray& out, const ReportPage& page)
    {
        out += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(twips(page.widthMm())) + "\\pghsxn" +
               QByteArray::number(twips(page.heightMm())) +
               "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\\headery0\\footery0";
        if (page.orientation == Orientation::Landscape)
            out += "\\lndscpsxn";
        out += '\n';

        // Pictures go in frames, which belong to the paragraph after them.
        for (const ReportItem& item : page.items) {
            if (const auto* image = std::get_if<ImageItem>(&item))
                imageFrame(out, *image);
        }

        // The page's one paragraph in the flow carries everything else as
        // shapes placed on the page, in the report's drawing order: rules
        // and boxes, and each text in a transparent text box (a frame would
        // be opaque and hide what lies under it).
        out += "\\pard\\plain\\fs2 ";
        int z = 0;
        for (const ReportItem& item : page.items) {
            if (const auto* line = std::get_if<LineItem>(&item))
                shapeLine(out, *line, z++);
            else if (const auto* box = std::get_if<BoxItem>(&item))
                shapeBox(out, *box, z++);
            else if (const auto* text = std::get_if<TextItem>(&item))
                textBox(out, *text, z++);
        }
        out += "\\par\n";
    }

    static QByteArray frame(const RectMm& box)
    {
        return "\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(twips(box.x)) + "\\posy" +
               QByteArray::number(twips(box.y)) + "\\absw" + QByteArray::number(std::max(twips(box.width), 1)) +
               "\\absh-" + QByteArray::number(std::max(twips(box.height), 1)) +
               "\\nowrap\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0\\sl0\\sb0\\sa0";
    }

    // The box a text is written in. A word processor lays the text out again
    // and breaks a line that does not fit its box, hiding what falls below:
    // a figure in a box a hair too narrow lost its last digit. A text the
    // report keeps on its lines (no word wrap) gets a box with room for its
    // widest line, grown away from the side it is aligned to so that the
    // text stays where it was, and room below for its lines. Text boxes are
    // transparent and unlined, so the larger box changes nothing else.
    RectMm textBoxBounds(const TextItem& item, double top, int lines) const
    {
        RectMm bounds{item.box.x, top, item.box.width, std::max(item.box.bottom() - top, 0.0)};
        bounds.height = std::max(bounds.height, lineHeightMm(item.font) * lines * kRoomFactor + kRoomMm);
        if (item.wordWrap)
            return bounds;
        const double needed = m_measure.widthMm(item) * kRoomFactor + kRoomMm;
        if (needed <= bounds.width)
            return bounds;
        const double extra = needed - bounds.width;
        const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
        bounds.x -= h & Qt::AlignRight ? extra : h & Qt::AlignHCenter ? extra / 2 : 0;
        bounds.width = needed;
        return bounds;
    }

    void textBox(QByteArray& out, const TextItem& item, int z)
    {
        if (item.text.isEmpty())
            return;
        const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
        const Qt::Alignment v = item.alignment & Qt::AlignVertical_Mask;
        // Not every reader honours a text box's vertical anchor: move the
        // box down by the room the text's lines leave instead.
        const int lines = int(item.text.count(QLatin1Char('\n'))) + 1;
        const double spare = std::max(item.box.height - lineHeightMm(item.font) * lines, 0.0);
        const double top = item.box.y + (v & Qt::AlignBottom ? spare : v & Qt::AlignVCenter ? spare / 2 : 0);
        const RectMm bounds = textBoxBounds(item, top, lines);
        out += shapeStart(bounds.x, bounds.y, bounds.right(), bounds.bottom(), z, false);
        out += property("shapeType", 202) + property("fFilled", 0) + property("fLine", 0) +
               property("dxTextLeft", 0) + property("dxTextRight", 0) + property("dyTextTop", 0) +
               property("dyTextBottom", 0);
        // Readers that honour it keep the text on its lines whatever the box.
        if (!item.wordWrap)
            out += property("WrapText", 2);
        out += "{\\shptxt \\pard\\plain\\sl0\\sb0\\sa0";
        out += h & Qt::AlignRight ? "\\qr" : h & Qt::AlignHCenter ? "\\qc" : h & Qt::AlignJustify ? "\\qj" : "\\ql";
        out += "{\\f" + QByteArray::number(fontIndex(item.font.family)) + "\\fs" +
               QByteArray::number(int(std::lround(item.font.pointSize * 2))) + "\\cf" +
               QByteArray::number(colourIndex(item.colour));
        if (item.font.bold)
            out += "\\b";
        if (item.font.italic)
            out += "\\i";
        if (item.font.underline)
            out += "\\ul";
        out += ' ' + rtfText(item.text) + "}\\par}}}";
    }

    void imageFrame(QByteArray& out, const ImageItem& item)
    {
        const QImage image = QImage::fromData(item.png);
        if (image.isNull())
            return;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // JPEG has no transparency: lay the picture on white paper first.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        {
            QPainter p(&flat);
            p.drawImage(0, 0, image);
        }
        flat.save(&buffer, "JPG", 90);
        out += frame(item.box) + "{\\pict\\jpegblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
               QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(item.box.width)) +
               "\\pichgoal" + QByteArray::number(twips(item.box.height)) + '\n' + jpeg.toHex() + "}\\par\n";
    }

    static QByteArray property(const char* name, qint64 value)
    {
        return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + QByteArray::number(value) + "}}";
    }

    static QByteArray shapeStart(double left, double top, double right, double bottom, int z, bool behindText = true)
    {
        return "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(left)) + "\\shptop" +
               QByteArray::number(twips(top)) + "\\shpright" + QByteArray::number(twips(right)) + "\\shpbottom" +
               QByteArray::number(twips(bottom)) + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore"
               "\\shpwr3\\shpwrk0\\shpfblwtxt" + (behindText ? "1" : "0") + "\\shpz" + QByteArray::number(z) + "\\shplid" +
               QByteArray::number(1025 + z);
    }

    static void shapeLine(QByteArray& out, const LineItem& line, int z)
    {
        // A line shape runs from the top-left to the bottom-right corner of
        // its bounds; flips give the other diagonals.
        out += shapeStart(std::min(line.x1, line.x2), std::min(line.y1, line.y2), std::max(line.x1, line.x2),
                          std::max(line.y1, line.y2), z);
        out += property("shapeType", 20);
        if ((line.x2 < line.x1) != (line.y2 < line.y1) && line.x1 != line.x2 && line.y1 != line.y2)
            out += property("fFlipV", 1);
        out += property("lineColor", bgr(line.colour)) +
               property("lineWidth", std::lround(line.widthMm * kEmuPerMm));
        if (line.style != LineStyle::Solid)
            out += property("lineDashing", line.style == LineStyle::Dash ? 1 : 2);
        out += "}}";
    }

    static void shapeBox(QByteArray& out, const BoxItem& box, int z)
    {
        out += shapeStart(box.box.x, box.box.y, box.box.right(), box.box.bottom(), z);
        out += property("shapeType", 1);
        const bool filled = qAlpha(box.fillColour) != 0;
        out += property("fFilled", filled ? 1 : 0);
        if (filled)
            out += property("fillColor", bgr(box.fillColour));
        const bool border = box.borderWidthMm > 0 && qAlpha(box.borderColour) != 0;
        out += property("fLine", border ? 1 : 0);
        if (border)
            out += property("lineColor", bgr(box.borderColour)) +
                   property("lineWidth", std::lround(box.borderWidthMm * kEmuPerMm));
        out += "}}";
    }

    const ReportDocument& m_doc;
    TextMeasure m_measure;
    QStringList m_fonts;
    QList<Colour> m_colours;
};

}  // namespace

QByteArray reportToRtf(const ReportDocument& document)
{
    return RtfBuilder(document).build();
}

void writeReportRtf(const ReportDocument& document, const QString& path)
{
    writeWholeFile(path, reportToRtf(document));
}

}  // namespace pell::report
