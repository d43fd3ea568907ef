#pragma once
// "pelltax --apportion 2019-20 [--data DIR] [--profile NAME]": each member's
// shares of the year's figures without a window, as the Summary report
// prints them. Standard output gets CSV: a heading line, one line per member
// (member id, name, percentage, then one column per figure of the Summary:
// capital gain, UK and overseas dividends, tax credits, and the interest
// columns, the investment-rate pair only for years ending before 2009), and
// a total line whose figures are the club's. Warnings and failures go to
// standard error; exit status 0 done, 1 failed, 2 arguments not understood.
//
// The apportionment: the named profile when one is given; otherwise, for the
// club's current tax period, the percentages worked out from the members'
// tax units (nothing is written to Members); for an earlier year, the
// profile the new tax year saved for it ("Year End dd/mm/yy Auto-Save").
// The capital gains are worked out as "--gains" works them out.

#include <QStringList>
#include <QTextStream>

bool usrIsApportionCommand(const QStringList& arguments);

// Needs a QCoreApplication named as the programs name themselves.
int usrRunApportionHeadless(const QStringList& arguments, const QString& programFolder, QTextStream& out,
                            QTextStream& err);
