#pragma once
// Whole-file reads for report files the user picks. A name can stand for
// something that is not a file at all: a pipe that never ends or blocks the
// program until someone writes to it, or a device such as /dev/zero that
// gives bytes for ever. Only a regular file is read, and never more than the
// caller's limit, so a wrong pick is refused with a reason instead of hanging
// or exhausting the program.

#include <QByteArray>
#include <QString>

namespace pell::report {

// The file's bytes. Throws PellError with the system's reason when it cannot
// be opened, "Not a regular file" for anything else that goes by the name
// (links are followed), and tooLarge when it holds more than largestBytes.
QByteArray readRegularFile(const QString& path, qint64 largestBytes, const QString& tooLarge);

}  // namespace pell::report
