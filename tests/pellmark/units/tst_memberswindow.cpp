// The "Members" window driven as the treasurer drives it: opened from the
// Members menu, its captions and limits, the buttons following the state,
// New Member through its dialog, figures worked out on Save, the "Left" box
// and the date left, Save with no surname, the "Current " choice, Delete
// refusals and the main window's refresh.

#include "ActionCodes.h"
#include "Globals.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "DateBox.h"
#include "units/FigureEdit.h"
#include "units/MembersRegister.h"
#include "units/RegisterMembers.h"
#include "units/TfrmMembers.h"
#include "units/TfrmNewMember.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

using Answer = Messenger::Answer;

// Writes one Members row straight into the table through a Table on hobb(), ending with post().
// Callers use the defaults of zero units, zero subs and not left. Only a member marked as left
// gets a date left, fixed at 5 April 2023. Most tests add their rows before building
// MembersWindow; refreshThroughTheMainWindow adds one while the window is open to check the
// refresh.
void addMember(int id, const QString& surname, const QString& firstName, double units = 0, double subs = 0,
               bool left = false)
{
    Table members(hobb(), QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", id);
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_F_NAME", firstName);
    members.setValue("MEM_TOT_UNITS_HELD", units);
    members.setValue("MEM_TOT_SUBS_TO_DATE", subs);
    members.setValue("MEM_LEFT", left);
    // The date is set only for a leaver; for any other member MEM_DATE_LEFT is not written here.
    if (left)
        members.setValue("MEM_DATE_LEFT", QDate(2023, 4, 5));
    members.post();
}

// The main window with the Members window opened from its menu.
struct MembersWindow {
    TfrmMain main;
    TfrmMembers* window = nullptr;

    // The register call comes before the menu action is triggered, and the window is then looked
    // up by its tag. qobject_cast leaves window null if that child is missing or is not a
    // TfrmMembers, which opensFromTheMembersMenu checks first.
    MembersWindow()
    {
        usrRegisterMembersWindow(main);
        main.show();
        main.action(Command::MemberDetails)->trigger();
        window = qobject_cast<TfrmMembers*>(main.childWindow(WindowTag::Members));
    }

    // Looks up a descendant of the Members window by object name and type, so a dialog the window
    // opens is found as well. It gives null when no child matches, and the QTest calls below would
    // then act on null.
    template <typename T>
    T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    // Sends a real left click so the button reacts as it would to the treasurer.
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    // The name list's model: column 0 holds each member's surname, as listedSurnames reads it.
    QAbstractItemModel* names() const { return find<QTableView>("nameList")->model(); }

    // Reads column 0 row by row in list order, so comparisons check order as well as content: for
    // example {"Adams", "Brown", "Clark"} after the refresh.
    QStringList listedSurnames() const
    {
        QStringList all;
        for (int row = 0; row < names()->rowCount(); ++row)
            all << names()->index(row, 0).data().toString();
        return all;
    }

    // Replaces a box's text as typed keys, so that the window sees typing.
    static void type(QLineEdit* box, const QString& text)
    {
        // Selecting first makes the typed keys replace the old text rather than add to it. An
        // empty text becomes one Backspace that deletes the selection, because keyClicks with an
        // empty string types nothing.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }
};

// Collects the horizontal header captions in column order. A column with no caption adds "", as in
// the name list's second column.
QStringList headerTitles(const QTableView* view)
{
    QStringList titles;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        titles << view->model()->headerData(column, Qt::Horizontal).toString();
    return titles;
}

}  // namespace

// Each slot builds its own TestEnvironment and RecordingMessenger before adding rows and opening
// MembersWindow. The messenger records each message text so it can be read back through texts()
// and entries().
class TestMembersWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensFromTheMembersMenu();
    void buttonsFollowTheState();
    void emptyRegisterLeadsToNewMember();
    void newMemberThroughTheDialog();
    void unitsHeldGiveTheCurrentValue();
    void figuresStayWithinTheirLimit();
    void leftBoxAndDateLeft();
    void saveWithoutSurnameKeepsTheTyping();
    void currentOrAllMembers();
    void deleteRefusedForUnits();
    void refreshThroughTheMainWindow();
};

void TestMembersWindow::opensFromTheMembersMenu()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    MembersWindow w;
    QVERIFY(w.window);
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Members"));
    // Triggering the menu a second time must not open a second window: the MDI area still holds
    // exactly one subwindow.
    w.main.action(Command::MemberDetails)->trigger();
    QCOMPARE(w.main.mdiArea()->subWindowList().size(), 1);

    auto* pages = w.find<QTabWidget>("pages");
    QCOMPARE(pages->tabPosition(), QTabWidget::South);
    QCOMPARE(pages->tabText(0), QStringLiteral("&1. Single Member"));
    QCOMPARE(pages->tabText(1), QStringLiteral("&2. Member List"));
    QCOMPARE(pages->currentIndex(), 0);

    // Gathers the text of every QLabel in the window. Each expected caption must be one of them,
    // and QVERIFY2 names the one that is missing.
    QStringList captions;
    for (const QLabel* label : w.window->findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"Surname", "First Name", "Address", "Home Tel.", "Work Tel.", "Date Joined", "Date Left",
                                "Notes", "Default Sub.", "Total Subs Paid", "No. Units Held", "Current Value",
                                "Withdrawals Due", "Withdrawals Paid", "Profit/Loss"})
        QVERIFY2(captions.contains(QLatin1String(caption)), caption);
    QCOMPARE(w.find<QCheckBox>("left")->text(), QStringLiteral("Left"));
    // The trailing space is part of the caption as checked.
    QCOMPARE(w.find<QRadioButton>("currentMembers")->text(), QStringLiteral("Current "));
    QVERIFY(w.find<QRadioButton>("currentMembers")->isChecked());
    QCOMPARE(w.find<QRadioButton>("allMembers")->text(), QStringLiteral("All Members"));
    QCOMPARE(w.button("deleteMember")->text(), QStringLiteral("Delete Mem."));
    QCOMPARE(w.button("report")->text(), QStringLiteral("Report"));
    QCOMPARE(w.edit("surname")->maxLength(), 15);
    QCOMPARE(w.edit("firstName")->maxLength(), 10);
    QCOMPARE(headerTitles(w.find<QTableView>("nameList")), QStringList({"Member Name", ""}));
    QCOMPARE(headerTitles(w.find<QTableView>("memberGrid")),
             QStringList({"Member\nSurname", "First\nName", "No. Units\nHeld", "Current\nValue", "Subs\nPaid",
                          "Withdrawal\nDue", "Withdrawals\nPaid", "Overall\nProfit / Loss"}));
}

void TestMembersWindow::buttonsFollowTheState()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addMember(1, QStringLiteral("Smith"), QStringLiteral("John"));
    MembersWindow w;
    // Builds one flag per button in the order edit, save, cancel, newMember, deleteMember. "10011"
    // means edit, new and delete are on and save and cancel are off, the browsing state. "01111"
    // is while editing. "10000" is on the Member List page.
    const auto enabled = [&w] {
        QString flags;
        for (const char* name : {"edit", "save", "cancel", "newMember", "deleteMember"})
            flags += w.button(name)->isEnabled() ? u'1' : u'0';
        return flags;
    };
    QCOMPARE(enabled(), QStringLiteral("10011"));
    QVERIFY(w.edit("surname")->isReadOnly());

    w.click("edit");
    QCOMPARE(enabled(), QStringLiteral("01111"));
    QVERIFY(!w.edit("surname")->isReadOnly());
    // Current Value stays read-only even while editing, because Save works it out from the units
    // held (see unitsHeldGiveTheCurrentValue).
    QVERIFY(w.find<FigureEdit>("currentValue")->isReadOnly());

    w.click("cancel");
    QCOMPARE(enabled(), QStringLiteral("10011"));
    w.find<QTabWidget>("pages")->setCurrentIndex(1);
    QCOMPARE(enabled(), QStringLiteral("10000"));
}

void TestMembersWindow::emptyRegisterLeadsToNewMember()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    MembersWindow w;
    // Focus changes only take effect once the main window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w.main));
    w.find<FigureEdit>("subsPaid")->setFocus();
    // With no member on the register, focus given to Subs Paid ends on New Member. QTRY_VERIFY
    // keeps polling because the move may happen after later events.
    QTRY_VERIFY(w.button("newMember")->hasFocus());
}

void TestMembersWindow::newMemberThroughTheDialog()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    messenger.answer({Messenger::Answer::Yes, Messenger::Answer::Yes});  // the duplicate name, then "Enter new member : ..."
    addMember(1, QStringLiteral("Smith"), QStringLiteral("John"));
    MembersWindow w;

    // First an empty surname, which keeps the dialog open, then a name that
    // is already on the register.
    QStringList dialogStates;
    // A zero-delay timer runs the lambda once events are processed, which is after the click below
    // has opened the New Member dialog. This lets the test drive the dialog and record whether it
    // is still visible after each accept.
    QTimer::singleShot(0, [&] {
        auto* dialog = w.window->findChild<TfrmNewMember*>();
        QVERIFY(dialog && dialog->isVisible());
        // Accepting with both names empty gives "Please enter a surname." and leaves the dialog
        // open, which records "open".
        dialog->accept();
        dialogStates << (dialog->isVisible() ? "open" : "closed");
        // The spaces around the typed names are dropped from the messages and from the saved
        // surname, and the case is kept. "  smith " still counts as the same name as "Smith".
        QTest::keyClicks(dialog->surnameEdit(), QStringLiteral("  smith "));
        QTest::keyClicks(dialog->firstNameEdit(), QStringLiteral(" JOHN"));
        dialog->accept();
        dialogStates << (dialog->isVisible() ? "open" : "closed");
    });
    w.click("newMember");

    QCOMPARE(dialogStates, QStringList({"open", "closed"}));
    QCOMPARE(messenger.texts(), QStringList({"Please enter a surname.",
                                             "You already have a member called \"JOHN\" \"smith\". Continue ?.",
                                             "Enter new member : \"JOHN smith\" ?"}));
    // The duplicate name is a warning (Enter says No); the new member was just typed (Enter says OK).
    QCOMPARE(messenger.entries()[1].byDefault, QStringLiteral("No"));
    QCOMPARE(messenger.entries()[2].byDefault, QStringLiteral("OK"));
    // After both Yes answers the window is inserting the new record: the surname is filled in,
    // Date Joined offers today and the boxes are editable.
    QCOMPARE(w.window->members().state(), MembersRegister::State::Insert);
    QCOMPARE(w.edit("surname")->text(), QStringLiteral("smith"));
    QCOMPARE(w.find<DateBox>("dateJoined")->value(), QDate::currentDate());
    QVERIFY(!w.edit("surname")->isReadOnly());

    // A date typed over the one offered is the date kept.
    auto* joined = w.find<DateBox>("dateJoined");
    // Ctrl+A selects the offered date so that the typing replaces it. "1/10/2026" is read day
    // first and gives 1 October 2026, as checked after Save. Return commits the typed date.
    QTest::keyClick(joined, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(joined, QStringLiteral("1/10/2026"));
    QTest::keyClick(joined, Qt::Key_Return);
    w.click("save");
    QCOMPARE(w.window->members().state(), MembersRegister::State::Browse);
    QCOMPARE(w.listedSurnames(), QStringList({"Smith", "smith"}));
    QCOMPARE(joined->value(), QDate(2026, 10, 1));
}

void TestMembersWindow::unitsHeldGiveTheCurrentValue()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    // With unitValue 123.4567 and 100 units typed, Save shows a current value of 123.46. Profit
    // agrees with current value minus subs paid: 123.4567 − 1,000 = −876.54 to two places. Figures
    // show two decimals and thousands separators, as in "1,000.00".
    clubGlobals().unitValue = 123.4567;
    addMember(1, QStringLiteral("Smith"), QStringLiteral("John"), 0, 1000);
    MembersWindow w;

    w.click("edit");
    MembersWindow::type(w.find<FigureEdit>("unitsHeld"), QStringLiteral("100"));
    w.click("save");

    QCOMPARE(w.find<FigureEdit>("unitsHeld")->text(), QStringLiteral("100.00"));
    QCOMPARE(w.find<FigureEdit>("currentValue")->text(), QStringLiteral("123.46"));
    QCOMPARE(w.find<FigureEdit>("profit")->text(), QStringLiteral("-876.54"));
    QCOMPARE(w.find<FigureEdit>("subsPaid")->text(), QStringLiteral("1,000.00"));
    const QAbstractItemModel* grid = w.find<QTableView>("memberGrid")->model();
    // Columns 3 and 7 of the grid are Current Value and Overall Profit / Loss in the header list
    // checked in opensFromTheMembersMenu.
    QCOMPARE(grid->index(0, 3).data().toString(), QStringLiteral("123.46"));
    QCOMPARE(grid->index(0, 7).data().toString(), QStringLiteral("-876.54"));
}

void TestMembersWindow::figuresStayWithinTheirLimit()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addMember(1, QStringLiteral("Smith"), QStringLiteral("John"));
    MembersWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.main));

    w.click("edit");
    auto* units = w.find<FigureEdit>("unitsHeld");
    units->setFocus();
    // The thirteenth digit is not taken, so the box keeps 12 digits. The limit is explained in a
    // tooltip; QTRY_COMPARE waits for it to appear.
    MembersWindow::type(units, QStringLiteral("1234567890123"));  // a thirteenth digit
    QCOMPARE(units->text(), QStringLiteral("123456789012"));
    QCOMPARE(units->value(), 123456789012.0);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("A figure has at most 12 digits before the point and 2 after it."));
    // The third decimal is not kept, so the value is −5.12. No message goes through the messenger
    // for either limit.
    MembersWindow::type(units, QStringLiteral("-5.125"));  // a third decimal
    QCOMPARE(units->value(), -5.12);
    QVERIFY(messenger.entries().isEmpty());
}

void TestMembersWindow::leftBoxAndDateLeft()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    // Adams holds no units and Brown holds 5, so only Adams may be marked as left.
    addMember(1, QStringLiteral("Adams"), QString());
    addMember(2, QStringLiteral("Brown"), QString(), 5);
    MembersWindow w;
    auto* left = w.find<QCheckBox>("left");
    auto* dateLeft = w.find<DateBox>("dateLeft");
    w.click("edit");

    // The Left box and the date left are kept in step: ticking the box fills in today, emptying
    // the date clears the box, setting a date ticks the box again, and clearing the box empties
    // the date.
    QTest::mouseClick(left, Qt::LeftButton);
    QVERIFY(left->isChecked());
    QCOMPARE(dateLeft->value(), QDate::currentDate());
    // Emptied as any text is: all of it selected and deleted, then taken.
    QTest::keyClick(dateLeft, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dateLeft, Qt::Key_Delete);
    QTest::keyClick(dateLeft, Qt::Key_Return);
    QVERIFY(!left->isChecked());
    QVERIFY(!dateLeft->value().isValid());
    dateLeft->setDate(QDate(2024, 3, 31));
    QVERIFY(left->isChecked());
    QTest::mouseClick(left, Qt::LeftButton);
    QVERIFY(!left->isChecked());
    QVERIFY(!dateLeft->value().isValid());

    // A member who holds units cannot be marked as left.
    w.click("save");
    QVERIFY(left->isEnabled() && dateLeft->isEnabled());
    // Row 1 is Brown. Because he holds units, both Left and Date Left are disabled for him.
    w.find<QTableView>("nameList")->selectRow(1);
    QCOMPARE(w.edit("surname")->text(), QStringLiteral("Brown"));
    QVERIFY(!left->isEnabled());
    QVERIFY(!dateLeft->isEnabled());
}

void TestMembersWindow::saveWithoutSurnameKeepsTheTyping()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addMember(1, QStringLiteral("Adams"), QString());
    addMember(2, QStringLiteral("Brown"), QString());
    MembersWindow w;

    w.click("edit");
    // The surname is emptied and a phone number typed, so the failed Save below can show that the
    // typing is kept.
    MembersWindow::type(w.edit("surname"), QString());
    MembersWindow::type(w.edit("homePhone"), QStringLiteral("01632 960001"));
    w.click("save");
    // The refusal comes as a warning. Save stays enabled because the record is still being edited.
    QCOMPARE(messenger.texts("warning"), QStringList{"Cannot save - No member surname."});
    QVERIFY(w.button("save")->isEnabled());
    QCOMPARE(w.edit("homePhone")->text(), QStringLiteral("01632 960001"));

    // Choosing another member does not leave the one being edited either.
    w.find<QTableView>("nameList")->selectRow(1);
    QCOMPARE(messenger.texts("error"), QStringList{"Cannot save - No member surname."});
    QCOMPARE(w.find<QTableView>("nameList")->currentIndex().row(), 0);
    QCOMPARE(w.edit("homePhone")->text(), QStringLiteral("01632 960001"));
}

void TestMembersWindow::currentOrAllMembers()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addMember(1, QStringLiteral("Adams"), QString());
    // Brown is marked as left, so the default "Current " choice lists only Adams.
    addMember(2, QStringLiteral("Brown"), QString(), 0, 0, true);
    MembersWindow w;
    QCOMPARE(w.listedSurnames(), QStringList{"Adams"});
    QTest::mouseClick(w.find<QRadioButton>("allMembers"), Qt::LeftButton);
    QCOMPARE(w.listedSurnames(), QStringList({"Adams", "Brown"}));
    // The grid follows the same choice: it shows both rows once All Members is chosen.
    QCOMPARE(w.find<QTableView>("memberGrid")->model()->rowCount(), 2);
    QTest::mouseClick(w.find<QRadioButton>("currentMembers"), Qt::LeftButton);
    QCOMPARE(w.listedSurnames(), QStringList{"Adams"});
}

void TestMembersWindow::deleteRefusedForUnits()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    // Even 0.01 units is enough to refuse the delete. The message is the only one recorded, it
    // names the member as first name then surname with "\r\n" before "Cannot delete.", and the
    // member stays listed.
    addMember(1, QStringLiteral("Smith"), QStringLiteral("John"), 0.01);
    MembersWindow w;
    w.click("deleteMember");
    QCOMPARE(messenger.texts(), QStringList{"Member \"John Smith\" owns club units.\r\nCannot delete."});
    QCOMPARE(w.listedSurnames(), QStringList{"Smith"});
}

void TestMembersWindow::refreshThroughTheMainWindow()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addMember(1, QStringLiteral("Brown"), QString());
    addMember(2, QStringLiteral("Clark"), QString());
    MembersWindow w;
    // Clark is selected at row 1. Adams is then added while the window is open, and it sorts
    // before him.
    w.find<QTableView>("nameList")->selectRow(1);

    addMember(3, QStringLiteral("Adams"), QString());
    // After the main window refreshes the form, the new member is listed and the selection follows
    // Clark to row 2, instead of staying on row 1, which is now Brown.
    w.main.usrRefreshForm(WindowTag::Members);
    QCOMPARE(w.listedSurnames(), QStringList({"Adams", "Brown", "Clark"}));
    QCOMPARE(w.edit("surname")->text(), QStringLiteral("Clark"));
    QCOMPARE(w.find<QTableView>("nameList")->currentIndex().row(), 2);
}

QTEST_MAIN(TestMembersWindow)
#include "tst_memberswindow.moc"
