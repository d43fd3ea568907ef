#pragma once
// Writes small enhanced metafiles, record by record, as a Delphi canvas
// records a report page: the fixtures of the viewer's tests are built with
// it. The reference device is 10 pixels to the millimetre on A4 unless a
// test asks for another, so a device unit is 0.1 mm.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace hobbtest {

// A colour as the old platform stores it: 0x00BBGGRR.
constexpr quint32 colorRef(int red, int green, int blue)
{
    return quint32(red) | quint32(green) << 8 | quint32(blue) << 16;
}

class EmfWriter {
public:
    EmfWriter(QSize devicePx = {2100, 2970}, QSize deviceMm = {210, 297},
              QRect frameHundredthMm = QRect(QPoint(0, 0), QPoint(20999, 29699)));

    // Any record: its type and its parameters after the type and size fields.
    void record(quint32 type, const QByteArray& parameters);

    void setMapMode(int mode);
    void setWindowExt(int cx, int cy);
    void setWindowOrg(int x, int y);
    void setViewportExt(int cx, int cy);
    void setViewportOrg(int x, int y);
    void saveDC();
    void restoreDC(int relative);

    void createFont(quint32 handle, int height, const QString& face, int weight = 400, bool italic = false);
    void createPen(quint32 handle, quint32 style, int width, quint32 color);
    void createBrush(quint32 handle, quint32 style, quint32 color);
    void selectObject(quint32 handle);
    void deleteObject(quint32 handle);

    void setTextColor(quint32 color);
    void setBkColor(quint32 color);
    void setBkMode(int mode);
    void setTextAlign(quint32 align);
    // Wide text; with dx, the advance of each character in logical units.
    void textOutW(QPoint reference, const QString& text, quint32 options = 0, QRect rect = {},
                  const QVector<qint32>& dx = {});
    void textOutA(QPoint reference, const QByteArray& text);

    void moveTo(QPoint point);
    void lineTo(QPoint point);
    void polyline16(const QVector<QPoint>& points);
    void polygon16(const QVector<QPoint>& points);
    void rectangle(QRect inclusive);  // left, top, right, bottom as GDI takes them
    void intersectClipRect(QRect inclusive);
    void excludeClipRect(QRect inclusive);
    // A 24-bit bottom-up DIB of the image, stretched onto dest.
    void stretchDIBits(QRect dest, const QImage& image);

    // The metafile: header first, end-of-file record last.
    QByteArray finish();

private:
    QByteArray m_records;
    quint32 m_recordCount = 0;
    QSize m_devicePx;
    QSize m_deviceMm;
    QRect m_frame;
};

// Stock objects are selected with the high bit set.
constexpr quint32 kStockBlackPen = 0x80000007;
constexpr quint32 kStockNullBrush = 0x80000005;

}  // namespace hobbtest
