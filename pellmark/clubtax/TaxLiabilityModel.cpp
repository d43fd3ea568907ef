/*
 * Presents the register's rows to the tax liability grid as a flat Qt table model. It keeps no
 * copy of the rows: every call reads m_liability.rows() afresh. The register's rowsReset signal
 * becomes a model reset, so views ask again for the row count and the cells. data answers the
 * grey-row, alignment, check-state and display roles, and headerData gives the column headings
 * through usrGridHeading.
 */
#include "clubtax/TaxLiabilityModel.h"

#include "Format.h"
#include "clubtax/TaxLiabilityRegister.h"
#include "shell/GridKit.h"

namespace {

// An invalid date, such as that of a member who has not left, shows as an empty cell.
QString shownDate(const QDate& date)
{
    return date.isValid() ? pell::usrFormatDate(u"dd.mm.yyyy", date) : QString();
}

}  // namespace

TaxLiabilityModel::TaxLiabilityModel(TaxLiabilityRegister& liability, QObject* parent)
    : QAbstractTableModel(parent), m_liability(liability)
{
    // The register emits rowsReset after it has already replaced its rows, so begin and end are
    // called back to back only to make views read everything again.
    connect(&liability, &TaxLiabilityRegister::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int TaxLiabilityModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no rows or columns.
    return parent.isValid() ? 0 : int(m_liability.rows().size());
}

int TaxLiabilityModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaxLiabilityModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index left over from before a reset shrank the rows.
    if (!index.isValid() || index.row() >= int(m_liability.rows().size()))
        return {};
    const TaxLiabilityRow& member = m_liability.rows()[size_t(index.row())];
    switch (role) {
    case kGridGreyRowRole:
        return member.left;
    case Qt::TextAlignmentRole:
        // Date columns are centred. Columns from UnitsHeld onwards, except the LeftClub check box,
        // are right-aligned. The names take the default alignment.
        if (index.column() == Joined || index.column() == LeftOn)
            return QVariant(Qt::AlignCenter);
        return index.column() >= UnitsHeld && index.column() != LeftClub ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                          : QVariant();
    case Qt::CheckStateRole:
        // Only LeftClub carries a check state, and it is taken from member.left.
        return index.column() == LeftClub ? QVariant(member.left ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case Surname: return member.surname;
    case FirstName: return member.firstName;
    case UnitsHeld: return pell::usrMoneyGrouped(member.unitsHeld);
    case UnitsValue: return pell::usrMoneyGrouped(member.unitsValue);
    case Percent: return pell::usrFormatFloat(u"##0.00", member.percent);
    case Joined: return shownDate(member.joined);
    case LeftOn: return shownDate(member.leftOn);
    case Gains: return pell::usrMoneyGrouped(member.amounts.gains);
    case Dividends: return pell::usrMoneyGrouped(member.amounts.dividends);
    case TaxCredits: return pell::usrMoneyGrouped(member.amounts.taxCredits);
    case Interest: return pell::usrMoneyGrouped(member.amounts.interest);
    default: return {};
    }
}

QVariant TaxLiabilityModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The headings are indexed by Column, so this array must keep the enum's order and size.
    static const char* const kHeadings[ColumnCount] = {
        "Member~Surname", "First~Name",          "Number~Units Held",  "Value~Units Held",
        "% Tax~Liability", "Date~Joined",        "Date~Left",          "Left~Club",
        "Capital~Gains/Losses", "Dividends~Received", "Tax~Credits", "Interest~Received"};
    return section >= 0 && section < ColumnCount ? usrGridHeading(kHeadings[section]) : QVariant();
}
