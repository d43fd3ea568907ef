#pragma once
// Hands the main window the two ledger windows (Accounts > "&Dealing Ledger"
// and "&Admin Ledger", with their speed buttons) and the two ledger reports
// of the menu, which first ask for the period.

class TfrmMain;

void usrRegisterLedgerWindows(TfrmMain& mainWindow);
