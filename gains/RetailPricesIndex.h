#pragma once
// The index behind the indexation allowance: the monthly UK Retail Prices
// Index from March 1982 to April 1998, and the factor by which a cost grows
// between two dates.

#include <QDate>

// The index for a month; raises PellError for a month outside March 1982 to
// April 1998.
double usrRetailPricesIndex(int year, int month);

struct IndexFactor {
    double fromIndex = 0;  // the index of the "from" month
    double toIndex = 0;    // the index of the "to" month
    double factor = 0;     // (to - from) / from, to 3 decimals, never below 0
};

// The indexation factor from one date to another. A null "from" means March
// 1982, when indexation began. The factor is rounded to 3 decimals (halves to
// the even neighbour), as the published factor tables are. When the index
// fell between the two months no indexation is due, so a negative factor
// counts as 0. The same date twice gives 0 (and both indexes 0).
IndexFactor usrIndexFactor(const QDate& from, const QDate& to);
