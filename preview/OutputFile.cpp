/*
 * Writes through QSaveFile, which replaces the target only on commit, throwing PellError with its
 * reason when open, write or commit fails.
 */
#include "OutputFile.h"

#include "PellError.h"

#include <QSaveFile>

namespace pell::report {

void writeWholeFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw PellError(file.errorString());
}

}  // namespace pell::report
