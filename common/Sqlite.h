#pragma once
// Thin RAII wrappers over the SQLite C library, used only by the table layer.
//
// Each club table is one SQLite file. Connections run in rollback-journal
// mode (so a table stays one file that backup can copy) with a busy timeout,
// and every write transaction begins IMMEDIATE: a deferred transaction that
// later needs to write fails at once with "database is locked" when the other
// program is writing, whatever the timeout.

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement;

// While one lives, connections opened on this thread (a TableTransaction's,
// say) wait at most this many milliseconds for a lock another program holds,
// rather than the usual SqliteConnection::kBusyTimeoutMs. For work the
// treasurer did not ask for, such as what a window does as it is switched
// to: giving up at once beats freezing the program. The club's shared
// connections, opened once, keep their usual wait. The limit before it
// comes back when it goes.
class SqliteWaitLimit {
public:
    explicit SqliteWaitLimit(int milliseconds);
    ~SqliteWaitLimit();
    SqliteWaitLimit(const SqliteWaitLimit&) = delete;
    SqliteWaitLimit& operator=(const SqliteWaitLimit&) = delete;

    // The wait that applies on this thread now.
    static int current();
    // Whether the failure was another program's lock outlasting the wait.
    static bool isLockedError(const QString& errorText);

private:
    int m_previous;
};

class SqliteConnection {
public:
    // Opens (creating when allowed) the database file. Raises PellError.
    static std::shared_ptr<SqliteConnection> open(const QString& path, bool create);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }

    void exec(const QString& sql);
    SqliteStatement prepare(const QString& sql);

    bool inTransaction() const;
    void beginImmediate();
    void commit();
    void rollback() noexcept;

    qint64 lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    QString errorMessage() const;

    static constexpr int kBusyTimeoutMs = 10000;

private:
    SqliteConnection(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}
    sqlite3* m_db;
    QString m_path;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3_stmt* stmt, sqlite3* db) : m_stmt(stmt), m_db(db) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // Binds a value: null, integer, double, text (QDate as "yyyy-MM-dd").
    void bind(int position, const QVariant& value);
    void bindAll(const QVariantList& values);

    // Steps once; true when a row is ready. Raises PellError on failure.
    bool step();
    void reset();
    void finalize();

    bool columnIsNull(int column) const;
    qint64 columnInt(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    // A date stored as "yyyy-MM-dd"; invalid when the column holds anything else.
    QDate columnDate(int column) const;
    QVariant columnValue(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

// Quotes an identifier for SQL. Only names from the schema are passed here.
QString sqlIdentifier(const QString& name);
