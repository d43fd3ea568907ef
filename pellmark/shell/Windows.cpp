#include "Windows.h"

#include "DialogCommands.h"
#include "TfrmMain.h"

void usrRegisterWindows(TfrmMain& mainWindow)
{
    usrRegisterDialogs(mainWindow);
}
