#include "ErrorLog.h"

#include "Dates.h"
#include "Folders.h"
#include "Messenger.h"
#include "Version.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QString asidePath(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + QLatin1String("/~") + info.fileName();
}

}  // namespace

QString usrErrorLogPath()
{
    return usrAddSlash(folders().data) + QStringLiteral("Pell32.log");
}

QString usrBackupLogPath()
{
    return usrAddSlash(folders().data) + QStringLiteral("Pell32_Backup.log");
}

void usrWriteToLog(const QString& message)
{
    const QString path = usrErrorLogPath();
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("[%1 Error/Action Log]").arg(pell::kProductTitle).toUtf8() + kLineEnd);
            file.close();
        } else {
            usrShowWarning(QStringLiteral("Could not create error/action log file - ") + file.errorString());
        }
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QString line =
        QStringLiteral("%1, %2 : %3").arg(usrShortDate(now.date()), usrLongTime(now.time()), message);
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write(line.toUtf8() + kLineEnd) < 0) {
        usrShowWarning(QStringLiteral("Could not write to error log: %1 \"%2\" %3 Reason: %4")
                           .arg(QStringLiteral("\r\n"), message, QStringLiteral("\r\n"), file.errorString()));
    }
}

bool usrLogIsTooLarge(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const qint64 size = info.size();
    return size < 0 || size >= kLogSizeLimit;
}

bool usrMoveAside(const QString& path)
{
    const QString aside = asidePath(path);
    if (QFileInfo::exists(aside))
        QFile::remove(aside);
    return QFile::rename(path, aside);
}

void usrManageLogSizes()
{
    if (usrLogIsTooLarge(usrErrorLogPath())) {
        usrMoveAside(usrErrorLogPath());
        usrWriteToLog(QStringLiteral("Error/Action Log too large - renamed and new log started."));
    }
    if (usrLogIsTooLarge(usrBackupLogPath())) {
        usrMoveAside(usrBackupLogPath());
        usrWriteToLog(QStringLiteral("Backup/Restore Log too large - renamed and new log started."));
    }
}

void usrClearErrorLog()
{
    if (!usrConfirm(QStringLiteral("Clear error/action log?")))
        return;
    const QString path = usrErrorLogPath();
    if (QFileInfo::exists(path) && !usrMoveAside(path)) {
        usrShowWarning(QStringLiteral("Could not clear error/action log:\r\n\r\nReason: ")
                       + QStringLiteral("cannot rename \"%1\"").arg(path));
        return;
    }
    usrWriteToLog(QStringLiteral("Error/action log cleared."));
}
