#pragma once
// The prices page's grid: the assets held, by name, with the price the
// treasurer gives each. The rows live in memory; each edited price goes
// straight back to the work table, so no table stays open while the
// treasurer looks at the screen.

#include "Valuation.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

class ValuationPricesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { NameColumn, PriceColumn };

    explicit ValuationPricesModel(ValuationSession& session, QObject* parent = nullptr);

    // Re-reads the prices from the work table.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ValuationSession& m_session;
    std::vector<ValuationPrice> m_rows;
};

// Prices are typed as plain figures with up to two decimals ("0.00").
class PriceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The grid itself, able to write a price still being typed when the
// wizard leaves the page.
class PricesGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void commitPendingEdit();
};
