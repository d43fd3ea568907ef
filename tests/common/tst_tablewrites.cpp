// Writing through the table layer: a record whose id changes, a post that
// fails while the table moves on, values a field cannot hold, ids at the
// top of their range, and reads that must not block writers while the
// program waits for a transaction or for the treasurer.

#include "ClubDatabase.h"
#include "Messenger.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TableOps.h"
#include "TableReads.h"
#include "TestEnvironment.h"

#include <QTest>

namespace {

// A record of a table whose sole key is its row id, with a text beside it.
void addRecord(ClubDatabase& db, const QString& table, const QString& key, const QString& textField, qint64 id,
               const QString& text)
{
    // The Table lives only for this call, so each record is inserted and posted through its own
    // cursor and none is left open for the caller.
    Table t(db, table);
    t.insert();
    t.setValue(key, id);
    t.setValue(textField, text);
    t.post();
}

// The text of the record with that id; "(none)" when there is no such record.
QString textOf(ClubDatabase& db, const QString& table, const QString& key, const QString& textField, qint64 id)
{
    Table t(db, table);
    // first() is false when no record matches the filter, and that case gives "(none)", so a
    // missing record can be told apart from one with a blank text.
    t.setFilter(Field(key) == id);
    return t.first() ? t.asString(textField) : QStringLiteral("(none)");
}

void addMembers(ClubDatabase& db, const QStringList& surnames)
{
    // Ids follow list positions from 1: {"Adams", "Baker"} gives Adams id 1 and Baker id 2, which
    // the tests below rely on when they look records up by key.
    for (int i = 0; i < surnames.size(); ++i)
        addRecord(db, QStringLiteral("Members"), QStringLiteral("MEMBER_ID"), QStringLiteral("MEM_L_NAME"), i + 1,
                  surnames[i]);
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills rows for the slot of the
// same name, which then runs once per row with its columns read by QFETCH.
class TestTableWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changedIdIsFollowed_data();
    void changedIdIsFollowed();
    void recordGoneMeanwhileIsReported();
    void failedPostWhileMovingIsRaised_data();
    void failedPostWhileMovingIsRaised();
    void cancelRestoresTheRecord();
    void valuesFieldsCannotHold_data();
    void valuesFieldsCannotHold();
    void valuesStoredAsTheFieldKeepsThem_data();
    void valuesStoredAsTheFieldKeepsThem();
    void idsAtTheTopOfTheRange();
    void transactionAfterAStandingWalk();
    void questionsWaitWithoutReadLocks();
};

// Each row names a table, its id field and a text field, so the same id-changing steps run against
// five different tables.
void TestTableWrites::changedIdIsFollowed_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("textField");
    QTest::newRow("member") << "Members" << "MEMBER_ID" << "MEM_L_NAME";
    QTest::newRow("asset") << "Shares" << "SHR_ID" << "SHR_NAME";
    QTest::newRow("dealing entry") << "HkpAcct" << "HKP_ID" << "HKP_TITLE";
    QTest::newRow("admin entry") << "HkpAdmin" << "HKAD_ID" << "HKAD_TITLE";
    QTest::newRow("transaction") << "ShrHist" << "SHH_UNIQUE_ID" << "SHH_SHR_NAME";
}

void TestTableWrites::changedIdIsFollowed()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, textField);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addRecord(db, table, key, textField, 1, QStringLiteral("First"));
    addRecord(db, table, key, textField, 2, QStringLiteral("Second"));

    Table t(db, table);
    // The filter only serves to find record 1; it is cleared before the edit so that the record,
    // once its id becomes 10, is no longer held to id 1.
    t.setFilter(Field(key) == 1);
    QVERIFY(t.first());
    t.clearFilter();
    t.edit();
    t.setValue(key, 10);
    t.post();
    QCOMPARE(t.asInt(key), 10);
    // Another record takes the old id meanwhile.
    addRecord(db, table, key, textField, 1, QStringLiteral("Newcomer"));

    // This edit and the delete below must reach id 10, the record the table stands on, not the
    // newcomer now holding id 1; the different texts let the checks tell the two apart.
    t.edit();
    t.setValue(textField, QStringLiteral("Renamed"));
    t.post();
    QCOMPARE(textOf(db, table, key, textField, 10), QStringLiteral("Renamed"));
    QCOMPARE(textOf(db, table, key, textField, 1), QStringLiteral("Newcomer"));

    // Only id 10 goes: the newcomer at id 1 and record 2 both keep their texts.
    t.deleteRecord();
    QCOMPARE(textOf(db, table, key, textField, 10), QStringLiteral("(none)"));
    QCOMPARE(textOf(db, table, key, textField, 1), QStringLiteral("Newcomer"));
    QCOMPARE(textOf(db, table, key, textField, 2), QStringLiteral("Second"));
}

void TestTableWrites::recordGoneMeanwhileIsReported()
{
    TestEnvironment env;
    addMembers(env.database(), {"Adams", "Baker"});
    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.findKey({2}));
    members.edit();
    members.setValue("MEM_F_NAME", QStringLiteral("Jo"));
    {
        // A second Table deletes Baker; the braces close it before the first Table posts, so the
        // post meets a record that is already gone.
        Table other(env.database(), QStringLiteral("Members"));
        QVERIFY(other.findKey({2}));
        other.deleteRecord();
    }
    // The post throws and leaves the table in Edit, so the change is not lost silently; cancel
    // then drops it, and Adams alone remains.
    QVERIFY_THROWS_EXCEPTION(PellError, members.post());
    QCOMPARE(members.state(), Table::State::Edit);
    members.cancel();
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 1);
}

void TestTableWrites::failedPostWhileMovingIsRaised_data()
{
    // Each move must first post the pending edit, so a failing post has to surface through the
    // move itself.
    QTest::addColumn<QString>("move");
    QTest::newRow("first") << "first";
    QTest::newRow("next") << "next";
    QTest::newRow("findKey") << "findKey";
    QTest::newRow("insert") << "insert";
    QTest::newRow("refresh") << "refresh";
}

void TestTableWrites::failedPostWhileMovingIsRaised()
{
    QFETCH(QString, move);
    TestEnvironment env;
    addMembers(env.database(), {"Adams", "Baker"});
    Table members(env.database(), QStringLiteral("Members"));
    // The move is chosen by the row's text; any text other than the first four falls through to
    // refresh.
    const auto moveOn = [&] {
        if (move == QLatin1String("first"))
            members.first();
        else if (move == QLatin1String("next"))
            members.next();
        else if (move == QLatin1String("findKey"))
            members.findKey({2});
        else if (move == QLatin1String("insert"))
            members.insert();
        else
            members.refresh();
    };
    QVERIFY(members.first());
    members.edit();
    members.setValue("MEM_F_NAME", QStringLiteral("Ann"));
    members.setValue("MEMBER_ID", 2);  // Baker's id: the post must fail
    // The move posts the edit first, and that post throws because id 2 is taken; the move does not
    // go ahead.
    QVERIFY_THROWS_EXCEPTION(PellError, moveOn());
    // The change is still there to be put right.
    QCOMPARE(members.state(), Table::State::Edit);
    QCOMPARE(members.asInt("MEMBER_ID"), 2);
    QCOMPARE(members.asString("MEM_F_NAME"), QStringLiteral("Ann"));
    QCOMPARE(members.asString("MEM_L_NAME"), QStringLiteral("Adams"));

    // Id 3 is free, so the same move now posts, and the table leaves Edit.
    members.setValue("MEMBER_ID", 3);
    moveOn();
    QVERIFY(members.state() != Table::State::Edit);
    // The record that was Adams with id 1 now has id 3 and first name Ann; nothing is left at id
    // 1.
    QCOMPARE(textOf(env.database(), "Members", "MEMBER_ID", "MEM_F_NAME", 3), QStringLiteral("Ann"));
    QCOMPARE(textOf(env.database(), "Members", "MEMBER_ID", "MEM_L_NAME", 1), QStringLiteral("(none)"));
}

void TestTableWrites::cancelRestoresTheRecord()
{
    TestEnvironment env;
    addMembers(env.database(), {"Adams", "Baker", "Carter"});
    Table members(env.database(), QStringLiteral("Members"));
    // Found by key (held apart from the query) and reached by walking.
    QVERIFY(members.findKey({2}));
    // The record was found by key; cancel must restore both the old id 2 and the surname, and keep
    // the position, so next() reaches Carter.
    members.edit();
    members.setValue("MEMBER_ID", 9);
    members.setValue("MEM_L_NAME", QStringLiteral("Zed"));
    members.cancel();
    QCOMPARE(members.asInt("MEMBER_ID"), 2);
    QCOMPARE(members.asString("MEM_L_NAME"), QStringLiteral("Baker"));
    QVERIFY(members.next());
    QCOMPARE(members.asString("MEM_L_NAME"), QStringLiteral("Carter"));

    QVERIFY(members.first());
    // An insert begun while on Adams and then cancelled returns to Adams, leaves the walk intact
    // and adds no record, so the count stays 3.
    members.insert();
    members.setValue("MEMBER_ID", 7);
    members.cancel();
    QCOMPARE(members.asString("MEM_L_NAME"), QStringLiteral("Adams"));
    QVERIFY(members.next());
    QCOMPARE(members.asString("MEM_L_NAME"), QStringLiteral("Baker"));
    QCOMPARE(members.recordCount(), 3);
}

void TestTableWrites::valuesFieldsCannotHold_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    // Every row is a value its field must refuse: one past either end of the 32-bit range
    // (2147483648, -2147483649) or far beyond it, a fraction of a share, words, infinity, NaN, a
    // comma decimal, a day-first date and month 13.
    QTest::newRow("shares beyond 32 bits") << "Shares" << "SHR_TOT_NUM_HELD" << QVariant(5e9);
    QTest::newRow("shares far beyond") << "ShrHist" << "SHH_NUM_BOUGHT" << QVariant(qlonglong(5000000000000000000LL));
    QTest::newRow("below 32 bits") << "ShrHist" << "SHH_NUM_SOLD" << QVariant(qlonglong(-2147483649LL));
    QTest::newRow("part of a share") << "Shares" << "SHR_TOT_NUM_HELD" << QVariant(2.7);
    QTest::newRow("words for a count") << "Shares" << "SHR_TOT_NUM_HELD" << QVariant(QStringLiteral("many"));
    QTest::newRow("id beyond 32 bits") << "Members" << "MEMBER_ID" << QVariant(qlonglong(2147483648LL));
    QTest::newRow("infinite cost") << "Shares" << "SHR_TOT_COST" << QVariant(std::numeric_limits<double>::infinity());
    QTest::newRow("no number") << "Shares" << "SHR_TOT_COST" << QVariant(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("cost in words") << "Shares" << "SHR_TOT_COST" << QVariant(QStringLiteral("12,50"));
    QTest::newRow("day first") << "Shares" << "SHR_DATE_LAST_BOUGHT" << QVariant(QStringLiteral("05/04/2006"));
    QTest::newRow("no such month") << "Members" << "MEM_DATE_JOINED" << QVariant(QStringLiteral("2006-13-01"));
}

void TestTableWrites::valuesFieldsCannotHold()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    TestEnvironment env;
    Table t(env.database(), table);
    t.insert();
    // The field's earlier value stays when a value is refused.
    const QString earlier = t.def().fields[t.fieldIndex(field)].type == FieldType::Date ? QStringLiteral("2006-04-05")
                                                                                         : QStringLiteral("1");
    t.setValue(field, earlier);
    // The refused setValue must throw and must leave the field as it was.
    QVERIFY_THROWS_EXCEPTION(PellError, t.setValue(field, value));
    QCOMPARE(t.value(field).toString(), earlier);
}

void TestTableWrites::valuesStoredAsTheFieldKeepsThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");  // as value() reads it back; invalid for empty
    // Each row is a value the field takes after conversion: a whole double or trimmed digits
    // become an integer, both ends of the 32-bit range are kept, and blank text or an invalid
    // QDate becomes null.
    QTest::newRow("whole double") << "SHR_TOT_NUM_HELD" << QVariant(3.0) << QVariant(qlonglong(3));
    QTest::newRow("count as text") << "SHR_TOT_NUM_HELD" << QVariant(QStringLiteral(" 12 ")) << QVariant(qlonglong(12));
    QTest::newRow("largest count") << "SHR_TOT_NUM_HELD" << QVariant(qlonglong(2147483647)) << QVariant(qlonglong(2147483647));
    QTest::newRow("smallest count") << "SHR_TOT_NUM_HELD" << QVariant(-2147483648.0) << QVariant(qlonglong(-2147483647LL - 1));
    QTest::newRow("blank count") << "SHR_TOT_NUM_HELD" << QVariant(QStringLiteral(" ")) << QVariant();
    QTest::newRow("large cost") << "SHR_TOT_COST" << QVariant(1e300) << QVariant(1e300);
    QTest::newRow("cost as text") << "SHR_TOT_COST" << QVariant(QStringLiteral("12.5")) << QVariant(12.5);
    QTest::newRow("blank cost") << "SHR_TOT_COST" << QVariant(QString()) << QVariant();
    QTest::newRow("date") << "SHR_DATE_LAST_BOUGHT" << QVariant(QDate(2006, 4, 5)) << QVariant(QDate(2006, 4, 5));
    QTest::newRow("ISO date text") << "SHR_DATE_LAST_BOUGHT" << QVariant(QStringLiteral("2006-04-05"))
                                   << QVariant(QDate(2006, 4, 5));
    QTest::newRow("no date") << "SHR_DATE_LAST_BOUGHT" << QVariant(QDate()) << QVariant();
    QTest::newRow("blank date") << "SHR_DATE_LAST_BOUGHT" << QVariant(QString()) << QVariant();
}

void TestTableWrites::valuesStoredAsTheFieldKeepsThem()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    TestEnvironment env;
    {
        // The record is written through one Table and read back through a fresh one, so the checks
        // see what was stored rather than the pending buffer.
        Table shares(env.database(), QStringLiteral("Shares"));
        shares.insert();
        shares.setValue("SHR_ID", 1);
        shares.setValue(field, value);
        shares.post();
    }
    Table shares(env.database(), QStringLiteral("Shares"));
    QVERIFY(shares.first());
    // An invalid stored value in the row means the field must read back as null; otherwise its
    // value must equal the stored one.
    QCOMPARE(shares.isNull(field), !stored.isValid());
    if (stored.isValid())
        QCOMPARE(shares.value(field), stored);
}

void TestTableWrites::idsAtTheTopOfTheRange()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addRecord(db, "Members", "MEMBER_ID", "MEM_L_NAME", 2147483647, QStringLiteral("Last"));
    addRecord(db, "Shares", "SHR_ID", "SHR_NAME", 2147483646, QStringLiteral("Nearly last"));
    int id = 0;
    // With a member at 2147483647 there is no next member id, so the call reports false. A share
    // at 2147483646 still leaves room, and the next share id is 2147483647.
    QVERIFY(!usrGetNextMemberID(db, id));
    QVERIFY(usrGetNextShareID(db, id));
    QCOMPARE(id, 2147483647);

    // Ids the table gives itself: the ledgers' last id + 1, the row id of a
    // member added without one, and the counter of competition entries.
    const QList<std::pair<QString, QString>> given = {
        {"HkpAcct", "HKP_ID"}, {"HkpAdmin", "HKAD_ID"}, {"Members", "MEMBER_ID"}, {"CompMem", "CE_ID"}};
    for (const auto& [table, key] : given) {
        Table t(db, table);
        // An empty table is seeded with a record at 2147483647 so that the next id it gives itself
        // would overflow; Members already holds one from above.
        if (t.isEmpty()) {
            t.insert();
            t.setValue(key, 2147483647);
            t.post();
        }
        t.insert();
        // The post throws, stays in Insert and leaves the key null, and after cancel only the seed
        // record is counted.
        QVERIFY_THROWS_EXCEPTION(PellError, t.post());
        QCOMPARE(t.state(), Table::State::Insert);
        QVERIFY2(t.isNull(key), qPrintable(table));  // no id left behind in the pending record
        t.cancel();
        QCOMPARE(t.recordCount(), 1);
    }
    // Inside a transaction the refused record leaves the rest of it intact.
    {
        // The rename of the share is posted inside the same transaction before the ledger insert
        // fails; commit must still keep the rename.
        TableTransaction tx(db, {QStringLiteral("HkpAcct"), QStringLiteral("Shares")});
        Table shares(tx, QStringLiteral("Shares"));
        QVERIFY(shares.first());
        shares.edit();
        shares.setValue("SHR_NAME", QStringLiteral("Renamed"));
        shares.post();
        Table ledger(tx, QStringLiteral("HkpAcct"));
        ledger.insert();
        QVERIFY_THROWS_EXCEPTION(PellError, ledger.post());
        ledger.cancel();
        tx.commit();
    }
    QCOMPARE(textOf(db, "Shares", "SHR_ID", "SHR_NAME", 2147483646), QStringLiteral("Renamed"));
    // The refused ledger record never landed, so HkpAcct holds only its seed.
    QCOMPARE(Table(db, QStringLiteral("HkpAcct")).recordCount(), 1);
}

void TestTableWrites::transactionAfterAStandingWalk()
{
    TestEnvironment env;
    addMembers(env.database(), {"Adams", "Baker", "Carter"});
    Table walk(env.database(), QStringLiteral("Members"));
    QVERIFY(walk.first());  // left standing on Adams, its read still open
    {
        // The transaction deletes Carter while the walk still stands on Adams.
        TableTransaction tx(env.database(), {QStringLiteral("Members")});
        Table members(tx, QStringLiteral("Members"));
        QVERIFY(members.findKey({3}));
        members.deleteRecord();
        tx.commit();
    }
    // The walk carries on from where it stood, and sees the change.
    QCOMPARE(walk.asString("MEM_L_NAME"), QStringLiteral("Adams"));
    // Moving on from Adams reaches Baker and then stops, because Carter was deleted.
    QVERIFY(walk.next());
    QCOMPARE(walk.asString("MEM_L_NAME"), QStringLiteral("Baker"));
    QVERIFY(!walk.next());
}

void TestTableWrites::questionsWaitWithoutReadLocks()
{
    TestEnvironment env;
    addMembers(env.database(), {"Adams", "Baker", "Carter"});
    RecordingMessenger messages;
    messages.answer({Messenger::Answer::Yes, Messenger::Answer::Yes});  // "Go on ?" and "Save ?"
    QList<bool> couldWrite;
    // Each message shown records whether another program could then write Members, so each
    // question leaves one entry.
    messages.whileShown([&](const RecordingMessenger::Entry&) { couldWrite << env.otherProgramCanWrite("Members"); });

    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.first());
    QVERIFY(!env.otherProgramCanWrite("Members"));  // the walk holds its read
    // Standing on a record, and in the middle of an edit.
    usrConfirm(QStringLiteral("Go on ?"));
    QVERIFY(members.next());
    members.edit();
    members.setValue("MEM_F_NAME", QStringLiteral("Bo"));
    // Second question, asked in the middle of the edit before post.
    messenger().confirmOrCancel(QStringLiteral("Save ?"));
    members.post();
    // Both entries true means that the walk's read was given up while each question was on screen,
    // although it holds that read at other times.
    QCOMPARE(couldWrite, QList<bool>({true, true}));
    QCOMPARE(members.asString("MEM_L_NAME"), QStringLiteral("Baker"));
    // After the questions the walk is still on Baker, and surnames(members) still gives all three
    // in order.
    QCOMPARE(surnames(members), QStringList({"Adams", "Baker", "Carter"}));
    QCOMPARE(textOf(env.database(), "Members", "MEMBER_ID", "MEM_F_NAME", 2), QStringLiteral("Bo"));
}

// QTEST_GUILESS_MAIN builds a main with no GUI application, and the moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTableWrites)
#include "tst_tablewrites.moc"
