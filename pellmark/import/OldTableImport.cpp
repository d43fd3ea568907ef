#include "OldTableImport.h"

#include "ClubDatabase.h"
#include "FieldValue.h"
#include "ParadoxTable.h"
#include "PellError.h"
#include "Schema.h"
#include "Sqlite.h"

#include <QDate>
#include <QSet>

#include <cmath>
#include <limits>

namespace {

// How often the progress callback hears of the records done.
constexpr qint64 kProgressEvery = 500;

// Where each of our fields comes from in the old record: its field
// number there, or -1 when the old table has no such field.
struct FieldMap {
    std::vector<int> oldIndex;  // one per field of our table
    std::vector<int> taken;     // our fields that have a source, in stored order
};

FieldMap mapFields(const TableDef& def, const ParadoxTable& old, OldTableReport& report)
{
    FieldMap map;
    map.oldIndex.assign(def.fields.size(), -1);
    const std::vector<ParadoxField>& oldFields = old.fields();
    for (size_t o = 0; o < oldFields.size(); ++o) {
        const int ours = def.fieldIndex(oldFields[o].name);
        if (ours < 0) {
            report.fieldsNotInSchema << oldFields[o].name;
        } else if (!oldFields[o].isReadable()) {
            report.fieldsNotInSchema << QStringLiteral("%1 (Paradox type %2, which cannot be read)")
                                            .arg(oldFields[o].name)
                                            .arg(static_cast<int>(oldFields[o].type));
        } else {
            map.oldIndex[ours] = static_cast<int>(o);
        }
    }
    for (size_t f = 0; f < def.fields.size(); ++f) {
        if (map.oldIndex[f] < 0)
            report.schemaFieldsMissing << def.fields[f].name;
        else
            map.taken.push_back(static_cast<int>(f));
    }
    return map;
}

QString insertSql(const TableDef& def, const FieldMap& map)
{
    QStringList columns;
    QStringList marks;
    for (int f : map.taken) {
        columns << sqlIdentifier(def.fields[f].name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(sqlIdentifier(def.name), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// An AUTOINCREMENT table gives the next id after the largest it has ever
// held, kept in sqlite_sequence; the old table's counter says which ids the
// old program already handed out (a record since deleted included), so the
// count continues after whichever is larger.
void continueCounter(SqliteConnection& db, const TableDef& def, qint64 oldCounter)
{
    bool hasAutoInc = false;
    for (const FieldDef& f : def.fields)
        hasAutoInc = hasAutoInc || f.type == FieldType::AutoInc;
    if (!hasAutoInc || oldCounter <= 0)
        return;
    SqliteStatement update = db.prepare(
        QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"));
    update.bindAll({QVariant(oldCounter), QVariant(def.name)});
    update.step();
    update.finalize();
    if (db.changes() == 0) {
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
        insert.bindAll({QVariant(def.name), QVariant(oldCounter)});
        insert.step();
    }
}

// The record's values as our fields store them, or the reason it cannot be
// taken.
struct ConvertedRecord {
    QVariantList values;  // one per taken field
    QString problem;
};

ConvertedRecord convert(const TableDef& def, const FieldMap& map, const QVariantList& old)
{
    ConvertedRecord record;
    record.values.reserve(static_cast<qsizetype>(map.taken.size()));
    for (int f : map.taken) {
        try {
            record.values << usrValueForField(def, f, old[map.oldIndex[f]]);
        } catch (const PellError& e) {
            record.problem = e.message();
            return record;
        }
    }
    return record;
}

// What no record the old program wrote holds: a figure that is not a
// number or beyond any sum a club keeps, a date outside the centuries a club
// lives in, text with control characters, a key that is not a positive
// 32-bit id. Such a record is read from damaged bytes, and a table that
// yields one cannot be trusted for the others either. Empty when sane.
QString insanity(const std::vector<ParadoxField>& fields, const QVariantList& values, int keyIndex)
{
    constexpr double kLargestFigure = 1e12;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant& value = values[qsizetype(i)];
        if (value.isNull())
            continue;
        const QString& name = fields[i].name;
        switch (value.typeId()) {
        case QMetaType::Double: {
            const double figure = value.toDouble();
            if (!std::isfinite(figure) || std::fabs(figure) > kLargestFigure)
                return QStringLiteral("field \"%1\" holds the figure %2").arg(name).arg(figure);
            break;
        }
        case QMetaType::LongLong:
            if (int(i) == keyIndex && (value.toLongLong() < 1 || value.toLongLong() > std::numeric_limits<qint32>::max()))
                return QStringLiteral("the key field \"%1\" holds %2").arg(name).arg(value.toLongLong());
            break;
        case QMetaType::QDate: {
            const int year = value.toDate().year();
            if (year < 1800 || year > 2200)
                return QStringLiteral("field \"%1\" holds the date %2").arg(name, value.toDate().toString(Qt::ISODate));
            break;
        }
        case QMetaType::QString: {
            const QString text = value.toString();
            for (const QChar c : text)
                if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n')
                    return QStringLiteral("field \"%1\" holds the control character %2")
                        .arg(name)
                        .arg(c.unicode());
            break;
        }
        default:
            break;
        }
    }
    return {};
}

OldTableReport importRecords(ParadoxTable& old, const TableDef& def, const QString& targetPath,
                             const std::function<void(qint64, qint64)>& progress)
{
    OldTableReport report;
    report.tableName = def.name;
    const FieldMap map = mapFields(def, old, report);

    // The record's own id: it must be there, and only once.
    const int idField = def.rowIdField();
    int idPosition = -1;
    for (size_t p = 0; p < map.taken.size(); ++p)
        if (map.taken[p] == idField)
            idPosition = static_cast<int>(p);
    QSet<qint64> idsTaken;

    ClubDatabase::createTableFile(def, targetPath);
    auto db = SqliteConnection::open(targetPath, false);
    db->beginImmediate();
    try {
        SqliteStatement insert = db->prepare(insertSql(def, map));
        QVariantList oldValues;
        const qint64 total = old.recordCount();
        for (qint64 i = 0; i < total; ++i) {
            const qint64 recordNumber = i + 1;
            if (progress && i % kProgressEvery == 0)
                progress(i, total);
            ++report.read;
            try {
                old.readRecord(i, oldValues);
            } catch (const ParadoxRecordProblem& e) {
                report.skipped.emplace_back(recordNumber, e.message());
                continue;
            }
            const QString insane = insanity(old.fields(), oldValues, idField >= 0 ? map.oldIndex[idField] : -1);
            if (!insane.isEmpty())
                throw PellError(QStringLiteral("record %1 cannot be right (%2): the file is damaged, and none of its "
                                               "records can be trusted. Import from an undamaged copy of the old club.")
                                    .arg(recordNumber)
                                    .arg(insane));
            ConvertedRecord record = convert(def, map, oldValues);
            if (record.problem.isEmpty() && idField >= 0) {
                const QString& idName = def.fields[idField].name;
                const QVariant id = idPosition >= 0 ? record.values[idPosition] : QVariant();
                if (id.isNull())
                    record.problem = QStringLiteral("the key field \"%1\" is empty").arg(idName);
                else if (idsTaken.contains(id.toLongLong()))
                    record.problem = QStringLiteral("a duplicate key: \"%1\" %2 is already taken").arg(idName).arg(id.toLongLong());
                else
                    idsTaken.insert(id.toLongLong());
            }
            if (!record.problem.isEmpty()) {
                report.skipped.emplace_back(recordNumber, record.problem);
                continue;
            }
            insert.bindAll(record.values);
            insert.step();
            ++report.imported;
        }
        insert.finalize();
        continueCounter(*db, def, old.autoIncCounter());
        db->commit();
        if (progress)
            progress(total, total);
    } catch (...) {
        db->rollback();
        throw;
    }
    return report;
}

}  // namespace

std::vector<OldTableFile> usrFindOldTables(const QString& folder)
{
    std::vector<OldTableFile> found;
    for (const QString& name : usrTableList()) {
        const QString path = findFileNoCase(folder, name + QStringLiteral(".db"));
        if (path.isEmpty())
            continue;
        OldTableFile table;
        table.tableName = name;
        table.dbPath = path;
        try {
            const ParadoxTable old(path);
            table.recordCount = old.recordCount();
            if (old.isEncrypted())
                table.problem = QStringLiteral("The table file \"%1\" is encrypted with a password and cannot be read")
                                    .arg(path);
        } catch (const PellError& e) {
            table.problem = e.message();
        }
        found.push_back(table);
    }
    return found;
}

OldTableReport usrImportOldTable(const OldTableFile& old, const QString& targetPath,
                                 const std::function<void(qint64 done, qint64 total)>& progress)
{
    const TableDef* def = findTableDef(old.tableName);
    if (!def)
        throw PellError(QStringLiteral("Table \"%1\" not found").arg(old.tableName));
    try {
        ParadoxTable table(old.dbPath);
        if (table.isEncrypted())
            throw PellError(QStringLiteral("The table file \"%1\" is encrypted with a password and cannot be read")
                                .arg(old.dbPath));
        return importRecords(table, *def, targetPath, progress);
    } catch (const PellError& e) {
        throw PellError(QStringLiteral("Table \"%1\": %2").arg(def->name, e.message()));
    }
}
