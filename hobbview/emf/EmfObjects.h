#pragma once
// The drawing objects a page creates and selects: pens, brushes and fonts
// as GDI describes them ([MS-EMF] LOGPEN, LOGBRUSH, LOGFONTW), the stock
// objects a page may select without creating, and how each becomes the
// QPen, QBrush or QFont that draws it.

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <variant>

namespace hobb {

struct EmfPen {
    quint32 style = 0;  // PS_SOLID
    int width = 0;      // logical units; 0 is one device pixel
    QColor color = Qt::black;
};

struct EmfBrush {
    quint32 style = 0;  // BS_SOLID
    QColor color = Qt::white;
    quint32 hatch = 0;
};

struct EmfFont {
    int height = 0;  // logical units: negative is the em height, positive the cell height
    int escapement = 0;  // tenths of a degree, anticlockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 pitchAndFamily = 0;
    QString face;
};

using EmfObject = std::variant<EmfPen, EmfBrush, EmfFont>;

// A colour as GDI stores it, 0x00BBGGRR.
QColor colorFromRef(quint32 colorRef);

// The object a stock-object index names (the index without its high bit),
// or nothing for a stock object that draws nothing we keep (palettes).
std::optional<EmfObject> stockObject(quint32 index);

// The object a create record defines and the handle it is kept under;
// nothing when the record is too short for what it says it holds.
struct CreatedObject {
    quint32 handle;
    EmfObject object;
};
std::optional<CreatedObject> readCreatePen(QByteArrayView record);
std::optional<CreatedObject> readExtCreatePen(QByteArrayView record);
std::optional<CreatedObject> readCreateBrush(QByteArrayView record);
std::optional<CreatedObject> readCreateFont(QByteArrayView record);

QPen qtPen(const EmfPen& pen);
QBrush qtBrush(const EmfBrush& brush);

// The installed family that stands in for a face the old reports name:
// the metric-compatible Liberation fonts for the Windows core fonts, so text
// keeps its width; other faces as they are.
QString installedFamilyFor(const QString& face);

// The font for a LOGFONT, sized later by the player in device units; a face
// neither stood in for nor installed becomes the Liberation family of its
// pitch and family.
QFont qtFont(const EmfFont& font);

}  // namespace hobb
