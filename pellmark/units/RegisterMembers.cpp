/*
 * Registers the Members child window, built on hobb() each time it opens.
 */
#include "RegisterMembers.h"

#include "ActionCodes.h"
#include "ClubDatabase.h"
#include "TfrmMain.h"
#include "TfrmMembers.h"

void usrRegisterMembersWindow(TfrmMain& mainWindow)
{
    mainWindow.registerChildWindow(WindowTag::Members, [] { return new TfrmMembers(hobb()); });
}
