/*
 * Shows the club's investments from an AssetsRegister, which holds the state: the selected share
 * and transaction, the history tab, the current-only filter and the notes being typed. The window
 * has two tabs. The single-investment tab has a name list, a status group and three history tabs,
 * each with its own command buttons. The list tab has a sortable table of all shares. Buttons and
 * selections call into the register, and the register's changed signal makes showState redraw
 * everything. m_showing is set while showState runs, so the window's own updates are not sent back
 * to the register as user choices. Transactions are entered through a TfrmAssetTrans made afresh
 * for each call.
 */
#include "portfolio/TfrmAssets.h"

#include "Format.h"
#include "portfolio/AssetModels.h"
#include "portfolio/AssetReportCommands.h"
#include "portfolio/TfrmAssetTrans.h"
#include "shell/ActionCodes.h"
#include "shell/GridKit.h"
#include "shell/TfrmInput.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order must match the order the history tabs are added, because a tab index from
// currentChanged is turned back into a HistoryTab through this array.
constexpr HistoryTab kTabs[] = {HistoryTab::Transactions, HistoryTab::ReOrganisations, HistoryTab::AllEntries};

// The status group's boxes, by caption.
const char* const kStatusCaptions[] = {"Name",      "Holding",   "Price Now p.", "Value Now",
                                       "Total Cost", "Gain/Loss", "Av. Cost"};

// The enum's value indexes the per-tab arrays of models, views and edit and delete buttons
// directly.
int historyIndex(HistoryTab tab)
{
    return static_cast<int>(tab);
}

}  // namespace

TfrmAssets::TfrmAssets(ClubDatabase& database, QWidget* parent) : ChildWindow(WindowTag::Assets, parent)
{
    setRefreshOnActivation(true);
    setWindowTitle(QStringLiteral("Assets"));
    setObjectName(QStringLiteral("frmAssets"));
    m_register = new AssetsRegister(database, this);
    m_register->setNamePrompt([](QString& name) { return frmInput().usrShow(InputMode::NewShareName, name); });
    m_register->setRenamePrompt([](QString& name) { return frmInput().usrShow(InputMode::ChangeShareName, name); });
    // Each transaction runs a new modal dialog that lives only for this call. Its holding-at-date
    // lookups go back to the register, which may raise PellError; the dialog catches and reports
    // those errors.
    m_register->setTransactionDialog([this](AssetTransMode mode, AssetTransValues& values, bool editing) {
        TfrmAssetTrans dialog(this);
        dialog.setHoldingAtDate([this](int shareId, qint64 leaveOutId, const QDate& date) {
            return m_register->holdingAtDate(shareId, leaveOutId, date);
        });
        return dialog.usrAssetTrans(mode, values, editing);
    });

    m_shares = new ShareListModel(*m_register, this);
    m_names = new InvestmentNamesModel(this);
    m_names->setSourceModel(m_shares);
    for (HistoryTab tab : kTabs)
        m_history[historyIndex(tab)] = new ShareHistoryModel(*m_register, tab, this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcAssets"));
    m_pages->addTab(buildSingleSharePage(), QStringLiteral("&1. Single Investment"));
    m_pages->addTab(buildListPage(), QStringLiteral("&2. Investment List"));
    // Switching tabs reruns showState, which enables or disables the share commands for the page
    // now shown.
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmAssets::showState);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildBottomBar());

    // Both pages show the same shares and select the same one.
    for (QTableView* list : {m_shareList, m_investmentList})
        connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, list](const QModelIndex& current) {
                    // Selection changes made by showState are ignored. usrSourceRow maps the
                    // view's row to the register's row, which matters for the sortable list.
                    if (!m_showing && current.isValid())
                        shareChosen(usrSourceRow(list, current));
                });
    connect(m_register, &AssetsRegister::changed, this, &TfrmAssets::showState);
    showState();
    resize(790, 520);
}

TfrmAssets::~TfrmAssets() = default;

QPushButton* TfrmAssets::makeButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setMinimumWidth(88);
    return b;
}

// ---------------------------------------------------------------------------
// Building

QWidget* TfrmAssets::buildSingleSharePage()
{
    auto* page = new QWidget(this);
    m_shareList = usrMakeGrid(page, QStringLiteral("grdInvestments"), m_names, GridStyle::alternating());
    // The single-share list shows only the name column, the first one.
    for (int c = 1; c < ShareListModel::ColumnCount; ++c)
        m_shareList->hideColumn(c);
    m_shareList->horizontalHeader()->setStretchLastSection(true);
    // The list keeps its old 190 pixels unless a name needs more.
    const int listChrome = 2 * m_shareList->frameWidth() + m_shareList->verticalScrollBar()->sizeHint().width();
    usrFitColumns(m_shareList, ColumnMinimums(190 - listChrome), true);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(m_shareList);
    top->addWidget(buildStatusGroup(), 1);

    m_historyTabs = new QTabWidget(page);
    m_historyTabs->setObjectName(QStringLiteral("pgcHistory"));
    m_historyTabs->addTab(buildHistoryTab(HistoryTab::Transactions), QStringLiteral("Transactions"));
    m_historyTabs->addTab(buildHistoryTab(HistoryTab::ReOrganisations), QStringLiteral("Re-Organisations"));
    m_historyTabs->addTab(buildHistoryTab(HistoryTab::AllEntries), QStringLiteral("All Entries"));
    connect(m_historyTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_showing)
            m_register->setHistoryTab(kTabs[qBound(0, index, kHistoryTabCount - 1)]);
    });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top, 0);
    layout->addWidget(m_historyTabs, 1);
    return page;
}

QWidget* TfrmAssets::buildStatusGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Status"), this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    // Adds a caption and a read-only box to the grid and records the box in m_status under its
    // caption, for showStatus and statusBox. Only row 0, the name, is left-aligned; the figures
    // are right-aligned.
    const auto box = [&](const char* caption, int row, int column, int span = 1) {
        auto* label = new QLabel(QString::fromLatin1(caption), group);
        auto* edit = new QLineEdit(group);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        if (row > 0)
            edit->setAlignment(Qt::AlignRight);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1, 1, span);
        m_status[QString::fromLatin1(caption)] = edit;
    };
    // Name spans the top row. Holding, Price and Value fill the left column, and Cost, Gain/Loss
    // and Average Cost fill the right one.
    box(kStatusCaptions[0], 0, 0, 3);
    box(kStatusCaptions[1], 1, 0);
    box(kStatusCaptions[2], 2, 0);
    box(kStatusCaptions[3], 3, 0);
    box(kStatusCaptions[4], 1, 2);
    box(kStatusCaptions[5], 2, 2);
    box(kStatusCaptions[6], 3, 2);

    m_notes = new QPlainTextEdit(group);
    m_notes->setObjectName(QStringLiteral("memNotes"));
    m_notes->setTabChangesFocus(true);
    // The notes box is three lines high plus 12 pixels for the frame and margins.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 12);
    // The filter lets eventFilter store the notes when the box loses focus.
    m_notes->installEventFilter(this);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        // Each keystroke passes the text to the register as typed but not stored. Text filled in
        // by showStatus is not sent back.
        if (!m_showing)
            m_register->setNotesTyped(m_notes->toPlainText());
    });
    auto* notesLabel = new QLabel(QStringLiteral("Notes"), group);
    notesLabel->setBuddy(m_notes);
    grid->addWidget(notesLabel, 4, 0, Qt::AlignTop);
    grid->addWidget(m_notes, 4, 1, 1, 3);

    QPushButton* rename = makeButton(QStringLiteral("Rename"), group);
    connect(rename, &QPushButton::clicked, m_register, &AssetsRegister::usrChangeShareName);
    m_buttons[QStringLiteral("Rename")] = rename;
    grid->addWidget(rename, 0, 4);
    // Only the two columns of boxes stretch; the captions and the Rename button keep their width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* TfrmAssets::buildHistoryTab(HistoryTab tab)
{
    const int index = historyIndex(tab);
    auto* page = new QWidget(this);
    QTableView* grid =
        usrMakeGrid(page, QStringLiteral("grdHistory%1").arg(index), m_history[index], GridStyle::alternating());
    grid->horizontalHeader()->setStretchLastSection(true);
    // The date column as wide as a date, the figures as wide as a club's
    // usual sums while the share has no larger ones.
    usrFitColumns(grid, ColumnMinimums(usrCellWidth(grid, QStringLiteral("99,999.99")),
                                        {{0, usrCellWidth(grid, QStringLiteral("30.09.99"))}}));
    m_historyViews[index] = grid;
    connect(grid, &QTableView::doubleClicked, m_register, &AssetsRegister::usrEditHistory);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, tab](const QModelIndex& current) {
                // Only the tab the register has current can change the selected transaction, so
                // rows that showHistorySelection sets on other tabs cannot move it.
                if (!m_showing && current.isValid() && m_register->historyTab() == tab)
                    m_register->selectTransaction(m_history[historyIndex(tab)]->transaction(current.row()).uniqueId);
            });

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    const auto add = [&](const QString& caption, void (AssetsRegister::*command)()) {
        QPushButton* b = makeButton(caption, page);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, m_register, command);
        return b;
    };
    if (tab == HistoryTab::Transactions) {
        m_buttons[QStringLiteral("Add To")] = add(QStringLiteral("Add To"), &AssetsRegister::usrAssetAddTo);
        m_buttons[QStringLiteral("Sell")] = add(QStringLiteral("Sell"), &AssetsRegister::usrAssetSell);
        m_buttons[QStringLiteral("Dividend")] = add(QStringLiteral("Dividend"), &AssetsRegister::usrAssetDividend);
    } else if (tab == HistoryTab::ReOrganisations) {
        m_buttons[QStringLiteral("Split / Consol.")] = add(QStringLiteral("Split / Consol."), &AssetsRegister::usrAssetSplit);
        m_buttons[QStringLiteral("Rights Issue")] = add(QStringLiteral("Rights Issue"), &AssetsRegister::usrAssetRights);
        m_buttons[QStringLiteral("Bonus Issue")] = add(QStringLiteral("Bonus Issue"), &AssetsRegister::usrAssetBonus);
    }
    buttons->addStretch();
    // Every history tab has its own Edit and Delete Entry buttons. They are kept per tab, not by
    // caption, and button() picks those of the current tab.
    m_editButtons[index] = add(QStringLiteral("Edit Entry"), &AssetsRegister::usrEditHistory);
    m_deleteButtons[index] = add(QStringLiteral("Delete Entry"), &AssetsRegister::usrDeleteHistory);

    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmAssets::buildListPage()
{
    auto* page = new QWidget(this);
    m_investmentList = usrMakeGrid(page, QStringLiteral("grdInvestmentList"), m_shares, GridStyle::alternating());
    // Once sorted, the view's rows no longer match the model's; showState goes through
    // usrShownIndex to select the right one.
    usrMakeSortable(m_investmentList);
    m_investmentList->horizontalHeader()->setStretchLastSection(true);
    usrFitColumns(m_investmentList, ColumnMinimums(usrCellWidth(m_investmentList, QStringLiteral("9,999,999.99")),
                                                 {{ShareListModel::Name, 170}}));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_investmentList);
    return page;
}

QWidget* TfrmAssets::buildBottomBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    m_choice = new FilterChoiceBar(QStringLiteral("Current"), QStringLiteral("All Assets"), bar);
    connect(m_choice, &FilterChoiceBar::chosen, m_register, &AssetsRegister::usrAssetFilter);

    QPushButton* add = makeButton(QStringLiteral("New Asset"), bar);
    QPushButton* remove = makeButton(QStringLiteral("Delete Asset"), bar);
    QPushButton* report = makeButton(QStringLiteral("Report"), bar);
    QPushButton* close = makeButton(QStringLiteral("Close"), bar);
    connect(add, &QPushButton::clicked, m_register, &AssetsRegister::usrAssetNew);
    connect(remove, &QPushButton::clicked, m_register, &AssetsRegister::usrAssetDelete);
    connect(report, &QPushButton::clicked, this, &TfrmAssets::usrReport);
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    for (QPushButton* b : {add, remove, report, close})
        m_buttons[b->text()] = b;

    row->addWidget(m_choice);
    row->addStretch();
    for (QPushButton* b : {add, remove, report, close})
        row->addWidget(b);
    return bar;
}

// ---------------------------------------------------------------------------
// Showing the register

void TfrmAssets::showState()
{
    // m_showing stays true until this method returns and is then restored, so every selection, tab
    // and notes signal caused below is ignored.
    const QScopedValueRollback<bool> showing(m_showing, true);
    const int row = m_register->rowOfShare(m_register->selectedShareId());
    // A share that is not listed (row -1) leaves both lists where they were.
    if (row >= 0) {
        m_shareList->setCurrentIndex(m_names->index(row, 0));
        m_shareList->scrollTo(m_names->index(row, 0));
        m_investmentList->setCurrentIndex(usrShownIndex(m_investmentList, row));
    }
    m_historyTabs->setCurrentIndex(historyIndex(m_register->historyTab()));
    showHistorySelection();
    showStatus();
    m_choice->setCurrentOnly(m_register->showsCurrentOnly());
    // The commands that act on the share shown work from the single-share page.
    const bool single = m_pages->currentIndex() == 0;
    // These five commands work only from the single-share page. Report, Close, Rename and the
    // entry buttons are not touched here.
    for (const char* caption : {"New Asset", "Add To", "Sell", "Dividend", "Delete Asset"})
        m_buttons.at(QString::fromLatin1(caption))->setEnabled(single);
}

void TfrmAssets::usrReport()
{
    if (m_pages->currentIndex() == 0) {
        // No share chosen (an empty club): nothing to report on.
        if (m_register->selectedShareId() > 0)
            usrShowSingleAssetReport(m_register->database(), m_register->selectedShareId(), this);
        return;
    }
    // The list page reports every asset, or only current ones, following the same filter as the
    // window.
    usrShowAllAssetsReport(m_register->database(), m_register->showsCurrentOnly(), this);
}

void TfrmAssets::showHistorySelection()
{
    // Every tab stands on the selected transaction when it lists it, else on
    // its first row.
    for (HistoryTab tab : kTabs) {
        ShareHistoryModel* model = m_history[historyIndex(tab)];
        int row = model->rowOfId(m_register->selectedTransactionId());
        // An empty history leaves its view as it is.
        if (row < 0 && model->rowCount() > 0)
            row = 0;
        if (row >= 0)
            historyView(tab)->setCurrentIndex(model->index(row, 0));
    }
}

void TfrmAssets::showStatus()
{
    const ShareRecord* share = m_register->selectedShare();
    // With no share selected the notes cannot be typed in and every status box is cleared.
    m_notes->setReadOnly(!share);
    const QString notes = m_register->notesShown();
    // The text is replaced only when it differs, so a redraw while the user types does not reset
    // the box and its cursor.
    if (m_notes->toPlainText() != notes)
        m_notes->setPlainText(notes);
    if (!share) {
        for (auto& [caption, box] : m_status)
            box->clear();
        return;
    }
    m_status[QStringLiteral("Name")]->setText(share->name);
    m_status[QStringLiteral("Holding")]->setText(pell::usrShareCount(share->held));
    m_status[QStringLiteral("Price Now p.")]->setText(pell::usrPence(share->priceNow));
    m_status[QStringLiteral("Value Now")]->setText(pell::usrMoneyGrouped(share->valueNow));
    m_status[QStringLiteral("Total Cost")]->setText(pell::usrMoneyGrouped(share->totalCost));
    m_status[QStringLiteral("Gain/Loss")]->setText(pell::usrMoneyGrouped(share->gain));
    m_status[QStringLiteral("Av. Cost")]->setText(pell::usrPence(share->averageCost));
}

void TfrmAssets::shareChosen(int row)
{
    // The row is a position in the register's shares() vector. at() throws if the row falls
    // outside it.
    m_register->selectShare(m_register->shares().at(static_cast<size_t>(row)).id);
}

// ---------------------------------------------------------------------------
// Look and life

QTableView* TfrmAssets::historyView(HistoryTab tab) const
{
    return m_historyViews[historyIndex(tab)];
}

QLineEdit* TfrmAssets::statusBox(const QString& caption) const
{
    const auto found = m_status.find(caption);
    return found != m_status.end() ? found->second : nullptr;
}

// Edit and Delete Entry come from the register's current history tab. Any other caption is looked
// up in m_buttons, and null is returned when it is not there.
QPushButton* TfrmAssets::button(const QString& caption) const
{
    const int tab = historyIndex(m_register->historyTab());
    if (caption == QLatin1String("Edit Entry"))
        return m_editButtons[tab];
    if (caption == QLatin1String("Delete Entry"))
        return m_deleteButtons[tab];
    const auto found = m_buttons.find(caption);
    return found != m_buttons.end() ? found->second : nullptr;
}

QRadioButton* TfrmAssets::currentChoice() const
{
    return m_choice->currentButton();
}

QRadioButton* TfrmAssets::allChoice() const
{
    return m_choice->allButton();
}

void TfrmAssets::usrRefresh()
{
    m_register->usrRefresh();
}

void TfrmAssets::usrAction(ActionCode actionCode)
{
    m_register->usrAction(actionCode);
}

bool TfrmAssets::eventFilter(QObject* watched, QEvent* event)
{
    // Notes are stored as soon as the treasurer leaves the box.
    if (watched == m_notes && event->type() == QEvent::FocusOut)
        m_register->usrStorePendingNotes();
    // The event is always passed on, so the notes box still handles its focus change as usual.
    return ChildWindow::eventFilter(watched, event);
}

void TfrmAssets::closeEvent(QCloseEvent* event)
{
    // Notes still pending are stored before the window closes, and the close is always accepted.
    m_register->usrStorePendingNotes();
    event->accept();
}
