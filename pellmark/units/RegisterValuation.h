#pragma once
// Hands the main window the valuation: Assets > "&Revalue Assets" (the
// wizard, which the frame refuses while a child window is open) and
// Assets > "&Unit Valuation Report" (the report of the last saved valuation).

class ClubDatabase;
class QWidget;
class TfrmMain;

// Runs the valuation wizard until it closes.
void usrRevalueAssets(ClubDatabase& database, QWidget* parent);

void usrRegisterValuation(TfrmMain& mainWindow);
