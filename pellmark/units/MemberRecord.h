#pragma once
// One member of the club as the Members window shows and edits it, read from
// and written to the Members table.
//
// The window never keeps a table open while the treasurer looks at it (a held
// read would block the tax utility's writes): it reads the members it shows
// into these records and opens the table again for each change.

#include "Filter.h"

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;
class Table;

struct MemberRecord {
    int id = 0;                 // MEMBER_ID
    QString surname;            // MEM_L_NAME
    QString firstName;          // MEM_F_NAME
    QString address;            // MEM_ADDRESS
    QString homePhone;          // MEM_HOME_PHONE
    QString workPhone;          // MEM_WORK_PHONE
    QDate dateJoined;           // MEM_DATE_JOINED
    QDate dateLeft;             // MEM_DATE_LEFT; invalid while a member
    bool left = false;          // MEM_LEFT
    QString notes;              // MEM_NOTES
    double subDefault = 0;      // MEM_SUB_DEFAULT, pounds
    double subsToDate = 0;      // MEM_TOT_SUBS_TO_DATE, pounds
    double unitsHeld = 0;       // MEM_TOT_UNITS_HELD
    double unitsValue = 0;      // MEM_TOT_UNITS_VALUE, pounds
    double cashDue = 0;         // MEM_CASH_DUE, pounds
    double cashRepaid = 0;      // MEM_CASH_TOTAL_REPAID, pounds
    double profit = 0;          // MEM_PROFIT_TO_DATE, pounds
    double taxUnits = 0;        // MEM_TAX_UNITS (shown nowhere, asked about on delete)
};

// Which members the window lists (and its reports print).
enum class MemberFilter { Current, All };

// A member is "current" while not marked as left, or while still holding
// units or owed withdrawal cash: (MEM_LEFT <> TRUE) or (MEM_TOT_UNITS_HELD > 0)
// or (MEM_CASH_DUE > 0).
Filter usrCurrentMembersFilter();

// The members of the filter choice in surname order (IDX_MEM_L_NAME).
// Raises PellError when the table cannot be read.
std::vector<MemberRecord> usrReadMembers(ClubDatabase& database, MemberFilter filter);

// The table's current record.
MemberRecord usrMemberFromTable(const Table& members);

// Copies into target every field in which edited differs from base: the
// treasurer's changes to a record read earlier, laid over the record as it
// is stored now, so that figures another window or the tax utility changed
// meanwhile are kept.
void usrApplyMemberChanges(MemberRecord& target, const MemberRecord& edited, const MemberRecord& base);

// Writes into the table's record (in edit state) every field in which record
// differs from base, the record as it was read.
void usrWriteMemberChanges(Table& members, const MemberRecord& record, const MemberRecord& base);

// Writes a new member into the table's record (in insert state): the flag
// and the figures always, other fields only when they hold something, so that
// what the treasurer left blank stays empty.
void usrWriteNewMember(Table& members, const MemberRecord& record);

// The name a message gives a member: the first name, a space and the
// surname, or the surname alone when there is no first name.
QString usrMemberMessageName(const QString& firstName, const QString& surname);
