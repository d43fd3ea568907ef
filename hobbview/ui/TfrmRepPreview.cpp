/*
 * Builds the viewer window's controls and wires them to a ViewerSession, which holds every value.
 * Each box sends its changes to a session setter. The setter clamps the value and signals only
 * real changes, and the handlers write the value back into the box with its signals blocked, so no
 * loop forms, then pass it on to the page view. When the session reports a new report,
 * usrDocumentShown hands it to the view, enables printing and fits the width. The file dialog and
 * the print action are replaceable functions, by default usrAskReportFile and
 * usrPrintToDefaultPrinter.
 */
#include "TfrmRepPreview.h"

#include "Messenger.h"
#include "PellError.h"
#include "QrpPageView.h"
#include "QrpPrinting.h"
#include "Texts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hobb {

namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QSpinBox* spinBox(const char* name, int minimum, int maximum, int step, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

void setValueQuietly(QSpinBox* box, int value)
{
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

}  // namespace

TfrmRepPreview::TfrmRepPreview(ViewerSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmRepPreview"));
    setWindowTitle(QStringLiteral("Legacy Report Viewer"));
    m_askFile = [this] { return usrAskReportFile(this, m_session.fileName()); };
    m_print = usrPrintToDefaultPrinter;
    buildControls();
    bindSession();
    resize(820, 900);
}

void TfrmRepPreview::buildControls()
{
    m_edtSpinScale = spinBox("edtSpinScale", ViewerSession::kSmallestScale, ViewerSession::kLargestScale,
                             ViewerSession::kScaleStep, ViewerSession::kFirstScale, this);
    m_edtSpinScale->setSuffix(QStringLiteral("%"));
    m_btnScale100 = button(QStringLiteral("100%"), "btnScale100", this);
    m_btnFitWindow = button(QStringLiteral("Fit Window"), "btnFitWindow", this);
    m_btnFitWidth = button(QStringLiteral("Fit Width"), "btnFitWidth", this);
    // The page box starts at 0..0 and gets its real range from pageRangeChanged when a report is
    // read.
    m_edtSpinPage = spinBox("edtSpinPage", 0, 0, 1, 0, this);
    m_btnBack = button(QStringLiteral("< Back"), "btnBack", this);
    m_btnNext = button(QStringLiteral("Next >"), "btnNext", this);
    m_view = new QrpPageView(this);
    m_btnOpen = button(QStringLiteral("Open"), "btnOpen", this);
    m_btnPrint = button(QStringLiteral("Print"), "btnPrint", this);
    m_edtSpinCopies = spinBox("edtSpinCopies", ViewerSession::kFewestCopies, ViewerSession::kMostCopies, 1,
                              ViewerSession::kFewestCopies, this);
    m_btnClose = button(QStringLiteral("Close"), "btnClose", this);
    // Nothing to print until a report is open.
    m_btnPrint->setEnabled(false);
    m_edtSpinCopies->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Scale"), this));
    top->addWidget(m_edtSpinScale);
    top->addWidget(m_btnScale100);
    top->addWidget(m_btnFitWindow);
    top->addWidget(m_btnFitWidth);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("page"), this));
    top->addWidget(m_edtSpinPage);
    top->addWidget(m_btnBack);
    top->addWidget(m_btnNext);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_btnOpen);
    bottom->addWidget(m_btnPrint);
    bottom->addWidget(m_edtSpinCopies);
    bottom->addWidget(new QLabel(QStringLiteral("copies"), this));
    bottom->addStretch();
    bottom->addWidget(m_btnClose);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(m_view, 1);
    column->addLayout(bottom);
}

void TfrmRepPreview::bindSession()
{
    // Every change of the scale box sets the zoom, so a zoom put into it is
    // kept within its range.
    connect(m_edtSpinScale, &QSpinBox::valueChanged, &m_session, &ViewerSession::setScale);
    connect(&m_session, &ViewerSession::scaleChanged, this, [this](int percent) {
        setValueQuietly(m_edtSpinScale, percent);
        m_view->setZoomPercent(percent);
    });
    connect(m_btnScale100, &QPushButton::clicked, this, [this] { m_session.setScale(ViewerSession::kFirstScale); });
    connect(m_btnFitWindow, &QPushButton::clicked, this, &TfrmRepPreview::usrFitWindow);
    connect(m_btnFitWidth, &QPushButton::clicked, this, &TfrmRepPreview::usrFitWidth);

    connect(m_edtSpinPage, &QSpinBox::valueChanged, &m_session, &ViewerSession::setPage);
    connect(&m_session, &ViewerSession::pageRangeChanged, this, [this](int minimum, int maximum) {
        // Blocked because setRange may move the value to fit the new range, and that value would
        // reach setPage just before the session replaces it. open emits the range before it sets
        // page 1, so the box can take that page.
        const QSignalBlocker quiet(m_edtSpinPage);
        m_edtSpinPage->setRange(minimum, maximum);
    });
    connect(&m_session, &ViewerSession::pageChanged, this, [this](int page) {
        setValueQuietly(m_edtSpinPage, page);
        // The view takes the page index the box stands for, so box values 0 and 1 both show the
        // first page.
        m_view->setPageIndex(m_session.pageIndexShown());
    });
    connect(m_btnBack, &QPushButton::clicked, &m_session, &ViewerSession::back);
    connect(m_btnNext, &QPushButton::clicked, &m_session, &ViewerSession::next);

    connect(m_edtSpinCopies, &QSpinBox::valueChanged, &m_session, &ViewerSession::setCopies);
    connect(&m_session, &ViewerSession::copiesChanged, this, [this](int copies) { setValueQuietly(m_edtSpinCopies, copies); });

    connect(&m_session, &ViewerSession::documentChanged, this, &TfrmRepPreview::usrDocumentShown);
    connect(m_btnOpen, &QPushButton::clicked, this, [this] { m_session.openAsked(m_askFile); });
    connect(m_btnPrint, &QPushButton::clicked, this, &TfrmRepPreview::acePrint);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmRepPreview::openAtStart(const QStringList& arguments)
{
    if (const std::optional<QString> file = ViewerSession::fileToOpenAtStart(arguments))
        m_session.open(*file);
}

void TfrmRepPreview::usrDocumentShown()
{
    // setDocument puts the view back on the first page, so the index is set again here. The
    // pageChanged that open sends earlier arrives while the view still holds the previous report.
    m_view->setDocument(m_session.document());
    m_view->setPageIndex(m_session.pageIndexShown());
    m_btnPrint->setEnabled(true);
    m_edtSpinCopies->setEnabled(true);
    // Fitting comes after the view has the document, since with none pageSizeAt100 is empty and
    // fittedPercent gives 100.
    usrFitWidth();
    m_btnFitWindow->setFocus();
}

void TfrmRepPreview::usrFitWidth()
{
    // fittedPercent rounds down and setScale then clamps to 40..200. A page 793.7 pixels wide in
    // 760 pixels of room gives 95, and an unchanged scale sends no signal.
    m_session.setScale(ViewerSession::fittedPercent(m_view->pageSizeAt100(), m_view->roomForPage(false), false));
}

void TfrmRepPreview::usrFitWindow()
{
    m_session.setScale(ViewerSession::fittedPercent(m_view->pageSizeAt100(), m_view->roomForPage(true), true));
}

void TfrmRepPreview::acePrint()
{
    // Does nothing until a report is open; the Print button stays disabled until then.
    if (const QrpDocument* document = m_session.document())
        m_print(*document, m_session.copies());
}

std::optional<QString> usrAskReportFile(QWidget* parent, const QString& currentFile)
{
    QFileDialog dialog(parent, QStringLiteral("Open report"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Linux names are case-sensitive: the old files come in either case.
    dialog.setNameFilter(QStringLiteral("Legacy Format (*.qrp *.QRP)"));
    dialog.setDefaultSuffix(QStringLiteral("QRP"));
    // The dialog opens in the current file's folder; with no file yet it keeps its default folder.
    if (!currentFile.isEmpty())
        dialog.setDirectory(QFileInfo(currentFile).absolutePath());
    // Cancelling, or accepting with no file selected, gives nothing, which openAsked takes as
    // keeping the current file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void usrPrintToDefaultPrinter(const QrpDocument& document, int copies)
{
    // A printer built without a name is the system's default printer; HighResolution draws at the
    // printer's own resolution.
    QPrinter printer(QPrinter::HighResolution);  // the default printer
    // Only PellError is caught and shown as a warning; printQrp raises it when the printer cannot
    // start or reports an error.
    try {
        printQrp(document, printer, copies);
    } catch (const PellError& error) {
        usrShowWarning(QStringLiteral("The report could not be printed.%1%2").arg(pell::kLineBreak, error.message()));
    }
}

}  // namespace hobb
