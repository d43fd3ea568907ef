#pragma once
// The program's action codes and window tags.
//
// One numeric enumeration names the program's commands, the pages a window is
// asked to open on, the modes of the shared dialogs and the kinds of ledger
// entry that other parts post. The numbers are the ones the menus, windows
// and dialogs have always exchanged, so a code keeps its value for good; a
// value may serve twice where a window and a dialog read it in different
// places (28 opens the Withdrawals window and also asks the text window for
// its summary page).
//
// Window tags are a second, separate numbering: every child window carries
// the tag of its kind, and refreshes and action dispatch find windows by it.

enum class ActionCode : int {
    // The text window's reading page (long text).
    TextReadingPage = 20,

    // Open a child window.
    ShowMembers = 24,
    ShowAssets = 25,
    ShowWithdrawals = 28,
    ShowSubscriptions = 29,

    // Text input dialog: naming a share.
    NewShareName = 26,
    ChangeShareName = 27,

    // Asset window actions.
    NewInvestment = 30,
    AddToInvestment = 31,
    SellInvestment = 32,
    EnterDividend = 33,
    DeleteInvestment = 37,

    // Members window actions.
    NewMember = 38,
    DeleteMember = 39,

    // Options dialog pages.
    OptionsClubBrokerage = 40,
    OptionsMidPriceAdjustment = 41,
    OptionsAggregateSubscriptions = 42,

    // Text input dialog: the unit value used by an allocation.
    UnitValueForSubscriptions = 44,
    UnitValueForWithdrawals = 45,

    // Competition window pages: "Enter &Prices", "&Shares + SPs",
    // "Competitor &Entries".
    CompetitionPrices = 57,
    CompetitionShares = 58,
    CompetitionEntries = 59,

    // Dealing ledger window: open it (on its income page when newly
    // created), or open it on a given page.
    ShowDealingLedger = 67,
    DealingLedgerIncome = 68,
    DealingLedgerExpenditure = 69,
    DealingLedgerSummary = 70,

    // Admin ledger window, likewise.
    ShowAdminLedger = 81,
    AdminLedgerIncome = 82,
    AdminLedgerExpenditure = 83,
    AdminLedgerSummary = 84,

    ShowTaxLiability = 93,

    // Ledger entry kinds: the entry a caller asks the ledgers to post (see
    // ledgers/LedgerTypes.h for each kind's type code and column).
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

enum class WindowTag : int {
    Members = 10,
    Assets = 20,
    Subscriptions = 30,
    Withdrawals = 40,
    Competition = 60,
    MainWindow = 70,
    TaxLiability = 100,
    DealingLedger = 110,
    AdminLedger = 120,
};
