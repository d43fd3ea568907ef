#pragma once
// The structure version of the club's table files, and the replacement of a
// table by its current structure.
//
// Each table file records in SQLite's `PRAGMA user_version` the structure
// version of the program that built it. When a release adds fields to a
// table (always after the old ones, so that records copy across by
// position), it raises kTableStructureVersion and lists the fields in
// TableStructure.cpp; start-up then finds the older files and replaces their
// tables in place (see utilities/Upgrades.h), after a backup.
//
// Files written before versions were recorded carry 0 and are judged by
// their columns.

#include "Schema.h"

#include <QString>
#include <QStringList>
#include <vector>

class SqliteConnection;

// The structure the program writes. 1: the tables as the first releases
// kept them; 2: the club's tax period in Globals and its work copy, the
// dividend tax credit in ShrHist.
inline constexpr int kTableStructureVersion = 2;

// The table's fields as a given structure version had them (the leading
// fields of the current definition).
std::vector<FieldDef> usrFieldsAtVersion(const TableDef& table, int version);

// The statements that create the table with the given fields under the
// given name: the table, then its key index and named orders.
QStringList usrCreateTableStatements(const TableDef& table, const std::vector<FieldDef>& fields,
                                     const QString& sqlName);

// Creates an empty table file holding the table as that structure version
// had it, its version recorded. Raises PellError.
void usrCreateTableFileAtVersion(const TableDef& table, const QString& path, int version);

struct TableFileStructure {
    int version = 0;      // as recorded; 0 when written before versions were kept
    QStringList columns;  // the table's columns, in stored order
    // The columns are the current fields, or the leading part of them.
    bool isCurrent = false;
    bool isOlder = false;
};

// Reads what a table file holds. Raises PellError when the file cannot be
// read or holds no such table.
TableFileStructure usrReadTableStructure(const QString& path, const TableDef& table);

// Replaces the table in its file by the current structure, in one
// transaction: the new table is created beside the old one, the records are
// copied by column position (when copyRecords is set), the old table is
// dropped, the new one renamed and indexed, and the version recorded. A
// failure at any point rolls back the whole change, leaving the old table as
// it was. Raises PellError.
void usrReplaceTableStructure(const QString& path, const TableDef& table, bool copyRecords);
