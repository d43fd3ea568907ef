#include "QrpReader.h"

#include "EmfHeader.h"
#include "LittleEndian.h"
#include "PellError.h"
#include "SplayDecoder.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace hobb {

namespace {

constexpr quint16 kFormatVersion = 3;

// Where the header's fields lie in each of the engine's record alignments.
// Only the 128-byte layout (8-byte alignment) is on record; the others follow
// from the same fields packed to 4-byte, 2-byte and 1-byte alignment.
struct HeaderLayout {
    int bytes;
    int pageCount;
    int created;
    int portrait;
    int compression;
};

// In the order a reader looks for them.
constexpr std::array<HeaderLayout, 4> kLayouts{{
    {124, 8, 12, 20, 21},
    {120, 6, 10, 18, 19},
    {96, 5, 9, 17, 18},
    {128, 8, 16, 24, 25},
}};

// Page number and next offset before the page, the back-link after it.
constexpr qint64 kRecordLeadBytes = 8;
constexpr qint64 kRecordTailBytes = 4;
constexpr qint64 kTrailerBytes = 4;

[[noreturn]] void refuse(const QString& why)
{
    throw PellError(QStringLiteral("[readQrp] %1").arg(why));
}

bool emfSignatureAt(QByteArrayView file, qint64 recordStart)
{
    const qint64 signature = recordStart + kRecordLeadBytes + 40;
    return fitsIn(file.size(), signature, 4) && u32At(file, signature) == kEmfSignature;
}

// A first page record whose fields agree: page 1, a next offset past it and a
// back-link to where it starts.
bool firstRecordAt(QByteArrayView file, qint64 recordStart)
{
    if (!fitsIn(file.size(), recordStart, kRecordLeadBytes + kRecordTailBytes))
        return false;
    if (i32At(file, recordStart) != 1)
        return false;
    const qint64 next = i32At(file, recordStart + 4);
    if (next < recordStart + kRecordLeadBytes + kRecordTailBytes || next > file.size())
        return false;
    return i32At(file, next - kRecordTailBytes) == recordStart;
}

const HeaderLayout& findLayout(QByteArrayView file)
{
    for (const HeaderLayout& layout : kLayouts)
        if (emfSignatureAt(file, layout.bytes))
            return layout;
    for (const HeaderLayout& layout : kLayouts)
        if (firstRecordAt(file, layout.bytes))
            return layout;
    refuse(QStringLiteral("The file is not a saved report: no first page follows any known header"));
}

QrpHeader readHeader(QByteArrayView file, const HeaderLayout& layout)
{
    QrpHeader header;
    header.headerBytes = layout.bytes;
    header.formatVersion = u16At(file, 0);
    header.engineVersion = u16At(file, 2);
    header.paperSize = u8At(file, 4);
    header.pageCount = i32At(file, layout.pageCount);
    header.createdDays = f64At(file, layout.created);
    header.portrait = u8At(file, layout.portrait) != 0;
    const quint8 compression = u8At(file, layout.compression);
    if (header.formatVersion != kFormatVersion)
        refuse(QStringLiteral("The saved report is of format version %1; this viewer reads version %2")
                   .arg(header.formatVersion)
                   .arg(kFormatVersion));
    if (compression > 1)
        refuse(QStringLiteral("The saved report names an unknown compression (%1)").arg(compression));
    header.compressed = compression == 1;
    return header;
}

QByteArray readPage(QByteArrayView payload, bool compressed, int pageNumber)
{
    QByteArray emf;
    if (compressed) {
        if (payload.size() < 4)
            refuse(QStringLiteral("Page %1 is too short to hold its length").arg(pageNumber));
        emf = splayDecode(payload.sliced(4), i32At(payload, 0));
    } else {
        emf = payload.toByteArray();
    }
    const EmfHeader header = readEmfHeader(emf);
    emf.truncate(qsizetype(header.totalBytes));
    return emf;
}

}  // namespace

QrpDocument readQrp(QByteArrayView file)
{
    if (file.size() > kLargestQrpFileBytes)
        refuse(QStringLiteral("The file is larger than any saved report"));
    const HeaderLayout& layout = findLayout(file);
    QrpDocument document;
    document.header = readHeader(file, layout);

    const qint64 pagesEnd = file.size() - kTrailerBytes;
    // A compressed page may be shorter than its EMF header; a record holds
    // at least its fields and a page length.
    const qint64 smallestRecord = kRecordLeadBytes + kRecordTailBytes + 4;
    const qint32 pageCount = document.header.pageCount;
    if (pageCount < 1 || pageCount > (pagesEnd - layout.bytes) / smallestRecord)
        refuse(QStringLiteral("The saved report gives its page count as %1, which its size cannot hold")
                   .arg(pageCount));
    const qint64 lastStart = i32At(file, pagesEnd);

    qint64 start = layout.bytes;
    for (int number = 1; number <= pageCount; ++number) {
        if (!fitsIn(pagesEnd, start, kRecordLeadBytes))
            refuse(QStringLiteral("Page %1 starts beyond the end of the file").arg(number));
        if (i32At(file, start) != number)
            refuse(QStringLiteral("Page %1 is numbered %2").arg(number).arg(i32At(file, start)));
        const bool last = number == pageCount;
        qint64 next = i32At(file, start + 4);
        // The last record points past itself to the trailer, or nowhere.
        if (last && next == 0)
            next = pagesEnd;
        // Each record lies after the one before, so the chain cannot loop.
        if (next < start + kRecordLeadBytes + kRecordTailBytes || next > pagesEnd || (last && next != pagesEnd))
            refuse(QStringLiteral("Page %1 points to its successor at %2, outside the file").arg(number).arg(next));
        if (i32At(file, next - kRecordTailBytes) != start)
            refuse(QStringLiteral("Page %1 does not link back to its own start").arg(number));
        if (last && lastStart != start)
            refuse(QStringLiteral("The file's last-page pointer (%1) is not where its last page starts (%2)")
                       .arg(lastStart)
                       .arg(start));
        const QByteArrayView payload =
            file.sliced(start + kRecordLeadBytes, next - kRecordTailBytes - start - kRecordLeadBytes);
        document.pages.push_back(readPage(payload, document.header.compressed, number));
        start = next;
    }
    return document;
}

QrpDocument readQrpFile(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        throw PellError(QStringLiteral("[readQrpFile] File \"%1\" not found").arg(path));
    if (info.size() > kLargestQrpFileBytes)
        throw PellError(QStringLiteral("[readQrpFile] \"%1\" is larger than any saved report").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw PellError(QStringLiteral("[readQrpFile] Cannot read \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(kLargestQrpFileBytes + 1);
    return readQrp(bytes);
}

}  // namespace hobb
