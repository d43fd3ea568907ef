#include "EmfPlayer.h"

#include "EmfBitmap.h"
#include "EmfDcState.h"
#include "EmfHeader.h"
#include "LittleEndian.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <map>
#include <vector>

Q_LOGGING_CATEGORY(lcHobbEmf, "hobbview.emf")

namespace hobb {

namespace {

// Record types ([MS-EMF] 2.1.1).
enum RecordType : quint32 {
    kPolygon = 3,
    kPolyline = 4,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kSetBrushOrgEx = 13,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetStretchBltMode = 21,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kRectangle = 43,
    kLineTo = 54,
    kSetMiterLimit = 58,
    kSelectClipRgn = 67,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kExtCreatePen = 95,
};

constexpr quint32 kStockObjectBit = 0x80000000;
// Handles above this are not a page's own: GDI numbers them from 1 up to the
// header's count, which is 16 bits.
constexpr quint32 kLargestHandle = 0xFFFF;
// Deeper than any canvas saves its state; it bounds a hostile page's stack.
constexpr std::size_t kDeepestSave = 1024;
// The tallest letter drawn, in pixels of the target.
constexpr double kTallestEmPx = 4000;
// How much wider than tall (or the reverse) the target may draw a letter.
constexpr double kMostTextStretch = 8;

// Text alignment flags.
constexpr quint32 kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;
// Text-out options.
constexpr quint32 kEtoOpaque = 0x2, kEtoClipped = 0x4;
constexpr quint32 kRgnCopy = 5;

// The characters of the old platform's code page that Latin-1 lacks.
QString fromWindows1252(QByteArrayView bytes)
{
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = std::uint8_t(ch);
        text += (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
    }
    return text;
}

QRectF rectFromInclusive(QByteArrayView record, qint64 at)
{
    return QRectF(QPointF(i32At(record, at), i32At(record, at + 4)),
                  QPointF(i32At(record, at + 8), i32At(record, at + 12)))
        .normalized();
}

class Player {
public:
    Player(const EmfHeader& header, QPainter& painter, const QRectF& target) : m_painter(painter)
    {
        m_devicePxPerMm = QSizeF(double(header.devicePx.width()) / header.deviceMm.width(),
                                 double(header.devicePx.height()) / header.deviceMm.height());
        // The frame, in 0.01 mm, put into device units, is what fills the target.
        const QRectF frameDevice(header.frameHundredthMm.left() / 100.0 * m_devicePxPerMm.width(),
                                 header.frameHundredthMm.top() / 100.0 * m_devicePxPerMm.height(),
                                 header.widthMm() * m_devicePxPerMm.width(),
                                 header.heightMm() * m_devicePxPerMm.height());
        m_deviceToTarget = QTransform::fromTranslate(-frameDevice.left(), -frameDevice.top())
            * QTransform::fromScale(target.width() / frameDevice.width(), target.height() / frameDevice.height())
            * QTransform::fromTranslate(target.left(), target.top());
        m_baseTransform = painter.worldTransform();
    }

    EmfPlayStats play(QByteArrayView emf, quint32 totalBytes)
    {
        qint64 at = 0;
        while (fitsIn(totalBytes, at, 8)) {
            const quint32 type = u32At(emf, at);
            const quint32 size = u32At(emf, at + 4);
            if (size < 8 || size % 4 != 0 || !fitsIn(totalBytes, at, size)) {
                ++m_stats.malformed;  // the records after it cannot be found
                break;
            }
            ++m_stats.records;
            if (type == kEof)
                break;
            dispatch(type, emf.sliced(at, size));
            at += size;
        }
        return m_stats;
    }

private:
    void dispatch(quint32 type, QByteArrayView record)
    {
        switch (type) {
        case 1: break;  // the header: read before playing
        case kSetMapMode: if (need(record, 12)) m_dc.mapMode = u32At(record, 8); break;
        case kSetWindowExtEx: setExtent(record, m_dc.windowExt); break;
        case kSetViewportExtEx: setExtent(record, m_dc.viewportExt); break;
        case kSetWindowOrgEx: if (need(record, 16)) m_dc.windowOrg = pointAt(record, 8); break;
        case kSetViewportOrgEx: if (need(record, 16)) m_dc.viewportOrg = pointAt(record, 8); break;
        case kSaveDc:
            if (m_saved.size() < kDeepestSave)
                m_saved.push_back(m_dc);
            break;
        case kRestoreDc: restore(record); break;
        case kCreatePen: keep(readCreatePen(record)); break;
        case kExtCreatePen: keep(readExtCreatePen(record)); break;
        case kCreateBrushIndirect: keep(readCreateBrush(record)); break;
        case kExtCreateFontIndirectW: keep(readCreateFont(record)); break;
        case kSelectObject: select(record); break;
        case kDeleteObject: if (need(record, 12)) m_objects.erase(u32At(record, 8)); break;
        case kSetTextColor: if (need(record, 12)) m_dc.textColor = colorFromRef(u32At(record, 8)); break;
        case kSetBkColor: if (need(record, 12)) m_dc.backgroundColor = colorFromRef(u32At(record, 8)); break;
        case kSetBkMode: if (need(record, 12)) m_dc.backgroundOpaque = u32At(record, 8) == 2; break;
        case kSetTextAlign: if (need(record, 12)) m_dc.textAlign = u32At(record, 8); break;
        case kSetPolyFillMode: if (need(record, 12)) m_dc.windingFill = u32At(record, 8) == 2; break;
        case kSetBrushOrgEx:
        case kSetRop2:
        case kSetStretchBltMode:
        case kSetMiterLimit:
            break;  // settings that change nothing a report page draws
        case kExtTextOutW:
        case kExtTextOutA: textOut(record, type == kExtTextOutW); break;
        case kMoveToEx: if (need(record, 16)) m_dc.currentPosition = pointAt(record, 8); break;
        case kLineTo: lineTo(record); break;
        case kPolyline16: poly(record, 2, false); break;
        case kPolygon16: poly(record, 2, true); break;
        case kPolyline: poly(record, 4, false); break;
        case kPolygon: poly(record, 4, true); break;
        case kRectangle: rectangle(record); break;
        case kIntersectClipRect: clipRect(record, true); break;
        case kExcludeClipRect: clipRect(record, false); break;
        case kSelectClipRgn: selectClipRegion(record); break;
        case kStretchDiBits: stretchDib(record); break;
        default:
            ++m_stats.skipped;
            ++m_stats.skippedTypes[type];
        }
    }

    bool need(QByteArrayView record, qint64 bytes)
    {
        if (record.size() >= bytes)
            return true;
        ++m_stats.malformed;
        return false;
    }

    static QPoint pointAt(QByteArrayView record, qint64 at) { return QPoint(i32At(record, at), i32At(record, at + 4)); }

    void setExtent(QByteArrayView record, QSize& extent)
    {
        if (!need(record, 16))
            return;
        const QSize value(i32At(record, 8), i32At(record, 12));
        // GDI refuses a zero extent; a page that asks for one keeps the old.
        if (value.width() != 0 && value.height() != 0)
            extent = value;
    }

    void restore(QByteArrayView record)
    {
        if (!need(record, 12))
            return;
        // Negative: that many states back; positive: the n-th state saved.
        const qint64 relative = i32At(record, 8);
        const qint64 count = qint64(m_saved.size());
        const qint64 index = relative < 0 ? count + relative : relative - 1;
        if (index < 0 || index >= count)
            return;
        m_dc = m_saved[std::size_t(index)];
        m_saved.resize(std::size_t(index));
    }

    void keep(const std::optional<CreatedObject>& created)
    {
        if (!created) {
            ++m_stats.malformed;
            return;
        }
        if (created->handle == 0 || created->handle > kLargestHandle)
            return;
        m_objects[created->handle] = created->object;
    }

    void select(QByteArrayView record)
    {
        if (!need(record, 12))
            return;
        const quint32 handle = u32At(record, 8);
        std::optional<EmfObject> object;
        if (handle & kStockObjectBit) {
            object = stockObject(handle & ~kStockObjectBit);
        } else if (const auto found = m_objects.find(handle); found != m_objects.end()) {
            object = found->second;
        }
        if (!object)
            return;
        if (const auto* pen = std::get_if<EmfPen>(&*object))
            m_dc.pen = *pen;
        else if (const auto* brush = std::get_if<EmfBrush>(&*object))
            m_dc.brush = *brush;
        else if (const auto* font = std::get_if<EmfFont>(&*object))
            m_dc.font = *font;
    }

    QTransform logicalToDevice() const { return m_dc.logicalToDevice(m_devicePxPerMm); }

    // Sets the painter to draw in logical units (or device units), clipped
    // as the page's state says.
    void applyState(bool inDeviceUnits = false)
    {
        m_painter.setWorldTransform(m_deviceToTarget * m_baseTransform);
        if (m_dc.clipDevice)
            m_painter.setClipRegion(*m_dc.clipDevice);
        else
            m_painter.setClipping(false);
        if (!inDeviceUnits)
            m_painter.setWorldTransform(logicalToDevice() * m_deviceToTarget * m_baseTransform);
        m_painter.setPen(qtPen(m_dc.pen));
        m_painter.setBrush(qtBrush(m_dc.brush));
    }

    void lineTo(QByteArrayView record)
    {
        if (!need(record, 16))
            return;
        const QPointF to = pointAt(record, 8);
        applyState();
        m_painter.drawLine(m_dc.currentPosition, to);
        m_dc.currentPosition = to;
    }

    void poly(QByteArrayView record, int coordinateBytes, bool closed)
    {
        // Bounds, count, then the points.
        constexpr qint64 kPointsAt = 28;
        if (!need(record, kPointsAt))
            return;
        const qint64 count = u32At(record, 24);
        if (count > (record.size() - kPointsAt) / (2 * coordinateBytes)) {
            ++m_stats.malformed;
            return;
        }
        QPolygonF points;
        points.reserve(qsizetype(count));
        for (qint64 i = 0; i < count; ++i) {
            const qint64 at = kPointsAt + i * 2 * coordinateBytes;
            if (coordinateBytes == 2)
                points << QPointF(i16At(record, at), i16At(record, at + 2));
            else
                points << QPointF(i32At(record, at), i32At(record, at + 4));
        }
        applyState();
        if (closed) {
            m_painter.drawPolygon(points, m_dc.windingFill ? Qt::WindingFill : Qt::OddEvenFill);
        } else {
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawPolyline(points);
        }
    }

    void rectangle(QByteArrayView record)
    {
        if (!need(record, 24))
            return;
        applyState();
        m_painter.drawRect(rectFromInclusive(record, 8));
    }

    void clipRect(QByteArrayView record, bool intersect)
    {
        if (!need(record, 24))
            return;
        // Kept within what a QRegion's integers hold, however hostile the page's mapping.
        constexpr double kFar = 1.0e8;
        const QRectF mapped = logicalToDevice().mapRect(rectFromInclusive(record, 8));
        const QRect device = QRectF(QPointF(std::clamp(mapped.left(), -kFar, kFar), std::clamp(mapped.top(), -kFar, kFar)),
                                    QPointF(std::clamp(mapped.right(), -kFar, kFar), std::clamp(mapped.bottom(), -kFar, kFar)))
                                 .toAlignedRect();
        const QRegion whole = m_dc.clipDevice.value_or(QRegion(QRect(-0x3FFFFFFF, -0x3FFFFFFF, 0x7FFFFFFE, 0x7FFFFFFE)));
        m_dc.clipDevice = intersect ? whole.intersected(device) : whole.subtracted(device);
    }

    void selectClipRegion(QByteArrayView record)
    {
        // A canvas only ever drops its clipping this way: no region, copy mode.
        if (!need(record, 16))
            return;
        if (u32At(record, 12) == kRgnCopy && u32At(record, 8) == 0)
            m_dc.clipDevice.reset();
        else {
            ++m_stats.skipped;
            ++m_stats.skippedTypes[kSelectClipRgn];
        }
    }

    void textOut(QByteArrayView record, bool wide)
    {
        // Bounds, graphics mode, scales, then EMRTEXT: reference point, count,
        // string offset, options, rectangle, offset of the advances.
        constexpr qint64 kFixedBytes = 76;
        if (!need(record, kFixedBytes))
            return;
        const QPointF reference = pointAt(record, 36);
        const qint64 count = u32At(record, 44);
        const qint64 stringAt = u32At(record, 48);
        const quint32 options = u32At(record, 52);
        const QRectF box = rectFromInclusive(record, 56);
        const qint64 advancesAt = u32At(record, 72);
        const qint64 unitBytes = wide ? 2 : 1;
        if (count > record.size() || !fitsIn(record.size(), stringAt, count * unitBytes)) {
            ++m_stats.malformed;
            return;
        }
        QString text;
        if (wide) {
            text.reserve(qsizetype(count));
            for (qint64 i = 0; i < count; ++i)
                text += QChar(u16At(record, stringAt + 2 * i));
        } else {
            text = fromWindows1252(record.sliced(stringAt, count));
        }
        std::vector<double> advances;
        if (advancesAt != 0 && fitsIn(record.size(), advancesAt, count * 4))
            for (qint64 i = 0; i < count; ++i)
                advances.push_back(i32At(record, advancesAt + 4 * i));
        drawText(reference, text, options, box, advances);
    }

    void drawText(QPointF reference, const QString& text, quint32 options, const QRectF& box,
                  const std::vector<double>& advances)
    {
        const bool updateCp = m_dc.textAlign & kTaUpdateCp;
        if (updateCp)
            reference = m_dc.currentPosition;
        const QTransform toDevice = logicalToDevice();
        const double scaleX = std::abs(toDevice.m11());
        const double scaleY = std::abs(toDevice.m22());

        // Text stands upright whatever way the map mode counts y, so it is
        // drawn in device units from its mapped reference point.
        applyState(true);
        QFont font = qtFont(m_dc.font);
        const double defaultEm = 12.0 / 72.0 * 25.4 * m_devicePxPerMm.height();  // 12 points
        double emDevice = m_dc.font.height == 0 ? defaultEm : std::abs(double(m_dc.font.height)) * scaleY;
        const QPaintDevice* device = m_painter.device();
        const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
        if (m_dc.font.height > 0) {
            // A positive height is the cell: the em is the part of it without leading.
            QFont probe = font;
            probe.setPointSizeF(72.0);
            const QFontMetricsF cell(probe, device);
            const double cellPx = cell.ascent() + cell.descent();
            if (cellPx > 0)
                emDevice *= dpi / cellPx;  // a 72-point em is dpi pixels
        }
        // Painting maps device units onto the target, so sizes here are in
        // device units; the painter device's own resolution turns points
        // into its pixels, so the point size carries it.
        // No report letter is taller than the page; a hostile height would
        // have the painter rasterise glyphs of millions of pixels.
        const QTransform toTarget = m_deviceToTarget * m_baseTransform;
        const double targetScale = std::max(std::hypot(toTarget.m11(), toTarget.m12()),
                                            std::hypot(toTarget.m21(), toTarget.m22()));
        const double tallestEm = targetScale > 0 ? kTallestEmPx / targetScale : 1.0;
        // Letters stretched far more one way than the other are no report's,
        // and Qt's glyph cache fails on them: such a page's text is left out.
        const double leastScale = std::min(std::hypot(toTarget.m11(), toTarget.m12()),
                                           std::hypot(toTarget.m21(), toTarget.m22()));
        if (!(leastScale * kMostTextStretch >= targetScale)) {
            ++m_stats.malformed;
            return;
        }
        font.setPointSizeF(std::clamp(emDevice, 0.01, std::max(tallestEm, 0.01)) * 72.0 / dpi);
        m_painter.setFont(font);
        const QFontMetricsF metrics(font, device);

        double width = 0;
        if (!advances.empty())
            for (double a : advances)
                width += a * scaleX;
        else
            width = metrics.horizontalAdvance(text);

        const QPointF origin = toDevice.map(reference);
        double x = 0;  // from the reference point, along the text
        if ((m_dc.textAlign & kTaCenter) == kTaCenter)
            x = -width / 2;
        else if (m_dc.textAlign & kTaRight)
            x = -width;
        double baseline = 0;
        if ((m_dc.textAlign & kTaBaseline) == kTaBaseline)
            baseline = 0;
        else if (m_dc.textAlign & kTaBottom)
            baseline = -metrics.descent();
        else
            baseline = metrics.ascent();

        if (options & (kEtoOpaque | kEtoClipped)) {
            const QRectF boxDevice = toDevice.mapRect(box);
            if (options & kEtoOpaque)
                m_painter.fillRect(boxDevice, m_dc.backgroundColor);
            if (options & kEtoClipped)
                m_painter.setClipRect(boxDevice, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }

        m_painter.translate(origin);
        m_painter.rotate(-double(m_dc.font.escapement) / 10.0);
        if (m_dc.backgroundOpaque && !(options & kEtoOpaque))
            m_painter.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()), m_dc.backgroundColor);
        m_painter.setPen(m_dc.textColor);
        if (advances.empty()) {
            m_painter.drawText(QPointF(x, baseline), text);
        } else {
            double along = x;
            for (qsizetype i = 0; i < text.size(); ++i) {
                m_painter.drawText(QPointF(along, baseline), QString(text.at(i)));
                along += advances[std::size_t(i)] * scaleX;
            }
        }
        if (updateCp && scaleX > 0) {
            // The next text continues where this one ended, whichever way it was aligned.
            const double endDevice = (m_dc.textAlign & kTaRight) ? x : x + width;
            m_dc.currentPosition = toDevice.inverted().map(origin + QPointF(endDevice, 0));
        }
    }

    void stretchDib(QByteArrayView record)
    {
        // Bounds, destination x and y, source x, y, width and height, the
        // offsets and sizes of the info and the bits, usage, raster
        // operation, destination width and height.
        constexpr qint64 kFixedBytes = 80;
        if (!need(record, kFixedBytes))
            return;
        const QImage image = readDib(record, u32At(record, 48), u32At(record, 52), u32At(record, 56), u32At(record, 60));
        if (image.isNull()) {
            ++m_stats.malformed;
            return;
        }
        const QRectF dest(i32At(record, 24), i32At(record, 28), i32At(record, 72), i32At(record, 76));
        // The source rectangle counts rows from the bottom of the bitmap; in
        // doubles, since any of the page's numbers may be at the end of its range.
        const double sourceHeight = i32At(record, 44);
        const double sourceBottom = i32At(record, 36);
        const QRectF source(i32At(record, 32), double(image.height()) - sourceBottom - sourceHeight,
                            i32At(record, 40), sourceHeight);
        applyState();
        m_painter.drawImage(dest, image, source);
    }

    QPainter& m_painter;
    QSizeF m_devicePxPerMm;
    QTransform m_deviceToTarget;
    QTransform m_baseTransform;
    EmfDcState m_dc;
    std::vector<EmfDcState> m_saved;
    std::map<quint32, EmfObject> m_objects;
    EmfPlayStats m_stats;
};

}  // namespace

EmfPlayStats playEmf(QByteArrayView emf, QPainter& painter, const QRectF& target)
{
    const EmfHeader header = readEmfHeader(emf);
    painter.save();
    Player player(header, painter, target);
    const EmfPlayStats stats = player.play(emf, header.totalBytes);
    painter.restore();
    return stats;
}

QString skippedRecordsLogLine(int pageNumber, const EmfPlayStats& stats)
{
    if (stats.skipped == 0 && stats.malformed == 0)
        return {};
    QStringList types;
    for (auto it = stats.skippedTypes.cbegin(); it != stats.skippedTypes.cend(); ++it)
        types << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
    return QStringLiteral("Page %1: %2 EMF records skipped (types %3), %4 malformed")
        .arg(pageNumber)
        .arg(stats.skipped)
        .arg(types.isEmpty() ? QStringLiteral("none") : types.join(QStringLiteral(", ")))
        .arg(stats.malformed);
}

}  // namespace hobb
