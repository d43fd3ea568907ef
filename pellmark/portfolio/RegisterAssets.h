#pragma once
// Hands the main window the asset window (Assets > "&Asset Details") and the
// Debug menu's "Update All Shares".

class TfrmMain;

void usrRegisterAssetsWindow(TfrmMain& mainWindow);
