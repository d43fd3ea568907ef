/*
 * Produces the unit valuation report and sends it on. usrRunReport reads the period's data from
 * the database, lays it out into a report document held in m_document, and then archives it, shows
 * it in the preview or prints it. print makes a printer from the preview session's chosen printer
 * and prints only when a printer chooser is installed and the treasurer confirms it.
 * usrShowUnitValReport needs no run: it reads the archived report back from its file and shows
 * that in the preview.
 */
#include "TfrmRepMain.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "PreviewServices.h"
#include "PrintOutput.h"
#include "ProgramPrinter.h"
#include "ReportArchive.h"
#include "UnitValuationReport.h"
#include "shell/ProgramReports.h"

#include <QFileInfo>
#include <QPrinter>

TfrmRepMain::TfrmRepMain(ClubDatabase& database, QWidget* parent) : m_database(database), m_parent(parent) {}

void TfrmRepMain::usrRunReport(bool toScreen, bool archive, bool useLedgerCash, const ReportPeriod& period,
                               const QStringList& note, double dealingBalance, double adminBalance)
{
    // Reading and layout come before any output, so a PellError raised here leaves nothing
    // archived, shown or printed.
    const UnitValuationData data = usrReadUnitValuation(m_database, period);
    const UnitValuationOptions options{useLedgerCash, note, dealingBalance, adminBalance};
    // The document is kept on the object, so print and document() work from the pages of this last
    // run.
    m_document = usrLayoutUnitValuation(data, options);
    if (archive)
        usrArchiveUnitValuation(m_document);
    else if (toScreen)
        usrShowProgramReport(m_document, m_parent);
    else
        print();
}

void TfrmRepMain::print()
{
    using namespace pell::report;
    // A new printer is made for each print, set up from the printer last chosen in the preview
    // session; the document title becomes the print job's name.
    const std::unique_ptr<QPrinter> printer = makeChosenPrinter(usrProgramPreviewSession().printer);
    printer->setDocName(m_document.title);
    const PreviewServices& services = previewServices();
    // Nothing is printed when no printer chooser is installed or when the treasurer cancels it.
    if (!services.choosePrinter || !services.choosePrinter(*printer, m_parent, m_document.pageCount(), 0))
        return;
    printReport(m_document, *printer, 0);
}

void usrShowUnitValReport(QWidget* parent)
{
    const QString path = usrUnitValuationArchivePath();
    // Without an archive file the treasurer is only told how to make one; the preview is not
    // opened.
    if (!QFileInfo::exists(path)) {
        usrShowInfo(QStringLiteral("Current Unit Valuation Report not found - Revalue Assets to generate a new report."));
        return;
    }
    pell::report::ReportDocument document;
    try {
        // A file that exists but cannot be read raises PellError, which is caught below.
        document = pell::report::readReportArchive(path);
    } catch (const PellError& e) {
        // A damaged file is named with its reason; the treasurer can make a
        // new one by saving a valuation.
        const QString text = QStringLiteral("Error opening report from file : %1 . %2").arg(path, e.message());
        usrShowError(text);
        usrWriteToLog(QStringLiteral("usrShowUnitValReport ") + text);
        return;
    }
    // While it is shown the archive is the preview's current archive file,
    // so that saving it as an archive copies the file exactly.
    usrProgramPreviewSession().currentArchiveFile = path;
    // The document is moved into the preview because it is not used again here.
    usrShowProgramReport(std::move(document), parent);
}
