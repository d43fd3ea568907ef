#pragma once
// The program's action codes and window tags.
//
// Action codes name the main window's commands that open a child window or
// turn it to a page, and the commands a child window carries out itself (the
// asset and member actions). The numbers are the ones the menus and windows
// have always exchanged, so a code keeps its value for good. The shared
// dialogs' modes (DialogModes.h, and the text window's kinds in Messenger.h)
// and the ledgers' entry kinds (ledgers/LedgerEntryKind.h) are enumerations
// of their own: a code meant for one can no longer be handed to another.
//
// Window tags are a second, separate numbering: every child window carries
// the tag of its kind, and refreshes and action dispatch find windows by it.

enum class ActionCode : int {
    // Open a child window.
    ShowMembers = 24,
    ShowAssets = 25,
    ShowWithdrawals = 28,
    ShowSubscriptions = 29,

    // Asset window actions.
    NewInvestment = 30,
    AddToInvestment = 31,
    SellInvestment = 32,
    EnterDividend = 33,
    DeleteInvestment = 37,

    // Members window actions.
    NewMember = 38,
    DeleteMember = 39,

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
