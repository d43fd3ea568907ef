/*
 * Gives the main window the factories for the two ledger windows and the handlers for the two menu
 * reports. Each report handler asks for a period first, then builds the report, shows it, or
 * reports the failure itself.
 */
#include "ledgers/RegisterLedgers.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Texts.h"
#include "clubtax/TfrmHobbDate.h"
#include "ledgers/LedgerReport.h"
#include "ledgers/TfrmLedgerWindow.h"
#include "shell/ProgramReports.h"
#include "shell/TfrmMain.h"

namespace {

// The menu's report: the period asked for first, offered as the calendar
// year whatever the tax period is.
void usrLedgerMenuReport(TfrmMain& mainWindow, Ledger ledger)
{
    // The default period runs from 1 January to 31 December of the current calendar year.
    const int year = QDate::currentDate().year();
    TfrmHobbDate dialog(HobbDateUse::Report, QStringLiteral("Select Report Period"), QDate(year, 1, 1),
                        QDate(year, 12, 31), &mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    pell::report::ReportDocument document;
    try {
        BusyCursor busy;
        // The busy cursor lives only inside the try block, so it is gone before the warning box
        // appears.
        document = usrLedgerReport(hobb(), ledger, dialog.fromDate(), dialog.toDate());
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error creating report.") + pell::kLineBreak + e.message();
        usrShowWarning(text);
        usrWriteToLog(QStringLiteral("usrLedgerMenuReport ") + text);
        return;
    }
    usrShowProgramReport(std::move(document), &mainWindow);
}

}  // namespace

void usrRegisterLedgerWindows(TfrmMain& mainWindow)
{
    // Each call makes a new window on the shared hobb() database.
    mainWindow.registerChildWindow(WindowTag::DealingLedger, [] { return new TfrmHkpDtl(hobb()); });
    mainWindow.registerChildWindow(WindowTag::AdminLedger, [] { return new TfrmHkpAdmin(hobb()); });
    // The handlers capture the main window by reference, so they must not outlive it.
    mainWindow.setHandler(Command::DealingReport, [&mainWindow] { usrLedgerMenuReport(mainWindow, Ledger::Dealing); });
    mainWindow.setHandler(Command::AdminReport, [&mainWindow] { usrLedgerMenuReport(mainWindow, Ledger::Admin); });
}
