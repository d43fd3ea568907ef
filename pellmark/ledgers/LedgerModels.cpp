/*
 * Shows one side of a LedgerRegister as a read-only Qt table model. It has a date column, a
 * description column and then one amount column for each of the side's headings. The model keeps
 * no rows of its own: each call reads m_ledger.rows(m_side). Whenever the register emits
 * rowsReset, the model resets so that views ask again.
 */
#include "ledgers/LedgerModels.h"

#include "Format.h"

#include <algorithm>

namespace {

// Columns 0 and 1 are the date and the description. View column c maps to LedgerEntry::columns[c -
// 2].
constexpr int kFirstAmountColumn = 2;

}  // namespace

QStringList usrLedgerListHeadings(Ledger ledger, EntrySide side)
{
    QStringList headings{QStringLiteral("Date"), QStringLiteral("Item Description")};
    if (ledger == Ledger::Dealing)
        headings << (side == EntrySide::Income ? QStringList{"Sale", "Div.", "Interest", "Subs.", "Other"}
                                                : QStringList{"Purchase", "Repayment", "Other"});
    else
        headings << (side == EntrySide::Income ? QStringList{"Members", "Bank", "Other"}
                                                : QStringList{"Post / Phones", "Stationery / Print", "Other"});
    return headings;
}

LedgerListModel::LedgerListModel(const LedgerRegister& ledger, EntrySide side, QObject* parent)
    : QAbstractTableModel(parent), m_ledger(ledger), m_side(side), m_headings(usrLedgerListHeadings(ledger.ledger(), side))
{
    // Nothing happens between begin and end: rows are read fresh on each call, so the reset only
    // tells the views to ask again.
    connect(&ledger, &LedgerRegister::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int LedgerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_ledger.rows(m_side).size());
}

int LedgerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant LedgerListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the register's current count, because the rows can change between
    // resets.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return column >= kFirstAmountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const LedgerEntry& row = entry(index.row());
    // An entry whose code this program does not know (another program, a
    // repair, an import wrote it) is counted by the summary: it is listed
    // with its code, and its amount under "Other" when no column of the
    // side holds it, so that the list adds up to the summary.
    const bool known = usrLedgerEntryTypeOfCode(m_ledger.ledger(), row.type) != nullptr;
    if (column == 0)
        return pell::usrFormatDate(u"dd.mm.yyyy", row.date);
    if (column == 1) {
        if (known)
            return row.title;
        return row.title + (row.type.isEmpty() ? QStringLiteral(" [no type]")
                                               : QStringLiteral(" [type \"%1\"]").arg(row.type));
    }
    const size_t amountColumn = static_cast<size_t>(column - kFirstAmountColumn);
    // at() throws when the row has fewer columns than the side has headings.
    const std::optional<double>& amount = row.columns.at(amountColumn);
    // An entry of an unknown type with no column value shows its whole amount in the last column
    // ("Other"). For example, for dealing income with five columns, amountColumn 4 shows
    // row.amount.
    if (!known && amountColumn + 1 == row.columns.size()
        && std::none_of(row.columns.begin(), row.columns.end(), [](const auto& c) { return c.has_value(); }))
        return pell::usrMoneyGrouped(row.amount);
    return amount ? pell::usrMoneyGrouped(*amount) : QString();
}

QVariant LedgerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display text within the heading range is returned; any other request gets an
    // empty QVariant.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headings.size())
        return {};
    return m_headings[section];
}
