/*
 * Checks and copies a single club table held in an SQLite file. usrCheckTableImage reads the
 * file's 100-byte header directly, then opens the file read only through ReadOnlyDatabase to find
 * the table and run SQLite's quick check. usrCopyTableImage reads the source's columns with
 * columnsOf and picks a template structure version whose column names match them. It builds the
 * target from that version and compares declared types with the fresh file. It then copies every
 * row in one transaction, checking each value with valueFits, and carries over the table's
 * AUTOINCREMENT counter. Failures are raised as PellError, most worded as the end of a sentence
 * about the file ("is damaged (...)").
 */
#include "TableImage.h"

#include "PellError.h"
#include "Schema.h"
#include "Sqlite.h"
#include "TableStructure.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// Owns one read-only SQLite connection for as long as the object lives; copying is deleted so the
// handle is closed only once.
class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& path)
    {
        // Opened with SQLITE_OPEN_READONLY and without SQLITE_OPEN_CREATE, so a missing path fails
        // here instead of creating an empty database.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK)
            throw PellError(QStringLiteral("cannot be opened (%1)").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
    ~ReadOnlyDatabase() { sqlite3_close(m_db); }
    sqlite3* handle() const { return m_db; }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    // The first column of the first row; raises with SQLite's message.
    QString firstValue(const char* sql, const QString& bound = {})
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw PellError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // A null QString binds nothing, while an empty but non-null one is bound as ''.
        // SQLITE_TRANSIENT makes SQLite keep its own copy, because text is destroyed at the
        // closing brace.
        if (!bound.isNull()) {
            const QByteArray text = bound.toUtf8();
            sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        // Only one step is taken and later rows are ignored; a statement that returns no row
        // (SQLITE_DONE) gives an empty string.
        const int rc = sqlite3_step(stmt);
        QString value;
        if (rc == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // The message is taken before sqlite3_finalize, so it still describes this step.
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
    // The count must be exactly one. The name matches without regard to ASCII case, so "members"
    // finds "Members"; zero means the table is absent.
    if (db.firstValue("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                      table.name)
        != QLatin1String("1"))
        throw PellError(QStringLiteral("holds no table %1").arg(table.name));
    const QString check = db.firstValue("PRAGMA quick_check");
    if (check != QLatin1String("ok"))
        throw PellError(QStringLiteral("is damaged (%1)").arg(check));
}

namespace {

struct Column {
    QString name;
    QString declaredType;
    bool operator==(const Column& other) const
    {
        return name.compare(other.name, Qt::CaseInsensitive) == 0
               && declaredType.compare(other.declaredType, Qt::CaseInsensitive) == 0;
    }
};

// Every column of the table as SQLite sees it, hidden and generated ones
// included (table_xinfo), so that none slips past the comparison.
QList<Column> columnsOf(sqlite3* db, const QString& tableName)
{
    QList<Column> columns;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA table_xinfo(%1)").arg(sqlIdentifier(tableName)).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw PellError(QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Column 1 of each row is the name and column 2 the declared type; a NULL type reads as an
        // empty string.
        Column column{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)))};
        // Adding the marker to the type makes a hidden or generated column compare unequal to a
        // template column of the same name.
        if (sqlite3_column_int(stmt, 6) != 0)
            column.declaredType += QStringLiteral(" (hidden or generated)");
        columns << column;
    }
    sqlite3_finalize(stmt);
    return columns;
}

// The kinds of value the program stores in a column of this declared type.
bool valueFits(int storageClass, const QString& declaredType)
{
    // NULL fits every column and a blob fits none. A column declared TEXT takes only text, and any
    // other declared type takes only integers and reals. Example: "abc" kept in an INTEGER column
    // has storage class TEXT and is refused.
    if (storageClass == SQLITE_NULL)
        return true;
    if (storageClass == SQLITE_BLOB)
        return false;
    if (declaredType.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0)
        return storageClass == SQLITE_TEXT;
    return storageClass == SQLITE_INTEGER || storageClass == SQLITE_FLOAT;
}

// The structure version whose fields are exactly these columns, or -1.
int versionWithColumns(const TableDef& table, const QList<Column>& columns)
{
    // The newest structure is tried first, so when two versions have the same names in the same
    // order, the higher number wins. Only names and their order are compared here. Example:
    // version 2's columns plus one extra match no version and give -1.
    for (int version = kTableStructureVersion; version >= 1; --version) {
        const std::vector<FieldDef> fields = usrFieldsAtVersion(table, version);
        if (fields.size() != size_t(columns.size()))
            continue;
        bool same = true;
        for (size_t i = 0; i < fields.size() && same; ++i)
            same = fields[i].name.compare(columns[int(i)].name, Qt::CaseInsensitive) == 0;
        if (same)
            return version;
    }
    return -1;
}

}  // namespace

void usrCopyTableImage(const QString& source, const QString& target, const TableDef& table)
{
    ReadOnlyDatabase from(source);
    // Nothing the file's own schema defines is run while it is read.
    sqlite3_exec(from.handle(), "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
    const QList<Column> columns = columnsOf(from.handle(), table.name);
    const int version = versionWithColumns(table, columns);
    if (version < 0)
        throw PellError(QStringLiteral("does not have the columns of the table %1").arg(table.name));
    // Any earlier target is removed so the template starts from no file.
    QFile::remove(target);
    usrCreateTableFileAtVersion(table, target, version);
    auto to = SqliteConnection::open(target, false);
    {
        // The template's columns for the chosen version are read from the file just made and
        // compared by position with the source's. A type difference, such as REAL against TEXT,
        // stops the copy before any record is written.
        ReadOnlyDatabase fresh(target);
        const QList<Column> expected = columnsOf(fresh.handle(), table.name);
        for (int i = 0; i < columns.size(); ++i)
            if (!(columns[i] == expected[i]))
                throw PellError(QStringLiteral("has column %1 as %2, not %3")
                                    .arg(columns[i].name, columns[i].declaredType, expected[i].declaredType));
    }

    // Both statements list every column in the source's order, so column i of the SELECT binds to
    // parameter i+1 of the INSERT and declared ids keep their numbers.
    QStringList names;
    QStringList places;
    for (const Column& column : columns) {
        names << sqlIdentifier(column.name);
        places << QStringLiteral("?");
    }
    const QByteArray select =
        QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), sqlIdentifier(table.name)).toUtf8();
    const QByteArray insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(sqlIdentifier(table.name), names.join(QLatin1Char(',')),
                                          places.join(QLatin1Char(',')))
                                     .toUtf8();
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* insert = nullptr;
    // The pointers are set to null after finalizing, so the catch block can call this again
    // harmlessly; sqlite3_finalize on null does nothing.
    const auto finalizeBoth = [&] {
        sqlite3_finalize(read);
        sqlite3_finalize(insert);
        read = insert = nullptr;
    };
    try {
        // All records go in one immediate transaction, so any throw rolls the target back to the
        // empty table the template made.
        to->beginImmediate();
        if (sqlite3_prepare_v2(from.handle(), select.constData(), -1, &read, nullptr) != SQLITE_OK)
            throw PellError(QString::fromUtf8(sqlite3_errmsg(from.handle())));
        if (sqlite3_prepare_v2(to->handle(), insertSql.constData(), -1, &insert, nullptr) != SQLITE_OK)
            throw PellError(to->errorMessage());
        // Records are counted from 1, so the third row read is named record 3 in messages.
        qint64 record = 0;
        int rc;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            ++record;
            for (int i = 0; i < columns.size(); ++i) {
                if (!valueFits(sqlite3_column_type(read, i), columns[i].declaredType))
                    throw PellError(QStringLiteral("holds a value of the wrong kind in %1 of record %2")
                                        .arg(columns[i].name)
                                        .arg(record));
                sqlite3_bind_value(insert, i + 1, sqlite3_column_value(read, i));
            }
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw PellError(QStringLiteral("record %1 could not be copied: %2").arg(record).arg(to->errorMessage()));
            // The reset lets the insert run again with the next row's values, which are bound
            // afresh column by column.
            sqlite3_reset(insert);
        }
        // A read that ends with anything but SQLITE_DONE, such as an error from a damaged page,
        // abandons the whole copy rather than keeping the rows read so far.
        if (rc != SQLITE_DONE)
            throw PellError(QString::fromUtf8(sqlite3_errmsg(from.handle())));
        finalizeBoth();
        // An id handed out once is never handed out again, even when its
        // record has gone since.
        const char* hasSequence = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'";
        auto madeHasSequence = to->prepare(QString::fromLatin1(hasSequence));
        // sqlite_sequence exists only in a file that has an AUTOINCREMENT table, so both files are
        // asked before it is read or written.
        const bool targetKeepsSequence = madeHasSequence.step() && madeHasSequence.columnInt(0) == 1;
        madeHasSequence.finalize();
        if (targetKeepsSequence && from.firstValue(hasSequence) == QLatin1String("1")) {
            // max() returns one row even when nothing matches, NULL when the table has no counter;
            // NULL reads as an empty string, and then nothing is carried over.
            const QString sequence =
                from.firstValue("SELECT max(seq) FROM sqlite_sequence WHERE name = ?1 COLLATE NOCASE", table.name);
            if (!sequence.isEmpty()) {
                // The copied inserts with explicit ids have already raised the target's counter to
                // the largest id copied, and max keeps the higher value. Example: ids up to 40 are
                // copied and the source counter is 55 because records 41 to 55 were deleted, so
                // the target ends at 55.
                auto keep = to->prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"));
                keep.bind(1, sequence.toLongLong());
                keep.bind(2, table.name);
                keep.step();
                // When no row changed, the target has no counter row for the table yet (for
                // instance when no record was copied), so one is added with the source's value.
                if (to->changes() == 0) {
                    auto first = to->prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
                    first.bind(1, table.name);
                    first.bind(2, sequence.toLongLong());
                    first.step();
                }
            }
        }
        to->commit();
    } catch (...) {
        // On any failure the transaction is undone and the same exception passed on. The target
        // file stays as the template made it.
        finalizeBoth();
        to->rollback();
        throw;
    }
}
