#pragma once
// The ledger window's two lists: the period's income or expenditure entries
// that the window's LedgerRegister holds, with the date, the description and
// each amount under its column. Reset whenever the register reads its lists
// again.

#include "ledgers/LedgerRegister.h"

#include <QAbstractTableModel>

class LedgerListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    LedgerListModel(const LedgerRegister& ledger, EntrySide side, QObject* parent = nullptr);

    EntrySide side() const { return m_side; }
    const LedgerEntry& entry(int row) const { return m_ledger.rows(m_side).at(static_cast<size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const LedgerRegister& m_ledger;
    EntrySide m_side;
    QStringList m_headings;  // "Date", "Item Description", then the side's columns
};

// The headings of a window list, as the grids show them.
QStringList usrLedgerListHeadings(Ledger ledger, EntrySide side);
