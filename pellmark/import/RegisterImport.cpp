#include "RegisterImport.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "TfrmImport.h"
#include "TfrmMain.h"

void usrRegisterImport(TfrmMain& mainWindow)
{
    // Refused while any window is open (TfrmMain::noChildWindowGuard), as
    // backup and restore are: the import replaces every table.
    mainWindow.setHandler(Command::ImportOldClub, [&mainWindow] {
        try {
            TfrmImport dialog(hobb(), &mainWindow);
            dialog.exec();
        } catch (const PellError& e) {
            const QString text = QStringLiteral("Error importing old club data : %1").arg(e.message());
            usrWriteToLog(text);
            usrShowError(text);
        }
        mainWindow.usrRefreshAllForms();  // every figure may have changed
    });
}
