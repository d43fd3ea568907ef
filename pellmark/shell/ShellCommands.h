#pragma once
// The main window's own commands that work on the club's data: clearing the
// tables and the log, the new-installation step, the registry re-read and
// the date-format check of the Debug menu.

class TfrmMain;

void usrWireShellCommands(TfrmMain& mainWindow);
