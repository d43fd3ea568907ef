/*
 * Maps MemberRecord to the Members table through kColumns, a list of column names and member
 * pointers held in a variant. std::visit picks the readField or storedForm overload that matches
 * each pointer's type. usrApplyMemberChanges and usrWriteMemberChanges copy or write only the
 * fields that differ from a base record. usrWriteNewMember compares against a default-built record
 * instead. The file also builds the current-members filter and the name that messages give a
 * member.
 */
#include "MemberRecord.h"

#include "ClubDatabase.h"
#include "Table.h"

#include <variant>

namespace {

// Each field of the record with its column, so that reading, comparing and
// writing go through one list and cannot drift apart.
using MemberField = std::variant<int MemberRecord::*, QString MemberRecord::*, QDate MemberRecord::*,
                                 bool MemberRecord::*, double MemberRecord::*>;

struct MemberColumn {
    const char* name;
    MemberField field;
    bool storedWhenNew = false;  // written into a new record even when 0
};

// A MemberRecord field left out of this list is never read, compared or written, and a field type
// outside the variant's five will not compile here.
const MemberColumn kColumns[] = {
    {"MEMBER_ID", &MemberRecord::id},
    {"MEM_L_NAME", &MemberRecord::surname},
    {"MEM_F_NAME", &MemberRecord::firstName},
    {"MEM_ADDRESS", &MemberRecord::address},
    {"MEM_HOME_PHONE", &MemberRecord::homePhone},
    {"MEM_WORK_PHONE", &MemberRecord::workPhone},
    {"MEM_DATE_JOINED", &MemberRecord::dateJoined},
    {"MEM_DATE_LEFT", &MemberRecord::dateLeft},
    {"MEM_LEFT", &MemberRecord::left, true},
    {"MEM_NOTES", &MemberRecord::notes},
    {"MEM_SUB_DEFAULT", &MemberRecord::subDefault},
    {"MEM_TOT_SUBS_TO_DATE", &MemberRecord::subsToDate, true},
    {"MEM_TOT_UNITS_HELD", &MemberRecord::unitsHeld, true},
    {"MEM_TOT_UNITS_VALUE", &MemberRecord::unitsValue, true},
    {"MEM_CASH_DUE", &MemberRecord::cashDue, true},
    {"MEM_CASH_TOTAL_REPAID", &MemberRecord::cashRepaid, true},
    {"MEM_PROFIT_TO_DATE", &MemberRecord::profit, true},
    {"MEM_TAX_UNITS", &MemberRecord::taxUnits},
};

void readField(const Table& table, const char* name, MemberRecord& record, int MemberRecord::*field)
{
    // MEMBER_ID is the only int field; the cast narrows whatever asInt returns.
    record.*field = static_cast<int>(table.asInt(name));
}
void readField(const Table& table, const char* name, MemberRecord& record, QString MemberRecord::*field)
{
    record.*field = table.asString(name);
}
void readField(const Table& table, const char* name, MemberRecord& record, QDate MemberRecord::*field)
{
    record.*field = table.asDate(name);
}
void readField(const Table& table, const char* name, MemberRecord& record, bool MemberRecord::*field)
{
    record.*field = table.asBool(name);
}
void readField(const Table& table, const char* name, MemberRecord& record, double MemberRecord::*field)
{
    record.*field = table.asFloat(name);
}

// An empty text or date is stored as an empty field, as the old tables did.
QVariant storedForm(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}
QVariant storedForm(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}
// Catches the bool, int and double fields, which are stored as they are, so false or 0 is written
// rather than left empty.
template <typename T>
QVariant storedForm(const T& value)
{
    return QVariant::fromValue(value);
}

}  // namespace

Filter usrCurrentMembersFilter()
{
    // A member marked as left still counts while holding units or owed cash; for example, MEM_LEFT
    // true with 3.5 units held passes the second test.
    return (Field("MEM_LEFT") != true) || (Field("MEM_TOT_UNITS_HELD") > 0) || (Field("MEM_CASH_DUE") > 0);
}

MemberRecord usrMemberFromTable(const Table& members)
{
    MemberRecord record;
    for (const MemberColumn& column : kColumns)
        std::visit([&](auto field) { readField(members, column.name, record, field); }, column.field);
    return record;
}

std::vector<MemberRecord> usrReadMembers(ClubDatabase& database, MemberFilter filter)
{
    Table members(database, QStringLiteral("Members"));
    // The index gives the surname order, so the records arrive sorted and nothing here sorts them.
    members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    if (filter == MemberFilter::Current)
        members.setFilter(usrCurrentMembersFilter());
    std::vector<MemberRecord> records;
    for (bool ok = members.first(); ok; ok = members.next())
        records.push_back(usrMemberFromTable(members));
    return records;
}

void usrApplyMemberChanges(MemberRecord& target, const MemberRecord& edited, const MemberRecord& base)
{
    for (const MemberColumn& column : kColumns) {
        std::visit(
            [&](auto field) {
                // The test is against base, not target. With base 10 units, edited 10 and target
                // 12, target keeps 12; a surname the treasurer changed overwrites target's.
                if (edited.*field != base.*field)
                    target.*field = edited.*field;
            },
            column.field);
    }
}

void usrWriteMemberChanges(Table& members, const MemberRecord& record, const MemberRecord& base)
{
    for (const MemberColumn& column : kColumns) {
        std::visit(
            [&](auto field) {
                if (record.*field != base.*field)
                    members.setValue(column.name, storedForm(record.*field));
            },
            column.field);
    }
}

void usrWriteNewMember(Table& members, const MemberRecord& record)
{
    const MemberRecord blank;
    for (const MemberColumn& column : kColumns) {
        std::visit(
            [&](auto field) {
                // The blank record holds the struct defaults, so an unflagged field is written
                // only when filled: empty notes and a zero taxUnits are left unwritten.
                if (column.storedWhenNew || record.*field != blank.*field)
                    members.setValue(column.name, storedForm(record.*field));
            },
            column.field);
    }
}

QString usrMemberMessageName(const QString& firstName, const QString& surname)
{
    // A first name of blanks only counts as none.
    if (firstName.trimmed().isEmpty())
        return surname;
    return firstName + QLatin1Char(' ') + surname;
}
