#pragma once
// Hands the main window the Members window (Members > "&Member Details").

class TfrmMain;

void usrRegisterMembersWindow(TfrmMain& mainWindow);
