/*
 * Writes files through QSaveFile, so the old file stays in place until the new bytes are flushed
 * and committed.
 */
#include "WholeFile.h"

#include "PellError.h"

#include <QSaveFile>

namespace pell {

void writeWholeFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    // A short write counts as a failure, like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        throw PellError(file.errorString());
    commitWholeFile(file);
}

void commitWholeFile(QSaveFile& file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw PellError(reason);
    }
    if (!file.commit())
        throw PellError(file.errorString());
}

}  // namespace pell
