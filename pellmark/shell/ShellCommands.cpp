#include "ShellCommands.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Registry.h"
#include "Startup.h"
#include "TableOps.h"
#include "TfrmMain.h"

namespace {

// Runs a data operation started from the menu; a failure is shown and logged.
template <typename Fn>
void reported(const QString& routine, Fn&& fn)
{
    try {
        fn();
    } catch (const PellError& e) {
        usrShowWarning(e.message());
        usrWriteToLog(routine + QStringLiteral(" - ") + e.message());
    }
}

}  // namespace

void usrWireShellCommands(TfrmMain& w)
{
    w.setHandler(Command::DebugClearData, [] {
        if (usrConfirm(QStringLiteral("Empty ALL database files?")))
            reported(QStringLiteral("usrClearAllTables"), [] { usrClearAllTables(hobb()); });
    });
    w.setHandler(Command::DebugClearErrorLog, [] { usrClearErrorLog(); });
    w.setHandler(Command::DebugNewInstallNotImported, [] {
        if (usrConfirm(QStringLiteral(
                "Run new installation update code as if not imported (clears files, inits globals) ?")))
            reported(QStringLiteral("usrNewInstallation"), [] { usrNewInstallation(hobb()); });
    });
    // The question promises that no file is cleared, so this runs only the
    // parts of the new-installation step that keep the club's data: the flag
    // is cleared and the date format checked.
    w.setHandler(Command::DebugNewInstallImported, [] {
        if (!usrConfirm(QStringLiteral("Run new installation update code as if imported (won't clear files) ?")))
            return;
        registryValues().newInst = false;
        regWriteBool(false, reg::kNewInst);
        usrCheckDateFormat();
    });
    w.setHandler(Command::DebugReadRegistry, [] {
        if (usrConfirm(QStringLiteral("Read ALL registry keys and update global reg vars ?")))
            regReadAll();
    });
    w.setHandler(Command::DebugCheckDateSettings, [] { usrCheckDateFormat(); });
}
