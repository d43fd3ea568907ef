#include "ClubSnapshot.h"

#include "PellError.h"

#include <QFile>
#include <QThread>
#include <sqlite3.h>

#include <memory>

namespace {

// How long one attempt waits for a lock, and how many attempts are made
// (about fifteen seconds in all) before the backup gives up.
constexpr int kLockWaitMs = 250;
constexpr int kPauseMs = 100;
constexpr int kAttempts = 40;

// One table held open in a read transaction.
class TableReader {
public:
    explicit TableReader(const QString& path) : m_path(path)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            throw PellError(QStringLiteral("Cannot open \"%1\": %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
        sqlite3_busy_timeout(m_db, kLockWaitMs);
    }
    ~TableReader()
    {
        if (m_inTransaction)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    // Takes the table's read lock (the transaction stays open). False when a
    // writer holds the table; raises on any other failure.
    bool lock()
    {
        if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw failure();
        m_inTransaction = true;
        const int rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            return false;
        throw failure();
    }

private:
    PellError failure() const
    {
        return PellError(QStringLiteral("Cannot read \"%1\": %2").arg(m_path, QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    QString m_path;
    sqlite3* m_db = nullptr;
    bool m_inTransaction = false;
};

}  // namespace

void usrCopyFile(const QString& source, const QString& target)
{
    if (!QFile::copy(source, target))
        throw PellError(QStringLiteral("Unable to copy \"%1\"").arg(source));
}

void usrCopyTablesTogether(const std::vector<std::pair<QString, QString>>& files, const FileCopier& copy)
{
    for (int attempt = 1;; ++attempt) {
        std::vector<std::unique_ptr<TableReader>> readers;
        bool all = true;
        for (const auto& file : files) {
            readers.push_back(std::make_unique<TableReader>(file.first));
            if (!readers.back()->lock()) {
                all = false;
                break;
            }
        }
        if (!all) {
            readers.clear();  // every lock let go, so the writer can finish
            if (attempt == kAttempts)
                throw PellError(QStringLiteral("The club's tables are being written by another program; "
                                               "please try again when it has finished."));
            QThread::msleep(kPauseMs);
            continue;
        }
        for (const auto& [source, target] : files)
            copy(source, target);
        return;  // the readers end their transactions as they go
    }
}
