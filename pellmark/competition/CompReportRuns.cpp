/*
 * Produces the competition reports. Each show function reads the data, lays it out into a
 * ReportDocument and hands it to the preview window. Each command function first asks the user
 * through a TfrmCompNew dialog and returns quietly on cancel. Reading and layout sit in try
 * blocks, so a PellError is shown and logged, and no preview opens.
 */
#include "competition/CompReportRuns.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Texts.h"
#include "competition/CompResultsData.h"
#include "competition/CompetitionReports.h"
#include "competition/CompetitionShares.h"
#include "competition/CompetitionState.h"
#include "competition/TfrmCompNew.h"
#include "shell/ProgramReports.h"

namespace {

void reportFailure(const char* routine, const QString& what, const PellError& e)
{
    // Builds the message as the caller's description, a line break and the error text; the log
    // line puts the routine name first.
    const QString text = what + pell::kLineBreak + e.message();
    usrShowWarning(text);
    usrWriteToLog(QLatin1String(routine) + QLatin1Char(' ') + text);
}

}  // namespace

void usrShowCompResults(ClubDatabase& database, int month, QWidget* parent)
{
    pell::report::ReportDocument document;
    try {
        // The busy cursor lives only inside the try block, so it is gone before the warning or the
        // preview appears.
        const BusyCursor busy;
        document = usrLayoutCompResults(usrReadCompResults(database, month));
    } catch (const PellError& e) {
        reportFailure("usrShowCompResults", QStringLiteral("Error producing competition results."), e);
        return;
    }
    usrShowProgramReport(std::move(document), parent);
}

void usrShowCompEntryForm(ClubDatabase& database, const CompEntryFormOptions& options, QWidget* parent)
{
    pell::report::ReportDocument document;
    try {
        document = usrLayoutCompEntryForm(usrReadCompEntryForm(database), options);
    } catch (const PellError& e) {
        reportFailure("usrShowCompEntryForm", QStringLiteral("Error producing competition entry form."), e);
        return;
    }
    usrShowProgramReport(std::move(document), parent);
}

void usrCompResultsCommand(ClubDatabase& database, QWidget* parent)
{
    try {
        // Called first with MonthOfLastPrice, after which the dialog is preset from the state's
        // reportMonth; if it fails, the error goes to usrReportUntrapped and no dialog opens.
        usrCompMonthUtil(database, CompMonthQuery::MonthOfLastPrice);
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
        return;
    }
    int month = usrCompState().reportMonth;
    // month is passed in and out: the dialog starts from it and writes the choice back; false
    // means the user cancelled.
    if (!TfrmCompNew::askResultsMonth(parent, month))
        return;
    usrShowCompResults(database, month, parent);
}

void usrCompEntryFormCommand(ClubDatabase& database, QWidget* parent)
{
    CompEntryFormOptions options;
    // The dialog fills the three option fields in place, starting from what a default
    // CompEntryFormOptions holds.
    if (!TfrmCompNew::askEntryForm(parent, options.entryLines, options.entryFee, options.closingDate))
        return;
    usrShowCompEntryForm(database, options, parent);
}
