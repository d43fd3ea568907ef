#pragma once
// Hands Debug > "Logs and Utilities" to the main window.

class TfrmMain;

void usrRegisterDebugWindow(TfrmMain& mainWindow);
