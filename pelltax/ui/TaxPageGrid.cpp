/*
 * Makes and fills the read-only tables the tax pages share, with whole rows selected one at a
 * time, and makes the sunken panels their totals show in. usrFillTaxGrid fills with the grid's
 * signals blocked, so a fill or its row selection never triggers the page's own handlers.
 */
#include "TaxPageGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

QTableWidget* usrMakeTaxGrid(const QString& objectName, const QStringList& headings, QWidget* parent)
{
    auto* grid = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(headings);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The last column stretches to take the width left over.
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void usrFillTaxGrid(QTableWidget* grid, const std::vector<QStringList>& rows, const QList<int>& figureColumns,
                    int currentRow)
{
    // The blocker lasts to the end of the function, so selectRow below also emits nothing.
    const QSignalBlocker hold(grid);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // Texts beyond the grid's column count are dropped.
        for (int c = 0; c < rows[r].size() && c < grid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Columns listed as figures are right-aligned.
            if (figureColumns.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    // Every text whole: columns as wide as their widest text and heading.
    grid->resizeColumnsToContents();
    // A row outside the grid, e.g. -1 or 5 in a 3-row grid, is left unselected here.
    if (currentRow >= 0 && currentRow < grid->rowCount())
        grid->selectRow(currentRow);
}

QLabel* usrMakeTotalPanel(const QString& objectName, QWidget* parent)
{
    // A new panel shows zero until its total is set.
    auto* panel = new QLabel(QStringLiteral("0.00 "), parent);
    panel->setObjectName(objectName);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setMinimumWidth(90);
    return panel;
}
