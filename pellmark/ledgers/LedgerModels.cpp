#include "ledgers/LedgerModels.h"

#include "Format.h"

namespace {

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
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return column >= kFirstAmountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const LedgerEntry& row = entry(index.row());
    if (column == 0)
        return pell::usrFormatDate(u"dd.mm.yyyy", row.date);
    if (column == 1)
        return row.title;
    const std::optional<double>& amount = row.columns.at(static_cast<size_t>(column - kFirstAmountColumn));
    return amount ? pell::usrMoneyGrouped(*amount) : QString();
}

QVariant LedgerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headings.size())
        return {};
    return m_headings[section];
}
