/*
 * Registers the Subscriptions child window with the main window, built on hobb().
 */
#include "units/RegisterSubscriptions.h"

#include "ClubDatabase.h"
#include "shell/ActionCodes.h"
#include "shell/TfrmMain.h"
#include "units/TfrmSubs.h"

void usrRegisterSubscriptionsWindow(TfrmMain& mainWindow)
{
    mainWindow.registerChildWindow(WindowTag::Subscriptions, [] { return new TfrmSubs(hobb()); });
}
