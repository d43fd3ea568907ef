// The grid kit: columns fitted to their headings and texts (and fitted again
// when the rows change), the grid that takes its columns' width, read-only
// cells of an editable grid painted grey (every column or the ones named),
// fixed leading columns that stay put when the grid scrolls sideways, the
// edit still open when a window closes, and the "Current"/"All" bar.

#include "GridKit.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// A model of one row: a name and a figure, under two-line headings.
QStandardItemModel* twoColumns(QObject* parent, const QString& name, const QString& figure)
{
    auto* model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Investment\nName"), QStringLiteral("Value\nNow")});
    model->appendRow({new QStandardItem(name), new QStandardItem(figure)});
    return model;
}

int headingLineWidth(const QTableView& grid, const QString& line)
{
    return grid.horizontalHeader()->fontMetrics().horizontalAdvance(line);
}

}  // namespace

class TestGridKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnsFitTheirTexts_data();
    void columnsFitTheirTexts();
    void columnsFollowTheRows();
    void headingHeightFollowsTheShownColumns();
    void gridTakesItsColumnsWidth();
    void stretchedColumnKeepsRoom();
    void readOnlyCellsOfAnEditableGridAreGrey();
    void greyOnlyTheNamedColumns();
    void fixedColumnsStayPutWhenScrolledSideways();
    void openEditTakenWithItsText();
    void sortedByAClickOnAHeading_data();
    void sortedByAClickOnAHeading();
    void choiceBar();
};

void TestGridKit::columnsFitTheirTexts_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("expected");  // -1: wider than the minimum, as the text needs
    QTest::newRow("small figure, minimum kept") << "1.00" << 300 << 300;
    QTest::newRow("large figure beats the minimum") << "123,456,789,012.34" << 20 << -1;
    QTest::newRow("no minimum") << "9,999,999.99" << 0 << -1;
}

void TestGridKit::columnsFitTheirTexts()
{
    QFETCH(QString, figure);
    QFETCH(int, minimum);
    QFETCH(int, expected);
    QWidget window;
    QTableView* grid = usrMakeGrid(&window, QStringLiteral("grid"), twoColumns(&window, QStringLiteral("Acme"), figure));
    usrFitColumns(grid, ColumnMinimums(minimum));
    if (expected > 0)
        QCOMPARE(grid->columnWidth(1), expected);
    else
        QVERIFY(grid->columnWidth(1) > minimum);
    QVERIFY(grid->columnWidth(1) >= usrCellWidth(grid, figure));
    // Each line of a two-line heading fits, and both lines are in view.
    QVERIFY(grid->columnWidth(0) > headingLineWidth(*grid, QStringLiteral("Investment")));
    QVERIFY(grid->horizontalHeader()->minimumHeight() >= 2 * grid->fontMetrics().height());
}

void TestGridKit::columnsFollowTheRows()
{
    QWidget window;
    QStandardItemModel* model = twoColumns(&window, QStringLiteral("Acme"), QStringLiteral("1.00"));
    QTableView* grid = usrMakeGrid(&window, QStringLiteral("grid"), model);
    grid->hideColumn(0);
    grid->setColumnWidth(0, 333);
    usrFitColumns(grid, ColumnMinimums(40));
    const QString large = QStringLiteral("88,888,888.88");
    model->appendRow({new QStandardItem(QStringLiteral("Brill")), new QStandardItem(large)});
    QVERIFY(grid->columnWidth(1) >= usrCellWidth(grid, large));
    model->item(1, 1)->setText(QStringLiteral("2.00"));
    QVERIFY(grid->columnWidth(1) < usrCellWidth(grid, large));
    // A hidden column is left as it was.
    QVERIFY(grid->isColumnHidden(0));
    grid->showColumn(0);
    QCOMPARE(grid->columnWidth(0), 333);
}

void TestGridKit::headingHeightFollowsTheShownColumns()
{
    // A list showing only a one-line heading keeps a one-line header, though
    // a hidden column's heading has two lines.
    QWidget window;
    QStandardItemModel* model = twoColumns(&window, QStringLiteral("Acme"), QStringLiteral("1.00"));
    model->setHorizontalHeaderLabels({QStringLiteral("Investment\nName"), QStringLiteral("Value")});
    QTableView* grid = usrMakeGrid(&window, QStringLiteral("names"), model);
    grid->hideColumn(0);
    usrFitColumns(grid);
    QCOMPARE(grid->horizontalHeader()->minimumHeight(), 0);
}

void TestGridKit::gridTakesItsColumnsWidth()
{
    QWidget window;
    QStandardItemModel* model = twoColumns(&window, QStringLiteral("Acme"), QStringLiteral("1.00"));
    QTableView* grid = usrMakeGrid(&window, QStringLiteral("list"), model);
    usrFitColumns(grid, ColumnMinimums(), true);
    const int before = grid->width();
    QVERIFY(before >= grid->columnWidth(0) + grid->columnWidth(1));
    model->item(0, 0)->setText(QStringLiteral("Amalgamated Consolidated Holdings"));
    QVERIFY(grid->width() > before);
    QCOMPARE(grid->minimumWidth(), grid->maximumWidth());
}

void TestGridKit::stretchedColumnKeepsRoom()
{
    QWidget window;
    const QString name = QStringLiteral("Amalgamated Consolidated Holdings");
    QTableView* grid = usrMakeGrid(&window, QStringLiteral("prices"), twoColumns(&window, name, QStringLiteral("1.00")));
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    usrFitColumns(grid);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Room to spare: the name column fills what the figure leaves.
    grid->resize(usrCellWidth(grid, name) + grid->columnWidth(1) + 200, 120);
    QTRY_COMPARE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());

    // Too narrow (a window at 800 by 600, say): the name keeps its width and
    // the grid scrolls sideways rather than cut it at the edge.
    grid->resize(usrCellWidth(grid, name) / 2, 120);
    QTRY_VERIFY(grid->horizontalScrollBar()->maximum() > 0);
    QVERIFY(grid->columnWidth(0) >= usrCellWidth(grid, name));

    // Widened again, it stretches again.
    grid->resize(usrCellWidth(grid, name) + grid->columnWidth(1) + 200, 120);
    QTRY_COMPARE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
}

void TestGridKit::readOnlyCellsOfAnEditableGridAreGrey()
{
    QWidget window;
    QStandardItemModel* model = twoColumns(&window, QStringLiteral("Acme"), QStringLiteral("1.00"));
    model->appendRow({new QStandardItem(QStringLiteral("Brill")), new QStandardItem(QStringLiteral("2.00"))});
    for (int row = 0; row < 2; ++row)
        model->item(row, 0)->setEditable(false);
    QTableView* editable = usrMakeGrid(&window, QStringLiteral("prices"), model, GridStyle::editableCells());
    QTableView* readOnly = usrMakeGrid(&window, QStringLiteral("list"), model);
    const auto* delegate = qobject_cast<GridDelegate*>(editable->itemDelegate());
    QVERIFY(delegate->isGrey(model->index(1, 0), editable));
    QVERIFY(!delegate->isGrey(model->index(1, 1), editable));
    QVERIFY(!qobject_cast<GridDelegate*>(readOnly->itemDelegate())->isGrey(model->index(1, 0), readOnly));

    // As painted: the name cell of the row not selected in the window's grey,
    // its price in the grid's base colour.
    editable->resize(300, 120);
    editable->setCurrentIndex(model->index(0, 1));
    const QImage image = editable->viewport()->grab().toImage();
    const QRect name = editable->visualRect(model->index(1, 0));
    const QRect price = editable->visualRect(model->index(1, 1));
    const QPoint inName(name.right() - 3, name.top() + 3);
    const QPoint inPrice(price.left() + 3, price.top() + 3);
    QCOMPARE(image.pixelColor(inName), editable->palette().color(QPalette::Window));
    QCOMPARE(image.pixelColor(inPrice), editable->palette().color(QPalette::Base));
}

// A model of two rows and six columns: a name, a first name and four
// figures; only the fifth column takes typing.
QStandardItemModel* memberColumns(QObject* parent)
{
    auto* model = new QStandardItemModel(0, 6, parent);
    for (int row = 0; row < 2; ++row) {
        QList<QStandardItem*> items;
        for (int column = 0; column < 6; ++column) {
            auto* item = new QStandardItem(QStringLiteral("%1,%2 wide enough to scroll").arg(row).arg(column));
            item->setEditable(column == 4);
            items.append(item);
        }
        model->appendRow(items);
    }
    return model;
}

void TestGridKit::greyOnlyTheNamedColumns()
{
    QWidget window;
    QStandardItemModel* model = memberColumns(&window);
    QTableView* grid =
        usrMakeGrid(&window, QStringLiteral("subs"), model, GridStyle::editableCells().greyOnly({2, 3, 5}));
    const auto* delegate = qobject_cast<GridDelegate*>(grid->itemDelegate());
    QList<bool> grey;
    for (int column = 0; column < 6; ++column)
        grey.append(delegate->isGrey(model->index(0, column), grid));
    QCOMPARE(grey, (QList<bool>{false, false, true, true, false, true}));
}

void TestGridKit::fixedColumnsStayPutWhenScrolledSideways()
{
    QWidget window;
    QStandardItemModel* model = memberColumns(&window);
    QTableView* grid = usrMakeGrid(&window, QStringLiteral("subs"), model, GridStyle::editableCells().fixed(2));
    usrFitColumns(grid);
    grid->resize(grid->columnWidth(0) + grid->columnWidth(1) + 120, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    FixedColumnsView* fixed = usrFixedColumnsOf(grid);
    QVERIFY(fixed);
    QCOMPARE(fixed->width(), grid->columnWidth(0) + grid->columnWidth(1));
    QVERIFY(!fixed->isColumnHidden(1));
    QVERIFY(fixed->isColumnHidden(2));

    // Going to the last column scrolls the grid, not the fixed names: they
    // still show the first two columns at the grid's left edge.
    grid->setCurrentIndex(model->index(1, 5));
    QVERIFY(grid->horizontalScrollBar()->value() > 0);
    QCOMPARE(fixed->pos(), QPoint(grid->frameWidth(), grid->frameWidth()));
    QCOMPARE(fixed->columnAt(1), 0);
    QVERIFY(fixed->isVisible());
    // The current cell is in view beside them, not beneath them.
    QVERIFY(grid->visualRect(model->index(1, 5)).left() >= fixed->width());

    // Coming back to the third column brings it out from under the names.
    grid->setCurrentIndex(model->index(1, 2));
    QCOMPARE(grid->visualRect(model->index(1, 2)).left(), fixed->width());

    // A row picked in the names is the grid's row too.
    fixed->setCurrentIndex(model->index(0, 0));
    QCOMPARE(grid->currentIndex().row(), 0);
}

void TestGridKit::openEditTakenWithItsText()
{
    QWidget window;
    QStandardItemModel* model = memberColumns(&window);
    QTableView* grid = usrMakeGrid(&window, QStringLiteral("subs"), model, GridStyle::editableCells());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!usrTakePendingEdit(grid));

    grid->setCurrentIndex(model->index(1, 4));
    grid->edit(model->index(1, 4));
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->setText(QStringLiteral("25.00"));
    const std::optional<PendingEdit> pending = usrTakePendingEdit(grid);
    QVERIFY(pending);
    QCOMPARE(pending->index, model->index(1, 4));
    QCOMPARE(pending->value.toString(), QStringLiteral("25.00"));
    // Taken, not posted: the window hands it on; the editor is gone.
    QCOMPARE(model->index(1, 4).data().toString(), QStringLiteral("1,4 wide enough to scroll"));
    QVERIFY(!editor || !editor->isVisible());
    QVERIFY(!usrTakePendingEdit(grid));
}

void TestGridKit::choiceBar()
{
    FilterChoiceBar bar(QStringLiteral("Current "), QStringLiteral("All Members"));
    QSignalSpy chosen(&bar, &FilterChoiceBar::chosen);
    QVERIFY(bar.currentButton()->isChecked());
    QCOMPARE(bar.allButton()->text(), QStringLiteral("All Members"));
    bar.allButton()->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.takeFirst().value(0).toBool(), false);
    // A choice made elsewhere is shown, not reported back.
    bar.setCurrentOnly(true);
    QVERIFY(bar.currentButton()->isChecked());
    QVERIFY(chosen.isEmpty());
}

void TestGridKit::sortedByAClickOnAHeading_data()
{
    QTest::addColumn<QStringList>("cells");   // as the model gives them (the stored order)
    QTest::addColumn<QStringList>("sorted");  // after one click on the heading
    QTest::newRow("figures as numbers") << QStringList{"99.00", "1,234.50", "", "-5.00", "10.00"}
                                        << QStringList{"", "-5.00", "10.00", "99.00", "1,234.50"};
    QTest::newRow("dates as dates") << QStringList{"05/04/2027", "06/04/2026", "31.12.2026", "01/01/2027"}
                                    << QStringList{"06/04/2026", "31.12.2026", "01/01/2027", "05/04/2027"};
    QTest::newRow("names whatever their case") << QStringList{"smith", "Brown", "abbott", "Jones"}
                                               << QStringList{"abbott", "Brown", "Jones", "smith"};
}

// A list keeps the model's order until a heading is clicked; a click sorts
// by that column, a second turns the order round, and a row as shown leads
// back to the model's row.
void TestGridKit::sortedByAClickOnAHeading()
{
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sorted);
    QStandardItemModel model(0, 1);
    for (const QString& cell : cells)
        model.appendRow(new QStandardItem(cell));
    QTableView* grid = usrMakeGrid(nullptr, QStringLiteral("grid"), &model);
    std::unique_ptr<QTableView> owner(grid);
    usrMakeSortable(grid);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    const auto shown = [grid] {
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, 0).data().toString();
        return texts;
    };
    QCOMPARE(shown(), cells);
    QHeaderView* header = grid->horizontalHeader();
    const QPoint heading(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    QCOMPARE(shown(), sorted);
    const int last = int(cells.size()) - 1;
    QCOMPARE(usrSourceRow(grid, grid->model()->index(0, 0)), int(cells.indexOf(sorted.first())));
    QCOMPARE(usrShownIndex(grid, int(cells.indexOf(sorted.last()))).row(), last);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(shown(), sorted);
}

QTEST_MAIN(TestGridKit)
#include "tst_gridkit.moc"
