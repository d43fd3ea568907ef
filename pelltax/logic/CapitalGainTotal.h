#pragma once
// The club's capital gain for the year as the members' shares use it: the
// Capital Gains page's total over the rows of the Gains table marked for
// printing. Read here straight from the table, so the member shares need
// nothing of the gains calculation but its stored rows.

class ClubDatabase;

// Sum over rows with GAINS_PRINT of (gain rounded to 2 places) - (loss
// rounded to 2 places), rounded to 2 places. Raises PellError.
double usrPrintableGainsTotal(ClubDatabase& database);
