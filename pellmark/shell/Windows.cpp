#include "Windows.h"

#include "DialogCommands.h"
#include "ProgramReports.h"
#include "TfrmMain.h"
#include "clubtax/RegisterClubTax.h"
#include "competition/RegisterCompetition.h"
#include "portfolio/RegisterAssets.h"
#include "units/RegisterMembers.h"
#include "units/RegisterSubscriptions.h"
#include "units/RegisterValuation.h"

void usrRegisterWindows(TfrmMain& mainWindow)
{
    usrRegisterDialogs(mainWindow);
    usrRegisterProgramReports(mainWindow);
    usrRegisterMembersWindow(mainWindow);
    usrRegisterSubscriptionsWindow(mainWindow);
    usrRegisterAssetsWindow(mainWindow);
    usrRegisterValuation(mainWindow);
    usrRegisterClubTax(mainWindow);
    usrRegisterCompetition(mainWindow);
}
