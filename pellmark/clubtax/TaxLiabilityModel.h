#pragma once
// The "Member Tax Liability" grid's rows, read from the register: the
// member's names, his holding and its value, his percentage of the club's
// tax liability, the days he joined and left and whether he has left (a
// check box). A member who has left is drawn on a grey row. The four
// amounts of his part of the club's totals follow as columns the window
// keeps hidden.
#include <QAbstractTableModel>

class TaxLiabilityRegister;

class TaxLiabilityModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Surname, FirstName, UnitsHeld, UnitsValue, Percent, Joined, LeftOn, LeftClub,
                  Gains, Dividends, TaxCredits, Interest, ColumnCount };
    // The first of the columns the window does not show.
    static constexpr int kFirstHiddenColumn = Gains;

    explicit TaxLiabilityModel(TaxLiabilityRegister& liability, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TaxLiabilityRegister& m_liability;
};
