#include "CrashLeftovers.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "IniFile.h"
#include "PellError.h"
#include "Schema.h"
#include "Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The settings file is written to "<name>." plus six random letters or
// digits and then renamed over "<name>".
const QRegularExpression& settingsCopyPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^Pell32\\.ini\\.[A-Za-z0-9]{6}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// SQLite names a super-journal after the commit's main database file:
// "-mj", six hexadecimal digits, a "9" and two more.
const QRegularExpression& superJournalPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^.+\\.db-mj[0-9A-F]{6}9[0-9A-F]{2}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Reading anything makes SQLite look for a hot journal and roll it back.
void rollBackHotJournals(ClubDatabase& database)
{
    for (const QString& name : usrTableList()) {
        try {
            SqliteStatement read =
                database.connection(*findTableDef(name))->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            read.step();
        } catch (const PellError& e) {
            // Its journal, if any, stays; so does the super-journal it names.
            usrWriteToLog(QStringLiteral("usrRemoveCrashLeftovers - ") + e.message());
        }
    }
}

// A journal names its super-journal (by full path) near its end. Looking for
// the super-journal's file name anywhere in the journal can only err towards
// keeping it.
bool someJournalNames(const QDir& folder, const QString& superJournalName)
{
    const QByteArray name = QFile::encodeName(superJournalName);
    const QStringList journals = folder.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden);
    for (const QString& journal : journals) {
        QFile file(folder.filePath(journal));
        if (!file.open(QIODevice::ReadOnly))
            return true;  // cannot tell: keep it
        if (file.readAll().contains(name))
            return true;
    }
    return false;
}

bool removeLeftover(const QDir& folder, const QString& name, QStringList& removed)
{
    if (!QFile::remove(folder.filePath(name))) {
        usrWriteToLog(QStringLiteral("Could not remove leftover file \"%1\"").arg(folder.filePath(name)));
        return false;
    }
    usrWriteToLog(QStringLiteral("Removed leftover file \"%1\"").arg(folder.filePath(name)));
    removed.append(name);
    return true;
}

// The settings file's own lock, held while its leftover copies go, so that a
// write in progress elsewhere could never lose its new copy to us.
class SettingsWriteLock {
public:
    explicit SettingsWriteLock(const QString& settingsPath)
    {
        m_fd = ::open(QFile::encodeName(IniFile::lockPathFor(settingsPath)).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                      0666);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SettingsWriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SettingsWriteLock(const SettingsWriteLock&) = delete;
    SettingsWriteLock& operator=(const SettingsWriteLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace

bool usrIsCrashLeftover(const QString& fileName)
{
    return settingsCopyPattern().match(fileName).hasMatch() || superJournalPattern().match(fileName).hasMatch();
}

QStringList usrRemoveCrashLeftovers(ClubDatabase& database)
{
    QStringList removed;
    const QDir folder(database.dataFolder());
    if (!folder.exists())
        return removed;

    {
        const SettingsWriteLock lock(folder.filePath(QStringLiteral("Pell32.ini")));
        if (lock.held()) {
            for (const QString& name : folder.entryList({QStringLiteral("Pell32.ini.*")}, QDir::Files | QDir::Hidden))
                if (settingsCopyPattern().match(name).hasMatch())
                    removeLeftover(folder, name, removed);
        }
    }

    // Start-up pays for opening every table only when there is a
    // super-journal to decide about.
    const auto superJournals = [&folder] {
        QStringList names;
        for (const QString& name : folder.entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden))
            if (superJournalPattern().match(name).hasMatch())
                names.append(name);
        return names;
    };
    if (superJournals().isEmpty())
        return removed;
    rollBackHotJournals(database);
    for (const QString& name : superJournals()) {
        if (!someJournalNames(folder, name))
            removeLeftover(folder, name, removed);
    }
    return removed;
}
