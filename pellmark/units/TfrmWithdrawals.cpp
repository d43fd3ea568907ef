/*
 * Builds the Withdrawals window around a WithdrawalsRegister, which holds the members' rows and
 * the sale settings, and a WithdrawalsModel that shows those rows in the grid. Every command goes
 * to the register. Its changed signal runs showState, which refreshes the unit value, last
 * valuation and brokerage. The right-click menus act on the grid's current row. "Allocate Sale",
 * "Repay Cash" and closing all post any cell still being edited before calling the register, so it
 * works from what is on screen. The register may refuse to let the window close.
 */
#include "units/TfrmWithdrawals.h"

#include "Format.h"
#include "TextConvert.h"
#include "shell/GridKit.h"
#include "shell/TfrmInput.h"
#include "units/WithdrawalsModel.h"
#include "units/WithdrawalsRegister.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

TfrmWithdrawals::TfrmWithdrawals(ClubDatabase& database, QWidget* parent)
    : ChildWindow(WindowTag::Withdrawals, parent)
{
    setWindowTitle(QStringLiteral("Withdrawals"));
    setObjectName(QStringLiteral("frmWithdrawals"));
    m_withdrawals = new WithdrawalsRegister(database, this);
    // The register asks for a cash amount through this callback. text comes in as the starting
    // value and is overwritten only on OK, and the return value tells the register whether OK was
    // pressed.
    m_withdrawals->setCashAmountPrompt([this](QString& text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, QStringLiteral("Enter Cash Amount"),
                                                    QStringLiteral("Net Cash Value"), QLineEdit::Normal, text, &ok);
        if (ok)
            text = typed;
        return ok;
    });
    m_model = new WithdrawalsModel(*m_withdrawals, this);
    // Who the member is stays in view while the figures scroll; the figures
    // the treasurer cannot type over are grey, the names are not.
    m_grid = usrMakeGrid(this, QStringLiteral("grdWithdrawals"), m_model,
                         GridStyle::editableCells()
                             .greyOnly({WithdrawalsModel::UnitsHeld, WithdrawalsModel::GrossSaleValue,
                                        WithdrawalsModel::NetCashDue, WithdrawalsModel::TotalRepaid})
                             .fixed(3));
    usrFitColumns(m_grid, ColumnMinimums(60));
    // The grid raises customContextMenuRequested instead of showing a default menu, so showMenu
    // can pick the menu for the clicked column.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_unitsMenu = new QMenu(this);
    m_unitsMenu->setObjectName(QStringLiteral("mnuUnitsToSell"));
    // The actions read the current row when they are triggered; showMenu has already moved the
    // cursor to the cell that was right-clicked.
    connect(m_unitsMenu->addAction(QStringLiteral("Enter Cash Amount")), &QAction::triggered, this,
            [this] { m_withdrawals->enterCashAmount(currentRow()); });
    connect(m_unitsMenu->addAction(QStringLiteral("Sell All Units For Member")), &QAction::triggered, this,
            [this] { m_withdrawals->sellAllUnits(currentRow()); });
    m_cashMenu = new QMenu(this);
    m_cashMenu->setObjectName(QStringLiteral("mnuCashRepaid"));
    connect(m_cashMenu->addAction(QStringLiteral("Copy Net Cash Due")), &QAction::triggered, this,
            [this] { m_withdrawals->copyNetCashDue(currentRow()); });

    auto* settings = new QGridLayout;
    m_unitValue = new QLineEdit(this);
    m_unitValue->setObjectName(QStringLiteral("edtUnitValue"));
    m_unitValue->setReadOnly(true);
    m_changeUnitValue = new QPushButton(QStringLiteral("Change"), this);
    m_lastValuation = new QLabel(this);
    m_brokerage = new QLabel(this);
    settings->addWidget(new QLabel(QStringLiteral("Unit Value (p)"), this), 0, 0);
    settings->addWidget(m_unitValue, 0, 1);
    settings->addWidget(m_changeUnitValue, 0, 2);
    settings->addWidget(new QLabel(QStringLiteral("Last Valuation"), this), 1, 0);
    settings->addWidget(m_lastValuation, 1, 1);
    settings->addWidget(new QLabel(QStringLiteral("Club Brokerage"), this), 2, 0);
    settings->addWidget(m_brokerage, 2, 1);
    auto* advice =
        new QLabel(QStringLiteral("Please right-click \"Units To Sell\", \"Cash Repaid\", for further options."), this);
    advice->setWordWrap(true);

    m_allocate = new QPushButton(QStringLiteral("Allocate Sale"), this);
    m_repay = new QPushButton(QStringLiteral("Repay Cash"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_allocate);
    buttons->addWidget(m_repay);
    buttons->addWidget(m_close);

    auto* side = new QVBoxLayout;
    side->addLayout(settings);
    side->addWidget(advice);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(side);
    // Beside the grid while every column fits, else below it: the column
    // the treasurer types in never hides behind the panel.
    usrPanelBesideOrBelow(body, m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_withdrawals, &WithdrawalsRegister::changed, this, &TfrmWithdrawals::showState);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &TfrmWithdrawals::showMenu);
    connect(m_changeUnitValue, &QPushButton::clicked, this, &TfrmWithdrawals::changeUnitValue);
    // After the allocation the cursor goes to the first row's "Units To Sell" cell, ready for the
    // next entries.
    connect(m_allocate, &QPushButton::clicked, this, [this] {
        postPendingEdit();
        m_withdrawals->usrAllocateWithdrawals();
        m_grid->setCurrentIndex(m_model->index(0, WithdrawalsModel::UnitsToSell));
    });
    // "Repay Cash" follows the same order: post the cell being edited, run the command, then put
    // the cursor on the first row's "Cash Repaid" cell.
    connect(m_repay, &QPushButton::clicked, this, [this] {
        postPendingEdit();
        m_withdrawals->usrRepayWithdrawals();
        m_grid->setCurrentIndex(m_model->index(0, WithdrawalsModel::CashRepaid));
    });
    // close() goes through closeEvent, so "Close" meets the same check as closing from the title
    // bar.
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });

    m_grid->installEventFilter(this);
    m_withdrawals->open();
    setRefreshOnActivation(true);
}

TfrmWithdrawals::~TfrmWithdrawals() = default;

// With nobody listed there is nothing to type in the grid: the focus goes
// on to "Close".
bool TfrmWithdrawals::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn && m_withdrawals->rows().empty())
        m_close->setFocus();
    return ChildWindow::eventFilter(watched, event);
}

void TfrmWithdrawals::closeEvent(QCloseEvent* event)
{
    // The cell being edited is posted first, so closeQuery judges the figures as typed.
    postPendingEdit();
    // When the register says no, the event is ignored and the window stays open with its figures.
    if (!m_withdrawals->closeQuery()) {
        event->ignore();
        return;
    }
    // closing() runs only once the register has agreed, just before the close is accepted.
    m_withdrawals->closing();
    event->accept();
}

void TfrmWithdrawals::usrRefresh()
{
    m_withdrawals->usrRefresh();
}

void TfrmWithdrawals::showState()
{
    m_unitValue->setText(pell::usrFormat(u"%f", {m_withdrawals->saleUnitValuePence()}));
    m_lastValuation->setText(m_withdrawals->lastValuationText());
    m_brokerage->setText(pell::usrFormat(u"%f", {m_withdrawals->sellRatePercent()}));
}

QMenu* TfrmWithdrawals::menuForColumn(int column) const
{
    switch (column) {
    // These two columns are the only ones with a menu; every other column gets none.
    case WithdrawalsModel::UnitsToSell: return m_unitsMenu;
    case WithdrawalsModel::CashRepaid: return m_cashMenu;
    default: return nullptr;
    }
}

// The menu follows the grid's cursor: a right-click first moves it to the
// cell clicked.
void TfrmWithdrawals::showMenu(const QPoint& position)
{
    // A right-click outside any cell gives an invalid index, and the cursor stays where it was;
    // the menu is then chosen by the cursor's column. For example, with the cursor on row 2 of
    // "Cash Repaid", a click below the last row pops up the cash menu for row 2.
    const QModelIndex clicked = m_grid->indexAt(position);
    if (clicked.isValid())
        m_grid->setCurrentIndex(clicked);
    // No menu appears when the grid has no current cell, so an action never runs without a row
    // chosen.
    if (QMenu* menu = menuForColumn(m_grid->currentIndex().column()); menu && m_grid->currentIndex().isValid())
        menu->popup(m_grid->viewport()->mapToGlobal(position));
}

int TfrmWithdrawals::currentRow() const
{
    // With no current cell this is -1.
    return m_grid->currentIndex().row();
}

// A figure still being typed is written before a command reads the
// members; one the register refuses stays as it was.
void TfrmWithdrawals::postPendingEdit()
{
    // The pending value goes through the model's setData in the edit role, the same path as a cell
    // the treasurer commits.
    if (const std::optional<PendingEdit> pending = usrTakePendingEdit(m_grid))
        m_model->setData(pending->index, pending->value, Qt::EditRole);
}

void TfrmWithdrawals::changeUnitValue()
{
    QString text = m_unitValue->text();
    if (!frmInput().usrShow(InputMode::UnitValueForWithdrawals, text))
        return;
    // The box shows the value to the penny while sales run at the club's
    // full unit value: OK on the figure as shown leaves the value alone.
    if (text == m_unitValue->text())
        return;
    // Text that does not read as a number reaches the register as NaN, not as a figure.
    m_withdrawals->usrUnitValueSet(usrTextToFloat(text).value_or(std::numeric_limits<double>::quiet_NaN()));
}
