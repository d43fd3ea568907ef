/*
 * Reads a Paradox memo file into memory once and returns memos from it, given the offset and
 * length that a record's memo pointer holds. The constructor refuses a file shorter than one 4 KB
 * chunk or one whose first byte is not 0. read splits the offset into a block start and an index
 * in its low byte. It checks the block's type against that index and the stored length against the
 * length asked for, then keeps the memo inside its block. A failure in read comes back as problem
 * text, not as an exception, so that the caller can skip just that record.
 */
#include "ParadoxBlobFile.h"

#include "PellError.h"

#include <QFile>

namespace {

constexpr qint64 kChunkBytes = 4096;   // blocks are whole multiples of 4 KB
constexpr int kSingleBlock = 2;        // a block holding one memo
constexpr int kSharedBlock = 3;        // a block holding up to 64 small memos
constexpr int kSingleHeaderBytes = 9;
constexpr int kSharedHeaderBytes = 12;
constexpr int kSharedEntryBytes = 5;
constexpr quint32 kSharedEntries = 64;
constexpr quint32 kSingleIndex = 0xFF;

quint32 u16At(const QByteArray& bytes, qint64 at)
{
    // Little-endian, low byte first: the bytes 0x34 0x12 give 0x1234.
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8;
}

quint32 u32At(const QByteArray& bytes, qint64 at)
{
    return u16At(bytes, at) | u16At(bytes, at + 2) << 16;
}

}  // namespace

ParadoxBlobFile::ParadoxBlobFile(const QString& path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PellError(QStringLiteral("Cannot read the memo file \"%1\": %2").arg(path, file.errorString()));
    m_bytes = file.readAll();
    // The file starts with its own header block (type 0).
    if (m_bytes.size() < kChunkBytes || m_bytes[0] != 0)
        throw PellError(QStringLiteral("The memo file \"%1\" is damaged: it has no header block").arg(path));
}

ParadoxBlobFile::Memo ParadoxBlobFile::read(quint32 offsetAndIndex, quint32 length) const
{
    // For example, 0x00003003 gives block 0x3000 (12288, the fourth 4 KB chunk) and memo 3 of a
    // shared block; a low byte of 0xFF means the block holds one memo alone.
    const qint64 block = offsetAndIndex & 0xFFFFFF00u;
    const quint32 index = offsetAndIndex & 0xFFu;
    const qint64 fileSize = m_bytes.size();
    // Below 4096 lies the file's own header block; the second test leaves room to read the 12-byte
    // shared header.
    if (block < kChunkBytes || block + kSharedHeaderBytes > fileSize)
        return {{}, QStringLiteral("its memo block at %1 lies outside the memo file").arg(block)};
    const int type = quint8(m_bytes[block]);
    // The block's size sits at bytes 1–2 in 4 KB units, so 2 means 8192 bytes; capping it at the
    // file's size keeps later reads inside the data.
    const qint64 blockEnd = std::min(fileSize, block + qint64(u16At(m_bytes, block + 1)) * kChunkBytes);

    qint64 start = 0;
    if (index == kSingleIndex) {
        if (type != kSingleBlock)
            return {{}, QStringLiteral("its memo block at %1 is not a memo block (type %2)").arg(block).arg(type)};
        if (u32At(m_bytes, block + 3) != length)
            return {{}, QStringLiteral("its memo block at %1 holds %2 bytes, not %3")
                            .arg(block)
                            .arg(u32At(m_bytes, block + 3))
                            .arg(length)};
        start = block + kSingleHeaderBytes;
    } else {
        if (type != kSharedBlock || index >= kSharedEntries)
            return {{}, QStringLiteral("its memo block at %1 has no memo %2").arg(block).arg(index)};
        const qint64 entry = block + kSharedHeaderBytes + qint64(index) * kSharedEntryBytes;
        const quint32 sixteenths = quint8(m_bytes[entry + 1]);
        const quint32 rest = quint8(m_bytes[entry + 4]);
        // The length in 16-byte units is rounded up; the last byte says how
        // much of the last unit is used (0: all of it).
        const quint32 entryLength = sixteenths == 0 ? 0 : (sixteenths - 1) * 16 + (rest == 0 ? 16 : rest);
        if (entryLength != length)
            return {{}, QStringLiteral("its memo entry %1 at %2 holds %3 bytes, not %4")
                            .arg(index)
                            .arg(block)
                            .arg(entryLength)
                            .arg(length)};
        // The entry's first byte is the start in 16-byte units, so 21 gives 336, just past the 332
        // bytes of header and entry table.
        start = block + qint64(quint8(m_bytes[entry])) * 16;
        if (start < block + kSharedHeaderBytes + qint64(kSharedEntries) * kSharedEntryBytes)
            return {{}, QStringLiteral("its memo entry %1 at %2 points into the block's header").arg(index).arg(block)};
    }
    // Both kinds of block end at this check, which keeps the copied bytes inside both the block
    // and the file.
    if (start + qint64(length) > blockEnd)
        return {{}, QStringLiteral("its memo of %1 bytes runs past the end of its block at %2").arg(length).arg(block)};
    return {m_bytes.mid(start, length), {}};
}
