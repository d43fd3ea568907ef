#include "TableImage.h"

#include "PellError.h"
#include "Schema.h"

#include <QFile>
#include <sqlite3.h>

namespace {

class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& path)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK)
            throw PellError(QStringLiteral("cannot be opened (%1)").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
    ~ReadOnlyDatabase() { sqlite3_close(m_db); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    // The first column of the first row; raises with SQLite's message.
    QString firstValue(const char* sql, const QString& bound = {})
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw PellError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        if (!bound.isNull()) {
            const QByteArray text = bound.toUtf8();
            sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(stmt);
        QString value;
        if (rc == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw PellError(error);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

}  // namespace

void usrCheckTableImage(const QString& path, const TableDef& table)
{
    // The header first: SQLite would take an empty file for an empty database
    // and a file of another format only fails at its first read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PellError(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    const QByteArray header = file.read(100);
    file.close();
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        throw PellError(QStringLiteral("is not an SQLite database"));
    // Bytes 18 and 19 are 1 in rollback-journal mode; a write-ahead-log table
    // would need files beside it that a backup never holds.
    if (header.at(18) != 1 || header.at(19) != 1)
        throw PellError(QStringLiteral("is not kept with a rollback journal"));

    ReadOnlyDatabase db(path);
    if (db.firstValue("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                      table.name)
        != QLatin1String("1"))
        throw PellError(QStringLiteral("holds no table %1").arg(table.name));
    const QString check = db.firstValue("PRAGMA quick_check");
    if (check != QLatin1String("ok"))
        throw PellError(QStringLiteral("is damaged (%1)").arg(check));
}
