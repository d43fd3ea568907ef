#pragma once
// The "Members" window: the club's register of members, on two pages. The
// single-member page lists the members' names beside one member's details,
// read-only until "Edit"; the member-list page shows every member's figures.
// Below both, the choice of current or all members and the buttons "New
// Member", "Delete Mem.", "Report" and "Close".
//
// The window shows what its MembersRegister holds and hands every action to
// it; it re-reads the members when it is activated or deactivated and when
// the main window asks (usrRefresh).

#include "ChildWindow.h"
#include "MemberRecord.h"

class ClubDatabase;
class DateBox;
class FigureEdit;
class FilterChoiceBar;
class MembersModel;
class MembersRegister;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TfrmNewMember;

class TfrmMembers : public ChildWindow {
    Q_OBJECT
public:
    explicit TfrmMembers(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmMembers() override;

    void usrRefresh() override;
    void usrMemberNew();
    void usrMemberDelete();
    void usrMemberFilter(MemberFilter filter);
    // "Report": the single-member page prints the member details, the member
    // list the holdings, of the members the window's choice lists.
    void usrPrintSelect();

    MembersRegister& members() const { return *m_register; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildSingleMemberPage();
    QWidget* buildMemberListPage();
    QWidget* buildBottomBar();
    QTableView* makeGrid(MembersModel* model, const QString& name);
    void connectEditors();
    // Shows the register's state: the member, what may be edited, the
    // buttons, the selected rows and the filter choice.
    void showState();
    void showLeaveBoxes();
    void rowChosen(int row);
    TfrmNewMember& newMemberDialog();

    MembersRegister* m_register = nullptr;
    ClubDatabase& m_database;
    bool m_showing = false;  // widgets are being filled from the register

    QTabWidget* m_pages = nullptr;
    QTableView* m_nameList = nullptr;
    QTableView* m_grid = nullptr;

    QLineEdit* m_surname = nullptr;
    QLineEdit* m_firstName = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QLineEdit* m_homePhone = nullptr;
    QLineEdit* m_workPhone = nullptr;
    DateBox* m_dateJoined = nullptr;
    DateBox* m_dateLeft = nullptr;
    QCheckBox* m_left = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    FigureEdit* m_subDefault = nullptr;
    FigureEdit* m_subsPaid = nullptr;
    FigureEdit* m_unitsHeld = nullptr;
    FigureEdit* m_currentValue = nullptr;
    FigureEdit* m_cashDue = nullptr;
    FigureEdit* m_cashRepaid = nullptr;
    FigureEdit* m_profit = nullptr;

    QPushButton* m_edit = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    FilterChoiceBar* m_choice = nullptr;
    QPushButton* m_newMember = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_close = nullptr;

    TfrmNewMember* m_newMemberDialog = nullptr;
};
