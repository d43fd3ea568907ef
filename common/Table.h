#pragma once
// One open club table: a view (filter, range, order) over its records, a
// current record, and single-record insert, edit, post, cancel and delete.
// The club's operations are written as walks over such views:
//
//   Table shares(hobb(), "Shares");
//   shares.setFilter(Field("SHR_TOT_NUM_HELD") > 0);
//   for (bool ok = shares.first(); ok; ok = shares.next())
//       total += shares.asFloat("SHR_TOT_CURRENT_VALUE");
//
// Reading while browsing comes straight from the query, so a walk costs what
// the query costs. The read lock is released as soon as a walk reaches its
// end, and earlier whenever the program is about to wait for the treasurer
// (any message or question, see usrReleaseReads) or to start a
// TableTransaction: the table then keeps its current record and the walk
// goes on from it at the next next(). Every post and delete is its own
// IMMEDIATE transaction unless the table belongs to a TableTransaction, which
// commits several tables at once.
//
// A pending edit or insert is posted before the table moves (first(), next(),
// findKey(), insert(), refresh()). When that post fails the failure is
// raised and the change stays pending, for the caller to put right or cancel.
//
// An empty number reads as 0, an empty text as "", an empty date as an
// invalid QDate; isNull() tells them apart. A value a field cannot hold is
// refused (FieldValue.h). Text longer than its field is cut to the field's
// size, as the old tables did.

#include "Filter.h"
#include "Schema.h"
#include "Sqlite.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <unordered_map>
#include <vector>

class ClubDatabase;
class TableTransaction;

// A field named by a literal or a string. A name given as a character
// pointer is remembered by its address for speed, and the name found there
// is checked against the field each time, so a reused buffer that now holds
// another name still finds the right field.
class FieldName {
public:
    FieldName(const char* name) : m_latin1(name) {}
    FieldName(const QString& name) : m_string(&name) {}
    const char* latin1() const { return m_latin1; }
    const QString* string() const { return m_string; }
    QString toString() const { return m_latin1 ? QString::fromLatin1(m_latin1) : *m_string; }

private:
    const char* m_latin1 = nullptr;
    const QString* m_string = nullptr;
};

class Table {
public:
    enum class State { Browse, Edit, Insert };

    // Opens the table by name (any case, ".db" allowed). Raises PellError for
    // a name that is not one of the club's tables or a file that cannot open.
    Table(ClubDatabase& database, const QString& name);
    Table(TableTransaction& transaction, const QString& name);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableDef& def() const { return *m_def; }
    const QString& name() const { return m_def->name; }
    SqliteConnection& connection() const { return *m_connection; }

    // The view. Each change takes effect at the next first().
    void setFilter(const Filter& filter);
    void clearFilter() { setFilter(Filter()); }
    // Named order (index name), or key order for an empty name.
    void setOrder(const QString& indexName);
    // Records whose leading order fields lie between low and high (inclusive).
    void setRange(const QVariantList& low, const QVariantList& high);
    void cancelRange();
    // No filter, no range, key order.
    void resetView();

    // Navigation. first() re-reads the table from its file.
    bool first();
    bool next();
    bool eof() const { return m_eof; }
    // Re-reads the current record and the rest of the view after it.
    void refresh();
    // Lets go of the read lock of a walk in progress. The current record is
    // kept, and next() carries on after it by reading the view again.
    void releaseRead();
    qint64 recordCount();
    bool isEmpty();

    // Exact match of the leading fields of the current order (the key, or the
    // named order). The record found becomes current; next() goes on in order.
    bool findKey(const QVariantList& values);

    // Single-record changes.
    State state() const { return m_state; }
    void insert();
    void edit();
    // Stores the pending edit or insert. When that fails the failure is raised
    // and the change stays pending. Raises too when the record being edited
    // has meanwhile been deleted (by the other program, say). A changed key
    // is followed: the table stays on the record under its new key.
    void post();
    void cancel();
    // Deletes the current record; the record after it becomes current.
    void deleteRecord();
    // Posts when editing or inserting; a failed post is cancelled silently.
    // Only for callers that mean to drop a change that cannot be stored;
    // moving through the table never does this.
    void postOrCancel();
    // Deletes every record of the table (whatever the view).
    void emptyTable();

    // Fields of the current record.
    int fieldIndex(const FieldName& field) const;  // raises PellError when unknown
    bool hasField(const QString& field) const { return m_def->fieldIndex(field) >= 0; }
    bool isNull(const FieldName& field) const { return isNullAt(fieldIndex(field)); }
    double asFloat(const FieldName& field) const { return floatAt(fieldIndex(field)); }
    qint64 asInt(const FieldName& field) const { return intAt(fieldIndex(field)); }
    bool asBool(const FieldName& field) const { return intAt(fieldIndex(field)) != 0; }
    QString asString(const FieldName& field) const { return textAt(fieldIndex(field)); }
    QDate asDate(const FieldName& field) const { return dateAt(fieldIndex(field)); }
    QVariant value(const FieldName& field) const { return valueAt(fieldIndex(field)); }
    // True when the field is null or its text, trimmed, is empty.
    bool isBlank(const FieldName& field) const;

    void setValue(const FieldName& field, const QVariant& value) { setValueAt(fieldIndex(field), value); }
    void clear(const FieldName& field) { setValueAt(fieldIndex(field), QVariant()); }

    bool isNullAt(int index) const;
    double floatAt(int index) const;
    qint64 intAt(int index) const;
    QString textAt(int index) const;
    QDate dateAt(int index) const;
    QVariant valueAt(int index) const;  // typed: double, qlonglong, bool, QString or QDate
    void setValueAt(int index, const QVariant& value);

private:
    void init(const QString& name);
    void checkOpen() const;
    void postPending();
    void insertRecord();
    void updateRecord();
    void checkRowIdInRange(qint64 rowId) const;
    bool usingBuffer() const { return m_state != State::Browse || m_bufferCurrent; }
    QString selectSql(QVariantList& params, const QVariantList* after, bool inclusive) const;
    QString whereSql(QVariantList& params) const;
    QStringList orderColumns() const;
    bool orderDescending() const;
    QString orderBySql() const;  // the order's columns, each with its direction
    bool startQuery(const QVariantList* after, bool inclusive);
    bool stepQuery();
    void loadBuffer();
    QVariantList currentOrderValues() const;
    template <typename Fn>
    void write(Fn&& fn);
    void viewChanged();

    // Statements prepared once for the life of the table and used again for
    // every record: SQLite parses each only once however many records are
    // written or looked up. Inserts are kept by the fields they fill, updates
    // by the fields they change, key lookups by how many key values they are
    // given (for the view they were made for; a new view drops them).
    struct KeptStatement {
        std::vector<bool> fields;
        SqliteStatement statement;
    };
    template <typename MakeSql>
    SqliteStatement& kept(std::vector<KeptStatement>& statements, const std::vector<bool>& fields, MakeSql makeSql);
    template <typename MakeSql>
    SqliteStatement& kept(SqliteStatement& statement, MakeSql makeSql);

    const TableDef* m_def = nullptr;
    std::shared_ptr<SqliteConnection> m_connection;
    QString m_qualifiedName;  // schema-qualified, quoted
    TableTransaction* m_transaction = nullptr;

    Filter m_filter;
    QString m_orderIndex;
    QVariantList m_rangeLow;
    QVariantList m_rangeHigh;

    SqliteStatement m_query;
    bool m_queryAligned = false;  // m_query's cursor is on the current record
    bool m_eof = true;
    bool m_hasRecord = false;
    qint64 m_rowId = 0;

    State m_state = State::Browse;
    bool m_bufferCurrent = false;  // the current record is held in m_buffer
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_dirty;
    std::vector<QVariant> m_editOriginal;  // the record as it was when edit() began
    QVariantList m_insertReturn;           // where cancelling an insert goes back to

    mutable std::unordered_map<const void*, int> m_literalIndex;

    std::vector<KeptStatement> m_inserts;
    std::vector<KeptStatement> m_updates;
    std::vector<KeptStatement> m_finds;
    QVariantList m_findViewParams;  // the view's own values, for the kept lookups
    SqliteStatement m_lastIdQuery;
    SqliteStatement m_delete;
    SqliteStatement m_savepoint;
    SqliteStatement m_releaseSavepoint;
    SqliteStatement m_rollbackToSavepoint;
    std::vector<bool> m_fieldsUsed;  // working list: the fields a write names
};

// Makes every table of this thread let go of its read lock (Table::
// releaseRead). Called before the program waits for the treasurer and before
// a TableTransaction begins: a walk left standing would otherwise keep the
// tax utility, or the transaction's own commit, from writing its file.
void usrReleaseReads();

// The tables this thread has open now, by name (one entry per open Table).
// The table check refuses to work on files that are in use.
QStringList usrOpenTableNames();

// Several tables changed together: one connection with the other tables'
// files attached, one transaction, one commit. Destroyed without commit(),
// it rolls everything back. The walks of this thread's other tables let go
// of their reads when it begins (usrReleaseReads): its commit needs every
// reader of its files gone.
//
// The tables to be written are locked for writing at the start (waiting
// while the other program writes), so the work never fails half-way for a
// lock. Tables only read are listed apart: they are read under an ordinary
// read lock, because a write lock would make the commit wait for every
// reader of them, in this program or the other.
class TableTransaction {
public:
    TableTransaction(ClubDatabase& database, const QStringList& writtenTables,
                     const QStringList& readTables = {});
    ~TableTransaction();
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;

    void commit();
    void rollback();

    std::shared_ptr<SqliteConnection> connection() const { return m_connection; }
    // The schema the table is reached under ("main", "t1", ...); raises when
    // the table is not part of this transaction.
    QString schemaOf(const TableDef& table) const;
    ClubDatabase& database() const { return m_database; }

private:
    ClubDatabase& m_database;
    std::shared_ptr<SqliteConnection> m_connection;
    std::vector<std::pair<QString, QString>> m_schemas;  // table name, schema
    bool m_open = false;
};

// Copies every field of source that destination has (by name, in source
// order) into destination's current record; an empty source field clears
// the destination's. Keys assigned by the table itself are left alone.
void usrCopyRecord(Table& destination, const Table& source);
