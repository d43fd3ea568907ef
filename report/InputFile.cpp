#include "InputFile.h"

#include "PellError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pell::report {

namespace {

constexpr qint64 kChunkBytes = qint64(1) << 20;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

QByteArray readRegularFile(const QString& path, qint64 largestBytes, const QString& tooLarge)
{
    // Opened without waiting, so that a pipe with no writer cannot block the
    // open itself; what it is is then asked of the open file, not the name,
    // so nothing can be swapped in between the check and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw PellError(systemReason(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw PellError(systemReason(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw PellError(QStringLiteral("Not a regular file"));
    }

    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw PellError(file.errorString());
    }
    if (file.size() > largestBytes)
        throw PellError(tooLarge);
    // Read in pieces up to the limit: a file that grows while it is read is
    // still refused rather than read without end.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    while (true) {
        const QByteArray piece = file.read(std::min(kChunkBytes, largestBytes + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            throw PellError(file.errorString());
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > largestBytes)
            throw PellError(tooLarge);
    }
    return bytes;
}

}  // namespace pell::report
