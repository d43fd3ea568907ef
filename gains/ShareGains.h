#pragma once
// The capital gains of one share: its whole history replayed through the UK
// share-matching rules of each era, giving one matched row per block of
// shares sold in the report tax year and, when asked, the calculation
// write-up. Pure: transactions in, rows and lines out; no table, no file, no
// widget. The table glue lives in the tax utility (GainsCalculation.h).
//
// The eras, by acquisition or disposal date:
//   - to 5 April 1982: the 1982 holding, rebased to its 1982 value;
//   - 6 April 1982 to 5 April 1998: the section 104 holding, indexed with the
//     1982 holding month by month up to April 1998;
//   - 6 April 1998 to 5 April 2008: each acquisition kept on its own;
//   - after 5 April 2008: one pool holding everything.
// From 6 April 1998 a day's disposals are one disposal and its acquisitions
// one acquisition. A disposal is matched first with the acquisition of its
// own day (the same-day rule, which comes before everything), then with what
// is left of acquisitions in the 30 days after it once their own day's
// disposal has been served (the bed-and-breakfast rule), earliest first and
// earlier disposals first, each at its own cost; then with earlier
// acquisitions, latest first (to 5 April 2008: post-1998 acquisitions one by
// one, then the section 104 holding, then the 1982 holding; after: the pool).
// A disposal up to 5 April 1998 takes earlier acquisitions only.

#include "Dates.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

struct ShareTransaction {
    int uniqueId = 0;   // SHH_UNIQUE_ID
    QDate date;
    char type = 'P';    // 'P', 'S', 'R', 'B', 'C' or 'D' (ignored)
    qint64 number = 0;  // shares bought or sold; new shares of a reorganisation (negative for a consolidation)
    double amount = 0;  // pounds: total cost of a purchase or rights issue, proceeds of a sale
    QString shareName;
};

struct GainsOptions {
    TaxPeriod reportYear;     // rows are given for sales in it, both days included
    bool indexation = true;   // the "Indexation" option
    bool writeUp = false;     // build the calculation write-up
};

// One matched block of a sale (a row of Gains without its id, print flag and
// share type, which the table glue gives it).
struct GainRow {
    int purchaseId = 0;  // SHH_UNIQUE_ID of the matched purchase
    QDate dateSold;
    QDate dateBought;
    QString shareName;
    qint64 number = 0;   // shares matched
    double nett = 0;     // proceeds, pounds
    double cost = 0;     // allowable cost after any indexation, pounds
    double gain = 0;     // nett - cost when not negative, else 0
    double loss = 0;     // cost - nett when positive, else 0
};

struct WriteUpLine {
    QString text;
    bool bold = false;
    bool red = false;  // a pool line after a transaction that pulled a future purchase in
    bool underline = false;
};

struct ShareGainsResult {
    QString shareName;                // of the last transaction read
    std::vector<GainRow> rows;        // in the order matched
    QStringList warnings;             // shown and logged; the calculation goes on
    QStringList logLines;             // logged only
    std::vector<WriteUpLine> writeUp; // empty unless asked for
};

// True when costs are indexed: the option is on and the report tax year ends
// before 1 January 2009, when indexation was abolished for every disposal.
bool usrIndexationApplies(const GainsOptions& options);

// Replays one share's history (any order: it is replayed by date, then by
// unique id). rebasePence is the share's value at 31 March 1982 in pence per
// share. Raises PellError with the text the treasurer is shown ("1982 rebase
// value must be set in Pellmark for this share", "No preceeding purchases
// found", "Error applying share reorganization: ...").
ShareGainsResult usrCalcShareGains(const std::vector<ShareTransaction>& history, double rebasePence,
                                   const GainsOptions& options);
