#pragma once
// Hands File > "Data Export" to the main window.

class TfrmMain;

void usrRegisterExport(TfrmMain& mainWindow);
