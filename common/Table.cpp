/*
 * Gives a cursor over one club table in SQLite: a view (filter, a range on the leading order
 * fields, and an order by key or by a named index) that is walked record by record, plus an edit
 * buffer for inserting and changing records. A walk keeps one prepared query open and steps it
 * while the query stays aligned with the current record. Once the query is let go (by a lookup, a
 * write, an insert or usrReleaseReads), the next move queries again from the current record's
 * order values plus its rowid. Reads come either from the query's row or from m_buffer, whose
 * field i sits at query column i+1, after the rowid. Every write goes through write(), which uses
 * a savepoint inside a running transaction or a transaction of its own otherwise; TableTransaction
 * puts several tables on one connection by attaching their files.
 */
#include "Table.h"

#include "ClubDatabase.h"
#include "FieldValue.h"
#include "PellError.h"

#include <algorithm>

namespace {

// SQLite's built-in row id. It is column 0 of every SELECT here and the last order column, so two
// records with equal order fields still have a strict order, and a position names exactly one
// record.
const QString kRowId = QStringLiteral("rowid");

// The tables alive on this thread, so that their walks can be told to let go
// of their reads. Tables are made and used on one thread.
thread_local std::vector<Table*> t_liveTables;

// "After this record" in the view's order. Row values compare in one index
// seek; a record with an empty order field needs the spelled-out form, since
// a comparison with NULL is never true (and NULL sorts before everything).
QString positionSql(const QStringList& columns, const QVariantList& values, bool inclusive, QVariantList& params)
{
    // Only the order fields can be empty here: the trailing value is the rowid, which the callers
    // take from m_rowId.
    bool anyNull = false;
    for (const QVariant& v : values)
        anyNull = anyNull || v.isNull();
    if (!anyNull) {
        QStringList marks;
        for (const QVariant& v : values) {
            params << v;
            marks << QStringLiteral("?");
        }
        return QStringLiteral("(%1) %2 (%3)")
            .arg(columns.join(QStringLiteral(", ")), inclusive ? QStringLiteral(">=") : QStringLiteral(">"),
                 marks.join(QStringLiteral(", ")));
    }
    // There is one alternative per prefix length i: the first i columns equal the record's, and
    // column i is greater. IS is used so an empty field matches an empty one. Inclusive adds the
    // all-equal case. E.g. columns (name, rowid) with values (NULL, 7), exclusive, give "((name IS
    // NOT NULL) OR (name IS ? AND rowid > ?))" with params NULL, 7.
    QStringList alternatives;
    for (int i = 0; i <= columns.size(); ++i) {
        if (i == columns.size() && !inclusive)
            break;
        QStringList terms;
        for (int j = 0; j < i; ++j) {
            terms << columns[j] + QStringLiteral(" IS ?");
            params << values[j];
        }
        if (i < columns.size()) {
            // NULL sorts first, so everything greater than an empty field is every non-empty one.
            if (values[i].isNull()) {
                terms << columns[i] + QStringLiteral(" IS NOT NULL");
            } else {
                terms << columns[i] + QStringLiteral(" > ?");
                params << values[i];
            }
        }
        alternatives << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The same for an order that runs highest first, where the empty fields come
// last: after a record with a value come the smaller values and the empty
// ones; after an empty one only the empty ones further on.
QString positionSqlDescending(const QStringList& columns, const QVariantList& values, bool inclusive,
                              QVariantList& params)
{
    // E.g. columns (name, rowid), both DESC, with values ("Bell", 7), exclusive, give "((name < ?
    // OR name IS NULL) OR (name IS ? AND (rowid < ? OR rowid IS NULL)))" with params "Bell",
    // "Bell", 7.
    QStringList alternatives;
    for (int i = 0; i <= columns.size(); ++i) {
        if (i == columns.size() && !inclusive)
            break;
        // An empty field at i has nothing smaller after it, so this alternative is dropped. The
        // records that are also empty there are reached through the longer prefixes.
        if (i < columns.size() && values[i].isNull())
            continue;
        QStringList terms;
        // Params are gathered per alternative, so a skipped alternative adds none and the ? marks
        // stay in step with params.
        QVariantList termParams;
        for (int j = 0; j < i; ++j) {
            terms << columns[j] + QStringLiteral(" IS ?");
            termParams << values[j];
        }
        if (i < columns.size()) {
            terms << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(columns[i]);
            termParams << values[i];
        }
        params << termParams;
        alternatives << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    // When nothing can follow, "0" makes the WHERE clause match no row.
    if (alternatives.isEmpty())
        return QStringLiteral("0");
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

}  // namespace

// Uses the club's shared connection for this table, with the bare table name.
Table::Table(ClubDatabase& database, const QString& name)
{
    init(name);
    m_connection = database.connection(*m_def);
    m_qualifiedName = sqlIdentifier(m_def->name);
    // Last: a table whose opening failed is never destroyed, so never listed.
    t_liveTables.push_back(this);
}

// Uses the transaction's connection. The name is qualified by the schema the table was attached
// as: "main", "t1", "t2" and so on.
Table::Table(TableTransaction& transaction, const QString& name)
{
    init(name);
    m_transaction = &transaction;
    m_connection = transaction.connection();
    m_qualifiedName = sqlIdentifier(transaction.schemaOf(*m_def)) + QLatin1Char('.') + sqlIdentifier(m_def->name);
    t_liveTables.push_back(this);
}

Table::~Table()
{
    // Removes this table's entry; each constructor pushes the table once.
    t_liveTables.erase(std::remove(t_liveTables.begin(), t_liveTables.end(), this), t_liveTables.end());
}

// Makes every live table on this thread finalize its query, so no walk keeps a read lock open on a
// file. Each table keeps its current record in its buffer (see releaseRead).
void usrReleaseReads()
{
    for (Table* table : t_liveTables)
        table->releaseRead();
}

// Names of the live tables on this thread, in the order they were made. A table opened twice
// appears twice.
QStringList usrOpenTableNames()
{
    QStringList names;
    for (const Table* table : t_liveTables)
        names << table->name();
    return names;
}

// Shared by both constructors. An unknown name throws before any connection is taken. The buffer
// and the dirty flags get one slot per field.
void Table::init(const QString& name)
{
    m_def = findTableDef(name);
    if (!m_def)
        throw PellError(QStringLiteral("Table \"%1\" not found").arg(name));
    m_buffer.assign(m_def->fields.size(), QVariant());
    m_dirty.assign(m_def->fields.size(), false);
}

// As with setOrder and setRange, the new view applies from the next query (first(), refresh(), or
// a move that queries again). A walk whose query is still aligned steps on under the old view.
void Table::setFilter(const Filter& filter)
{
    m_filter = filter;
    viewChanged();
}

// The kept key lookups hold the view's filter, range and order.
void Table::viewChanged()
{
    // The kept lookups embed the view's SQL, and the view's params are saved only when a lookup is
    // prepared, so both are dropped together. The next findKey rebuilds them.
    m_finds.clear();
    m_findViewParams.clear();
}

// Returns the statement kept for this mask of fields, or prepares and keeps a new one; makeSql
// runs only on a miss. A returned reference stays good only until another statement is added to
// the same vector.
template <typename MakeSql>
SqliteStatement& Table::kept(std::vector<KeptStatement>& statements, const std::vector<bool>& fields, MakeSql makeSql)
{
    for (KeptStatement& k : statements)
        if (k.fields == fields)
            return k.statement;
    SqliteStatement statement = m_connection->prepare(makeSql());
    statements.push_back(KeptStatement{fields, std::move(statement)});
    return statements.back().statement;
}

// The single-statement form: prepared on first use, then returned as it is.
template <typename MakeSql>
SqliteStatement& Table::kept(SqliteStatement& statement, MakeSql makeSql)
{
    if (!statement.isValid())
        statement = m_connection->prepare(makeSql());
    return statement;
}

void Table::setOrder(const QString& indexName)
{
    // An empty name means the key order. Any other name must be an index of the table, and it is
    // checked before anything changes.
    if (!indexName.isEmpty() && !m_def->index(indexName))
        throw PellError(QStringLiteral("Index \"%1\" not found in table \"%2\"").arg(indexName, m_def->name));
    m_orderIndex = indexName;
    viewChanged();
}

void Table::setRange(const QVariantList& low, const QVariantList& high)
{
    // The bounds apply, one by one, to the leading fields of whatever order is current when the
    // SQL is built; see whereSql.
    m_rangeLow = low;
    m_rangeHigh = high;
    viewChanged();
}

void Table::cancelRange()
{
    m_rangeLow.clear();
    m_rangeHigh.clear();
    viewChanged();
}

void Table::resetView()
{
    // Back to no filter, the key order and no range; cancelRange also clears the kept lookups.
    m_filter = Filter();
    m_orderIndex.clear();
    cancelRange();
}

bool Table::orderDescending() const
{
    // Only a named index can run highest first; the key order always ascends.
    return !m_orderIndex.isEmpty() && m_def->index(m_orderIndex)->descending;
}

QString Table::orderBySql() const
{
    // Every column, rowid included, gets DESC, so the reversed comparisons in
    // positionSqlDescending match this order.
    QStringList columns = orderColumns();
    if (orderDescending())
        for (QString& c : columns)
            c += QStringLiteral(" DESC");
    return columns.join(QStringLiteral(", "));
}

QStringList Table::orderColumns() const
{
    // The order's fields, quoted, then rowid. This list and currentOrderValues line up one for
    // one.
    QStringList fields = m_def->key;
    if (!m_orderIndex.isEmpty())
        fields = m_def->index(m_orderIndex)->fields;
    QStringList columns;
    for (const QString& f : fields)
        columns << sqlIdentifier(f);
    columns << kRowId;
    return columns;
}

QString Table::whereSql(QVariantList& params) const
{
    // Appends "low <= field <= high" to the filter's SQL for each range field. A field without a
    // high bound uses its low one, which makes it an exact match. E.g. order (surname, first), low
    // ("B"), high ("C") adds surname >= 'B' AND surname <= 'C' and leaves first free. Bounds
    // beyond the number of order fields are ignored.
    QString sql = m_filter.toSql(*m_def, params);
    if (!m_rangeLow.isEmpty()) {
        const QStringList columns = orderColumns();
        const QStringList fields = m_orderIndex.isEmpty() ? m_def->key : m_def->index(m_orderIndex)->fields;
        const int n = static_cast<int>(std::min<qsizetype>(m_rangeLow.size(), fields.size()));
        for (int i = 0; i < n; ++i) {
            const int field = m_def->fieldIndex(fields[i]);
            // Bounds are converted by storedValue so they compare against the values as stored.
            const QVariant low = storedValue(*m_def, field, m_rangeLow[i]);
            const QVariant high = storedValue(*m_def, field, i < m_rangeHigh.size() ? m_rangeHigh[i] : m_rangeLow[i]);
            sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(columns[i]);
            params << low << high;
        }
    }
    return sql;
}

QString Table::selectSql(QVariantList& params, const QVariantList* after, bool inclusive) const
{
    // Column 0 is rowid and field i is column i+1: every read from m_query and from a lookup
    // relies on this layout.
    QStringList columns{kRowId};
    for (const FieldDef& f : m_def->fields)
        columns << sqlIdentifier(f.name);
    QString where = whereSql(params);
    const QStringList order = orderColumns();
    // With a position, only records past it (or at it, when inclusive) are selected; this is how a
    // walk resumes.
    if (after)
        where += QStringLiteral(" AND ")
                 + (orderDescending() ? positionSqlDescending(order, *after, inclusive, params)
                                      : positionSql(order, *after, inclusive, params));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(columns.join(QStringLiteral(", ")), m_qualifiedName, where, orderBySql());
}

bool Table::startQuery(const QVariantList* after, bool inclusive)
{
    QVariantList params;
    const QString sql = selectSql(params, after, inclusive);
    // A fresh statement each time, not a kept one: it is the walk's query, and it is finalized
    // when the walk is let go. The call returns whether a first row exists.
    m_query = m_connection->prepare(sql);
    m_query.bindAll(params);
    return stepQuery();
}

bool Table::stepQuery()
{
    // Either the query now holds the current record, or the walk is over and the query is
    // finalized so its read lock goes.
    m_bufferCurrent = false;
    if (m_query.isValid() && m_query.step()) {
        m_hasRecord = true;
        m_eof = false;
        m_queryAligned = true;
        m_rowId = m_query.columnInt(0);
        return true;
    }
    m_query.finalize();
    m_hasRecord = false;
    m_eof = true;
    m_queryAligned = false;
    return false;
}

void Table::checkOpen() const
{
    // edit() uses this so that an edit cannot start over a pending insert.
    if (m_state != State::Browse)
        throw PellError(QStringLiteral("Table \"%1\" is already in edit or insert mode").arg(m_def->name));
}

bool Table::first()
{
    // A pending insert or edit is posted first, as before every move.
    postPending();
    return startQuery(nullptr, false);
}

bool Table::next()
{
    postPending();
    // At the end, with nothing held in the buffer, there is no position to go on from.
    if (m_eof && !m_bufferCurrent)
        return false;
    if (m_queryAligned)
        return stepQuery();
    if (!m_hasRecord)
        return false;
    // The query was let go, so the code queries again for the records strictly after the current
    // one's position.
    const QVariantList after = currentOrderValues();
    return startQuery(&after, false);
}

void Table::refresh()
{
    postPending();
    // Without a current record, refresh starts the walk over.
    if (!m_hasRecord) {
        first();
        return;
    }
    const QVariantList from = currentOrderValues();
    // Inclusive, so the current record is read afresh if it still falls in the view; otherwise the
    // walk lands on the record that follows it.
    startQuery(&from, true);
}

void Table::releaseRead()
{
    if (!m_query.isValid())
        return;
    // Keep the current record: while editing the buffer holds it already
    // (with the changes), while browsing it is copied out of the query.
    if (m_queryAligned && m_hasRecord && m_state == State::Browse && !m_bufferCurrent) {
        loadBuffer();
        m_bufferCurrent = true;
    }
    // With m_queryAligned false, reads come from the buffer and next() resumes by position.
    m_query.finalize();
    m_queryAligned = false;
}

// Counts the records that pass the filter and the range; the order plays no part. A fresh
// statement is prepared on each call.
qint64 Table::recordCount()
{
    QVariantList params;
    const QString where = whereSql(params);
    SqliteStatement count =
        m_connection->prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(m_qualifiedName, where));
    count.bindAll(params);
    return count.step() ? count.columnInt(0) : 0;
}

bool Table::isEmpty()
{
    return recordCount() == 0;
}

// Finds the first record in view order whose leading order fields equal values. IS is used, so an
// empty value finds empty fields. It takes from one value up to as many as there are order fields.
bool Table::findKey(const QVariantList& values)
{
    postPending();
    const QStringList fields = m_orderIndex.isEmpty() ? m_def->key : m_def->index(m_orderIndex)->fields;
    if (values.isEmpty() || values.size() > fields.size())
        throw PellError(QStringLiteral("Wrong number of key values for table \"%1\"").arg(m_def->name));
    // The walk in progress gives way to the lookup, as moving always does.
    m_query.finalize();
    m_queryAligned = false;
    // The mask picks the kept statement: with a three-field index and two values it is {true,
    // true, false}.
    m_fieldsUsed.assign(size_t(fields.size()), false);
    std::fill(m_fieldsUsed.begin(), m_fieldsUsed.begin() + values.size(), true);
    // On a miss, the view's where clause is built and its params are saved in m_findViewParams for
    // every later hit.
    SqliteStatement& find = kept(m_finds, m_fieldsUsed, [&] {
        m_findViewParams.clear();
        QString where = whereSql(m_findViewParams);
        for (int i = 0; i < values.size(); ++i)
            where += QStringLiteral(" AND %1 IS ?").arg(sqlIdentifier(fields[i]));
        QStringList columns{kRowId};
        for (const FieldDef& f : m_def->fields)
            columns << sqlIdentifier(f.name);
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
            .arg(columns.join(QStringLiteral(", ")), m_qualifiedName, where, orderBySql());
    });
    // Params bind in the order of the SQL: the view's first, then the key values converted as
    // stored.
    int position = 1;
    for (const QVariant& v : std::as_const(m_findViewParams))
        find.bind(position++, v);
    for (int i = 0; i < values.size(); ++i)
        find.bind(position++, storedValue(*m_def, m_def->fieldIndex(fields[i]), values[i]));
    m_bufferCurrent = false;
    // Not found: there is no current record, and next() then returns false.
    if (!find.step()) {
        m_hasRecord = false;
        m_eof = true;
        return false;
    }
    // Hold the record found and let go of the lookup (and its read), so
    // that next() carries on through the whole view from here.
    m_rowId = find.columnInt(0);
    m_hasRecord = true;
    m_eof = false;
    for (size_t i = 0; i < m_buffer.size(); ++i)
        m_buffer[i] = find.columnValue(static_cast<int>(i) + 1);
    m_bufferCurrent = true;
    find.reset();
    return true;
}

void Table::loadBuffer()
{
    // Already holding the current record; this keeps edits and copied-out records from being
    // overwritten.
    if (m_bufferCurrent)
        return;
    for (size_t i = 0; i < m_buffer.size(); ++i)
        m_buffer[i] = m_hasRecord ? m_query.columnValue(static_cast<int>(i) + 1) : QVariant();
}

QVariantList Table::currentOrderValues() const
{
    // The current record's position is its order field values, then its rowid, matching
    // orderColumns. Each value comes from the buffer or the query, as usingBuffer() chooses.
    const QStringList fields = m_orderIndex.isEmpty() ? m_def->key : m_def->index(m_orderIndex)->fields;
    QVariantList values;
    for (const QString& f : fields) {
        const int i = m_def->fieldIndex(f);
        values << (usingBuffer() ? m_buffer[i] : m_query.columnValue(i + 1));
    }
    values << QVariant(m_rowId);
    return values;
}

template <typename Fn>
void Table::write(Fn&& fn)
{
    // Runs fn as one write that either all happens or none of it does.
    if (m_transaction || m_connection->inTransaction()) {
        // Inside a larger transaction a failed write must not leave half of
        // itself behind in what the caller may still commit.
        kept(m_savepoint, [] { return QStringLiteral("SAVEPOINT single_write"); }).step();
        try {
            fn();
        } catch (...) {
            try {
                // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE still
                // has to follow.
                kept(m_rollbackToSavepoint, [] { return QStringLiteral("ROLLBACK TO single_write"); }).step();
                kept(m_releaseSavepoint, [] { return QStringLiteral("RELEASE single_write"); }).step();
            } catch (const PellError&) {
                // The failure being raised is the one that matters.
            }
            throw;
        }
        // On success the savepoint's writes join the outer transaction, which its owner commits or
        // rolls back.
        kept(m_releaseSavepoint, [] { return QStringLiteral("RELEASE single_write"); }).step();
        return;
    }
    // On its own, the write gets a transaction begun IMMEDIATE, so the write lock is held before
    // fn reads or writes anything.
    m_connection->beginImmediate();
    try {
        fn();
        m_connection->commit();
    } catch (...) {
        // Any failure, the commit's included, rolls back and is raised again.
        m_connection->rollback();
        throw;
    }
}

void Table::postPending()
{
    // A failed post throws and leaves the table in edit or insert mode.
    if (m_state != State::Browse)
        post();
}

void Table::insert()
{
    // The new record starts with every field empty and none dirty. post() or any move stores it,
    // and cancel() drops it.
    postPending();
    // The walk lets go of its read while the new record is filled in;
    // cancelling the insert goes back to the record that was current.
    m_insertReturn = m_hasRecord ? currentOrderValues() : QVariantList();
    m_query.finalize();
    m_queryAligned = false;
    m_buffer.assign(m_def->fields.size(), QVariant());
    m_dirty.assign(m_def->fields.size(), false);
    m_state = State::Insert;
}

void Table::edit()
{
    // Calling edit again while editing keeps the changes made so far; in insert mode checkOpen
    // throws.
    if (m_state == State::Edit)
        return;
    checkOpen();
    if (!m_hasRecord)
        throw PellError(QStringLiteral("Table \"%1\": no record to edit").arg(m_def->name));
    loadBuffer();
    // The record as loaded, which cancel() puts back.
    m_editOriginal = m_buffer;
    m_dirty.assign(m_def->fields.size(), false);
    m_state = State::Edit;
}

void Table::checkRowIdInRange(qint64 rowId) const
{
    // Ids are 32-bit in the club's tables; SQLite would go on to 64 bits.
    if (m_def->rowIdField() >= 0 && rowId > kLargestWholeNumber)
        throw PellError(QStringLiteral("Table \"%1\": no record id left after %2")
                            .arg(m_def->name)
                            .arg(kLargestWholeNumber));
}

void Table::insertRecord()
{
    int assignedId = -1;  // the ledger id given here, taken back if the insert fails
    try {
        write([&] {
            // The field named by idMaxPlusOne, when left empty, gets the largest stored value plus
            // one. That value is read inside the same write as the insert: a MAX of 41 gives 42,
            // and an empty table (IFNULL gives 0) gives 1.
            if (!m_def->idMaxPlusOne.isEmpty()) {
                const int idField = m_def->fieldIndex(m_def->idMaxPlusOne);
                if (m_buffer[idField].isNull()) {
                    SqliteStatement& last = kept(m_lastIdQuery, [this] {
                        return QStringLiteral("SELECT IFNULL(MAX(%1), 0) FROM %2")
                            .arg(sqlIdentifier(m_def->idMaxPlusOne), m_qualifiedName);
                    });
                    last.step();
                    const qint64 lastId = last.columnInt(0);
                    last.reset();
                    if (lastId >= kLargestWholeNumber)
                        throw PellError(QStringLiteral("Table \"%1\": no record id left after %2")
                                            .arg(m_def->name)
                                            .arg(lastId));
                    m_buffer[idField] = QVariant(static_cast<qlonglong>(lastId + 1));
                    assignedId = idField;
                }
            }
            // The fields given values; the others are left to their defaults.
            m_fieldsUsed.resize(m_buffer.size());
            for (size_t i = 0; i < m_buffer.size(); ++i)
                m_fieldsUsed[i] = !m_buffer[i].isNull();
            // One insert statement is kept per mask of set fields. With fields (id, name, amount)
            // and only name set, it is "INSERT INTO t (name) VALUES (?)"; with none set, DEFAULT
            // VALUES.
            SqliteStatement& insert = kept(m_inserts, m_fieldsUsed, [this] {
                QStringList columns;
                QStringList marks;
                for (size_t i = 0; i < m_def->fields.size(); ++i) {
                    if (!m_fieldsUsed[i])
                        continue;
                    columns << sqlIdentifier(m_def->fields[i].name);
                    marks << QStringLiteral("?");
                }
                return columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_qualifiedName)
                                         : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(m_qualifiedName, columns.join(QStringLiteral(", ")),
                                                    marks.join(QStringLiteral(", ")));
            });
            int position = 1;
            for (size_t i = 0; i < m_buffer.size(); ++i)
                if (m_fieldsUsed[i])
                    insert.bind(position++, m_buffer[i]);
            insert.step();
            const qint64 rowId = m_connection->lastInsertRowId();
            // An id past the limit throws inside write(), so the insert is undone.
            checkRowIdInRange(rowId);
            m_rowId = rowId;
        });
    } catch (...) {
        // Clears the id assigned here, so the buffer shows no id that was never stored and a retry
        // reads MAX afresh.
        if (assignedId >= 0)
            m_buffer[assignedId] = QVariant();
        throw;
    }
    // Keys the table assigned are part of the record now.
    const int rowIdField = m_def->rowIdField();
    if (rowIdField >= 0 && m_buffer[rowIdField].isNull())
        m_buffer[rowIdField] = QVariant(static_cast<qlonglong>(m_rowId));
    // The new record is current and held in the buffer. Its query is not aligned, so next()
    // resumes after the record's position in the view.
    m_state = State::Browse;
    m_hasRecord = true;
    m_eof = false;
    m_bufferCurrent = true;
    m_queryAligned = false;
    m_insertReturn.clear();
}

void Table::updateRecord()
{
    // A field counts as changed once it has been set through setValueAt, even to the value it
    // already had.
    bool orderChanged = false;
    bool anyChanged = false;
    const QStringList& orderFields = m_orderIndex.isEmpty() ? m_def->key : m_def->index(m_orderIndex)->fields;
    const int rowIdField = m_def->rowIdField();
    const bool rowIdChanged = rowIdField >= 0 && m_dirty[rowIdField];
    for (size_t i = 0; i < m_def->fields.size(); ++i) {
        if (!m_dirty[i])
            continue;
        anyChanged = true;
        // A change to any order field means the record may have moved within the walk.
        orderChanged = orderChanged || orderFields.contains(m_def->fields[i].name);
    }
    // Checked before anything is written.
    if (rowIdChanged && m_buffer[rowIdField].isNull())
        throw PellError(QStringLiteral("Table \"%1\": the record's id \"%2\" cannot be emptied")
                            .arg(m_def->name, m_def->fields[rowIdField].name));
    // With nothing changed, no write happens, but the table still returns to browsing.
    if (anyChanged) {
        write([&] {
            // One update statement is kept per mask of dirty fields.
            SqliteStatement& update = kept(m_updates, m_dirty, [this] {
                QStringList sets;
                for (size_t i = 0; i < m_def->fields.size(); ++i)
                    if (m_dirty[i])
                        sets << sqlIdentifier(m_def->fields[i].name) + QStringLiteral(" = ?");
                return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                    .arg(m_qualifiedName, sets.join(QStringLiteral(", ")));
            });
            int position = 1;
            for (size_t i = 0; i < m_buffer.size(); ++i)
                if (m_dirty[i])
                    update.bind(position++, m_buffer[i]);
            // Binds the rowid the record had before this update, which still finds the row when
            // the update changes its id.
            update.bind(position, QVariant(static_cast<qlonglong>(m_rowId)));
            update.step();
            // No row was changed, so the record was deleted in the meantime. Throwing inside
            // write() undoes the attempt.
            if (m_connection->changes() == 0)
                throw PellError(QStringLiteral("Table \"%1\": the record being changed no longer exists")
                                    .arg(m_def->name));
        });
    }
    // The record's id is its row id: a changed id is where the record now
    // lives, for the next edit, delete or step of the walk.
    if (rowIdChanged)
        m_rowId = m_buffer[rowIdField].toLongLong();
    m_state = State::Browse;
    // The buffer now holds the record as stored.
    m_bufferCurrent = true;
    m_editOriginal.clear();
    // A record that moved in the order is followed to its new place.
    if (orderChanged || rowIdChanged) {
        m_queryAligned = false;
        m_query.finalize();
    }
}

void Table::post()
{
    // In browse mode there is nothing to post.
    if (m_state == State::Insert)
        insertRecord();
    else if (m_state == State::Edit)
        updateRecord();
}

void Table::cancel()
{
    if (m_state == State::Browse)
        return;
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    // Dropping the dirty flags keeps any later post from writing these changes.
    m_dirty.assign(m_def->fields.size(), false);
    if (wasInsert) {
        // A cancelled insert goes back inclusively to the saved position: the record that was
        // current before, or the one after it if that record is gone.
        const QVariantList back = std::exchange(m_insertReturn, QVariantList());
        // No record was current before the insert, so none is current now.
        if (back.isEmpty()) {
            m_hasRecord = false;
            m_eof = true;
            m_bufferCurrent = false;
        } else {
            startQuery(&back, true);
        }
        return;
    }
    // The snapshot taken by edit() comes back, and the snapshot itself is left empty.
    m_buffer = std::exchange(m_editOriginal, {});
    // Still on the record: the query holds it, or else the restored copy.
    m_bufferCurrent = !m_queryAligned;
}

void Table::postOrCancel()
{
    if (m_state == State::Browse)
        return;
    // Only a PellError leads to cancelling. Any other exception passes through, with the table
    // still in edit or insert mode.
    try {
        post();
    } catch (const PellError&) {
        cancel();
    }
}

void Table::deleteRecord()
{
    // A record not yet stored is simply dropped.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Pending changes are discarded and the record as stored is deleted.
    if (m_state == State::Edit)
        cancel();
    if (!m_hasRecord)
        throw PellError(QStringLiteral("Table \"%1\": no record to delete").arg(m_def->name));
    // The position is taken before the delete so the walk can carry on past it.
    const QVariantList position = currentOrderValues();
    const qint64 rowId = m_rowId;
    write([&] {
        SqliteStatement& del =
            kept(m_delete, [this] { return QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_qualifiedName); });
        del.bind(1, QVariant(static_cast<qlonglong>(rowId)));
        del.step();
    });
    // An aligned query steps past the deleted row; otherwise the code queries for the records
    // after the deleted record's position.
    if (m_queryAligned)
        stepQuery();
    else
        startQuery(&position, false);
}

void Table::emptyTable()
{
    cancel();
    // Deletes every row of the table, whatever filter or range the view has; a pending insert or
    // edit is dropped first.
    write([this] { m_connection->exec(QStringLiteral("DELETE FROM %1").arg(m_qualifiedName)); });
    // Afterwards there is no current record and no query.
    m_query.finalize();
    m_hasRecord = false;
    m_eof = true;
    m_queryAligned = false;
    m_bufferCurrent = false;
}

int Table::fieldIndex(const FieldName& field) const
{
    // Names passed as Latin-1 literals are cached by address; names passed as strings are looked
    // up each time. An unknown name throws either way.
    if (const char* literal = field.latin1()) {
        // The address is only a hint: the same buffer may hold another name
        // by now, so the name found there is checked against the field.
        const QLatin1StringView name(literal);
        const auto cached = m_literalIndex.find(literal);
        if (cached != m_literalIndex.end() && m_def->fields[cached->second].name.compare(name, Qt::CaseInsensitive) == 0)
            return cached->second;
        const int index = m_def->fieldIndex(QString(name));
        if (index < 0)
            throw PellError(QStringLiteral("Field '%1' not found").arg(QString(name)));
        m_literalIndex[literal] = index;
        return index;
    }
    const int index = m_def->fieldIndex(*field.string());
    if (index < 0)
        throw PellError(QStringLiteral("Field '%1' not found").arg(*field.string()));
    return index;
}

bool Table::isBlank(const FieldName& field) const
{
    const int i = fieldIndex(field);
    // Blank means empty, or text that is only whitespace: "  " is blank, while a number 0 reads as
    // "0" and is not.
    return isNullAt(i) || textAt(i).trimmed().isEmpty();
}

bool Table::isNullAt(int index) const
{
    // The readers take from the buffer, or from query column index+1. Without a record they give
    // null, 0 or empty text.
    if (usingBuffer())
        return m_buffer[index].isNull();
    return !m_hasRecord || m_query.columnIsNull(index + 1);
}

double Table::floatAt(int index) const
{
    if (usingBuffer())
        return m_buffer[index].toDouble();
    return m_hasRecord ? m_query.columnDouble(index + 1) : 0.0;
}

qint64 Table::intAt(int index) const
{
    if (usingBuffer()) {
        const QVariant& v = m_buffer[index];
        // A double in the buffer is cut toward zero: 2.7 gives 2, and -2.7 gives -2.
        return v.typeId() == QMetaType::Double ? static_cast<qint64>(v.toDouble()) : v.toLongLong();
    }
    return m_hasRecord ? m_query.columnInt(index + 1) : 0;
}

QString Table::textAt(int index) const
{
    if (usingBuffer())
        return m_buffer[index].toString();
    return m_hasRecord ? m_query.columnText(index + 1) : QString();
}

QDate Table::dateAt(int index) const
{
    if (isNullAt(index))
        return {};
    if (!usingBuffer())
        return m_query.columnDate(index + 1);
    // The buffer value is read as ISO text, "yyyy-MM-dd"; anything else gives an invalid date.
    return QDate::fromString(textAt(index), Qt::ISODate);
}

QVariant Table::valueAt(int index) const
{
    if (isNullAt(index))
        return {};
    // The value is typed by the field's type: AutoInc reads like Int32, and Bool is any non-zero
    // integer.
    switch (m_def->fields[index].type) {
    case FieldType::Float:
        return floatAt(index);
    case FieldType::Int32:
    case FieldType::AutoInc:
        return QVariant(static_cast<qlonglong>(intAt(index)));
    case FieldType::Bool:
        return intAt(index) != 0;
    case FieldType::Date:
        return dateAt(index);
    case FieldType::Text:
    case FieldType::Memo:
        return textAt(index);
    }
    return {};
}

void Table::setValueAt(int index, const QVariant& value)
{
    // Fields can be set only in edit or insert mode.
    if (m_state == State::Browse)
        throw PellError(QStringLiteral("Table \"%1\" is not in edit or insert mode").arg(m_def->name));
    const FieldDef& field = m_def->fields[index];
    // The value is converted to its stored form, then text is cut to the field's size: size 10
    // turns "Subscriptions paid" into "Subscripti".
    QVariant stored = usrValueForField(*m_def, index, value);
    if (field.type == FieldType::Text && field.size > 0 && stored.toString().size() > field.size)
        stored = stored.toString().left(field.size);
    m_buffer[index] = stored;
    // The field is marked dirty even if the value is unchanged, so updateRecord writes it.
    m_dirty[index] = true;
}

TableTransaction::TableTransaction(ClubDatabase& database, const QStringList& writtenTables,
                                   const QStringList& readTables)
    : m_database(database)
{
    if (writtenTables.isEmpty())
        throw PellError(QStringLiteral("No tables given for the transaction"));
    // A walk of this program left standing on one of the files would hold
    // its read lock, and the commit would wait for it until the busy
    // timeout gives up with "database is locked".
    usrReleaseReads();
    // The written tables, then the read ones, are resolved and passed to ensureTable; an unknown
    // name throws before any connection is opened.
    std::vector<const TableDef*> defs;
    for (const QString& name : writtenTables + readTables) {
        const TableDef* def = findTableDef(name);
        if (!def)
            throw PellError(QStringLiteral("Table \"%1\" not found").arg(name));
        database.ensureTable(*def);
        defs.push_back(def);
    }
    // The first written table's file becomes the main schema of a connection of the transaction's
    // own. The other files are attached as t1, t2 and so on, in the order given.
    m_connection = SqliteConnection::open(database.tableFilePath(*defs.front()), false);
    m_schemas.emplace_back(defs.front()->name, QStringLiteral("main"));
    for (size_t i = 1; i < defs.size(); ++i) {
        const QString schema = QStringLiteral("t%1").arg(i);
        SqliteStatement attach =
            m_connection->prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(sqlIdentifier(schema)));
        attach.bind(1, database.tableFilePath(*defs[i]));
        attach.step();
        m_schemas.emplace_back(defs[i]->name, schema);
    }
    // A deferred BEGIN: the locks come from the statements that follow.
    m_connection->exec(QStringLiteral("BEGIN"));
    m_open = true;
    // A write that changes nothing takes each written file's write lock now.
    for (qsizetype i = 0; i < writtenTables.size(); ++i) {
        // The written tables are the first entries of m_schemas, in the same order, so entry i is
        // the i-th written table.
        const auto& [name, schema] = m_schemas[static_cast<size_t>(i)];
        m_connection->exec(
            QStringLiteral("DELETE FROM %1.%2 WHERE 0").arg(sqlIdentifier(schema), sqlIdentifier(name)));
    }
}

TableTransaction::~TableTransaction()
{
    // A transaction that was never committed is rolled back when it goes.
    if (m_open)
        m_connection->rollback();
}

void TableTransaction::commit()
{
    if (!m_open)
        throw PellError(QStringLiteral("The transaction is no longer open"));
    m_connection->commit();
    // m_open clears only after a successful commit; a failed commit leaves the transaction open
    // for rollback() or the destructor.
    m_open = false;
}

void TableTransaction::rollback()
{
    // Calling rollback more than once, or after commit, does nothing.
    if (m_open) {
        m_connection->rollback();
        m_open = false;
    }
}

QString TableTransaction::schemaOf(const TableDef& table) const
{
    // Gives "main" for the first table and "t<i>" for the table attached i-th. A table not given
    // to the transaction throws.
    for (const auto& [name, schema] : m_schemas)
        if (name == table.name)
            return schema;
    throw PellError(QStringLiteral("Table \"%1\" is not part of this transaction").arg(table.name));
}

void usrCopyRecord(Table& destination, const Table& source)
{
    const TableDef& from = source.def();
    // Copies each source field that the destination has under the same name, skipping AutoInc
    // fields so the destination keeps its own. The destination must be in edit or insert mode,
    // since setValueAt throws otherwise; each value is converted and truncated as setValueAt does.
    for (size_t i = 0; i < from.fields.size(); ++i) {
        const int target = destination.def().fieldIndex(from.fields[i].name);
        if (target < 0 || destination.def().fields[target].type == FieldType::AutoInc)
            continue;
        const int s = static_cast<int>(i);
        destination.setValueAt(target, source.isNullAt(s) ? QVariant() : source.valueAt(s));
    }
}
