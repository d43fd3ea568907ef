#pragma once
// Hands the frame the club tax commands: Debug > Functions > "Set Last
// Allocation Date", and the "Member Tax Liability" window.

class TfrmMain;

void usrRegisterClubTax(TfrmMain& mainWindow);
