/*
 * Turns a laid-out ReportDocument into one self-contained HTML file, with every item placed in
 * millimetres from its page's corner. reportToHtml first calls pageRules, which gathers the
 * distinct paper sizes into named @page rules and fills sizeOfPage with one size name per page, in
 * page order. It then writes the head and the style sheet, and visits each page's items with a
 * PageWriter that appends the matching element to the same output string. Text is escaped, colours
 * and fonts become CSS, and images are inlined as base64 PNG. writeReportHtml writes the resulting
 * UTF-8 bytes to the file.
 */
#include "HtmlWriter.h"

#include "WholeFile.h"
#include "ReportFonts.h"

#include <QColor>
#include <QStringBuilder>

namespace pell::report {

namespace {

// Formats millimetres to three decimals and trims trailing zeros and a bare point, so 12.350 gives
// "12.35mm" and 5.000 gives "5mm". A tiny negative such as -0.0001 prints as "-0.000", trims to
// "-0" and ends as "0mm".
QString mm(double value)
{
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text + QLatin1String("mm");
}

QString cssColour(Colour c)
{
    // An opaque colour becomes #rrggbb: the mask drops the alpha byte and the field is padded to
    // six hex digits, so 0xff0000ff gives "#0000ff". Any other alpha goes through rgba with alpha
    // scaled to 0..1, so 128 gives 0.502.
    if (qAlpha(c) == 255)
        return QStringLiteral("#%1").arg(c & 0xffffffu, 6, 16, QLatin1Char('0'));
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(qRed(c))
        .arg(qGreen(c))
        .arg(qBlue(c))
        .arg(QString::number(qAlpha(c) / 255.0, 'f', 3));
}

// Text for an element or an attribute: markup characters escaped, control
// characters other than line breaks and tabs dropped (HTML forbids them).
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '\n':
        case '\t': out += c; break;
        default:
            // The remaining control characters below 0x20, carriage return among them, and DEL are
            // dropped. Everything else, non-ASCII included, is kept as it is, because the page
            // declares UTF-8.
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
                out += c;
        }
    }
    return out;
}

// A family name inside a quoted CSS string within an attribute.
QString cssFamily(const QString& family)
{
    // Keeps only letters, digits, spaces, hyphens and underscores, so nothing in a name can end
    // the quoted CSS string or the attribute. A name made only of other characters gives ''.
    QString clean;
    for (const QChar c : family) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            clean += c;
    }
    return QLatin1Char('\'') + clean + QLatin1Char('\'');
}

QString fontCss(const FontStyle& font)
{
    // The list is the requested family, then the installed substitute when its name differs
    // case-insensitively, then a generic family. The generic family is picked from the installed
    // name: serif when it contains "Serif" (checked first), monospace when it contains "Mono",
    // otherwise sans-serif.
    QString families = cssFamily(font.family);
    const QString installed = installedFamily(font.family);
    if (installed.compare(font.family, Qt::CaseInsensitive) != 0)
        families += QLatin1Char(',') + cssFamily(installed);
    const bool serif = installed.contains(QLatin1String("Serif")), mono = installed.contains(QLatin1String("Mono"));
    families += serif ? QLatin1String(",serif") : mono ? QLatin1String(",monospace") : QLatin1String(",sans-serif");
    // Builds the CSS font shorthand, with style and weight before the size and the families last.
    // For example, bold at 10 points gives "font:bold 10pt " followed by the family list.
    return QStringLiteral("font:%1%2%3pt %4")
        .arg(font.italic ? QStringLiteral("italic ") : QString(), font.bold ? QStringLiteral("bold ") : QString(),
             QString::number(font.pointSize, 'g', 6), families);
}

QString place(const RectMm& r)
{
    // These offsets are taken relative to the page div, which the style sheet makes
    // position:relative.
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4").arg(mm(r.x), mm(r.y), mm(r.width), mm(r.height));
}

// The visitor for std::visit has one operator per item kind. It holds the output string by
// reference, so it must not outlive that string.
class PageWriter {
public:
    explicit PageWriter(QString& out) : m_out(out) {}

    void operator()(const TextItem& item)
    {
        // Horizontal alignment sets both justify-content, which places a single line in the flex
        // box, and text-align, which aligns the lines of wrapped text. Right takes precedence over
        // centre; justify affects only text-align, and the flex box then starts at the left.
        const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
        const Qt::Alignment v = item.alignment & Qt::AlignVertical_Mask;
        const QString justify = h & Qt::AlignRight ? QStringLiteral("flex-end")
                                : h & Qt::AlignHCenter ? QStringLiteral("center")
                                                       : QStringLiteral("flex-start");
        const QString textAlign = h & Qt::AlignRight ? QStringLiteral("right")
                                  : h & Qt::AlignHCenter ? QStringLiteral("center")
                                  : h & Qt::AlignJustify ? QStringLiteral("justify")
                                                         : QStringLiteral("left");
        const QString align = v & Qt::AlignBottom ? QStringLiteral("flex-end")
                              : v & Qt::AlignVCenter ? QStringLiteral("center")
                                                     : QStringLiteral("flex-start");
        // The finished style is escaped as it goes into the double-quoted attribute. The browser
        // decodes &#39; back into the quotes around the family names.
        QString style = place(item.box) % QLatin1Char(';') % fontCss(item.font) % QLatin1String(";color:") %
                        cssColour(item.colour) % QLatin1String(";justify-content:") % justify %
                        QLatin1String(";text-align:") % textAlign % QLatin1String(";align-items:") % align;
        if (item.font.underline)
            style += QLatin1String(";text-decoration:underline");
        // The .t class sets white-space:pre, which keeps spaces and line breaks without wrapping.
        // pre-wrap keeps them and also wraps at the box's width.
        if (item.wordWrap)
            style += QLatin1String(";white-space:pre-wrap");
        if (!item.clip)
            style += QLatin1String(";overflow:visible");
        m_out += QLatin1String("<div class=\"t\" style=\"") % escaped(style) % QLatin1String("\">") %
                 escaped(item.text) % QLatin1String("</div>\n");
    }

    void operator()(const LineItem& item)
    {
        const double w = item.widthMm;
        const QString colour = cssColour(item.colour);
        const QString dash = item.style == LineStyle::Dash  ? QStringLiteral("dashed")
                             : item.style == LineStyle::Dot ? QStringLiteral("dotted")
                                                            : QStringLiteral("solid");
        // A level or upright line becomes a zero-height or zero-width div with a single border
        // side of the line's width. The div is shifted back by half that width so the stroke is
        // centred on the line: a 0.25 mm rule at y=10 gets top 9.875mm.
        if (item.y1 == item.y2 || item.x1 == item.x2) {
            // Rules across or down the page, the common case, as plain blocks.
            const bool across = item.y1 == item.y2;
            const RectMm r = across ? RectMm{std::min(item.x1, item.x2), item.y1 - w / 2, std::abs(item.x2 - item.x1), 0}
                                    : RectMm{item.x1 - w / 2, std::min(item.y1, item.y2), 0, std::abs(item.y2 - item.y1)};
            m_out += QStringLiteral("<div class=\"r\" style=\"%1;border-%2:%3 %4 %5\"></div>\n")
                         .arg(place(r), across ? QStringLiteral("top") : QStringLiteral("left"), mm(w), dash, colour);
            return;
        }
        // A slanted line becomes an SVG the size of its bounding box, whose viewBox units are
        // millimetres, so the endpoints shift by the box's corner. For example, (10,20)-(30,5)
        // gives left 10, top 5, 20×15, and a line from (0,15) to (20,0); overflow:visible lets the
        // stroke's ends show past the box.
        const double left = std::min(item.x1, item.x2), top = std::min(item.y1, item.y2);
        const double width = std::abs(item.x2 - item.x1), height = std::abs(item.y2 - item.y1);
        m_out += QStringLiteral("<svg class=\"r\" style=\"%1;overflow:visible\" viewBox=\"0 0 %2 %3\">"
                                "<line x1=\"%4\" y1=\"%5\" x2=\"%6\" y2=\"%7\" stroke=\"%8\" stroke-width=\"%9\"/></svg>\n")
                     .arg(place({left, top, width, height}), QString::number(width), QString::number(height),
                          QString::number(item.x1 - left), QString::number(item.y1 - top),
                          QString::number(item.x2 - left), QString::number(item.y2 - top), colour,
                          QString::number(w));
    }

    void operator()(const BoxItem& item)
    {
        QString style = place(item.box);
        // A border is drawn only when it has a width and a colour that is not fully transparent. A
        // fill is drawn only when its colour is not fully transparent.
        if (item.borderWidthMm > 0 && qAlpha(item.borderColour) != 0)
            style += QStringLiteral(";border:%1 solid %2").arg(mm(item.borderWidthMm), cssColour(item.borderColour));
        if (qAlpha(item.fillColour) != 0)
            style += QStringLiteral(";background:%1").arg(cssColour(item.fillColour));
        m_out += QStringLiteral("<div class=\"b\" style=\"%1\"></div>\n").arg(style);
    }

    void operator()(const ImageItem& item)
    {
        // keepAspect maps to object-fit contain, which fits the image inside the box, or fill,
        // which stretches it to the box.
        m_out += QStringLiteral("<img class=\"i\" alt=\"\" style=\"%1;object-fit:%2\" src=\"data:image/png;base64,")
                     .arg(place(item.box), item.keepAspect ? QStringLiteral("contain") : QStringLiteral("fill")) %
                 QString::fromLatin1(item.png.toBase64()) % QLatin1String("\">\n");
    }

private:
    QString& m_out;
};

// On screen the pages stand apart on the browser's background, outlined.
// On paper each page of the report is one sheet: the page's own size with no
// margin (its items are placed from the paper's corner, margins included),
// nothing of the screen's spacing, and a break after every page but the
// last, which would otherwise push out an empty sheet. Browsers leave out
// backgrounds when printing unless told: shaded boxes are part of the report.
const char* const kStyleSheet =
    "body{margin:0;padding:8mm 0}\n"
    ".page{position:relative;overflow:hidden;margin:0 auto 8mm auto;break-after:page;page-break-after:always}\n"
    ".page:last-child{break-after:auto;page-break-after:auto}\n"
    "@media screen{.page{outline:1px solid #b0b0b0}}\n"
    "@media print{body{padding:0}.page{margin:0;outline:none;"
    "-webkit-print-color-adjust:exact;print-color-adjust:exact}}\n"
    ".t{position:absolute;display:flex;white-space:pre;overflow:hidden;line-height:1.15;margin:0}\n"
    ".r,.b,.i{position:absolute;box-sizing:border-box;margin:0}\n";

// Gives names s0, s1 and so on, in the order each size first appears.
QString pageSizeName(int index)
{
    return QStringLiteral("s%1").arg(index);
}

// One @page rule per paper size in the report, each named so that a page
// div can ask for its own; the first page's size is also the default, for
// browsers that print every sheet alike.
QString pageRules(const ReportDocument& document, QStringList& sizeOfPage)
{
    // A repeated size string such as "210mm 297mm" reuses its index, so a landscape page after
    // portrait ones gets s1. sizeOfPage is indexed by page number in reportToHtml, so both loops
    // must walk the pages in the same order.
    QStringList sizes;
    QString rules;
    for (const ReportPage& page : document.pages) {
        const QString size = mm(page.widthMm()) + QLatin1Char(' ') + mm(page.heightMm());
        qsizetype index = sizes.indexOf(size);
        if (index < 0) {
            index = sizes.size();
            sizes << size;
            rules += QStringLiteral("@page %1{size:%2;margin:0}\n").arg(pageSizeName(int(index)), size);
        }
        sizeOfPage << pageSizeName(int(index));
    }
    // The unnamed default rule takes the first page's size. A document with no pages gets no rules
    // at all.
    if (!sizes.isEmpty())
        rules.prepend(QStringLiteral("@page{size:%1;margin:0}\n").arg(sizes.front()));
    return rules;
}

}  // namespace

QByteArray reportToHtml(const ReportDocument& document)
{
    QStringList sizeOfPage;
    // This must run before the page loop, because it fills sizeOfPage.
    const QString pageCss = pageRules(document, sizeOfPage);
    QString out;
    out += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") %
           escaped(document.title) % QLatin1String("</title>\n<style>\n") % pageCss % QLatin1String(kStyleSheet) %
           QLatin1String("</style>\n</head>\n<body>\n");
    for (size_t i = 0; i < document.pages.size(); ++i) {
        const ReportPage& page = document.pages[i];
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2;page:%3\">\n")
                   .arg(mm(page.widthMm()), mm(page.heightMm()), sizeOfPage[qsizetype(i)]);
        // A fresh writer is made for each page, and it appends straight into out.
        PageWriter writer(out);
        for (const ReportItem& item : page.items)
            std::visit(writer, item);
        out += QLatin1String("</div>\n");
    }
    out += QLatin1String("</body>\n</html>\n");
    return out.toUtf8();
}

void writeReportHtml(const ReportDocument& document, const QString& path)
{
    writeWholeFile(path, reportToHtml(document));
}

}  // namespace pell::report
