#include "Windows.h"

#include "TfrmMain.h"

void usrRegisterWindows(TfrmMain& mainWindow)
{
    (void)mainWindow;
}
