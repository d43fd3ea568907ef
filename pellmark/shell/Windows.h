#pragma once
// Hands the main window every child window and command that exists so far.
// Each part of the program adds its windows here as it is built; anything not
// listed stays in the menu, disabled.

class TfrmMain;

void usrRegisterWindows(TfrmMain& mainWindow);
