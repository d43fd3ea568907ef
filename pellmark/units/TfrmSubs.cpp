/*
 * Builds the Subscriptions window around a SubscriptionsRegister, which holds the members' rows
 * and the allocation settings, and a SubsModel that shows those rows in the grid. The buttons, the
 * month list and the year box hand their actions to the register. The register's changed signal
 * runs showState, which copies the month, year, brokerage, unit value and the two dates back into
 * the side panel. The register is opened only after that connection is made, so any changed signal
 * it raises on opening already reaches showState. On closing, a figure still being typed in the
 * grid is handed to the register first.
 */
#include "units/TfrmSubs.h"

#include "Dates.h"
#include "Format.h"
#include "shell/GridKit.h"
#include "shell/TfrmInput.h"
#include "units/SubsModel.h"
#include "units/SubscriptionsRegister.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

TfrmSubs::TfrmSubs(ClubDatabase& database, QWidget* parent) : ChildWindow(WindowTag::Subscriptions, parent)
{
    setWindowTitle(QStringLiteral("Subscriptions"));
    setObjectName(QStringLiteral("frmSubscr"));
    m_subs = new SubscriptionsRegister(database, this);
    m_model = new SubsModel(*m_subs, this);
    // The names stay in view while the figures scroll; only the three
    // figures the treasurer cannot type over are grey.
    m_grid = usrMakeGrid(this, QStringLiteral("grdSubs"), m_model,
                         GridStyle::editableCells()
                             .greyOnly({SubsModel::UnitsHeld, SubsModel::UnitsValue, SubsModel::SubsPaid})
                             .fixed(2));
    usrFitColumns(m_grid, ColumnMinimums(60));

    auto* settings = new QGridLayout;
    // The amount box starts at "0.00" and returns to it after each Apply the register accepts.
    m_amount = new QLineEdit(QStringLiteral("0.00"), this);
    m_amount->setObjectName(QStringLiteral("edtDefaultSub"));
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("cmbMonth"));
    // The months are added in order from 1, so the list index is always the month minus one;
    // showState and periodChosen both rely on this.
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(usrMonthIdToName(month));
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("spnYear"));
    // Years outside 1900 to 2100 cannot be entered in the box.
    m_year->setRange(1900, 2100);
    m_brokerage = new QLabel(this);
    m_unitValue = new QLineEdit(this);
    // The unit value cannot be typed here; it changes only through "Change", which goes to the
    // register.
    m_unitValue->setReadOnly(true);
    m_changeUnitValue = new QPushButton(QStringLiteral("Change"), this);
    m_lastValuation = new QLabel(this);
    m_lastAllocation = new QLabel(this);
    m_lastAllocation->setObjectName(QStringLiteral("lblLastAllocation"));
    settings->addWidget(new QLabel(QStringLiteral("Sub. Amount"), this), 0, 0);
    settings->addWidget(m_amount, 0, 1);
    settings->addWidget(m_apply, 0, 2);
    settings->addWidget(new QLabel(QStringLiteral("Sub. Period"), this), 1, 0);
    settings->addWidget(m_month, 1, 1);
    settings->addWidget(m_year, 1, 2);
    settings->addWidget(new QLabel(QStringLiteral("Club Brokerage"), this), 2, 0);
    settings->addWidget(m_brokerage, 2, 1);
    settings->addWidget(new QLabel(QStringLiteral("Unit Value (p)"), this), 3, 0);
    settings->addWidget(m_unitValue, 3, 1);
    settings->addWidget(m_changeUnitValue, 3, 2);
    settings->addWidget(new QLabel(QStringLiteral("Last Valuation"), this), 4, 0);
    settings->addWidget(m_lastValuation, 4, 1);
    settings->addWidget(new QLabel(QStringLiteral("Last Allocation"), this), 5, 0);
    settings->addWidget(m_lastAllocation, 5, 1);

    m_allocate = new QPushButton(QStringLiteral("Allocate Subs."), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_allocate);
    buttons->addWidget(m_close);

    auto* side = new QVBoxLayout;
    side->addLayout(settings);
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

    connect(m_subs, &SubscriptionsRegister::changed, this, &TfrmSubs::showState);
    // When the register refuses the amount, the text stays in the box and the box gets the focus
    // so it can be corrected; when it accepts, the box goes back to "0.00".
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_subs->applyDefaultAmount(m_amount->text()))
            m_amount->setText(QStringLiteral("0.00"));
        else
            m_amount->setFocus();
    });
    // activated is raised only by the treasurer's choice, so showState setting the list's index
    // does not call periodChosen back.
    connect(m_month, &QComboBox::activated, this, &TfrmSubs::periodChosen);
    // editingFinished comes on Enter or when focus leaves the box, not on each step of the arrows,
    // and not when showState calls setValue.
    connect(m_year, &QSpinBox::editingFinished, this, &TfrmSubs::periodChosen);
    connect(m_changeUnitValue, &QPushButton::clicked, this, &TfrmSubs::changeUnitValue);
    connect(m_allocate, &QPushButton::clicked, this, [this] { m_subs->allocate(); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // The window watches the grid's focus through eventFilter, below.
    m_grid->installEventFilter(this);
    m_subs->open();
    setRefreshOnActivation(true);
}

// With nobody listed there is nothing to type in the grid: the focus goes
// on to "Close".
bool TfrmSubs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn && m_subs->rows().empty())
        m_close->setFocus();
    return ChildWindow::eventFilter(watched, event);
}

TfrmSubs::~TfrmSubs() = default;

void TfrmSubs::closeEvent(QCloseEvent* event)
{
    // A figure typed into a cell but not yet committed is passed on with its row and text before
    // the base class's closing runs.
    if (const std::optional<PendingEdit> pending = usrTakePendingEdit(m_grid))
        m_subs->postEditOnClose(pending->index.row(), pending->value.toString());
    ChildWindow::closeEvent(event);
}

void TfrmSubs::usrRefresh()
{
    m_subs->usrRefresh();
}

void TfrmSubs::showState()
{
    // A register month of 3 selects list index 2.
    m_month->setCurrentIndex(m_subs->month() - 1);
    m_year->setValue(m_subs->year());
    m_brokerage->setText(pell::usrFormat(u"%f", {m_subs->buyRatePercent()}));
    m_unitValue->setText(pell::usrFormat(u"%f", {m_subs->allocationUnitValuePence()}));
    m_lastValuation->setText(m_subs->lastValuationText());
    m_lastAllocation->setText(m_subs->lastAllocationText());
}

void TfrmSubs::periodChosen()
{
    // The year is compared before the register reads the new period. If the read is refused and
    // the year has not changed, only the month can be at fault, so the focus goes there; otherwise
    // it goes to the year box.
    const bool sameYear = m_year->value() == m_subs->year();
    // The list index is turned back into a month number from 1 to 12 for the register.
    if (!m_subs->usrReadMonthAndYear(m_month->currentIndex() + 1, m_year->value())) {
        if (sameYear)
            m_month->setFocus();
        else
            m_year->setFocus();
    }
}

void TfrmSubs::changeUnitValue()
{
    QString text = m_unitValue->text();
    // The input form edits the text in place; on cancel it returns false and the unit value is
    // left alone.
    if (!frmInput().usrShow(InputMode::UnitValueForSubscriptions, text))
        return;
    // The register receives the typed figure as a double and decides what to do with it.
    m_subs->usrUnitValueSet(text.toDouble());
}
