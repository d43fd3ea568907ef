/*
 * Adds a BEFORE trigger to the table's SQLite file that aborts the given operation with a "disk
 * I/O error" message, for all rows or only those the WHEN condition holds for.
 */
#include "FailingWrites.h"

#include "ClubDatabase.h"
#include "Schema.h"
#include "Sqlite.h"

void refuseWrites(ClubDatabase& database, const QString& table, const QString& operation, const QString& condition)
{
    const TableDef* def = findTableDef(table);
    database.ensureTable(*def);
    auto connection = SqliteConnection::open(database.tableFilePath(*def), false);
    const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition;
    connection->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"%2\"%3 BEGIN SELECT RAISE(ABORT, "
                                    "'disk I/O error'); END")
                         .arg(operation, def->name, when));
}
