/*
 * Hands the main window to each part of the program in turn, so that each part can give the frame
 * the operations and child-window factories for its commands.
 */
#include "Windows.h"

#include "DialogCommands.h"
#include "ProgramReports.h"
#include "TfrmMain.h"
#include "clubtax/RegisterClubTax.h"
#include "competition/RegisterCompetition.h"
#include "import/RegisterImport.h"
#include "ledgers/RegisterLedgers.h"
#include "portfolio/RegisterAssets.h"
#include "units/RegisterMembers.h"
#include "units/RegisterSubscriptions.h"
#include "units/RegisterValuation.h"
#include "units/RegisterWithdrawals.h"
#include "utilities/RegisterBackUp.h"
#include "utilities/RegisterDebug.h"
#include "utilities/RegisterExport.h"
#include "utilities/RegisterUpgrades.h"

// A part's commands stay in the menu, disabled, until its registration call runs, so a part
// missing from this list shows only dead menu items and speed buttons.
void usrRegisterWindows(TfrmMain& mainWindow)
{
    usrRegisterDialogs(mainWindow);
    usrRegisterProgramReports(mainWindow);
    usrRegisterMembersWindow(mainWindow);
    usrRegisterSubscriptionsWindow(mainWindow);
    usrRegisterWithdrawalsWindow(mainWindow);
    usrRegisterAssetsWindow(mainWindow);
    usrRegisterValuation(mainWindow);
    usrRegisterClubTax(mainWindow);
    usrRegisterLedgerWindows(mainWindow);
    usrRegisterBackUp(mainWindow);
    usrRegisterCompetition(mainWindow);
    usrRegisterExport(mainWindow);
    usrRegisterUpgrades(mainWindow);
    usrRegisterDebugWindow(mainWindow);
    usrRegisterImport(mainWindow);
}
