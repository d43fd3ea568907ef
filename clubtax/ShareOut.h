#pragma once
// Sharing a figure out among members so that the shares add up to it exactly.
//
// Each member's exact share of a figure is rarely a whole penny. Rounding
// every share on its own loses or invents pennies (three equal members of a
// club with £100.00 would declare £99.99 between them), so the figure is
// split by the largest-remainder method: every member first gets his exact
// share rounded down to the penny, then the pennies left over go one each to
// the members whose exact shares lost the most in that rounding down.
//
// Tie rule: when two remainders are equal, the penny goes to the member with
// the lower key (the callers pass MEMBER_ID), so the same member gets it in
// both programs, in every report and on every form, whatever order the
// members are listed in.
//
// A weight is a whole number of hundredths (tax units or percentages to 2
// places, which is how both are kept), so the arithmetic is exact and equal
// shares are found equal.

#include <QtGlobal>
#include <vector>

struct ShareWeight {
    qint64 key = 0;      // MEMBER_ID: decides ties
    qint64 weight = 0;   // hundredths; a negative weight counts as 0
};

// Pounds (rounded to the penny as every stored figure is) to whole pence,
// and back.
qint64 usrPence(double pounds);
double usrPounds(qint64 pence);
// A weight of 2 decimal places as whole hundredths.
qint64 usrHundredths(double value);

// totalPence split in proportion to the weights, in the order given. A
// negative total (a loss) is split as its size and every share negated. All
// weights 0: every share is 0.
std::vector<qint64> usrShareOutPence(qint64 totalPence, const std::vector<ShareWeight>& weights);

// The same for a figure in pounds; the shares in pounds.
std::vector<double> usrShareOutPounds(double pounds, const std::vector<ShareWeight>& weights);

// Percentages to 2 places in proportion to the weights, adding up to exactly
// 100.00 (all 0 when every weight is 0).
std::vector<double> usrSharePercentages(const std::vector<ShareWeight>& weights);

// A member of an apportionment: his percentage (2 places) and the exact
// share it was rounded from (his tax units, or the percentage itself when it
// was typed or restored from a profile).
struct ApportionedShare {
    qint64 key = 0;     // MEMBER_ID
    double percent = 0;
    double weight = 0;
};

// A club figure shared out among the members of an apportionment: the part
// their percentages cover (all of it when they total 100.00; 90 % of it when
// they total 90.00) split in proportion to their weights, to the penny. So a
// member's share never differs from figure x percent / 100 by more than a
// penny or so, and the shares add up exactly to the part covered.
std::vector<double> usrApportionPounds(double pounds, const std::vector<ApportionedShare>& members);

// The percentages' total in hundredths (10,000 for 100.00).
qint64 usrPercentTotalHundredths(const std::vector<ApportionedShare>& members);
