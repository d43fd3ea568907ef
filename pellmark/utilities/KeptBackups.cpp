/*
 * Names, places and prunes the kept backup zips, and makes the staging folders that operations
 * copy into. Every path here is built from usrKeptBackupFolder, so new names, pruning and staging
 * all work in one folder.
 */
#include "KeptBackups.h"

#include "ErrorLog.h"
#include "Folders.h"
#include "PellError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString kindSuffix(KeptBackupKind kind)
{
    switch (kind) {
    case KeptBackupKind::Automatic:
        return QStringLiteral("auto");
    case KeptBackupKind::Upgrade:
        return QStringLiteral("upgrade");
    case KeptBackupKind::Import:
        return QStringLiteral("import");
    }
    // Reached only for a value outside the enumerators, which is then named like an automatic
    // backup.
    return QStringLiteral("auto");
}

}  // namespace

QString usrKeptBackupFolder()
{
    return usrAddSlash(folders().backup);
}

QString usrKeptBackupName(KeptBackupKind kind, const QDateTime& when)
{
    return QStringLiteral("PellData-%1-%2.zip")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd-hhmmss")), kindSuffix(kind));
}

QString usrNewKeptBackupPath(KeptBackupKind kind, const QDateTime& when)
{
    const QString folder = usrKeptBackupFolder();
    QDir().mkpath(folder);
    QDateTime moment = when;
    // Two operations within one second (or a clock put back) must not meet
    // on one name: the later takes the next free second.
    for (;;) {
        const QString path = folder + usrKeptBackupName(kind, moment);
        // exists() follows links, so a dangling link reads as absent; isSymLink() keeps such a
        // name from being chosen. For example, a zip already named for 10:00:00 moves the new one
        // to 10:00:01.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
        moment = moment.addSecs(1);
    }
}

QStringList usrPruneAutomaticBackups(const QString& spared, int keep)
{
    static const QRegularExpression automatic(
        QStringLiteral("^PellData-\\d{4}-\\d{2}-\\d{2}-\\d{6}-auto\\.zip$"));
    const QString folder = usrKeptBackupFolder();
    const QString sparedPath = spared.isEmpty() ? QString() : QFileInfo(spared).absoluteFilePath();
    QStringList names;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (automatic.match(entry.fileName()).hasMatch())
            names << entry.fileName();
    // The names sort by the time they carry.
    QStringList removed;
    // The names are sorted ascending, and their fixed-width times put the oldest first. With 12
    // names and keep 10, indexes 0 and 1 are tried; none are tried when keep is at least the
    // count.
    for (int i = 0; i < int(names.size()) - keep; ++i) {
        const QString path = folder + names[i];
        // The spared zip is passed over but still counted, so that round removes one fewer.
        if (QFileInfo(path).absoluteFilePath() == sparedPath)
            continue;
        // A file that cannot be removed is skipped without a log line and is left out of the
        // result.
        if (QFile::remove(path)) {
            removed << path;
            usrWriteToLog(QStringLiteral("Automatic backup \"%1\" removed, the newest %2 kept").arg(path).arg(keep));
        }
    }
    return removed;
}

std::unique_ptr<QTemporaryDir> usrNewStagingFolder()
{
    static const QRegularExpression staging(QStringLiteral("^~Staging-[A-Za-z0-9]{6}$"));
    static const QRegularExpression partial(
        QStringLiteral("^PellData-\\d{4}-\\d{2}-\\d{2}-\\d{6}-(auto|upgrade|import)\\.zip\\.part$"));
    const QString folder = usrKeptBackupFolder();
    // Leftovers are cleared before the new folder is made, so the new folder is never among them.
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (entry.isDir() && staging.match(entry.fileName()).hasMatch())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else if (entry.isFile() && partial.match(entry.fileName()).hasMatch())
            QFile::remove(entry.absoluteFilePath());
    }
    // QTemporaryDir replaces the trailing XXXXXX with random characters, so each call gets a
    // folder of its own.
    auto made = std::make_unique<QTemporaryDir>(folder + QStringLiteral("~Staging-XXXXXX"));
    if (!made->isValid())
        throw PellError(QStringLiteral("Unable to create a staging folder in \"%1\" - %2").arg(folder, made->errorString()));
    return made;
}
