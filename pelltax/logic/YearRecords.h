#pragma once
// The club's records of the applied report tax year as the pages show them:
// the dividends and interest entries (with the treasurer's classification)
// and a digest of the share transactions the gains were worked out from.
//
// The main program may add, change or delete records at any moment. The
// Dividends and Interest pages show the records read when the year was
// applied (or last re-read), and the forms print exactly those figures: a
// dividend added meanwhile must not reach a certificate without having been
// shown and classified. Before printing, the records are read again and any
// difference is put to the treasurer.

#include "Dates.h"
#include "Income.h"

#include <QByteArray>
#include <QString>
#include <vector>

class ClubDatabase;

struct YearRecords {
    std::vector<DividendRow> dividends;
    std::vector<InterestRow> interest;
    // Every share transaction up to the year's end other than dividends
    // (sales and the acquisitions they are matched with): a digest only.
    QByteArray shareTransactions;
};

// Reads the year's records now. Raises PellError.
YearRecords usrReadYearRecords(ClubDatabase& database, const TaxPeriod& year);

// The treasurer's classification read again from the settings file for the
// records held, so that a choice made on a page counts at once.
void usrRereadClassification(YearRecords& records);

// What differs between the records held and the tables now, as a list for a
// message ("dividends", "interest", "share transactions"); empty when the
// tables hold the same records. Classification is not compared.
QString usrYearRecordsChange(const YearRecords& held, const YearRecords& now);

// The dividend and interest totals of the records held (Income.h's sums).
// Raise PellError for a tax deducted that is no number.
DividendTotals usrHeldDividendTotals(const YearRecords& records);
InterestTotals usrHeldInterestTotals(const YearRecords& records);
