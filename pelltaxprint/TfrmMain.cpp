/*
 * The tax form printer's own dialog: three buttons, two of which preview a side from the form
 * files at the folders the last side call resolved, the third closing it. Each click reads the
 * files, lays out the side and opens the preview. A PellError on the way is shown as a message and
 * ends that click only.
 */
#include "TfrmMain.h"

#include "FormFiles.h"
#include "FormLayouts.h"
#include "Messenger.h"
#include "PellError.h"
#include "PreviewWindow.h"
#include "TaxPrintEnvironment.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace taxprint;

namespace {

void preview(int side, pell::report::ReportDocument document)
{
    // The session takes the remembered preview place and zoom and the reports folder for the Save
    // As dialog; the profile picks the side's settings section, "PREVIEW_DLL_2" for side 2,
    // "PREVIEW_DLL_1" otherwise.
    PreviewSession session;
    session.settings = taxPrintPreviewSettings();
    session.reportsFolder = taxPrintFolders().reports;
    TfrmRBPreview::usrShowReport(std::move(document), session, PreviewProfile::taxFormPrinter(side));
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("HOBB2000 Tax form printer"));
    auto* layout = new QHBoxLayout(this);
    auto* side1 = new QPushButton(QStringLiteral("Print Side 1"), this);
    auto* side2 = new QPushButton(QStringLiteral("Print Side 2"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    side1->setObjectName(QStringLiteral("btnPrintSide1"));
    side2->setObjectName(QStringLiteral("btnPrintSide2"));
    close->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(side1);
    layout->addWidget(side2);
    layout->addWidget(close);
    connect(side1, &QPushButton::clicked, this, &TfrmMain::btnPrintSide1Click);
    connect(side2, &QPushButton::clicked, this, &TfrmMain::btnPrintSide2Click);
    // Close only accepts the dialog; nothing is written back.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmMain::btnPrintSide1Click()
{
    try {
        preview(1, usrLayoutMember(usrReadFormFiles(taxPrintFolders().memberFile)));
    } catch (const PellError& e) {
        usrShowError(QStringLiteral("Error displaying dialog: ") + e.message());
    }
}

void TfrmMain::btnPrintSide2Click()
{
    try {
        const TaxPrintFolders& f = taxPrintFolders();
        // Side 2 needs both files, the member file and the gains file.
        preview(2, usrLayoutCG(usrReadFormFiles(f.memberFile, f.gainsFile), true));
    } catch (const PellError& e) {
        usrShowError(QStringLiteral("Error displaying dialog: ") + e.message());
    }
}
