// File > "Archived Reports": an archive opens in the main program's preview
// window with the remembered settings; other files go to the desktop; the
// folder chosen becomes the reports folder.
// File > "Printer Setup": the choice made in the real dialog is the printer
// of later prints.

#include "PrintLines.h"
#include "PrinterSetupDialog.h"
#include "ProgramReports.h"
#include "ProgramSettings.h"
#include "PreviewServices.h"
#include "PreviewWindow.h"
#include "ReportArchive.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace pell::report;

// init installs fakes for the file dialog and the desktop opener before each test, and cleanup
// puts the real ones back; m_choice is the fake dialog's answer, m_shellOpened collects the paths
// given to the desktop, and m_dialogFolder is the folder the dialog was opened at.
class TestProgramReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void archiveOpensInPreview();
    void pdfGoesToTheDesktop();
    void printerSetupIsUsedByLaterPrints();

private:
    std::optional<FileChoice> m_choice;
    QStringList m_shellOpened;
    QString m_dialogFolder;
};

void TestProgramReports::init()
{
    m_choice.reset();
    m_shellOpened.clear();
    PreviewServices& services = previewServices();
    // The fake gives no choice unless the dialog offers six file types, the second being the PDF
    // entry and the sixth preselected, so any change to that list makes the tests fail.
    services.chooseOpenFile = [this](QWidget*, const QString& folder, const QList<DialogFileType>& types, int preselected) {
        m_dialogFolder = folder;
        if (types.size() != 6 || types[1].text != QLatin1String("Adobe PDF Formatt (*.pdf)") || preselected != 6)
            return std::optional<FileChoice>();
        return m_choice;
    };
    // Records the path instead of launching anything and reports success.
    services.openWithShell = [this](const QString& path) {
        m_shellOpened << path;
        return true;
    };
}

void TestProgramReports::cleanup()
{
    // The real services come back, so the fakes do not reach other tests.
    resetPreviewServices();
}

void TestProgramReports::archiveOpensInPreview()
{
    TestEnvironment env;
    programSettings() = ProgramSettings{};
    programSettings().reportsFolder = env.root();
    // A zoom of 0 is set here so the preview's settings can be shown to be the remembered ones.
    programSettings().preview.zoom = 0;
    const QString folder = env.root() + QStringLiteral("Saved/");
    QDir().mkpath(folder);
    ReportDocument document;
    ReportPage page;
    page.items.push_back(TextItem{});
    document.pages.push_back(page);
    document.pages.push_back(page);
    // The archive holds two pages; the preview check expects 2.
    writeReportArchive(document, folder + QStringLiteral("UnitVal.raf"));
    m_choice = FileChoice{folder + QStringLiteral("UnitVal.raf"), 1};

    TfrmMain w;
    usrRegisterProgramReports(w);
    int shownPages = -1;
    int shownZoom = -1;
    // The trigger does not return until the modal preview closes, so the check is queued to run
    // inside the preview's event loop.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<TfrmRBPreview*>(QApplication::activeModalWidget());
        // With no modal preview, the values stay at -1 and the comparisons below fail.
        if (!preview)
            return;
        shownPages = static_cast<int>(preview->report().pages.size());
        shownZoom = usrProgramPreviewSession().settings.zoom;
        preview->close();
    });
    w.action(Command::ArchivedReports)->trigger();
    QCOMPARE(m_dialogFolder, env.root());
    QCOMPARE(shownPages, 2);
    QCOMPARE(shownZoom, 0);
    // The chosen file's folder is where the next dialog starts.
    QCOMPARE(QDir(programSettings().reportsFolder).absolutePath(), QDir(folder).absolutePath());
    // An archive opens in the preview and is never handed to the desktop.
    QVERIFY(m_shellOpened.isEmpty());
}

void TestProgramReports::pdfGoesToTheDesktop()
{
    TestEnvironment env;
    programSettings() = ProgramSettings{};
    const QString pdf = env.root() + QStringLiteral("report.pdf");
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    m_choice = FileChoice{pdf, 2};
    TfrmMain w;
    usrRegisterProgramReports(w);
    w.action(Command::ArchivedReports)->trigger();
    QCOMPARE(m_shellOpened, QStringList{pdf});
    // A PDF is handed to the desktop and leaves no modal window open.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestProgramReports::printerSetupIsUsedByLaterPrints()
{
    TestEnvironment env;
    programSettings() = ProgramSettings{};
    // Resetting brings back the real services, including the real set-up dialog this test drives.
    resetPreviewServices();  // the real set-up dialog
    TfrmMain w;
    usrRegisterProgramReports(w);

    // The treasurer picks Letter and Landscape and presses OK; the second
    // time changes the paper again but cancels.
    QString caption;
    QString okText;
    bool pressOk = true;
    const auto answer = [&] {
        auto* dialog = qobject_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        okText = buttons->button(QDialogButtonBox::Ok)->text();
        auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("cboPaper"));
        paper->setCurrentIndex(paper->findData(pressOk ? QStringLiteral("Letter") : QStringLiteral("A5")));
        dialog->findChild<QRadioButton*>(QStringLiteral("rbLandscape"))->click();
        buttons->button(pressOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    };
    // The answer is queued before the trigger because the dialog runs modally inside it.
    QTimer::singleShot(0, answer);
    w.action(Command::PrinterSetup)->trigger();
    QCOMPARE(caption, QStringLiteral("Printer Setup"));
    QCOMPARE(okText, QStringLiteral("OK"));
    // The printer stays the default one; the paper and orientation are the ones picked in the
    // dialog.
    const PrinterChoice chosen{QPrinterInfo::defaultPrinterName(), QStringLiteral("Letter"), PrinterChoice::kLandscape};
    QCOMPARE(programSettings().printer, chosen);

    pressOk = false;
    QTimer::singleShot(0, answer);
    w.action(Command::PrinterSetup)->trigger();
    // The second run picked A5 but cancelled, so the saved choice is unchanged.
    QCOMPARE(programSettings().printer, chosen);

    // Plain text goes to the program printer, on its paper and orientation.
    const QString pdf = env.root() + QStringLiteral("lines.pdf");
    // Printing goes to a PDF file, so the page size can be read back with pdfinfo.
    previewServices().makePrinter = [&pdf] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    };
    usrPrintLines({QStringLiteral("Advice line")});
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(pdfinfo.waitForFinished(30000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // Letter paper is 8.5 x 11 inches, which is 612 x 792 points at 72 points per inch; landscape
    // swaps this to 792 x 612.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))), qPrintable(info));
}

QTEST_MAIN(TestProgramReports)
#include "tst_programreports.moc"
