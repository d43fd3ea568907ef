/*
 * Presents the register's members as a flat table in one of two layouts: the name list, which
 * shows only the first two columns, or the holdings grid, which shows all eight. The model keeps
 * no rows of its own. Every rowCount and data call reads the register's current vector. When the
 * register signals rowsReset, the whole model resets so that views ask again.
 */
#include "MembersModel.h"

#include "Format.h"
#include "MembersRegister.h"
#include "shell/GridKit.h"

namespace {

// The order must match kHoldingsTitles and the figure switch. The name list uses only Surname and
// FirstName, because columnCount returns 2 for it.
enum Column { Surname, FirstName, UnitsHeld, CurrentValue, SubsPaid, CashDue, CashRepaid, Profit, ColumnCount };

// Titles of two lines, as the grid has always shown them (a tilde marks
// the break, as in every grid's headings).
const char* const kHoldingsTitles[ColumnCount] = {
    "Member~Surname", "First~Name",       "No. Units~Held",       "Current~Value",
    "Subs~Paid",      "Withdrawal~Due",   "Withdrawals~Paid",     "Overall~Profit / Loss",
};

// Only figure columns come here, because data answers the two name columns first. Any other column
// falls to 0.
double figure(const MemberRecord& member, int column)
{
    switch (column) {
    case UnitsHeld:
        return member.unitsHeld;
    case CurrentValue:
        return member.unitsValue;
    case SubsPaid:
        return member.subsToDate;
    case CashDue:
        return member.cashDue;
    case CashRepaid:
        return member.cashRepaid;
    case Profit:
        return member.profit;
    default:
        return 0;
    }
}

}  // namespace

MembersModel::MembersModel(const MembersRegister& members, Layout layout, QObject* parent)
    : QAbstractTableModel(parent), m_members(members), m_layout(layout)
{
    // The register replaces its whole vector when it reads again, and the row count may change. A
    // full reset is the only way views learn of that before they index rows that no longer exist.
    connect(&members, &MembersRegister::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int MembersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_members.rows().size());
}

int MembersModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_layout == Layout::NameList ? 2 : int(ColumnCount);
}

QVariant MembersModel::data(const QModelIndex& index, int role) const
{
    // Guards against a view asking for a row past the end in the gap between a register change and
    // the reset.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MemberRecord& member = m_members.rows()[static_cast<size_t>(index.row())];
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        if (column == Surname)
            return member.surname;
        if (column == FirstName)
            return member.firstName;
        // Every column from UnitsHeld onward is a number, shown with grouped money formatting.
        return pell::usrMoneyGrouped(figure(member, column));
    }
    // Only the numeric columns are right-aligned. Names keep the view's default alignment.
    if (role == Qt::TextAlignmentRole && column >= UnitsHeld)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant MembersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    if (m_layout == Layout::NameList)
        return section == Surname ? QStringLiteral("Member Name") : QString();
    return usrGridHeading(kHoldingsTitles[section]);
}
