/*
 * The competition child window, with three grid pages on a stacked widget: prices, shares and
 * entries. Each page shows a CompetitionSession's rows through its own model and passes buttons,
 * combo boxes and typed cells to the session. The session is given its dialog askers here, so its
 * commands ask their questions through TfrmCompNew and the results report. Before a command, a
 * month, order or page change, or closing, postPendingEdits takes the focus out of an open grid
 * editor so that the typed value is stored first. showMonthState brings the month and order lists
 * and the prices grid's cursor into step with the session after each change.
 */
#include "competition/TfrmCompDtl.h"

#include "ClubDatabase.h"
#include "Dates.h"
#include "Names.h"
#include "competition/CompModels.h"
#include "competition/CompReportRuns.h"
#include "competition/TfrmCompNew.h"
#include "shell/GridKit.h"
#include "units/MemberRecord.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A cell opens for typing when typed in, F2 or a double click; the cursor
// put in the report month's column does not open it by itself.
constexpr QAbstractItemView::EditTriggers kTypingTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

int pageIndex(CompPage page)
{
    // The enum values 0, 1, 2 match the order in which the pages are added in the constructor.
    return static_cast<int>(page);
}

// The club's members as a competitor is named: "Surname, First".
QStringList memberNames(ClubDatabase& database)
{
    QStringList names;
    // Current members only, each named by usrFullName as the competitor field expects.
    for (const MemberRecord& m : usrReadMembers(database, MemberFilter::Current))
        names << usrFullName(m.firstName, m.surname);
    return names;
}

}  // namespace

TfrmCompDtl::TfrmCompDtl(ClubDatabase& database, QWidget* parent) : ChildWindow(WindowTag::Competition, parent)
{
    setObjectName(QStringLiteral("frmCompDtl"));
    // Parented to the window, so the session and its askers go with it.
    m_session = new CompetitionSession(database, this);
    m_session->setShareAsker([this](bool editing, QString& name, double& price) {
        return TfrmCompNew::askShare(this, editing, name, price);
    });
    m_session->setScripAsker([this](const QString& share, int& newShares, int& oldShares) {
        return TfrmCompNew::askScrip(this, share, newShares, oldShares);
    });
    // Captures the database by reference; the member list is read afresh each time a competitor is
    // asked for.
    m_session->setCompetitorAsker([this, &database](QString& name) {
        return TfrmCompNew::askCompetitor(this, memberNames(database), name);
    });
    // The report month is read when the report is asked for, not when the window is built.
    m_session->setResultsReporter([this, &database] { usrShowCompResults(database, m_session->reportMonth(), this); });

    m_pages = new QStackedWidget(this);
    // Added in CompPage order, as pageIndex turns the enum straight into a stack index.
    m_pages->addWidget(buildPricesPage());
    m_pages->addWidget(buildSharesPage());
    m_pages->addWidget(buildEntriesPage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    // Every session change puts the combos and the cursor in step again.
    connect(m_session, &CompetitionSession::changed, this, &TfrmCompDtl::showMonthState);
    setRefreshOnActivation(true);
    // The frame turns a new window to the page its command asks for
    // (usrSetPage): only the prices page chooses the month and values.
    setWindowTitle(CompetitionSession::caption(CompPage::Prices));
}

TfrmCompDtl::~TfrmCompDtl() = default;

QPushButton* TfrmCompDtl::makeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // The object name is what button() and closeOfPage find it by.
    button->setObjectName(QLatin1String(name));
    return button;
}

QPushButton* TfrmCompDtl::button(const QString& objectName) const
{
    // Null when no button has that name.
    return findChild<QPushButton*>(objectName);
}

QWidget* TfrmCompDtl::buildPricesPage()
{
    auto* page = new QWidget(this);
    m_pricesModel = new CompPricesModel(*m_session, this);
    // Number, name, start price and current value stay in view beside the months.
    m_pricesGrid = usrMakeGrid(page, QStringLiteral("gridCompShrMain"), m_pricesModel, GridStyle::editableCells().fixed(4));
    // Single cells rather than rows, so the cursor can sit in the report month's column.
    m_pricesGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pricesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pricesGrid->setEditTriggers(kTypingTriggers);
    usrFitColumns(m_pricesGrid, ColumnMinimums(50));

    m_month = new QComboBox(page);
    m_month->setObjectName(QStringLiteral("comboMonth"));
    // Month names in calendar order, so a combo index plus 1 is the month.
    m_month->addItems(usrMonthNames());
    m_order = new QComboBox(page);
    m_order->setObjectName(QStringLiteral("comboOrder"));
    // Items in CompShareOrder's order, so the index is cast straight to the enum.
    m_order->addItems({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Value")});
    QPushButton* scrip = makeButton(QStringLiteral("Scrip"), "btnScrip", page);
    QPushButton* print = makeButton(QStringLiteral("Report"), "btnPrint", page);
    QPushButton* close = makeButton(QStringLiteral("Close"), "btnClose1", page);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Month"), page));
    bar->addWidget(m_month);
    bar->addWidget(new QLabel(QStringLiteral("Order"), page));
    bar->addWidget(m_order);
    bar->addStretch();
    bar->addWidget(scrip);
    bar->addWidget(print);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_pricesGrid, 1);
    layout->addLayout(bar);

    // activated fires only when the user picks, so showMonthState setting the index does not call
    // back here.
    connect(m_month, &QComboBox::activated, this, [this](int index) {
        postPendingEdits();
        m_session->chooseMonth(index + 1);
        showMonthState();
    });
    connect(m_order, &QComboBox::activated, this, [this](int index) {
        postPendingEdits();
        m_session->setOrder(CompShareOrder(index));
    });
    connect(scrip, &QPushButton::clicked, this, [this] {
        // With no shares there is nothing to restate; otherwise selectedRow falls back to the
        // first row.
        if (m_session->shares().empty())
            return;
        postPendingEdits();
        m_session->scrip(selectedRow(m_pricesGrid));
    });
    connect(print, &QPushButton::clicked, this, [this] {
        postPendingEdits();
        m_session->printResults();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    m_pricesGrid->installEventFilter(this);
    return page;
}

QWidget* TfrmCompDtl::buildSharesPage()
{
    auto* page = new QWidget(this);
    m_sharesModel = new CompSharesModel(*m_session, this);
    m_sharesGrid = usrMakeGrid(page, QStringLiteral("gridShareEntry"), m_sharesModel);
    // Read-only: shares change only through the Add and Edit dialogs.
    m_sharesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    usrFitColumns(m_sharesGrid, ColumnMinimums(60));
    m_sharesGrid->horizontalHeader()->setStretchLastSection(true);
    auto* note = new QLabel(QStringLiteral("Note. Highlighted rows have been adjusted for scrip issue."), page);
    QPushButton* add = makeButton(QStringLiteral("Add"), "btnAddShare", page);
    QPushButton* amend = makeButton(QStringLiteral("Edit"), "btnAmend", page);
    QPushButton* remove = makeButton(QStringLiteral("Delete"), "btnDeleteShare", page);
    QPushButton* close = makeButton(QStringLiteral("Close"), "btnClose2", page);
    auto* bar = new QHBoxLayout;
    bar->addWidget(note);
    bar->addStretch();
    bar->addWidget(add);
    bar->addWidget(amend);
    bar->addWidget(remove);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_sharesGrid, 1);
    layout->addLayout(bar);

    connect(add, &QPushButton::clicked, this, [this] { m_session->addShare(); });
    connect(amend, &QPushButton::clicked, this, [this] { m_session->editShare(selectedRow(m_sharesGrid)); });
    connect(m_sharesGrid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { m_session->editShare(index.row()); });
    connect(remove, &QPushButton::clicked, this, [this] { m_session->deleteShare(selectedRow(m_sharesGrid)); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    m_sharesGrid->installEventFilter(this);
    return page;
}

QWidget* TfrmCompDtl::buildEntriesPage()
{
    auto* page = new QWidget(this);
    m_entriesModel = new CompEntriesModel(*m_session, this);
    // The competitor's name stays in view beside the five shares.
    m_entriesGrid = usrMakeGrid(page, QStringLiteral("gridCompMemMain"), m_entriesModel, GridStyle::editableCells().fixed(1));
    m_entriesGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_entriesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_entriesGrid->setEditTriggers(kTypingTriggers);
    usrFitColumns(m_entriesGrid, ColumnMinimums(60));
    QPushButton* add = makeButton(QStringLiteral("Add"), "btnAddCompetitor", page);
    QPushButton* remove = makeButton(QStringLiteral("Delete"), "btnDeleteCompetitor", page);
    QPushButton* close = makeButton(QStringLiteral("Close"), "btnClose3", page);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(add);
    bar->addWidget(remove);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_entriesGrid, 1);
    layout->addLayout(bar);

    connect(add, &QPushButton::clicked, this, [this] {
        postPendingEdits();
        const int row = m_session->addEntry();
        // Only when an entry was added, the cursor goes to its first share slot, ready to type.
        if (row >= 0) {
            m_entriesGrid->setFocus();
            m_entriesGrid->setCurrentIndex(m_entriesModel->index(row, CompEntriesModel::FirstShare));
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        postPendingEdits();
        m_session->deleteEntry(selectedRow(m_entriesGrid));
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Enter stores a share number and moves on to the next slot, then to
    // the next entry's first.
    connect(m_entriesModel, &CompEntriesModel::shareTyped, this,
            [this](int row, int column) { m_lastTypedCell = QPoint(column, row); });
    connect(m_entriesGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Only an editor closed by Enter (SubmitModelCache) after a share was typed moves
                // the cursor.
                if (hint != QAbstractItemDelegate::SubmitModelCache || m_lastTypedCell.y() < 0)
                    return;
                int row = m_lastTypedCell.y();
                int column = m_lastTypedCell.x() + 1;
                // Past the last share slot the cursor wraps to the next row's first slot. On the
                // last row it stays on that row: with 5 rows, typing in the last slot of row 4
                // leaves row 4.
                if (column >= CompEntriesModel::ColumnCount) {
                    column = CompEntriesModel::FirstShare;
                    row = std::min(row + 1, m_entriesModel->rowCount() - 1);
                }
                // Cleared, so a later editor closed without typing does not move the cursor.
                m_lastTypedCell = QPoint(-1, -1);
                // The row is -1 only when the grid has no rows.
                if (row >= 0)
                    m_entriesGrid->setCurrentIndex(m_entriesModel->index(row, column));
            });
    m_entriesGrid->installEventFilter(this);
    return page;
}

void TfrmCompDtl::usrRefresh()
{
    // Forwarded; the session itself ignores it while a command waits for the treasurer.
    m_session->usrRefresh();
}

void TfrmCompDtl::usrSetPage(ActionCode actionCode)
{
    switch (actionCode) {
    case ActionCode::CompetitionPrices: showPage(CompPage::Prices); break;
    case ActionCode::CompetitionShares: showPage(CompPage::Shares); break;
    case ActionCode::CompetitionEntries: showPage(CompPage::Entries); break;
    // Other action codes leave the page as it is.
    default: break;
    }
}

void TfrmCompDtl::showPage(CompPage page)
{
    // The typed value is stored before the session turns the page, since turning to prices values
    // the shares again.
    postPendingEdits();
    m_session->showPage(page);
    m_pages->setCurrentIndex(pageIndex(page));
    const QString caption = CompetitionSession::caption(page);
    setWindowTitle(caption);
    // Inside an MDI frame, the frame's title is set too, as the frame shows its own caption.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(caption);
    showMonthState();
}

// The month and order lists as the session has them, and the grid's cursor
// in the report month's column, the one to type in.
void TfrmCompDtl::showMonthState()
{
    // Guards against re-entry while the combos and cursor are being set.
    if (m_showingState)
        return;
    m_showingState = true;
    const int month = m_session->reportMonth();
    // Nothing is placed while the report month is still unchosen (0).
    if (month >= 1 && month <= 12) {
        m_month->setCurrentIndex(month - 1);
        const int column = CompPricesModel::columnOfMonth(month);
        // Keeps the current row, using 0 when there is none, and clamps it to the last row after a
        // reload.
        const int row = std::max(0, m_pricesGrid->currentIndex().row());
        if (m_pricesModel->rowCount() > 0)
            m_pricesGrid->setCurrentIndex(m_pricesModel->index(std::min(row, m_pricesModel->rowCount() - 1), column));
    }
    // The order combo follows the session, as the enum and item order match.
    m_order->setCurrentIndex(int(m_session->order()));
    m_showingState = false;
}

void TfrmCompDtl::postPendingEdits()
{
    // An editor open in a grid is a child of its viewport; the delegate
    // stores what the editor holds when it loses the focus.
    QWidget* focus = QApplication::focusWidget();
    // Only the two editable grids can hold an open editor.
    for (QTableView* grid : {m_pricesGrid, m_entriesGrid})
        if (focus && grid && grid->viewport()->isAncestorOf(focus))
            focus->clearFocus();
}

int TfrmCompDtl::selectedRow(QTableView* grid) const
{
    // The current row; otherwise the first row when there are any, else -1.
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : (grid->model()->rowCount() > 0 ? 0 : -1);
}

QTableView* TfrmCompDtl::gridOfPage() const
{
    switch (m_session->page()) {
    case CompPage::Prices: return m_pricesGrid;
    case CompPage::Shares: return m_sharesGrid;
    case CompPage::Entries: return m_entriesGrid;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

QPushButton* TfrmCompDtl::closeOfPage() const
{
    // Indexed by page, matching the names given to each page's Close button.
    static const char* const kClose[] = {"btnClose1", "btnClose2", "btnClose3"};
    return button(QLatin1String(kClose[pageIndex(m_session->page())]));
}

// With no shares there is nothing to type in a grid: the focus goes on to
// the page's Close button.
bool TfrmCompDtl::eventFilter(QObject* watched, QEvent* event)
{
    // The share list decides even on the entries page, and only the visible page's grid is
    // checked.
    if (event->type() == QEvent::FocusIn && watched == gridOfPage() && m_session->shares().empty())
        closeOfPage()->setFocus();
    // Passed on either way, so the grid still takes the focus event.
    return ChildWindow::eventFilter(watched, event);
}

void TfrmCompDtl::closeEvent(QCloseEvent* event)
{
    // A share or price still being typed is stored before the window closes.
    postPendingEdits();
    ChildWindow::closeEvent(event);
}
