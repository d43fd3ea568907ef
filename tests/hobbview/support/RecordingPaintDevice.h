#pragma once
// A paint device that records what is drawn on it, in its own pixel
// coordinates: each text with its baseline start and font, each line,
// polygon, rectangle and image. The EMF player's tests read the calls back
// instead of guessing them from pixels.

#include <QColor>
#include <QLineF>
#include <QPaintDevice>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

namespace hobbtest {

struct DrawnText {
    QString text;
    QPointF baselineStart;  // device pixels
    QString family;
    double pixelSize;       // the font's em in device pixels
    bool bold;
    QColor color;
};

struct DrawnShape {
    enum Kind { Line, Polyline, Polygon, Rect, Path, Image } kind;
    QPolygonF points;  // device pixels; a rectangle as its four corners
    QColor penColor;
    bool hasPen;
    QColor brushColor;  // invalid when not filled
};

class RecordingPaintEngine;

class RecordingPaintDevice : public QPaintDevice {
public:
    explicit RecordingPaintDevice(QSize sizePx, int dpi = 96);
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    const QVector<DrawnText>& texts() const;
    const QVector<DrawnShape>& shapes() const;
    // The texts drawn, in drawing order, one string each.
    QStringList textStrings() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    int m_dpi;
    std::unique_ptr<RecordingPaintEngine> m_engine;
};

}  // namespace hobbtest
