/*
 * Shows the session's asset prices in a two-column grid of name and price, and writes each edited
 * price straight back through the session. reload() swaps in the whole row list inside a model
 * reset. setData() saves a changed price first, and updates its in-memory row and the view only
 * once the save succeeds. PriceDelegate limits what can be typed, and PricesGrid pushes a cell
 * still open for editing through the delegate into setData().
 */
#include "ValuationPricesModel.h"

#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "PellError.h"
#include "TextConvert.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// The price as the editor offers it.
QString editText(double pricePence)
{
    // Used both for the edit value and for setData's unchanged check, so the two always compare
    // text formatted the same way.
    return pell::usrFormatFloat(u"0.00", pricePence);
}

}  // namespace

ValuationPricesModel::ValuationPricesModel(ValuationSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
}

void ValuationPricesModel::reload()
{
    // On a failed read the grid comes back empty rather than stale; the error is only logged, not
    // shown.
    beginResetModel();
    try {
        m_rows = m_session.prices();
    } catch (const PellError& e) {
        m_rows.clear();
        usrWriteToLog(QStringLiteral("TfrmWizard.usrLoadPrices ") + e.message());
    }
    endResetModel();
}

int ValuationPricesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ValuationPricesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ValuationPricesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ValuationPrice& row = m_rows[size_t(index.row())];
    if (index.column() == NameColumn)
        return role == Qt::DisplayRole ? QVariant(row.name) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return pell::usrPence(row.price);
    case Qt::EditRole:
        return editText(row.price);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool ValuationPricesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != PriceColumn || index.row() >= rowCount())
        return false;
    const QString text = value.toString().trimmed();
    ValuationPrice& row = m_rows[size_t(index.row())];
    // The editor offers the price to two decimals. Handed back untouched it
    // must leave the stored price alone: a price kept to more places
    // (1512.125) would otherwise be rounded by merely clicking in and out.
    if (text == editText(row.price))
        return true;
    // An emptied cell means a price of 0; a negative figure is refused here even though the
    // editor's validator admits no minus sign.
    const std::optional<double> price = text.isEmpty() ? std::optional<double>(0.0) : usrTextToFloat(text);
    if (!price || *price < 0)
        return false;
    try {
        // Saved before the row changes: if the save fails, the shown price stays the stored one
        // and the edit is refused.
        m_session.setPrice(row.shareId, *price);
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Failed to save Asset data : ") + e.message());
        usrWriteToLog(QStringLiteral("TfrmWizard.usrSetPrice ") + e.message());
        return false;
    }
    row.price = *price;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags ValuationPricesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == PriceColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ValuationPricesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == NameColumn ? QStringLiteral("Investment") : QStringLiteral("Current Price (p)  ");
}

QWidget* PriceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The whole text must match: up to nine digits, then optionally a point and up to two
    // decimals, so "1512." or an empty cell can be typed but "1512.125" cannot.
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}(\\.\\d{0,2})?")), editor));
    return editor;
}

void PricesGrid::commitPendingEdit()
{
    if (state() != EditingState)
        return;
    // Commits the open editor's text through setData() before closing it with no hint, so focus
    // does not move to another cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
