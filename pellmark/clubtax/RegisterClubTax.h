#pragma once
// Hands the frame the club tax commands: Debug > Functions > "Set Last
// Allocation Date".

class TfrmMain;

void usrRegisterClubTax(TfrmMain& mainWindow);
