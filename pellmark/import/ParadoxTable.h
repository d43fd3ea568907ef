#pragma once
// Reading one of the old program's Paradox tables (a ".DB" file, and the
// ".MB" file beside it that holds its memos) through pxlib.
//
// Nothing pxlib or the file hands back is trusted: the header is checked
// against the file's size before pxlib sees it, every field's size against
// the record size, the record count against the room the file has, and
// every memo pointer against the blob file. A file that fails raises
// PellError naming the file; a record that fails raises ParadoxRecordProblem
// naming the record, so that a caller can skip that record and go on.

#include "PellError.h"

#include <QString>
#include <QStringDecoder>
#include <QVariant>
#include <cstdio>
#include <memory>
#include <vector>

class ParadoxBlobFile;
struct px_doc;

// The field types of a Paradox table (pxlib's codes).
enum class ParadoxFieldType : int {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FmtMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

struct ParadoxField {
    QString name;
    ParadoxFieldType type;
    int size = 0;    // bytes in the record
    int offset = 0;  // where the field starts in the record
    // Whether readRecord gives its value; the others (graphics, OLE, time,
    // binary and BCD fields, which the old program never used) read as null.
    bool isReadable() const;
};

// One record that cannot be read; the rest of the table can.
class ParadoxRecordProblem : public PellError {
public:
    using PellError::PellError;
};

class ParadoxTable {
public:
    // Opens the table; its ".MB" file is looked up beside it without regard
    // to case when it has memo fields. Raises PellError when the file is
    // missing, damaged or not a Paradox table.
    explicit ParadoxTable(const QString& dbPath);
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    const QString& path() const { return m_path; }
    const std::vector<ParadoxField>& fields() const { return m_fields; }
    qint64 recordCount() const { return m_recordCount; }
    int codePage() const { return m_codePage; }
    // The header's autoincrement counter: the last id the old program gave.
    qint64 autoIncCounter() const { return m_autoIncCounter; }
    // An encrypted table is refused when opened (PellError): without its
    // password its data blocks cannot be checked before pxlib walks them.
    // So this is false for every table opened.
    bool isEncrypted() const { return m_encrypted; }

    // Record index (0-based) into values, one per field: QString for alpha
    // and memo fields (in UTF-16, from the table's code page), QDate for
    // dates, bool for logical fields, qint64 for short, long and
    // autoincrement fields, double for number and currency fields; null for
    // a blank field. Raises ParadoxRecordProblem for a record that cannot be
    // read, PellError when the table cannot be read at all.
    void readRecord(qint64 index, QVariantList& values);

private:
    QVariant readValue(const ParadoxField& field, char* data);
    QVariant readMemo(const ParadoxField& field, const char* data);
    [[noreturn]] void recordProblem(const QString& what) const;

    QString m_path;
    // The whole table file, read once and handed to pxlib as an in-memory
    // stream: pxlib seeks and reads for every record, and on a file that
    // costs two system calls a record, more than all the rest of an import.
    QByteArray m_fileBytes;
    FILE* m_stream = nullptr;
    px_doc* m_doc = nullptr;
    std::vector<ParadoxField> m_fields;
    int m_recordSize = 0;
    qint64 m_recordCount = 0;
    int m_codePage = 0;
    qint64 m_autoIncCounter = 0;
    bool m_encrypted = false;
    QStringDecoder m_decoder;
    std::unique_ptr<ParadoxBlobFile> m_blobs;
    QByteArray m_record;
    QString m_lastPxError;  // what pxlib's error handler was last told

    friend void paradoxTableError(px_doc*, int, const char*, void*);
};
