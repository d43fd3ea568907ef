/*
 * Stages a restore's files in a swap folder inside the data folder and commits them. The commit
 * writes a rename list as READY.new, fsyncs it and renames it to READY, then renames each staged
 * file over its target. RestoreSwap owns the swap folder for one restore.
 * usrFinishInterruptedRestore replays a READY list left by a crash, and usrSettlePendingRestore
 * decides at startup whether that replay may run. A static hook reports each commit step.
 */
#include "RestoreSwap.h"

#include "ErrorLog.h"
#include "Folders.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "PellError.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kReadyName = QStringLiteral("READY");
// The list is written under this name first, so READY only ever appears with a complete list.
const QString kListName = QStringLiteral("READY.new");

// Makes renames and new entries of a folder survive a power cut.
void syncFolder(const QString& folder)
{
    // Opening the folder itself and fsyncing it flushes its directory entries; when the open fails
    // the sync is skipped without error.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The list holds "staged<TAB>target" lines of bare names; anything else
// found in it (a damaged or foreign file) is ignored rather than followed.
std::vector<std::pair<QString, QString>> readList(const QString& path)
{
    // A missing or unreadable list yields no renames, so finishing then only deletes the swap
    // folder. The trailing newline gives a last empty line; it splits into one part and is
    // skipped.
    std::vector<std::pair<QString, QString>> renames;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return renames;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (parts.size() == 2 && usrIsBareMemberName(parts[0]) && usrIsBareMemberName(parts[1]))
            renames.emplace_back(parts[0], parts[1]);
    }
    return renames;
}

// Paths are joined by plain concatenation, so folder and dataFolder must end in a slash; both
// callers pass such paths.
void renameInto(const QString& folder, const QString& dataFolder, const std::pair<QString, QString>& rename)
{
    const QByteArray from = QFile::encodeName(folder + rename.first);
    const QByteArray to = QFile::encodeName(dataFolder + rename.second);
    if (::access(from.constData(), F_OK) != 0)
        return;  // moved already, before an interruption
    // A failed rename throws with the target's bare name and the system's error text; renames done
    // earlier in the list stay done.
    if (::rename(from.constData(), to.constData()) != 0)
        throw PellError(QStringLiteral("Unable to replace \"%1\" - %2")
                            .arg(rename.second, QString::fromLocal8Bit(strerror(errno))));
}

std::function<void(int)>& stepHook()
{
    // A function-local static: it exists before first use and is shared by every RestoreSwap.
    static std::function<void(int)> hook;
    return hook;
}

void reachedStep(int renamesDone)
{
    if (stepHook())
        stepHook()(renamesDone);
}

}  // namespace

void RestoreSwap::setStepHook(std::function<void(int)> hook)
{
    stepHook() = std::move(hook);
}

RestoreSwap::RestoreSwap(const QString& dataFolder)
    : m_dataFolder(usrAddSlash(dataFolder)), m_folder(m_dataFolder + folderName() + QLatin1Char('/'))
{
    // A swap left by an earlier restore is finished (or thrown away) first:
    // removing a committed one would leave the club half restored.
    usrFinishInterruptedRestore(m_dataFolder);
    // Clears whatever is left so staging starts from an empty folder.
    QDir(m_folder).removeRecursively();
    if (!QDir().mkpath(m_folder))
        throw PellError(QStringLiteral("Unable to create folder \"%1\"").arg(m_folder));
}

RestoreSwap::~RestoreSwap()
{
    // The folder is deleted if commit never set m_committed, including when writing the list
    // threw. Once set, a later rename failure leaves the folder for the next start.
    if (!m_committed)
        QDir(m_folder).removeRecursively();
}

QString RestoreSwap::stagedPath(const QString& fileName) const
{
    return m_folder + fileName;
}

void RestoreSwap::commit(const std::vector<std::pair<QString, QString>>& renames)
{
    // Each pair becomes "staged<TAB>target\n" in UTF-8, the form readList parses; {"x", "y"} gives
    // "x\ty\n".
    QByteArray list;
    for (const auto& rename : renames)
        list += rename.first.toUtf8() + '\t' + rename.second.toUtf8() + '\n';
    {
        QFile file(m_folder + kListName);
        // Write, flush and fsync must all succeed before the rename to READY; otherwise a crash
        // could leave READY naming a truncated list.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(list) != list.size()
            || !file.flush() || ::fsync(file.handle()) != 0)
            throw PellError(QStringLiteral("Unable to write \"%1\" - %2").arg(file.fileName(), file.errorString()));
    }
    // Makes the new list's directory entry durable before it is renamed.
    syncFolder(m_folder);
    if (::rename(QFile::encodeName(m_folder + kListName).constData(),
                 QFile::encodeName(m_folder + kReadyName).constData())
        != 0)
        throw PellError(QStringLiteral("Unable to commit the restore - %1").arg(QString::fromLocal8Bit(strerror(errno))));
    // After this sync a crash leaves READY on disk, and the next start finishes the renames.
    syncFolder(m_folder);
    // From here on the new tables are the club's: what is not renamed now is
    // renamed at the next start.
    m_committed = true;
    // Step 0 is the moment just after READY is durable, before any file is renamed.
    reachedStep(0);
    int done = 0;
    // If a rename throws, the loop stops with m_committed set, so the swap folder stays.
    // renameInto skips files already moved when the list is replayed.
    for (const auto& rename : renames) {
        renameInto(m_folder, m_dataFolder, rename);
        reachedStep(++done);
    }
    // The data folder is synced before the swap folder and its READY are removed, so the renames
    // are durable before their record disappears.
    syncFolder(m_dataFolder);
    QDir(m_folder).removeRecursively();
}

bool usrFinishInterruptedRestore(const QString& dataFolder)
{
    const QString data = usrAddSlash(dataFolder);
    const QString folder = data + RestoreSwap::folderName() + QLatin1Char('/');
    if (!QFileInfo(folder).isDir())
        return false;
    const QString ready = folder + kReadyName;
    // Without READY the swap was never committed, so its files are dropped and the old tables
    // stand.
    if (!QFileInfo::exists(ready)) {
        QDir(folder).removeRecursively();
        usrWriteToLog(QStringLiteral("Unfinished restore discarded, the previous data kept."));
        return false;
    }
    // A failing rename is logged and false returned. The folder with READY stays in place, so a
    // later call can retry.
    try {
        for (const auto& rename : readList(ready))
            renameInto(folder, data, rename);
        syncFolder(data);
        QDir(folder).removeRecursively();
        usrWriteToLog(QStringLiteral("Interrupted restore completed."));
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("usrFinishInterruptedRestore - ") + e.message());
        return false;
    }
}

PendingRestore usrSettlePendingRestore(const QString& dataFolder)
{
    // Leaves the swap untouched when there is none, another copy holds PellOpen, or an operation
    // marks the club busy.
    if (!usrRestoreSwapPending(dataFolder) || InstanceLock::isHeld(QStringLiteral("PellOpen"))
        || !usrClubBusyOperation().isEmpty())
        return PendingRestore::None;
    if (InstanceLock::isHeld(QStringLiteral("PellTaxOpen"))) {
        usrWriteToLog(QStringLiteral("Startup, unfinished restore left in place: Tax Utility open"));
        usrShowWarning(QStringLiteral("A restore of the club's data was interrupted and cannot be finished while "
                                      "the Tax Utility is open.\r\nPlease close the Tax Utility and start Pellmark again."));
        return PendingRestore::Refused;
    }
    // The result is ignored because false means either a discarded swap or a failed finish.
    // Checking for the folder again below tells the two apart.
    usrFinishInterruptedRestore(dataFolder);
    if (usrRestoreSwapPending(dataFolder)) {
        usrShowWarning(QStringLiteral("A restore of the club's data was interrupted and could not be finished "
                                      "(see the error/action log).\r\nPellmark cannot open the club until it is."));
        return PendingRestore::Refused;
    }
    return PendingRestore::Settled;
}
