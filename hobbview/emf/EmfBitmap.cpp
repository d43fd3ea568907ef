/*
 * Turns a device-independent bitmap held inside a record into a QImage. Both byte ranges must lie
 * inside the record. The header fields (size, planes, dimensions, bit depth, compression, palette
 * and mask space) and the row stride times the rows are checked against the bytes given. A 14-byte
 * BMP file header is then put in front of the info and the bits, and Qt decodes the result. Any
 * failed check gives a null image.
 */
#include "EmfBitmap.h"

#include "LittleEndian.h"

#include <QtEndian>

namespace hobb {

namespace {

constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiBitFields = 3;
constexpr qint64 kInfoHeaderBytes = 40;
constexpr qint64 kFileHeaderBytes = 14;

}  // namespace

QImage readDib(QByteArrayView record, quint32 infoOffset, quint32 infoBytes, quint32 bitsOffset, quint32 bitsBytes)
{
    if (!fitsIn(record.size(), infoOffset, infoBytes) || !fitsIn(record.size(), bitsOffset, bitsBytes)
        || infoBytes < kInfoHeaderBytes)
        return {};
    const QByteArrayView info = record.sliced(infoOffset, infoBytes);
    const quint32 headerBytes = u32At(info, 0);
    const qint64 width = i32At(info, 4);
    const qint64 height = i32At(info, 8);
    const quint16 planes = u16At(info, 12);
    const quint16 bitsPerPixel = u16At(info, 14);
    const quint32 compression = u32At(info, 16);
    const quint32 colorsUsed = u32At(info, 32);
    // A negative height marks a top-down bitmap, so only its magnitude counts rows.
    const qint64 rows = height < 0 ? -height : height;
    if (headerBytes < kInfoHeaderBytes || headerBytes > infoBytes || planes != 1 || width <= 0 || rows <= 0
        || width * rows > kLargestBitmapPixels)
        return {};
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24
        && bitsPerPixel != 32)
        return {};
    if (compression != kBiRgb && !(compression == kBiBitFields && (bitsPerPixel == 16 || bitsPerPixel == 32)))
        return {};
    // The palette (or the three bit-field masks) follows the header.
    const qint64 paletteColors = bitsPerPixel <= 8 ? (colorsUsed ? colorsUsed : 1u << bitsPerPixel) : 0;
    // The three masks follow only a bare 40-byte header; a larger header holds them inside itself.
    const qint64 masksBytes = compression == kBiBitFields && headerBytes == kInfoHeaderBytes ? 12 : 0;
    if (paletteColors > (1 << bitsPerPixel) || headerBytes + masksBytes + 4 * paletteColors > infoBytes)
        return {};
    // Each row is padded to whole 4-byte words: width 3 at 24 bits is 72 bits, so (72 + 31) / 32 *
    // 4 = 12 bytes.
    const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
    if (stride * rows > bitsBytes)
        return {};

    // Qt reads the bitmap once it has a file header in front.
    QByteArray file(kFileHeaderBytes, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(kFileHeaderBytes + infoBytes + bitsBytes), file.data() + 2);
    // The pixel data starts right after the file header and the whole info block, because the bits
    // are appended directly after it.
    qToLittleEndian<quint32>(quint32(kFileHeaderBytes + infoBytes), file.data() + 10);
    file += info.toByteArray();
    file += record.sliced(bitsOffset, bitsBytes).toByteArray();
    return QImage::fromData(file, "BMP");
}

}  // namespace hobb
