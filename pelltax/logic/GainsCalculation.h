#pragma once
// The capital gains of the report tax year against the club's tables: each
// share sold in the year replayed from ShrHist through the engine
// (ShareGains.h), its rows written to Gains, its write-up saved, and the
// treasurer's print flags and share types put back on the rows from the
// settings file, where they are kept by purchase.

#include "Dates.h"

#include <QString>
#include <QStringList>

class ClubDatabase;

// Settings-file sections owned by the Capital Gains page, keyed "SHRHIST_"
// followed by the matched purchase's unique id.
inline const QString kSectionCgPrint = QStringLiteral("TAX_CG_PRINT");
inline const QString kSectionShareType = QStringLiteral("TAX_SHARE_TYPE");
QString usrGainsKey(int purchaseId);

struct GainsRun {
    TaxPeriod year;
    bool indexation = true;  // the "Indexation" option
    bool writeUps = true;    // save a calculation write-up per share
    QString cgFolder;        // where write-ups go, ending in "/"
};

// GAINS_ID is given by the program, one more before each row, from 0 at
// start-up; it is not reset between calculations.
struct GainsIdCounter {
    int last = 0;
};

// The whole calculation. Empties Gains, computes every share sold in the
// year in text order of its id (12 before 7), re-applies the print flags and
// share types. Unmatched shares are warned about and logged; the rest goes
// on. A failure in a share raises PellError "Error calculating capital gains
// for \"name\": message " and leaves the rows written before it.
void usrRunGainsCalculation(ClubDatabase& database, const GainsRun& run, GainsIdCounter& ids);

// acmCalcCG: the calculation as the report year's application runs it,
// with the hourglass left to the window. A failure is shown in the error box
// and logged; false then.
bool acmCalcCG(ClubDatabase& database, const GainsRun& run, GainsIdCounter& ids);

// acmRefreshCGTotal: the sum over printable rows of gain less loss, each to
// the penny, rounded to the penny.
double acmRefreshCGTotal(ClubDatabase& database);
// The page's total text: "0.00" followed by a space.
QString usrGainsTotalText(double total);

// The file of a share's write-up: "<folder>CGcalc-<year label>-<name>.rtf",
// the name kept to letters, digits and spaces.
QString usrCgWriteUpPath(const QString& cgFolder, const TaxPeriod& year, const QString& shareName);

// The settings of one row, as the page sets them.
void usrSetGainsPrint(int purchaseId, bool print);
void usrSetGainsShareType(int purchaseId, const QString& type);
