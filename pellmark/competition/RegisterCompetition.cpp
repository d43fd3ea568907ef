/*
 * Registers the competition window's factory and the handlers for the results, entry-form and
 * new-competition commands with the main window, passing each the result of hobb().
 */
#include "competition/RegisterCompetition.h"

#include "ClubDatabase.h"
#include "competition/CompReportRuns.h"
#include "competition/CompetitionEntries.h"
#include "competition/TfrmCompDtl.h"
#include "shell/ActionCodes.h"
#include "shell/TfrmMain.h"

void usrRegisterCompetition(TfrmMain& mainWindow)
{
    // Called for each new window, which gets a fresh TfrmCompDtl.
    mainWindow.registerChildWindow(WindowTag::Competition, [] { return new TfrmCompDtl(hobb()); });
    // Captures mainWindow by reference, so the main window must outlive the handlers it holds.
    mainWindow.setHandler(Command::CompetitionResults, [&mainWindow] { usrCompResultsCommand(hobb(), &mainWindow); });
    mainWindow.setHandler(Command::CompetitionEntryForms, [&mainWindow] { usrCompEntryFormCommand(hobb(), &mainWindow); });
    // Refused by the frame while any window is open.
    mainWindow.setHandler(Command::CompetitionNew, [] { usrNewCompetition(hobb()); });
}
