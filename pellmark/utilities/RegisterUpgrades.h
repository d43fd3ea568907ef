#pragma once
// Hands the Debug menu's "Upgrade Functions" to the main window.

class TfrmMain;

void usrRegisterUpgrades(TfrmMain& mainWindow);
