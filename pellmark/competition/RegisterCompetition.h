#pragma once
// Hands the main window the competition window (Competition > "Enter
// &Prices", "&Shares + SPs", "Competitor &Entries"), the results report and
// entry form commands, and "&New Competition".

class TfrmMain;

void usrRegisterCompetition(TfrmMain& mainWindow);
