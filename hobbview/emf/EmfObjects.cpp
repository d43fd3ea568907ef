#include "EmfObjects.h"

#include "LittleEndian.h"

#include <QBrush>
#include <QFontDatabase>
#include <QHash>
#include <QPen>

namespace hobb {

namespace {

// Pen styles.
constexpr quint32 kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsNull = 5;
constexpr quint32 kPsStyleMask = 0x0F;
// Brush styles.
constexpr quint32 kBsSolid = 0, kBsNull = 1, kBsHatched = 2;

}  // namespace

QColor colorFromRef(quint32 colorRef)
{
    return QColor(int(colorRef & 0xFF), int(colorRef >> 8 & 0xFF), int(colorRef >> 16 & 0xFF));
}

std::optional<EmfObject> stockObject(quint32 index)
{
    switch (index) {
    case 0: return EmfBrush{kBsSolid, Qt::white, 0};
    case 1: return EmfBrush{kBsSolid, QColor(192, 192, 192), 0};
    case 2: return EmfBrush{kBsSolid, QColor(128, 128, 128), 0};
    case 3: return EmfBrush{kBsSolid, QColor(64, 64, 64), 0};
    case 4: return EmfBrush{kBsSolid, Qt::black, 0};
    case 5: return EmfBrush{kBsNull, Qt::black, 0};
    case 6: return EmfPen{0, 0, Qt::white};
    case 7: return EmfPen{0, 0, Qt::black};
    case 8: return EmfPen{kPsNull, 0, Qt::black};
    case 10: case 11: case 16:  // the fixed-pitch system fonts
        return EmfFont{0, 0, 400, false, false, false, 0x31, QStringLiteral("Courier New")};
    case 12: case 13: case 14: case 17:  // the proportional system fonts
        return EmfFont{0, 0, 400, false, false, false, 0x22, QStringLiteral("Arial")};
    default: return std::nullopt;
    }
}

std::optional<CreatedObject> readCreatePen(QByteArrayView record)
{
    // ihPen, style, width as a point (x only counts), colour.
    if (record.size() < 28)
        return std::nullopt;
    return CreatedObject{u32At(record, 8), EmfPen{u32At(record, 12), i32At(record, 16), colorFromRef(u32At(record, 24))}};
}

std::optional<CreatedObject> readExtCreatePen(QByteArrayView record)
{
    // ihPen, the bitmap's offsets and sizes, then style, width, brush style, colour.
    if (record.size() < 44)
        return std::nullopt;
    const quint32 style = u32At(record, 28) & kPsStyleMask;
    const qint64 width = u32At(record, 32);  // kept within QPen's range by qtPen
    return CreatedObject{u32At(record, 8), EmfPen{style, int(std::min<qint64>(width, 1 << 20)), colorFromRef(u32At(record, 40))}};
}

std::optional<CreatedObject> readCreateBrush(QByteArrayView record)
{
    if (record.size() < 24)
        return std::nullopt;
    return CreatedObject{u32At(record, 8), EmfBrush{u32At(record, 12), colorFromRef(u32At(record, 16)), u32At(record, 20)}};
}

std::optional<CreatedObject> readCreateFont(QByteArrayView record)
{
    // ihFont, then LOGFONTW: height, width, escapement, orientation, weight,
    // italic, underline, strike-out, charset, precisions, quality, pitch and
    // family, and the face name in 32 UTF-16 units.
    constexpr qint64 kFaceAt = 40;
    constexpr qint64 kFaceUnits = 32;
    if (record.size() < kFaceAt + 2 * kFaceUnits)
        return std::nullopt;
    EmfFont font;
    font.height = i32At(record, 12);
    font.escapement = i32At(record, 20);
    font.weight = i32At(record, 28);
    font.italic = u8At(record, 32) != 0;
    font.underline = u8At(record, 33) != 0;
    font.strikeOut = u8At(record, 34) != 0;
    font.pitchAndFamily = u8At(record, 39);
    for (qint64 i = 0; i < kFaceUnits; ++i) {
        const char16_t unit = u16At(record, kFaceAt + 2 * i);
        if (unit == 0)
            break;
        font.face += QChar(unit);
    }
    return CreatedObject{u32At(record, 8), font};
}

QPen qtPen(const EmfPen& pen)
{
    const quint32 style = pen.style & kPsStyleMask;
    if (style == kPsNull)
        return QPen(Qt::NoPen);
    QPen qpen(pen.color);
    // Width 0 draws one device pixel whatever the scale, as GDI does.
    // Widths beyond Qt's range are no report's rule anyway.
    constexpr int kWidestPen = 32767;
    qpen.setWidthF(std::clamp(pen.width, 0, kWidestPen));
    qpen.setCosmetic(pen.width <= 0);
    switch (style) {
    case kPsDash: qpen.setStyle(Qt::DashLine); break;
    case kPsDot: qpen.setStyle(Qt::DotLine); break;
    case kPsDashDot: qpen.setStyle(Qt::DashDotLine); break;
    case kPsDashDotDot: qpen.setStyle(Qt::DashDotDotLine); break;
    default: qpen.setStyle(Qt::SolidLine);  // solid and inside-frame
    }
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    return qpen;
}

QBrush qtBrush(const EmfBrush& brush)
{
    switch (brush.style) {
    case kBsSolid: return QBrush(brush.color);
    case kBsHatched: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern,
                                                 Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(brush.color, brush.hatch < 6 ? hatches[brush.hatch] : Qt::SolidPattern);
    }
    case kBsNull:
    default: return QBrush(Qt::NoBrush);  // pattern brushes are not kept either
    }
}

QString installedFamilyFor(const QString& face)
{
    static const QHash<QString, QString> standIns{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("ms serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    return standIns.value(face.trimmed().toLower(), face);
}

QFont qtFont(const EmfFont& font)
{
    // A face that is neither a stand-in nor installed is drawn in the
    // Liberation family its pitch and family bits ask for. Handing Qt a face
    // it does not know makes it search fontconfig for a fallback and keep
    // the result, and a page can name any number of faces.
    QString family = installedFamilyFor(font.face);
    if (family == font.face && !QFontDatabase::hasFamily(family)) {
        switch (font.pitchAndFamily & 0xF0) {
        case 0x10: family = QStringLiteral("Liberation Serif"); break;   // FF_ROMAN
        case 0x30: family = QStringLiteral("Liberation Mono"); break;    // FF_MODERN
        default: family = QStringLiteral("Liberation Sans");
        }
    }
    QFont qfont(family);
    qfont.setWeight(QFont::Weight(font.weight <= 0 ? 400 : std::clamp(font.weight, 100, 900)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    qfont.setKerning(false);  // GDI places letters by their advances alone
    return qfont;
}

}  // namespace hobb
