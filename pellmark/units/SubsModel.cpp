/*
 * Table model over the subscriptions register's rows. The Pending column is the only editable one.
 * An edit goes to the register, which checks the text, stores it in the members table at once and
 * updates its row. Like the members grid, the model resets whenever the register reads its rows
 * again.
 */
#include "units/SubsModel.h"

#include "Format.h"
#include "shell/GridKit.h"
#include "units/SubscriptionsRegister.h"

SubsModel::SubsModel(SubscriptionsRegister& subs, QObject* parent) : QAbstractTableModel(parent), m_subs(subs)
{
    connect(&subs, &SubscriptionsRegister::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int SubsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_subs.rows().size());
}

int SubsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SubsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_subs.rows().size()))
        return {};
    const SubsRow& row = m_subs.rows()[index.row()];
    // Every column from UnitsHeld onward is numeric and right-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= UnitsHeld ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // The editor gets plain two-decimal text rather than the grouped display form. This gives the
    // treasurer a bare number to change.
    if (role == Qt::EditRole && index.column() == Pending)
        return pell::usrFormatFloat(u"0.00", row.member.pendingPounds);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Surname: return row.member.surname;
    case FirstName: return row.member.firstName;
    case UnitsHeld: return pell::usrMoneyGrouped(row.member.unitsHeld);
    case UnitsValue: return pell::usrMoneyGrouped(row.unitsValuePounds);
    case Pending: return pell::usrMoneyGrouped(row.member.pendingPounds);
    case SubsPaid: return pell::usrMoneyGrouped(row.member.subsToDatePounds);
    default: return {};
    }
}

bool SubsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != Pending)
        return false;
    // setPendingText shows a message for bad text or a failed store. A false result leaves the
    // cell showing the stored amount.
    if (!m_subs.setPendingText(index.row(), value.toString()))
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags SubsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the pending amount can be edited.
    if (index.column() == Pending)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant SubsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kHeadings[ColumnCount] = {"Member~Surname",     "First~Name",
                                                       "No. Units~Held",     "Units Held~Value",
                                                       "Subscription~Amount", "Total Subs.~Paid"};
    // Sections outside the six columns get no heading.
    return section >= 0 && section < ColumnCount ? usrGridHeading(kHeadings[section]) : QVariant();
}
