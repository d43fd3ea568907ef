/*
 * Table models that put the asset register's shares and the selected share's history in front of
 * Qt views. ShareListModel has eight fixed columns. ShareHistoryModel takes its columns from the
 * table that columnsOf returns for its tab, so a column number leads to a Figure, and the Figure
 * decides both the text and the alignment. Neither model keeps a copy of any rows: each holds a
 * const reference to the register, which must outlive it, and reads the register on every call.
 * Each model resets itself when the register signals sharesReset or historyReset.
 */
#include "portfolio/AssetModels.h"

#include "Format.h"
#include "shell/GridKit.h"

namespace {

using Figure = ShareHistoryModel::Figure;

// Pairs a heading, handed to usrGridHeading, with the Figure that ShareHistoryModel::text formats
// for it; the pair's place in a tab's vector is its model column number.
struct HistoryColumn {
    const char* heading;
    Figure figure;
};

// The columns of each history tab, in order.
const std::vector<HistoryColumn>& columnsOf(HistoryTab tab)
{
    // Function-local statics are built on the first call and returned by reference, so they live
    // for the rest of the program. The tabs share headings but not their Figure lists: the
    // reorganisations tab shows Bought as "Extra~Shares" and is the only one with the Ratio
    // column.
    static const std::vector<HistoryColumn> transactions = {
        {"Trans.~Date", Figure::Date},          {"No.~Bought", Figure::Bought},
        {"Purchase~ Price (p)", Figure::BuyPrice}, {"Gross~Cost", Figure::GrossCost},
        {"No.~Sold", Figure::Sold},             {"Sale~Price (p)", Figure::SalePrice},
        {"Net~Return", Figure::NetReturn},      {"Share~Dividend", Figure::Dividend},
        {"Tax ~Credit", Figure::TaxCredit}};
    static const std::vector<HistoryColumn> reorganisations = {
        {"Trans.~Date", Figure::Date},          {"Trans.~Type", Figure::Type},
        {"Extra~Shares", Figure::Bought},       {"Purchase~ Price (p)", Figure::BuyPrice},
        {"Gross~Cost", Figure::GrossCost},      {"Re-Organisation~Ratio", Figure::Ratio}};
    static const std::vector<HistoryColumn> all = {
        {"Trans.~Date", Figure::Date},          {"Trans.~Type", Figure::Type},
        {"Bought~(Extra)", Figure::Bought},     {"Purch.~ Price (p)", Figure::BuyPrice},
        {"Gross~Cost", Figure::GrossCost},      {"No.~Sold", Figure::Sold},
        {"Sale~Price (p)", Figure::SalePrice},  {"Net~Return", Figure::NetReturn},
        {"Share~Div.", Figure::Dividend},       {"Tax ~Credit", Figure::TaxCredit}};
    // AllEntries leaves the switch through break, and so does any value that matches no case; both
    // return the all-entries table.
    switch (tab) {
    case HistoryTab::Transactions:
        return transactions;
    case HistoryTab::ReOrganisations:
        return reorganisations;
    case HistoryTab::AllEntries:
        break;
    }
    return all;
}

}  // namespace

// ---------------------------------------------------------------------------

ShareListModel::ShareListModel(const AssetsRegister& assets, QObject* parent)
    : QAbstractTableModel(parent), m_assets(assets)
{
    // An empty reset is enough because the register has already replaced its shares and the model
    // holds no copy; it only tells attached views to drop their indexes and read the counts and
    // data again.
    connect(&assets, &AssetsRegister::sharesReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int ShareListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children, one row per share the register holds.
    return parent.isValid() ? 0 : static_cast<int>(m_assets.shares().size());
}

int ShareListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ShareListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // record uses vector::at, so a row past the end throws std::out_of_range. The record is
    // fetched before the role is checked.
    const ShareRecord& r = record(index.row());
    // Only the name column is left-aligned; every figure column is right-aligned so the digits
    // line up.
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Name:
        return r.name;
    case Held:
        return pell::usrShareCount(r.held);
    case LastPurchase:
        return pell::usrFormatDate(u"d.mm.yyyy", r.lastBought);
    case AverageCost:
        return pell::usrPence(r.averageCost);
    case TotalCost:
        return pell::usrMoneyGrouped(r.totalCost);
    case PriceNow:
        return pell::usrPence(r.priceNow);
    case ValueNow:
        return pell::usrMoneyGrouped(r.valueNow);
    case Gain:
        return pell::usrMoneyGrouped(r.gain);
    // ColumnCount and any other column number outside the enum give an empty variant.
    default:
        return {};
    }
}

QVariant ShareListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Indexed by section in Column order; the bounds check below keeps section inside the array.
    static const char* const headings[ColumnCount] = {"Investment~Name", "No.~Held",   "Last~Purchase",
                                                      "Average~Cost (p)", "Total~Cost", "Price~Now (p)",
                                                      "Value~Now",        "Overall~Gain/Loss"};
    // Vertical headers and out-of-range sections get no data, so views fall back to their
    // defaults.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return usrGridHeading(headings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    return {};
}

QVariant InvestmentNamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the display text of the horizontal Name heading is replaced. Every other header
    // request, including that column's alignment, goes to QIdentityProxyModel, which forwards it
    // to the source model.
    if (orientation == Qt::Horizontal && section == ShareListModel::Name && role == Qt::DisplayRole)
        return QStringLiteral("Investment");
    return QIdentityProxyModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------

ShareHistoryModel::ShareHistoryModel(const AssetsRegister& assets, HistoryTab tab, QObject* parent)
    : QAbstractTableModel(parent), m_assets(assets), m_tab(tab)
{
    // Listens to historyReset, not sharesReset, so this model resets when the history is read
    // again and the share list model does not.
    connect(&assets, &AssetsRegister::historyReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

// Searches this tab's current rows for uniqueId, one row after another, and returns the first
// match. It returns -1 when the tab's rows hold no such id, so a caller must check before it
// builds an index.
int ShareHistoryModel::rowOfId(qint64 uniqueId) const
{
    const std::vector<ShareTransaction>& shown = rows();
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].uniqueId == uniqueId)
            return static_cast<int>(i);
    return -1;
}

int ShareHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows().size());
}

int ShareHistoryModel::columnCount(const QModelIndex& parent) const
{
    // The count follows the tab: 9 columns for transactions, 6 for reorganisations and 10 for all
    // entries.
    return parent.isValid() ? 0 : static_cast<int>(columnsOf(m_tab).size());
}

QString ShareHistoryModel::text(const ShareTransaction& row, Figure figure) const
{
    // A row shows only the figures its type keeps; the others stay blank.
    const bool bought = row.type == shh::kPurchase || row.type == shh::kRightsIssue;
    // Asked for every row; the same multiplier and divisor feed the Type label and the Ratio text,
    // so the two columns agree.
    const ShareRatio ratio = m_assets.ratioOf(row.uniqueId);
    switch (figure) {
    case Figure::Date:
        return pell::usrFormatDate(u"d.mm.yy", row.date);
    case Figure::Type:
        return usrTransTypeLabel(row.type, ratio.multiplier, ratio.divisor);
    // Bought also covers split/consolidation and bonus rows, where numBought is the number of
    // extra shares. Their price and cost stay blank because bought is false for them. For example,
    // a bonus row shows a count under Bought but nothing under Purchase Price or Gross Cost.
    case Figure::Bought:
        return bought || row.type == shh::kSplitConsolidation || row.type == shh::kBonusIssue ? pell::usrShareCount(row.numBought)
                                                                                              : QString();
    case Figure::BuyPrice:
        return bought ? pell::usrPence(row.shareCost) : QString();
    case Figure::GrossCost:
        return bought ? pell::usrMoneyGrouped(row.totCost) : QString();
    case Figure::Sold:
        return row.type == shh::kSale ? pell::usrShareCount(row.numSold) : QString();
    case Figure::SalePrice:
        return row.type == shh::kSale ? pell::usrPence(row.salePrice) : QString();
    case Figure::NetReturn:
        return row.type == shh::kSale ? pell::usrMoneyGrouped(row.saleAmount) : QString();
    case Figure::Dividend:
        return row.type == shh::kDividend ? pell::usrMoneyGrouped(row.dividend) : QString();
    case Figure::TaxCredit:
        return row.type == shh::kDividend ? pell::usrMoneyGrouped(row.taxCredit) : QString();
    case Figure::Ratio:
        // Ratio text appears only for rows that usrIsReorganisation accepts.
        return usrIsReorganisation(row.type) ? usrRatioText(ratio.multiplier, ratio.divisor) : QString();
    }
    // Reached only when figure holds a value outside the enum; it gives an empty string.
    return {};
}

QVariant ShareHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // at() throws when the column lies beyond this tab's table. The Figure, not the column number,
    // decides the alignment and the text, so a figure aligns the same way on every tab.
    const Figure figure = columnsOf(m_tab).at(static_cast<size_t>(index.column())).figure;
    if (role == Qt::TextAlignmentRole) {
        // Type and Ratio hold words and align left; dates and numbers align right.
        const bool left = figure == Figure::Type || figure == Figure::Ratio;
        return QVariant((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    // transaction uses at() on the tab's rows, so a row index that has gone stale throws instead
    // of reading past the end.
    return text(transaction(index.row()), figure);
}

QVariant ShareHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const auto& columns = columnsOf(m_tab);
    // Uses the same bounds as columnCount, so sections beyond this tab's table get no heading.
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return usrGridHeading(columns[static_cast<size_t>(section)].heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    return {};
}
