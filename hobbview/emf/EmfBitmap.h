#pragma once
// The device-independent bitmaps a page stretches onto itself
// (EMR_STRETCHDIBITS): a BITMAPINFO and its bits, both inside the record.

#include <QByteArrayView>
#include <QImage>

namespace hobb {

// The most pixels one bitmap of a page may hold; a logo or signature on a
// report is far smaller. It bounds what a hostile header can make us allocate.
inline constexpr qint64 kLargestBitmapPixels = 16 * 1024 * 1024;

// The image held by the bitmap info at infoOffset (infoBytes long) and the
// bits at bitsOffset (bitsBytes long) inside record; a null image when any
// of them lies outside the record or does not describe a bitmap we can read
// (uncompressed or bit-field DIBs of 1, 4, 8, 16, 24 or 32 bits a pixel).
QImage readDib(QByteArrayView record, quint32 infoOffset, quint32 infoBytes, quint32 bitsOffset, quint32 bitsBytes);

}  // namespace hobb
