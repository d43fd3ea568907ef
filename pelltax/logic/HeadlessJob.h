#pragma once
// What every command of the tax utility run without a window goes through:
// the club must have been set up by the main program, the data folder may be
// named with "--data", the tax utility's own lock is held so its window never
// runs beside the job, and a club that is busy (a restore or import under way
// or left half done) is refused. Boxes become lines on standard error and a
// question is answered No.

#include <QString>
#include <QTextStream>
#include <functional>

class ClubDatabase;
struct TaxFolders;

// Runs the job on the club and returns the exit status: 0 done, 1 refused or
// failed (the reason printed on standard error, a failure also logged after
// logPrefix). dataFolder is empty for the configured club.
int usrRunHeadlessTaxJob(const QString& programFolder, const QString& dataFolder, const QString& logPrefix,
                         QTextStream& err, const std::function<void(ClubDatabase&, const TaxFolders&)>& job);
