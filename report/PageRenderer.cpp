/*
 * Paints one report page onto any QPainter by turning millimetres into the target rectangle's
 * pixels. paintPage clips to the target, builds a PagePainter holding separate horizontal and
 * vertical scale factors, and visits each item of the page, so that std::visit calls the overload
 * for that item's kind. PagePainter keeps the last font it made, so texts in the same style in a
 * row share it. pageLayoutOf and sameSheet describe the paper for PDF and printer output, so a
 * writer changes its layout only when the sheet changes.
 */
#include "PageRenderer.h"

#include "ReportFonts.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <optional>

namespace pell::report {

namespace {

Qt::PenStyle penStyle(LineStyle style)
{
    // Solid, and any value the switch does not list, come out as a solid line.
    switch (style) {
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::Dot:
        return Qt::DotLine;
    case LineStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// A colour with zero alpha counts as absent, so a box skips that border or fill instead of
// painting it.
bool visible(Colour c)
{
    return qAlpha(c) != 0;
}

// The visitor for std::visit over ReportItem. Its scales are fixed per page: a page 210 mm wide on
// a target 1050 pixels wide gives m_sx = 5, so x = 20 mm lands 100 pixels right of the origin.
class PagePainter {
public:
    // With no device the painter falls back to 96 dpi; paintFont gets the dpi and m_sy, so that
    // point sizes follow the page's scale.
    PagePainter(QPainter& painter, const ReportPage& page, const QRectF& target)
        : m_painter(painter),
          m_origin(target.topLeft()),
          m_sx(target.width() / page.widthMm()),
          m_sy(target.height() / page.heightMm()),
          m_dpi(painter.device() ? painter.device()->logicalDpiY() : 96)
    {
    }

    void operator()(const TextItem& item)
    {
        if (item.text.isEmpty())
            return;
        // Reports use a handful of fonts over thousands of texts.
        if (!m_font || !(m_fontStyle == item.font)) {
            // m_font is empty before the first text, so the first text always makes a font; after
            // that a font is made again only when the style changes.
            m_fontStyle = item.font;
            m_font = paintFont(item.font, m_sy, m_dpi);
            m_painter.setFont(*m_font);
        }
        m_painter.setPen(QColor::fromRgba(item.colour));
        // clip false adds TextDontClip, which lets the text run past its box.
        int flags = int(item.alignment);
        if (item.wordWrap)
            flags |= Qt::TextWordWrap;
        if (!item.clip)
            flags |= Qt::TextDontClip;
        m_painter.drawText(rect(item.box), flags, item.text);
    }

    void operator()(const LineItem& item)
    {
        m_painter.setPen(pen(item.widthMm, item.colour, item.style));
        m_painter.drawLine(point(item.x1, item.y1), point(item.x2, item.y2));
    }

    void operator()(const BoxItem& item)
    {
        const bool border = item.borderWidthMm > 0 && visible(item.borderColour);
        // With no border, NoPen makes drawRect paint only the fill.
        m_painter.setPen(border ? pen(item.borderWidthMm, item.borderColour, LineStyle::Solid) : QPen(Qt::NoPen));
        m_painter.setBrush(visible(item.fillColour) ? QBrush(QColor::fromRgba(item.fillColour)) : QBrush());
        m_painter.drawRect(rect(item.box));
        m_painter.setBrush(QBrush());
    }

    void operator()(const ImageItem& item)
    {
        // The PNG is decoded on every paint; bytes that do not decode draw nothing.
        const QImage image = QImage::fromData(item.png);
        if (image.isNull())
            return;
        QRectF box = rect(item.box);
        // The image is fitted inside the box and centred: a 400×200 image in a 60×60 pixel box
        // becomes 60×30 and starts 15 pixels below the box's top.
        if (item.keepAspect) {
            const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            box = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        }
        m_painter.drawImage(box, image);
    }

private:
    // Each axis uses its own scale, so a target of other proportions stretches the page rather
    // than letterboxing it.
    QPointF point(double x, double y) const { return m_origin + QPointF(x * m_sx, y * m_sy); }
    QRectF rect(const RectMm& r) const { return {point(r.x, r.y), QSizeF(r.width * m_sx, r.height * m_sy)}; }

    QPen pen(double widthMm, Colour colour, LineStyle style) const
    {
        QPen p(QColor::fromRgba(colour));
        // A negative width is clamped to 0, which Qt draws as a one-pixel cosmetic pen.
        p.setWidthF(std::max(widthMm * m_sy, 0.0));
        p.setStyle(penStyle(style));
        // Flat caps end a line exactly at its end points instead of extending it by half its
        // width.
        p.setCapStyle(Qt::FlatCap);
        return p;
    }

    QPainter& m_painter;
    QPointF m_origin;
    double m_sx;
    double m_sy;
    double m_dpi;
    FontStyle m_fontStyle;
    std::optional<QFont> m_font;
};

}  // namespace

void paintPage(QPainter& painter, const ReportPage& page, const QRectF& target)
{
    // A page of zero size would make the scales divide by zero, so it is skipped, as is an empty
    // target.
    if (page.widthMm() <= 0 || page.heightMm() <= 0 || target.isEmpty())
        return;
    // save and restore leave the caller's pen, brush, font and clip as they were.
    painter.save();
    // Intersecting keeps any clip the caller had already set.
    painter.setClipRect(target, Qt::IntersectClip);
    PagePainter paint(painter, page, target);
    for (const ReportItem& item : page.items)
        std::visit(paint, item);
    painter.restore();
}

QPageLayout pageLayoutOf(const ReportPage& page)
{
    const QPageSize size(QSizeF(page.paperWidthMm, page.paperHeightMm), QPageSize::Millimeter);
    return QPageLayout(size,
                       page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool sameSheet(const ReportPage& a, const ReportPage& b)
{
    // Exact double comparison: pages built from the same numbers match, and any other difference
    // starts a new layout.
    return a.paperWidthMm == b.paperWidthMm && a.paperHeightMm == b.paperHeightMm &&
           a.orientation == b.orientation;
}

}  // namespace pell::report
