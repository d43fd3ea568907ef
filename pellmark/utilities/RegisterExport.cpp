/*
 * Binds the data-export command to a modal export dialog opened on hobb().
 */
#include "RegisterExport.h"

#include "ClubDatabase.h"
#include "TfrmExport.h"
#include "TfrmMain.h"

void usrRegisterExport(TfrmMain& mainWindow)
{
    mainWindow.setHandler(Command::DataExport, [&mainWindow] {
        TfrmExport dialog(hobb(), &mainWindow);
        dialog.exec();
    });
}
