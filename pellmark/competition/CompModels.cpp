/*
 * Three table models over one CompetitionSession, each reading rows straight from the session's
 * shares or entries vectors on every call instead of keeping copies. All three reset on the
 * session's rowsReset; the prices and entries models also repaint a whole row on shareRowChanged
 * or entryRowChanged. Edits go through the session's setPriceText or setEntryShareText. The prices
 * model waits for the session's row signal to repaint, while the entries model also emits
 * shareTyped after every attempt.
 */
#include "competition/CompModels.h"

#include "Format.h"
#include "competition/CompetitionSession.h"
#include "shell/GridKit.h"

#include <QBrush>
#include <QColor>

namespace {

// Rows of shares adjusted for a scrip issue stand out on silver.
const QColor kSilver(0xc0, 0xc0, 0xc0);

// Every column but the name is aligned right and centred vertically.
QVariant rightAligned()
{
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
}

// Headings for the twelve month columns, indexed by section - FirstMonth, passed to usrGridHeading
// unchanged.
const char* const kMonthHeadings[12] = {"Jan.~Price", "Feb.~Price", "Mar.~Price", "Apr.~Price",
                                        "May~Price",  "Jun.~Price", "Jul.~Price", "Aug.~Price",
                                        "Sep.~Price", "Oct.~Price", "Nov.~Price", "Dec.~Price"};

}  // namespace

// ---------------------------------------------------------------------------
// Prices

CompPricesModel::CompPricesModel(CompetitionSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    connect(&session, &CompetitionSession::rowsReset, this, [this] {
        // An empty begin/end pair is enough: the model holds no rows of its own, so views simply
        // query the session again.
        beginResetModel();
        endResetModel();
    });
    // Repaints every column of the changed row, from 0 to ColumnCount - 1.
    connect(&session, &CompetitionSession::shareRowChanged, this,
            [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

int CompPricesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_session.shares().size());
}

int CompPricesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CompPricesModel::data(const QModelIndex& index, int role) const
{
    // Rejects indices past the end of the session's current vector.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CompShareRow& row = m_session.shares()[size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name ? QVariant() : rightAligned();
    // Column FirstMonth (4) gives month 1 and the last column (15) gives month 12; for the first
    // four columns the result is zero or negative and is not used.
    const int month = index.column() - FirstMonth + 1;
    // The editor gets the bare price to two decimals, e.g. 123.5 becomes "123.50", while display
    // uses grouped money; a month without a price opens an empty editor.
    if (role == Qt::EditRole && index.column() >= FirstMonth) {
        const auto& price = row.pricesPence[size_t(month - 1)];
        return price ? pell::usrFormatFloat(u"0.00", *price) : QString();
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Number: return row.id;
    case Name: return row.name;
    case StartPrice: return pell::usrMoneyGrouped(row.startPricePence);
    case CurrentValue: return row.currentValue ? pell::usrMoneyGrouped(*row.currentValue) : QString();
    // Only month columns reach the default case, so month - 1 indexes pricesPence within 0..11.
    default: {
        const auto& price = row.pricesPence[size_t(month - 1)];
        return price ? pell::usrMoneyGrouped(*price) : QString();
    }
    }
}

bool CompPricesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checking flags keeps writes to the report month's column even when a caller bypasses the
    // view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The session reads the row again and reports it changed.
    return m_session.setPriceText(index.row(), index.column() - FirstMonth + 1, value.toString());
}

Qt::ItemFlags CompPricesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the report month's prices are typed in.
    if (index.column() == columnOfMonth(m_session.reportMonth()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant CompPricesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headings are given; rows have no vertical heading.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    static const char* const kHeadings[FirstMonth] = {"Shr.~No.", "Share~Name", "Start~Price (p)", "Current~Value"};
    // Sections 0..3 take the fixed headings, sections 4..15 the month table at section - 4.
    return usrGridHeading(section < FirstMonth ? kHeadings[section] : kMonthHeadings[section - FirstMonth]);
}

// ---------------------------------------------------------------------------
// Shares

CompSharesModel::CompSharesModel(CompetitionSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    connect(&session, &CompetitionSession::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int CompSharesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_session.shares().size());
}

int CompSharesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CompSharesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CompShareRow& row = m_session.shares()[size_t(index.row())];
    // A silver background marks rows with scripApplied set; other rows keep the view's default
    // background.
    if (role == Qt::BackgroundRole)
        return row.scripApplied ? QVariant(QBrush(kSilver)) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name ? QVariant() : rightAligned();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Number: return row.id;
    case Name: return row.name;
    case StartPrice: return pell::usrMoneyGrouped(row.startPricePence);
    // Any other column is blank.
    default: return {};
    }
}

QVariant CompSharesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    // The array is sized by ColumnCount (3), so every valid section has a heading.
    static const char* const kHeadings[ColumnCount] = {"No.", "Share Name", "Start Price (p)"};
    return usrGridHeading(kHeadings[section]);
}

// ---------------------------------------------------------------------------
// Entries

CompEntriesModel::CompEntriesModel(CompetitionSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    connect(&session, &CompetitionSession::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&session, &CompetitionSession::entryRowChanged, this,
            [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

int CompEntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_session.entries().size());
}

int CompEntriesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CompEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CompEntryRow& row = m_session.entries()[size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return index.column() == Competitor ? QVariant() : rightAligned();
    // The edit role returns the same text as display, so the editor starts with the shown number.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == Competitor)
        return row.competitorName;
    // Share columns 1..5 map to slots 0..4; an id of 0 shows as an empty cell.
    const int id = row.shares[size_t(index.column() - FirstShare)];
    return id != 0 ? QString::number(id) : QString();
}

bool CompEntriesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() < FirstShare)
        return false;
    const int row = index.row();
    const int column = index.column();
    // The session decides whether the text is stored; shareTyped follows every attempt whatever
    // the result.
    const bool stored = m_session.setEntryShareText(row, column - FirstShare, value.toString());
    Q_EMIT shareTyped(row, column);
    return stored;
}

Qt::ItemFlags CompEntriesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The competitor column stays read-only here; only share columns take typing.
    if (index.column() >= FirstShare)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant CompEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    if (section == Competitor)
        return QStringLiteral("Competitor Name");
    // Section 1 gives "Share 1" and section 5 gives "Share 5".
    return QStringLiteral("Share %1").arg(section - FirstShare + 1);
}
