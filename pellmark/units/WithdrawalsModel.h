#pragma once
// The Withdrawals grid's rows, read from the register: the member's names,
// his holding, the units he is selling with what they fetch gross, the cash
// due to him, the cash being repaid now and all he has been repaid. Units to
// sell and cash repaid are the columns the treasurer types in.
#include <QAbstractTableModel>

class WithdrawalsRegister;

class WithdrawalsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Surname, FirstName, UnitsHeld, UnitsToSell, GrossSaleValue, NetCashDue, CashRepaid, TotalRepaid,
                  ColumnCount };

    explicit WithdrawalsModel(WithdrawalsRegister& withdrawals, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    WithdrawalsRegister& m_withdrawals;
};
