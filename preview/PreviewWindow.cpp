#include "PreviewWindow.h"

#include "Messenger.h"
#include "PellError.h"
#include "PreviewServices.h"
#include "PrintOutput.h"
#include "ProgramPrinter.h"
#include "ReportFileActions.h"
#include "ReportPageView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace pell::report;

namespace {

const QString kSaveRoutine = QStringLiteral("TfrmRBPreview.btnSaveClick");
const QString kOpenRoutine = QStringLiteral("TfrmRBPreview.btnOpenClick");
const QString kPrintRoutine = QStringLiteral("TfrmRBPreview.spbPreviewPrintClick");

QString percentText(int percent)
{
    return QString::number(percent) + QStringLiteral(" %");
}

}  // namespace

TfrmRBPreview::TfrmRBPreview(PreviewSession& session, const PreviewProfile& profile, QWidget* parent)
    : QDialog(parent), m_session(session), m_profile(profile)
{
    setObjectName(QStringLiteral("TfrmRBPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    // Can be maximised; has no minimise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    buildControls();

    // A minimised modal window, with no minimise box to bring it back from,
    // would leave the program waiting on a window nobody can see: the
    // remembered state is honoured only for "maximised".
    if (m_session.settings.winState == 2)
        setWindowState(Qt::WindowMaximized);
    // The typed percentage itself is not remembered: mode 3 starts at 100 %.
    switch (m_session.settings.zoom) {
    case ReportPageView::WholePage:
    case ReportPageView::PageWidth:
        m_view->setZoomMode(ReportPageView::ZoomMode(m_session.settings.zoom));
        break;
    case ReportPageView::Percentage:
        m_view->setZoomPercent(100);
        break;
    default:
        m_view->setZoomMode(ReportPageView::Actual);
    }
    showZoomMode(m_view->zoomMode());
    showZoomPercent(m_view->zoomPercent());
    setBusy(false);
}

TfrmRBPreview::~TfrmRBPreview() = default;

void TfrmRBPreview::usrShowReport(ReportDocument document, PreviewSession& session, const PreviewProfile& profile,
                                  QWidget* parent)
{
    TfrmRBPreview window(session, profile, parent);
    window.setReport(std::move(document));
    window.exec();
}

// ------------------------------------------------------------------ controls

QToolButton* TfrmRBPreview::addToolButton(const char* name, const QString& hint, const QString& text)
{
    auto* button = new QToolButton(m_toolbar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    m_toolbar->layout()->addWidget(button);
    return button;
}

void TfrmRBPreview::buildControls()
{
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(2);

    spbPreviewPrint = addToolButton("spbPreviewPrint", QStringLiteral("Print"), QStringLiteral("Print"));
    spbAutoSearch = addToolButton("spbAutoSearch", QStringLiteral("Search Data"), QStringLiteral("Search"));
    spbAutoSearch->setVisible(false);
    spbPreviewWhole = addToolButton("spbPreviewWhole", QStringLiteral("Whole Page"), QStringLiteral("Whole"));
    spbPreviewWidth = addToolButton("spbPreviewWidth", QStringLiteral("Page Width"), QStringLiteral("Width"));
    spbPreview100Percent = addToolButton("spbPreview100Percent", QStringLiteral("100 %"), QStringLiteral("100%"));
    for (QToolButton* toggle : {spbPreviewWhole, spbPreviewWidth, spbPreview100Percent})
        toggle->setCheckable(true);

    mskPreviewPercentage = new QLineEdit(m_toolbar);
    mskPreviewPercentage->setObjectName(QStringLiteral("mskPreviewPercentage"));
    mskPreviewPercentage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*\\d{0,3}\\s*%?\\s*")), this));
    mskPreviewPercentage->setFixedWidth(mskPreviewPercentage->fontMetrics().horizontalAdvance(QStringLiteral("0000 %")) + 12);
    bar->addWidget(mskPreviewPercentage);

    const QStyle* st = style();
    spbPreviewFirst = addToolButton("spbPreviewFirst", QStringLiteral("First Page"), QStringLiteral("|<"));
    spbPreviewFirst->setIcon(st->standardIcon(QStyle::SP_MediaSkipBackward));
    spbPreviewPrior = addToolButton("spbPreviewPrior", QStringLiteral("Prior Page"), QStringLiteral("<"));
    spbPreviewPrior->setIcon(st->standardIcon(QStyle::SP_MediaSeekBackward));

    mskPreviewPage = new QLineEdit(m_toolbar);
    mskPreviewPage->setObjectName(QStringLiteral("mskPreviewPage"));
    mskPreviewPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*\\d{0,5}\\s*")), this));
    mskPreviewPage->setFixedWidth(mskPreviewPage->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    mskPreviewPage->setAlignment(Qt::AlignRight);
    bar->addWidget(mskPreviewPage);

    spbPreviewNext = addToolButton("spbPreviewNext", QStringLiteral("Next Page"), QStringLiteral(">"));
    spbPreviewNext->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
    spbPreviewLast = addToolButton("spbPreviewLast", QStringLiteral("Last Page"), QStringLiteral(">|"));
    spbPreviewLast->setIcon(st->standardIcon(QStyle::SP_MediaSkipForward));

    bar->addSpacing(12);
    btnSave = new QPushButton(QStringLiteral("Save As"), m_toolbar);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnOpen = new QPushButton(QStringLiteral("Open"), m_toolbar);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setVisible(m_profile.openAvailable);
    btnClose = new QPushButton(QStringLiteral("Close"), m_toolbar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* button : {btnSave, btnOpen, btnClose}) {
        // Enter in the number boxes must not press a button of the dialog.
        button->setAutoDefault(false);
        button->setDefault(false);
        bar->addWidget(button);
    }
    bar->addStretch(1);

    m_view = new ReportPageView(this);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_statusBar);

    connect(spbPreviewPrint, &QToolButton::clicked, this, &TfrmRBPreview::usrPrint);
    connect(spbAutoSearch, &QToolButton::clicked, this, [this] {
        if (m_search)
            m_search();
    });
    const std::pair<QToolButton*, ReportPageView::ZoomMode> toggles[] = {
        {spbPreviewWhole, ReportPageView::WholePage},
        {spbPreviewWidth, ReportPageView::PageWidth},
        {spbPreview100Percent, ReportPageView::Actual}};
    for (const auto& [toggle, mode] : toggles) {
        connect(toggle, &QToolButton::clicked, this, [this, mode = mode] {
            m_view->setZoomMode(mode);
            showZoomMode(mode);
        });
    }
    connect(mskPreviewPercentage, &QLineEdit::returnPressed, this, &TfrmRBPreview::applyTypedPercentage);
    connect(mskPreviewPage, &QLineEdit::returnPressed, this, &TfrmRBPreview::applyTypedPage);
    connect(spbPreviewFirst, &QToolButton::clicked, this, [this] { m_view->setCurrentPage(0); });
    connect(spbPreviewPrior, &QToolButton::clicked, this,
            [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    connect(spbPreviewNext, &QToolButton::clicked, this,
            [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    connect(spbPreviewLast, &QToolButton::clicked, this, [this] { m_view->setCurrentPage(m_view->pageCount() - 1); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmRBPreview::usrSaveAs);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmRBPreview::usrOpen);
    connect(btnClose, &QPushButton::clicked, this, &TfrmRBPreview::closeClicked);
    connect(m_view, &ReportPageView::pageChanged, this, &TfrmRBPreview::showPage);
    connect(m_view, &ReportPageView::zoomChanged, this, &TfrmRBPreview::showZoomPercent);

    for (QObject* watched : {static_cast<QObject*>(mskPreviewPercentage), static_cast<QObject*>(mskPreviewPage),
                             static_cast<QObject*>(m_view), static_cast<QObject*>(m_view->viewport())})
        watched->installEventFilter(this);
}

void TfrmRBPreview::setReport(ReportDocument document)
{
    m_document = std::move(document);
    m_view->setDocument(&m_document);
}

void TfrmRBPreview::setSearchHandler(std::function<void()> handler)
{
    m_search = std::move(handler);
    spbAutoSearch->setVisible(bool(m_search));
}

// ------------------------------------------------------------------ viewer notifications

void TfrmRBPreview::showZoomMode(int mode)
{
    spbPreviewWhole->setChecked(mode == ReportPageView::WholePage);
    spbPreviewWidth->setChecked(mode == ReportPageView::PageWidth);
    spbPreview100Percent->setChecked(mode == ReportPageView::Actual);
}

void TfrmRBPreview::showZoomPercent(int percent)
{
    mskPreviewPercentage->setText(percentText(percent));
}

void TfrmRBPreview::showPage(int pageNumber)
{
    mskPreviewPage->setText(QString::number(pageNumber));
    showZoomPercent(m_view->zoomPercent());
    m_statusBar->showMessage(QStringLiteral("Page %1 of %2").arg(pageNumber).arg(m_view->pageCount()));
}

void TfrmRBPreview::applyTypedPercentage()
{
    QString typed = mskPreviewPercentage->text();
    typed.remove(QLatin1Char('%'));
    bool ok = false;
    const int percent = typed.trimmed().toInt(&ok);
    m_view->setZoomPercent(ok ? percent : 100);
    showZoomMode(ReportPageView::Percentage);
    showZoomPercent(m_view->zoomPercent());
}

void TfrmRBPreview::applyTypedPage()
{
    bool ok = false;
    const int page = mskPreviewPage->text().trimmed().toInt(&ok);
    if (ok)
        m_view->setCurrentPage(page - 1);
    else
        showPage(m_view->currentPage() + 1);
}

// ------------------------------------------------------------------ keys

bool TfrmRBPreview::handleKey(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        if (ctrl)
            m_view->setCurrentPage(m_view->currentPage() - 1);
        else
            m_view->scrollByViews(0, -1);
        return true;
    case Qt::Key_PageDown:
        if (ctrl)
            m_view->setCurrentPage(m_view->currentPage() + 1);
        else
            m_view->scrollByViews(0, 1);
        return true;
    case Qt::Key_Home:
        if (!ctrl)
            return false;
        m_view->setCurrentPage(0);
        return true;
    case Qt::Key_End:
        if (!ctrl)
            return false;
        m_view->setCurrentPage(m_view->pageCount() - 1);
        return true;
    case Qt::Key_Up:
        m_view->scrollByViews(0, -1);
        return true;
    case Qt::Key_Down:
        m_view->scrollByViews(0, 1);
        return true;
    case Qt::Key_Left:
        m_view->scrollByViews(-1, 0);
        return true;
    case Qt::Key_Right:
        m_view->scrollByViews(1, 0);
        return true;
    default:
        return false;
    }
}

void TfrmRBPreview::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

bool TfrmRBPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key))
            return true;
        // Home and End alone do nothing to the page (the scroll area would
        // jump); in the number boxes they still move the cursor.
        const bool onView = watched == m_view || watched == m_view->viewport();
        if (onView && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ placement and closing

void TfrmRBPreview::applyRememberedPlacement()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const PreviewSettings& s = m_session.settings;
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Never narrower than the widest page at the zoom in effect, with the
    // view's frame and scroll bar, so the page's edge is not cut off; never
    // wider than the screen.
    const int width = std::min(std::max(s.width, widthForWholePage()), std::max(s.width, screen.width()));
    resize(width, s.height);
    QPoint place = pos();
    if (!m_placed) {
        // Where no position is remembered the window sits in the middle of the screen.
        place = screen.center() - QPoint(width / 2, s.height / 2);
        m_placed = true;
    }
    if (s.left != PreviewSettings::kNoPosition)
        place.setX(s.left);
    if (s.top != PreviewSettings::kNoPosition)
        place.setY(s.top);
    move(place);
}

int TfrmRBPreview::widthForWholePage()
{
    const QWidget* canvas = m_view->widget();
    if (m_view->zoomMode() == ReportPageView::WholePage || m_view->zoomMode() == ReportPageView::PageWidth || !canvas)
        return 0;  // the page is fitted to the window
    // The page with the desk round it, and what the window puts beside the
    // view's viewport as it is laid out now: its edges, the view's frame
    // and the vertical scroll bar (counted even while hidden, since a long
    // page brings it).
    if (layout())
        layout()->activate();
    const QScrollBar* bar = m_view->verticalScrollBar();
    const int besideViewport = width() - m_view->viewport()->width() + (bar->isVisible() ? 0 : bar->sizeHint().width());
    return canvas->width() + besideViewport;
}

void TfrmRBPreview::showEvent(QShowEvent* event)
{
    applyRememberedPlacement();
    QDialog::showEvent(event);
}

bool TfrmRBPreview::event(QEvent* event)
{
    // Each time the window comes to the front it takes the remembered size
    // and place again, as the club's programs always have.
    if (event->type() == QEvent::WindowActivate)
        applyRememberedPlacement();
    return QDialog::event(event);
}

void TfrmRBPreview::done(int result)
{
    if (m_busy) {
        // The pages being printed are still in use: stop the job first.
        m_cancelRequested = true;
        return;
    }
    m_session.currentArchiveFile.clear();
    PreviewSettings& s = m_session.settings;
    const Qt::WindowStates state = windowState();
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        s.top = y();
        s.left = x();
        s.height = height();
        s.width = width();
    }
    s.winState = state & Qt::WindowMaximized ? 2 : state & Qt::WindowMinimized ? 1 : 0;
    s.zoom = m_view->zoomMode();
    Q_EMIT settingsRemembered(s);
    QDialog::done(result);
}

void TfrmRBPreview::closeClicked()
{
    if (m_busy)
        m_cancelRequested = true;
    else
        close();
}

// ------------------------------------------------------------------ busy state

void TfrmRBPreview::setBusy(bool busy)
{
    m_busy = busy;
    mskPreviewPage->setEnabled(!busy);
    mskPreviewPercentage->setEnabled(!busy);
    for (QWidget* w : {m_toolbar, static_cast<QWidget*>(m_view), static_cast<QWidget*>(m_statusBar)}) {
        if (busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
    btnClose->setCursor(Qt::ArrowCursor);
    btnClose->setText(busy ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    btnClose->setFixedWidth(btnClose->fontMetrics().horizontalAdvance(btnClose->text()) + 30);
    // Nudge the pointer so that the new cursor shows at once.
    QCursor::setPos(QCursor::pos());
}

bool TfrmRBPreview::busyProgress(const QString& picture, int done, int total)
{
    m_statusBar->showMessage(picture.arg(done + 1).arg(total));
    QApplication::processEvents();
    return !m_cancelRequested;
}

// ------------------------------------------------------------------ print, save, open

void TfrmRBPreview::usrPrint()
{
    // One job at a time: the pages must not change under a running one.
    if (m_busy || m_document.pages.empty())
        return;
    // The job starts from the program printer; what the print dialog changes
    // holds for this job only.
    const std::unique_ptr<QPrinter> printer = makeChosenPrinter(m_session.printer);
    printer->setDocName(m_document.title);
    if (!previewServices().choosePrinter ||
        !previewServices().choosePrinter(*printer, this, m_document.pageCount(), m_view->currentPage()))
        return;

    m_cancelRequested = false;
    setBusy(true);
    QString status = QStringLiteral("Printing cancelled");
    QString failure;
    try {
        if (printReport(m_document, *printer, m_view->currentPage(), [this](int done, int total) {
                return busyProgress(QStringLiteral("Printing page %1 of %2"), done, total);
            }))
            status = QStringLiteral("Printed");
    } catch (const PellError& e) {
        status = QStringLiteral("Not printed");
        failure = QStringLiteral("Error printing report. %1").arg(e.message());
    }
    setBusy(false);
    m_statusBar->showMessage(status);
    if (!failure.isEmpty()) {
        if (previewServices().writeLog)
            previewServices().writeLog(kPrintRoutine + QLatin1Char(' ') + failure);
        usrShowError(failure);
    }
}

void TfrmRBPreview::usrSaveAs()
{
    if (m_busy || !previewServices().chooseSaveFile)
        return;
    const auto choice = previewServices().chooseSaveFile(
        this, m_session.reportsFolder, offeredSaveTypes(m_profile.saveTypes, m_document), m_profile.defaultSaveType);
    if (!choice)
        return;
    m_cancelRequested = false;
    setBusy(true);
    const bool saved = saveReportAs(m_document, *choice, m_session, kSaveRoutine, [this](int done, int total) {
        return busyProgress(QStringLiteral("Saving page %1 of %2"), done, total);
    });
    setBusy(false);
    if (saved)
        m_statusBar->showMessage(QStringLiteral("Saved"));
    else
        showPage(m_view->currentPage() + 1);
}

void TfrmRBPreview::usrOpen()
{
    if (m_busy || !m_profile.openAvailable || !previewServices().chooseOpenFile)
        return;
    const auto choice = previewServices().chooseOpenFile(this, m_session.reportsFolder, m_profile.openTypes,
                                                         m_profile.defaultOpenType);
    if (!choice)
        return;
    if (auto document = openReportFile(*choice, m_session, kOpenRoutine))
        setReport(std::move(*document));
}
