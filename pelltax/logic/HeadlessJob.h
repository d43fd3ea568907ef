#pragma once
// What every command of the tax utility run without a window goes through:
// the club must have been set up by the main program, the data folder may be
// named with "--data", the tax utility's own lock is held so its window never
// runs beside the job, and a club that is busy (a restore or import under way
// or left half done) is refused. Boxes become lines on standard error and a
// question is answered No.

#include "Dates.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

class ClubDatabase;
struct TaxFolders;

// Runs the job on the club and returns the exit status: 0 done, 1 refused or
// failed (the reason printed on standard error, a failure also logged after
// logPrefix). dataFolder is empty for the configured club.
int usrRunHeadlessTaxJob(const QString& programFolder, const QString& dataFolder, const QString& logPrefix,
                         QTextStream& err, const std::function<void(ClubDatabase&, const TaxFolders&)>& job);

// A command's own arguments: "COMMAND 2019-20" and "--data DIR" for every
// command; any other argument is offered to `option`, which takes it (moving
// `i` past a value it reads) or answers false. An argument nobody takes, a
// text that is no tax year or a missing year prints the reason (and `usage`)
// on standard error and gives nothing: exit status 2.
struct TaxCommandLine {
    TaxPeriod year;
    QString dataFolder;  // empty for the configured club; else absolute, with "/"
};
std::optional<TaxCommandLine> usrParseTaxCommand(const QStringList& arguments, const QString& command,
                                                 const QString& usage, QTextStream& err,
                                                 const std::function<bool(const QStringList&, qsizetype& i)>& option);

// A text field of the commands' CSV: enclosed in double quotes, its own
// doubled, when it holds a comma, a double quote or a line break.
QString usrCsvField(const QString& text);
