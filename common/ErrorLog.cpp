/*
 * Writes dated entries to the error/action log in the data folder, each as one UTF-8 line ending
 * in CR LF. usrWriteToLog builds the line with logLine, which puts in the tag and version that
 * usrSetLogProgram set. It then either keeps the line in the held store while holding is on, or
 * passes it to appendToLog, which first creates the file with its header if needed. Failures go
 * through warnOnce, and its record of shown failures is emptied after any good append.
 * usrManageLogSizes and usrClearErrorLog rename a log to its "~" name; the next entry then starts
 * a fresh file.
 */
#include "ErrorLog.h"

#include "Dates.h"
#include "Folders.h"
#include "Messenger.h"
#include "Texts.h"
#include "Version.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>

#include <utility>

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Keeps the folder and puts "~" before the file name: "/data/Pell32.log" gives
// "/data/~Pell32.log". QFileInfo::path gives "." for a bare name, so "Pell32.log" gives
// "./~Pell32.log".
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

namespace {

// Lines written before the data folder is known wait here, already dated,
// until start-up knows where the log lives.
struct HeldLog {
    bool holding = false;
    QStringList messages;
    QList<QByteArray> lines;
};

HeldLog& heldLog()
{
    // One store for the whole program, built on first call, so holding set at start-up is seen by
    // every later usrWriteToLog.
    static HeldLog held;
    return held;
}

// A failure already shown and not yet followed by a good write: showing it
// again would only stack the same box up before every entry.
QSet<QString>& shownFailures()
{
    static QSet<QString> shown;
    return shown;
}

void warnOnce(const QString& failure, const QString& text)
{
    // The key joins the action, the path and Qt's error text, so a different path or a new reason
    // is shown even while an older failure is still remembered.
    if (shownFailures().contains(failure))
        return;
    shownFailures().insert(failure);
    usrShowWarning(text);
}

struct LogProgram {
    QString tag;
    QString version;
};

LogProgram& logProgram()
{
    static LogProgram program;
    return program;
}

QByteArray logLine(const QString& message)
{
    // The time is taken when the line is built, so held lines keep the time they were logged, not
    // the time they reach the file.
    const QDateTime now = QDateTime::currentDateTime();
    const LogProgram& program = logProgram();
    // With no tag, a line reads "<date>, <time> : message"; with tag "PellTax" and version "2.7"
    // it reads "<date>, <time> : PellTax 2.7 message".
    const QString line =
        program.tag.isEmpty()
            ? QStringLiteral("%1, %2 : %3").arg(usrShortDate(now.date()), usrLongTime(now.time()), message)
            : QStringLiteral("%1, %2 : %3 %4 %5")
                  .arg(usrShortDate(now.date()), usrLongTime(now.time()), program.tag, program.version, message);
    return line.toUtf8() + kLineEnd;
}

// Appends the lines to the log, creating it with its header first.
void appendToLog(const QStringList& messages, const QByteArray& lines)
{
    const QString path = usrErrorLogPath();
    // The header goes only into a file that does not exist yet; an existing file, even an empty
    // one, gets none.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("[%1 Error/Action Log]").arg(pell::kProductTitle).toUtf8() + kLineEnd);
            file.close();
        } else {
            warnOnce(QStringLiteral("create ") + path + file.errorString(),
                     QStringLiteral("Could not create error/action log file - ") + file.errorString());
        }
    }

    QFile file(path);
    // If the open fails, write is never tried and the error text comes from the failed open.
    if (!file.open(QIODevice::Append) || file.write(lines) < 0) {
        warnOnce(QStringLiteral("write ") + path + file.errorString(),
                 QStringLiteral("Could not write to error log: %1 \"%2\" %3 Reason: %4")
                     .arg(pell::kLineBreak, messages.join(pell::kLineBreak), pell::kLineBreak,
                          file.errorString()));
        return;
    }
    // A good append forgets every shown failure, so the same failure is shown again if it comes
    // back later.
    shownFailures().clear();
}

}  // namespace

void usrReportUntrapped(const QString& message)
{
    usrShowError(message);
    usrWriteToLog(QStringLiteral("Untrapped error \"%1\"").arg(message));
}

void usrWriteToLog(const QString& message)
{
    HeldLog& held = heldLog();
    if (held.holding) {
        held.messages.append(message);
        held.lines.append(logLine(message));
        return;
    }
    // The message list is used only in the failure warning, which shows what was lost.
    appendToLog({message}, logLine(message));
}

void usrSetLogProgram(const QString& tag, const QString& version)
{
    logProgram() = {tag, version};
}

void usrHoldLogLines()
{
    heldLog().holding = true;
}

void usrWriteHeldLogLines()
{
    // Swapping in a fresh store also turns holding off before the write, so entries logged
    // afterwards go straight to the file.
    HeldLog held = std::exchange(heldLog(), HeldLog{});
    // Nothing held: no file is created and no header is written.
    if (held.lines.isEmpty())
        return;
    QByteArray lines;
    for (const QByteArray& line : held.lines)
        lines += line;
    appendToLog(held.messages, lines);
}

void usrDropHeldLogLines()
{
    heldLog() = HeldLog{};
}

bool usrLogIsTooLarge(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const qint64 size = info.size();
    // A negative size counts as too large, so a log whose size cannot be read is still rolled
    // over.
    return size < 0 || size >= kLogSizeLimit;
}

bool usrMoveAside(const QString& path)
{
    const QString aside = asidePath(path);
    // The older copy is removed first because QFile::rename does not overwrite an existing target.
    if (QFileInfo::exists(aside))
        QFile::remove(aside);
    return QFile::rename(path, aside);
}

void usrManageLogSizes()
{
    if (usrLogIsTooLarge(usrErrorLogPath())) {
        // The rollover notice is the first entry of the new log (after its header), unless lines
        // are being held.
        usrMoveAside(usrErrorLogPath());
        usrWriteToLog(QStringLiteral("Error/Action Log too large - renamed and new log started."));
    }
    if (usrLogIsTooLarge(usrBackupLogPath())) {
        // The backup log's rollover is also noted in the error/action log.
        usrMoveAside(usrBackupLogPath());
        usrWriteToLog(QStringLiteral("Backup/Restore Log too large - renamed and new log started."));
    }
}

void usrClearErrorLog()
{
    if (!usrConfirm(QStringLiteral("Clear error/action log?")))
        return;
    const QString path = usrErrorLogPath();
    // A log that does not exist counts as already cleared.
    if (QFileInfo::exists(path) && !usrMoveAside(path)) {
        usrShowWarning(QStringLiteral("Could not clear error/action log:\r\n\r\nReason: ")
                       + QStringLiteral("cannot rename \"%1\"").arg(path));
        return;
    }
    usrWriteToLog(QStringLiteral("Error/action log cleared."));
}
