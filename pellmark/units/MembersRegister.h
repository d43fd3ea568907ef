#pragma once
// What the Members window works on, apart from its widgets: the members it
// lists under the filter choice, the member that is current, and the member
// being edited or entered, with the window's rules for moving, saving,
// cancelling, entering and deleting members.
//
// The members are read into memory; the table is opened only for each read
// and each change, so the window never holds a read on the file while the
// treasurer looks at it. Both pages of the window (the single member with its
// name list, and the member list) show the same rows and the same current
// member.

#include "MemberRecord.h"

#include <QDate>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class ClubDatabase;

class MembersRegister : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    // The names typed into the New Member dialog, already checked; nothing
    // when the dialog was cancelled.
    struct NewMemberName {
        QString surname;
        QString firstName;
    };
    using NameAsker = std::function<std::optional<NewMemberName>()>;

    explicit MembersRegister(ClubDatabase& database, QObject* parent = nullptr);

    MemberFilter filter() const { return m_filter; }
    const std::vector<MemberRecord>& rows() const { return m_rows; }
    int currentRow() const { return m_current; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }

    // The member on show: the one being edited or entered, otherwise the
    // current row; nullptr when there is none.
    const MemberRecord* shown() const;
    // The record being edited or entered; nullptr when not editing.
    MemberRecord* editBuffer() { return isEditing() ? &m_buffer : nullptr; }

    // Re-reads the members, staying on the same member while it is listed.
    // A change being made is kept. A read failure is logged and the rows
    // stay as they were. Ignored while an operation of the register is
    // waiting for the treasurer's answer.
    void usrRefresh();

    // Lists current members or all; a change being made is saved first, and
    // when that fails nothing changes.
    bool usrMemberFilter(MemberFilter filter);

    // Moves to another member. A change being made is saved first; when that
    // fails the failure is shown, the member stays in edit and the result
    // is false.
    bool setCurrentRow(int row);

    // "Edit", "Save", "Cancel". Save shows why a record cannot be stored and
    // keeps it in edit, so nothing the treasurer typed is thrown away.
    void edit();
    bool save();
    void cancel();
    // The window closes: a change being made is saved, or dropped silently
    // when it cannot be.
    void closing();

    // The "Left" box and the date-left box while editing.
    void setLeft(bool left, const QDate& today = QDate::currentDate());
    void setDateLeft(const QDate& dateLeft);

    // "New Member": settles a change being made (asking first), takes the
    // names from askName and, once the treasurer confirms, starts entering
    // the new member. True when a new member is being entered.
    bool usrMemberNew(const NameAsker& askName, const QDate& today = QDate::currentDate());

    // "Delete Mem.": deletes the member on show, after its checks and
    // question. True when the member went.
    bool usrMemberDelete();

Q_SIGNALS:
    // The rows were read again.
    void rowsReset();
    // The current member, the state or the record being edited changed.
    void changed();

private:
    // Stores the record being edited or entered; raises PellError.
    void post();
    // Reads the rows again and makes current the member with that id, or
    // else the row at fallbackRow (kept within the rows).
    void reload(int currentId, int fallbackRow);

    ClubDatabase& m_database;
    MemberFilter m_filter = MemberFilter::Current;
    std::vector<MemberRecord> m_rows;
    int m_current = -1;
    State m_state = State::Browse;
    MemberRecord m_base;    // the record as read when editing began
    MemberRecord m_buffer;  // the record as being edited
    bool m_busy = false;    // an operation is under way (see usrRefresh)
};
