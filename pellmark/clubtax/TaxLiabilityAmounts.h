#pragma once
// Each member's part of the club's taxable gains and income for the tax
// period, as the tax liability window works it out: the club's four totals
// (gains, dividends, tax credits, interest) shared out by the members' tax
// liability percentages and stored on the members, in pounds.
//
// Only the members the window lists take part: those with tax units, those
// still in the club and those who left but still hold units. Opening the
// window clears everybody's amounts first, so a member outside the list
// keeps none.

#include "Filter.h"

#include <QDate>
#include <vector>

class ClubDatabase;

struct ClubTaxTotals {
    double gains = 0;       // pounds
    double dividends = 0;
    double taxCredits = 0;
    double interest = 0;
};

struct MemberTaxAmounts {
    double gains = 0;  // MEM_TAX_LIAB_AMOUNT, pounds
    double dividends = 0;   // MEM_TAX_LIAB_DIV
    double taxCredits = 0;  // MEM_TAX_LIAB_CREDIT
    double interest = 0;    // MEM_TAX_LIAB_OTHER
};

// "(MEM_TAX_UNITS > 0) or ((MEM_LEFT = FALSE) or (MEM_TOT_UNITS_HELD > 0))".
Filter usrTaxLiabilityMemberFilter();

// A listed member as the amounts are shared out among them.
struct MemberTaxWeight {
    qint64 memberId = 0;
    double taxUnits = 0;  // MEM_TAX_UNITS: the member's exact share
};

// Every listed member's part of each club total (rounded to 2 places): the
// total shared out in proportion to the members' tax units by the largest
// remainder (ShareOut.h), so each column adds up to the club's total to the
// penny. With no tax units at all every part is 0.
std::vector<MemberTaxAmounts> usrMembersTaxAmounts(const std::vector<MemberTaxWeight>& members,
                                                   const ClubTaxTotals& club);

// Sets the four amounts of every member, listed or not, to 0. Raises PellError.
void usrTaxClearLiabAmounts(ClubDatabase& database);

// The club's totals for the tax period start..end: gains, dividends and tax
// credits from the share history, interest from the dealing ledger. With no
// share transactions at all nothing is read and the totals keep their
// values. A failure shows "Error calculating liability amounts - " with the
// error, is logged, and leaves the totals as they were.
void usrTaxUpdateAmounts(ClubDatabase& database, const QDate& start, const QDate& end, ClubTaxTotals& totals);

// Stores every listed member's part of the club's totals. A failure shows
// "Error calculating liabilities - ", a line break and the error, and is
// logged; false then.
bool usrTaxCalcLiabAmounts(ClubDatabase& database, const ClubTaxTotals& totals);
