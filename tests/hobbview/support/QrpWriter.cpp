/*
 * Builds saved-report files in memory. qrpLayout gives the byte offsets of one header layout.
 * writeQrp fills that header and chains the pages after it. textPage makes a one-text EMF page to
 * put in it, and writeFile stores the finished bytes.
 */
#include "QrpWriter.h"

#include "EmfWriter.h"
#include "SplayDecoder.h"

#include <QFile>
#include <QtEndian>

namespace hobbtest {

namespace {

void putI32(QByteArray& bytes, qsizetype at, qint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

QByteArray i32Bytes(qint32 value)
{
    QByteArray b(4, '\0');
    putI32(b, 0, value);
    return b;
}

}  // namespace

// Any other size gets the 128-byte layout, so qrpLayout(100) yields a header of 128 bytes, not
// 100.
QrpLayout qrpLayout(int headerBytes)
{
    switch (headerBytes) {
    case 124: return {124, 8, 12, 20, 21};
    case 120: return {120, 6, 10, 18, 19};
    case 96: return {96, 5, 9, 17, 18};
    default: return {128, 8, 16, 24, 25};
    }
}

QByteArray writeQrp(const QVector<QByteArray>& pages, int headerBytes, bool compressed)
{
    const QrpLayout layout = qrpLayout(headerBytes);
    QByteArray file(layout.headerBytes, '\0');
    qToLittleEndian<quint16>(3, file.data());
    qToLittleEndian<quint16>(0x0300, file.data() + 2);
    file[4] = char(9);  // A4
    putI32(file, layout.pageCountAt, qint32(pages.size()));
    qToLittleEndian<double>(40000.5, file.data() + layout.createdAt);
    file[layout.portraitAt] = char(1);
    file[layout.compressionAt] = char(compressed ? 1 : 0);

    qint32 lastStart = 0;
    for (int i = 0; i < pages.size(); ++i) {
        // A compressed body is the page's plain size as a little-endian 32-bit count, followed by
        // the encoded bytes.
        const QByteArray body = compressed ? i32Bytes(qint32(pages[i].size())) + hobb::splayEncode(pages[i])
                                           : pages[i];
        const qint32 start = qint32(file.size());
        // Each block holds its page number, the next block's offset, the body and its own start.
        // With a 128-byte header and a 100-byte body, start is 128 and next is 128 + 8 + 100 + 4 =
        // 240.
        const qint32 next = start + 8 + qint32(body.size()) + 4;
        file += i32Bytes(i + 1) + i32Bytes(next) + body + i32Bytes(start);
        lastStart = start;
    }
    // The file ends with the last block's start, or 0 when there are no pages.
    file += i32Bytes(lastStart);
    return file;
}

QByteArray textPage(const QString& text)
{
    EmfWriter emf;
    emf.createFont(1, -40, QStringLiteral("Arial"));
    emf.selectObject(1);
    emf.setTextAlign(24);  // baseline
    emf.textOutW(QPoint(200, 300), text);
    return emf.finish();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace hobbtest
