// The members register without its window: new members and their ids, the
// check of a new member's name, the figures and flags set when a member is
// saved, the left flag and date left while editing, saving that fails, who
// may be deleted, and which members the "Current " choice lists.

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "units/MembersLogic.h"
#include "units/MembersRegister.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using Answer = Messenger::Answer;
using State = MembersRegister::State;

// A member written straight into the table, not through the code under test;
// only the fields given are set.
void addMember(ClubDatabase& db, int id, const QVariantMap& fields)
{
    Table members(db, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", id);
    // Only an invalid QDate is skipped, so that a data row passing QDate() leaves the date field
    // unset. Every other value, including false and 0.0, is written.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.value().metaType() != QMetaType::fromType<QDate>() || it.value().toDate().isValid())
            members.setValue(it.key(), it.value());
    members.post();
}

// Every field of the stored member that is not empty, by name.
QVariantMap storedFields(ClubDatabase& db, int id)
{
    Table members(db, QStringLiteral("Members"));
    QVariantMap fields;
    // An id that is not found gives an empty map; deleteMember treats an empty map as "deleted".
    if (!members.findKey({id}))
        return fields;
    // Null fields are left out, so the expected maps list only the fields that were actually set.
    // For example, a new member has no MEM_DATE_LEFT entry.
    for (const FieldDef& field : members.def().fields)
        if (!members.isNull(field.name))
            fields.insert(field.name, members.value(field.name));
    return fields;
}

QStringList surnames(const MembersRegister& reg)
{
    QStringList names;
    // Surnames come in the order the register lists its rows, so comparisons also check that
    // order.
    for (const MemberRecord& m : reg.rows())
        names << m.surname;
    return names;
}

// "kind: text" of every message, in order.
QStringList messages(const RecordingMessenger& messenger)
{
    QStringList all;
    for (const auto& entry : messenger.entries())
        all << entry.kind + QStringLiteral(": ") + entry.text;
    return all;
}

QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

MembersRegister::NameAsker names(const QString& surname, const QString& firstName)
{
    // The asker ignores any prompt and always hands back the same surname and first name, as if
    // the treasurer had typed them into the dialog.
    return [=] { return std::optional(MembersRegister::NewMemberName{surname, firstName}); };
}

}  // namespace

class TestMembers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstMemberOfAnEmptyClub();
    void reusedIdStartsWithoutFormerTaxDetails();
    void newMemberName_data();
    void newMemberName();
    void newMemberNotEntered_data();
    void newMemberNotEntered();
    void savedFiguresAreWorkedOut_data();
    void savedFiguresAreWorkedOut();
    void saveKeepsWhatOthersChanged();
    void leftAndDateLeft_data();
    void leftAndDateLeft();
    void emptySurnameIsNotStored_data();
    void emptySurnameIsNotStored();
    void deleteMember_data();
    void deleteMember();
    void currentMembers_data();
    void currentMembers();
};

void TestMembers::firstMemberOfAnEmptyClub()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    messenger.answer({Messenger::Answer::Yes});  // "Enter new member : ..."
    MembersRegister reg(env.database());
    const QDate today = QDate::currentDate();

    // The confirmation quotes the first name before the surname, as the expected message on the
    // next line shows.
    QVERIFY(reg.usrMemberNew(names(QStringLiteral("Smith"), QStringLiteral("John"))));
    QCOMPARE(messages(messenger), QStringList{"confirm: Enter new member : \"John Smith\" ?"});
    // The new member stays in Insert state and is not stored until save() is called.
    QCOMPARE(reg.state(), State::Insert);
    QVERIFY(reg.save());

    // The first member of an empty table gets id 1, joins today, is not flagged as left, and
    // starts with every total at zero.
    const QVariantMap expected{{"MEMBER_ID", 1},
                               {"MEM_L_NAME", "Smith"},
                               {"MEM_F_NAME", "John"},
                               {"MEM_DATE_JOINED", today},
                               {"MEM_LEFT", false},
                               {"MEM_TOT_UNITS_HELD", 0.0},
                               {"MEM_TOT_UNITS_VALUE", 0.0},
                               {"MEM_TOT_SUBS_TO_DATE", 0.0},
                               {"MEM_CASH_DUE", 0.0},
                               {"MEM_CASH_TOTAL_REPAID", 0.0},
                               {"MEM_PROFIT_TO_DATE", 0.0}};
    QCOMPARE(storedFields(env.database(), 1), expected);
    QCOMPARE(reg.state(), State::Browse);
    QCOMPARE(surnames(reg), QStringList{"Smith"});
    // The new member becomes row 0 and is the current row.
    QCOMPARE(reg.currentRow(), 0);
}

void TestMembers::reusedIdStartsWithoutFormerTaxDetails()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    messenger.answer({Messenger::Answer::Yes, Messenger::Answer::Yes});  // "Delete Member ..." then "Enter new member : ..."
    addMember(env.database(), 1, {{"MEM_L_NAME", "Adams"}});
    addMember(env.database(), 2, {{"MEM_L_NAME", "Brown"}});
    // Side data is kept in the club's ini file, in one section per member named MEMBER_ followed
    // by the id.
    IniFile ini = clubIniFile();
    ini.writeString(QStringLiteral("MEMBER_1"), QStringLiteral("TaxRef"), QStringLiteral("111/A"));
    ini.writeString(QStringLiteral("MEMBER_2"), QStringLiteral("NINumber"), QStringLiteral("AB123456C"));

    MembersRegister reg(env.database());
    // Row 1 is Brown, whose id is 2; Brown is deleted and then a new member is created.
    QVERIFY(reg.setCurrentRow(1));
    QVERIFY(reg.usrMemberDelete());
    QVERIFY(reg.usrMemberNew(names(QStringLiteral("Clark"), QString())));

    // The id of the deleted member is given again, without his tax details,
    // and before the new member is even stored.
    QCOMPARE(reg.editBuffer()->id, 2);
    QVERIFY(!ini.sectionExists(QStringLiteral("MEMBER_2")));
    // Only the section for the reused id is removed; Adams keeps his tax reference.
    QCOMPARE(ini.readString(QStringLiteral("MEMBER_1"), QStringLiteral("TaxRef")), QStringLiteral("111/A"));
}

void TestMembers::newMemberName_data()
{
    QTest::addColumn<QStringList>("existing");  // "surname|first name" of each member on the register
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("expectedMessages");

    // The question quotes the names as typed, after trimming, so "  SMITH " and " john  " show as
    // "john" "SMITH".
    const QString smithQuestion = QStringLiteral("confirm: You already have a member called \"john\" \"SMITH\". Continue ?.");
    QTest::newRow("same name in another case with blanks, go on")
        << QStringList{"Smith|John"} << "  SMITH " << " john  " << int(Answer::Yes) << true << QStringList{smithQuestion};
    QTest::newRow("same name, do not go on")
        << QStringList{"Smith|John"} << "SMITH" << "john" << int(Answer::No) << false << QStringList{smithQuestion};
    QTest::newRow("the second member of the surname has the name")
        << QStringList{"Smith|Anne", "Smith|John"} << "SMITH" << "john" << int(Answer::No) << false
        << QStringList{smithQuestion};
    QTest::newRow("stored with blanks around")
        << QStringList{" Smith |John "} << "SMITH" << "john" << int(Answer::No) << false << QStringList{smithQuestion};
    QTest::newRow("no first name on either")
        << QStringList{"Smith|"} << "Smith" << "" << int(Answer::Yes) << true
        << QStringList{"confirm: You already have a member called \"\" \"Smith\". Continue ?."};
    QTest::newRow("another first name") << QStringList{"Smith|John"} << "Smith" << "Joan" << int(Answer::No) << true
                                        << QStringList{};
    QTest::newRow("another surname") << QStringList{"Smith|John"} << "Smyth" << "John" << int(Answer::No) << true
                                     << QStringList{};
    // A surname of only blanks is refused even though the answer is Yes. No duplicate question is
    // asked; only the information message appears.
    QTest::newRow("blank surname") << QStringList{"Smith|John"} << "   " << "John" << int(Answer::Yes) << false
                                   << QStringList{"information: Please enter a surname."};
}

void TestMembers::newMemberName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(int, answer);
    QFETCH(bool, accepted);
    QFETCH(QStringList, expectedMessages);
    TestEnvironment env;
    RecordingMessenger messenger;
    // Every question in the row gets the same answer.
    messenger.setDefaultAnswer(Answer(answer));
    int id = 0;
    // Members are given ids 1, 2 and so on, in the order they are listed.
    for (const QString& member : existing)
        addMember(env.database(), ++id,
                  {{"MEM_L_NAME", member.section(u'|', 0, 0)}, {"MEM_F_NAME", member.section(u'|', 1, 1)}});

    const QString typedSurname = surname;
    const QString typedFirstName = firstName;
    // surname and firstName are passed by reference, and the check trims them in place; the
    // original strings are copied first so the trimming can be compared.
    QCOMPARE(usrCheckNewMemberName(env.database(), surname, firstName), accepted);
    QCOMPARE(messages(messenger), expectedMessages);
    // The dialog's boxes are trimmed whatever the outcome.
    QCOMPARE(surname, typedSurname.trimmed());
    QCOMPARE(firstName, typedFirstName.trimmed());
}

void TestMembers::newMemberNotEntered_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QStringList>("expectedMessages");
    QTest::addColumn<QString>("expectedLog");

    QTest::newRow("treasurer declines") << "decline" << QStringList{"confirm: Enter new member : \"Smith\" ?"}
                                        << QString();
    // The failure text holds a CRLF, and the log line is this same text prefixed with
    // "TfrmMembers.usrMemberNew ".
    const QString failure = QStringLiteral("Error creating new member - \r\nFailed to create member id.");
    QTest::newRow("members table unreadable")
        << "table" << QStringList{"confirm: Enter new member : \"Smith\" ?", "information: " + failure}
        << "TfrmMembers.usrMemberNew " + failure;
    QTest::newRow("former member's side data cannot be cleared")
        << "settings" << QStringList{"confirm: Enter new member : \"Smith\" ?", "information: " + failure}
        << "TfrmMembers.usrMemberNew " + failure;
}

void TestMembers::newMemberNotEntered()
{
    QFETCH(QString, trouble);
    QFETCH(QStringList, expectedMessages);
    QFETCH(QString, expectedLog);
    TestEnvironment env;
    RecordingMessenger messenger;
    // The register is built before any trouble is set up, so it opens the table while the table is
    // still readable.
    MembersRegister reg(env.database());
    // The one question, "Enter new member : ...": declined, or agreed to
    // before the store fails.
    messenger.answer({trouble == QLatin1String("decline") ? Answer::No : Answer::Yes});
    if (trouble == QLatin1String("table")) {
        // Connections are closed before Members.db in the data folder is overwritten with 4096
        // bytes of 'x'. The QFile closes when this block ends.
        env.database().closeConnections();
        QFile file(env.dataFolder() + QStringLiteral("Members.db"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    if (trouble == QLatin1String("settings"))  // the settings file cannot be locked for writing
        QVERIFY(QDir().mkpath(IniFile::lockPathFor(iniFilePath())));

    // The question is answered, but creation fails in each row and the register returns to Browse.
    QVERIFY(!reg.usrMemberNew(names(QStringLiteral("Smith"), QString())));
    QCOMPARE(reg.state(), State::Browse);
    QCOMPARE(messages(messenger), expectedMessages);
    // The "decline" row expects no log text, so the log is not checked for it; logged entries end
    // with CRLF.
    if (!expectedLog.isEmpty())
        QVERIFY2(logText().contains(expectedLog + QStringLiteral("\r\n")), qPrintable(logText()));
}

void TestMembers::savedFiguresAreWorkedOut_data()
{
    // The unit value is in pence. The units value stored is unitsHeld × unitValue / 100, rounded
    // to the penny. Profit is that value plus cash repaid plus cash due, less subscriptions paid.
    QTest::addColumn<double>("unitValue");  // pence
    QTest::addColumn<double>("unitsHeld");
    QTest::addColumn<double>("subsPaid");
    QTest::addColumn<double>("cashDue");
    QTest::addColumn<double>("cashRepaid");
    QTest::addColumn<QDate>("dateLeft");
    QTest::addColumn<double>("expectedValue");
    QTest::addColumn<double>("expectedProfit");
    QTest::addColumn<bool>("expectedLeft");

    // 100 × 123.4567 / 100 = 123.4567, which rounds to 123.46. The profit is 123.46 + 10 + 5 − 100
    // = 38.46.
    QTest::newRow("100 units at 123.4567p") << 123.4567 << 100.0 << 100.0 << 5.0 << 10.0 << QDate() << 123.46 << 38.46
                                            << false;
    // 0.5 × 125 / 100 = 0.625, which rounds to 0.62 as the row name says. The profit equals the
    // value, because subscriptions, cash due and cash repaid are all zero.
    QTest::newRow("half a penny goes to the even penny") << 125.0 << 0.5 << 0.0 << 0.0 << 0.0 << QDate() << 0.62
                                                         << 0.62 << false;
    // No units are held, so the value is 0. The profit is 240.5 − 250 = −9.5.
    QTest::newRow("sold out at a loss") << 150.0 << 0.0 << 250.0 << 0.0 << 240.5 << QDate() << 0.0 << -9.5 << false;
    QTest::newRow("a date left marks the member as left")
        << 100.0 << 0.0 << 10.0 << 0.0 << 10.0 << QDate(2023, 4, 5) << 0.0 << 0.0 << true;
}

void TestMembers::savedFiguresAreWorkedOut()
{
    QFETCH(double, unitValue);
    QFETCH(double, unitsHeld);
    QFETCH(double, subsPaid);
    QFETCH(double, cashDue);
    QFETCH(double, cashRepaid);
    QFETCH(QDate, dateLeft);
    QFETCH(double, expectedValue);
    QFETCH(double, expectedProfit);
    QFETCH(bool, expectedLeft);
    TestEnvironment env;
    RecordingMessenger messenger;
    // The club-wide unit value is set before saving, because the save works out the value from it.
    clubGlobals().unitValue = unitValue;
    // The stored record has the date left but not the flag, as older data can.
    addMember(env.database(), 7,
              {{"MEM_L_NAME", "Smith"}, {"MEM_LEFT", false}, {"MEM_DATE_LEFT", dateLeft}, {"MEM_CASH_DUE", cashDue}});

    MembersRegister reg(env.database());
    // The All filter keeps the member listed whatever the left flag and date say, so edit() below
    // finds it as the current row.
    reg.usrMemberFilter(MemberFilter::All);
    reg.edit();
    MemberRecord* member = reg.editBuffer();
    QVERIFY(member);
    member->unitsHeld = unitsHeld;
    member->subsToDate = subsPaid;
    member->cashRepaid = cashRepaid;
    QVERIFY(reg.save());

    const QVariantMap stored = storedFields(env.database(), 7);
    QCOMPARE(stored.value("MEM_TOT_UNITS_VALUE").toDouble(), expectedValue);
    QCOMPARE(stored.value("MEM_PROFIT_TO_DATE").toDouble(), expectedProfit);
    QCOMPARE(stored.value("MEM_LEFT").toBool(), expectedLeft);
    // The figures worked out on save also reach the record the register shows, not only the table.
    QCOMPARE(reg.shown()->unitsValue, expectedValue);
    QCOMPARE(reg.shown()->profit, expectedProfit);
}

void TestMembers::saveKeepsWhatOthersChanged()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    clubGlobals().unitValue = 200;
    addMember(env.database(), 3, {{"MEM_L_NAME", "Jones"}, {"MEM_TOT_SUBS_TO_DATE", 50.0}});
    MembersRegister reg(env.database());
    // Editing begins before the other window's change, so the edit buffer still holds the old
    // units held and cash due.
    reg.edit();
    reg.editBuffer()->homePhone = QStringLiteral("01632 960123");

    // Meanwhile a withdrawal is allocated in another window.
    {
        Table members(env.database(), QStringLiteral("Members"));
        QVERIFY(members.findKey({3}));
        members.edit();
        members.setValue("MEM_TOT_UNITS_HELD", 10.0);
        members.setValue("MEM_CASH_DUE", 40.0);
        members.post();
    }
    // The save keeps the phone number from the edit buffer and the units held and cash due written
    // meanwhile. With 10 units at 200p the value is 20.00, and the profit is 20 + 40 − 50 = 10.
    QVERIFY(reg.save());

    const QVariantMap stored = storedFields(env.database(), 3);
    QCOMPARE(stored.value("MEM_HOME_PHONE").toString(), QStringLiteral("01632 960123"));
    QCOMPARE(stored.value("MEM_TOT_UNITS_HELD").toDouble(), 10.0);
    QCOMPARE(stored.value("MEM_CASH_DUE").toDouble(), 40.0);
    QCOMPARE(stored.value("MEM_TOT_UNITS_VALUE").toDouble(), 20.0);
    QCOMPARE(stored.value("MEM_PROFIT_TO_DATE").toDouble(), 10.0);
}

void TestMembers::leftAndDateLeft_data()
{
    QTest::addColumn<bool>("startLeft");
    QTest::addColumn<QDate>("startDate");
    QTest::addColumn<QString>("action");  // "tick", "untick", or "date" to enter newDate
    QTest::addColumn<QDate>("newDate");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QDate>("dateLeft");

    // This same date is passed to setLeft as "today", so the expected dates do not depend on when
    // the test runs.
    const QDate today(2024, 6, 30);
    const QDate earlier(2024, 1, 31);
    QTest::newRow("ticking Left dates it today") << false << QDate() << "tick" << QDate() << true << today;
    QTest::newRow("ticking Left keeps a date already there") << false << earlier << "tick" << QDate() << true << earlier;
    QTest::newRow("unticking Left clears the date") << true << earlier << "untick" << QDate() << false << QDate();
    QTest::newRow("clearing the date unticks Left") << true << earlier << "date" << QDate() << false << QDate();
    QTest::newRow("entering a date ticks Left") << false << QDate() << "date" << earlier << true << earlier;
}

void TestMembers::leftAndDateLeft()
{
    QFETCH(bool, startLeft);
    QFETCH(QDate, startDate);
    QFETCH(QString, action);
    QFETCH(QDate, newDate);
    QFETCH(bool, left);
    QFETCH(QDate, dateLeft);
    TestEnvironment env;
    RecordingMessenger messenger;
    addMember(env.database(), 1, {{"MEM_L_NAME", "Smith"}, {"MEM_LEFT", startLeft}, {"MEM_DATE_LEFT", startDate}});
    MembersRegister reg(env.database());
    reg.usrMemberFilter(MemberFilter::All);
    reg.edit();

    // Entering a null date clears the date and unticks Left; entering a valid date ticks Left.
    if (action == QLatin1String("date"))
        reg.setDateLeft(newDate);
    else
        reg.setLeft(action == QLatin1String("tick"), QDate(2024, 6, 30));
    // The flag and the date are kept in step in the edit buffer at once, before any save; the save
    // then stores both.
    QCOMPARE(reg.editBuffer()->left, left);
    QCOMPARE(reg.editBuffer()->dateLeft, dateLeft);

    QVERIFY(reg.save());
    const QVariantMap stored = storedFields(env.database(), 1);
    QCOMPARE(stored.value("MEM_LEFT").toBool(), left);
    QCOMPARE(stored.value("MEM_DATE_LEFT").toDate(), dateLeft);
}

void TestMembers::emptySurnameIsNotStored_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<State>("state");
    QTest::addColumn<QStringList>("expectedMessages");
    QTest::addColumn<QString>("expectedLog");

    const QString failure = QStringLiteral("Cannot save - No member surname.");
    // Save gives a warning and stays in Edit. Moving away gives an error that is also logged as
    // untrapped. New Member first asks whether to save, and the failed save is then reported and
    // logged. Closing gives no message and leaves Edit.
    QTest::newRow("Save") << "save" << State::Edit << QStringList{"warning: " + failure} << QString();
    QTest::newRow("moving to another member")
        << "move" << State::Edit << QStringList{"error: " + failure} << "Untrapped error \"" + failure + "\"";
    QTest::newRow("New Member, saving first")
        << "new" << State::Edit
        << QStringList{"confirmOrCancel: Save outstanding edits ?",
                       "information: Error creating new member - \r\n" + failure}
        << "TfrmMembers.usrMemberNew Error creating new member - \r\n" + failure;
    QTest::newRow("closing the window") << "close" << State::Browse << QStringList{} << QString();
}

void TestMembers::emptySurnameIsNotStored()
{
    QFETCH(QString, how);
    QFETCH(State, state);
    QFETCH(QStringList, expectedMessages);
    QFETCH(QString, expectedLog);
    TestEnvironment env;
    RecordingMessenger messenger;
    messenger.answer({Messenger::Answer::Yes});  // "Save outstanding edits ?" where the row saves first
    addMember(env.database(), 1, {{"MEM_L_NAME", "Adams"}});
    addMember(env.database(), 2, {{"MEM_L_NAME", "Brown"}});
    MembersRegister reg(env.database());
    // The edit starts on row 0, Adams. A surname of only blanks counts as no surname.
    reg.edit();
    reg.editBuffer()->surname = QStringLiteral("  ");
    reg.editBuffer()->notes = QStringLiteral("typed before the surname was lost");

    if (how == QLatin1String("save"))
        QVERIFY(!reg.save());
    else if (how == QLatin1String("move"))
        QVERIFY(!reg.setCurrentRow(1));
    else if (how == QLatin1String("new"))
        QVERIFY(!reg.usrMemberNew(names(QStringLiteral("Clark"), QString())));
    else
        reg.closing();

    QCOMPARE(messages(messenger), expectedMessages);
    QCOMPARE(reg.state(), state);
    // The current row stays at 0 in every case, including the move, where setCurrentRow(1) returns
    // false.
    QCOMPARE(reg.currentRow(), 0);
    if (state == State::Edit)  // nothing typed is lost
        QCOMPARE(reg.editBuffer()->notes, QStringLiteral("typed before the surname was lost"));
    // Whatever the route, the stored record keeps its old surname and the notes are never written.
    QCOMPARE(storedFields(env.database(), 1).value("MEM_L_NAME").toString(), QStringLiteral("Adams"));
    QVERIFY(!storedFields(env.database(), 1).contains("MEM_NOTES"));
    if (!expectedLog.isEmpty())
        QVERIFY2(logText().contains(expectedLog + QStringLiteral("\r\n")), qPrintable(logText()));
}

void TestMembers::deleteMember_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("cashDue");
    QTest::addColumn<double>("taxUnits");
    // In that row, 12 units are stored but 0 is typed into the edit buffer; deleting is still
    // refused.
    QTest::addColumn<bool>("editingToZero");  // "No. Units Held" typed as 0 before deleting
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expectedMessages");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("0.01 units") << "John" << 0.01 << 0.0 << 0.0 << false << int(Answer::Yes)
                                << QStringList{"information: Member \"John Smith\" owns club units.\r\nCannot delete."}
                                << false;
    QTest::newRow("5.00 cash due")
        << "John" << 0.0 << 5.0 << 0.0 << false << int(Answer::Yes)
        << QStringList{"information: Member \"John Smith\" has cash due from withdrawals.\r\nCannot delete."} << false;
    QTest::newRow("units typed away while editing")
        << "John" << 12.0 << 0.0 << 0.0 << true << int(Answer::Yes)
        << QStringList{"information: Member \"John Smith\" owns club units.\r\nCannot delete."} << false;
    const QString taxQuestion =
        QStringLiteral("confirm: Member \"John Smith\" has an outstanding tax liability.\r\nDelete anyway ?");
    // Tax units are not a block: the member is deleted only if the question is answered Yes.
    QTest::newRow("tax units, delete anyway") << "John" << 0.0 << 0.0 << 3.5 << false << int(Answer::Yes)
                                              << QStringList{taxQuestion} << true;
    QTest::newRow("tax units, keep") << "John" << 0.0 << 0.0 << 3.5 << false << int(Answer::No)
                                     << QStringList{taxQuestion} << false;
    // With no first name, the messages quote the surname alone.
    QTest::newRow("nothing owed, no first name") << "" << 0.0 << 0.0 << 0.0 << false << int(Answer::Yes)
                                                 << QStringList{"confirm: Delete Member \"Smith\" ?"} << true;
}

void TestMembers::deleteMember()
{
    QFETCH(QString, firstName);
    QFETCH(double, units);
    QFETCH(double, cashDue);
    QFETCH(double, taxUnits);
    QFETCH(bool, editingToZero);
    QFETCH(int, answer);
    QFETCH(QStringList, expectedMessages);
    QFETCH(bool, deleted);
    TestEnvironment env;
    RecordingMessenger messenger;
    // The same answer is given to every question, whether the tax question or the plain delete
    // confirmation.
    messenger.setDefaultAnswer(Answer(answer));
    addMember(env.database(), 4,
              {{"MEM_L_NAME", "Smith"},
               {"MEM_F_NAME", firstName},
               {"MEM_TOT_UNITS_HELD", units},
               {"MEM_CASH_DUE", cashDue},
               {"MEM_TAX_UNITS", taxUnits}});
    // Taylor is added so that, after a delete, there is a next member to become current.
    addMember(env.database(), 5, {{"MEM_L_NAME", "Taylor"}});
    MembersRegister reg(env.database());
    if (editingToZero) {
        reg.edit();
        reg.editBuffer()->unitsHeld = 0;
    }

    QCOMPARE(reg.usrMemberDelete(), deleted);
    QCOMPARE(messages(messenger), expectedMessages);
    // A member that was deleted can no longer be found, so its stored field map is empty.
    QCOMPARE(storedFields(env.database(), 4).isEmpty(), deleted);
    QCOMPARE(surnames(reg), deleted ? QStringList{"Taylor"} : QStringList({"Smith", "Taylor"}));
    // After a delete the next member is current.
    QCOMPARE(reg.shown()->surname, deleted ? QStringLiteral("Taylor") : QStringLiteral("Smith"));
}

void TestMembers::currentMembers_data()
{
    // The left column is a QVariant so that a row can pass no value at all for the flag.
    QTest::addColumn<QVariant>("left");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("cashDue");
    QTest::addColumn<bool>("listed");

    // Under the Current filter, a member is listed unless flagged as left. A member who has left
    // is still listed while holding any units or any cash due.
    QTest::newRow("still a member") << QVariant(false) << 0.0 << 0.0 << true;
    QTest::newRow("flag never set") << QVariant() << 0.0 << 0.0 << true;
    QTest::newRow("left with nothing due") << QVariant(true) << 0.0 << 0.0 << false;
    QTest::newRow("left holding units") << QVariant(true) << 0.01 << 0.0 << true;
    QTest::newRow("left with cash due") << QVariant(true) << 0.0 << 5.0 << true;
}

void TestMembers::currentMembers()
{
    QFETCH(QVariant, left);
    QFETCH(double, units);
    QFETCH(double, cashDue);
    QFETCH(bool, listed);
    TestEnvironment env;
    RecordingMessenger messenger;
    addMember(env.database(), 1, {{"MEM_L_NAME", "Adams"}});
    addMember(env.database(), 2,
              {{"MEM_L_NAME", "Brown"}, {"MEM_LEFT", left}, {"MEM_TOT_UNITS_HELD", units}, {"MEM_CASH_DUE", cashDue}});
    MembersRegister reg(env.database());
    // A new register starts with the Current filter.
    QCOMPARE(reg.filter(), MemberFilter::Current);
    QCOMPARE(surnames(reg), listed ? QStringList({"Adams", "Brown"}) : QStringList{"Adams"});

    // "All Members" lists everyone and stays on the member that was current.
    QVERIFY(reg.usrMemberFilter(MemberFilter::All));
    QVERIFY(reg.setCurrentRow(1));
    QCOMPARE(surnames(reg), QStringList({"Adams", "Brown"}));
    // Going back to Current keeps Brown current when Brown is listed; otherwise Adams becomes
    // current.
    QVERIFY(reg.usrMemberFilter(MemberFilter::Current));
    QCOMPARE(reg.shown()->surname, listed ? QStringLiteral("Brown") : QStringLiteral("Adams"));
}

QTEST_GUILESS_MAIN(TestMembers)
#include "tst_members.moc"
