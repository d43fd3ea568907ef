#pragma once
// The drawing state of a page as GDI keeps it in its device context: the
// mapping from logical units to device units, the selected objects, the
// text settings, the current position and the clipping region.

#include "EmfObjects.h"

#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QTransform>

#include <optional>

namespace hobb {

enum MapMode : quint32 {
    kMmText = 1,
    kMmLoMetric = 2,
    kMmHiMetric = 3,
    kMmLoEnglish = 4,
    kMmHiEnglish = 5,
    kMmTwips = 6,
    kMmIsotropic = 7,
    kMmAnisotropic = 8,
};

struct EmfDcState {
    quint32 mapMode = kMmText;
    QPoint windowOrg{0, 0};
    QPoint viewportOrg{0, 0};
    QSize windowExt{1, 1};
    QSize viewportExt{1, 1};

    EmfPen pen;
    EmfBrush brush;
    EmfFont font{0, 0, 400, false, false, false, 0x22, QStringLiteral("Arial")};

    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    bool backgroundOpaque = true;
    quint32 textAlign = 0;  // TA_LEFT | TA_TOP
    bool windingFill = false;
    QPointF currentPosition{0, 0};

    std::optional<QRegion> clipDevice;  // in device units; none: the whole page

    // Logical units to device units. devicePxPerMm is the reference device's
    // resolution, which the metric and English map modes need.
    QTransform logicalToDevice(QSizeF devicePxPerMm) const;
};

}  // namespace hobb
