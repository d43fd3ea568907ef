/*
 * Registers the two valuation commands with the main window: the valuation wizard and the unit
 * valuation report.
 */
#include "RegisterValuation.h"

#include "ClubDatabase.h"
#include "TfrmMain.h"
#include "TfrmRepMain.h"
#include "TfrmWizard.h"

void usrRevalueAssets(ClubDatabase& database, QWidget* parent)
{
    TfrmWizard wizard(database, parent);
    // exec blocks until the wizard closes.
    wizard.exec();
}

void usrRegisterValuation(TfrmMain& mainWindow)
{
    // Every open form is refreshed after the wizard closes, whatever its outcome.
    mainWindow.setHandler(Command::RevalueAssets, [&mainWindow] {
        usrRevalueAssets(hobb(), &mainWindow);
        // A saved valuation changes every member's and asset's figures.
        mainWindow.usrRefreshAllForms();
    });
    mainWindow.setHandler(Command::UnitValuationReport, [&mainWindow] { usrShowUnitValReport(&mainWindow); });
}
