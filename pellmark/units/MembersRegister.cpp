/*
 * Keeps the members read under the filter, the index of the current row, and a browse, edit or
 * insert state with two copies of the member: as read and as being edited. Moving, refiltering,
 * saving and creating all first store any outstanding change through post(). post() writes the
 * record and reloads, and the member to show is then found again by id, because row indexes can
 * shift. Each change emits changed(). Each reload also emits rowsReset for the grid models.
 * BusyWhile marks operations that may wait on a message, so that usrRefresh skips them.
 */
#include "MembersRegister.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "MembersLogic.h"
#include "PellError.h"

#include <algorithm>

namespace {

// Marks the register busy while an operation may be waiting for the
// treasurer's answer to a message: a refresh asked for meanwhile (the frame
// re-reads a window when it is deactivated) must not swap the rows from
// under the operation.
class BusyWhile {
public:
    // The previous value is restored, not cleared, so a guard nested inside another leaves the
    // flag set for the outer one.
    explicit BusyWhile(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~BusyWhile() { m_flag = m_was; }
    // Copying is forbidden because a copy would restore the flag a second time.
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

}  // namespace

MembersRegister::MembersRegister(ClubDatabase& database, QObject* parent) : QObject(parent), m_database(database)
{
    // Starts with no member id to look for. The first row becomes current, or -1 when nothing is
    // listed.
    reload(0, 0);
}

const MemberRecord* MembersRegister::shown() const
{
    // While editing or inserting, the buffer is shown even though a new member has no row yet.
    if (isEditing())
        return &m_buffer;
    if (m_current < 0 || m_current >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<size_t>(m_current)];
}

void MembersRegister::reload(int currentId, int fallbackRow)
{
    try {
        // When the read fails, m_rows keeps its old contents, and the current member is looked up
        // again among those.
        m_rows = usrReadMembers(m_database, m_filter);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmMembers.usrRefresh ") + e.message());
    }
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [currentId](const MemberRecord& m) { return m.id == currentId; });
    // For example, if the current member id 17 was at row 3 and a member above him has gone, he is
    // found at row 2. If he is gone himself, a fallback of 5 with 4 rows is clamped to row 3.
    if (found != m_rows.end())
        m_current = static_cast<int>(found - m_rows.begin());
    else
        m_current = m_rows.empty() ? -1 : std::clamp(fallbackRow, 0, static_cast<int>(m_rows.size()) - 1);
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

void MembersRegister::usrRefresh()
{
    if (m_busy)
        return;
    int id = 0;
    // In Edit the base id keeps the edited member current. In Insert the id stays 0 and the row
    // fallback applies. reload touches neither m_state nor the buffer, so the change being made
    // survives.
    if (m_state == State::Edit)
        id = m_base.id;
    else if (m_current >= 0 && m_current < static_cast<int>(m_rows.size()))
        id = m_rows[static_cast<size_t>(m_current)].id;
    reload(id, m_current);
}

void MembersRegister::post()
{
    // The last argument makes the store add a record rather than update one. If post throws, the
    // state stays Edit or Insert and no reload happens, so callers can keep the member in edit.
    usrPostMember(m_database, m_buffer, m_base, m_state == State::Insert);
    m_state = State::Browse;
    // The reload looks for the buffer's id, so the stored member stays current when he is still
    // listed.
    reload(m_buffer.id, m_current);
}

bool MembersRegister::usrMemberFilter(MemberFilter filter)
{
    const BusyWhile busy(m_busy);
    if (isEditing()) {
        try {
            post();
        } catch (const PellError& e) {
            usrShowWarning(e.message());
            Q_EMIT changed();
            return false;
        }
    }
    // The shown member is taken after the post, so under the new filter the same member stays
    // current if he is listed. Otherwise the first row becomes current.
    const MemberRecord* current = shown();
    const int id = current ? current->id : 0;
    m_filter = filter;
    reload(id, 0);
    return true;
}

bool MembersRegister::setCurrentRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    // Clicking the same row while editing a stored member is not a move, so nothing is saved. An
    // inserted member has no row, so any click is a move away and posts.
    if (row == m_current && m_state != State::Insert)
        return true;
    // The target's id is taken before post, because post reloads and the row index may then point
    // at another member.
    const int targetId = m_rows[static_cast<size_t>(row)].id;
    if (isEditing()) {
        const BusyWhile busy(m_busy);
        // Moving away stores the change, as the treasurer expects of a
        // register; a change that cannot be stored keeps him on the member.
        try {
            post();
        } catch (const PellError& e) {
            // Reported as the program's error handler reports a failure
            // that no operation caught, as this one always was.
            usrReportUntrapped(e.message());
            Q_EMIT changed();
            return false;
        }
        // The target is found again after the reload. If he is no longer listed, m_current stays
        // where the reload put it.
        const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                        [targetId](const MemberRecord& m) { return m.id == targetId; });
        if (found != m_rows.end())
            m_current = static_cast<int>(found - m_rows.begin());
        Q_EMIT changed();
        return true;
    }
    m_current = row;
    Q_EMIT changed();
    return true;
}

void MembersRegister::edit()
{
    if (isEditing() || !shown())
        return;
    // The record as read is kept apart, because post receives it alongside the edited copy.
    m_base = *shown();
    m_buffer = m_base;
    m_state = State::Edit;
    Q_EMIT changed();
}

bool MembersRegister::save()
{
    const BusyWhile busy(m_busy);
    if (!isEditing())
        return true;
    try {
        post();
        return true;
    } catch (const PellError& e) {
        usrShowWarning(e.message());
        Q_EMIT changed();
        return false;
    }
}

void MembersRegister::cancel()
{
    if (!isEditing())
        return;
    // Only the state changes. The rows still hold the stored record, so it shows again through
    // shown(), and the next edit overwrites the buffer.
    m_state = State::Browse;
    Q_EMIT changed();
}

void MembersRegister::closing()
{
    if (!isEditing())
        return;
    try {
        post();
    } catch (const PellError&) {
        // The change is dropped silently so the window can still close.
        m_state = State::Browse;
    }
}

void MembersRegister::setLeft(bool left, const QDate& today)
{
    if (!isEditing())
        return;
    // Ignored outside editing. The rule helper changes only the buffer, so nothing is stored until
    // a post.
    usrMemberSetLeft(m_buffer, left, today);
    Q_EMIT changed();
}

void MembersRegister::setDateLeft(const QDate& dateLeft)
{
    if (!isEditing())
        return;
    usrMemberSetDateLeft(m_buffer, dateLeft);
    Q_EMIT changed();
}

bool MembersRegister::usrMemberNew(const NameAsker& askName, const QDate& today)
{
    const BusyWhile busy(m_busy);
    try {
        if (isEditing()) {
            // Cancel abandons the whole command. Yes stores, and a failure there reaches the catch
            // below with the member still in edit. No drops the change.
            switch (messenger().confirmOrCancel(QStringLiteral("Save outstanding edits ?"))) {
            case Messenger::Answer::Cancel:
                return false;
            case Messenger::Answer::Yes:
                post();
                break;
            case Messenger::Answer::No:
                cancel();
                break;
            }
        }
        const std::optional<NewMemberName> name = askName();
        if (!name)
            return false;
        const std::optional<MemberRecord> member = usrMemberNewRecord(m_database, name->surname, name->firstName, today);
        if (!member)
            return false;
        // A new member has no stored record, so the base is empty. The Insert state makes shown()
        // return the new buffer.
        m_base = MemberRecord();
        m_buffer = *member;
        m_state = State::Insert;
        Q_EMIT changed();
        return true;
    } catch (const PellError& e) {
        usrReportMemberNewFailure(e.message());
        Q_EMIT changed();
        return false;
    }
}

bool MembersRegister::usrMemberDelete()
{
    const BusyWhile busy(m_busy);
    if (m_state == State::Insert) {
        // The member being entered is not stored yet: deleting it drops it,
        // after the same checks and question as a stored member.
        const MemberDeleteCheck check = usrMemberDeleteCheck(m_buffer);
        if (!check.refusal.isEmpty()) {
            usrShowInfo(check.refusal);
            return false;
        }
        if (!usrConfirm(check.question))
            return false;
        cancel();
        return true;
    }
    // In Edit the member as read is deleted, not the edited copy. The edit is dropped once the
    // delete succeeds.
    const MemberRecord* current = m_state == State::Edit ? &m_base : shown();
    if (!current)
        return false;
    const MemberRecord member = *current;
    // When the delete is refused or not confirmed, nothing changes, including any edit in
    // progress.
    if (!::usrMemberDelete(m_database, member))
        return false;
    m_state = State::Browse;
    // No id is looked for, so the same row index stays current, clamped. The next member in the
    // list moves up into that row.
    reload(0, m_current);
    return true;
}
