#pragma once
// Hands the main window the asset window (Assets > "&Asset Details"), the
// dealings report (Assets > "Club Dealings Report") and the Debug menu's
// "Update All Shares".

class TfrmMain;

void usrRegisterAssetsWindow(TfrmMain& mainWindow);
