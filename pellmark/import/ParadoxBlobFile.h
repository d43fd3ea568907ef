#pragma once
// The ".MB" file of a Paradox table: the memos too long for their record.
//
// A memo field ends in a 10-byte pointer: a 4-byte offset whose low byte
// picks the memo inside a shared block (0xFF: the block holds this memo
// alone), a 4-byte length and a 2-byte modification number. A shared block
// (type 3) starts with a 12-byte header and a table of 64 five-byte entries
// (start and length in 16-byte units, modification number, length mod 16);
// a single block (type 2) has a 9-byte header (type, size in 4 KB units,
// length, modification number) followed by the memo.
//
// pxlib can read these too, but its blob reader crashes on the library
// build this system ships with, so this file reads them itself, checking
// every offset and length against the file.

#include <QByteArray>
#include <QString>
#include <optional>

class ParadoxBlobFile {
public:
    // Reads the whole file. Raises PellError when it cannot be read or is
    // not a blob file.
    explicit ParadoxBlobFile(const QString& path);

    const QString& path() const { return m_path; }

    // The memo the pointer leads to; an error text instead when the pointer
    // leads outside the file or to a block that does not hold it.
    struct Memo {
        QByteArray bytes;
        QString problem;
    };
    Memo read(quint32 offsetAndIndex, quint32 length) const;

private:
    QString m_path;
    QByteArray m_bytes;
};
