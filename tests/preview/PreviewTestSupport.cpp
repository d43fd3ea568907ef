/*
 * ScriptedDesktop swaps the preview's desktop services for lambdas. Each lambda records what the
 * preview asked for in the object's fields and answers with the choices set there. The lambdas
 * capture this, so any preview call that uses a service must happen while the object is alive. Its
 * destructor puts the real services back.
 */
#include "PreviewTestSupport.h"

#include <QPrinter>

namespace pell::report::test {

// ---------------------------------------------------------------- scripted desktop

ScriptedDesktop::ScriptedDesktop()
{
    PreviewServices& s = previewServices();
    // The Save As hook records the start folder, the offered types and the preselected number,
    // then returns saveChoice. Leaving saveChoice empty acts as a cancelled dialog.
    s.chooseSaveFile = [this](QWidget*, const QString& folder, const QList<DialogFileType>& types, int pre) {
        dialogFolder = folder;
        saveDialogTypes = types;
        saveDialogPreselected = pre;
        return saveChoice;
    };
    s.chooseOpenFile = [this](QWidget*, const QString& folder, const QList<DialogFileType>&, int) {
        dialogFolder = folder;
        return openChoice;
    };
    s.openWithShell = [this](const QString& path) {
        shellOpened << path;
        return shellOpens;
    };
    s.choosePrinter = [this](QPrinter& printer, QWidget*, int, int) {
        // With no PDF path set, the print dialog counts as cancelled.
        if (printToPdf.isEmpty())
            return false;
        // The job is sent to the PDF file before printSetup runs, so the setup can inspect or
        // change the printer with that output already chosen.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToPdf);
        if (printSetup)
            printSetup(printer);
        return true;
    };
    s.writeLog = [this](const QString& line) { logLines << line; };
}

ScriptedDesktop::~ScriptedDesktop()
{
    // Restoring the real services also drops the lambdas that capture this object.
    resetPreviewServices();
}

}  // namespace pell::report::test
