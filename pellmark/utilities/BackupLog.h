#pragma once
// The backup log "Pell32_Backup.log" in the data folder: what each backup
// and restore did, table by table, for the treasurer or support to read
// later. Plain text appended to, lines ended by CR LF; a missing log is
// begun with one empty line.

#include <QString>

// Appends text as it is (callers put in the line breaks). Never raises: a
// failure to create the log warns "Could not create log file - ..." and a
// failure to append warns "Error writing to backup log, \"...\"", both also
// written to the error/action log.
void usrWriteBackupLog(const QString& text);
