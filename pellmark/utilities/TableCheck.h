#pragma once
// The table check: brings stale indexes up to date, verifies every club
// table and rebuilds a damaged one from its structure template, keeping the
// damaged file in the data folder's "Damaged" folder under the table's name
// and the moment ("Members-2026-03-04-090507.db"), where no later check
// touches it. A rebuild that could not read every record says how many were
// lost and where the damaged copy is.
//
// On SQLite the verification is the engine's own integrity check, mapped
// onto the levels the club's support has always used:
//   0  sound;
//   1  only indexes disagree with their table (the indexes are regenerated
//      first; level 1 remains only when that failed);
//   2  the table's pages are damaged but every record could still be read;
//   3  damaged, and some records could not be read;
//   4  not a database at all, or its table cannot be found: beyond repair,
//      and the check stops there.
// Levels 1 to 3 are rebuilt: a fresh file from the template, every record
// that can be read copied in with its id.

#include <QString>

class ClubDatabase;

enum class TableCheckMode {
    Repair,      // Table Repair: indexes regenerated, damaged tables rebuilt
    ReportOnly,  // after a backup: damage is logged and named, nothing changed
};

// Runs the check over the table list. Everything is logged; only the
// corruption warnings are shown. Raises PellError for a failure outside
// the per-table steps.
void usrCheckTables(ClubDatabase& database, TableCheckMode mode = TableCheckMode::Repair);

// The check every backup ends with: it reports and never repairs, so that a
// table is only ever rebuilt when the treasurer asks (Table Repair), with a
// backup of it as it was.
void usrCheckTablesAfterBackup(ClubDatabase& database);

// The Debug menu's "Table Repair": asks "This can damage your data.
// Cancel?" and runs the check only on No.
void usrTableRepairCommand(ClubDatabase& database);

// The SQLite library the program runs with, and the one it was built
// against: the diagnostics window shows both, and the check logs a
// difference in their major version.
QString usrTableEngineVersion();
QString usrTableUtilityVersion();
// True when the two versions have the same first character.
bool usrTableVersionsMatch(const QString& engineVersion, const QString& utilityVersion);
