#include "EmfHeader.h"

#include "LittleEndian.h"
#include "PellError.h"

namespace hobb {

namespace {

QRect rectAt(QByteArrayView bytes, qint64 offset)
{
    return QRect(QPoint(i32At(bytes, offset), i32At(bytes, offset + 4)),
                 QPoint(i32At(bytes, offset + 8), i32At(bytes, offset + 12)));
}

// The frame is inclusive at both ends, as GDI keeps it.
double extentMm(int from, int to)
{
    return (double(to) - double(from) + 1.0) / 100.0;
}

[[noreturn]] void refuse(const QString& why)
{
    throw PellError(QStringLiteral("[readEmfHeader] %1").arg(why));
}

}  // namespace

double EmfHeader::widthMm() const
{
    return extentMm(frameHundredthMm.left(), frameHundredthMm.right());
}

double EmfHeader::heightMm() const
{
    return extentMm(frameHundredthMm.top(), frameHundredthMm.bottom());
}

EmfHeader readEmfHeader(QByteArrayView bytes)
{
    if (!fitsIn(bytes.size(), 0, kEmfHeaderMinBytes) || u32At(bytes, 0) != kEmrHeader
        || u32At(bytes, 40) != kEmfSignature)
        refuse(QStringLiteral("The page is not an enhanced metafile"));
    const quint32 recordBytes = u32At(bytes, 4);
    EmfHeader header;
    header.boundsPx = rectAt(bytes, 8);
    header.frameHundredthMm = rectAt(bytes, 24);
    header.totalBytes = u32At(bytes, 48);
    header.recordCount = u32At(bytes, 52);
    header.handleCount = u16At(bytes, 56);
    header.devicePx = QSize(i32At(bytes, 72), i32At(bytes, 76));
    header.deviceMm = QSize(i32At(bytes, 80), i32At(bytes, 84));
    if (recordBytes < kEmfHeaderMinBytes || recordBytes % 4 != 0 || recordBytes > header.totalBytes)
        refuse(QStringLiteral("The page's header record gives its size as %1 bytes").arg(recordBytes));
    if (header.totalBytes > quint64(bytes.size()))
        refuse(QStringLiteral("The page gives its size as %1 bytes but holds %2")
                   .arg(header.totalBytes)
                   .arg(bytes.size()));
    if (header.devicePx.width() <= 0 || header.devicePx.height() <= 0 || header.deviceMm.width() <= 0
        || header.deviceMm.height() <= 0)
        refuse(QStringLiteral("The page names no device it was drawn for"));
    // A printer or screen has between a few and a few thousand dots to the
    // millimetre, and about as many across as down. A page that claims
    // otherwise would be stretched out of shape on the way to the screen, and
    // stretched text makes Qt's glyph cache fail.
    constexpr double kFewestDotsPerMm = 0.1;
    constexpr double kMostDotsPerMm = 1000;
    constexpr double kMostDotsRatio = 8;
    const double across = double(header.devicePx.width()) / header.deviceMm.width();
    const double down = double(header.devicePx.height()) / header.deviceMm.height();
    if (across < kFewestDotsPerMm || down < kFewestDotsPerMm || across > kMostDotsPerMm || down > kMostDotsPerMm
        || across > down * kMostDotsRatio || down > across * kMostDotsRatio)
        refuse(QStringLiteral("The page was drawn for a device of %1 by %2 dots a millimetre, which no printer has")
                   .arg(across, 0, 'g', 3)
                   .arg(down, 0, 'g', 3));
    const auto& frame = header.frameHundredthMm;
    // Beyond ten metres a side the frame is not a page of paper.
    constexpr qint64 kLargestFrame = 1000000;
    // Nor is a frame narrower than a millimetre one.
    constexpr qint64 kSmallestFrame = 100;
    if (qint64(frame.right()) - frame.left() < kSmallestFrame || qint64(frame.bottom()) - frame.top() < kSmallestFrame
        || qint64(frame.right()) - frame.left() > kLargestFrame
        || qint64(frame.bottom()) - frame.top() > kLargestFrame)
        refuse(QStringLiteral("The page's frame is empty or larger than any paper"));
    return header;
}

}  // namespace hobb
