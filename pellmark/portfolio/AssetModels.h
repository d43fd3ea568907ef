#pragma once
// The asset window's grids: the share list (names on the single-share page,
// every figure on the list page) and the three history tabs. The models show
// the rows the window's AssetsRegister holds and are reset when it reads them
// again.

#include "portfolio/AssetsRegister.h"

#include <QAbstractTableModel>
#include <QIdentityProxyModel>

class ShareListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Held, LastPurchase, AverageCost, TotalCost, PriceNow, ValueNow, Gain, ColumnCount };

    explicit ShareListModel(const AssetsRegister& assets, QObject* parent = nullptr);

    const ShareRecord& record(int row) const { return m_assets.shares().at(static_cast<size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const AssetsRegister& m_assets;
};

// The single-share page's list: the share names under the heading
// "Investment" (the list page calls the same column "Investment~Name").
class InvestmentNamesModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

class ShareHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The selected share's rows that the tab lists.
    ShareHistoryModel(const AssetsRegister& assets, HistoryTab tab, QObject* parent = nullptr);

    const ShareTransaction& transaction(int row) const { return rows().at(static_cast<size_t>(row)); }
    int rowOfId(qint64 uniqueId) const;
    HistoryTab tab() const { return m_tab; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // What a tab's column holds.
    enum class Figure { Date, Type, Bought, BuyPrice, GrossCost, Sold, SalePrice, NetReturn, Dividend, TaxCredit, Ratio };

private:
    const std::vector<ShareTransaction>& rows() const { return m_assets.history(m_tab); }
    QString text(const ShareTransaction& row, Figure figure) const;

    const AssetsRegister& m_assets;
    HistoryTab m_tab;
};
