/*
 * Builds and rebuilds the SQLite tables of the club's files from their TableDef. The field history
 * cuts a definition back to an older structure version, and the CREATE statements come from the
 * column, table and index builders. usrReadTableStructure checks that a file's columns lead the
 * current fields. usrReplaceTableStructure relies on that check to copy records by position into a
 * freshly built table inside one IMMEDIATE transaction, recording the version there too.
 */
#include "TableStructure.h"

#include "PellError.h"
#include "Sqlite.h"

#include <QFile>

#include <algorithm>

namespace {

// The fields each structure version added, after those of the versions
// before it. A release that adds fields appends a line here and raises
// kTableStructureVersion.
struct AddedFields {
    int version;
    const char* table;
    QStringList fields;
};

const std::vector<AddedFields>& fieldHistory()
{
    // Built on first call and kept. Only lines with a version above the one asked for remove
    // fields, so version 1 of Globals lacks G_TAX_YEAR_START and G_TAX_YEAR_END, while version 2
    // has every field.
    static const std::vector<AddedFields> history = {
        {2, "ShrHist", {QStringLiteral("SHH_DIV_TAX_CREDIT")}},
        {2, "Globals", {QStringLiteral("G_TAX_YEAR_START"), QStringLiteral("G_TAX_YEAR_END")}},
        {2, "WizGlo", {QStringLiteral("G_TAX_YEAR_START"), QStringLiteral("G_TAX_YEAR_END")}},
    };
    return history;
}

QString columnSql(const TableDef& table, const FieldDef& field)
{
    // Only a one-field key that is Int32 and is this very field becomes the row id. An AutoInc
    // field is handled by its own case, whatever the key.
    const bool soleIntegerKey = table.key.size() == 1
                                && table.key.front().compare(field.name, Qt::CaseInsensitive) == 0
                                && field.type == FieldType::Int32;
    QString sql = sqlIdentifier(field.name);
    switch (field.type) {
    case FieldType::Float:
        return sql + QLatin1String(" REAL");
    case FieldType::Int32:
        // A sole whole-number key is the row id itself: exact-key finds and
        // the key order then cost nothing extra.
        return sql + (soleIntegerKey ? QLatin1String(" INTEGER PRIMARY KEY") : QLatin1String(" INTEGER"));
    case FieldType::AutoInc:
        // AUTOINCREMENT: an id is never handed out twice, even after the
        // record holding the highest one is deleted.
        return sql + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Bool:
        return sql + QLatin1String(" INTEGER");
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
        return sql + QLatin1String(" TEXT");
    }
    return sql;
}

QStringList tableSql(const TableDef& table, const std::vector<FieldDef>& fields, const QString& sqlName)
{
    QStringList columns;
    for (const FieldDef& field : fields)
        columns << columnSql(table, field);
    return {QStringLiteral("CREATE TABLE %1 (%2)").arg(sqlIdentifier(sqlName), columns.join(QStringLiteral(", ")))};
}

QStringList indexSql(const TableDef& table)
{
    QStringList statements;
    const QString name = sqlIdentifier(table.name);
    // Only a key of more than one field gets an index here, named after the table with _KEY added.
    // Named indexes follow, each field marked DESC when its index is descending.
    if (table.key.size() > 1) {
        QStringList keyColumns;
        for (const QString& f : table.key)
            keyColumns << sqlIdentifier(f);
        statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(sqlIdentifier(table.name + QStringLiteral("_KEY")), name,
                               keyColumns.join(QStringLiteral(", ")));
    }
    for (const IndexDef& index : table.indexes) {
        QStringList indexColumns;
        for (const QString& f : index.fields)
            indexColumns << sqlIdentifier(f) + (index.descending ? QStringLiteral(" DESC") : QString());
        statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(sqlIdentifier(index.name), name, indexColumns.join(QStringLiteral(", ")));
    }
    return statements;
}

QString versionSql(int version)
{
    return QStringLiteral("PRAGMA user_version = %1").arg(version);
}

}  // namespace

std::vector<FieldDef> usrFieldsAtVersion(const TableDef& table, int version)
{
    std::vector<FieldDef> fields;
    for (const FieldDef& field : table.fields) {
        // A field is dropped when any history line for this table (compared without case) with a
        // version above the one asked for lists it. The remaining fields keep their current order.
        bool addedLater = false;
        for (const AddedFields& added : fieldHistory())
            if (added.version > version && table.name.compare(QLatin1String(added.table), Qt::CaseInsensitive) == 0
                && added.fields.contains(field.name, Qt::CaseInsensitive))
                addedLater = true;
        if (!addedLater)
            fields.push_back(field);
    }
    return fields;
}

QStringList usrCreateTableStatements(const TableDef& table, const std::vector<FieldDef>& fields,
                                     const QString& sqlName)
{
    QStringList statements = tableSql(table, fields, sqlName);
    // Indexes are made only under the table's own name, so the __new table built during a
    // replacement gets none. Their names would match the old table's indexes, which exist until it
    // is dropped.
    if (sqlName == table.name)
        statements << indexSql(table);
    return statements;
}

void usrCreateTableFileAtVersion(const TableDef& table, const QString& path, int version)
{
    // An existing file at the path is removed first, so the tables are built in a fresh file.
    QFile::remove(path);
    auto db = SqliteConnection::open(path, true);
    db->beginImmediate();
    try {
        const std::vector<FieldDef> fields = usrFieldsAtVersion(table, version);
        for (const QString& sql : usrCreateTableStatements(table, fields, table.name))
            db->exec(sql);
        db->exec(versionSql(version));
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
}

TableFileStructure usrReadTableStructure(const QString& path, const TableDef& table)
{
    if (!QFile::exists(path))
        throw PellError(QStringLiteral("Table file \"%1\" not found").arg(path));
    auto db = SqliteConnection::open(path, false);
    TableFileStructure structure;
    auto version = db->prepare(QStringLiteral("PRAGMA user_version"));
    if (version.step())
        structure.version = static_cast<int>(version.columnInt(0));
    version.finalize();
    // The table name is the schema's own, never a user's text.
    auto columns = db->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(sqlIdentifier(table.name)));
    // Column 1 of table_info is the column name, and rows come in stored column order. No rows
    // means the file holds no table of that name.
    while (columns.step())
        structure.columns << columns.columnText(1);
    columns.finalize();
    if (structure.columns.isEmpty())
        throw PellError(QStringLiteral("\"%1\" holds no table %2").arg(path, table.name));

    const int current = static_cast<int>(table.fields.size());
    // The columns must be, in order and ignoring case, the first fields of the definition. With
    // five fields defined, three matching columns give isOlder and five give isCurrent; six
    // columns, or any mismatch, give neither.
    bool leading = structure.columns.size() <= current;
    for (int i = 0; leading && i < structure.columns.size(); ++i)
        leading = structure.columns[i].compare(table.fields[static_cast<size_t>(i)].name, Qt::CaseInsensitive) == 0;
    structure.isCurrent = leading && structure.columns.size() == current;
    structure.isOlder = leading && structure.columns.size() < current;
    return structure;
}

void usrReplaceTableStructure(const QString& path, const TableDef& table, bool copyRecords)
{
    const TableFileStructure before = usrReadTableStructure(path, table);
    // Only a file whose columns lead the current fields may be replaced, since the copy below
    // pairs columns by position.
    if (!before.isCurrent && !before.isOlder)
        throw PellError(QStringLiteral("\"%1\" holds columns this program does not know (%2)")
                            .arg(path, before.columns.join(QStringLiteral(", "))));

    const QString newName = table.name + QStringLiteral("__new");
    auto db = SqliteConnection::open(path, false);
    db->beginImmediate();
    try {
        // Drops a __new table left in the file, so that creating it below does not fail on an
        // existing name.
        db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(sqlIdentifier(newName)));
        for (const QString& sql : usrCreateTableStatements(table, table.fields, newName))
            db->exec(sql);
        if (copyRecords) {
            // By position: the old fields keep their order and the new ones
            // follow them, empty.
            QStringList names;
            // before.columns has no more entries than table.fields, as checked above, so old
            // column i goes into current field i. Fields beyond the old columns are left empty.
            for (int i = 0; i < before.columns.size(); ++i)
                names << sqlIdentifier(table.fields[static_cast<size_t>(i)].name);
            QStringList oldNames;
            for (const QString& column : before.columns)
                oldNames << sqlIdentifier(column);
            db->exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                         .arg(sqlIdentifier(newName), names.join(QStringLiteral(", ")),
                              oldNames.join(QStringLiteral(", ")), sqlIdentifier(table.name)));
        }
        // An id once given out is never given again: the old table's highest
        // id ever handed out goes across with it, even when its record is gone.
        qint64 highestId = -1;
        const bool autoIncrement = std::any_of(table.fields.begin(), table.fields.end(),
                                               [](const FieldDef& f) { return f.type == FieldType::AutoInc; });
        // The highest id is read from the sequence row under the old table's name while that table
        // still exists, before it is dropped and the new one takes its name.
        if (autoIncrement && copyRecords) {
            // The new table's AUTOINCREMENT made sure SQLite's sequence table exists.
            auto sequence = db->prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
            sequence.bind(1, table.name);
            if (sequence.step())
                highestId = sequence.columnInt(0);
        }
        db->exec(QStringLiteral("DROP TABLE %1").arg(sqlIdentifier(table.name)));
        db->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sqlIdentifier(newName), sqlIdentifier(table.name)));
        for (const QString& sql : indexSql(table))
            db->exec(sql);
        if (highestId >= 0) {
            // The first statement adds a sequence row when there is none, and the second raises an
            // existing row to at least the old highest id. An old sequence of 40, with copied
            // records reaching only 35, leaves 40, so the next id given is 41.
            for (const char* sql : {"INSERT INTO sqlite_sequence (name, seq) SELECT ?2, ?1 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?2)",
                                    "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"}) {
                auto keep = db->prepare(QString::fromLatin1(sql));
                keep.bind(1, highestId);
                keep.bind(2, table.name);
                keep.step();
            }
        }
        db->exec(versionSql(kTableStructureVersion));
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
}
