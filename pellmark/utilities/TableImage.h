#pragma once
// Whether a file is one of the club's tables as this program keeps them: an
// SQLite database in rollback-journal mode that holds the named table and
// passes SQLite's quick check. Read only: the file is not changed by
// looking.
//
// A file from outside (a zip being restored) may hold more than the table: a
// trigger that deletes members when another table is written, a view, an
// index of its own. usrCopyTableImage takes only the records over, into a
// fresh file made from the template, so what is put in place is exactly the
// club's table.

#include <QString>

struct TableDef;

// Raises PellError saying what is wrong ("not an SQLite database", "holds
// no table Members", the check's first complaint, ...).
void usrCheckTableImage(const QString& path, const TableDef& table);

// Makes `target` afresh from the template, at the structure version whose
// columns the table in `source` has (an older structure stays older, for the
// upgrade to bring up to date), and copies every record of that table into
// it, ids and the table's next id kept. `source` must have passed
// usrCheckTableImage. Raises PellError saying what is wrong when the table's
// columns or their declared types are not the template's, or a value is of
// a kind its column never holds (text in a figure, any blob).
void usrCopyTableImage(const QString& source, const QString& target, const TableDef& table);
