#include "TaxPrintCalls.h"

#include "BoxMessenger.h"
#include "ErrorLog.h"
#include "FormFiles.h"
#include "FormDrawing.h"
#include "FormLayouts.h"
#include "Messenger.h"
#include "PellError.h"
#include "PreviewProfile.h"
#include "PreviewServices.h"
#include "PreviewWindow.h"
#include "PrintOutput.h"
#include "ProgramPrinter.h"
#include "TaxPrintEnvironment.h"
#include "Texts.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QPrinter>

namespace taxprint {

using namespace pell::report;

namespace {

// The library speaks through message boxes of its own and tags the lines
// its preview logs: the tax utility's messenger and log settings live in
// the tax utility's copy of the common code, out of reach here.
void ensureLibraryServices()
{
    // Captioned as the tax utility's own boxes: the library runs in its process.
    static BoxMessenger boxes(QStringLiteral("Pellmark Tax Utility (UK)"));
    static bool installed = false;
    if (!installed) {
        installMessenger(&boxes);
        usrSetLogProgram(kLogTagPrinter, kVersionText);
        installed = true;
    }
}

void showPreview(int side, ReportDocument document)
{
    PreviewSession session;
    session.settings = taxPrintPreviewSettings();
    session.reportsFolder = taxPrintFolders().reports;
    TfrmRBPreview window(session, PreviewProfile::taxFormPrinter(side));
    QObject::connect(&window, &TfrmRBPreview::settingsRemembered,
                     [side](const PreviewSettings& settings) { usrWriteTaxPrintPreview(side, settings); });
    window.setReport(std::move(document));
    window.exec();
}

void sendToPrinter(const ReportDocument& document)
{
    const std::unique_ptr<QPrinter> printer = makeChosenPrinter(PrinterChoice{});
    printer->setDocName(document.title);
    // Cancelling the print dialog prints nothing and is no failure.
    if (!previewServices().choosePrinter || !previewServices().choosePrinter(*printer, nullptr, document.pageCount(), 0))
        return;
    printReport(document, *printer, 0);
}

// Texts that do not fit their boxes even at the smallest size run over the
// box edge: said before anything is shown or printed, and logged. A print
// goes ahead only when the treasurer says so.
bool confirmOverruns(int side, bool preview)
{
    QStringList texts = usrFormOverruns();
    texts.removeDuplicates();
    QString list;
    for (const QString& text : std::as_const(texts))
        list += pell::kLineBreak + QStringLiteral("\"%1\"").arg(text);
    const QString text = QStringLiteral("These texts do not fit their boxes on side %1 and run over the box edge:")
                             .arg(side)
                         + list;
    usrTaxPrintLog(kLogTagPrinter, text);
    if (preview) {
        usrShowWarning(text);
        return true;
    }
    return usrConfirm(text + pell::kLineBreak + pell::kLineBreak + QStringLiteral("Print anyway?"));
}

}  // namespace

void usrEnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "pelltaxprint";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the caller may go on using Qt after the call.
    new QApplication(argc, argv);
}

bool usrRunSide(int side, FormOutput output, bool showTotals)
{
    usrEnsureApplication();
    ensureLibraryServices();
    try {
        usrResolveTaxPrintFolders(side);
        const TaxPrintFolders& f = taxPrintFolders();
        const FormData data = usrReadFormFiles(f.memberFile, side == 2 ? f.gainsFile : QString());
        const bool preview = output == FormOutput::Screen;
        usrTaxPrintLog(kLogTagPrinter, QStringLiteral("%1 side %2").arg(preview ? "Preview" : "Print").arg(side));
        usrFormOverruns().clear();
        ReportDocument document = side == 1 ? usrLayoutSide1(data) : usrLayoutSide2(data, showTotals);
        if (!usrFormOverruns().isEmpty() && !confirmOverruns(side, preview))
            return false;
        if (preview)
            showPreview(side, std::move(document));
        else
            sendToPrinter(document);
        return true;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error printing side %1: %2").arg(side).arg(e.message());
        usrShowError(text);
        usrTaxPrintLog(kLogTagPrinter, text);
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("Error printing side %1: %2").arg(side).arg(QString::fromLocal8Bit(e.what()));
        usrShowError(text);
        usrTaxPrintLog(kLogTagPrinter, text);
    }
    return false;
}

bool usrShowPrintDialog()
{
    usrEnsureApplication();
    ensureLibraryServices();
    try {
        TfrmMain window;
        window.exec();
        return true;
    } catch (const std::exception& e) {
        usrShowError(QStringLiteral("Error displaying dialog: ") + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

}  // namespace taxprint
