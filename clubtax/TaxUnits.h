#pragma once
// Members' month-weighted tax units and their share of the club's liability.
//
// Each member is taxed on the club's gains and income in proportion to the
// units he held, month by month, over the tax period. At every subscription
// allocation the months since the last one are credited (units held x months)
// into MEM_TAX_UNITS; the percentages are each member's share of the total.
// Months count whole: a period ending 5 April counts April.

#include "Filter.h"

#include <QDate>
#include <vector>

class ClubDatabase;
class TableTransaction;

// Calendar months from the month of later back to the month of earlier,
// days ignored: 1 March and 31 January are 2 apart, 31 January and 1 March
// -2. Raises PellError "usrTaxMonthsBetweenDates overflow limit reached."
// beyond 20,000 months either way.
int usrTaxMonthsBetweenDates(const QDate& later, const QDate& earlier);

// Whether the month is not after the month the tax period ends in; false
// when no period is set. Re-reads Globals first.
bool usrTaxMonthInPeriod(ClubDatabase& database, int month, int year);

// Records the month as the last allocation counted into the tax units when
// it is later than the recorded one, or always when forced. Re-reads Globals
// first. Failures are logged and raised.
void usrUpdateLastAllocationDate(ClubDatabase& database, bool force, int month, int year);

// Credits every member with his units held times the months from the last
// allocation to this one (fewer for a member who joined since), then records
// this month as the last allocation. Members and Globals change together or
// not at all. A month before the recorded one does nothing. Failures are
// shown, logged and raised.
void usrTaxUpdateMemberMonthUnits(ClubDatabase& database, int month, int year);

// Recomputes every member's MEM_TAX_LIAB_PERCENT from the tax units. A
// failure is shown and logged; true when the percentages were stored.
bool usrUpdateTaxPercentages(ClubDatabase& database);

// A member's percentage as stored, and the tax units it was worked out from.
struct MemberTaxPercent {
    qint64 memberId = 0;
    double percent = 0;   // MEM_TAX_LIAB_PERCENT, 2 places
    double taxUnits = 0;  // MEM_TAX_UNITS rounded to 2 places
};

// The same within a transaction that writes Members; raises PellError. With
// a filter, only the members it picks share the total (the tax utility's
// members of the report year); the others are left as they are. The
// percentages are the members' tax units shared out by the largest
// remainder (ShareOut.h), so they add up to exactly 100.00. Gives what it
// stored, one entry per member picked.
std::vector<MemberTaxPercent> usrStoreTaxPercentages(TableTransaction& transaction,
                                                     const Filter& members = Filter());
