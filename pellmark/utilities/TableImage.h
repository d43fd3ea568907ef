#pragma once
// Whether a file is one of the club's tables as this program keeps them: an
// SQLite database in rollback-journal mode that holds the named table and
// passes SQLite's quick check. Read only: the file is not changed by
// looking, so a restored table is byte for byte the one backed up.

#include <QString>

struct TableDef;

// Raises PellError saying what is wrong ("not an SQLite database", "holds
// no table Members", the check's first complaint, ...).
void usrCheckTableImage(const QString& path, const TableDef& table);
