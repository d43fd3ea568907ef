#include "shell/GridKit.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

// Air beside a text, on top of the margins the style itself keeps.
constexpr int kAirPixels = 6;

int headingWidth(const QTableView* grid, int column)
{
    const QHeaderView* header = grid->horizontalHeader();
    const QString heading = grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    int widest = 0;
    for (const QString& line : heading.split(QLatin1Char('\n')))
        widest = std::max(widest, header->fontMetrics().horizontalAdvance(line));
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return widest + 2 * margin + kAirPixels;
}

}  // namespace

QString usrGridHeading(const char* heading)
{
    return QString::fromLatin1(heading).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

QTableView* usrMakeGrid(QWidget* parent, const QString& objectName, QAbstractItemModel* model, GridStyle style)
{
    auto* grid = new QTableView(parent);
    usrSetUpGrid(grid, objectName, model, style);
    return grid;
}

void usrSetUpGrid(QTableView* grid, const QString& objectName, QAbstractItemModel* model, GridStyle style)
{
    grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setItemDelegate(new GridDelegate(grid));
    grid->setSelectionBehavior(style.editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(style.editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // In a grid of whole rows Tab leaves the grid rather than walk its cells.
    grid->setTabKeyNavigation(style.editable);
    grid->setAlternatingRowColors(style.alternatingRows);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    QHeaderView* header = grid->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
}

int usrCellWidth(const QTableView* grid, const QString& text)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return grid->fontMetrics().horizontalAdvance(text) + 2 * margin + kAirPixels;
}

// ---------------------------------------------------------------------------

ColumnFitter::ColumnFitter(QTableView* grid, ColumnMinimums minimums, bool gridTakesColumnsWidth)
    : QObject(grid), m_grid(grid), m_minimums(std::move(minimums)), m_gridTakesColumnsWidth(gridTakesColumnsWidth)
{
    QAbstractItemModel* model = grid->model();
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fit);
    connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fit);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnFitter::fit);
    fit();
}

int ColumnFitter::neededWidth(int column) const
{
    const QAbstractItemModel* model = m_grid->model();
    int width = headingWidth(m_grid, column);
    for (int row = 0; row < model->rowCount(); ++row)
        width = std::max(width, usrCellWidth(m_grid, model->index(row, column).data(Qt::DisplayRole).toString()));
    const auto own = m_minimums.column.find(column);
    const int minimum = own != m_minimums.column.end() ? own->second : m_minimums.everyColumn;
    return std::max(width, minimum);
}

void ColumnFitter::fit()
{
    QHeaderView* header = m_grid->horizontalHeader();
    int total = 0;
    bool stretched = false;
    int headingLines = 1;
    for (int c = 0; c < m_grid->model()->columnCount(); ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        const QString heading = m_grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        headingLines = std::max(headingLines, int(heading.count(QLatin1Char('\n'))) + 1);
        const int width = neededWidth(c);
        total += width;
        if (header->sectionResizeMode(c) == QHeaderView::Stretch)
            stretched = true;
        else
            m_grid->setColumnWidth(c, width);
    }
    // Headings of several lines keep every line in view.
    header->setMinimumHeight(headingLines > 1 ? headingLines * header->fontMetrics().height() + 8 : 0);
    // A grid that scrolls sideways shows every column whole; one whose column
    // stretches to the grid's width must not be made narrower than its texts.
    const int chrome = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    if (m_gridTakesColumnsWidth)
        m_grid->setFixedWidth(total + chrome);
    else if (stretched)
        m_grid->setMinimumWidth(total + chrome);
}

ColumnFitter* usrFitColumns(QTableView* grid, ColumnMinimums minimums, bool gridTakesColumnsWidth)
{
    return new ColumnFitter(grid, std::move(minimums), gridTakesColumnsWidth);
}

// ---------------------------------------------------------------------------

bool GridDelegate::isGrey(const QModelIndex& index, const QWidget* grid)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(grid);
    return view && view->editTriggers() != QAbstractItemView::NoEditTriggers
           && !(index.flags() & Qt::ItemIsEditable);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (isGrey(index, option->widget))
        option->backgroundBrush = option->palette.brush(QPalette::Window);
}

// ---------------------------------------------------------------------------

FilterChoiceBar::FilterChoiceBar(const QString& currentCaption, const QString& allCaption, QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    m_current = new QRadioButton(currentCaption, this);
    m_all = new QRadioButton(allCaption, this);
    row->addWidget(m_current);
    row->addWidget(m_all);
    m_current->setChecked(true);
    connect(m_current, &QRadioButton::clicked, this, [this] { Q_EMIT chosen(true); });
    connect(m_all, &QRadioButton::clicked, this, [this] { Q_EMIT chosen(false); });
}

void FilterChoiceBar::setCurrentOnly(bool currentOnly)
{
    const QSignalBlocker current(m_current);
    const QSignalBlocker all(m_all);
    (currentOnly ? m_current : m_all)->setChecked(true);
}
