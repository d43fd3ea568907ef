/*
 * Wraps an InstanceLock named PellBusy as the club-busy marker, with a side file that holds the
 * operation's name for the refusal message. acquire takes the lock and then writes the name.
 * release removes the name file before dropping the lock, and the destructor calls release.
 * usrClubBusyOperation asks whether the lock is held anywhere, then reads the name file, falling
 * back to a general phrase.
 */
#include "ClubBusy.h"

#include "Folders.h"

#include "PellError.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kMarkerName = QStringLiteral("PellBusy");

// The operation's name, beside the marker file.
QString operationFilePath()
{
    QString path = InstanceLock::lockFilePath(kMarkerName);
    // The side file uses the lock's path with ".operation" in place of its final ".lock".
    path.chop(QStringLiteral(".lock").size());
    return path + QStringLiteral(".operation");
}

}  // namespace

ClubBusyMarker::ClubBusyMarker(QString operation) : m_operation(std::move(operation)), m_lock(kMarkerName) {}

ClubBusyMarker::~ClubBusyMarker()
{
    release();
}

bool ClubBusyMarker::acquire()
{
    const InstanceLock::Attempt attempt = m_lock.tryAcquire();
    switch (attempt.outcome) {
    case InstanceLock::Outcome::Acquired:
        break;
    case InstanceLock::Outcome::HeldElsewhere:
        m_reason = QStringLiteral("The club is busy with \"%1\".").arg(usrClubBusyOperation());
        return false;
    case InstanceLock::Outcome::CannotOpen:
        m_reason = attempt.reason;
        return false;
    }
    // The name is only for the refusal's words: a marker whose name cannot
    // be written still keeps the tax utility out.
    QFile name(operationFilePath());
    if (name.open(QIODevice::WriteOnly | QIODevice::Truncate))
        name.write(m_operation.toUtf8());
    return true;
}

void ClubBusyMarker::release()
{
    if (m_lock.isAcquired()) {
        // The name file goes before the lock is released. Otherwise a holder that acquires in
        // between could have its freshly written name removed by this one.
        QFile::remove(operationFilePath());
        m_lock.release();
    }
}

QString usrClubBusyOperation()
{
    if (!InstanceLock::isHeld(kMarkerName))
        return {};
    QString operation;
    try {
        QFile name(operationFilePath());
        if (name.open(QIODevice::ReadOnly))
            operation = QString::fromUtf8(name.readAll()).trimmed();
    } catch (const PellError&) {
    }
    // An empty, missing or unreadable name file still gives a phrase, so the refusal always names
    // something.
    return operation.isEmpty() ? QStringLiteral("an operation on the club's data") : operation;
}

QString usrRestoreSwapFolderName()
{
    return QStringLiteral("~Restore");
}

bool usrRestoreSwapPending(const QString& dataFolder)
{
    return QFileInfo(usrAddSlash(dataFolder) + usrRestoreSwapFolderName()).isDir();
}
