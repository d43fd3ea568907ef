#pragma once
// Hands Utilities > "Import Old Club Data..." to the main window.

class TfrmMain;

void usrRegisterImport(TfrmMain& mainWindow);
