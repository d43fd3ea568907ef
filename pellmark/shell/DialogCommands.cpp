/*
 * Wires the option and set-up commands to the main window. Each option command opens the options
 * dialog on its page, and a confirmed dialog re-reads Globals and refreshes every window. The club
 * set-up is offered at most once per run, through the same command the menu uses.
 */
#include "DialogCommands.h"

#include "ClubDatabase.h"
#include "Globals.h"
#include "TfrmMain.h"
#include "Startup.h"
#include "TfrmClubSetUp.h"
#include "TfrmOptions.h"

#include <QAction>
#include <QTimer>
#include <utility>

bool usrOptions(TfrmMain& mainWindow, OptionsPage page)
{
    // A new dialog for every opening, gone when it closes.
    TfrmOptions dialog(hobb(), &mainWindow);
    if (!dialog.usrShow(page))
        return false;
    // Globals is re-read before the refresh so each window redraws with the confirmed values; a
    // cancelled dialog changes neither.
    usrReadGlobals(hobb());
    mainWindow.usrRefreshAllForms();
    return true;
}

void usrRegisterDialogs(TfrmMain& mainWindow)
{
    const std::pair<Command, OptionsPage> pages[] = {
        {Command::ClubName, OptionsPage::ClubName},
        {Command::ClubBrokerage, OptionsPage::ClubBrokerage},
        {Command::MidPriceAdjustment, OptionsPage::MidPriceAdjustment},
        {Command::AggregateSubscriptions, OptionsPage::AggregateSubscriptions},
    };
    for (const auto& [command, page] : pages)
        mainWindow.setHandler(command, [&mainWindow, page] { usrOptions(mainWindow, page); });
    mainWindow.setHandler(Command::ClubSetUp, [&mainWindow] {
        if (usrClubSetUp(hobb(), &mainWindow))
            mainWindow.usrRefreshAllForms();
    });
}

void usrOfferClubSetUp(TfrmMain& mainWindow)
{
    // std::exchange clears the flag while reading it, so a second call in the same run offers
    // nothing.
    if (!std::exchange(startupState().offerClubSetUp, false))
        return;
    // Once the frame is up, so the set-up shows over it rather than before it.
    QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.action(Command::ClubSetUp)->trigger(); });
}
