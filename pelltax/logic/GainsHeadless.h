#pragma once
// "pelltax --gains 2019-20 [--data DIR] [--write-ups]": the capital gains of
// a tax year worked out without a window, for automation and for checking
// the figures. The rows of Gains go to standard output as CSV with the
// total; warnings and failures go to standard error. The exit status is 0
// on success, 1 on a failure (the error text is printed; also on a club the
// main program has not set up), 2 for arguments that are not understood.

#include "Dates.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

// True when the arguments ask for the headless run.
bool usrIsGainsCommand(const QStringList& arguments);

// "2019-20" is 6 April 2019 to 5 April 2020; nothing for any other text.
std::optional<TaxPeriod> usrTaxYearFromLabel(const QString& label);

// Needs a QCoreApplication (named as the programs name themselves) and runs
// in the calling program's folders.
int usrRunGainsHeadless(const QStringList& arguments, const QString& programFolder, QTextStream& out,
                        QTextStream& err);
