#pragma once
// The figures of one subscription allocation, worked out from the listed
// members without touching a table.
//
// Each pending subscription buys units at the allocation unit value after the
// club's brokerage on purchases is taken off; the member's totals rise with
// it. The club's stored figures depend on rounding at exactly these steps,
// so every figure is rounded where the club's rule rounds it and nowhere else.
#include "ledgers/LedgerRequests.h"

#include <QString>
#include <vector>

// A listed member as the allocation reads him.
struct SubsMember {
    int id = 0;
    QString firstName;
    QString surname;
    double pendingPounds = 0;      // MEM_SUB_PENDING
    double unitsHeld = 0;          // MEM_TOT_UNITS_HELD
    double taxUnits = 0;           // MEM_TAX_UNITS
    double subsToDatePounds = 0;   // MEM_TOT_SUBS_TO_DATE
    double cashDuePounds = 0;      // MEM_CASH_DUE
    double cashRepaidPounds = 0;   // MEM_CASH_TOTAL_REPAID
};

// What the allocation makes of a member with a pending amount.
struct SubsMemberResult {
    int id = 0;
    QString initialAndSurname;
    double paidPounds = 0;          // the pending amount allocated
    double brokeragePounds = 0;
    double unitsIssued = 0;
    double unitsHeld = 0;
    double taxUnits = 0;
    double subsToDatePounds = 0;
    double unitsValuePounds = 0;
    double profitPounds = 0;
};

struct SubsAllocation {
    std::vector<SubsMemberResult> allocated;  // in list order
    int listedCount = 0;                      // members listed, allocated or not
    double totalPaidPounds = 0;               // round4 running total
    double totalUnitsIssued = 0;              // round2 running total
    double totalBrokeragePounds = 0;          // round2 running total
    QString history;                          // the line kept in "SUBSCRIPTIONS"
};

// The unit value subscriptions are allocated at: the stored one to the penny.
double usrSubsAllocationUnitValue(double storedPence);

// Works out the allocation of every listed member whose pending amount is
// not 0 (a negative one too: it takes units away). allocationPence is the
// allocation unit value, buyRateFraction the club's brokerage on purchases,
// unitValuePence the club's current unit value, which prices the holdings.
SubsAllocation usrComputeSubsAllocation(const std::vector<SubsMember>& listed, double allocationPence,
                                        double buyRateFraction, double unitValuePence);

// The ledger title of the allocation for the month: "Subs 04/05: J Smith"
// when one member was allocated (even when he is the only one listed),
// "Subs 04/05: All members" when every listed member was (an empty list
// included), otherwise "Subs 04/05: 3 members".
QString usrSubsLedgerTitle(const SubsAllocation& allocation, int month, int year);

// The entries, in posting order: one "IU" for the whole allocation (aggregate)
// or one per allocated member, then, when brokerage goes to the admin ledger
// and there was any, the "MI" and "EO" that move it there.
std::vector<LedgerRequest> usrSubsLedgerEntries(const SubsAllocation& allocation, int month, int year,
                                                bool aggregate, bool brokerageToAdmin);
