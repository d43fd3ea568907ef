#pragma once
// The competition's two reports laid out as pages (A4 upright, 12.35 mm
// margins, "Page n of m" on every page):
//
//   the monthly results   "Best Investor Competition Results - <month>": the
//                         best three entries of the month in a framed box
//                         with the note on ties, then every entry; on a new
//                         page "Competition Share Performance - <month>", the
//                         league table of the shares;
//   the entry form        "Best Investor Competition Entry Form": how to
//                         enter, the shares with their starting prices in two
//                         columns, and the lines the member fills in.
//
// The layouts only place what CompResultsData.h reads.

#include "ReportModel.h"
#include "competition/CompResultsData.h"

#include <QDate>

pell::report::ReportDocument usrLayoutCompResults(const CompResultsData& data, const QDate& printed = QDate::currentDate());

// The entry form's choices: how many entry lines (1 to 10), the fee and the
// closing date as typed (either may be empty).
struct CompEntryFormOptions {
    int entryLines = 10;
    QString entryFee;
    QString closingDate;
};

pell::report::ReportDocument usrLayoutCompEntryForm(const CompEntryFormData& data, const CompEntryFormOptions& options,
                                                    const QDate& printed = QDate::currentDate());

// The line under the share list: the fee and closing date when given.
QString usrCompSelectionsLine(const CompEntryFormOptions& options);
// Entry line n (1 to 10) with its five brackets.
QString usrCompEntryLine(int entry);
