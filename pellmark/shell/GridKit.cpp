/*
 * Builds the program's grids and keeps them fitted. usrSetUpGrid names a view, gives it its model
 * and the shared look through applyStyle, and lays a FixedColumnsView over it when leading columns
 * must stay put. The overlay shares the grid's model and selection model and re-places itself on
 * the grid's resizes. ColumnFitter refits widths on model signals and switches stretched columns
 * between Stretch and Interactive as the viewport grows or shrinks. The sort proxy and PanelPlacer
 * are made children of the grid, so they last as long as the grid does.
 */
#include "shell/GridKit.h"

#include "TextConvert.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QMetaProperty>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace {

// Air beside a text, on top of the margins the style itself keeps.
constexpr int kAirPixels = 6;

// Each line of a heading is measured separately, because usrGridHeading turns tildes into
// newlines; the widest line is taken, plus the header margin on both sides and the kit's air.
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
    // Every tilde becomes a newline, so "Unit~Value" is drawn on two lines; the text is read as
    // Latin-1.
    return QString::fromLatin1(heading).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

QTableView* usrMakeGrid(QWidget* parent, const QString& objectName, QAbstractItemModel* model, GridStyle style)
{
    auto* grid = new QTableView(parent);
    usrSetUpGrid(grid, objectName, model, style);
    return grid;
}

namespace {

// What a grid and the overlay of its fixed columns share.
void applyStyle(QTableView* grid, const GridStyle& style)
{
    grid->setItemDelegate(new GridDelegate(grid, style.greyColumns));
    // An editable grid selects single cells so each can be typed in; a read-only grid selects
    // whole rows.
    grid->setSelectionBehavior(style.editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(style.editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // In a grid of whole rows Tab leaves the grid rather than walk its cells.
    grid->setTabKeyNavigation(style.editable);
    grid->setAlternatingRowColors(style.alternatingRows);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Row height is the font height plus six pixels; the overlay copies this size from the grid so
    // that their rows line up.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    QHeaderView* header = grid->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
}

}  // namespace

void usrSetUpGrid(QTableView* grid, const QString& objectName, QAbstractItemModel* model, GridStyle style)
{
    grid->setObjectName(objectName);
    grid->setModel(model);
    applyStyle(grid, style);
    if (style.fixedColumns > 0)
        new FixedColumnsView(grid, style.fixedColumns, style);
}

std::optional<PendingEdit> usrTakePendingEdit(QTableView* grid)
{
    // Without a current cell no editor can be open over it, so there is nothing to take.
    const QModelIndex index = grid->currentIndex();
    if (!index.isValid())
        return std::nullopt;
    // The view makes its editor a child of its viewport over the cell.
    for (QWidget* editor : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only a visible child of the viewport lying over the current cell's rectangle is taken as
        // its editor.
        if (!editor->isVisible() || !editor->geometry().intersects(grid->visualRect(index)))
            continue;
        // The value is read through the editor's user property, so whatever editor type the
        // delegate creates can be taken.
        const QByteArray property = editor->metaObject()->userProperty().name();
        PendingEdit pending{index, editor->property(property.constData())};
        // Closing the editor here emits no commitData, so the typed value reaches the model only
        // if the caller posts it; the RevertModelCache hint asks the model to revert as well.
        Q_EMIT grid->itemDelegateForIndex(index)->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return pending;
    }
    return std::nullopt;
}

int usrCellWidth(const QTableView* grid, const QString& text)
{
    // The focus frame's margin plus one pixel on each side, then the kit's air, so a text that
    // just fits its column is not clipped.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return grid->fontMetrics().horizontalAdvance(text) + 2 * margin + kAirPixels;
}

// ---------------------------------------------------------------------------

ColumnFitter::ColumnFitter(QTableView* grid, ColumnMinimums minimums, bool gridTakesColumnsWidth)
    : QObject(grid), m_grid(grid), m_minimums(std::move(minimums)), m_gridTakesColumnsWidth(gridTakesColumnsWidth)
{
    // Resets, inserted rows, changed data, layout changes and heading changes each trigger a
    // refit, so widths follow every new text.
    QAbstractItemModel* model = grid->model();
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fit);
    connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fit);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnFitter::fit);
    m_viewport = grid->viewport();
    m_viewport->installEventFilter(this);
    fit();
}

int ColumnFitter::neededWidth(int column) const
{
    const QAbstractItemModel* model = m_grid->model();
    // Starts from the heading and widens for each row's displayed text. Example: a heading of 60,
    // a widest cell of 85 and a minimum of 70 give 85; an empty grid gives max(60, 70) = 70.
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
    int headingLines = 1;
    m_stretchedWidths.clear();
    for (int c = 0; c < m_grid->model()->columnCount(); ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        const QString heading = m_grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        headingLines = std::max(headingLines, int(heading.count(QLatin1Char('\n'))) + 1);
        const int width = neededWidth(c);
        total += width;
        // The header's Stretch mode is remembered the first time it is seen, because
        // placeStretchedColumns may later set that section to Interactive; without this record a
        // grid that once narrowed would lose its stretched column.
        if (header->sectionResizeMode(c) == QHeaderView::Stretch)
            m_stretchColumns.insert(c);
        // Stretched columns are not sized here; their needed width is kept for
        // placeStretchedColumns to use as the fallback.
        if (m_stretchColumns.count(c) > 0)
            m_stretchedWidths[c] = width;
        else
            m_grid->setColumnWidth(c, width);
    }
    m_columnsWidth = total;
    // Headings of several lines keep every line in view.
    header->setMinimumHeight(headingLines > 1 ? headingLines * header->fontMetrics().height() + 8 : 0);
    if (m_gridTakesColumnsWidth) {
        // Both frame edges and the scroll bar's hinted width are added whether or not the bar is
        // showing, so the last column is never under it.
        const int chrome = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
        m_grid->setFixedWidth(total + chrome);
    }
    placeStretchedColumns();
}

// A column the window stretches takes the room the others leave while there
// is room for every text; when the grid is narrower than its texts it keeps
// the width its own texts need and the grid scrolls sideways, so nothing is
// cut at the grid's edge.
void ColumnFitter::placeStretchedColumns()
{
    if (m_stretchedWidths.empty())
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    // Example: columns needing 400 pixels in a 450-pixel viewport stretch; narrow the viewport to
    // 380 and each stretched column is pinned to its needed width and the grid scrolls sideways.
    const bool room = m_grid->viewport()->width() >= m_columnsWidth;
    for (const auto& [column, width] : m_stretchedWidths) {
        if (room) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            m_grid->setColumnWidth(column, width);
        }
    }
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the viewport noted at the start: while the grid is being
    // destroyed its viewport still sends events, and the grid can no longer
    // be asked for anything.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        placeStretchedColumns();
    return QObject::eventFilter(watched, event);
}

ColumnFitter* usrFitColumns(QTableView* grid, ColumnMinimums minimums, bool gridTakesColumnsWidth)
{
    return new ColumnFitter(grid, std::move(minimums), gridTakesColumnsWidth);
}

// ---------------------------------------------------------------------------

GridDelegate::GridDelegate(QObject* parent, std::set<int> greyColumns)
    : QStyledItemDelegate(parent), m_greyColumns(std::move(greyColumns))
{
}

bool GridDelegate::isGrey(const QModelIndex& index, const QWidget* grid) const
{
    // A grey-row mark from the model overrides every other rule, including in read-only grids.
    if (index.data(kGridGreyRowRole).toBool())
        return true;
    const auto* view = qobject_cast<const QAbstractItemView*>(grid);
    // A grid with NoEditTriggers shows no grey cells; in an editable grid, a non-editable cell is
    // grey when greyColumns is empty or lists its column.
    return view && view->editTriggers() != QAbstractItemView::NoEditTriggers
           && !(index.flags() & Qt::ItemIsEditable)
           && (m_greyColumns.empty() || m_greyColumns.count(index.column()) > 0);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the background is replaced, with the palette's Window brush; the text keeps its usual
    // colour.
    if (isGrey(index, option->widget))
        option->backgroundBrush = option->palette.brush(QPalette::Window);
}

// ---------------------------------------------------------------------------

FixedColumnsView::FixedColumnsView(QTableView* grid, int columns, const GridStyle& style)
    : QTableView(grid), m_grid(grid), m_columns(columns)
{
    // The overlay shares the grid's model and selection model, so a click on it moves the grid's
    // current cell and selection.
    setObjectName(grid->objectName() + QStringLiteral("Fixed"));
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    applyStyle(this, style);
    // The grid keeps the keyboard: a click here picks the cell through the
    // shared selection, and typing still goes to the grid.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(grid->verticalScrollMode());
    verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    // Scrolling by pixels lets a cell come out from under the fixed columns
    // exactly rather than a whole column at a time.
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Only the widths of the fixed columns are copied; follow then resizes the overlay to their
    // new sum.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < m_columns) {
            setColumnWidth(column, width);
            follow();
        }
    });
    // The two vertical bars drive each other; setValue with an unchanged value emits nothing, so
    // the pair does not loop.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { keepCurrentCellInView(current); });
    QAbstractItemModel* model = grid->model();
    connect(model, &QAbstractItemModel::modelReset, this, &FixedColumnsView::showOnlyFixedColumns);
    connect(model, &QAbstractItemModel::columnsInserted, this, &FixedColumnsView::showOnlyFixedColumns);
    // Resizes and layout requests of the grid and of its header reach eventFilter, which re-places
    // the overlay.
    grid->installEventFilter(this);
    grid->horizontalHeader()->installEventFilter(this);
    showOnlyFixedColumns();
    show();
}

void FixedColumnsView::showOnlyFixedColumns()
{
    for (int column = 0; column < model()->columnCount(); ++column) {
        // Columns past the fixed ones are hidden, and so is any fixed column the grid hides, so
        // the overlay shows exactly the grid's visible leading columns.
        setColumnHidden(column, column >= m_columns || m_grid->isColumnHidden(column));
        if (column < m_columns)
            setColumnWidth(column, m_grid->columnWidth(column));
    }
    follow();
}

void FixedColumnsView::follow()
{
    int width = 0;
    // Example: fixed columns of 120 and 80 pixels, with the second hidden, make the overlay 120
    // pixels wide.
    for (int column = 0; column < m_columns; ++column)
        if (!m_grid->isColumnHidden(column))
            width += m_grid->columnWidth(column);
    const int headingHeight = m_grid->horizontalHeader()->height();
    horizontalHeader()->setFixedHeight(headingHeight);
    const int frame = m_grid->frameWidth();
    // Placed inside the grid's frame at its top-left and as tall as the heading plus the viewport,
    // so it covers the leading cells and their headings but not the horizontal scroll bar.
    setGeometry(frame, frame, width, headingHeight + m_grid->viewport()->height());
    verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    raise();
}

bool FixedColumnsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        follow();
    return QTableView::eventFilter(watched, event);
}

// A cell reached by the keyboard that lies under the fixed columns is
// scrolled out from under them.
void FixedColumnsView::keepCurrentCellInView(const QModelIndex& current)
{
    // A current cell in a fixed column is already shown by the overlay, so only scrolling columns
    // are checked.
    if (!current.isValid() || current.column() < m_columns)
        return;
    // Example: with the overlay 200 pixels wide and the cell starting at 150 in the viewport, 50
    // pixels are hidden, so the bar moves back by 50.
    const int hiddenPixels = width() - m_grid->visualRect(current).left();
    if (hiddenPixels > 0)
        m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value() - hiddenPixels);
}

FixedColumnsView* usrFixedColumnsOf(const QTableView* grid)
{
    return grid->findChild<FixedColumnsView*>(QString(), Qt::FindDirectChildrenOnly);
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
    // clicked rather than toggled is used, so only a click by the treasurer reports a choice, and
    // setChecked from code does not.
    connect(m_current, &QRadioButton::clicked, this, [this] { Q_EMIT chosen(true); });
    connect(m_all, &QRadioButton::clicked, this, [this] { Q_EMIT chosen(false); });
}

void FilterChoiceBar::setCurrentOnly(bool currentOnly)
{
    const QSignalBlocker current(m_current);
    const QSignalBlocker all(m_all);
    (currentOnly ? m_current : m_all)->setChecked(true);
}

namespace {

// A number or a date as the grids show them, for sorting; none for a text.
std::optional<double> sortNumber(const QString& text)
{
    // Blanks, thousands commas and one leading 0x00A3 character are removed, so "1,234.50" sorts
    // as 1234.5.
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    if (plain.startsWith(QChar(0x00A3)))
        plain.remove(0, 1);
    return usrTextToFloat(plain);
}

class GridSortProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        // Compared on the trimmed display texts; an empty cell sorts before any filled one, and
        // two empty cells are equal.
        const QString a = left.data(Qt::DisplayRole).toString().trimmed();
        const QString b = right.data(Qt::DisplayRole).toString().trimmed();
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() && !b.isEmpty();
        // A pair is compared as dates only when both parse as dates, then as numbers only when
        // both parse as numbers; a mixed pair falls back to text.
        const auto dateA = usrTextToDate(a);
        const auto dateB = usrTextToDate(b);
        if (dateA && dateB)
            return *dateA < *dateB;
        const auto numberA = sortNumber(a);
        const auto numberB = sortNumber(b);
        if (numberA && numberB)
            return *numberA < *numberB;
        // The texts are case-folded and compared with the locale's rules, so "abc" and "ABC" count
        // as equal.
        return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) < 0;
    }
};

}  // namespace

void usrMakeSortable(QTableView* grid)
{
    // The proxy wraps whatever model the grid holds now, so the grid's model must be set before
    // this call.
    auto* proxy = new GridSortProxy(grid);
    proxy->setSourceModel(grid->model());
    // Rows keep their order among equals, and the model's order until asked.
    proxy->setDynamicSortFilter(true);
    // A sort indicator of -1 means no column is sorted, so setSortingEnabled leaves the model's
    // order in place until a heading is clicked.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Setting the proxy gives the grid a new selection model, which is why selection connections
    // must be made afterwards.
    grid->setModel(proxy);
    grid->setSortingEnabled(true);
    grid->horizontalHeader()->setSortIndicatorShown(true);
}

int usrSourceRow(const QTableView* grid, const QModelIndex& shown)
{
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(grid->model()))
        return proxy->mapToSource(shown).row();
    return shown.row();
}

QModelIndex usrShownIndex(const QTableView* grid, int sourceRow, int column)
{
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(grid->model()))
        return proxy->mapFromSource(proxy->sourceModel()->index(sourceRow, column));
    return grid->model()->index(sourceRow, column);
}

namespace {

// Turns the body as the room asks; see usrPanelBesideOrBelow.
class PanelPlacer : public QObject {
public:
    // Parented to the grid, so it is deleted with it; it filters the grid's parent widget for
    // resizes and showing.
    PanelPlacer(QBoxLayout* body, QTableView* grid) : QObject(grid), m_body(body), m_grid(grid)
    {
        grid->parentWidget()->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { place(); });
    }

    void place()
    {
        QWidget* host = m_grid->parentWidget();
        if (!host || m_body->count() < 2)
            return;
        // The grid's whole width: every column shown, its row heads, frame
        // and vertical scroll bar.
        int gridWide = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width()
                       + (m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0);
        for (int c = 0; c < m_grid->model()->columnCount(); ++c)
            if (!m_grid->isColumnHidden(c))
                gridWide += m_grid->columnWidth(c);
        QLayoutItem* panel = m_body->itemAt(1);
        const QMargins margins = host->contentsMargins() + (host->layout() ? host->layout()->contentsMargins() : QMargins());
        const int room = host->width() - margins.left() - margins.right() - m_body->spacing();
        // Example: a grid 500 wide with a panel hint of 250 in 700 of room gives 750 > 700, so the
        // panel goes below; with 800 of room it stands beside the grid.
        const bool below = gridWide + panel->sizeHint().width() > room;
        const QBoxLayout::Direction wanted = below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        // The direction is set only when it changes, so an ordinary resize does not re-lay the
        // body.
        if (m_body->direction() != wanted)
            m_body->setDirection(wanted);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    QBoxLayout* m_body;
    QTableView* m_grid;
};

}  // namespace

void usrPanelBesideOrBelow(QBoxLayout* body, QTableView* grid)
{
    auto* placer = new PanelPlacer(body, grid);
    placer->place();
}

bool usrPanelIsBelow(const QBoxLayout* body)
{
    // PanelPlacer keeps the direction at TopToBottom exactly while the panel is below the grid.
    return body->direction() == QBoxLayout::TopToBottom;
}
