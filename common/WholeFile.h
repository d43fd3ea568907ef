#pragma once
// Whole-file writes: the file of the name is replaced only once the new
// contents are safely on disk, so a failure part-way through (a full disc, a
// size limit) never leaves a settings file or a saved report cut short.

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace pell {

// Throws PellError with the system's reason when the file cannot be written.
void writeWholeFile(const QString& path, const QByteArray& contents);

// Puts a finished QSaveFile in place of the old file. The buffered bytes are
// flushed and checked first: QSaveFile's commit does not notice a failed
// flush (a full disc, a size limit) and would rename a cut-short file over
// the old one. Throws PellError, leaving the old file, on any failure.
void commitWholeFile(QSaveFile& file);

}  // namespace pell
