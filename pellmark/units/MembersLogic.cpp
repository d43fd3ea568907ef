#include "MembersLogic.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "Messenger.h"
#include "Money.h"
#include "Names.h"
#include "PellError.h"
#include "Rounding.h"
#include "SideData.h"
#include "Table.h"
#include "TableOps.h"
#include "Texts.h"

namespace {

using pell::kLineBreak;
const QString kMembers = QStringLiteral("Members");

// True when a member of that first name and surname is already on the
// register. Every member of the surname is looked at, not only the first one
// the surname order finds, and names are compared as the treasurer reads
// them: without regard to case or blanks around them. The table is closed
// again before anyone is asked anything.
bool memberNameExists(ClubDatabase& database, const QString& surname, const QString& firstName)
{
    Table members(database, kMembers);
    for (bool ok = members.first(); ok; ok = members.next()) {
        if (usrSameText(members.asString("MEM_L_NAME").trimmed(), surname)
            && usrSameText(members.asString("MEM_F_NAME").trimmed(), firstName))
            return true;
    }
    return false;
}

MemberRecord storedMember(ClubDatabase& database, int id)
{
    Table members(database, kMembers);
    if (!members.findKey({id}))
        throw PellError(QStringLiteral("Member %1 is no longer on the register").arg(id));
    return usrMemberFromTable(members);
}

}  // namespace

void usrMemberDerivedFields(MemberRecord& member, double unitValue)
{
    member.unitsValue = usrRound(2, pell::poundsFromPence(unitValue * member.unitsHeld));
    member.profit = usrRound(2, member.unitsValue + member.cashRepaid + member.cashDue - member.subsToDate);
    if (member.dateLeft.isValid() && !member.left)
        member.left = true;
}

void usrPostMember(ClubDatabase& database, MemberRecord& member, const MemberRecord& base, bool isNew)
{
    if (member.surname.trimmed().isEmpty())
        throw PellError(QStringLiteral("Cannot save - No member surname."));
    const double unitValue = clubGlobals().unitValue;
    Table members(database, kMembers);
    if (isNew) {
        MemberRecord stored = member;
        usrMemberDerivedFields(stored, unitValue);
        members.insert();
        usrWriteNewMember(members, stored);
        members.post();
        member = stored;
        return;
    }
    if (!members.findKey({member.id}))
        throw PellError(QStringLiteral("Member %1 is no longer on the register").arg(member.id));
    const MemberRecord current = usrMemberFromTable(members);
    MemberRecord stored = current;
    usrApplyMemberChanges(stored, member, base);
    usrMemberDerivedFields(stored, unitValue);
    members.edit();
    usrWriteMemberChanges(members, stored, current);
    members.post();
    member = stored;
}

void usrMemberSetLeft(MemberRecord& member, bool left, const QDate& today)
{
    member.left = left;
    if (left && !member.dateLeft.isValid())
        member.dateLeft = today;
    if (!left)
        member.dateLeft = QDate();
}

void usrMemberSetDateLeft(MemberRecord& member, const QDate& dateLeft)
{
    member.dateLeft = dateLeft.isValid() ? dateLeft : QDate();
    member.left = member.dateLeft.isValid();
}

bool usrMemberMayLeave(const MemberRecord& member)
{
    return !(member.unitsHeld > 0);
}

bool usrCheckNewMemberName(ClubDatabase& database, QString& surname, QString& firstName)
{
    surname = surname.trimmed();
    firstName = firstName.trimmed();
    if (surname.isEmpty()) {
        usrShowInfo(QStringLiteral("Please enter a surname."));
        return false;
    }
    bool exists = false;
    try {
        exists = memberNameExists(database, surname, firstName);
    } catch (const PellError& e) {
        usrShowInfo(QStringLiteral("Invalid value for \"\"") + kLineBreak + e.message());
        return false;
    }
    if (!exists)
        return true;
    return usrConfirm(QStringLiteral("You already have a member called %1 %2. Continue ?.")
                          .arg(usrQuote(firstName), usrQuote(surname)));
}

std::optional<MemberRecord> usrMemberNewRecord(ClubDatabase& database, const QString& surname,
                                               const QString& firstName, const QDate& today)
{
    if (!usrConfirmOkCancel(QStringLiteral("Enter new member : %1 ?").arg(usrQuote(usrMemberMessageName(firstName, surname)))))
        return std::nullopt;
    int id = 0;
    if (!usrGetNextMemberID(database, id))
        throw PellError(QStringLiteral("Failed to create member id."));
    // An id at the top end is given again after its member was deleted; the
    // tax references the tax utility kept for that member must not pass to
    // the new one. An id whose old side data cannot be cleared is not used.
    if (!appIniRemoveMemberSection(id))
        throw PellError(QStringLiteral("Failed to create member id."));
    MemberRecord member;
    member.id = id;
    member.surname = surname;
    member.firstName = firstName;
    member.dateJoined = today;
    return member;
}

void usrReportMemberNewFailure(const QString& message)
{
    const QString text = QStringLiteral("Error creating new member - ") + kLineBreak + message;
    usrShowInfo(text);
    usrWriteToLog(QStringLiteral("TfrmMembers.usrMemberNew ") + text);
}

MemberDeleteCheck usrMemberDeleteCheck(const MemberRecord& member)
{
    const QString name = usrQuote(usrMemberMessageName(member.firstName, member.surname));
    MemberDeleteCheck check;
    if (member.unitsHeld != 0)
        check.refusal = QStringLiteral("Member %1 owns club units.%2Cannot delete.").arg(name, kLineBreak);
    else if (member.cashDue != 0)
        check.refusal =
            QStringLiteral("Member %1 has cash due from withdrawals.%2Cannot delete.").arg(name, kLineBreak);
    else if (member.taxUnits != 0)
        check.question =
            QStringLiteral("Member %1 has an outstanding tax liability.%2Delete anyway ?").arg(name, kLineBreak);
    else
        check.question = QStringLiteral("Delete Member %1 ?").arg(name);
    return check;
}

bool usrMemberDelete(ClubDatabase& database, const MemberRecord& member)
{
    try {
        // Judged on the record as stored, not on what a window shows or is
        // editing: typing 0 into "No. Units Held" must not let a member with
        // units be deleted.
        const MemberDeleteCheck check = usrMemberDeleteCheck(storedMember(database, member.id));
        if (!check.refusal.isEmpty()) {
            usrShowInfo(check.refusal);
            return false;
        }
        if (!usrConfirm(check.question))
            return false;
        Table members(database, kMembers);
        if (!members.findKey({member.id}))
            throw PellError(QStringLiteral("Member %1 is no longer on the register").arg(member.id));
        members.deleteRecord();
        return true;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Failed to delete member - ")
                             + usrMemberMessageName(member.firstName, member.surname) + QStringLiteral(", ")
                             + e.message();
        usrShowWarning(text);
        usrWriteToLog(QStringLiteral("TfrmMembers.usrMemberDelete ") + text);
        return false;
    }
}
