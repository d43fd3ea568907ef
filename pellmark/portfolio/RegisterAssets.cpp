/*
 * Registers the asset window's factory and two menu handlers with the main window. Both handlers
 * capture mainWindow by reference, so it must outlive them. The status update runs only once
 * confirmed, then refreshes the asset window.
 */
#include "portfolio/RegisterAssets.h"

#include "ClubDatabase.h"
#include "Messenger.h"
#include "portfolio/AssetReportCommands.h"
#include "portfolio/ShareStatus.h"
#include "portfolio/TfrmAssets.h"
#include "shell/ActionCodes.h"
#include "shell/TfrmMain.h"

void usrRegisterAssetsWindow(TfrmMain& mainWindow)
{
    mainWindow.registerChildWindow(WindowTag::Assets, [] { return new TfrmAssets(hobb()); });
    mainWindow.setHandler(Command::ClubDealingsReport, [&mainWindow] { usrClubDealingsReport(hobb(), &mainWindow); });
    mainWindow.setHandler(Command::DebugUpdateAllShares, [&mainWindow] {
        if (!usrConfirm(QStringLiteral("Update all asset status based on history ?")))
            return;
        usrUpdateSharesAfterImport(hobb());
        mainWindow.usrRefreshForm(WindowTag::Assets);
    });
}
