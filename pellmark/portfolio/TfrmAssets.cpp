#include "portfolio/TfrmAssets.h"

#include "Format.h"
#include "Messenger.h"
#include "SideData.h"
#include "portfolio/ShareRecord.h"
#include "shell/ActionCodes.h"
#include "shell/TfrmInput.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr HistoryTab kTabs[] = {HistoryTab::Transactions, HistoryTab::ReOrganisations, HistoryTab::AllEntries};

// The status group's boxes, by caption.
const char* const kStatusCaptions[] = {"Name",      "Holding",   "Price Now p.", "Value Now",
                                       "Total Cost", "Gain/Loss", "Av. Cost"};

QTableView* makeGrid(QWidget* parent, const QString& name)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Columns wide enough for their two-line headings and for the figures a
// club holds (sample); the grid scrolls when the window is narrower.
void sizeColumns(QTableView* grid, int firstWidth, const QString& sample)
{
    const QFontMetrics metrics = grid->fontMetrics();
    const QFontMetrics heading = grid->horizontalHeader()->fontMetrics();
    for (int c = 1; c < grid->model()->columnCount(); ++c) {
        int width = metrics.horizontalAdvance(sample);
        const QStringList lines = grid->model()->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            width = qMax(width, heading.horizontalAdvance(line));
        grid->setColumnWidth(c, width + 10);
    }
    grid->setColumnWidth(0, firstWidth);
}

int historyIndex(HistoryTab tab)
{
    return static_cast<int>(tab);
}

}  // namespace

TfrmAssets::TfrmAssets(ClubDatabase& database, QWidget* parent)
    : ChildWindow(WindowTag::Assets, parent), m_database(database)
{
    setRefreshOnActivation(true);
    setWindowTitle(QStringLiteral("Assets"));
    setObjectName(QStringLiteral("frmAssets"));
    m_namePrompt = [](QString& name) { return frmInput().usrShow(InputMode::NewShareName, name); };

    m_shares = new ShareListModel(this);
    m_names = new InvestmentNamesModel(this);
    m_names->setSourceModel(m_shares);
    for (HistoryTab tab : kTabs)
        m_history[historyIndex(tab)] = new ShareHistoryModel(tab, this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcAssets"));
    m_pages->addTab(buildSingleSharePage(), QStringLiteral("&1. Single Investment"));
    m_pages->addTab(buildListPage(), QStringLiteral("&2. Investment List"));
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { updateButtons(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildBottomBar());

    // Both pages show the same shares and select the same one; the
    // single-share list leads.
    connect(m_shareList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                {
                    const QScopedValueRollback<bool> loading(m_loading, true);
                    m_investmentList->setCurrentIndex(m_shares->index(current.row(), 0));
                }
                if (m_loading)
                    return;
                storePendingNotes();
                loadSelectedShare();
            });
    connect(m_investmentList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_loading && current.isValid())
                    m_shareList->setCurrentIndex(m_names->index(current.row(), 0));
            });

    m_current->setChecked(true);
    run([this] { loadShares(0); });
    updateButtons();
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

QWidget* TfrmAssets::buildSingleSharePage()
{
    auto* page = new QWidget(this);
    m_shareList = makeGrid(page, QStringLiteral("grdInvestments"));
    m_shareList->setModel(m_names);
    for (int c = 1; c < ShareListModel::ColumnCount; ++c)
        m_shareList->hideColumn(c);
    m_shareList->setFixedWidth(190);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(m_shareList);
    top->addWidget(buildStatusGroup(), 1);

    m_historyTabs = new QTabWidget(page);
    m_historyTabs->setObjectName(QStringLiteral("pgcHistory"));
    m_historyTabs->addTab(buildHistoryTab(HistoryTab::Transactions), QStringLiteral("Transactions"));
    m_historyTabs->addTab(buildHistoryTab(HistoryTab::ReOrganisations), QStringLiteral("Re-Organisations"));
    m_historyTabs->addTab(buildHistoryTab(HistoryTab::AllEntries), QStringLiteral("All Entries"));
    connect(m_historyTabs, &QTabWidget::currentChanged, this, &TfrmAssets::historyTabChanged);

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
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 12);
    m_notes->installEventFilter(this);
    auto* notesLabel = new QLabel(QStringLiteral("Notes"), group);
    notesLabel->setBuddy(m_notes);
    grid->addWidget(notesLabel, 4, 0, Qt::AlignTop);
    grid->addWidget(m_notes, 4, 1, 1, 3);

    // Renaming comes with the reorganisations.
    QPushButton* rename = makeButton(QStringLiteral("Rename"), group);
    rename->setEnabled(false);
    m_buttons[QStringLiteral("Rename")] = rename;
    grid->addWidget(rename, 0, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* TfrmAssets::buildHistoryTab(HistoryTab tab)
{
    const int index = historyIndex(tab);
    auto* page = new QWidget(this);
    QTableView* grid = makeGrid(page, QStringLiteral("grdHistory%1").arg(index));
    grid->setModel(m_history[index]);
    grid->horizontalHeader()->setMinimumHeight(2 * grid->fontMetrics().height() + 8);
    sizeColumns(grid, grid->fontMetrics().horizontalAdvance(QStringLiteral("30.09.99")) + 16,
                QStringLiteral("99,999.99"));
    m_historyViews[index] = grid;
    connect(grid, &QTableView::doubleClicked, this, [this] { usrEditHistory(); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, grid] {
        if (m_loading)
            return;
        const QModelIndex current = grid->currentIndex();
        if (current.isValid())
            m_lastTransaction = static_cast<const ShareHistoryModel*>(grid->model())->transaction(current.row()).uniqueId;
    });

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    const auto add = [&](const QString& caption, void (TfrmAssets::*command)()) {
        QPushButton* b = makeButton(caption, page);
        buttons->addWidget(b);
        if (command)
            connect(b, &QPushButton::clicked, this, command);
        else
            b->setEnabled(false);  // reorganisations come later
        return b;
    };
    if (tab == HistoryTab::Transactions) {
        m_buttons[QStringLiteral("Add To")] = add(QStringLiteral("Add To"), &TfrmAssets::usrAssetAddTo);
        m_buttons[QStringLiteral("Sell")] = add(QStringLiteral("Sell"), &TfrmAssets::usrAssetSell);
        m_buttons[QStringLiteral("Dividend")] = add(QStringLiteral("Dividend"), &TfrmAssets::usrAssetDividend);
    } else if (tab == HistoryTab::ReOrganisations) {
        for (const char* caption : {"Split / Consol.", "Rights Issue", "Bonus Issue"})
            m_buttons[QString::fromLatin1(caption)] = add(QString::fromLatin1(caption), nullptr);
    }
    buttons->addStretch();
    m_editButtons[index] = add(QStringLiteral("Edit Entry"), &TfrmAssets::usrEditHistory);
    m_deleteButtons[index] = add(QStringLiteral("Delete Entry"), &TfrmAssets::usrDeleteHistory);

    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmAssets::buildListPage()
{
    auto* page = new QWidget(this);
    m_investmentList = makeGrid(page, QStringLiteral("grdInvestmentList"));
    m_investmentList->setModel(m_shares);
    m_investmentList->horizontalHeader()->setMinimumHeight(2 * m_investmentList->fontMetrics().height() + 8);
    sizeColumns(m_investmentList, 170, QStringLiteral("9,999,999.99"));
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

    auto* choice = new QGroupBox(bar);
    auto* choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(8, 2, 8, 2);
    m_current = new QRadioButton(QStringLiteral("Current"), choice);
    m_all = new QRadioButton(QStringLiteral("All Assets"), choice);
    choiceRow->addWidget(m_current);
    choiceRow->addWidget(m_all);
    connect(m_current, &QRadioButton::clicked, this, [this] { usrAssetFilter(true); });
    connect(m_all, &QRadioButton::clicked, this, [this] { usrAssetFilter(false); });

    QPushButton* add = makeButton(QStringLiteral("New Asset"), bar);
    QPushButton* remove = makeButton(QStringLiteral("Delete Asset"), bar);
    // The asset reports come with the report engine.
    QPushButton* report = makeButton(QStringLiteral("Report"), bar);
    report->setEnabled(false);
    QPushButton* close = makeButton(QStringLiteral("Close"), bar);
    connect(add, &QPushButton::clicked, this, &TfrmAssets::usrAssetNew);
    connect(remove, &QPushButton::clicked, this, &TfrmAssets::usrAssetDelete);
    connect(close, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            this->close();
    });
    for (QPushButton* b : {add, remove, report, close})
        m_buttons[b->text()] = b;

    row->addWidget(choice);
    row->addStretch();
    for (QPushButton* b : {add, remove, report, close})
        row->addWidget(b);
    return bar;
}

// ---------------------------------------------------------------------------
// Reading

void TfrmAssets::loadShares(int selectShareId)
{
    std::vector<ShareRecord> records = usrReadShares(m_database, m_currentOnly);
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        m_shares->setRecords(std::move(records));
        int row = m_shares->rowOfId(selectShareId);
        if (row < 0 && m_shares->rowCount() > 0)
            row = 0;
        if (row >= 0) {
            m_shareList->setCurrentIndex(m_names->index(row, 0));
            m_shareList->scrollTo(m_names->index(row, 0));
        }
    }
    loadSelectedShare();
}

void TfrmAssets::loadSelectedShare()
{
    const int id = selectedShareId();
    std::vector<ShareTransaction> rows;
    std::map<qint64, ShareRatio> ratios;
    if (id != 0) {
        rows = usrReadShareHistory(m_database, id);
        for (const ShareTransaction& row : rows)
            if (usrIsReorganisation(row.type))
                ratios[row.uniqueId] = appRatioRead(QString::number(row.uniqueId));
    }
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        for (ShareHistoryModel* model : m_history)
            model->setRows(rows, ratios);
    }
    selectTransaction(m_lastTransaction);
    showStatus();
    updateButtons();
}

void TfrmAssets::showStatus()
{
    const int row = m_shares->rowOfId(selectedShareId());
    const QSignalBlocker quiet(m_notes);
    if (row < 0) {
        for (auto& [caption, box] : m_status)
            box->clear();
        m_notes->clear();
        m_notes->setReadOnly(true);
        m_notesShareId = 0;
        return;
    }
    const ShareRecord& r = m_shares->record(row);
    const auto money = [](double value) { return pell::usrFormatFloat(u"#,##0.00", value); };
    m_status[QStringLiteral("Name")]->setText(r.name);
    m_status[QStringLiteral("Holding")]->setText(pell::usrFormatFloat(u"#,##0", static_cast<double>(r.held)));
    m_status[QStringLiteral("Price Now p.")]->setText(money(r.priceNow));
    m_status[QStringLiteral("Value Now")]->setText(money(r.valueNow));
    m_status[QStringLiteral("Total Cost")]->setText(money(r.totalCost));
    m_status[QStringLiteral("Gain/Loss")]->setText(money(r.gain));
    m_status[QStringLiteral("Av. Cost")]->setText(money(r.averageCost));
    if (m_notesShareId != r.id || !m_notes->document()->isModified()) {
        m_notes->setPlainText(r.notes);
        m_notes->document()->setModified(false);
    }
    m_notes->setReadOnly(false);
    m_notesShareId = r.id;
}

void TfrmAssets::storePendingNotes()
{
    if (m_notesShareId == 0 || !m_notes->document()->isModified())
        return;
    // Notes that cannot be stored are dropped, as the treasurer's typing in
    // any box of a record that cannot be posted is.
    usrSaveShareNotes(m_database, m_notesShareId, m_notes->toPlainText());
    m_notes->document()->setModified(false);
}

void TfrmAssets::usrRefresh()
{
    run([this] {
        storePendingNotes();
        loadShares(selectedShareId());
    });
}

void TfrmAssets::reselectShareByHolding(int shareId)
{
    const std::optional<ShareRecord> share = usrReadShare(m_database, shareId);
    m_currentOnly = share && share->held > 0;
    {
        const QSignalBlocker a(m_current);
        const QSignalBlocker b(m_all);
        (m_currentOnly ? m_current : m_all)->setChecked(true);
    }
    loadShares(shareId);
}

void TfrmAssets::usrAssetFilter(bool currentOnly)
{
    if (m_filtering)
        return;
    m_filtering = true;
    BusyCursor busy;
    m_currentOnly = currentOnly;
    {
        const QSignalBlocker a(m_current);
        const QSignalBlocker b(m_all);
        (currentOnly ? m_current : m_all)->setChecked(true);
    }
    run([this] {
        storePendingNotes();
        loadShares(selectedShareId());
    });
    m_filtering = false;
}

// ---------------------------------------------------------------------------
// Selection

int TfrmAssets::selectedShareId() const
{
    const QModelIndex current = m_shareList->currentIndex();
    return current.isValid() ? m_shares->record(current.row()).id : 0;
}

void TfrmAssets::selectShare(int shareId)
{
    const int row = m_shares->rowOfId(shareId);
    if (row >= 0)
        m_shareList->setCurrentIndex(m_names->index(row, 0));
}

HistoryTab TfrmAssets::historyTab() const
{
    return kTabs[qBound(0, m_historyTabs->currentIndex(), 2)];
}

QTableView* TfrmAssets::historyView(HistoryTab tab) const
{
    return m_historyViews[historyIndex(tab)];
}

qint64 TfrmAssets::selectedTransactionId() const
{
    const QTableView* grid = historyView(historyTab());
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return -1;
    return m_history[historyIndex(historyTab())]->transaction(current.row()).uniqueId;
}

void TfrmAssets::selectTransaction(qint64 uniqueId)
{
    // Every tab stands on the transaction when it shows it, else on its first.
    const QScopedValueRollback<bool> loading(m_loading, true);
    for (HistoryTab tab : kTabs) {
        ShareHistoryModel* model = m_history[historyIndex(tab)];
        int row = model->rowOfId(uniqueId);
        if (row < 0 && model->rowCount() > 0)
            row = 0;
        if (row >= 0)
            historyView(tab)->setCurrentIndex(model->index(row, 0));
    }
    m_lastTransaction = selectedTransactionId();
}

void TfrmAssets::historyTabChanged(int)
{
    // The transaction chosen on the tab left stays chosen where it shows.
    const qint64 wanted = m_lastTransaction;
    const QScopedValueRollback<bool> loading(m_loading, true);
    const HistoryTab tab = historyTab();
    const int row = m_history[historyIndex(tab)]->rowOfId(wanted);
    if (row >= 0)
        historyView(tab)->setCurrentIndex(m_history[historyIndex(tab)]->index(row, 0));
    m_lastTransaction = row >= 0 ? wanted : selectedTransactionId();
}

// ---------------------------------------------------------------------------
// Look

QLineEdit* TfrmAssets::statusBox(const QString& caption) const
{
    const auto found = m_status.find(caption);
    return found != m_status.end() ? found->second : nullptr;
}

QPushButton* TfrmAssets::button(const QString& caption) const
{
    const int tab = historyIndex(historyTab());
    if (caption == QLatin1String("Edit Entry"))
        return m_editButtons[tab];
    if (caption == QLatin1String("Delete Entry"))
        return m_deleteButtons[tab];
    const auto found = m_buttons.find(caption);
    return found != m_buttons.end() ? found->second : nullptr;
}

void TfrmAssets::updateButtons()
{
    // The commands that act on the share shown work from the single-share page.
    const bool single = m_pages->currentIndex() == 0;
    for (const char* caption : {"New Asset", "Add To", "Sell", "Dividend", "Delete Asset"})
        m_buttons.at(QString::fromLatin1(caption))->setEnabled(single);
}

// ---------------------------------------------------------------------------
// Window life

bool TfrmAssets::eventFilter(QObject* watched, QEvent* event)
{
    // Notes are stored as soon as the treasurer leaves the box.
    if (watched == m_notes && event->type() == QEvent::FocusOut)
        run([this] { storePendingNotes(); });
    return ChildWindow::eventFilter(watched, event);
}

void TfrmAssets::closeEvent(QCloseEvent* event)
{
    storePendingNotes();
    event->accept();
}
