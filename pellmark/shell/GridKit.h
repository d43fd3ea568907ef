#pragma once
// What every grid of the program shares, written once: the grid itself
// (rows selected whole, no row numbers, headings centred on one or two
// lines), columns sized so that nothing is clipped, read-only cells of an
// editable grid painted grey, leading columns that stay in view when the
// grid scrolls sideways, an edit still open posted before the window goes,
// and the bar with the "Current"/"All" choice that the register windows put
// under their pages.
//
// Columns are fitted to their heading and to their widest text, never below
// a minimum the window gives (so an empty grid keeps its look), and fitted
// again whenever the model's rows change: a figure is never cut short
// however large the club's sums grow. A grid that shows a single list beside
// other boxes can take the width of its columns as its own.

#include <QFrame>
#include <QModelIndex>
#include <QTableView>
#include <QVariant>
#include <QStyledItemDelegate>
#include <map>
#include <optional>
#include <set>

class QAbstractItemModel;
class QBoxLayout;
class QRadioButton;

// A heading as the grids write it: a tilde marks the line break.
QString usrGridHeading(const char* heading);

struct GridStyle {
    bool alternatingRows = false;
    // Cells the model flags editable can be typed in; the others are grey.
    bool editable = false;
    // With editable: the columns whose read-only cells are grey. Empty means
    // every column; a window names its figures here when its names and other
    // read-only texts keep the grid's base colour.
    std::set<int> greyColumns;
    // Leading columns (names, say) that stay in view while the others scroll
    // sideways beneath them.
    int fixedColumns = 0;

    static GridStyle alternating() { return {true, false, {}, 0}; }
    static GridStyle editableCells() { return {false, true, {}, 0}; }

    GridStyle& greyOnly(std::set<int> columns)
    {
        greyColumns = std::move(columns);
        return *this;
    }
    GridStyle& fixed(int leadingColumns)
    {
        fixedColumns = leadingColumns;
        return *this;
    }
};

// A grid over the model, named for tests and style sheets.
QTableView* usrMakeGrid(QWidget* parent, const QString& objectName, QAbstractItemModel* model, GridStyle style = {});
// The same for a grid of a class of its own.
void usrSetUpGrid(QTableView* grid, const QString& objectName, QAbstractItemModel* model, GridStyle style = {});

// Widths (pixels) below which a column does not go.
struct ColumnMinimums {
    explicit ColumnMinimums(int everyColumn = 0, std::map<int, int> column = {})
        : everyColumn(everyColumn), column(std::move(column))
    {
    }
    int everyColumn;
    std::map<int, int> column;  // by column, over everyColumn
};

// Keeps a grid's columns fitted to their texts; made by usrFitColumns.
class ColumnFitter : public QObject {
    Q_OBJECT
public:
    ColumnFitter(QTableView* grid, ColumnMinimums minimums, bool gridTakesColumnsWidth);

    // The width (pixels) a column needs for its heading and its widest text.
    int neededWidth(int column) const;
    // Fits every shown column again.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeStretchedColumns();

    QTableView* m_grid;
    QWidget* m_viewport = nullptr;  // the grid's, watched for its resizing
    ColumnMinimums m_minimums;
    bool m_gridTakesColumnsWidth;
    std::set<int> m_stretchColumns;          // the columns the window stretches
    std::map<int, int> m_stretchedWidths;    // their widths (pixels) as their texts need
    int m_columnsWidth = 0;                  // pixels every shown column needs
};

// Fits the grid's columns now and whenever its rows change. With
// gridTakesColumnsWidth the grid's own width follows the sum of its shown
// columns (a list beside the details of the record it selects). A column
// the header stretches fills the grid while every text fits; in a narrower
// grid it keeps the width its texts need and the grid scrolls sideways.
ColumnFitter* usrFitColumns(QTableView* grid, ColumnMinimums minimums = ColumnMinimums(), bool gridTakesColumnsWidth = false);

// The pixels a text takes in a cell of the grid, with the cell's margins.
int usrCellWidth(const QTableView* grid, const QString& text);

// The cell the treasurer is still typing in when the window closes, and what
// is typed in it. usrTakePendingEdit closes the editor without posting, so
// that the window hands the text to its register, which posts it (or says
// why not) as leaving the cell would have; nothing typed is lost unseen.
struct PendingEdit {
    QModelIndex index;
    QVariant value;
};
std::optional<PendingEdit> usrTakePendingEdit(QTableView* grid);

// The view laid over a grid's fixed columns; made by usrSetUpGrid when the
// style asks for fixed columns. It shares the grid's model, selection and
// painting, and follows its widths, heading height and vertical scrolling,
// so the leading columns look part of the grid but never scroll sideways.
class FixedColumnsView : public QTableView {
    Q_OBJECT
public:
    FixedColumnsView(QTableView* grid, int columns, const GridStyle& style);

    int fixedColumns() const { return m_columns; }
    // Places the overlay over the grid's leading columns again.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showOnlyFixedColumns();
    void keepCurrentCellInView(const QModelIndex& current);

    QTableView* m_grid;
    int m_columns;
};
// The overlay of a grid set up with fixed columns, or nullptr.
FixedColumnsView* usrFixedColumnsOf(const QTableView* grid);

// A grid with a panel of settings beside it (subscriptions, withdrawals):
// the panel stands to the grid's right while the window is wide enough to
// show every column of the grid beside it, and goes below the grid when it
// is not, so that the columns the treasurer types in are not scrolled out of
// view behind the panel. "body" holds the grid and then the panel; it is
// turned whenever the window is resized or the grid's columns change width.
void usrPanelBesideOrBelow(QBoxLayout* body, QTableView* grid);
// True while the panel of usrPanelBesideOrBelow stands below the grid.
bool usrPanelIsBelow(const QBoxLayout* body);

// Lets a list be sorted by a click on a column heading, a second click
// turning the order round: numbers as numbers ("1,234.50" after "99.00"),
// dates as dates (day first), other texts alphabetically whatever their
// case, empty cells first. Until a heading is clicked the list keeps the
// order its model gives (the stored order). Call it before connecting to the
// grid's selection, which it replaces. The model's own rows are reached
// through usrSourceRow and usrShownIndex.
void usrMakeSortable(QTableView* grid);
// The row of the grid's own model behind an index as shown.
int usrSourceRow(const QTableView* grid, const QModelIndex& shown);
// The index as shown of a row of the grid's own model.
QModelIndex usrShownIndex(const QTableView* grid, int sourceRow, int column = 0);

// A model answers true for this role on the rows that stand apart from the
// others (a member who has left the club, say): the delegate paints the
// whole row in the kit's grey, with the grid's ordinary text.
inline constexpr int kGridGreyRowRole = Qt::UserRole + 0x4752;

// Paints the cells an editable grid does not let the treasurer change in the
// window's grey, so that what may be typed stands out, and the rows the
// model marks with kGridGreyRowRole.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // greyColumns: as GridStyle's; empty for every column.
    explicit GridDelegate(QObject* parent, std::set<int> greyColumns = {});

    // Whether the cell is shown grey: its row is marked grey, or the grid
    // takes typing, the cell not, and its column is one of the grey ones.
    bool isGrey(const QModelIndex& index, const QWidget* grid) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::set<int> m_greyColumns;
};

// The framed pair of radio buttons that chooses between the records that are
// current and all of them. A click reports the choice; setCurrentOnly shows
// a choice made elsewhere without reporting it.
class FilterChoiceBar : public QFrame {
    Q_OBJECT
public:
    FilterChoiceBar(const QString& currentCaption, const QString& allCaption, QWidget* parent = nullptr);

    void setCurrentOnly(bool currentOnly);
    QRadioButton* currentButton() const { return m_current; }
    QRadioButton* allButton() const { return m_all; }

Q_SIGNALS:
    void chosen(bool currentOnly);

private:
    QRadioButton* m_current;
    QRadioButton* m_all;
};
