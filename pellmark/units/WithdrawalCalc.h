#pragma once
// The figures of a withdrawal, worked out from the listed members without
// touching a table.
//
// A member sells units back to the club at the sale unit value; the club
// keeps its brokerage on sales and the rest becomes cash due to him, paid
// out later as a repayment. The club's stored figures depend on rounding at
// exactly these steps, so every figure is rounded where the club's rule
// rounds it and nowhere else; the rules multiply pence by 0.01 rather than
// divide by 100, which can land on a different penny (103 units at 150.5p
// are 155.02, not 155.01).
#include "ledgers/LedgerRequests.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

// A listed member as the withdrawal reads him.
struct WithdrawalMember {
    int id = 0;
    QString firstName;
    QString surname;
    double unitsHeld = 0;          // MEM_TOT_UNITS_HELD
    double unitsToSell = 0;        // MEM_NUM_UNITS_TO_SELL
    double cashDuePounds = 0;      // MEM_CASH_DUE
    double cashRepaidPounds = 0;   // MEM_CASH_REPAID, typed for this repayment
    double totalRepaidPounds = 0;  // MEM_CASH_TOTAL_REPAID
};

// The net cash amounts the treasurer asked for through "Enter Cash Amount",
// by member id: the member is paid exactly this rather than his gross less
// brokerage, as long as his units to sell are still the ones worked out for it.
using CashAmounts = std::map<int, double>;

// What selling a number of units comes to, in pounds.
struct WithdrawalSale {
    double grossPounds = 0;
    double brokeragePounds = 0;
    double netPounds = 0;
};

// Gross, brokerage and net of selling the units at the sale unit value
// (pence) with the club's brokerage on sales (a fraction).
WithdrawalSale usrWithdrawalSale(double units, double salePence, double sellRateFraction);
// The same sale when the member asked for a net cash amount: he is paid that
// amount and the club keeps the rest of the gross, unrounded.
WithdrawalSale usrWithdrawalSaleForCash(double units, double salePence, double cashPounds);

// The units to sell for a net cash amount: from the estimate, stepped a
// hundredth of a unit at a time to the first number whose net is at least
// the amount. Each step is kept to the hundredth, as units are stored, so
// that what is stored is exactly the number whose net was checked; never
// more than the holding, so an amount that is exactly what the whole holding
// nets sells the whole holding. Nothing when the member's whole holding would
// not raise the amount. The unit value must be usable (see UnitValue.h);
// raises PellError if no number of units reaches the amount within a million
// steps (a sell rate of 100% or more).
std::optional<double> usrUnitsForNetCash(double cashPounds, double unitsHeld, double salePence,
                                         double sellRateFraction);

// One item of the ledger list: whose entry it is (initial and surname) and
// its amount as worked out, which is rounded to the penny when posted.
struct WithdrawalLedgerItem {
    QString name;
    double amountPounds = 0;
};

// What the sale makes of a member with units to sell.
struct WithdrawalSaleResult {
    int id = 0;
    double unitsSold = 0;
    WithdrawalSale sale;
    double cashDuePounds = 0;
    double unitsHeld = 0;
    double unitsValuePounds = 0;
};

struct WithdrawalAllocation {
    std::vector<WithdrawalSaleResult> sold;  // in list order
    double netTotalPounds = 0;               // plain sum, not rounded
    double unitsSold = 0;                    // round2 running total
    double brokeragePounds = 0;              // round2 running total
    std::vector<WithdrawalLedgerItem> ledger;  // each seller's brokerage
    QString history;                         // the line kept in "WITHDRAWALS_ALLOCATED"
};

// Works out the sale of every listed member whose units to sell are not 0.
// salePence is the sale unit value, sellRateFraction the club's brokerage on
// sales, unitValuePence the club's current unit value, which
// prices what he still holds. His profit to date is left for the next
// valuation to work out.
WithdrawalAllocation usrComputeWithdrawalAllocation(const std::vector<WithdrawalMember>& listed, double salePence,
                                                    double sellRateFraction, double unitValuePence,
                                                    const CashAmounts& cashAmounts);

// What a repayment makes of a member with cash repaid.
struct WithdrawalRepaymentResult {
    int id = 0;
    double repaidPounds = 0;
    double cashDuePounds = 0;      // may go below 0 when more is repaid than was due
    double totalRepaidPounds = 0;
};

struct WithdrawalRepayment {
    std::vector<WithdrawalRepaymentResult> repaid;  // in list order
    double totalPounds = 0;                         // plain sum, not rounded
    std::vector<WithdrawalLedgerItem> ledger;       // each amount repaid
    QString history;                                // the line kept in "WITHDRAWALS_REPAID"
};

WithdrawalRepayment usrComputeWithdrawalRepayment(const std::vector<WithdrawalMember>& listed);

// The ledger entries of a sale: for each seller whose brokerage comes to a
// penny or more, "EO" taking it from the dealing ledger and "MI" paying it
// into the admin ledger.
std::vector<LedgerRequest> usrWithdrawalSaleLedgerEntries(const std::vector<WithdrawalLedgerItem>& items);
// The ledger entries of a repayment: an "ER" for each member repaid.
std::vector<LedgerRequest> usrWithdrawalRepaymentLedgerEntries(const std::vector<WithdrawalLedgerItem>& items);
