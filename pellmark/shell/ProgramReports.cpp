/*
 * Keeps one static preview session and reloads it from programSettings on each request, so every
 * preview starts from the current settings. After a preview or a file open returns, remember
 * copies the session's changes back.
 */
#include "ProgramReports.h"

#include "Folders.h"
#include "PreviewServices.h"
#include "PreviewWindow.h"
#include "ProgramSettings.h"
#include "ReportFileActions.h"
#include "TfrmMain.h"

#include <QAction>

namespace {

// Copies what the preview windows changed back into the program's settings,
// which shutdown writes to the settings file.
void remember(const PreviewSession& session)
{
    ProgramSettings& settings = programSettings();
    settings.preview = session.settings;
    // An empty folder in the session leaves both the remembered folder and folders().reportsUser
    // as they were.
    if (!session.reportsFolder.isEmpty()) {
        settings.reportsFolder = session.reportsFolder;
        folders().reportsUser = session.reportsFolder;
    }
}

}  // namespace

PreviewSession& usrProgramPreviewSession()
{
    // The same object is returned each time, and its fields are overwritten from the settings on
    // every call, so anything not yet remembered is lost.
    static PreviewSession session;
    session.settings = programSettings().preview;
    session.reportsFolder = programSettings().reportsFolder;
    session.printer = programSettings().printer;
    return session;
}

void usrShowProgramReport(pell::report::ReportDocument document, QWidget* parent)
{
    PreviewSession& session = usrProgramPreviewSession();
    TfrmRBPreview::usrShowReport(std::move(document), session, PreviewProfile::mainProgram(), parent);
    remember(session);
}

void usrArchivedReports(QWidget* parent)
{
    using namespace pell::report;
    PreviewSession& session = usrProgramPreviewSession();
    const QList<DialogFileType> types = archivedReportsOpenTypes();
    const std::optional<FileChoice> choice =
        previewServices().chooseOpenFile(parent, session.reportsFolder, types, types.last().type);
    if (!choice)
        return;
    std::optional<ReportDocument> pages = openReportFile(*choice, session, QStringLiteral("usrArchivedReports"));
    // This is remembered before showing, because usrShowProgramReport reloads the session from the
    // settings and would otherwise drop what opening changed.
    remember(session);
    if (pages)
        usrShowProgramReport(std::move(*pages), parent);
}

void usrPrinterSetup(QWidget* parent)
{
    const pell::report::PreviewServices& services = pell::report::previewServices();
    PrinterChoice choice = programSettings().printer;
    // The copy is written back only when a set-up function exists and reports OK; otherwise the
    // old choice stays.
    if (services.setUpPrinter && services.setUpPrinter(choice, parent))
        programSettings().printer = choice;
}

void usrRegisterProgramReports(TfrmMain& mainWindow)
{
    mainWindow.setHandler(Command::ArchivedReports, [&mainWindow] { usrArchivedReports(&mainWindow); });
}
