#pragma once
// The entry a caller asks the ledgers to post: one kind per type of entry of
// the two ledgers (see LedgerTypes.h for each kind's type code and column),
// and two kinds for share reorganisations that move no cash.
//
// The kinds keep the numbers they have always had, so that a kind handed
// over as a number still means the same entry.

enum class LedgerEntryKind : int {
    // Dealing ledger.
    DealingSale = 101,
    DealingDividend = 102,
    DealingInterest = 103,
    DealingSubscriptions = 104,
    DealingOtherIncome = 105,
    DealingStartBalance = 106,
    DealingPurchase = 107,
    DealingRepayment = 108,
    DealingOtherExpenditure = 109,

    // Admin ledger.
    AdminMembers = 111,
    AdminBank = 112,
    AdminOtherIncome = 113,
    AdminStartBalance = 114,
    AdminPostPhone = 115,
    AdminStatPrint = 116,
    AdminOtherExpenditure = 117,

    // Share reorganisations that move no cash: asked for like the others so
    // that share transactions can treat every kind alike, and never posted.
    SplitConsolidation = 121,
    BonusIssue = 122,
};
