/*
 * Binds four Debug upgrade commands to the main window: each asks a yes/no question, runs its
 * upgrade on hobb() only when confirmed, then calls usrRefreshAllForms.
 */
#include "RegisterUpgrades.h"

#include "ClubDatabase.h"
#include "Messenger.h"
#include "TfrmMain.h"
#include "Upgrades.h"

void usrRegisterUpgrades(TfrmMain& mainWindow)
{
    // The run lambdas capture nothing, so they convert to this plain function pointer. Only the
    // question's pointer is captured, so it must be a string literal.
    const auto command = [&mainWindow](Command c, const char* question, void (*run)(ClubDatabase&)) {
        mainWindow.setHandler(c, [&mainWindow, question, run] {
            if (!usrConfirm(QString::fromLatin1(question)))
                return;
            run(hobb());
            mainWindow.usrRefreshAllForms();
        });
    };
    command(Command::DebugUpgradeAll, "Fire upgrade code ?", [](ClubDatabase& db) { usrUpgrade(db); });
    command(Command::DebugUpgrade4, "Call upgrade 4 code ?", [](ClubDatabase& db) { usrUpgrade4(db); });
    command(Command::DebugUpgrade4Indices, "Rename and de-dup index pairs ?",
            [](ClubDatabase& db) { usrUpgr4RenameAndDeDupIndices(db); });
    command(Command::DebugUpgrade9, "Execute upgrade 9 ?", [](ClubDatabase& db) { usrUpgrade9(db); });
}
