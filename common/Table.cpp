#include "Table.h"

#include "ClubDatabase.h"
#include "PellError.h"

namespace {

const QString kRowId = QStringLiteral("rowid");

// "After this record" in the view's order. Row values compare in one index
// seek; a record with an empty order field needs the spelled-out form, since
// a comparison with NULL is never true (and NULL sorts before everything).
QString positionSql(const QStringList& columns, const QVariantList& values, bool inclusive, QVariantList& params)
{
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

}  // namespace

Table::Table(ClubDatabase& database, const QString& name)
{
    init(name);
    m_connection = database.connection(*m_def);
    m_qualifiedName = sqlIdentifier(m_def->name);
}

Table::Table(TableTransaction& transaction, const QString& name)
{
    init(name);
    m_transaction = &transaction;
    m_connection = transaction.connection();
    m_qualifiedName = sqlIdentifier(transaction.schemaOf(*m_def)) + QLatin1Char('.') + sqlIdentifier(m_def->name);
}

Table::~Table() = default;

void Table::init(const QString& name)
{
    m_def = findTableDef(name);
    if (!m_def)
        throw PellError(QStringLiteral("Table \"%1\" not found").arg(name));
    m_buffer.assign(m_def->fields.size(), QVariant());
    m_dirty.assign(m_def->fields.size(), false);
}

void Table::setFilter(const Filter& filter)
{
    m_filter = filter;
}

void Table::setOrder(const QString& indexName)
{
    if (!indexName.isEmpty() && !m_def->index(indexName))
        throw PellError(QStringLiteral("Index \"%1\" not found in table \"%2\"").arg(indexName, m_def->name));
    m_orderIndex = indexName;
}

void Table::setRange(const QVariantList& low, const QVariantList& high)
{
    m_rangeLow = low;
    m_rangeHigh = high;
}

void Table::cancelRange()
{
    m_rangeLow.clear();
    m_rangeHigh.clear();
}

void Table::resetView()
{
    m_filter = Filter();
    m_orderIndex.clear();
    cancelRange();
}

QStringList Table::orderColumns() const
{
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
    QString sql = m_filter.toSql(*m_def, params);
    if (!m_rangeLow.isEmpty()) {
        const QStringList columns = orderColumns();
        const QStringList fields = m_orderIndex.isEmpty() ? m_def->key : m_def->index(m_orderIndex)->fields;
        const int n = static_cast<int>(std::min<qsizetype>(m_rangeLow.size(), fields.size()));
        for (int i = 0; i < n; ++i) {
            const int field = m_def->fieldIndex(fields[i]);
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
    QStringList columns{kRowId};
    for (const FieldDef& f : m_def->fields)
        columns << sqlIdentifier(f.name);
    QString where = whereSql(params);
    const QStringList order = orderColumns();
    if (after)
        where += QStringLiteral(" AND ") + positionSql(order, *after, inclusive, params);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(columns.join(QStringLiteral(", ")), m_qualifiedName, where, order.join(QStringLiteral(", ")));
}

bool Table::startQuery(const QVariantList* after, bool inclusive)
{
    QVariantList params;
    const QString sql = selectSql(params, after, inclusive);
    m_query = m_connection->prepare(sql);
    m_query.bindAll(params);
    return stepQuery();
}

bool Table::stepQuery()
{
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
    if (m_state != State::Browse)
        throw PellError(QStringLiteral("Table \"%1\" is already in edit or insert mode").arg(m_def->name));
}

bool Table::first()
{
    postOrCancel();
    return startQuery(nullptr, false);
}

bool Table::next()
{
    postOrCancel();
    if (m_eof && !m_bufferCurrent)
        return false;
    if (m_queryAligned)
        return stepQuery();
    if (!m_hasRecord)
        return false;
    const QVariantList after = currentOrderValues();
    return startQuery(&after, false);
}

void Table::refresh()
{
    postOrCancel();
    if (!m_hasRecord) {
        first();
        return;
    }
    const QVariantList from = currentOrderValues();
    startQuery(&from, true);
}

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

bool Table::findKey(const QVariantList& values)
{
    postOrCancel();
    const QStringList fields = m_orderIndex.isEmpty() ? m_def->key : m_def->index(m_orderIndex)->fields;
    if (values.isEmpty() || values.size() > fields.size())
        throw PellError(QStringLiteral("Wrong number of key values for table \"%1\"").arg(m_def->name));
    QVariantList params;
    QString where = whereSql(params);
    for (int i = 0; i < values.size(); ++i) {
        const int field = m_def->fieldIndex(fields[i]);
        where += QStringLiteral(" AND %1 IS ?").arg(sqlIdentifier(m_def->fields[field].name));
        params << storedValue(*m_def, field, values[i]);
    }
    QStringList columns{kRowId};
    for (const FieldDef& f : m_def->fields)
        columns << sqlIdentifier(f.name);
    m_query = m_connection->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                                        .arg(columns.join(QStringLiteral(", ")), m_qualifiedName, where,
                                             orderColumns().join(QStringLiteral(", "))));
    m_query.bindAll(params);
    if (!m_query.step()) {
        m_query.finalize();
        m_hasRecord = false;
        m_eof = true;
        m_queryAligned = false;
        m_bufferCurrent = false;
        return false;
    }
    // Hold the record found and release the lookup, so that next() carries
    // on through the whole view from here.
    m_rowId = m_query.columnInt(0);
    m_hasRecord = true;
    m_eof = false;
    m_bufferCurrent = false;
    loadBuffer();
    m_bufferCurrent = true;
    m_query.finalize();
    m_queryAligned = false;
    return true;
}

void Table::loadBuffer()
{
    if (m_bufferCurrent)
        return;
    for (size_t i = 0; i < m_buffer.size(); ++i)
        m_buffer[i] = m_hasRecord ? m_query.columnValue(static_cast<int>(i) + 1) : QVariant();
}

QVariantList Table::currentOrderValues() const
{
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
    if (m_transaction || m_connection->inTransaction()) {
        fn();
        return;
    }
    m_connection->beginImmediate();
    try {
        fn();
        m_connection->commit();
    } catch (...) {
        m_connection->rollback();
        throw;
    }
}

void Table::insert()
{
    postOrCancel();
    m_buffer.assign(m_def->fields.size(), QVariant());
    m_dirty.assign(m_def->fields.size(), false);
    m_state = State::Insert;
}

void Table::edit()
{
    if (m_state == State::Edit)
        return;
    checkOpen();
    if (!m_hasRecord)
        throw PellError(QStringLiteral("Table \"%1\": no record to edit").arg(m_def->name));
    loadBuffer();
    m_dirty.assign(m_def->fields.size(), false);
    m_state = State::Edit;
}

void Table::post()
{
    if (m_state == State::Insert) {
        write([this] {
            if (!m_def->idMaxPlusOne.isEmpty()) {
                const int idField = m_def->fieldIndex(m_def->idMaxPlusOne);
                if (m_buffer[idField].isNull()) {
                    SqliteStatement next = m_connection->prepare(
                        QStringLiteral("SELECT IFNULL(MAX(%1), 0) + 1 FROM %2")
                            .arg(sqlIdentifier(m_def->idMaxPlusOne), m_qualifiedName));
                    next.step();
                    m_buffer[idField] = QVariant(static_cast<qlonglong>(next.columnInt(0)));
                }
            }
            QStringList columns;
            QStringList marks;
            QVariantList params;
            for (size_t i = 0; i < m_def->fields.size(); ++i) {
                if (m_buffer[i].isNull())
                    continue;
                columns << sqlIdentifier(m_def->fields[i].name);
                marks << QStringLiteral("?");
                params << m_buffer[i];
            }
            const QString sql = columns.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_qualifiedName)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(m_qualifiedName, columns.join(QStringLiteral(", ")),
                                               marks.join(QStringLiteral(", ")));
            SqliteStatement insert = m_connection->prepare(sql);
            insert.bindAll(params);
            insert.step();
            m_rowId = m_connection->lastInsertRowId();
        });
        // Keys the table assigned are part of the record now.
        for (size_t i = 0; i < m_def->fields.size(); ++i) {
            const FieldDef& f = m_def->fields[i];
            const bool rowIdKey = f.type == FieldType::AutoInc
                                  || (m_def->key.size() == 1 && f.type == FieldType::Int32
                                      && m_def->key.front() == f.name);
            if (rowIdKey && m_buffer[i].isNull())
                m_buffer[i] = QVariant(static_cast<qlonglong>(m_rowId));
        }
        m_state = State::Browse;
        m_hasRecord = true;
        m_eof = false;
        m_bufferCurrent = true;
        m_queryAligned = false;
        m_query.finalize();
        return;
    }
    if (m_state == State::Edit) {
        QStringList sets;
        QVariantList params;
        bool orderChanged = false;
        const QStringList orderFields = m_orderIndex.isEmpty() ? m_def->key : m_def->index(m_orderIndex)->fields;
        for (size_t i = 0; i < m_def->fields.size(); ++i) {
            if (!m_dirty[i])
                continue;
            sets << sqlIdentifier(m_def->fields[i].name) + QStringLiteral(" = ?");
            params << m_buffer[i];
            orderChanged = orderChanged || orderFields.contains(m_def->fields[i].name);
        }
        if (!sets.isEmpty()) {
            params << QVariant(static_cast<qlonglong>(m_rowId));
            write([&] {
                SqliteStatement update = m_connection->prepare(
                    QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_qualifiedName, sets.join(QStringLiteral(", "))));
                update.bindAll(params);
                update.step();
            });
        }
        m_state = State::Browse;
        m_bufferCurrent = true;
        // A record that moved in the order is followed to its new place.
        if (orderChanged) {
            m_queryAligned = false;
            m_query.finalize();
        }
    }
}

void Table::cancel()
{
    if (m_state == State::Browse)
        return;
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    m_dirty.assign(m_def->fields.size(), false);
    if (wasInsert) {
        if (m_queryAligned) {
            m_bufferCurrent = false;
        } else if (m_hasRecord) {
            refresh();
        }
    } else if (m_queryAligned) {
        m_bufferCurrent = false;
    } else {
        refresh();
    }
}

void Table::postOrCancel()
{
    if (m_state == State::Browse)
        return;
    try {
        post();
    } catch (const PellError&) {
        cancel();
    }
}

void Table::deleteRecord()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (!m_hasRecord)
        throw PellError(QStringLiteral("Table \"%1\": no record to delete").arg(m_def->name));
    const QVariantList position = currentOrderValues();
    const qint64 rowId = m_rowId;
    write([&] {
        SqliteStatement del =
            m_connection->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_qualifiedName));
        del.bind(1, QVariant(static_cast<qlonglong>(rowId)));
        del.step();
    });
    if (m_queryAligned)
        stepQuery();
    else
        startQuery(&position, false);
}

void Table::emptyTable()
{
    cancel();
    write([this] { m_connection->exec(QStringLiteral("DELETE FROM %1").arg(m_qualifiedName)); });
    m_query.finalize();
    m_hasRecord = false;
    m_eof = true;
    m_queryAligned = false;
    m_bufferCurrent = false;
}

int Table::fieldIndex(const FieldName& field) const
{
    if (const char* literal = field.latin1()) {
        const auto cached = m_literalIndex.find(literal);
        if (cached != m_literalIndex.end())
            return cached->second;
        const int index = m_def->fieldIndex(QString::fromLatin1(literal));
        if (index < 0)
            throw PellError(QStringLiteral("Field '%1' not found").arg(QString::fromLatin1(literal)));
        m_literalIndex.emplace(literal, index);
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
    return isNullAt(i) || textAt(i).trimmed().isEmpty();
}

bool Table::isNullAt(int index) const
{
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
    return QDate::fromString(textAt(index), Qt::ISODate);
}

QVariant Table::valueAt(int index) const
{
    if (isNullAt(index))
        return {};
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
    if (m_state == State::Browse)
        throw PellError(QStringLiteral("Table \"%1\" is not in edit or insert mode").arg(m_def->name));
    const FieldDef& field = m_def->fields[index];
    QVariant stored = storedValue(*m_def, index, value);
    if (field.type == FieldType::Text && field.size > 0 && stored.toString().size() > field.size)
        stored = stored.toString().left(field.size);
    if (field.type == FieldType::Date && !stored.isNull() && !QDate::fromString(stored.toString(), Qt::ISODate).isValid())
        stored = QVariant();
    m_buffer[index] = stored;
    m_dirty[index] = true;
}

TableTransaction::TableTransaction(ClubDatabase& database, const QStringList& writtenTables,
                                   const QStringList& readTables)
    : m_database(database)
{
    if (writtenTables.isEmpty())
        throw PellError(QStringLiteral("No tables given for the transaction"));
    std::vector<const TableDef*> defs;
    for (const QString& name : writtenTables + readTables) {
        const TableDef* def = findTableDef(name);
        if (!def)
            throw PellError(QStringLiteral("Table \"%1\" not found").arg(name));
        database.ensureTable(*def);
        defs.push_back(def);
    }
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
    m_connection->exec(QStringLiteral("BEGIN"));
    m_open = true;
    // A write that changes nothing takes each written file's write lock now.
    for (qsizetype i = 0; i < writtenTables.size(); ++i) {
        const auto& [name, schema] = m_schemas[static_cast<size_t>(i)];
        m_connection->exec(
            QStringLiteral("DELETE FROM %1.%2 WHERE 0").arg(sqlIdentifier(schema), sqlIdentifier(name)));
    }
}

TableTransaction::~TableTransaction()
{
    if (m_open)
        m_connection->rollback();
}

void TableTransaction::commit()
{
    if (!m_open)
        throw PellError(QStringLiteral("The transaction is no longer open"));
    m_connection->commit();
    m_open = false;
}

void TableTransaction::rollback()
{
    if (m_open) {
        m_connection->rollback();
        m_open = false;
    }
}

QString TableTransaction::schemaOf(const TableDef& table) const
{
    for (const auto& [name, schema] : m_schemas)
        if (name == table.name)
            return schema;
    throw PellError(QStringLiteral("Table \"%1\" is not part of this transaction").arg(table.name));
}

void usrCopyRecord(Table& destination, const Table& source)
{
    const TableDef& from = source.def();
    for (size_t i = 0; i < from.fields.size(); ++i) {
        const int target = destination.def().fieldIndex(from.fields[i].name);
        if (target < 0 || destination.def().fields[target].type == FieldType::AutoInc)
            continue;
        const int s = static_cast<int>(i);
        destination.setValueAt(target, source.isNullAt(s) ? QVariant() : source.valueAt(s));
    }
}
