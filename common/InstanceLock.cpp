#include "InstanceLock.h"

#include "PellError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// True when the path is a real folder (not a link to one) owned by this user.
bool isOwnFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid();
}

// The folder below the temporary folder that stands in for a runtime folder.
// Anyone may create a folder there first, so it is used only when it is the
// user's own, and then made private again should its mode have been changed.
QString fallbackFolder()
{
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("pellmark-%1").arg(::geteuid()));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw PellError(QStringLiteral("Cannot create \"%1\" - %2").arg(path, systemReason(errno)));
    if (!isOwnFolder(path))
        throw PellError(QStringLiteral("\"%1\" is not a folder of this user's own").arg(path));
    if (::chmod(native.constData(), 0700) != 0)
        throw PellError(QStringLiteral("Cannot protect \"%1\" - %2").arg(path, systemReason(errno)));
    return path;
}

// The user's private folder for markers. $XDG_RUNTIME_DIR is taken only when
// it is his: after "su" it may still name the first user's folder.
QString markerFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isOwnFolder(runtime))
        return runtime;
    return fallbackFolder();
}

}  // namespace

InstanceLock::InstanceLock(QString name) : m_name(std::move(name)) {}

InstanceLock::~InstanceLock()
{
    release();
}

QString InstanceLock::lockFilePath(const QString& name)
{
    return QDir(markerFolder()).filePath(name + QStringLiteral(".lock"));
}

InstanceLock::Attempt InstanceLock::tryAcquire()
{
    if (m_fd >= 0)
        return {Outcome::Acquired, {}};
    QString path;
    try {
        path = lockFilePath(m_name);
    } catch (const PellError& e) {
        return {Outcome::CannotOpen, e.message()};
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return {Outcome::CannotOpen, QStringLiteral("Cannot open \"%1\" - %2").arg(path, systemReason(errno))};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return {Outcome::HeldElsewhere, {}};
        return {Outcome::CannotOpen, QStringLiteral("Cannot lock \"%1\" - %2").arg(path, systemReason(error))};
    }
    m_fd = fd;
    return {Outcome::Acquired, {}};
}

void InstanceLock::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool InstanceLock::isHeld(const QString& name)
{
    QString path;
    try {
        path = lockFilePath(name);
    } catch (const PellError&) {
        return false;  // no marker folder of this user's: none of his programs holds one
    }
    // Read-only and never created: asking must not leave files behind.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return !free;
}
