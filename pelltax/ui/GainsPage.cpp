/*
 * Binds a GainsRegister to a read-only table and a row of controls: the print choice for the
 * current row, its share type with Set All, and the total. GainsModel holds no rows; it reads the
 * register by reference, so after the register changes the page must call reset or rowChanged for
 * the view to show it. recalculate runs the register for the session's report year, then showRows
 * rebuilds the view, keeps the current row and re-shows its controls through showCurrent. Edits
 * reach the register by row index and then repaint that row and the total, and a double click
 * opens a write-up through the replaceable fileOpener.
 */
#include "GainsPage.h"

#include "Format.h"
#include "TaxEnvironment.h"
#include "TaxMainSession.h"

#include <QAbstractTableModel>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

class GainsModel : public QAbstractTableModel {
public:
    // Column order matches the headings list in headerData; ColumnCount stays last so it equals
    // the number of columns.
    enum Column { Sold, Bought, Number, ShareName, ShareType, NetReturn, Gain, Loss, Print, ColumnCount };

    explicit GainsModel(const GainsRegister& gains, QObject* parent) : QAbstractTableModel(parent), m_gains(gains) {}

    // An empty begin/end pair: the rows live in the register, so this only tells the view that
    // everything may have changed.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Repaints every column of one row after the register has changed it.
    void rowChanged(int row) { Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1)); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: any valid parent has no child rows.
        return parent.isValid() ? 0 : int(m_gains.rows().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList headings = {QStringLiteral("Sold"),        QStringLiteral("Bought"),
                                             QStringLiteral("Number"),      QStringLiteral("Share Name"),
                                             QStringLiteral("Share Type"),  QStringLiteral("Net Return"),
                                             QStringLiteral("Capital Gain"), QStringLiteral("Capital Loss"),
                                             QStringLiteral("Print")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return headings[section];
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Returns nothing for an invalid index or a row past the register's end.
        if (!index.isValid() || size_t(index.row()) >= m_gains.rows().size())
            return {};
        const GainsPageRow& r = m_gains.rows()[size_t(index.row())];
        // The Print column carries only a check state; the display switch below gives it no text.
        if (role == Qt::CheckStateRole && index.column() == Print)
            return r.print ? Qt::Checked : Qt::Unchecked;
        // Net Return, Gain and Loss are right-aligned; the range test relies on those three being
        // adjacent in the enum.
        if (role == Qt::TextAlignmentRole && index.column() >= NetReturn && index.column() <= Loss)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case Sold:
            return r.sold.toString(QStringLiteral("dd.MM.yy"));
        case Bought:
            return r.bought.toString(QStringLiteral("dd.MM.yy"));
        case Number:
            return QString::number(r.number);
        case ShareName:
            return r.shareName;
        case ShareType:
            return r.shareType;
        case NetReturn:
            // The #,##0.00 pattern asks for thousands grouping and two decimals.
            return pell::usrFormatFloat(u"#,##0.00", r.nett);
        case Gain:
            return pell::usrFormatFloat(u"#,##0.00", r.gain);
        case Loss:
            return pell::usrFormatFloat(u"#,##0.00", r.loss);
        default:
            return {};
        }
    }

private:
    const GainsRegister& m_gains;
};

GainsPage::GainsPage(TaxMainSession& session, ClubDatabase& database, QWidget* parent)
    : QWidget(parent), m_session(session), m_register(database)
{
    setObjectName(QStringLiteral("tabCapitalGains"));
    auto* layout = new QVBoxLayout(this);
    m_model = new GainsModel(m_register, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridGains"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No in-place editing: changes go through the radio buttons and the share type box.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(GainsModel::ShareName, QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);

    auto* controls = new QHBoxLayout;
    auto* printBox = new QGroupBox(QStringLiteral("Print Selected Record?"), this);
    auto* printLayout = new QHBoxLayout(printBox);
    m_print = new QRadioButton(QStringLiteral("Print"), printBox);
    m_dontPrint = new QRadioButton(QStringLiteral("Don't Print"), printBox);
    m_print->setObjectName(QStringLiteral("radioGainsPrint"));
    m_dontPrint->setObjectName(QStringLiteral("radioGainsDontPrint"));
    printLayout->addWidget(m_print);
    printLayout->addWidget(m_dontPrint);
    controls->addWidget(printBox);

    auto* typeBox = new QGroupBox(QStringLiteral("Share Type"), this);
    auto* typeLayout = new QHBoxLayout(typeBox);
    m_shareType = new QLineEdit(typeBox);
    m_shareType->setObjectName(QStringLiteral("edtGainsShareDesc"));
    m_shareType->setMaxLength(40);
    // The page filters this box's key presses so Up and Down can change rows.
    m_shareType->installEventFilter(this);
    auto* setAll = new QPushButton(QStringLiteral("Set All"), typeBox);
    setAll->setObjectName(QStringLiteral("btnGainsSetAll"));
    typeLayout->addWidget(m_shareType, 1);
    typeLayout->addWidget(setAll);
    controls->addWidget(typeBox, 1);

    auto* totalBox = new QGroupBox(QStringLiteral("Total Capital Gain / Loss"), this);
    auto* totalLayout = new QHBoxLayout(totalBox);
    m_total = new QLabel(totalBox);
    m_total->setObjectName(QStringLiteral("pnlGainsTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalLayout->addWidget(m_total);
    controls->addWidget(totalBox);
    layout->addLayout(controls);

    // By default the path is handed to the desktop's associated application.
    fileOpener = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // Follows the selection model's current row, which setCurrentRow moves, so every change of row
    // re-shows the controls.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { gridDoubleClick(i.row()); });
    connect(m_print, &QRadioButton::clicked, this, [this] { printClick(true); });
    connect(m_dontPrint, &QRadioButton::clicked, this, [this] { printClick(false); });
    // editingFinished fires on Return or when focus leaves the box.
    connect(m_shareType, &QLineEdit::editingFinished, this, &GainsPage::saveShareType);
    connect(setAll, &QPushButton::clicked, this, &GainsPage::btnSetAllClick);

    m_session.recalculateGains = [this] { recalculate(); };
    // Shows the register as it stands at construction, before any recalculate.
    showRows();
}

void GainsPage::recalculate()
{
    const TaxOptionFlags& options = m_session.options();
    // No CG folder (the environment could not be set up): no write-ups, rather
    // than files wherever the program happened to start.
    const QString folder = taxFolders().cg;
    // Passes the report year, the indexation option, whether a CG folder exists, and the folder
    // itself.
    m_register.recalculate(GainsRun{m_session.reportYear(), options.indexation, !folder.isEmpty(), folder});
    showRows();
}

int GainsPage::currentRow() const
{
    // -1 when the view has no current index.
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void GainsPage::setCurrentRow(int row)
{
    // Out-of-range rows, including -1, are ignored and the current index stays as it was.
    if (row >= 0 && row < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(row, 0));
}

void GainsPage::showRows()
{
    // Read before the reset so the same row can be made current again; a row that no longer exists
    // falls back to the first, e.g. row 7 of a register now five rows long becomes row 0.
    const int row = currentRow();
    m_model->reset();
    setCurrentRow(row >= 0 && row < m_model->rowCount() ? row : 0);
    m_total->setText(m_register.totalText());
    showCurrent();
}

void GainsPage::showCurrent()
{
    // Showing the row's state is no click: the handlers stay quiet meanwhile.
    m_showing = true;
    const int row = currentRow();
    // setCurrentRow only accepts rows inside the model, so a valid current index is a valid
    // register row.
    const bool any = row >= 0;
    m_print->setEnabled(any);
    m_dontPrint->setEnabled(any);
    m_shareType->setEnabled(any);
    if (any) {
        const GainsPageRow& r = m_register.rows()[size_t(row)];
        m_print->setChecked(r.print);
        m_dontPrint->setChecked(!r.print);
        m_shareType->setText(r.shareType);
    } else {
        // With no row the radio buttons keep their last check state but are disabled.
        m_shareType->clear();
    }
    m_showing = false;
}

void GainsPage::printClick(bool print)
{
    const int row = currentRow();
    if (m_showing || row < 0)
        return;
    // The register takes the change first; then the row is repainted and the total text read again
    // from the register.
    m_register.setPrint(size_t(row), print);
    m_model->rowChanged(row);
    m_total->setText(m_register.totalText());
}

void GainsPage::saveShareType()
{
    const int row = currentRow();
    if (m_showing || row < 0)
        return;
    // Stored in the register, then only this row is repainted.
    m_register.saveShareType(size_t(row), m_shareType->text());
    m_model->rowChanged(row);
}

void GainsPage::btnSetAllClick()
{
    // Every row may change, so the whole view is rebuilt rather than one row repainted.
    m_register.setAllShareTypes(m_shareType->text());
    showRows();
}

void GainsPage::gridDoubleClick(int row)
{
    // Ignored with no row, or when the View CG Calculation option is off.
    if (row < 0 || !m_session.options().viewCgCalculation)
        return;
    // The register builds the path from the row, the CG folder and the report year.
    fileOpener(m_register.writeUpPath(size_t(row), taxFolders().cg, m_session.reportYear()));
}

bool GainsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down in the share type box move to the previous or next row,
    // saving what was typed first.
    if (watched == m_shareType && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            saveShareType();
            // Saving comes first because saveShareType reads the current row, which the move
            // changes. At the first or last row setCurrentRow ignores the out-of-range target, so
            // the key is used up with no move.
            setCurrentRow(currentRow() + (key == Qt::Key_Up ? -1 : 1));
            // Returning true keeps the key from reaching the line edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
