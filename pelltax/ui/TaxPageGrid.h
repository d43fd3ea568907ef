#pragma once
// What the tax utility's list pages share: a read-only grid of whole rows
// with centred headings, sized to its texts, and a label that shows a total
// as the pages always have ("0.00" and a space, right-aligned in a sunken
// panel).

#include <QStringList>

class QLabel;
class QTableWidget;
class QWidget;

QTableWidget* usrMakeTaxGrid(const QString& objectName, const QStringList& headings, QWidget* parent);
// Replaces the grid's rows with the texts given; figure columns (by index)
// are right-aligned. The current row becomes the one given, when there is
// one. Signals are held back while it fills.
void usrFillTaxGrid(QTableWidget* grid, const std::vector<QStringList>& rows, const QList<int>& figureColumns,
                    int currentRow);
QLabel* usrMakeTotalPanel(const QString& objectName, QWidget* parent);
