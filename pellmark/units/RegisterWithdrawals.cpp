/*
 * Registers the Withdrawals child window with the main window, built on hobb() when opened.
 */
#include "units/RegisterWithdrawals.h"

#include "ClubDatabase.h"
#include "shell/ActionCodes.h"
#include "shell/TfrmMain.h"
#include "units/TfrmWithdrawals.h"

void usrRegisterWithdrawalsWindow(TfrmMain& mainWindow)
{
    mainWindow.registerChildWindow(WindowTag::Withdrawals, [] { return new TfrmWithdrawals(hobb()); });
}
