/*
 * Runs the asset revaluation as a modal dialog of five stacked pages over a valuation session that
 * holds the work tables. The pages are the valuation date, the share prices grid, the cash amounts
 * with the cash option, a page that only asks for Finish, and a confirm page with the summary, the
 * report settings and "Save Valuation". usrNext and usrBack move through the stack, skipping the
 * prices page when the session has no assets. showButtons works out the buttons again after each
 * move and each save from the page and the session's opened, revalued and saved flags. Finish on
 * the check page runs the revaluation. Reports go through TfrmRepMain, and the session can call
 * runReport itself through archiveReport to write the archive copy. Cancel, Close and Escape all
 * lead to reject, which leaves only when the session allows it.
 */
#include "TfrmWizard.h"

#include "DateBox.h"
#include "ErrorLog.h"
#include "FigureEdit.h"
#include "Format.h"
#include "GridKit.h"
#include "Messenger.h"
#include "PellError.h"
#include "TfrmRepMain.h"
#include "ValuationPricesModel.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QStringList& instructions()
{
    // The list is built once. Its empty strings become blank lines when the first page joins the
    // lines with newlines.
    static const QStringList lines = {
        QStringLiteral("This form will guide you through the revaluation of your "),
        QStringLiteral("club's assets. Please have the following information to "),
        QStringLiteral("hand."),
        QString(),
        QStringLiteral("    *  Latest prices of investments held."),
        QStringLiteral("    *  Cash held at the Bank, with Broker or elsewhere."),
        QString(),
        QStringLiteral("Click Cancel at any time to cancel the valuation."),
        QString(),
        QStringLiteral("Click Next to proceed to the next page."),
    };
    return lines;
}

// Next and Finish share one button; showButtons switches the caption. The ampersand marks the Alt
// shortcut letter.
const QString kNextCaption = QStringLiteral("&Next >");
const QString kFinishCaption = QStringLiteral("&Finish >");
// Each caption is used both on a radio button and as the cash row's caption on the confirm page,
// so the two always match.
const QString kTotalCash = QStringLiteral("Total Cash");
const QString kLedgerBalance = QStringLiteral("Ledger Balance");

// Money panels: grouped thousands, two decimals and a space before the
// panel's edge.
QString money(double value)
{
    return pell::usrMoneyGrouped(value) + QLatin1Char(' ');
}

// A read-only figure in a sunken panel.
QLabel* panel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width fits a figure in the millions with four decimals, plus 8 pixels for the
    // frame, so the panels do not widen as values come in.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000.0000 ")) + 8);
    return label;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Auto-default is off so that Enter does not press whichever button has the focus; only Next
    // is made the default, in buildButtons.
    b->setAutoDefault(false);
    return b;
}

FigureEdit* figure(const QString& name, QWidget* parent)
{
    auto* edit = new FigureEdit(parent);
    edit->setObjectName(name);
    // The width fits a figure in the millions with two decimals, plus 12 pixels for the frame.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000.00 ")) + 12);
    return edit;
}

}  // namespace

TfrmWizard::TfrmWizard(ClubDatabase& database, QWidget* parent)
    : QDialog(parent), m_database(database), m_session(database)
{
    setObjectName(QStringLiteral("TfrmWizard"));
    setWindowTitle(QStringLiteral("Asset Valuation"));
    setModal(true);

    m_pages = new QStackedWidget(this);
    // The pages must be added in the order of Page, because currentPage casts the stack index to
    // Page and usrNext and usrBack move by adding to or subtracting from it.
    m_pages->addWidget(buildFirstPage());
    m_pages->addWidget(buildPricesPage());
    m_pages->addWidget(buildCashPage());
    m_pages->addWidget(buildCheckPage());
    m_pages->addWidget(buildConfirmPage());

    m_buttonRule = new QFrame(this);
    m_buttonRule->setFrameShape(QFrame::HLine);
    m_buttonRule->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_buttonRule);
    layout->addWidget(buildButtons());
    resize(640, 460);

    // The session can ask for the archive copy of the report without knowing about the dialog. The
    // hook runs the report with archive set and returns whether it was made.
    m_session.archiveReport = [this] { return runReport(false, true); };
    // The dialog's own open reads the session and shows the first page, so the dialog comes up
    // already filled.
    open();
}

TfrmWizard::~TfrmWizard() = default;

// ------------------------------------------------------------------ pages

QWidget* TfrmWizard::page(const QString& title, QLayout* body)
{
    auto* widget = new QWidget(this);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(8, 8, 8, 4);
    // Pages without a title speak for themselves.
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, widget);
        heading->setObjectName(QStringLiteral("pageTitle"));
        QFont font = heading->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        heading->setFont(font);
        auto* rule = new QFrame(widget);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        layout->addWidget(heading);
        layout->addWidget(rule);
        layout->addSpacing(6);
    }
    // The body gets stretch factor 1, so it takes any height left below the title.
    layout->addLayout(body, 1);
    return widget;
}

QWidget* TfrmWizard::buildFirstPage()
{
    auto* text = new QLabel(instructions().join(QLatin1Char('\n')), this);
    text->setObjectName(QStringLiteral("instructions"));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The valuation date starts at today and may not be left empty.
    m_valuationDate = new DateBox(QDate::currentDate(), this);
    m_valuationDate->setObjectName(QStringLiteral("valuationDate"));
    m_valuationDate->setEmptyAllowed(false);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("Valuation Date"), this));
    dateRow->addSpacing(8);
    dateRow->addWidget(m_valuationDate);
    dateRow->addStretch();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 4);
    body->addWidget(text);
    body->addStretch();
    body->addLayout(dateRow);
    body->addSpacing(12);
    return page(QStringLiteral("Revaluation Wizard"), body);
}

QWidget* TfrmWizard::buildPricesPage()
{
    m_pricesModel = new ValuationPricesModel(m_session, this);
    m_prices = new PricesGrid(this);
    usrSetUpGrid(m_prices, QStringLiteral("prices"), m_pricesModel, GridStyle::editableCells());
    // The price column is edited through PriceDelegate; the other columns use the grid's own
    // editors.
    m_prices->setItemDelegateForColumn(ValuationPricesModel::PriceColumn, new PriceDelegate(m_prices));
    // The names take the width the prices leave them, never less than the
    // longest name.
    m_prices->horizontalHeader()->setSectionResizeMode(ValuationPricesModel::NameColumn, QHeaderView::Stretch);
    // The price column keeps a fixed width, sized to its header text, while the name column
    // stretches.
    m_prices->horizontalHeader()->setSectionResizeMode(ValuationPricesModel::PriceColumn, QHeaderView::Fixed);
    usrFitColumns(m_prices, ColumnMinimums(0, {{ValuationPricesModel::PriceColumn,
                                          usrCellWidth(m_prices, QStringLiteral("Current Price (p)    "))}}));

    auto* reset = button(QStringLiteral("Reset To Zero"), QStringLiteral("resetPrices"), this);
    connect(reset, &QPushButton::clicked, this, [this] {
        // A price still being typed is committed before the reset, so it cannot be written in
        // after the zeros and survive them.
        commitPendingEdits();
        try {
            m_session.resetPricesToZero();
        } catch (const PellError& e) {
            usrShowWarning(QStringLiteral("Failed to save Asset data : ") + e.message());
            usrWriteToLog(QStringLiteral("TfrmWizard.usrResetPrices ") + e.message());
        }
        // The grid is reloaded even when the reset fails, so it shows what the work tables hold.
        m_pricesModel->reload();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reset);

    auto* body = new QVBoxLayout;
    body->addWidget(m_prices, 1);
    body->addLayout(buttons);
    return page(QStringLiteral("Enter Current Share Prices"), body);
}

QWidget* TfrmWizard::buildCashPage()
{
    m_bank = figure(QStringLiteral("bankCash"), this);
    m_broker = figure(QStringLiteral("brokerCash"), this);
    m_other = figure(QStringLiteral("otherCash"), this);
    // Editing any one of the three figures writes all three to the session through cashEdited.
    for (FigureEdit* edit : {m_bank, m_broker, m_other})
        connect(edit, &FigureEdit::valueEdited, this, &TfrmWizard::cashEdited);
    auto* reset = button(QStringLiteral("Reset To Zero"), QStringLiteral("resetCash"), this);
    connect(reset, &QPushButton::clicked, this, [this] {
        try {
            m_session.resetCashToZero();
        } catch (const PellError& e) {
            usrShowWarning(QStringLiteral("Failed to save valuation data : ") + e.message());
            usrWriteToLog(QStringLiteral("TfrmWizard.usrResetCash ") + e.message());
        }
        // The boxes are read back from the session even after a failed reset, so they never show
        // amounts that were not stored.
        showCash();
    });

    auto* entered = new QGroupBox(QStringLiteral("Enter Cash Amounts"), this);
    auto* enteredForm = new QFormLayout(entered);
    enteredForm->addRow(QStringLiteral("Bank Cash"), m_bank);
    enteredForm->addRow(QStringLiteral("Broker Cash"), m_broker);
    enteredForm->addRow(QStringLiteral("Other Cash"), m_other);
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch();
    resetRow->addWidget(reset);
    enteredForm->addRow(resetRow);

    m_dealingBalance = panel(QStringLiteral("dealingBalance"), this);
    m_adminBalance = panel(QStringLiteral("adminBalance"), this);
    m_overallBalance = panel(QStringLiteral("overallBalance"), this);
    auto* ledgers = new QGroupBox(QStringLiteral("Ledger Balances"), this);
    auto* ledgerForm = new QFormLayout(ledgers);
    ledgerForm->addRow(QStringLiteral("Dealing Account"), m_dealingBalance);
    ledgerForm->addRow(QStringLiteral("Admin Account"), m_adminBalance);
    ledgerForm->addRow(QStringLiteral("Overall Balance"), m_overallBalance);

    m_totalCashOption = new QRadioButton(kTotalCash, this);
    m_totalCashOption->setObjectName(QStringLiteral("totalCashOption"));
    m_ledgerOption = new QRadioButton(kLedgerBalance, this);
    m_ledgerOption->setObjectName(QStringLiteral("ledgerOption"));
    auto* choice = new QButtonGroup(this);
    choice->addButton(m_totalCashOption);
    choice->addButton(m_ledgerOption);
    // Only the ledger button is connected. In the group only one button can be checked, so
    // choosing Total Cash unchecks this one and raises toggled with false. The setChecked call in
    // showCashOption also raises it, and writes back the value it has just read. The second pass
    // finds the button already checked, so nothing more is raised.
    connect(m_ledgerOption, &QRadioButton::toggled, this, [this](bool ledger) {
        m_session.setUseLedgerCash(ledger);
        showCashOption();
    });
    m_cashBalance = panel(QStringLiteral("cashBalance"), this);
    auto* option = new QGroupBox(QStringLiteral("Cash Option"), this);
    auto* optionGrid = new QGridLayout(option);
    optionGrid->addWidget(new QLabel(QStringLiteral("Revalue Using"), this), 0, 0);
    optionGrid->addWidget(m_totalCashOption, 0, 1);
    optionGrid->addWidget(m_ledgerOption, 0, 2);
    // The stretching empty column 3 pushes the cash balance to the right edge of the group.
    optionGrid->setColumnStretch(3, 1);
    optionGrid->addWidget(new QLabel(QStringLiteral("Cash Balance"), this), 0, 4);
    optionGrid->addWidget(m_cashBalance, 0, 5);

    auto* groups = new QHBoxLayout;
    groups->addWidget(entered, 1);
    groups->addWidget(ledgers, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(groups);
    body->addWidget(option);
    body->addStretch();
    return page(QStringLiteral("Uninvested Funds"), body);
}

QWidget* TfrmWizard::buildCheckPage()
{
    auto* text = new QLabel(QStringLiteral("Click Finish to Revalue Assets"), this);
    text->setObjectName(QStringLiteral("finishPrompt"));
    text->setAlignment(Qt::AlignCenter);
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    auto* body = new QVBoxLayout;
    body->addStretch();
    body->addWidget(text);
    body->addStretch();
    return page(QString(), body);
}

QWidget* TfrmWizard::buildConfirmPage()
{
    m_units = panel(QStringLiteral("units"), this);
    m_unitValue = panel(QStringLiteral("unitValue"), this);
    m_dateShown = panel(QStringLiteral("valuationDateShown"), this);
    m_cashTotal = panel(QStringLiteral("cashTotal"), this);
    m_investments = panel(QStringLiteral("investments"), this);
    m_grossAssets = panel(QStringLiteral("grossAssets"), this);
    // The caption follows the cash option: showCashOption sets it to "Total Cash" or "Ledger
    // Balance".
    m_cashCaption = new QLabel(kTotalCash, this);
    m_cashCaption->setObjectName(QStringLiteral("cashCaption"));

    auto* summary = new QGroupBox(QStringLiteral("Valuation Summary"), this);
    auto* summaryForm = new QFormLayout(summary);
    summaryForm->addRow(QStringLiteral("Total No. Units"), m_units);
    summaryForm->addRow(QStringLiteral("Unit Value"), m_unitValue);
    summaryForm->addRow(QStringLiteral("Valuation Date"), m_dateShown);
    summaryForm->addRow(m_cashCaption, m_cashTotal);
    summaryForm->addRow(QStringLiteral("Total Investments"), m_investments);
    summaryForm->addRow(QStringLiteral("Gross Assets"), m_grossAssets);

    m_reportFrom = new DateBox(this);
    m_reportFrom->setObjectName(QStringLiteral("reportFrom"));
    m_reportTo = new DateBox(this);
    m_reportTo->setObjectName(QStringLiteral("reportTo"));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("note"));
    // With Tab moving the focus, the note cannot hold tab characters; lines are split at newlines
    // in runReport.
    m_note->setTabChangesFocus(true);
    m_print = button(QStringLiteral("Print"), QStringLiteral("print"), this);
    m_preview = button(QStringLiteral("Preview"), QStringLiteral("preview"), this);
    connect(m_print, &QPushButton::clicked, this, [this] { usrPrint(false); });
    connect(m_preview, &QPushButton::clicked, this, [this] { usrPrint(true); });

    auto* report = new QGroupBox(QStringLiteral("Valuation Report"), this);
    auto* reportGrid = new QGridLayout(report);
    reportGrid->addWidget(new QLabel(QStringLiteral("Share Transactions"), this), 0, 0);
    reportGrid->addWidget(m_reportFrom, 0, 1);
    reportGrid->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2, Qt::AlignRight);
    reportGrid->addWidget(m_reportTo, 0, 3);
    reportGrid->addWidget(new QLabel(QStringLiteral("Note"), this), 1, 0, Qt::AlignTop);
    reportGrid->addWidget(m_note, 1, 1, 1, 3);
    auto* reportButtons = new QHBoxLayout;
    reportButtons->addStretch();
    reportButtons->addWidget(m_print);
    reportButtons->addWidget(m_preview);
    reportGrid->addLayout(reportButtons, 2, 0, 1, 4);
    reportGrid->setRowStretch(1, 1);

    m_save = button(QStringLiteral("Save Valuation"), QStringLiteral("save"), this);
    m_close = button(QStringLiteral("Close"), QStringLiteral("close"), this);
    connect(m_save, &QPushButton::clicked, this, [this] { usrCommitValues(); });
    // Close goes through reject like Cancel, so the session's usrMayClose decides here too.
    connect(m_close, &QPushButton::clicked, this, &TfrmWizard::reject);
    auto* finalButtons = new QHBoxLayout;
    finalButtons->addStretch();
    finalButtons->addWidget(m_save);
    finalButtons->addWidget(m_close);

    auto* groups = new QHBoxLayout;
    groups->addWidget(summary);
    groups->addWidget(report, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(groups, 1);
    body->addLayout(finalButtons);
    return page(QString(), body);
}

QWidget* TfrmWizard::buildButtons()
{
    auto* bar = new QWidget(this);
    m_back = button(QStringLiteral("< &Back"), QStringLiteral("back"), bar);
    m_next = button(kNextCaption, QStringLiteral("next"), bar);
    m_cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancel"), bar);
    // Next is the dialog's default button, so Enter moves on a page.
    m_next->setDefault(true);
    connect(m_back, &QPushButton::clicked, this, &TfrmWizard::usrBack);
    connect(m_next, &QPushButton::clicked, this, &TfrmWizard::usrNext);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmWizard::reject);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_back);
    layout->addWidget(m_next);
    layout->addSpacing(10);
    layout->addWidget(m_cancel);
    return bar;
}

// ------------------------------------------------------------------ state

void TfrmWizard::open()
{
    // Every panel is filled whether or not the session opened, so the pages still show something.
    const bool opened = m_session.open();
    showBalances();
    m_pricesModel->reload();
    showCash();
    showCashOption();
    showPage(FirstPage);
    // When the session did not open, showButtons has disabled Back and Next, so the focus goes to
    // Cancel, the only way out.
    if (opened)
        m_next->setFocus();
    else
        m_cancel->setFocus();
}

TfrmWizard::Page TfrmWizard::currentPage() const
{
    // Relies on the stack holding the pages in the order of Page.
    return Page(m_pages->currentIndex());
}

void TfrmWizard::showPage(Page page)
{
    m_pages->setCurrentIndex(page);
    // Every page change recomputes the buttons, so they cannot fall out of step with the page
    // shown.
    showButtons();
}

void TfrmWizard::showBalances()
{
    m_dealingBalance->setText(money(m_session.dealingBalance()));
    m_adminBalance->setText(money(m_session.adminBalance()));
    // The overall balance is the session's ledger total, shown beside the dealing and admin
    // balances.
    m_overallBalance->setText(money(m_session.ledgerTotal()));
}

void TfrmWizard::showButtons()
{
    const Page current = currentPage();
    const bool revalued = m_session.revalued();
    const bool saved = m_session.saved();
    if (current == ConfirmPage) {
        // After a failed revaluation the treasurer may go back and finish
        // again; there is nothing to save, print or preview.
        m_back->setVisible(!revalued && !saved);
        m_back->setEnabled(true);
        m_next->hide();
        m_cancel->hide();
        // The rule above the buttons shows only while Back does, since Next and Cancel are hidden
        // here. isVisibleTo is used because the dialog may not be on screen yet, and then
        // isVisible would be false for every child.
        m_buttonRule->setVisible(m_back->isVisibleTo(this));
    } else {
        m_buttonRule->show();
        m_back->show();
        m_next->show();
        m_cancel->show();
        // A wizard that could not start holds an earlier valuation's work
        // tables: only Cancel is left.
        m_back->setEnabled(m_session.opened() && current != FirstPage);
        // Next stays disabled for a session that did not open, whatever the page.
        m_next->setEnabled(m_session.opened());
        // The check page is the one whose Next runs the revaluation, so it reads "Finish".
        m_next->setText(current == CheckPage ? kFinishCaption : kNextCaption);
    }
    // Save works once, after a revaluation. Print and Preview stay available after saving too.
    m_save->setEnabled(revalued && !saved);
    m_print->setEnabled(revalued);
    m_preview->setEnabled(revalued);
}

void TfrmWizard::showCash()
{
    // When reading fails, the error is only logged and the boxes show a default-constructed
    // ValuationCash.
    ValuationCash cash;
    try {
        cash = m_session.cashAmounts();
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmWizard.usrShowCash ") + e.message());
    }
    m_bank->setValue(cash.bank);
    m_broker->setValue(cash.broker);
    m_other->setValue(cash.other);
    // The cash balance depends on the amounts, so the option panel is refreshed with them.
    showCashOption();
}

void TfrmWizard::showCashOption()
{
    const bool ledger = m_session.useLedgerCash();
    (ledger ? m_ledgerOption : m_totalCashOption)->setChecked(true);
    m_cashCaption->setText(ledger ? kLedgerBalance : kTotalCash);
    // When the balance cannot be read, the panel shows 0.00 and the error goes only to the log.
    double balance = 0;
    try {
        balance = m_session.cashBalance();
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmWizard.usrShowCash ") + e.message());
    }
    m_cashBalance->setText(money(balance));
}

void TfrmWizard::cashEdited()
{
    try {
        // The three figures are always written together, whichever one was edited.
        m_session.setCashAmounts({m_bank->value(), m_broker->value(), m_other->value()});
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Failed to save valuation data : ") + e.message());
        usrWriteToLog(QStringLiteral("TfrmWizard.usrSetCash ") + e.message());
    }
    // The option panel is refreshed even after a failed save, so the balance shown matches what
    // the session holds.
    showCashOption();
}

void TfrmWizard::showSummary()
{
    const bool revalued = m_session.revalued();
    // Before a successful revaluation every summary panel is left blank, not filled with defaults.
    const ValuationSummaryTexts texts = revalued ? m_session.usrCalcSummary() : ValuationSummaryTexts{};
    // Filled panels get the same trailing space as money() adds, to keep the figures off the
    // panel's edge.
    auto moneyText = [revalued](const QString& text) { return revalued ? text + QLatin1Char(' ') : QString(); };
    m_units->setText(moneyText(texts.units));
    m_unitValue->setText(moneyText(texts.unitValue));
    m_dateShown->setText(moneyText(texts.valuationDate));
    m_cashTotal->setText(moneyText(texts.cash));
    m_investments->setText(moneyText(texts.investments));
    m_grossAssets->setText(moneyText(texts.grossAssets));
    if (revalued) {
        // The report starts from the session's own date and has no end date. These are set only
        // after a revaluation, so dates the treasurer typed are not overwritten otherwise.
        m_reportFrom->setValue(m_session.reportFromDate());
        m_reportTo->setValue(QDate());
    }
}

// A price being typed in the grid is written before the page changes.
void TfrmWizard::commitPendingEdits()
{
    m_prices->commitPendingEdit();
}

// ------------------------------------------------------------------ moves

void TfrmWizard::usrNext()
{
    const Page current = currentPage();
    // There is nothing after the confirm page, and a session that did not open cannot move.
    if (current == ConfirmPage || !m_session.opened())
        return;
    commitPendingEdits();
    if (current == FirstPage) {
        // When the typed date is refused, the wizard stays on the first page and the session keeps
        // its earlier date.
        if (!m_valuationDate->takeText())
            return;
        m_session.setValuationDate(m_valuationDate->date());
    }
    if (current == CheckPage) {
        // The revaluation runs, and the balances, cash panel and summary are read again from its
        // result before the confirm page is shown. The confirm page is shown even when the
        // revaluation fails, with only Back on it.
        m_session.usrCalcRevalue();
        showBalances();
        showCashOption();
        showSummary();
    }
    // With no assets, the first page jumps straight to the cash page: FirstPage plus 2 passes over
    // the prices page. Every other page moves on by one.
    const int step = current == FirstPage && m_session.noAssets() ? 2 : 1;
    showPage(Page(current + step));
    // After a successful Finish the focus goes to "Save Valuation"; after a failed one it goes to
    // Back, so the treasurer can return and finish again.
    if (current == CheckPage)
        (m_session.revalued() ? m_save : m_back)->setFocus();
}

void TfrmWizard::usrBack()
{
    const Page current = currentPage();
    if (current == FirstPage || !m_session.opened())
        return;
    commitPendingEdits();
    // Mirrors usrNext: with no assets, Back from the cash page goes straight to the first page.
    const int step = current == CashPage && m_session.noAssets() ? 2 : 1;
    showPage(Page(current - step));
}

// ------------------------------------------------------------------ saving and the report

bool TfrmWizard::usrCommitValues()
{
    // The session does the saving and reports whether it succeeded.
    const bool saved = m_session.usrCommitValues();
    // The buttons are recomputed so that Save is disabled once saved and Back stays hidden.
    showButtons();
    if (saved)
        m_close->setFocus();
    return saved;
}

void TfrmWizard::usrPrint(bool toScreen)
{
    // Nothing is printed or previewed before a revaluation; runReport is called with archive off.
    if (m_session.revalued())
        runReport(toScreen, false);
}

bool TfrmWizard::runReport(bool toScreen, bool archive)
{
    // A report date typed that is no date is told about, never read as none.
    if (!m_reportFrom->takeText() || !m_reportTo->takeText())
        return false;
    // The report dates are checked before anything else; a refused date returns false, so an
    // archive request through the session's hook fails too.
    const QString noteText = m_note->toPlainText();
    // A note that is blank or only whitespace gives no note lines. Otherwise each line becomes one
    // entry, so "Audited\nby the committee" gives two lines.
    const QStringList note = noteText.trimmed().isEmpty() ? QStringList() : noteText.split(QLatin1Char('\n'));
    try {
        // Each run uses its own report window, made and destroyed inside this call.
        TfrmRepMain report(m_database, this);
        report.usrRunReport(toScreen, archive, m_session.useLedgerCash(),
                            usrSetReportFilter(m_reportFrom->value(), m_reportTo->value()), note,
                            m_session.dealingBalance(), m_session.adminBalance());
        return true;
    } catch (const PellError& e) {
        // A PellError from reading or laying out the report is shown and logged, and false is
        // returned to the button or to the session's hook.
        const QString text = QStringLiteral("Failed to initialise report.\r\n") + e.message();
        usrShowInfo(text);
        usrWriteToLog(QStringLiteral("TfrmWizard.usrPrint ") + text);
        return false;
    }
}

// ------------------------------------------------------------------ closing

void TfrmWizard::reject()
{
    // A price still being typed is committed first, so the session judges the closing against the
    // last value.
    commitPendingEdits();
    // The session is told whether the confirm page is showing; when it refuses, the dialog stays
    // open.
    if (m_session.usrMayClose(currentPage() == ConfirmPage))
        QDialog::reject();
}
