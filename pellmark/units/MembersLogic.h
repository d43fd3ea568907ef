#pragma once
// The club's rules for its register of members: what is worked out whenever a
// member is saved, how the "left" flag and the date left keep each other
// consistent, who may be entered as a new member, and who may be deleted.
//
// The operations speak to the treasurer through the installed Messenger and
// write the error/action log; none of them opens a window.

#include "MemberRecord.h"

#include <QDate>
#include <QString>
#include <optional>

class ClubDatabase;

// Sets what a saved member record always carries: the value of the units
// held at the club's current unit value (pence) in pounds, the profit or
// loss to date, and the left flag of a member who has a date left.
void usrMemberDerivedFields(MemberRecord& member, double unitValue);

// Stores a member: a new one (insert) or the changes made to one read
// earlier as base. Changes are applied to the record as it is stored now,
// the derived fields worked out from the result with the in-memory copy of
// Globals, and member receives what was stored. Raises PellError "Cannot
// save - No member surname." for a blank surname, and on any table failure.
void usrPostMember(ClubDatabase& database, MemberRecord& member, const MemberRecord& base, bool isNew);

// The treasurer ticks or unticks "Left": ticking dates the leaving today
// unless a date is already there; unticking clears the date.
void usrMemberSetLeft(MemberRecord& member, bool left, const QDate& today = QDate::currentDate());
// The treasurer changes the date left: the member has left exactly when a
// date is there.
void usrMemberSetDateLeft(MemberRecord& member, const QDate& dateLeft);
// A member who holds units cannot be marked as left.
bool usrMemberMayLeave(const MemberRecord& member);

// Checks the names typed into the New Member dialog, trimming both in place.
// A blank surname is refused; a member of the same first name and surname
// (without regard to case or surrounding blanks) is only entered again when
// the treasurer says so. True when the names are accepted; false keeps the
// dialog open, its message already shown.
bool usrCheckNewMemberName(ClubDatabase& database, QString& surname, QString& firstName);

// Asks whether to enter the new member, then gives the member the next id
// (clearing whatever side data a former member of that id left in the
// settings file) and returns the record to be inserted: joined today, not
// left, every figure 0. Nothing when the treasurer declines. Raises PellError
// "Failed to create member id." when no id can be given.
std::optional<MemberRecord> usrMemberNewRecord(ClubDatabase& database, const QString& surname,
                                               const QString& firstName, const QDate& today = QDate::currentDate());

// Shows and logs a failure of New Member.
void usrReportMemberNewFailure(const QString& message);

// The question, if any, that must be answered Yes before the member may be
// deleted, or a refusal: a member who owns units or is owed withdrawal cash
// stays. refusal is empty when the member may go.
struct MemberDeleteCheck {
    QString refusal;
    QString question;
};
MemberDeleteCheck usrMemberDeleteCheck(const MemberRecord& member);

// Deletes the stored member after the checks and question above, judged on
// the record as stored now. True when the member was deleted. Refusals are
// shown as information, failures as a warning and in the log.
bool usrMemberDelete(ClubDatabase& database, const MemberRecord& member);
