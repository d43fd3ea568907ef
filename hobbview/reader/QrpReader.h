#pragma once
// Saved reports of the old product (".qrp"): a header, then one record per
// page, chained by absolute offsets, each page an enhanced metafile (EMF),
// plain or compressed with the splay-tree coder.
//
// The header's size depends on the record alignment the old engine was
// compiled with: 124, 120, 96 or 128 bytes. The first page record follows it
// directly, so the layout is found where the first page's EMF signature
// stands, or for a compressed file where the first record's fields agree
// with each other.
//
// A page record: page number (i32, from 1), absolute offset of the next
// record (i32), the page (or, compressed, its length as i32 and the coded
// bytes), and the absolute offset of this record's own start (i32). The last
// four bytes of the file give the start of the last page record.
//
// Everything read from the file is checked before use: a malformed or hostile
// file is refused with a PellError, never read out of bounds, never followed
// round a loop, never allowed to make us allocate more than a bounded
// multiple of its own size.

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <vector>

namespace hobb {

// The most we read of a file: the old engine never wrote one near this size.
inline constexpr qint64 kLargestQrpFileBytes = 256 * 1024 * 1024;

struct QrpHeader {
    int headerBytes = 0;  // 124, 120, 96 or 128
    quint16 formatVersion = 0;
    quint16 engineVersion = 0;
    quint8 paperSize = 0;  // the old platform's paper code
    qint32 pageCount = 0;
    double createdDays = 0;  // days since 30 December 1899
    bool portrait = true;
    bool compressed = false;
};

struct QrpDocument {
    QrpHeader header;
    std::vector<QByteArray> pages;  // one EMF per page, decompressed

    int pageCount() const { return int(pages.size()); }
};

// Reads a whole saved report held in bytes. Raises PellError naming what is
// wrong when the bytes are not a saved report this reader understands.
QrpDocument readQrp(QByteArrayView file);

// Reads the saved report in the file at path (PellError when it cannot be
// read, is larger than kLargestQrpFileBytes or is not a saved report).
QrpDocument readQrpFile(const QString& path);

}  // namespace hobb
