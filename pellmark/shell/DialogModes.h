#pragma once
// What the shared dialogs are asked to show. Each dialog has its own list,
// so a mode meant for one dialog cannot be handed to another; the numbers
// are the ones the windows have always passed.

// The text input dialog (TfrmInput): the one line it asks for.
enum class InputMode : int {
    NewShareName = 26,               // "Enter New Share Name"
    ChangeShareName = 27,            // "Change Selected Share Name"
    UnitValueForSubscriptions = 44,  // "Enter Unit Value For Subs"
    UnitValueForWithdrawals = 45,    // "Enter Unit Value For Withdrawals"
};

// The options dialog (TfrmOptions): the page it opens on, one for each of
// the Utilities menu's option commands.
enum class OptionsPage : int {
    ClubBrokerage = 40,
    MidPriceAdjustment = 41,
    AggregateSubscriptions = 42,
    ClubName = 43,
};
