/*
 * The window builds its period bar, three tab pages and button bar once. After that, changes run
 * one way. Widget signals call the LedgerRegister, the register emits changed, and showState
 * copies the period, the selections, the summary figures, the page and the button state back into
 * the widgets. While showState runs, m_showing is true, and this stops the widgets' own signals
 * from sending those updates back into the register. The find prompt and report viewer are
 * function objects, so they can be replaced through their setters.
 */
#include "ledgers/TfrmLedgerWindow.h"

#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "PellError.h"
#include "Texts.h"
#include "ledgers/LedgerModels.h"
#include "ledgers/LedgerReport.h"
#include "ledgers/TfrmHkpNew.h"
#include "shell/GridKit.h"
#include "shell/ProgramReports.h"
#include "DateBox.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Page = LedgerRegister::Page;

// The order matches the tab order and the indexes sideIndex gives for m_models and m_lists.
constexpr EntrySide kSides[] = {EntrySide::Income, EntrySide::Expenditure};

// Any side other than Income maps to slot 1.
int sideIndex(EntrySide side)
{
    return side == EntrySide::Income ? 0 : 1;
}

// The summary's boxes, top to bottom.
const char* const kSummaryCaptions[] = {"Total Income", "Total Expenditure", "Balance of Income/Expenditure",
                                        "Balance Brought Forward", "Balance Carried Forward"};

// The commands that work on the lists only.
const char* const kListCommands[] = {"Search", "Next", "Add", "Edit", "Delete"};

}  // namespace

// The register is created first because the models, pages and handlers all refer to it. showState
// runs last, so the widgets start out showing the register's state.
TfrmLedgerWindow::TfrmLedgerWindow(ClubDatabase& database, Ledger ledger, WindowTag tag, QWidget* parent,
                                   std::function<QDate()> today)
    : ChildWindow(tag, parent)
{
    setRefreshOnActivation(true);
    const bool admin = ledger == Ledger::Admin;
    setWindowTitle(admin ? QStringLiteral("Admin Account") : QStringLiteral("Dealing Account"));
    setObjectName(admin ? QStringLiteral("frmHkpAdmin") : QStringLiteral("frmHkpDtl"));

    m_register = new LedgerRegister(database, ledger, std::move(today), this);
    // Adapts TfrmHkpNew to the register's asker: true on OK with values updated, false on Cancel
    // with them unchanged.
    m_register->setEntryDialog([this](HkpMode mode, bool editing, LedgerEntryValues& values) {
        return TfrmHkpNew::usrHkpNew(mode, values.type, editing, values.title, values.date, values.amount, this);
    });
    // The prompt opens with the previous search text. text is changed only when the user presses
    // OK.
    m_findPrompt = [this](QString& text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Item Description"),
                                                    QLineEdit::Normal, m_register->searchText(), &ok);
        if (ok)
            text = typed;
        return ok;
    };
    m_reportViewer = [this](pell::report::ReportDocument document) { usrShowProgramReport(std::move(document), this); };

    // The models must exist before buildListPage, which reads them from m_models.
    for (EntrySide side : kSides)
        m_models[sideIndex(side)] = new LedgerListModel(*m_register, side, this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcLedger"));
    m_pages->addTab(buildListPage(EntrySide::Income), QStringLiteral("&1. Income"));
    m_pages->addTab(buildListPage(EntrySide::Expenditure), QStringLiteral("&2. Expenditure"));
    m_pages->addTab(buildSummaryPage(), QStringLiteral("&3. Summary"));
    // A user's tab change moves the register's page. Index 0 is income, 1 is expenditure, and any
    // other index is the summary. When showState sets the tab itself, m_showing blocks the echo.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_showing)
            m_register->setPage(index == 0 ? Page::Income : index == 1 ? Page::Expenditure : Page::Summary);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(buildPeriodBar());
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildButtonBar());

    // Connected before the first showState so that every later register change redraws the window.
    connect(m_register, &LedgerRegister::changed, this, &TfrmLedgerWindow::showState);
    showState();
    resize(790, 520);
}

TfrmLedgerWindow::~TfrmLedgerWindow() = default;

namespace {

// The buttons are not auto-default, so giving one the focus does not make it the default button.
QPushButton* makeLedgerButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setMinimumWidth(80);
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------
// Building

QWidget* TfrmLedgerWindow::buildPeriodBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_from = new DateBox(bar);
    m_from->setObjectName(QStringLiteral("dteFrom"));
    m_to = new DateBox(bar);
    m_to->setObjectName(QStringLiteral("dteTo"));
    // Both boxes share one handler that sends both dates, so editing either box sets the whole
    // period.
    for (auto [caption, box] : {std::pair{"Period", m_from}, std::pair{"To", m_to}}) {
        auto* label = new QLabel(QString::fromLatin1(caption), bar);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
        connect(box, &DateBox::valueEdited, this, [this] {
            if (!m_showing)
                m_register->usrSetPeriod(m_from->value(), m_to->value());
        });
    }
    row->addSpacing(12);
    // The period buttons call register slots directly. They are kept by caption so that button()
    // can find them; all ten captions in the window are different, so none replaces another in
    // m_buttons.
    const auto add = [&](const QString& caption, void (LedgerRegister::*command)()) {
        QPushButton* b = makeLedgerButton(caption, bar);
        connect(b, &QPushButton::clicked, m_register, command);
        m_buttons[caption] = b;
        row->addWidget(b);
    };
    add(QStringLiteral("All Entries"), &LedgerRegister::usrAllEntries);
    add(QStringLiteral("Tax Year"), &LedgerRegister::usrTaxYear);
    add(QStringLiteral("Year To Date"), &LedgerRegister::usrYearToDate);
    row->addStretch();
    return bar;
}

QWidget* TfrmLedgerWindow::buildListPage(EntrySide side)
{
    auto* page = new QWidget(this);
    LedgerListModel* model = m_models[sideIndex(side)];
    const QString name = side == EntrySide::Income ? QStringLiteral("grdIncome") : QStringLiteral("grdExpenditure");
    QTableView* grid = usrMakeGrid(page, name, model, GridStyle::alternating());
    usrMakeSortable(grid);
    grid->horizontalHeader()->setStretchLastSection(false);
    // Column 1 takes up the spare width. The minimums give money columns room for "99,999.99",
    // column 0 room for a date, and column 1 at least 200 pixels.
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    usrFitColumns(grid, ColumnMinimums(usrCellWidth(grid, QStringLiteral("99,999.99")),
                                       {{0, usrCellWidth(grid, QStringLiteral("30.09.9999"))}, {1, 200}}));
    // The filter feeds eventFilter's focus-in handling for empty lists.
    grid->installEventFilter(this);
    connect(grid, &QTableView::doubleClicked, m_register, &LedgerRegister::usrEdit);
    // The view can be sorted, so the view row is mapped to the model row before the entry is
    // looked up. The selection goes to the register as an id, not a row.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, side, model, grid](const QModelIndex& current) {
                if (!m_showing && current.isValid())
                    m_register->selectEntry(side, model->entry(usrSourceRow(grid, current)).id);
            });
    m_lists[sideIndex(side)] = grid;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid);
    return page;
}

// The summary boxes are read-only and never take the focus. They are kept by caption in
// kSummaryCaptions order so showState and summaryBox can find them.
QWidget* TfrmLedgerWindow::buildSummaryPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const char* caption : kSummaryCaptions) {
        auto* label = new QLabel(QString::fromLatin1(caption), page);
        auto* box = new QLineEdit(page);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        m_summary[QString::fromLatin1(caption)] = box;
        ++row;
    }
    grid->setColumnMinimumWidth(1, 140);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    // The outer column and its stretch keep the boxes at the top of the page.
    auto* outer = new QWidget(this);
    auto* column = new QVBoxLayout(outer);
    column->addWidget(page);
    column->addStretch();
    return outer;
}

QWidget* TfrmLedgerWindow::buildButtonBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString& caption, const std::function<void()>& action) {
        QPushButton* b = makeLedgerButton(caption, bar);
        connect(b, &QPushButton::clicked, this, action);
        m_buttons[caption] = b;
        row->addWidget(b);
    };
    add(QStringLiteral("Search"), [this] { search(); });
    // A beep means no further match was found.
    add(QStringLiteral("Next"), [this] {
        if (!m_register->usrSearchNext())
            QApplication::beep();
    });
    add(QStringLiteral("Add"), [this] { m_register->usrAdd(); });
    add(QStringLiteral("Edit"), [this] { m_register->usrEdit(); });
    add(QStringLiteral("Delete"), [this] { m_register->usrDelete(); });
    row->addStretch();
    add(QStringLiteral("Report"), [this] { report(); });
    add(QStringLiteral("Close"), [this] { close(); });
    return bar;
}

// ---------------------------------------------------------------------------
// Showing the register

void TfrmLedgerWindow::showState()
{
    // m_showing stays true until this function returns, even if it leaves by an exception.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const LedgerPeriod period = m_register->period();
    m_from->setValue(period.from);
    m_to->setValue(period.to);
    for (EntrySide side : kSides) {
        // A negative row means the selected entry is not shown, and the grid's current row is then
        // left alone.
        const int row = m_register->rowOfId(side, m_register->selectedId(side));
        if (row >= 0) {
            QTableView* grid = list(side);
            // usrShownIndex maps the model row back to its sorted view position.
            grid->setCurrentIndex(usrShownIndex(grid, row));
            grid->scrollTo(grid->currentIndex());
        }
    }
    const LedgerSummary& s = m_register->summary();
    // The figures must stay in the same order as kSummaryCaptions, because the boxes are filled by
    // position.
    const double figures[] = {s.income, s.expenditure, s.net, s.broughtForward, s.carriedForward};
    // at() throws for a missing caption; buildSummaryPage adds every caption in the list.
    for (size_t i = 0; i < std::size(kSummaryCaptions); ++i)
        m_summary.at(QString::fromLatin1(kSummaryCaptions[i]))->setText(pell::usrMoneyGrouped(figures[i]));
    switch (m_register->page()) {
    case Page::Income:
        m_pages->setCurrentIndex(0);
        break;
    case Page::Expenditure:
        m_pages->setCurrentIndex(1);
        break;
    case Page::Summary:
        m_pages->setCurrentIndex(2);
        break;
    }
    // The five list commands are all switched on or off together by one register flag.
    for (const char* caption : kListCommands)
        m_buttons.at(QString::fromLatin1(caption))->setEnabled(m_register->listCommandsEnabled());
}

void TfrmLedgerWindow::search()
{
    QString text = m_register->searchText();
    // Nothing happens when no prompt is set or the user cancels it.
    if (!m_findPrompt || !m_findPrompt(text))
        return;
    if (!m_register->usrSearch(text))
        QApplication::beep();
}

void TfrmLedgerWindow::report()
{
    // The report covers the period the window shows. The log line names the window class of the
    // ledger.
    const LedgerPeriod period = m_register->period();
    pell::report::ReportDocument document;
    try {
        BusyCursor busy;
        document = usrLedgerReport(m_register->database(), m_register->ledger(), period.from, period.to);
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error creating report.") + pell::kLineBreak + e.message();
        usrShowWarning(text);
        usrWriteToLog((m_register->ledger() == Ledger::Admin ? QStringLiteral("TfrmHkpAdmin.usrHkpReport ")
                                                             : QStringLiteral("TfrmHkpDtl.usrHkpReport "))
                      + text);
        return;
    }
    // Without a viewer, the built document is dropped.
    if (m_reportViewer)
        m_reportViewer(std::move(document));
}

// ---------------------------------------------------------------------------
// Look and life

QTableView* TfrmLedgerWindow::list(EntrySide side) const
{
    return m_lists[sideIndex(side)];
}

QLineEdit* TfrmLedgerWindow::summaryBox(const QString& caption) const
{
    const auto found = m_summary.find(caption);
    // Returns nullptr for a caption that has no box.
    return found != m_summary.end() ? found->second : nullptr;
}

QPushButton* TfrmLedgerWindow::button(const QString& caption) const
{
    const auto found = m_buttons.find(caption);
    return found != m_buttons.end() ? found->second : nullptr;
}

void TfrmLedgerWindow::usrRefresh()
{
    m_register->usrRefresh();
}

// Any other action code leaves the page as it is.
void TfrmLedgerWindow::usrSetPage(ActionCode actionCode)
{
    switch (actionCode) {
    case ActionCode::DealingLedgerIncome:
    case ActionCode::AdminLedgerIncome:
        m_register->setPage(Page::Income);
        break;
    case ActionCode::DealingLedgerExpenditure:
    case ActionCode::AdminLedgerExpenditure:
        m_register->setPage(Page::Expenditure);
        break;
    case ActionCode::DealingLedgerSummary:
    case ActionCode::AdminLedgerSummary:
        m_register->setPage(Page::Summary);
        break;
    default:
        break;  // the window as it is
    }
}

// A zero-delay timer moves the focus once the focus-in has finished. The timer is tied to the Add
// button, so it is dropped if the button is gone. The event is always passed on to ChildWindow.
bool TfrmLedgerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Entering an empty list moves the focus to "Add".
    if (event->type() == QEvent::FocusIn)
        for (EntrySide side : kSides)
            if (watched == list(side) && m_register->rows(side).empty())
                QTimer::singleShot(0, button(QStringLiteral("Add")), [b = button(QStringLiteral("Add"))] { b->setFocus(); });
    return ChildWindow::eventFilter(watched, event);
}
