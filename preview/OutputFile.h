#pragma once
// Whole-file writes for report output. The file of the name is replaced only
// once the new contents are safely on disk, so a failure part-way through
// never leaves a club's saved report cut short.

#include <QByteArray>
#include <QString>

namespace pell::report {

// Throws PellError with the system's reason when the file cannot be written.
void writeWholeFile(const QString& path, const QByteArray& contents);

}  // namespace pell::report
