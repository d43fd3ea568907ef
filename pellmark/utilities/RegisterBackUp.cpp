/*
 * Binds the main window's backup, restore and table repair commands to their handlers.
 */
#include "RegisterBackUp.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "TableCheck.h"
#include "TfrmBackUp.h"
#include "TfrmMain.h"

namespace {

void usrBackupOrRestore(TfrmMain& mainWindow, BackupMode mode)
{
    const bool backup = mode == BackupMode::Backup;
    try {
        TfrmBackUp dialog(hobb(), mode, &mainWindow);
        // A declined initialisation returns here, so no refresh follows it; a caught error, by
        // contrast, still lets a restore refresh.
        if (!dialog.usrInitialise())
            return;
        // exec() blocks until the dialog closes, so the refresh below sees the restore's result.
        dialog.exec();
    } catch (const PellError& e) {
        const QString text = (backup ? QStringLiteral("Error initializing backup : %1")
                                     : QStringLiteral("Error initializing restore : %1"))
                                 .arg(e.message());
        usrWriteToLog(text);
        usrShowError(text);
    }
    if (!backup)
        mainWindow.usrRefreshAllForms();  // every figure may have changed
}

}  // namespace

void usrRegisterBackUp(TfrmMain& mainWindow)
{
    // The handlers hold a reference to the main window, which must outlive them.
    mainWindow.setHandler(Command::BackupData, [&mainWindow] { usrBackupOrRestore(mainWindow, BackupMode::Backup); });
    mainWindow.setHandler(Command::RestoreData, [&mainWindow] { usrBackupOrRestore(mainWindow, BackupMode::Restore); });
    mainWindow.setHandler(Command::DebugTableRepair, [] { usrTableRepairCommand(hobb()); });
}
