#include "DialogCommands.h"

#include "ActionCodes.h"
#include "ClubDatabase.h"
#include "Globals.h"
#include "TfrmMain.h"
#include "TfrmOptions.h"

bool usrOptions(TfrmMain& mainWindow, int pageCode)
{
    // A new dialog for every opening, gone when it closes.
    TfrmOptions dialog(hobb(), &mainWindow);
    if (!dialog.usrShow(pageCode))
        return false;
    usrReadGlobals(hobb());
    mainWindow.usrRefreshAllForms();
    return true;
}

void usrRegisterDialogs(TfrmMain& mainWindow)
{
    const std::pair<Command, ActionCode> pages[] = {
        {Command::ClubBrokerage, ActionCode::OptionsClubBrokerage},
        {Command::MidPriceAdjustment, ActionCode::OptionsMidPriceAdjustment},
        {Command::AggregateSubscriptions, ActionCode::OptionsAggregateSubscriptions},
    };
    for (const auto& [command, page] : pages) {
        const int pageCode = int(page);
        mainWindow.setHandler(command, [&mainWindow, pageCode] { usrOptions(mainWindow, pageCode); });
    }
}
