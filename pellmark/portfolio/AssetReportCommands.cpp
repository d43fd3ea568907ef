/*
 * Starts the portfolio reports. Each entry point gives showReport a lambda that reads the data and
 * lays it out; showReport runs the lambda under a busy cursor and passes the finished document to
 * the program's report preview. A PellError thrown while reading or laying out ends the report
 * with a warning and a log line that starts with the entry point's name. The dealings report first
 * asks for a period and then checks that ShrHist has any rows.
 */
#include "portfolio/AssetReportCommands.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Texts.h"
#include "clubtax/TfrmHobbDate.h"
#include "portfolio/AssetReports.h"
#include "shell/ProgramReports.h"

#include <functional>

namespace {

// Reads and lays the report out under the hourglass, then shows it; a table
// that cannot be read is reported and logged, and no report is shown.
void showReport(const char* where, const std::function<pell::report::ReportDocument()>& make, QWidget* parent)
{
    // Declared outside the try so the document outlives it; the BusyCursor lives only inside the
    // try.
    pell::report::ReportDocument document;
    try {
        BusyCursor busy;
        document = make();
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error creating report.") + pell::kLineBreak + e.message();
        usrShowWarning(text);
        // The log line starts with the caller's name, for example "usrShowAllAssetsReport Error
        // creating report." followed by the line break and the error message.
        usrWriteToLog(QString::fromLatin1(where) + QLatin1Char(' ') + text);
        return;
    }
    usrShowProgramReport(std::move(document), parent);
}

}  // namespace

void usrShowSingleAssetReport(ClubDatabase& database, int shareId, QWidget* parent)
{
    // database is captured by reference; this is sound because showReport calls the lambda before
    // it returns.
    showReport("usrShowSingleAssetReport",
               [&database, shareId] { return usrLayoutSingleAsset(usrReadSingleAsset(database, shareId)); }, parent);
}

void usrShowAllAssetsReport(ClubDatabase& database, bool currentOnly, QWidget* parent)
{
    showReport("usrShowAllAssetsReport",
               [&database, currentOnly] { return usrLayoutAllAssets(usrReadAllAssets(database, currentOnly)); },
               parent);
}

void usrClubDealingsReport(ClubDatabase& database, QWidget* parent, const QDate& today)
{
    TfrmHobbDate dialog(HobbDateUse::Report, QStringLiteral("Select Report Period"), usrDealingsPeriodStart(today),
                        today, parent);
    // Cancelling the dialog ends the command before the database is touched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool any = false;
    try {
        // This check runs outside showReport, so if it fails the user is warned but nothing is
        // written to the log.
        any = usrHasShareTransactions(database);
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error creating report.") + pell::kLineBreak + e.message());
        return;
    }
    // The check looks at the whole table, not at the chosen dates.
    if (!any) {
        usrShowInfo(QStringLiteral("No entries for period."));
        return;
    }
    // Copied into the lambda by value; usrReadClubDealings accepts the two dates in either order.
    const QDate from = dialog.fromDate();
    const QDate to = dialog.toDate();
    showReport("usrClubDealingsReport",
               [&database, from, to] { return usrLayoutClubDealings(usrReadClubDealings(database, from, to)); },
               parent);
}
