#pragma once
// Hands the backup, restore and table repair commands to the main window.

class TfrmMain;

void usrRegisterBackUp(TfrmMain& mainWindow);
