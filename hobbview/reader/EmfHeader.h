#pragma once
// The header record that opens every page of a saved report: a Windows
// enhanced metafile ([MS-EMF] EMR_HEADER). It gives the page's frame and the
// reference device the page was recorded for, which together fix how a
// device unit of the page maps to millimetres of paper.

#include <QByteArrayView>
#include <QRect>
#include <QSize>

namespace hobb {

inline constexpr quint32 kEmrHeader = 1;
inline constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
inline constexpr qint64 kEmfHeaderMinBytes = 88;        // up to the reference size in millimetres

struct EmfHeader {
    QRect boundsPx;         // what the page draws on, in device units
    QRect frameHundredthMm; // the picture's frame, inclusive, in 0.01 mm
    quint32 totalBytes = 0;
    quint32 recordCount = 0;
    quint16 handleCount = 0;
    QSize devicePx;         // the reference device in pixels ...
    QSize deviceMm;         // ... and in millimetres

    // The page's size in millimetres, from its frame.
    double widthMm() const;
    double heightMm() const;
};

// Reads the header of an EMF held in bytes. Raises PellError when the bytes
// do not start with an EMF header, when its sizes do not fit the bytes, or
// when the reference device or frame is empty.
EmfHeader readEmfHeader(QByteArrayView bytes);

}  // namespace hobb
