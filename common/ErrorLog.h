#pragma once
// The error/action log "Pell32.log" in the data folder.
//
// One line per entry, "date, time : message", with Windows line ends so that
// the file reads the same on any machine the club's files are copied to. The
// file is opened, appended and closed for every entry so that the tax utility
// may read it at any time. When it grows to 55 KB it is moved aside under the
// same name with "~" in front and a new one begun.

#include <QString>

inline constexpr qint64 kLogSizeLimit = 56320;  // 55 x 1024 bytes

QString usrErrorLogPath();
QString usrBackupLogPath();

// A failure that no step caught, reported the one way the program's error
// handler always has: shown in the error box, and logged as
// "Untrapped error \"<message>\"".
void usrReportUntrapped(const QString& message);

// Appends one entry; never raises. Its own failures are shown as warnings,
// each failure once until a write succeeds again: a log that cannot be
// written would otherwise put the same box up before every entry.
void usrWriteToLog(const QString& message);

// The tax utility writes into the same log, each entry led by its tag and
// version ("date, time : PellTax 2.7 (4A3) message") so the treasurer can
// tell the two programs' lines apart. Empty texts go back to plain entries.
void usrSetLogProgram(const QString& tag, const QString& version);

// Start-up logs before it knows the data folder, where the log lives. From
// usrHoldLogLines on, entries are dated and kept in memory; usrWriteHeldLogLines
// writes them, in order, to the log in the data folder as it is then and goes
// back to writing each entry at once. usrDropHeldLogLines forgets them (the
// program ends before any data folder exists to hold them).
void usrHoldLogLines();
void usrWriteHeldLogLines();
void usrDropHeldLogLines();

// True when the file exists and is at least the size limit, or its size
// cannot be read.
bool usrLogIsTooLarge(const QString& path);

// Renames path to the same name with "~" in front, replacing an older copy.
// Returns false when the rename failed (the file is then left as it was).
bool usrMoveAside(const QString& path);

// Rolls over each of the error/action log and the backup log that is too large.
void usrManageLogSizes();

// Asks, then moves the log aside and starts a new one.
void usrClearErrorLog();
