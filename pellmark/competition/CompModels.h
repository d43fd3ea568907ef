#pragma once
// The competition window's three grids, read from its session:
//
// - the prices page: number, name, starting price and current value, then a
//   price column per month, of which only the report month's can be typed in;
// - the shares page: number, name and starting price, rows of shares
//   adjusted for a scrip issue on silver;
// - the entries page: the competitor and the five share numbers, typed in
//   place and checked as they are stored.

#include <QAbstractTableModel>

class CompetitionSession;

class CompPricesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Name, StartPrice, CurrentValue, FirstMonth, ColumnCount = FirstMonth + 12 };
    static int columnOfMonth(int month) { return FirstMonth + month - 1; }

    explicit CompPricesModel(CompetitionSession& session, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CompetitionSession& m_session;
};

class CompSharesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Name, StartPrice, ColumnCount };

    explicit CompSharesModel(CompetitionSession& session, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CompetitionSession& m_session;
};

class CompEntriesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Competitor, FirstShare, ColumnCount = FirstShare + 5 };

    explicit CompEntriesModel(CompetitionSession& session, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // A share number typed into the cell was stored (or refused and emptied).
    void shareTyped(int row, int column);

private:
    CompetitionSession& m_session;
};
