/*
 * Builds enhanced-metafile bytes for tests. Each drawing or state method appends one record,
 * holding a little-endian type, a size and its parameters, to m_records and adds one to
 * m_recordCount. finish() appends the EOF record, then puts the header in front of all of them;
 * the header's total size and record count are computed from what has been written so far. Params
 * is the byte builder behind every record. Its chained writers append fixed-size little-endian
 * values. Call the methods in the order the records should play and call finish() last, since
 * anything recorded afterwards is not in the bytes it returned.
 */
#include "EmfWriter.h"

#include <QtEndian>

namespace hobbtest {

namespace {

// Every writer returns *this, so a whole parameter block reads as one chain.
class Params {
public:
    Params& u32(quint32 v) { return put<quint32>(v); }
    Params& i32(qint32 v) { return put<qint32>(v); }
    Params& i16(qint16 v) { return put<qint16>(v); }
    Params& u16(quint16 v) { return put<quint16>(v); }
    Params& u8(quint8 v) { return put<quint8>(v); }
    Params& f32(float v) { return put<float>(v); }
    // QRect's right() and bottom() are inclusive, so a 10 by 10 rect at the origin is written as
    // 0, 0, 9, 9.
    Params& rect(QRect r) { return i32(r.left()).i32(r.top()).i32(r.right()).i32(r.bottom()); }
    Params& bytes(const QByteArray& b)
    {
        m_bytes += b;
        return *this;
    }
    Params& padTo4()
    {
        // Adds zero bytes up to the next multiple of four; a size of 6 becomes 8.
        while (m_bytes.size() % 4)
            m_bytes += char(0);
        return *this;
    }
    qsizetype size() const { return m_bytes.size(); }
    const QByteArray& data() const { return m_bytes; }

private:
    template <typename T>
    Params& put(T v)
    {
        char raw[sizeof(T)];
        // Converting into a byte buffer keeps the output little-endian whatever the host's order.
        qToLittleEndian(v, raw);
        m_bytes.append(raw, sizeof(T));
        return *this;
    }
    QByteArray m_bytes;
};

QRect boundsOf(const QVector<QPoint>& points)
{
    // Uniting a null rect with another yields the other, so the first point sets the bounds; with
    // no points it stays QRect(), which is written as 0, 0, -1, -1.
    QRect r;
    for (const QPoint& p : points)
        r = r.united(QRect(p, QSize(1, 1)));
    return r;
}

}  // namespace

EmfWriter::EmfWriter(QSize devicePx, QSize deviceMm, QRect frameHundredthMm)
    : m_devicePx(devicePx), m_deviceMm(deviceMm), m_frame(frameHundredthMm)
{
}

void EmfWriter::record(quint32 type, const QByteArray& parameters)
{
    Params p;
    // The size field counts the 8 bytes of type and size as well, so 8 bytes of parameters give
    // 16.
    p.u32(type).u32(quint32(8 + parameters.size())).bytes(parameters);
    m_records += p.data();
    ++m_recordCount;
}

void EmfWriter::setMapMode(int mode) { record(17, Params().u32(quint32(mode)).data()); }
void EmfWriter::setWindowExt(int cx, int cy) { record(9, Params().i32(cx).i32(cy).data()); }
void EmfWriter::setWindowOrg(int x, int y) { record(10, Params().i32(x).i32(y).data()); }
void EmfWriter::setViewportExt(int cx, int cy) { record(11, Params().i32(cx).i32(cy).data()); }
void EmfWriter::setViewportOrg(int x, int y) { record(12, Params().i32(x).i32(y).data()); }
void EmfWriter::saveDC() { record(33, {}); }
void EmfWriter::restoreDC(int relative) { record(34, Params().i32(relative).data()); }

void EmfWriter::createFont(quint32 handle, int height, const QString& face, int weight, bool italic)
{
    Params p;
    // The LOGFONT fields are height, width, escapement, orientation and weight, followed by one
    // byte each for italic, underline, strike-out, charset, the two precisions, quality and
    // pitch/family.
    p.u32(handle).i32(height).i32(0).i32(0).i32(0).i32(weight);
    p.u8(italic).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    // The face name field is 32 UTF-16 units; at most 31 are copied, so the last stays zero as the
    // terminator.
    QByteArray name(64, '\0');
    for (int i = 0; i < face.size() && i < 31; ++i)
        qToLittleEndian<quint16>(face.at(i).unicode(), name.data() + 2 * i);
    p.bytes(name);
    record(82, p.data());
}

void EmfWriter::createPen(quint32 handle, quint32 style, int width, quint32 color)
{
    record(38, Params().u32(handle).u32(style).i32(width).i32(0).u32(color).data());
}

void EmfWriter::createBrush(quint32 handle, quint32 style, quint32 color)
{
    record(39, Params().u32(handle).u32(style).u32(color).u32(0).data());
}

void EmfWriter::selectObject(quint32 handle) { record(37, Params().u32(handle).data()); }
void EmfWriter::deleteObject(quint32 handle) { record(40, Params().u32(handle).data()); }
void EmfWriter::setTextColor(quint32 color) { record(24, Params().u32(color).data()); }
void EmfWriter::setBkColor(quint32 color) { record(25, Params().u32(color).data()); }
void EmfWriter::setBkMode(int mode) { record(18, Params().u32(quint32(mode)).data()); }
void EmfWriter::setTextAlign(quint32 align) { record(22, Params().u32(align).data()); }

void EmfWriter::textOutW(QPoint reference, const QString& text, quint32 options, QRect rect,
                         const QVector<qint32>& dx)
{
    // Fixed part: bounds, graphics mode, scales, then the EMRTEXT block.
    constexpr quint32 kFixedBytes = 76;
    const quint32 stringOffset = kFixedBytes;
    // Two bytes per character, rounded up to four: for 3 characters this is 6 rounded to 8, so the
    // advances start at 84.
    const quint32 stringBytes = quint32((2 * text.size() + 3) / 4 * 4);
    Params p;
    // Empty bounds, graphics mode 1 and zero scales; the 76 fixed bytes count the 8-byte record
    // head, since the offsets run from the start of the record.
    p.rect(QRect()).u32(1).f32(0).f32(0);
    p.i32(reference.x()).i32(reference.y()).u32(quint32(text.size())).u32(stringOffset).u32(options);
    // An offset of zero means the record carries no advance widths.
    p.rect(rect).u32(dx.isEmpty() ? 0 : stringOffset + stringBytes);
    for (const QChar c : text)
        p.u16(c.unicode());
    p.padTo4();
    for (qint32 advance : dx)
        p.i32(advance);
    record(84, p.data());
}

void EmfWriter::textOutA(QPoint reference, const QByteArray& text)
{
    Params p;
    p.rect(QRect()).u32(1).f32(0).f32(0);
    // The same layout as textOutW but with one byte per character, no options and no advances.
    p.i32(reference.x()).i32(reference.y()).u32(quint32(text.size())).u32(76).u32(0);
    p.rect(QRect()).u32(0);
    p.bytes(text).padTo4();
    record(83, p.data());
}

void EmfWriter::moveTo(QPoint point) { record(27, Params().i32(point.x()).i32(point.y()).data()); }
void EmfWriter::lineTo(QPoint point) { record(54, Params().i32(point.x()).i32(point.y()).data()); }

void EmfWriter::polyline16(const QVector<QPoint>& points)
{
    Params p;
    p.rect(boundsOf(points)).u32(quint32(points.size()));
    for (const QPoint& pt : points)
        p.i16(qint16(pt.x())).i16(qint16(pt.y()));
    p.padTo4();
    record(87, p.data());
}

void EmfWriter::polygon16(const QVector<QPoint>& points)
{
    Params p;
    p.rect(boundsOf(points)).u32(quint32(points.size()));
    for (const QPoint& pt : points)
        p.i16(qint16(pt.x())).i16(qint16(pt.y()));
    p.padTo4();
    record(86, p.data());
}

void EmfWriter::rectangle(QRect inclusive) { record(43, Params().rect(inclusive).data()); }
void EmfWriter::intersectClipRect(QRect inclusive) { record(30, Params().rect(inclusive).data()); }
void EmfWriter::excludeClipRect(QRect inclusive) { record(29, Params().rect(inclusive).data()); }

void EmfWriter::stretchDIBits(QRect dest, const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Three bytes per pixel with each row rounded up to four bytes: a width of 5 gives 15, stored
    // in 16.
    const int stride = (rgb.width() * 3 + 3) / 4 * 4;
    QByteArray bits;
    for (int y = rgb.height() - 1; y >= 0; --y) {  // bottom-up
        QByteArray row(stride, '\0');
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {  // stored blue, green, red
            row[3 * x] = char(line[3 * x + 2]);
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
        bits += row;
    }
    Params info;
    // This is a 40-byte BITMAPINFOHEADER: a positive height marks the rows as bottom-up, with one
    // plane, 24 bits and no compression; resolution and colour counts are zero.
    info.u32(40).i32(rgb.width()).i32(rgb.height()).u16(1).u16(24).u32(0).u32(quint32(bits.size()));
    info.i32(0).i32(0).u32(0).u32(0);
    constexpr quint32 kFixedBytes = 80;
    Params p;
    p.rect(dest).i32(dest.left()).i32(dest.top()).i32(0).i32(0).i32(rgb.width()).i32(rgb.height());
    // The bitmap header starts at 80, the 8-byte record head plus 72 bytes of fixed parameters,
    // and the pixel bits follow it directly.
    p.u32(kFixedBytes).u32(quint32(info.size())).u32(kFixedBytes + quint32(info.size())).u32(quint32(bits.size()));
    // Colour usage 0 takes the pixels as RGB, and 0x00CC0020 is the SRCCOPY raster operation.
    p.u32(0).u32(0x00CC0020).i32(dest.width()).i32(dest.height());
    p.bytes(info.data()).bytes(bits);
    record(81, p.data());
}

QByteArray EmfWriter::finish()
{
    // The final 20 repeats the EOF record's own size: 8 bytes of head plus 12 of parameters.
    record(14, Params().u32(0).u32(16).u32(20).data());  // EOF: no palette
    const QString description = QStringLiteral("Report page");
    Params desc;
    for (const QChar c : description)
        desc.u16(c.unicode());
    desc.u16(0).padTo4();
    constexpr quint32 kHeaderFixed = 108;
    // The 108 fixed bytes end just before the description, which is also where the description
    // offset points.
    const quint32 headerBytes = kHeaderFixed + quint32(desc.size());
    Params header;
    header.u32(1).u32(headerBytes);
    header.rect(QRect(QPoint(0, 0), QPoint(m_devicePx.width() - 1, m_devicePx.height() - 1)));
    header.rect(m_frame);
    // The " EMF" signature, version 0x10000, then the file size: the header plus every record, EOF
    // included.
    header.u32(0x464D4520).u32(0x10000).u32(headerBytes + quint32(m_records.size()));
    // The +1 counts the header itself; EOF was already counted when record() wrote it.
    header.u32(m_recordCount + 1).u16(8).u16(0);
    // The length in characters includes the terminating zero.
    header.u32(quint32(description.size() + 1)).u32(kHeaderFixed).u32(0);
    header.i32(m_devicePx.width()).i32(m_devicePx.height()).i32(m_deviceMm.width()).i32(m_deviceMm.height());
    header.u32(0).u32(0).u32(0);  // no pixel format, not OpenGL
    // Device size in micrometres, from the millimetres given.
    header.i32(m_deviceMm.width() * 1000).i32(m_deviceMm.height() * 1000);
    header.bytes(desc.data());
    return header.data() + m_records;
}

}  // namespace hobbtest
