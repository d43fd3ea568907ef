#pragma once
// The Subscriptions grid's rows, read from the register: the member's names,
// his holding and what he has paid, and the amount he pays this month, the
// one column the treasurer types in.
#include <QAbstractTableModel>

class SubscriptionsRegister;

class SubsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Surname, FirstName, UnitsHeld, UnitsValue, Pending, SubsPaid, ColumnCount };

    explicit SubsModel(SubscriptionsRegister& subs, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SubscriptionsRegister& m_subs;
};
