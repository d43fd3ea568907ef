#pragma once
// Files that a program killed at the wrong moment leaves in the data folder,
// which nothing else ever removes:
//
// - "Pell32.ini." and six letters or digits: the complete new copy of the
//   settings file, written but not yet renamed over the old one. The old file
//   is still whole, so the copy is only clutter.
// - "<table>.db-mj" and nine hexadecimal digits: SQLite's super-journal of a
//   commit that changed several tables at once. While a table's hot
//   "-journal" still names it, it decides that the half-done commit is rolled
//   back in every table together: removing it then would keep one table's
//   half of a valuation and lose the other's. Once no journal names it, it
//   is clutter.

#include <QString>
#include <QStringList>

class ClubDatabase;

// True for a file name (no folder) of the kinds above. Backup copies none of
// them: a leftover settings copy or super-journal restored beside the tables
// would only be clutter again, or worse, a super-journal without its journals.
bool usrIsCrashLeftover(const QString& fileName);

// Removes the leftovers from the database's data folder and logs each one.
// Every table is opened and read first, so that SQLite rolls back any hot
// journal (and itself removes the super-journals those named); a
// super-journal that some remaining "-journal" file still names is kept.
// Only to be run while this program has the club to itself: a settings copy
// or super-journal of a write in progress elsewhere is not a leftover.
// Returns the names removed.
QStringList usrRemoveCrashLeftovers(ClubDatabase& database);
