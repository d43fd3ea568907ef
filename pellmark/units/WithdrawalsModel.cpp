/*
 * Presents the withdrawals register's members as an eight-column grid without keeping rows of its
 * own: every read goes to the register, and the register's signals drive resets and repaints.
 * Edits to the two typed columns are handed to the register as text, which checks and stores them
 * and then signals the row.
 */
#include "units/WithdrawalsModel.h"

#include "Format.h"
#include "shell/GridKit.h"
#include "units/WithdrawalsRegister.h"

WithdrawalsModel::WithdrawalsModel(WithdrawalsRegister& withdrawals, QObject* parent)
    : QAbstractTableModel(parent), m_withdrawals(withdrawals)
{
    // The register replaces its row list wholesale, so only a full reset keeps the view's indexes
    // valid.
    connect(&withdrawals, &WithdrawalsRegister::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // Spans all columns so that derived figures repaint along with the edited one.
    connect(&withdrawals, &WithdrawalsRegister::rowChanged, this, [this](int row) {
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
    });
}

int WithdrawalsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_withdrawals.rows().size());
}

int WithdrawalsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WithdrawalsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_withdrawals.rows().size()))
        return {};
    const WithdrawalMember& member = m_withdrawals.rows()[index.row()];
    if (role == Qt::TextAlignmentRole)
        return index.column() >= UnitsHeld ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role == Qt::EditRole && index.column() == UnitsToSell)
        return pell::usrFormatFloat(u"0.00", member.unitsToSell);
    if (role == Qt::EditRole && index.column() == CashRepaid)
        return pell::usrFormatFloat(u"0.00", member.cashRepaidPounds);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Surname: return member.surname;
    case FirstName: return member.firstName;
    case UnitsHeld: return pell::usrMoneyGrouped(member.unitsHeld);
    case UnitsToSell: return pell::usrMoneyGrouped(member.unitsToSell);
    case GrossSaleValue: return pell::usrMoneyGrouped(m_withdrawals.grossSaleValuePounds(index.row()));
    case NetCashDue: return pell::usrMoneyGrouped(member.cashDuePounds);
    case CashRepaid: return pell::usrMoneyGrouped(member.cashRepaidPounds);
    case TotalRepaid: return pell::usrMoneyGrouped(member.totalRepaidPounds);
    default: return {};
    }
}

// The register writes the member and signals the row, which repaints it
// (the gross sale value follows the units to sell).
bool WithdrawalsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // No row check here: the register's setters refuse rows outside its list.
    if (role != Qt::EditRole)
        return false;
    if (index.column() == UnitsToSell)
        return m_withdrawals.setUnitsToSellText(index.row(), value.toString());
    if (index.column() == CashRepaid)
        return m_withdrawals.setCashRepaidText(index.row(), value.toString());
    return false;
}

Qt::ItemFlags WithdrawalsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == UnitsToSell || index.column() == CashRepaid)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant WithdrawalsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // One heading per column, in enum order; sections outside that range get no heading.
    static const char* const kHeadings[ColumnCount] = {
        "Member~Surname",   "First~Name",  "No. Units~Held", "No. Units~To Sell",
        "Gross Sale~Value", "Net Cash~Due", "Cash~Repaid",   "Total~Repaid"};
    return section >= 0 && section < ColumnCount ? usrGridHeading(kHeadings[section]) : QVariant();
}
