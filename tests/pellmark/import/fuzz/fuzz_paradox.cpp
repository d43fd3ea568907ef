// Fuzz entry point for the old-club table reader: any bytes given as an old
// table file must be read or refused with a PellError (a record that cannot
// be read with ParadoxRecordProblem), never crash, hang or read outside the
// file. The bytes are written to a table file of their own, since the reader
// takes a path as the import does.

#include "PellError.h"
#include "import/ParadoxTable.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include <cstdint>

namespace {

QString tableFile()
{
    static QTemporaryDir folder;
    return folder.path() + QStringLiteral("/Members.DB");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = tableFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        ParadoxTable table(path);
        if (table.isEncrypted())
            return 0;
        QVariantList values;
        for (qint64 i = 0; i < table.recordCount(); ++i) {
            try {
                table.readRecord(i, values);
            } catch (const ParadoxRecordProblem&) {
            }
        }
    } catch (const PellError&) {
    }
    return 0;
}
