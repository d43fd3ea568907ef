#pragma once
// The zips the program keeps of the club as it stood before an operation
// replaced or rebuilt its tables: the automatic backup taken before every
// restore, the one taken before tables are upgraded and the one taken before
// an old club is imported. They are the treasurer's way back, so:
//   - they live together in the club's "Backup" folder, beside the club's
//     other folders (never below the program, which may be a build tree or a
//     folder the user cannot write);
//   - each carries the date and time it was taken, and a new one never takes
//     the name of a zip already there, so no later operation writes over one;
//   - none is ever deleted by an operation, except that the automatic
//     backups are kept to the newest ten (one is made before every restore,
//     even a declined one); the zip being restored is never among those
//     removed.
//
// Operations stage their copies in a private folder of their own below it
// ("~Staging-XXXXXX", usrNewStagingFolder), never in the Backup folder
// itself, and remove it when they end.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

enum class KeptBackupKind { Automatic, Upgrade, Import };

// How many automatic backups are kept.
inline constexpr int kAutomaticBackupsKept = 10;

// The folder of the kept zips (ending in "/").
QString usrKeptBackupFolder();

// "PellData-yyyy-mm-dd-hhmmss-auto.zip" ("-upgrade", "-import").
QString usrKeptBackupName(KeptBackupKind kind, const QDateTime& when);

// A path in the kept zips' folder for a new zip of this kind taken at `when`:
// the first second from `when` on whose name is free, so an existing zip is
// never chosen. The folder is made when missing.
QString usrNewKeptBackupPath(KeptBackupKind kind, const QDateTime& when = QDateTime::currentDateTime());

// Removes the oldest automatic backups of the kept zips' folder so that
// `keep` remain, never the file `spared` (the zip being restored). Only
// names of the automatic backups' exact form are counted or removed. Returns
// the paths removed (each is logged).
QStringList usrPruneAutomaticBackups(const QString& spared, int keep = kAutomaticBackupsKept);

// A new private staging folder for one operation, removed when the returned
// object goes. Staging folders that a killed operation left are removed
// first, with the half-written kept zips ("….zip.part") such an operation
// left (one program runs these operations, one at a time). Raises
// PellError when none can be made.
std::unique_ptr<QTemporaryDir> usrNewStagingFolder();
