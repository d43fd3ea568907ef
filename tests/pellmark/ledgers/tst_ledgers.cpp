// The ledgers' posting layer: postings, ids, finding, changing, deleting and
// retitling dealing entries, the period summary, the balances the valuation
// takes, the first and last dates, and how failures are reported.

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "FailingWrites.h"
#include "RecordingMessenger.h"
#include "Sqlite.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "SideData.h"
#include "TaxSideData.h"
#include "ledgers/LedgerEntries.h"
#include "ledgers/LedgerPostings.h"
#include "ledgers/LedgerRequests.h"
#include "ledgers/LedgerSummary.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Multi-line messages in the failure tests join their lines with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// The table name comes from the ledger's definition, which is also the source of the field names
// used below.
QString tableName(Ledger ledger)
{
    return QString::fromLatin1(ledgerDef(ledger).tableName);
}

// A fixture entry written straight into the table, not through the code
// under test. Only what the summary and the finds read is set.
int addEntry(ClubDatabase& db, Ledger ledger, const QDate& date, const QString& title, const QString& type,
             const QVariant& amount)
{
    // Only the date, title, type and amount fields are set. The per-column amount fields stay
    // empty, which the summary does not need.
    const LedgerDef& def = ledgerDef(ledger);
    Table table(db, tableName(ledger));
    table.insert();
    table.setValue(def.dateField, date);
    table.setValue(def.titleField, title);
    table.setValue(def.typeField, type);
    table.setValue(def.amountField, amount);
    table.post();
    // Returns the id that the table assigned at post, narrowed to int.
    return static_cast<int>(table.asInt(def.idField));
}

// Every field of the entry that is not empty, by name.
QVariantMap storedFields(ClubDatabase& db, Ledger ledger, int id)
{
    Table table(db, tableName(ledger));
    QVariantMap fields;
    // A missing id gives an empty map.
    if (!table.findKey({id}))
        return fields;
    for (const FieldDef& field : table.def().fields)
        if (!table.isNull(field.name))
            fields.insert(field.name, table.value(field.name));
    return fields;
}

QList<int> ids(ClubDatabase& db, Ledger ledger)
{
    Table table(db, tableName(ledger));
    QList<int> all;
    // Ids in the order the table walks from first to last.
    for (bool ok = table.first(); ok; ok = table.next())
        all << static_cast<int>(table.asInt(ledgerDef(ledger).idField));
    return all;
}

QStringList titles(ClubDatabase& db, Ledger ledger)
{
    Table table(db, tableName(ledger));
    QStringList all;
    for (bool ok = table.first(); ok; ok = table.next())
        all << table.asString(ledgerDef(ledger).titleField);
    return all;
}

// Passes the same kind as both new and old kind, with no old date or title, an old amount of 0,
// and modify and remove both false. The result is a plain new entry.
bool post(ClubDatabase& db, LedgerEntryKind kind, const QString& title, const QDate& date, double amount)
{
    return usrAccountingLedgerEntry(db, kind, kind, title, date, QDate(), QString(), amount, 0, false, false);
}

// The whole error log file as text. The tests look for lines in it with contains.
QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

}  // namespace

class TestLedgers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void postingStoresTheRoundedAmountInItsColumn_data();
    void postingStoresTheRoundedAmountInItsColumn();
    void idsAreTakenAtInsert();
    void reusedIdDropsTheOldEntrysInterestKeys_data();
    void reusedIdDropsTheOldEntrysInterestKeys();
    void kindsThatPostNothing_data();
    void kindsThatPostNothing();
    void findDealingEntry_data();
    void findDealingEntry();
    void changeMovesTheEntryToItsNewColumn();
    void changeOrDeleteOfAMissingEntry_data();
    void changeOrDeleteOfAMissingEntry();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteAsksWithoutHoldingTheLedger();
    void adminKindWithModifyPostsANewEntry();
    void modifyRefusesWithoutEntryOrColumn();
    void amendDealingEntries_data();
    void amendDealingEntries();
    void summary_data();
    void summary();
    void balancesLeaveOutFutureEntries();
    void firstAndLastDates();
    void failuresAreReported_data();
    void failuresAreReported();
    void batchIsAllOrNothing_data();
    void batchIsAllOrNothing();
};

// Each row is named by its type code. A start balance is stored in its ledger's "other income"
// column.
void TestLedgers::postingStoresTheRoundedAmountInItsColumn_data()
{
    QTest::addColumn<LedgerEntryKind>("kind");
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("column");
    const auto row = [](LedgerEntryKind kind, Ledger ledger, const char* type, const char* column) {
        QTest::newRow(type) << kind << ledger << QString::fromLatin1(type) << QString::fromLatin1(column);
    };
    using enum LedgerEntryKind;
    row(DealingSale, Ledger::Dealing, "IS", "HKP_INC_SALE");
    row(DealingDividend, Ledger::Dealing, "ID", "HKP_INC_DIVIDEND");
    row(DealingInterest, Ledger::Dealing, "II", "HKP_INC_INTEREST");
    row(DealingSubscriptions, Ledger::Dealing, "IU", "HKP_INC_SUBSCRIPTION");
    row(DealingOtherIncome, Ledger::Dealing, "IO", "HKP_INC_OTHER");
    row(DealingStartBalance, Ledger::Dealing, "SB", "HKP_INC_OTHER");
    row(DealingPurchase, Ledger::Dealing, "EP", "HKP_EXP_PURCHASE");
    row(DealingRepayment, Ledger::Dealing, "ER", "HKP_EXP_REPAYMENT");
    row(DealingOtherExpenditure, Ledger::Dealing, "EO", "HKP_EXP_OTHER");
    row(AdminMembers, Ledger::Admin, "MI", "HKAD_INC_MEMBER");
    row(AdminBank, Ledger::Admin, "BI", "HKAD_INC_BANK");
    row(AdminOtherIncome, Ledger::Admin, "OI", "HKAD_INC_OTHER");
    row(AdminStartBalance, Ledger::Admin, "BS", "HKAD_INC_OTHER");
    row(AdminPostPhone, Ledger::Admin, "PE", "HKAD_EXP_POSTPHONE");
    row(AdminStatPrint, Ledger::Admin, "SE", "HKAD_EXP_STATPRINT");
    row(AdminOtherExpenditure, Ledger::Admin, "OE", "HKAD_EXP_OTHER");
}

void TestLedgers::postingStoresTheRoundedAmountInItsColumn()
{
    QFETCH(LedgerEntryKind, kind);
    QFETCH(Ledger, ledger);
    QFETCH(QString, type);
    QFETCH(QString, column);
    TestEnvironment env;
    RecordingMessenger messages;
    const Ledger which = ledger;
    const LedgerDef& def = ledgerDef(which);

    // The kind's type code and column are looked up before posting. A kind without a mapping would
    // give no value.
    const auto fields = usrLedgerTypeFields(kind);
    QVERIFY(fields);
    QCOMPARE(fields->typeCode, type);
    QCOMPARE(fields->columnField, column);

    // Posted as 1234.565 and expected as 1234.56 in both the column and the amount field.
    QVERIFY(post(env.database(), kind, QStringLiteral("Sale of Acme"), QDate(2024, 3, 1), 1234.565));
    QVERIFY(messages.entries().isEmpty());
    const QVariantMap expected{{def.idField, 1LL},
                               {def.dateField, QDate(2024, 3, 1)},
                               {def.titleField, QStringLiteral("Sale of Acme")},
                               {def.typeField, type},
                               {column, 1234.56},
                               {def.amountField, 1234.56}};
    QCOMPARE(storedFields(env.database(), which, 1), expected);
    // The other ledger is untouched.
    QVERIFY(ids(env.database(), which == Ledger::Dealing ? Ledger::Admin : Ledger::Dealing).isEmpty());
}

void TestLedgers::idsAreTakenAtInsert()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    // An empty ledger starts at id 1.
    for (int i = 0; i < 3; ++i)
        post(db, LedgerEntryKind::DealingDividend, QStringLiteral("Dividend"), day, 10);
    QCOMPARE(ids(db, Ledger::Dealing), QList<int>({1, 2, 3}));

    // The top id is given again once its entry has gone; a gap lower down is
    // never filled.
    {
        // Removes the top id 3 and the bottom id 1, leaving 2.
        Table dealing(db, QStringLiteral("HkpAcct"));
        QVERIFY(dealing.findKey({3}));
        dealing.deleteRecord();
        QVERIFY(dealing.findKey({1}));
        dealing.deleteRecord();
    }
    // The next id is one more than the highest left: 2 + 1 = 3. The gap at 1 stays.
    post(db, LedgerEntryKind::DealingDividend, QStringLiteral("Dividend"), day, 10);
    QCOMPARE(ids(db, Ledger::Dealing), QList<int>({2, 3}));

    // An entry stored by the other program in between is seen at once.
    ClubDatabase otherProgram(QStringLiteral("HOBB"), env.dataFolder(), env.structureFolder());
    // Takes id 4 through the other connection. The next posting here then gets 5, so the id is
    // worked out from the table at each insert.
    addEntry(otherProgram, Ledger::Dealing, day, QStringLiteral("Interest"), QStringLiteral("II"), 1.5);
    post(db, LedgerEntryKind::DealingDividend, QStringLiteral("Dividend"), day, 10);
    QCOMPARE(ids(db, Ledger::Dealing), QList<int>({2, 3, 4, 5}));

    // Each ledger counts on its own.
    post(db, LedgerEntryKind::AdminBank, QStringLiteral("Bank interest"), day, 0.5);
    // The admin ledger starts at 1 even though the dealing ledger has reached 5.
    QCOMPARE(ids(db, Ledger::Admin), QList<int>({1}));
}

void TestLedgers::reusedIdDropsTheOldEntrysInterestKeys_data()
{
    QTest::addColumn<bool>("throughWindow");
    QTest::newRow("posted by an operation") << false;
    QTest::newRow("added in the ledger window") << true;
}

// The tax utility keeps an interest entry's rate, tax and gross flag under
// its id. When the last entry is deleted its id comes round again, and the
// new entry must start with none of them; other entries keep theirs, and an
// entry rewritten under its own id keeps its own.
void TestLedgers::reusedIdDropsTheOldEntrysInterestKeys()
{
    QFETCH(bool, throughWindow);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    // Dealing ids 1..3; admin ids 1 and 2 follow.
    for (int i = 0; i < 3; ++i)
        addEntry(db, Ledger::Dealing, day, QStringLiteral("Interest"), QStringLiteral("II"), 10);
    addEntry(db, Ledger::Admin, day, QStringLiteral("Stamps"), QStringLiteral("PE"), 1);
    addEntry(db, Ledger::Admin, day, QStringLiteral("Stamps"), QStringLiteral("PE"), 1);
    // Interest keys for dealing entries 2 and 3. Entry 3 is deleted next, so its id becomes the
    // next one given out.
    for (int id : {2, 3}) {
        iniWriteInterestRate(id, 1);
        iniWriteInterestTaxText(id, QStringLiteral("2.00"));
        iniWriteInterestGross(id, true);
    }
    {
        Table dealing(db, QStringLiteral("HkpAcct"));
        QVERIFY(dealing.findKey({3}));
        dealing.deleteRecord();
    }
    // A new admin entry takes id 3 of its own ledger: no dealing keys change.
    usrStoreLedgerEntry(db, Ledger::Admin, std::nullopt, {QStringLiteral("PE"), QStringLiteral("Stamps"), day, 1});
    // Admin id 3 leaves the dealing entry 3's key in place.
    QVERIFY(clubIniFile().valueExists(QStringLiteral("TAX_INTEREST_TYPE"), QStringLiteral("HKPACCT_3")));
    // Entry 2 is rewritten under its own id, and its keys must survive this.
    usrStoreLedgerEntry(db, Ledger::Dealing, 2, {QStringLiteral("II"), QStringLiteral("Interest"), day, 12});

    // In both paths the new dealing entry takes id 3, the highest left (2) plus 1, and must drop
    // the keys that were stored under 3.
    if (throughWindow)
        QCOMPARE(usrStoreLedgerEntry(db, Ledger::Dealing, std::nullopt, {QStringLiteral("II"), QStringLiteral("Interest"), day, 5}), 3);
    else
        QVERIFY(post(db, LedgerEntryKind::DealingInterest, QStringLiteral("Interest"), day, 5));

    QCOMPARE(ids(db, Ledger::Dealing), QList<int>({1, 2, 3}));
    // The ini file is compared byte for byte: each section holds only HKPACCT_2, and the lines end
    // in CR LF.
    QCOMPARE(TestEnvironment::readFile(iniFilePath()),
             QByteArray("[TAX_INTEREST_TYPE]\r\nHKPACCT_2=1\r\n"
                        "[TAX_INTEREST_TAX_DEDUCTION]\r\nHKPACCT_2=2.00\r\n"
                        "[TAX_INTEREST_GROSS]\r\nHKPACCT_2=1\r\n"));
}

void TestLedgers::kindsThatPostNothing_data()
{
    QTest::addColumn<LedgerEntryKind>("kind");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("warnings");
    const QStringList unknown{QStringLiteral("Failed to add entry - unknown specifier.")};
    // A number handed over from elsewhere may name no kind at all: 110 lies
    // between the dealing and the admin kinds, 24 is a window's action code.
    QTest::newRow("number of no kind posted") << LedgerEntryKind(110) << false << false << false << unknown;
    QTest::newRow("window action changed") << LedgerEntryKind(24) << true << false << false << unknown;
    // These kinds are accepted and return true, yet write nothing and say nothing.
    QTest::newRow("split posted") << LedgerEntryKind::SplitConsolidation << false << false << true << QStringList();
    QTest::newRow("bonus issue deleted") << LedgerEntryKind::BonusIssue << true << true << true << QStringList();
}

void TestLedgers::kindsThatPostNothing()
{
    QFETCH(LedgerEntryKind, kind);
    QFETCH(bool, modify);
    QFETCH(bool, remove);
    QFETCH(bool, result);
    QFETCH(QStringList, warnings);
    TestEnvironment env;
    RecordingMessenger messages;
    const QDate day(2024, 3, 1);
    // An existing purchase that matches the old values passed below, so a change or a delete could
    // find it.
    addEntry(env.database(), Ledger::Dealing, day, QStringLiteral("Acme"), QStringLiteral("EP"), 100.0);

    QCOMPARE(usrAccountingLedgerEntry(env.database(), kind, LedgerEntryKind::DealingPurchase,
                                      QStringLiteral("Acme"), day, day, QStringLiteral("Acme"), 100, 100, modify, remove),
             result);
    QCOMPARE(messages.texts(), warnings);
    // Every message recorded is a warning.
    QCOMPARE(messages.texts(QStringLiteral("warning")), warnings);
    // The existing entry stays and no admin entry is made, whatever the kind.
    QCOMPARE(ids(env.database(), Ledger::Dealing), QList<int>({1}));
    QVERIFY(ids(env.database(), Ledger::Admin).isEmpty());
}

void TestLedgers::findDealingEntry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("foundId");  // 0: none
    const QDate day(2024, 3, 2);
    const QString acme = QStringLiteral("Acme");
    QTest::newRow("exact") << acme << u"EP"_s << day << 100.0 << 2;
    // 100.004 rounds to 100.00 before it is compared, so it matches. 100.01 does not match.
    QTest::newRow("amount rounded first") << acme << u"EP"_s << day << 100.004 << 2;
    QTest::newRow("a penny out") << acme << u"EP"_s << day << 100.01 << 0;
    QTest::newRow("another day") << acme << u"EP"_s << day.addDays(-1) << 100.0 << 0;
    // Same title, day and amount as id 2 but type IS, which is id 3.
    QTest::newRow("type counts") << acme << u"IS"_s << day << 100.0 << 3;
    QTest::newRow("type not there") << acme << u"II"_s << day << 100.0 << 0;
    // "Acme " with its trailing space is id 4, so titles are compared as stored and not trimmed.
    QTest::newRow("trailing space counts") << u"Acme "_s << u"EP"_s << day << 100.0 << 4;
    // Id 2 differs from "acme" only in case and is not found.
    QTest::newRow("case counts") << u"acme"_s << u"EP"_s << day << 100.0 << 0;
    // Ids 6 and 7 are alike; the lower one, 6, is found.
    QTest::newRow("duplicates give the lower id") << u"Dup"_s << u"ID"_s << day << 5.0 << 6;
    // The 45-character title is posted through the posting code as id 8 and then found again with
    // the same text.
    QTest::newRow("long title as posted") << QString(45, QLatin1Char('L')) << u"EO"_s << day << 1.0 << 8;
}

void TestLedgers::findDealingEntry()
{
    QFETCH(QString, title);
    QFETCH(QString, type);
    QFETCH(QDate, date);
    QFETCH(double, amount);
    QFETCH(int, foundId);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 2);
    // Ids 1..8; the day after comes first in the file so that key order and
    // date order differ.
    addEntry(db, Ledger::Dealing, day.addDays(1), QStringLiteral("Acme"), QStringLiteral("EP"), 100.0);
    addEntry(db, Ledger::Dealing, day, QStringLiteral("Acme"), QStringLiteral("EP"), 100.0);
    addEntry(db, Ledger::Dealing, day, QStringLiteral("Acme"), QStringLiteral("IS"), 100.0);
    addEntry(db, Ledger::Dealing, day, QStringLiteral("Acme "), QStringLiteral("EP"), 100.0);
    addEntry(db, Ledger::Dealing, day, QStringLiteral("acme"), QStringLiteral("EP"), 250.0);
    addEntry(db, Ledger::Dealing, day, QStringLiteral("Dup"), QStringLiteral("ID"), 5.0);
    addEntry(db, Ledger::Dealing, day, QStringLiteral("Dup"), QStringLiteral("ID"), 5.0);
    post(db, LedgerEntryKind::DealingOtherExpenditure, QString(45, QLatin1Char('L')), day, 1.0);

    Table dealing(db, QStringLiteral("HkpAcct"));
    // Returns whether a match was found. When one is, it becomes the current record of the given
    // table.
    QCOMPARE(usrFindDealingEntry(dealing, title, type, date, amount), foundId != 0);
    QVERIFY(messages.entries().isEmpty());
    // Whatever the outcome, the view is the whole ledger again.
    QCOMPARE(dealing.recordCount(), 8);
    if (foundId) {
        // The current record is the match.
        QCOMPARE(dealing.asInt("HKP_ID"), foundId);
        // It walks on in date order: the day after is still to come.
        bool dayAfterFollows = false;
        while (dealing.next())
            dayAfterFollows = dayAfterFollows || dealing.asDate("HKP_DATE") == day.addDays(1);
        QVERIFY(dayAfterFollows);
    }
}

void TestLedgers::changeMovesTheEntryToItsNewColumn()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    // Id 1 is the purchase to be changed. Id 2 is an unrelated entry that must stay as it is.
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), day, 500);
    post(db, LedgerEntryKind::DealingInterest, QStringLiteral("Interest"), day, 2);
    const QVariantMap untouched = storedFields(db, Ledger::Dealing, 2);

    // The old values match id 1, with 500.004 rounding to 500.00. The new values turn it into a
    // sale 4 days later: the title becomes "Acme plc" and 612.344 is stored as 612.34.
    QVERIFY(usrAccountingLedgerEntry(db, LedgerEntryKind::DealingSale, LedgerEntryKind::DealingPurchase,
                                     QStringLiteral("Acme plc"), day.addDays(4), day, QStringLiteral("Acme"), 612.344,
                                     500.004, true, false));
    // The purchase column is gone. The entry keeps id 1, and only the sale column and the amount
    // hold the new value.
    const QVariantMap expected{{"HKP_ID", 1LL},
                               {"HKP_DATE", day.addDays(4)},
                               {"HKP_TITLE", QStringLiteral("Acme plc")},
                               {"HKP_TYPE", QStringLiteral("IS")},
                               {"HKP_INC_SALE", 612.34},
                               {"HKP_AMOUNT", 612.34}};
    QCOMPARE(storedFields(db, Ledger::Dealing, 1), expected);
    QCOMPARE(storedFields(db, Ledger::Dealing, 2), untouched);
    QCOMPARE(ids(db, Ledger::Dealing), QList<int>({1, 2}));
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgers::changeOrDeleteOfAMissingEntry_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("change") << false;
    QTest::newRow("delete") << true;
}

void TestLedgers::changeOrDeleteOfAMissingEntry()
{
    QFETCH(bool, remove);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), day, 500);
    {
        // The treasurer retitled the entry by hand since it was posted.
        Table dealing(db, QStringLiteral("HkpAcct"));
        QVERIFY(dealing.findKey({1}));
        dealing.edit();
        dealing.setValue("HKP_TITLE", QStringLiteral("Acme shares"));
        dealing.post();
    }
    // Kept so the test can check that nothing at all was written.
    const QVariantMap before = storedFields(db, Ledger::Dealing, 1);

    // The search uses the old title "Acme", which no longer matches. Both the change and the
    // delete return false.
    QVERIFY(!usrAccountingLedgerEntry(db, LedgerEntryKind::DealingPurchase, LedgerEntryKind::DealingPurchase,
                                      QStringLiteral("Acme"), day, day, QStringLiteral("Acme"), 400, 500, true, remove));
    QCOMPARE(storedFields(db, Ledger::Dealing, 1), before);
    QCOMPARE(ids(db, Ledger::Dealing), QList<int>({1}));
    QVERIFY(messages.entries().isEmpty());  // the caller tells the user
}

void TestLedgers::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QList<int>>("remaining");
    QTest::newRow("yes deletes the first of two alike") << true << QList<int>({2, 3});
    QTest::newRow("no keeps it") << false << QList<int>({1, 2, 3});
}

void TestLedgers::deleteAsksFirst()
{
    QFETCH(bool, yes);
    QFETCH(QList<int>, remaining);
    TestEnvironment env;
    RecordingMessenger messages;
    // The one queued answer to the delete question.
    messages.answer({yes ? Messenger::Answer::Yes : Messenger::Answer::No});
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    // Ids 1 and 2 are alike. Id 3 is a day later, so the search for the old date skips it.
    post(db, LedgerEntryKind::DealingSale, QStringLiteral("Acme"), day, 75.5);
    post(db, LedgerEntryKind::DealingSale, QStringLiteral("Acme"), day, 75.5);
    post(db, LedgerEntryKind::DealingSale, QStringLiteral("Acme"), day.addDays(1), 75.5);

    // The call returns true whether the answer is Yes or No.
    QVERIFY(usrAccountingLedgerEntry(db, LedgerEntryKind::DealingSale, LedgerEntryKind::DealingSale,
                                     QStringLiteral("Acme"), day, day, QStringLiteral("Acme"), 75.5, 75.5, true, true));
    QCOMPARE(messages.texts(QStringLiteral("confirm")),
             QStringList({QStringLiteral("Delete corresponding Dealing Ledger entry ?")}));
    // The question is the only message.
    QCOMPARE(messages.entries().size(), 1);
    // Yes removes id 1, the lower of the two alike.
    QCOMPARE(ids(db, Ledger::Dealing), remaining);
}

void TestLedgers::deleteAsksWithoutHoldingTheLedger()
{
    TestEnvironment env;
    RecordingMessenger messages;
    messages.answer({Messenger::Answer::Yes, Messenger::Answer::Yes});  // "Delete corresponding Dealing Ledger entry ?", once per delete
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    post(db, LedgerEntryKind::DealingSale, QStringLiteral("Acme"), day, 75.5);
    post(db, LedgerEntryKind::DealingSale, QStringLiteral("Acme"), day, 75.5);
    // While the question is open the tax utility can write the ledger; here
    // it removes the entry that was found first.
    bool couldWrite = false;
    // Runs while the delete question is open, standing in for the other program.
    messages.whileShown([&](const RecordingMessenger::Entry&) {
        // Records whether the dealing table can be written by another program at that moment.
        couldWrite = env.otherProgramCanWrite(QStringLiteral("HkpAcct"));
        Table other(db, QStringLiteral("HkpAcct"));
        if (other.findKey({1}))
            other.deleteRecord();
    });
    QVERIFY(usrAccountingLedgerEntry(db, LedgerEntryKind::DealingSale, LedgerEntryKind::DealingSale,
                                     QStringLiteral("Acme"), day, day, QStringLiteral("Acme"), 75.5, 75.5, true, true));
    // The ledger was open for writing while the question was shown.
    QVERIFY(couldWrite);
    // The entry is looked for again after the answer: the other one goes.
    QVERIFY(ids(db, Ledger::Dealing).isEmpty());

    // With no entry left to find after the answer, nothing is deleted.
    post(db, LedgerEntryKind::DealingSale, QStringLiteral("Acme"), day, 75.5);
    post(db, LedgerEntryKind::DealingSale, QStringLiteral("Other"), day, 75.5);
    messages.whileShown([&](const RecordingMessenger::Entry&) {
        Table other(db, QStringLiteral("HkpAcct"));
        if (other.findKey({1}))
            other.deleteRecord();
    });
    // The search after the answer finds nothing, so the call returns false and "Other" remains.
    QVERIFY(!usrAccountingLedgerEntry(db, LedgerEntryKind::DealingSale, LedgerEntryKind::DealingSale,
                                      QStringLiteral("Acme"), day, day, QStringLiteral("Acme"), 75.5, 75.5, true, true));
    QCOMPARE(ids(db, Ledger::Dealing), QList<int>({2}));
}

void TestLedgers::adminKindWithModifyPostsANewEntry()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    post(db, LedgerEntryKind::AdminMembers, QStringLiteral("Brokerage"), day, 3);

    // For an admin kind, modify and remove are passed but not followed: a new entry of 4.00 is
    // posted and id 1 keeps its 3.00. No question is asked.
    usrAccountingLedgerEntry(db, LedgerEntryKind::AdminMembers, LedgerEntryKind::AdminMembers,
                             QStringLiteral("Brokerage"), day, day, QStringLiteral("Brokerage"), 4, 3, true, true);
    QCOMPARE(ids(db, Ledger::Admin), QList<int>({1, 2}));
    QCOMPARE(storedFields(db, Ledger::Admin, 1).value("HKAD_AMOUNT"), QVariant(3.0));
    QCOMPARE(storedFields(db, Ledger::Admin, 2).value("HKAD_AMOUNT"), QVariant(4.0));
    QVERIFY(ids(db, Ledger::Dealing).isEmpty());
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgers::modifyRefusesWithoutEntryOrColumn()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    {
        // An empty table has no entry to change. The call returns false and adds no row.
        Table empty(db, QStringLiteral("HkpAcct"));
        QVERIFY(!usrModifyDealingEntry(empty, QStringLiteral("Acme"), QStringLiteral("IS"), day, 5, "HKP_INC_SALE"));
    }
    QVERIFY(ids(db, Ledger::Dealing).isEmpty());

    // A field that is not a column would take the amount in place of the id.
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), day, 500);
    const QVariantMap before = storedFields(db, Ledger::Dealing, 1);
    Table dealing(db, QStringLiteral("HkpAcct"));
    QVERIFY(dealing.findKey({1}));
    // "HKP_ID" is not an amount column, so the call refuses. The entry is unchanged and the reason
    // goes to the error log.
    QVERIFY(!usrModifyDealingEntry(dealing, QStringLiteral("Acme"), QStringLiteral("IS"), day, 99, "HKP_ID"));
    QCOMPARE(storedFields(db, Ledger::Dealing, 1), before);
    QVERIFY(logText().contains(QStringLiteral(
        "usrModifyDealingEntry - Failed to modify Dealing Entry : \"HKP_ID\" is not a column of the Dealing ledger")));
}

void TestLedgers::amendDealingEntries_data()
{
    QTest::addColumn<QString>("oldTitle");
    QTest::addColumn<QString>("newTitle");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("information");
    // Old titles are compared after trimming on both sides, but case still counts. "Acme", "Acme
    // " and "  Acme" change; "ACME" and "Acme plc" do not.
    QTest::newRow("spaces around the stored titles") << u"Acme"_s << u"Beta"_s
                                                     << QStringList({"Beta", "Beta", "Beta", "ACME", "Acme plc"})
                                                     << u"3 Dealing Ledger entries modified."_s;
    // The old title given is trimmed too, so " Acme  " picks the same three entries.
    QTest::newRow("spaces around the old title") << u" Acme  "_s << u"Beta"_s
                                                 << QStringList({"Beta", "Beta", "Beta", "ACME", "Acme plc"})
                                                 << u"3 Dealing Ledger entries modified."_s;
    // Only "Acme plc" matches. The new title is stored with its spaces as given.
    QTest::newRow("new title stored as given") << u"Acme plc"_s << u" Acme Holdings "_s
                                               << QStringList({"Acme", "Acme  ", "  Acme", "ACME", " Acme Holdings "})
                                               << u"1 Dealing Ledger entries modified."_s;
    // With no match, nothing changes and the message says none were found.
    QTest::newRow("none found") << u"Zeta"_s << u"Beta"_s
                                << QStringList({"Acme", "Acme  ", "  Acme", "ACME", "Acme plc"})
                                << u"No Dealing Ledger entries found."_s;
}

void TestLedgers::amendDealingEntries()
{
    QFETCH(QString, oldTitle);
    QFETCH(QString, newTitle);
    QFETCH(QStringList, after);
    QFETCH(QString, information);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    for (const char* title : {"Acme", "Acme  ", "  Acme", "ACME", "Acme plc"})
        addEntry(db, Ledger::Dealing, day, QString::fromLatin1(title), QStringLiteral("ID"), 1.0);
    // An admin entry with the old title, which the dealing retitle must leave alone.
    addEntry(db, Ledger::Admin, day, QStringLiteral("Acme"), QStringLiteral("OI"), 1.0);

    usrAmendDealingEntries(db, oldTitle, newTitle);
    QCOMPARE(titles(db, Ledger::Dealing), after);
    QCOMPARE(titles(db, Ledger::Admin), QStringList({QStringLiteral("Acme")}));
    // Exactly one message, of the information kind, carrying the count or the "none found" text.
    QCOMPARE(messages.texts(), QStringList({information}));
    QCOMPARE(messages.texts(QStringLiteral("information")), QStringList({information}));
}

void TestLedgers::summary_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // March: income 200 + 10 + 0.10 = 210.10; expenditure 50.25 + 0 = 50.25; net 159.85. Brought
    // forward 1000 − 300 + 7 = 707, carried forward 707 + 159.85 = 866.85. After every entry,
    // everything is brought forward: 1217.10 − 1349.25 = −132.15.
    QTest::addColumn<QList<double>>("expected");  // income, expenditure, net, brought and carried forward
    const QDate march(2024, 3, 1);
    const QDate endOfMarch(2024, 3, 31);
    QTest::newRow("March, both ends included")
        << Ledger::Dealing << march << endOfMarch << QList<double>({210.10, 50.25, 159.85, 707.00, 866.85});
    QTest::newRow("after every entry")
        << Ledger::Dealing << QDate(2025, 1, 1) << QDate(2025, 12, 31)
        << QList<double>({0, 0, 0, -132.15, -132.15});
    // Only the undated entry lies before 2020, so 7 is brought forward and nothing falls in the
    // period.
    QTest::newRow("before every dated entry")
        << Ledger::Dealing << QDate(2020, 1, 1) << QDate(2020, 12, 31) << QList<double>({0, 0, 0, 7, 7});
    // Admin March: 15.50 in, 3.20 out, 12.30 net. The January start balance of 20.00 is brought
    // forward, giving 32.30. The April entry is left out.
    QTest::newRow("admin ledger")
        << Ledger::Admin << march << endOfMarch << QList<double>({15.50, 3.20, 12.30, 20.00, 32.30});
}

void TestLedgers::summary()
{
    QFETCH(Ledger, ledger);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<double>, expected);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    // Takes a QVariant so that one entry can be stored with no amount at all.
    const auto dealing = [&db](const QDate& date, const char* type, const QVariant& amount) {
        addEntry(db, Ledger::Dealing, date, QStringLiteral("Entry"), QString::fromLatin1(type), amount);
    };
    dealing(QDate(2024, 1, 10), "SB", 1000.00);  // before March
    dealing(QDate(2024, 2, 1), "EP", 300.00);
    dealing(QDate(2024, 3, 1), "IS", 200.00);    // first day of March
    dealing(QDate(2024, 3, 15), "EO", 50.25);
    dealing(QDate(2024, 3, 20), "SB", 10.00);    // a start balance inside the period is income too
    dealing(QDate(2024, 3, 31), "ID", 0.10);     // last day of March
    dealing(QDate(2024, 3, 31), "ER", QVariant());  // an empty amount counts 0
    dealing(QDate(2024, 4, 1), "EP", 999.00);    // after March
    dealing(QDate(), "IO", 7.00);                // undated: day zero, before any period
    const auto admin = [&db](const QDate& date, const char* type, double amount) {
        addEntry(db, Ledger::Admin, date, QStringLiteral("Entry"), QString::fromLatin1(type), amount);
    };
    admin(QDate(2024, 1, 1), "BS", 20.00);
    admin(QDate(2024, 3, 10), "MI", 15.50);
    admin(QDate(2024, 3, 11), "PE", 3.20);
    admin(QDate(2024, 4, 2), "SE", 1.10);

    // The summary reads whichever table it is given. The ledger argument says which ledger's
    // fields to use.
    Table table(db, tableName(ledger));
    const LedgerSummary s = usrCalcSummary(ledger, table, from, to);
    QCOMPARE(QList<double>({s.income, s.expenditure, s.net, s.broughtForward, s.carriedForward}), expected);
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgers::balancesLeaveOutFutureEntries()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const QDate today(2024, 6, 30);
    // An 1899 entry, far back, is still counted.
    addEntry(db, Ledger::Dealing, QDate(1899, 1, 1), QStringLiteral("Old"), QStringLiteral("IO"), 1.00);
    addEntry(db, Ledger::Dealing, QDate(2024, 1, 1), QStringLiteral("Start"), QStringLiteral("SB"), 1000.00);
    addEntry(db, Ledger::Dealing, today, QStringLiteral("Acme"), QStringLiteral("EP"), 250.00);
    addEntry(db, Ledger::Dealing, today.addDays(1), QStringLiteral("Beta"), QStringLiteral("IS"), 100.00);
    addEntry(db, Ledger::Admin, QDate(2024, 1, 1), QStringLiteral("Start"), QStringLiteral("BS"), 50.00);
    addEntry(db, Ledger::Admin, today.addDays(-1), QStringLiteral("Stamps"), QStringLiteral("PE"), 10.50);
    addEntry(db, Ledger::Admin, today.addDays(1), QStringLiteral("Paper"), QStringLiteral("SE"), 5.00);

    double dealing = -1;
    double admin = -1;
    // Entries up to and including today count. Dealing: 1 + 1000 − 250 = 751, with the 100 of
    // tomorrow left out. Admin: 50 − 10.50 = 39.50, with the 5.00 of tomorrow left out.
    QVERIFY(appGetAccountBalances(db, dealing, admin, today));
    QCOMPARE(dealing, 751.00);
    QCOMPARE(admin, 39.50);

    // A screen period that reaches the future entry includes it.
    Table table(db, QStringLiteral("HkpAcct"));
    // Brought forward 1 from 1899, then 1000 + 100 − 250 within the period: 1 + 850 = 851.
    QCOMPARE(usrCalcSummary(Ledger::Dealing, table, QDate(2024, 1, 1), today.addDays(31)).carriedForward, 851.00);
    QVERIFY(messages.entries().isEmpty());
}

void TestLedgers::firstAndLastDates()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    QDate first;
    QDate last;
    // An empty ledger returns false and shows no message.
    QVERIFY(!appFirstDate(db, Ledger::Dealing, first, last));
    QVERIFY(messages.entries().isEmpty());

    // Added out of date order, so first and last must come from the dates themselves, not from
    // insert order.
    for (const QDate& date : {QDate(2024, 3, 5), QDate(2023, 1, 2), QDate(2024, 12, 31)})
        addEntry(db, Ledger::Dealing, date, QStringLiteral("Entry"), QStringLiteral("IO"), 1.0);
    addEntry(db, Ledger::Admin, QDate(2022, 5, 6), QStringLiteral("Entry"), QStringLiteral("OI"), 1.0);
    QVERIFY(appFirstDate(db, Ledger::Dealing, first, last));
    QCOMPARE(first, QDate(2023, 1, 2));
    QCOMPARE(last, QDate(2024, 12, 31));
    // Each ledger is read on its own. A single admin entry is both its first and its last date.
    QVERIFY(appFirstDate(db, Ledger::Admin, first, last));
    QCOMPARE(first, QDate(2022, 5, 6));
    QCOMPARE(last, QDate(2022, 5, 6));
}

namespace {

// One entry for each reporting path in failuresAreReported. The data rows store it as an int.
enum class Operation { PostDealing, PostAdmin, ChangeDealing, Retitle, Balances, FirstDate, SummaryOfAnotherTable };

// Runs one operation; the result is its flag, or for the retitling (which
// has none) whether it announced a count.
bool run(Operation operation, ClubDatabase& db, const RecordingMessenger& messages)
{
    const QDate day(2024, 3, 1);
    // Output variables for the calls that return their results through references.
    double dealing = 0;
    double admin = 0;
    QDate first;
    QDate last;
    switch (operation) {
    case Operation::PostDealing:
        return post(db, LedgerEntryKind::DealingSale, QStringLiteral("Acme"), day, 1);
    case Operation::PostAdmin:
        return post(db, LedgerEntryKind::AdminBank, QStringLiteral("Bank"), day, 1);
    case Operation::ChangeDealing:
        // Looks for the sale "Acme" of 1.00 and turns it into 2.00.
        return usrAccountingLedgerEntry(db, LedgerEntryKind::DealingSale, LedgerEntryKind::DealingSale,
                                        QStringLiteral("Acme"), day, day, QStringLiteral("Acme"), 2, 1, true, false);
    case Operation::Retitle:
        usrAmendDealingEntries(db, QStringLiteral("Acme"), QStringLiteral("Beta"));
        return !messages.texts(QStringLiteral("information")).isEmpty();
    case Operation::Balances:
        return appGetAccountBalances(db, dealing, admin, day);
    case Operation::FirstDate:
        return appFirstDate(db, Ledger::Admin, first, last);
    case Operation::SummaryOfAnotherTable: {
        Table members(db, QStringLiteral("Members"));
        const LedgerSummary s = usrCalcSummary(Ledger::Dealing, members, day, day);
        // The summary has no flag of its own. Any non-zero figure counts as success, so a failing
        // summary must return all zeros.
        return s.income != 0 || s.expenditure != 0 || s.net != 0 || s.broughtForward != 0 || s.carriedForward != 0;
    }
    }
    return true;
}

}  // namespace

void TestLedgers::failuresAreReported_data()
{
    QTest::addColumn<int>("operation");
    // The table whose file is damaged: unreadable, or with ":fieldless" a
    // database whose table lacks the ledger's fields.
    QTest::addColumn<QString>("damagedTable");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");  // what the message starts with
    QTest::addColumn<QString>("logLine");  // what the log line starts with
    // Shared by the dealing posting, the dealing change and the retitle, which all report through
    // the same message.
    const QString dealingPosting = "An error occured whilst updating the Dealing Ledger." + kCrLf
                                   + "Please check that your ledger is correct." + kCrLf + "Error - ";
    QTest::newRow("post to dealing") << int(Operation::PostDealing) << u"HkpAcct"_s << u"warning"_s << dealingPosting
                                     << u"usrAccountingLedgerEntry : Error creating Dealing ledger entry - "_s;
    QTest::newRow("post to admin") << int(Operation::PostAdmin) << u"HkpAdmin"_s << u"warning"_s
                                   << "An error occured whilst updating the Admin Ledger." + kCrLf
                                          + "Please check that your ledger is correct." + kCrLf + "Error - "
                                   << u"usrAccountingLedgerEntry : Error creating Admin ledger entry - "_s;
    QTest::newRow("change a dealing entry") << int(Operation::ChangeDealing) << u"HkpAcct"_s << u"warning"_s
                                            << dealingPosting
                                            << u"usrAccountingLedgerEntry : Error creating Dealing ledger entry - "_s;
    QTest::newRow("retitle") << int(Operation::Retitle) << u"HkpAcct"_s << u"warning"_s << dealingPosting
                             << u"usrAmendDealingEntries : Error modifying entries - "_s;
    // The balances failure is reported as an error. The other operations report warnings.
    QTest::newRow("balances") << int(Operation::Balances) << u"HkpAdmin"_s << u"error"_s
                              << "Error getting account balances" + kCrLf << u"appGetAccountBalances : "_s;
    // The file opens but the sums cannot be taken: still a failure, never a
    // balance of 0.
    QTest::newRow("balances of a table without its fields")
        << int(Operation::Balances) << u"HkpAcct:fieldless"_s << u"error"_s << "Error getting account balances" + kCrLf
        << u"appGetAccountBalances : "_s;
    QTest::newRow("first date") << int(Operation::FirstDate) << u"HkpAdmin"_s << u"warning"_s
                                << "Error getting first date for Admin account" + kCrLf
                                << u"appFirstDate (Admin account) : "_s;
    // No file is damaged here. The failure comes from handing the summary the members table in
    // place of the dealing ledger.
    QTest::newRow("summary of another table")
        << int(Operation::SummaryOfAnotherTable) << QString() << u"warning"_s
        << "Error calculating summary." + kCrLf + "Table \"Members\" is not the Dealing ledger"
        << u"usrCalcSummary Table \"Members\" is not the Dealing ledger"_s;
}

void TestLedgers::failuresAreReported()
{
    QFETCH(int, operation);
    QFETCH(QString, damagedTable);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, logLine);
    TestEnvironment env;
    RecordingMessenger messages;
    // The table name before any ":" suffix.
    const QString table = damagedTable.section(u':', 0, 0);
    if (damagedTable.endsWith(u":fieldless"_s)) {
        // A real SQLite file that holds the table with only an id column, so the file opens but
        // the ledger's fields are missing.
        auto file = SqliteConnection::open(env.dataFolder() + table + u".db"_s, true);
        file->exec(u"CREATE TABLE "_s + table + u" (HKP_ID INTEGER PRIMARY KEY)"_s);
    } else if (!table.isEmpty()) {
        // Fills the table's file with 4096 bytes of 'x', which cannot be read as a database.
        QFile file(env.dataFolder() + table + u".db"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }

    QVERIFY(!run(Operation(operation), env.database(), messages));
    // Exactly one message for each failure, of the expected kind.
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries().first().kind, kind);
    QVERIFY2(messages.entries().first().text.startsWith(message), qPrintable(messages.entries().first().text));
    // The log line is searched with " : " in front of the expected start, which is how the
    // function's text follows in the log.
    QVERIFY2(logText().contains(QStringLiteral(" : ") + logLine), qPrintable(logText()));
}

void TestLedgers::batchIsAllOrNothing_data()
{
    QTest::addColumn<QString>("refused");       // the ledger that cannot be written, if any
    QTest::addColumn<QString>("changedTitle");  // the dealing entry the batch changes
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("dealing");   // dealing titles afterwards
    QTest::addColumn<QStringList>("admin");
    QTest::addColumn<int>("warnings");
    // The change finds "Acme" and makes it "Acme plc". "Transfer" is added to both ledgers.
    QTest::newRow("every entry stored") << QString() << u"Acme"_s << int(LedgerBatchResult::Posted)
                                        << QStringList{"Acme plc", "Transfer"} << QStringList{"Transfer"} << 0;
    // The refused statement is the first one the batch makes on that ledger: an INSERT for the
    // admin entry, an UPDATE for the change to the dealing entry.
    QTest::newRow("admin ledger refuses: the dealing entries are not made either")
        << u"HkpAdmin"_s << u"Acme"_s << int(LedgerBatchResult::Failed) << QStringList{"Acme"} << QStringList()
        << 1;
    QTest::newRow("dealing ledger refuses: the admin entry is not made either")
        << u"HkpAcct"_s << u"Acme"_s << int(LedgerBatchResult::Failed) << QStringList{"Acme"} << QStringList()
        << 1;
    // The change cannot find "Beta". The admin entry, which comes first in the batch, is not
    // stored either, and no warning is shown.
    QTest::newRow("entry to change not found: nothing stored, nothing said")
        << QString() << u"Beta"_s << int(LedgerBatchResult::EntryNotFound) << QStringList{"Acme"}
        << QStringList() << 0;
}

// One operation's entries: an admin entry, a changed dealing entry and a new
// dealing one, in that order.
void TestLedgers::batchIsAllOrNothing()
{
    QFETCH(QString, refused);
    QFETCH(QString, changedTitle);
    QFETCH(int, result);
    QFETCH(QStringList, dealing);
    QFETCH(QStringList, admin);
    QFETCH(int, warnings);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    const QDate day(2024, 3, 1);
    // The sale that the batch's change looks for, by title, day and amount 10.
    addEntry(db, Ledger::Dealing, day, u"Acme"_s, u"IS"_s, 10.0);
    if (!refused.isEmpty())
        refuseWrites(db, refused, refused == u"HkpAdmin"_s ? u"INSERT"_s : u"UPDATE"_s);

    // The admin request, then the change of the sale to "Acme plc" at 12, then a new dealing
    // entry.
    const std::vector<LedgerRequest> batch{
        {LedgerEntryKind::AdminMembers, u"Transfer"_s, 1.5},
        LedgerRequest::change(LedgerEntryKind::DealingSale, changedTitle, day, 10, LedgerEntryKind::DealingSale,
                              u"Acme plc"_s, day, 12),
        {LedgerEntryKind::DealingOtherExpenditure, u"Transfer"_s, 1.5},
    };
    QCOMPARE(int(usrPostLedgerRequests(db, batch, day)), result);
    QCOMPARE(titles(db, Ledger::Dealing), dealing);
    QCOMPARE(titles(db, Ledger::Admin), admin);
    QCOMPARE(messages.texts(u"warning"_s).size(), warnings);
    if (warnings)
        QVERIFY(messages.texts(u"warning"_s).first().contains(u"post Admin Ledger: \"Transfer\", 01/03/2024, 1.50"_s));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestLedgers)
#include "tst_ledgers.moc"
