/*
 * Appends text to the backup log, first creating a missing log with a single line break; any
 * failure is logged to the error/action log and shown as a warning, never raised.
 */
#include "BackupLog.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "Texts.h"

#include <QFile>

void usrWriteBackupLog(const QString& text)
{
    const QString path = usrBackupLogPath();
    QFile log(path);
    if (!log.exists()) {
        if (!log.open(QIODevice::WriteOnly) || log.write(pell::kLineBreak.toUtf8()) < 0) {
            const QString message = QStringLiteral("Could not create log file - ") + log.errorString();
            usrWriteToLog(message);
            usrShowWarning(message);
            return;
        }
        log.close();
    }
    // The flush result is checked so that a write still held in Qt's buffer that fails is reported
    // too.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(text.toUtf8()) < 0 || !log.flush()) {
        const QString message = QStringLiteral("Error writing to backup log, \"%1\"").arg(path);
        usrWriteToLog(message);
        usrShowWarning(message);
    }
}
