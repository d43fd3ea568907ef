#include "ParadoxTable.h"

#include "ClubDatabase.h"
#include "ParadoxBlobFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// The fixed part of a table header, as far as the checks below read it.
constexpr qint64 kFixedHeaderBytes = 0x58;
constexpr qint64 kRecordSizeAt = 0x00;
constexpr qint64 kHeaderSizeAt = 0x02;
constexpr qint64 kFileTypeAt = 0x04;
constexpr qint64 kBlockKilobytesAt = 0x05;
constexpr qint64 kRecordCountAt = 0x06;
constexpr qint64 kFileBlocksAt = 0x0C;
constexpr qint64 kFirstBlockAt = 0x0E;
constexpr qint64 kFieldCountAt = 0x21;
constexpr qint64 kEncryptionAt = 0x25;
constexpr quint32 kEncryptionInDataHeader = 0xFF00FF00;  // the key is in the data header that follows
constexpr qint64 kDataEncryptionAt = 0x5C;
constexpr int kFieldInfoBytes = 2;     // type and size of each field
constexpr int kBlockHeaderBytes = 6;   // next, previous and fill of each data block
constexpr int kMemoPointerBytes = 10;  // offset, length and modification number

// Paradox counts days from 1 January of year 1 (day 1), whose Julian day is
// 1721426. Our tables keep dates as ISO text, which ends with year 9999.
constexpr qint64 kJulianDayBeforeParadoxDayOne = 1721425;
constexpr qint64 kLastConvertibleDay = 3652059;  // 31 December 9999

// Tables written before code pages were recorded were made on Windows.
constexpr int kDefaultCodePage = 1252;

quint32 littleEndian(const char* at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | quint8(at[i]);
    return value;
}

QByteArray codePageName(int codePage)
{
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    return "IBM" + QByteArray::number(codePage);
}

// The size a field of each type has in the record; 0 when the type has
// sizes of its own (checked in sizeFits).
int fixedSize(ParadoxFieldType type)
{
    switch (type) {
    case ParadoxFieldType::Date:
    case ParadoxFieldType::Long:
    case ParadoxFieldType::AutoInc:
    case ParadoxFieldType::Time:
        return 4;
    case ParadoxFieldType::Short:
        return 2;
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::Number:
    case ParadoxFieldType::Timestamp:
        return 8;
    case ParadoxFieldType::Logical:
        return 1;
    case ParadoxFieldType::Bcd:
        return 17;
    default:
        return 0;
    }
}

bool isKnownType(int type)
{
    switch (static_cast<ParadoxFieldType>(type)) {
    case ParadoxFieldType::Alpha:
    case ParadoxFieldType::Date:
    case ParadoxFieldType::Short:
    case ParadoxFieldType::Long:
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::Number:
    case ParadoxFieldType::Logical:
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::Blob:
    case ParadoxFieldType::FmtMemo:
    case ParadoxFieldType::Ole:
    case ParadoxFieldType::Graphic:
    case ParadoxFieldType::Time:
    case ParadoxFieldType::Timestamp:
    case ParadoxFieldType::AutoInc:
    case ParadoxFieldType::Bcd:
    case ParadoxFieldType::Bytes:
        return true;
    }
    return false;
}

bool isBlobType(ParadoxFieldType type)
{
    return type == ParadoxFieldType::Memo || type == ParadoxFieldType::FmtMemo || type == ParadoxFieldType::Blob
           || type == ParadoxFieldType::Ole || type == ParadoxFieldType::Graphic;
}

bool sizeFits(ParadoxFieldType type, int size)
{
    if (const int fixed = fixedSize(type))
        return size == fixed;
    if (isBlobType(type))
        return size > kMemoPointerBytes && size <= 240 + kMemoPointerBytes;
    return size >= 1 && size <= 255;  // alpha and bytes
}

[[noreturn]] void damaged(const QString& path, const QString& why)
{
    throw PellError(QStringLiteral("The table file \"%1\" is damaged: %2").arg(path, why));
}

// The checks pxlib does not make before it trusts the header: run on the
// raw bytes so that a broken header never reaches it.
void checkRawHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PellError(QStringLiteral("Cannot read the table file \"%1\": %2").arg(path, file.errorString()));
    const qint64 fileSize = file.size();
    const QByteArray head = file.read(kFixedHeaderBytes);
    if (head.size() < kFixedHeaderBytes)
        damaged(path, QStringLiteral("it is too short to hold a table header"));
    const quint32 recordSize = littleEndian(head.constData() + kRecordSizeAt, 2);
    const quint32 headerSize = littleEndian(head.constData() + kHeaderSizeAt, 2);
    const int fileType = quint8(head[kFileTypeAt]);
    const int blockKilobytes = quint8(head[kBlockKilobytesAt]);
    const quint32 fieldCount = littleEndian(head.constData() + kFieldCountAt, 2);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        throw PellError(QStringLiteral("The file \"%1\" is not a Paradox table (file type %2)").arg(path).arg(fileType));
    if (recordSize == 0)
        damaged(path, QStringLiteral("its header gives records no size"));
    if (headerSize < kFixedHeaderBytes || headerSize > fileSize)
        damaged(path, QStringLiteral("its header claims %1 bytes of a file of %2").arg(headerSize).arg(fileSize));
    if (blockKilobytes < 1 || blockKilobytes > 32)
        damaged(path, QStringLiteral("its header gives blocks of %1 KB").arg(blockKilobytes));
    if (fieldCount == 0 || kFixedHeaderBytes + fieldCount * kFieldInfoBytes > headerSize)
        damaged(path, QStringLiteral("its header cannot hold %1 fields").arg(fieldCount));
}

// pxlib follows the chain of data blocks from the header's first block
// trusting every link: a block that points back to itself sends it round for
// good, a file cut short has it read past the end (and free its block list
// twice), and a block whose header miscounts its records hands out records
// made of whatever bytes follow. So the chain is walked here first, on the
// bytes, bounded by the file's size: every link within the blocks the file
// holds, no block twice, each block's fill a whole number of records that
// fits it, and the records of all blocks adding up to the header's count.
void checkBlockChain(const QString& path, const QByteArray& bytes)
{
    // An encrypted table's blocks are unreadable without its password; it
    // is refused before pxlib walks them.
    quint32 encryption = littleEndian(bytes.constData() + kEncryptionAt, 4);
    if (encryption == kEncryptionInDataHeader && bytes.size() >= kDataEncryptionAt + 4)
        encryption = littleEndian(bytes.constData() + kDataEncryptionAt, 4);
    if (encryption != 0)
        throw PellError(QStringLiteral("The table file \"%1\" is encrypted with a password and cannot be read").arg(path));

    const char* file = bytes.constData();
    const qint64 recordSize = littleEndian(file + kRecordSizeAt, 2);
    const qint64 headerSize = littleEndian(file + kHeaderSizeAt, 2);
    const qint64 blockBytes = qint64(quint8(file[kBlockKilobytesAt])) * 1024;
    const qint64 recordCount = littleEndian(file + kRecordCountAt, 4);
    const qint64 fileBlocks = littleEndian(file + kFileBlocksAt, 2);
    const qint64 firstBlock = littleEndian(file + kFirstBlockAt, 2);
    const qint64 blocksInFile = (bytes.size() - headerSize) / blockBytes;
    if (fileBlocks > blocksInFile)
        damaged(path, QStringLiteral("its header counts %1 data blocks, but the file holds %2 (it may have been cut short)")
                          .arg(fileBlocks)
                          .arg(blocksInFile));
    const qint64 perBlock = (blockBytes - kBlockHeaderBytes) / recordSize;
    if (perBlock < 1)
        damaged(path, QStringLiteral("its records of %1 bytes do not fit its blocks").arg(recordSize));
    std::vector<bool> seen(size_t(fileBlocks) + 1, false);
    qint64 records = 0;
    for (qint64 block = firstBlock, from = 0; block != 0;) {
        if (block > fileBlocks)
            damaged(path, from == 0 ? QStringLiteral("its header starts the data at block %1 of %2").arg(block).arg(fileBlocks)
                                    : QStringLiteral("data block %1 points to block %2 of %3").arg(from).arg(block).arg(fileBlocks));
        if (seen[size_t(block)])
            damaged(path, QStringLiteral("its data blocks point round in a circle (block %1 comes again)").arg(block));
        seen[size_t(block)] = true;
        const char* head = file + headerSize + (block - 1) * blockBytes;
        const qint64 fill = qint16(littleEndian(head + 4, 2));  // bytes to the last record's start
        if (fill % recordSize != 0 || fill / recordSize + 1 < 0 || fill / recordSize + 1 > perBlock)
            damaged(path, QStringLiteral("the header of data block %1 is damaged (it claims %2 bytes of records)")
                              .arg(block)
                              .arg(fill + recordSize));
        records += fill / recordSize + 1;
        from = block;
        block = littleEndian(head, 2);
    }
    if (records != recordCount)
        damaged(path, QStringLiteral("its data blocks hold %1 records, but its header counts %2").arg(records).arg(recordCount));
}

std::once_flag g_pxlibBooted;

}  // namespace

bool ParadoxField::isReadable() const
{
    switch (type) {
    case ParadoxFieldType::Alpha:
    case ParadoxFieldType::Date:
    case ParadoxFieldType::Short:
    case ParadoxFieldType::Long:
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::Number:
    case ParadoxFieldType::Logical:
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::FmtMemo:
    case ParadoxFieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

// pxlib's own handler prints to the terminal; this one only keeps the
// message for the failure the call then returns.
void paradoxTableError(px_doc*, int, const char* message, void* data)
{
    static_cast<ParadoxTable*>(data)->m_lastPxError = QString::fromLocal8Bit(message).trimmed();
}

ParadoxTable::ParadoxTable(const QString& dbPath) : m_path(dbPath)
{
    checkRawHeader(dbPath);
    std::call_once(g_pxlibBooted, [] { PX_boot(); });
    m_doc = PX_new3(paradoxTableError, nullptr, nullptr, nullptr, this);
    if (!m_doc)
        throw PellError(QStringLiteral("Cannot read the table file \"%1\": out of memory").arg(dbPath));
    try {
        QFile file(dbPath);
        if (!file.open(QIODevice::ReadOnly))
            throw PellError(QStringLiteral("Cannot read the table file \"%1\": %2").arg(dbPath, file.errorString()));
        m_fileBytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw PellError(QStringLiteral("Cannot read the table file \"%1\": %2").arg(dbPath, file.errorString()));
        // The file may have changed since its header was looked at.
        if (m_fileBytes.size() < kFixedHeaderBytes)
            damaged(dbPath, QStringLiteral("it is too short to hold a table header"));
        checkBlockChain(dbPath, m_fileBytes);
        m_stream = fmemopen(m_fileBytes.data(), static_cast<size_t>(m_fileBytes.size()), "rb");
        if (!m_stream)
            throw PellError(QStringLiteral("Cannot read the table file \"%1\": out of memory").arg(dbPath));
        if (PX_open_fp(m_doc, m_stream) < 0) {
            // pxlib frees its list of blocks when it fails to build it but
            // keeps the pointer, which its clean-up would free again.
            m_doc->px_indexdata = nullptr;
            m_doc->px_indexdatalen = 0;
            damaged(dbPath, m_lastPxError);
        }
        const pxhead_t* head = m_doc->px_head;
        m_recordSize = head->px_recordsize;
        m_recordCount = head->px_numrecords;
        m_autoIncCounter = head->px_autoinc;
        m_encrypted = head->px_encryption != 0;

        int offset = 0;
        for (int i = 0; i < head->px_numfields; ++i) {
            const pxfield_t& f = head->px_fields[i];
            const int type = quint8(f.px_ftype);
            if (!isKnownType(type))
                damaged(dbPath, QStringLiteral("field %1 has the unknown type %2").arg(i + 1).arg(type));
            ParadoxField field{QString::fromLatin1(f.px_fname), static_cast<ParadoxFieldType>(type), f.px_flen, offset};
            if (!sizeFits(field.type, field.size))
                damaged(dbPath, QStringLiteral("field \"%1\" has the impossible size %2").arg(field.name).arg(field.size));
            offset += field.size;
            m_fields.push_back(field);
        }
        if (offset != m_recordSize)
            damaged(dbPath, QStringLiteral("its fields take %1 bytes of a record of %2").arg(offset).arg(m_recordSize));

        // Every record lives in a data block after the header; a count
        // larger than the blocks can hold is a broken header.
        const qint64 blockBytes = qint64(head->px_maxtablesize) * 1024;
        const qint64 blocks = (m_fileBytes.size() - head->px_headersize) / blockBytes;
        const qint64 room = blocks * ((blockBytes - kBlockHeaderBytes) / m_recordSize);
        if (m_recordCount < 0 || m_recordCount > room)
            damaged(dbPath, QStringLiteral("its header counts %1 records, but the file has room for %2")
                                .arg(m_recordCount)
                                .arg(room));

        m_codePage = head->px_doscodepage > 0 ? head->px_doscodepage : kDefaultCodePage;
        m_decoder = QStringDecoder(codePageName(m_codePage).constData());
        if (!m_decoder.isValid())
            throw PellError(QStringLiteral("The table file \"%1\" is in code page %2, which cannot be read")
                                .arg(dbPath)
                                .arg(m_codePage));

        bool hasMemos = false;
        for (const ParadoxField& field : m_fields)
            hasMemos = hasMemos || field.type == ParadoxFieldType::Memo || field.type == ParadoxFieldType::FmtMemo;
        if (hasMemos && !m_encrypted) {
            const QFileInfo info(dbPath);
            const QString blobPath = findFileNoCase(info.absolutePath() + QLatin1Char('/'),
                                                    info.completeBaseName() + QStringLiteral(".mb"));
            if (blobPath.isEmpty())
                throw PellError(QStringLiteral("The table file \"%1\" has memo fields, but its \".MB\" file is missing")
                                    .arg(dbPath));
            m_blobs = std::make_unique<ParadoxBlobFile>(blobPath);
        }
    } catch (...) {
        PX_close(m_doc);
        PX_delete(m_doc);
        if (m_stream)
            std::fclose(m_stream);
        throw;
    }
    m_record.resize(m_recordSize);
}

ParadoxTable::~ParadoxTable()
{
    PX_close(m_doc);
    PX_delete(m_doc);
    // pxlib leaves a stream it was handed for its caller to close.
    std::fclose(m_stream);
}

void ParadoxTable::recordProblem(const QString& what) const
{
    throw ParadoxRecordProblem(what);
}

void ParadoxTable::readRecord(qint64 index, QVariantList& values)
{
    if (m_encrypted)
        throw PellError(QStringLiteral("The table file \"%1\" is encrypted with a password and cannot be read")
                            .arg(m_path));
    if (index < 0 || index >= m_recordCount)
        throw PellError(QStringLiteral("The table file \"%1\" has no record %2").arg(m_path).arg(index + 1));
    m_lastPxError.clear();
    if (!PX_get_record(m_doc, static_cast<int>(index), m_record.data()))
        recordProblem(QStringLiteral("a damaged block: %1").arg(m_lastPxError));
    values.resize(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
        values[i] = readValue(m_fields[i], m_record.data() + m_fields[i].offset);
}

QVariant ParadoxTable::readValue(const ParadoxField& field, char* data)
{
    // A blank field is all zero bytes. pxlib reports that for some types
    // only (it reads a blank long as -2147483648), so it is looked at here.
    if (std::all_of(data, data + field.size, [](char byte) { return byte == 0; }))
        return {};
    const auto unreadable = [&] {
        recordProblem(QStringLiteral("field \"%1\" cannot be read: %2").arg(field.name, m_lastPxError));
    };
    switch (field.type) {
    case ParadoxFieldType::Alpha: {
        const int length = static_cast<int>(qstrnlen(data, field.size));
        if (length == 0)
            return {};
        return QString(m_decoder.decode(QByteArrayView(data, length)));
    }
    case ParadoxFieldType::Date: {
        long day = 0;
        const int got = PX_get_data_long(m_doc, data, field.size, &day);
        if (got < 0)
            unreadable();
        if (got == 0)
            return {};
        if (day < 1 || day > kLastConvertibleDay)
            recordProblem(QStringLiteral("field \"%1\": the date does not convert (day number %2)")
                                     .arg(field.name)
                                     .arg(day));
        return QDate::fromJulianDay(day + kJulianDayBeforeParadoxDayOne);
    }
    case ParadoxFieldType::Short: {
        short value = 0;
        const int got = PX_get_data_short(m_doc, data, field.size, &value);
        if (got < 0)
            unreadable();
        return got == 0 ? QVariant() : QVariant(qint64(value));
    }
    case ParadoxFieldType::Long:
    case ParadoxFieldType::AutoInc: {
        long value = 0;
        const int got = PX_get_data_long(m_doc, data, field.size, &value);
        if (got < 0)
            unreadable();
        return got == 0 ? QVariant() : QVariant(qint64(value));
    }
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::Number: {
        double value = 0;
        const int got = PX_get_data_double(m_doc, data, field.size, &value);
        if (got < 0)
            unreadable();
        return got == 0 ? QVariant() : QVariant(value);
    }
    case ParadoxFieldType::Logical: {
        char value = 0;
        const int got = PX_get_data_byte(m_doc, data, field.size, &value);
        if (got < 0)
            unreadable();
        return got == 0 ? QVariant() : QVariant(value != 0);
    }
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::FmtMemo:
        return readMemo(field, data);
    default:
        return {};
    }
}

QVariant ParadoxTable::readMemo(const ParadoxField& field, const char* data)
{
    // The record keeps the memo's first bytes, then the pointer into the
    // blob file; a memo short enough to fit in the record has no pointer.
    const int leading = field.size - kMemoPointerBytes;
    const char* pointer = data + leading;
    const quint32 offsetAndIndex = littleEndian(pointer, 4);
    const quint32 length = littleEndian(pointer + 4, 4);
    if (length == 0)
        return {};
    QByteArray bytes;
    if (offsetAndIndex == 0) {
        if (length > quint32(leading))
            recordProblem(QStringLiteral("field \"%1\": a damaged block: its memo of %2 bytes has no place")
                                     .arg(field.name)
                                     .arg(length));
        bytes = QByteArray(data, length);
    } else {
        const ParadoxBlobFile::Memo memo = m_blobs->read(offsetAndIndex, length);
        if (!memo.problem.isEmpty())
            recordProblem(QStringLiteral("field \"%1\": a damaged block: %2").arg(field.name, memo.problem));
        bytes = memo.bytes;
    }
    return QString(m_decoder.decode(bytes));
}
