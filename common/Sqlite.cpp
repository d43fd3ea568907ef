/*
 * Wraps the SQLite C library in two types. SqliteConnection opens and configures a database file,
 * runs plain SQL, handles transactions and prepares statements; SqliteStatement owns one prepared
 * statement, binds QVariant values, steps through rows and reads columns. Every failure becomes a
 * PellError carrying SQLite's own message. SqliteWaitLimit sets, per thread, how long a connection
 * opened in its scope waits on a lock.
 */
#include "Sqlite.h"

#include "FieldValue.h"
#include "PellError.h"

#include <QDate>
#include <sqlite3.h>

namespace {

// The text is the caller's description, a colon and the connection's latest error message.
[[noreturn]] void raise(sqlite3* db, const QString& what)
{
    throw PellError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
}

}  // namespace

std::shared_ptr<SqliteConnection> SqliteConnection::open(const QString& path, bool create)
{
    sqlite3* db = nullptr;
    // NOMUTEX gives the connection no lock of its own, so one connection must not be used by two
    // threads at once. Without create, a missing file fails instead of being made.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even on failure; it carries the message and must
        // still be closed. A null handle means none could be allocated.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw PellError(QStringLiteral("Cannot open \"%1\": %2").arg(path, message));
    }
    std::shared_ptr<SqliteConnection> connection(new SqliteConnection(db, path));
    // Reads the calling thread's wait limit once; a later SqliteWaitLimit does not change this
    // connection.
    sqlite3_busy_timeout(db, SqliteWaitLimit::current());
    // A double-quoted name is always a name: a field missing from a damaged
    // table must fail, not read back as the text of its own name.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(db, 1);
    connection->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    return connection;
}

namespace {

thread_local int t_waitMs = SqliteConnection::kBusyTimeoutMs;

}  // namespace

// Saves the thread's wait and sets the new one; the destructor restores it, so nested limits
// unwind in reverse order.
SqliteWaitLimit::SqliteWaitLimit(int milliseconds) : m_previous(t_waitMs)
{
    t_waitMs = milliseconds;
}

SqliteWaitLimit::~SqliteWaitLimit()
{
    t_waitMs = m_previous;
}

int SqliteWaitLimit::current()
{
    return t_waitMs;
}

// Matches SQLite's own text for SQLITE_BUSY inside a message built from sqlite3_errmsg, as raise
// and exec build theirs.
bool SqliteWaitLimit::isLockedError(const QString& errorText)
{
    return errorText.contains(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
}

SqliteConnection::~SqliteConnection()
{
    // Statements owned by tables are finalised before their connection goes;
    // close_v2 waits for any stragglers instead of failing.
    sqlite3_close_v2(m_db);
}

void SqliteConnection::exec(const QString& sql)
{
    char* error = nullptr;
    // sqlite3_exec allocates its error text, which must go back through sqlite3_free; without one,
    // the connection's message is used.
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw PellError(message);
    }
}

SqliteStatement SqliteConnection::prepare(const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in sql is compiled.
    if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        raise(m_db, QStringLiteral("Cannot prepare query"));
    return SqliteStatement(stmt, m_db);
}

bool SqliteConnection::inTransaction() const
{
    // Autocommit is on outside any explicit transaction, so 0 means one is open.
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteConnection::beginImmediate()
{
    // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows up here, after
    // the wait, rather than at the first write.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteConnection::commit()
{
    exec(QStringLiteral("COMMIT"));
}

void SqliteConnection::rollback() noexcept
{
    // Does nothing when no transaction is open and ignores the result, so it can run while
    // handling an error without throwing.
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteConnection::changes() const
{
    return sqlite3_changes(m_db);
}

QString SqliteConnection::errorMessage() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

SqliteStatement::~SqliteStatement()
{
    finalize();
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_db(other.m_db)
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        finalize();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_db = other.m_db;
    }
    return *this;
}

void SqliteStatement::finalize()
{
    // Clears the pointer, so a second call, or the destructor after a move, does nothing.
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, position, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
            break;
        case QMetaType::QDate: {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is gone at the end of this
            // block; columnDate reads the date back.
            const QByteArray text = usrIsoDateText(value.toDate()).toUtf8();
            rc = sqlite3_bind_text(m_stmt, position, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, position, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        raise(m_db, QStringLiteral("Cannot bind value"));
}

void SqliteStatement::bindAll(const QVariantList& values)
{
    // SQLite numbers parameters from 1, so values[0] binds to position 1.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // Release the read lock at once so that the other program can write.
        sqlite3_reset(m_stmt);
        return false;
    }
    // Reset before raising, so a failed statement holds no lock either.
    sqlite3_reset(m_stmt);
    raise(m_db, QStringLiteral("Database error"));
}

void SqliteStatement::reset()
{
    if (m_stmt) {
        // Every parameter goes back to NULL, so the next run must bind again.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

bool SqliteStatement::columnIsNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString SqliteStatement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QDate SqliteStatement::columnDate(int column) const
{
    // Read straight from the stored characters: the walks read a date on
    // every record, and going through QString and QDate::fromString costs
    // several times the rest of the record.
    const auto* text = sqlite3_column_text(m_stmt, column);
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    // Reads count digits from offset from; digits(5, 2) over the characters 0 and 4 gives 4, and
    // any non-digit gives -1.
    const auto digits = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // Only exactly ten bytes with dashes at offsets 4 and 7 take the fast path; anything else,
    // NULL included, goes through QDate::fromString, which gives an invalid date for NULL.
    if (!text || bytes != 10 || text[4] != '-' || text[7] != '-')
        return QDate::fromString(columnText(column), Qt::ISODate);
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate::fromString(columnText(column), Qt::ISODate);
    return QDate(year, month, day);  // invalid when the day does not exist, as fromString gives
}

QVariant SqliteStatement::columnValue(int column) const
{
    // Follows the stored type of this row's value: whole numbers to qlonglong, reals to double,
    // NULL to an invalid QVariant, anything else to text.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(columnInt(column)));
    case SQLITE_FLOAT:
        return QVariant(columnDouble(column));
    default:
        return QVariant(columnText(column));
    }
}

// Doubles each double quote and wraps the result in quotes: a"b becomes "a""b".
QString sqlIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
