#pragma once
// The asset window's grids: the share list (names on the single-share page,
// every figure on the list page) and the three history tabs. Both models hold
// rows read into memory; the window reloads them after every change.

#include "SideData.h"
#include "portfolio/ShareRecord.h"
#include "portfolio/ShareTransaction.h"

#include <QAbstractTableModel>
#include <QIdentityProxyModel>
#include <map>
#include <vector>

// A heading as the grids write it: a tilde marks the line break.
QString usrGridHeading(const char* heading);

class ShareListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Held, LastPurchase, AverageCost, TotalCost, PriceNow, ValueNow, Gain, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRecords(std::vector<ShareRecord> records);
    const ShareRecord& record(int row) const { return m_records.at(static_cast<size_t>(row)); }
    // The row of a share, or -1.
    int rowOfId(int shareId) const;
    int rowOfName(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ShareRecord> m_records;
};

// The single-share page's list: the share names under the heading
// "Investment" (the list page calls the same column "Investment~Name").
class InvestmentNamesModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

// Which of a share's rows a history tab shows, and how.
enum class HistoryTab { Transactions, ReOrganisations, AllEntries };

class ShareHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ShareHistoryModel(HistoryTab tab, QObject* parent = nullptr);

    // The share's rows in history order; the tab keeps those of its types.
    // ratios: the reorganisations' ratios by row id (1 for 1 when missing).
    void setRows(const std::vector<ShareTransaction>& rows, const std::map<qint64, ShareRatio>& ratios);
    const ShareTransaction& transaction(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    int rowOfId(qint64 uniqueId) const;
    HistoryTab tab() const { return m_tab; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // What a tab's column holds.
    enum class Figure { Date, Type, Bought, BuyPrice, GrossCost, Sold, SalePrice, NetReturn, Dividend, TaxCredit, Ratio };

private:
    bool shows(const QString& type) const;
    QString text(const ShareTransaction& row, Figure figure) const;

    HistoryTab m_tab;
    std::vector<ShareTransaction> m_rows;
    std::map<qint64, ShareRatio> m_ratios;
};
