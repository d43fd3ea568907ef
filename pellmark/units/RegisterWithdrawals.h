#pragma once
class TfrmMain;

// Hands the Withdrawals window to the frame.
void usrRegisterWithdrawalsWindow(TfrmMain& mainWindow);
