/*
 * Records painting as data instead of pixels. RecordingPaintDevice owns a RecordingPaintEngine,
 * hands it to QPainter through paintEngine, and reports a fixed size and DPI through metric. The
 * engine keeps the latest transform, pen, brush and font from updateState. Each draw call maps its
 * points through that transform into device pixels and appends a DrawnText or a DrawnShape;
 * drawImage also keeps the image. After painting, the device's texts, shapes and textStrings read
 * those lists back.
 */
#include "RecordingPaintDevice.h"

#include <QPaintEngine>
#include <QPainterPath>

namespace hobbtest {

class RecordingPaintEngine : public QPaintEngine {
public:
    // Claiming every feature leaves QPainter nothing to emulate, so each primitive arrives at
    // these overrides.
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the dirty parts are copied; the others keep the values from earlier calls.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyFont)
            m_font = state.font();
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFont font = item.font();
        // The em in device pixels: the font's own size on this device, then the painter's scale.
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dpi / 72.0;
        // This is the painter's linear scale. A transform that scales both axes by 0.5 has
        // determinant 0.25, giving 0.5, so a 40-pixel em is recorded as 20. On its own, a 30 pt
        // font at 96 dpi is 40 pixels.
        const double scale = std::sqrt(std::abs(m_transform.determinant()));
        texts.push_back({item.text(), m_transform.map(p), font.family(), size * scale,
                         font.weight() >= QFont::Bold, m_pen.color()});
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(DrawnShape::Line, QPolygonF{lines[i].p1(), lines[i].p2()}, false);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(DrawnShape::Rect, QPolygonF(rects[i]).mid(0, 4), true);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        // Polyline mode is never filled, whatever brush is selected.
        add(mode == PolylineMode ? DrawnShape::Polyline : DrawnShape::Polygon, polygon, mode != PolylineMode);
    }

    void drawPath(const QPainterPath& path) override
    {
        // toFillPolygon flattens curves, so a path is recorded as the polygon it fills.
        add(DrawnShape::Path, path.toFillPolygon(), true);
    }

    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        // A pixmap is recorded by its place only; only drawImage keeps the image as well.
        add(DrawnShape::Image, QPolygonF(r).mid(0, 4), false);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        add(DrawnShape::Image, QPolygonF(r).mid(0, 4), false);
        images.push_back(image);
    }

    QVector<DrawnText> texts;
    QVector<DrawnShape> shapes;
    QVector<QImage> images;
    int m_dpi = 96;

private:
    void add(DrawnShape::Kind kind, const QPolygonF& points, bool filled)
    {
        // An unfilled shape, or one drawn with no brush, gets an invalid QColor, which tests check
        // with isValid.
        const bool fill = filled && m_brush.style() != Qt::NoBrush;
        shapes.push_back({kind, m_transform.map(points), m_pen.color(), m_pen.style() != Qt::NoPen,
                          fill ? m_brush.color() : QColor()});
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
};

RecordingPaintDevice::RecordingPaintDevice(QSize sizePx, int dpi)
    : m_size(sizePx), m_dpi(dpi), m_engine(std::make_unique<RecordingPaintEngine>())
{
    // Fonts given in points are sized with the same DPI that metric reports.
    m_engine->m_dpi = dpi;
}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

const QVector<DrawnText>& RecordingPaintDevice::texts() const
{
    return m_engine->texts;
}

const QVector<DrawnShape>& RecordingPaintDevice::shapes() const
{
    return m_engine->shapes;
}

QStringList RecordingPaintDevice::textStrings() const
{
    QStringList strings;
    for (const DrawnText& t : m_engine->texts)
        strings << t.text;
    return strings;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Millimetres follow from the DPI and are truncated: 2100 pixels at 96 dpi give 555.6,
    // reported as 555 mm.
    case PdmWidthMM: return int(m_size.width() * 25.4 / m_dpi);
    case PdmHeightMM: return int(m_size.height() * 25.4 / m_dpi);
    case PdmNumColors: return 0xFFFFFF;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

}  // namespace hobbtest
