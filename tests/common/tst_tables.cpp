// The club tables through the table layer: files made from templates, names
// in any case, views, single-record changes, ids, Globals and transactions.

#include "ClubDatabase.h"
#include "Dates.h"
#include "Globals.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TableOps.h"
#include "TableReads.h"
#include "TestEnvironment.h"

#include "FieldValue.h"

#include <QFile>
#include <QTest>

namespace {

// Each call opens its own Table and posts a single Members row. Passing QVariant() as left stores
// an empty MEM_LEFT rather than false, which the filter tests need.
void addMember(ClubDatabase& db, int id, const QString& surname, const QVariant& left = false, double units = 0,
               double cashDue = 0)
{
    Table members(db, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", id);
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_LEFT", left);
    members.setValue("MEM_TOT_UNITS_HELD", units);
    members.setValue("MEM_CASH_DUE", cashDue);
    members.post();
}

}  // namespace

// Registering Filter lets the negated-filter rows carry ready-built filters as data.
Q_DECLARE_METATYPE(Filter)

class TestTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void schemaAndTemplates();
    void fieldsInStoredOrder_data();
    void fieldsInStoredOrder();
    void namesInAnyCase();
    void fieldNamesFromAReusedBuffer();
    void unknownNamesRefused();
    void insertEditCancelDelete();
    void emptyFieldsReadAsZero();
    void filtersBindTheirValues();
    void currentMemberFilter();
    void negatedFiltersReadEmptyAsZero_data();
    void negatedFiltersReadEmptyAsZero();
    void namedOrderAndFindKey();
    void descendingOrderWalksHighestFirst();
    void rangeOnLeadingKey();
    void editedRecordFollowsTheOrder();
    void deleteWhileWalking();
    void memberAndShareIds();
    void ledgerAndAutoIncIds();
    void readGlobalsOnEmptyTable();
    void periodWithOneDate();
    void clearAllTables();
    void copyRecordByName();
    void transactionAllOrNothing();
    void earliestDate();
    void oneTableWritesAndFindsOverAndOver();
    void datesReadAsStored_data();
    void datesReadAsStored();
    void datesStoredAsIsoText();
};

void TestTables::schemaAndTemplates()
{
    TestEnvironment env;
    // The twelve names come in this fixed order, with "gains" in lower case as the list holds it.
    QCOMPARE(usrTableList(),
             QStringList({"Globals", "Members", "Shares", "ShrHist", "Wizglo", "Wizmem", "Wizshr", "HkpAcct",
                          "HkpAdmin", "CompMem", "CompShr", "gains"}));
    // The work tables are field-for-field copies of their originals.
    for (const auto& [original, work] : {std::pair{"Globals", "Wizglo"}, {"Members", "Wizmem"}, {"Shares", "Wizshr"}}) {
        const TableDef* a = findTableDef(QString::fromLatin1(original));
        const TableDef* b = findTableDef(QString::fromLatin1(work));
        // Each pair must match in field count and then name by name, index by index.
        QCOMPARE(a->fields.size(), b->fields.size());
        for (size_t i = 0; i < a->fields.size(); ++i)
            QCOMPARE(a->fields[i].name, b->fields[i].name);
    }
    // This totals 48 fields. The groups follow the stored order: four leading fields, twelve
    // prices, two, twelve values, the current price, twelve holdings, four change fields and the
    // scrip flag.
    QCOMPARE(findTableDef(u"CompShr")->fields.size(), size_t(4 + 12 + 2 + 12 + 1 + 12 + 4 + 1));

    // Templates go to the structure folder, one .db file per listed table.
    env.database().writeTemplates();
    for (const QString& name : usrTableList())
        QVERIFY2(QFile::exists(env.structureFolder() + name + ".db"), qPrintable(name));
    // A missing data table is made from its template on first use.
    QVERIFY(!QFile::exists(env.dataFolder() + "Members.db"));
    Table members(env.database(), QStringLiteral("Members"));
    // Opening the Table is what creates Members.db from its template, and the new file is empty,
    // so first() fails.
    QVERIFY(QFile::exists(env.dataFolder() + "Members.db"));
    QVERIFY(!members.first());
}

void TestTables::fieldsInStoredOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");
    const QStringList globals{"G_UNIT_VALUE", "G_TOTAL_UNITS_HELD", "G_NETT_ASSET_VALUE", "G_GROSS_ASSET_VALUE",
                              "G_PORTFOLIO_VALUE", "G_PORTFOLIO_COST", "G_PORTFOLIO_PROFIT", "G_LAST_VALUATION_DATE",
                              "G_BANK_CASH", "G_BROKER_CASH", "G_OTHER_CASH", "G_TOTAL_CASH", "G_SUBS_ADJUSTMENT",
                              "G_BROKERAGE_TOTAL", "G_WITHDRAWALS_DUE", "G_MID_PRICE_ADJ", "G_BUY_RATE",
                              "G_SELL_RATE", "G_CLUB_NAME", "G_CLUB_SECRETARY", "G_ALLOC_MONTH_LAST",
                              "G_ALLOC_MONTH_END", "G_ALLOC_YEAR_LAST", "G_ALLOC_YEAR_END", "G_TAX_YEAR_START",
                              "G_TAX_YEAR_END"};
    const QStringList members{"MEMBER_ID", "MEM_F_NAME", "MEM_L_NAME", "MEM_HOME_PHONE", "MEM_WORK_PHONE",
                              "MEM_DATE_JOINED", "MEM_DATE_LEFT", "MEM_LEFT", "MEM_SUB_PENDING",
                              "MEM_TOT_SUBS_TO_DATE", "MEM_TOT_UNITS_HELD", "MEM_TOT_UNITS_VALUE",
                              "MEM_PROFIT_TO_DATE", "MEM_NUM_UNITS_TO_SELL", "MEM_ADDRESS", "MEM_CASH_DUE",
                              "MEM_CASH_REPAID", "MEM_CASH_TOTAL_REPAID", "MEM_TAX_UNITS", "MEM_TAX_LIAB_PERCENT",
                              "MEM_TAX_LIAB_AMOUNT", "MEM_NOTES", "MEM_SUB_DEFAULT", "MEM_TAX_LIAB_DIV",
                              "MEM_TAX_LIAB_CREDIT", "MEM_TAX_LIAB_OTHER"};
    const QStringList shares{"SHR_ID", "SHR_NAME", "SHR_AVERAGE_COST", "SHR_TOT_COST", "SHR_TOT_NUM_HELD",
                             "SHR_CURRENT_VALUE", "SHR_TOT_CURRENT_VALUE", "SHR_PROFIT_TO_DATE",
                             "SHR_DATE_LAST_BOUGHT", "SHR_MID_PRICE_ADJ", "SHR_NOTES"};
    // The work tables reuse the lists of their originals, so any difference in order between a
    // pair fails here.
    QTest::newRow("Globals") << "Globals" << globals;
    QTest::newRow("Members") << "Members" << members;
    QTest::newRow("Shares") << "Shares" << shares;
    QTest::newRow("ShrHist") << "ShrHist"
                             << QStringList{"SHH_SHARE_ID", "SHH_TRANS_DATE", "SHH_UNIQUE_ID", "SHH_SHR_NAME",
                                            "SHH_NUM_BOUGHT", "SHH_SHARE_COST", "SHH_TOT_COST", "SHH_PROFIT_AT_TIME",
                                            "SHH_NUM_SOLD", "SHH_SALE_AMOUNT", "SHH_SALE_SHARE_PRICE",
                                            "SHH_SALE_TOT_COST", "SHH_SALE_AV_COST", "SHH_DIVIDEND_AMOUNT",
                                            "SHH_TRANS_TYPE", "SHH_NOTES", "SHH_DIV_TAX_CREDIT"};
    // The work tables are copied field by field in stored order.
    QTest::newRow("Wizglo") << "Wizglo" << globals;
    QTest::newRow("Wizmem") << "Wizmem" << members;
    QTest::newRow("Wizshr") << "Wizshr" << shares;
    QTest::newRow("HkpAcct") << "HkpAcct"
                             << QStringList{"HKP_ID", "HKP_DATE", "HKP_TITLE", "HKP_TYPE", "HKP_INC_DIVIDEND",
                                            "HKP_INC_SALE", "HKP_INC_SUBSCRIPTION", "HKP_INC_OTHER",
                                            "HKP_EXP_PURCHASE", "HKP_EXP_REPAYMENT", "HKP_EXP_OTHER", "HKP_AMOUNT",
                                            "HKP_INC_INTEREST"};
    QTest::newRow("HkpAdmin") << "HkpAdmin"
                              << QStringList{"HKAD_ID", "HKAD_DATE", "HKAD_TITLE", "HKAD_TYPE", "HKAD_INC_MEMBER",
                                             "HKAD_INC_BANK", "HKAD_INC_OTHER", "HKAD_EXP_POSTPHONE",
                                             "HKAD_EXP_STATPRINT", "HKAD_EXP_OTHER", "HKAD_AMOUNT"};
    QTest::newRow("CompMem") << "CompMem"
                             << QStringList{"CE_ID", "CE_MEM_NAME", "CE_SHR1_ID", "CE_SHR2_ID", "CE_SHR3_ID",
                                            "CE_SHR4_ID", "CE_SHR5_ID", "CE_SHR1_NAME", "CE_SHR2_NAME",
                                            "CE_SHR3_NAME", "CE_SHR4_NAME", "CE_SHR5_NAME", "CE_VALUE",
                                            "CE_VALUE_CHANGE", "CE_VALUE_LAST_MONTH"};
    QTest::newRow("CompShr") << "CompShr"
                             << QStringList{"CS_UNIQUE_ID", "CS_SHR_NAME", "CS_PRICE_START", "CS_VALUE_CURRENT",
                                            "CS_PRICE_01", "CS_PRICE_02", "CS_PRICE_03", "CS_PRICE_04",
                                            "CS_PRICE_05", "CS_PRICE_06", "CS_PRICE_07", "CS_PRICE_08",
                                            "CS_PRICE_09", "CS_PRICE_10", "CS_PRICE_11", "CS_PRICE_12",
                                            "CS_NUM_HELD_CURRENT", "CS_SHR_START_NUM", "CS_VALUE_01", "CS_VALUE_02",
                                            "CS_VALUE_03", "CS_VALUE_04", "CS_VALUE_05", "CS_VALUE_06",
                                            "CS_VALUE_07", "CS_VALUE_08", "CS_VALUE_09", "CS_VALUE_10",
                                            "CS_VALUE_11", "CS_VALUE_12", "CS_PRICE_CURRENT", "CS_NUM_HELD_01",
                                            "CS_NUM_HELD_02", "CS_NUM_HELD_03", "CS_NUM_HELD_04", "CS_NUM_HELD_05",
                                            "CS_NUM_HELD_06", "CS_NUM_HELD_07", "CS_NUM_HELD_08", "CS_NUM_HELD_09",
                                            "CS_NUM_HELD_10", "CS_NUM_HELD_11", "CS_NUM_HELD_12", "CS_VALUE_CHANGE",
                                            "CS_VALUE_CHANGE_PERCNT", "CS_VAL_CHANGE_YEAR",
                                            "CS_VAL_CHANGE_YEAR_PERCNT", "CS_SCRIP_APPLIED"};
    QTest::newRow("gains") << "gains"
                           << QStringList{"GAINS_DATE_SOLD", "GAINS_DATE_BOUGHT", "GAINS_NUM_SHARES",
                                          "GAINS_SHARE_NAME", "GAINS_SHARE_DESC", "GAINS_NETT", "GAINS_GAIN",
                                          "GAINS_LOSS", "GAINS_PRINT", "GAINS_ID", "GAINS_TRANS_ID"};
}

void TestTables::fieldsInStoredOrder()
{
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    const TableDef* def = findTableDef(table);
    QVERIFY(def);
    QStringList actual;
    for (const FieldDef& f : def->fields)
        actual << f.name;
    QCOMPARE(actual, fields);
    // The file made from the definition keeps the same order.
    TestEnvironment env;
    // One empty record is posted so that first() can position on it. The file's field indexes must
    // then run 0, 1, 2 and so on in the listed order.
    Table opened(env.database(), table);
    opened.insert();
    opened.post();
    QVERIFY(opened.first());
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(opened.fieldIndex(fields[i]), i);
}

void TestTables::namesInAnyCase()
{
    TestEnvironment env;
    addMember(env.database(), 1, QStringLiteral("Smith"));
    // Table names match in any case, with or without ".db"; field names such as "mem_l_name" match
    // in any case too.
    for (const QString& name : {QStringLiteral("MEMBERS"), QStringLiteral("Members.db"), QStringLiteral("MEMBERS.DB")}) {
        Table t(env.database(), name);
        QVERIFY(t.first());
        QCOMPARE(t.asString("mem_l_name"), QStringLiteral("Smith"));
    }
    // A file whose name differs only in case (say, restored from another
    // machine) is the same table.
    env.database().closeConnections();
    QVERIFY(QFile::rename(env.dataFolder() + "Members.db", env.dataFolder() + "MEMBERS.DB"));
    Table t(env.database(), QStringLiteral("Members"));
    QVERIFY(t.first());
    // The existing MEMBERS.DB is used as the table, and no second Members.db is made from the
    // template beside it.
    QVERIFY(!QFile::exists(env.dataFolder() + "Members.db"));
}

void TestTables::fieldNamesFromAReusedBuffer()
{
    TestEnvironment env;
    {
        Table members(env.database(), QStringLiteral("Members"));
        members.insert();
        members.setValue("MEMBER_ID", 1);
        members.setValue("MEM_F_NAME", QStringLiteral("John"));
        members.setValue("MEM_L_NAME", QStringLiteral("Smith"));
        members.post();
    }
    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.first());
    // One buffer, filled with one name after another, as a loop over a list
    // of names might do.
    char name[32];
    // Each read copies a new name into the same buffer. The lookup must take the name as it stands
    // at that call and not keep the pointer from an earlier one.
    const auto read = [&](const char* field) {
        qstrncpy(name, field, sizeof name);
        return members.asString(name);
    };
    QCOMPARE(read("MEM_L_NAME"), QStringLiteral("Smith"));
    QCOMPARE(read("MEM_F_NAME"), QStringLiteral("John"));
    QCOMPARE(read("mem_l_name"), QStringLiteral("Smith"));
    qstrncpy(name, "NO_SUCH_FIELD", sizeof name);
    // An unknown name in the reused buffer still throws and does not pick up an earlier field.
    QVERIFY_THROWS_EXCEPTION(PellError, members.asString(name));
}

void TestTables::unknownNamesRefused()
{
    TestEnvironment env;
    // A table name that is not one of the club tables is refused as soon as the Table is built.
    QVERIFY_THROWS_EXCEPTION(PellError, Table(env.database(), QStringLiteral("Members; DROP TABLE Shares")));
    Table members(env.database(), QStringLiteral("Members"));
    members.setFilter(Field("NO_SUCH_FIELD") == 1);
    // The unknown field in the filter is refused when the filter is used by first(), not when
    // setFilter takes it.
    QVERIFY_THROWS_EXCEPTION(PellError, members.first());
    QVERIFY_THROWS_EXCEPTION(PellError, members.asFloat("NO_SUCH_FIELD"));
    // usrEmptyTable refuses any name outside the club table list as well.
    QVERIFY_THROWS_EXCEPTION(PellError, usrEmptyTable(env.database(), QStringLiteral("sqlite_master")));
}

void TestTables::insertEditCancelDelete()
{
    TestEnvironment env;
    Table shares(env.database(), QStringLiteral("Shares"));
    shares.insert();
    shares.setValue("SHR_ID", 7);
    // 45 characters go in and 40 are kept. Since post leaves the inserted row current, the reads
    // that follow see it.
    shares.setValue("SHR_NAME", QString(45, QLatin1Char('A')));  // cut to 40
    shares.setValue("SHR_DATE_LAST_BOUGHT", QDate(2006, 4, 5));
    shares.post();
    QCOMPARE(shares.asInt("SHR_ID"), 7);
    QCOMPARE(shares.asString("SHR_NAME").size(), 40);

    QVERIFY(shares.first());
    shares.edit();
    shares.setValue("SHR_NAME", QStringLiteral("Changed"));
    // cancel drops the pending change, so the record still shows the 40 posted characters.
    shares.cancel();
    QCOMPARE(shares.asString("SHR_NAME"), QString(40, QLatin1Char('A')));

    shares.edit();
    shares.setValue("SHR_NAME", QStringLiteral("Posted"));
    shares.post();
    Table again(env.database(), QStringLiteral("Shares"));
    // With no order set, findKey looks the record up by its id.
    QVERIFY(again.findKey({7}));
    QCOMPARE(again.asString("SHR_NAME"), QStringLiteral("Posted"));
    QCOMPARE(again.asDate("SHR_DATE_LAST_BOUGHT"), QDate(2006, 4, 5));

    // Setting a field outside edit or insert is a programming fault.
    QVERIFY_THROWS_EXCEPTION(PellError, again.setValue("SHR_NAME", QStringLiteral("x")));

    // Deleting the only record leaves the Table at eof, and the other Table finds nothing either.
    again.deleteRecord();
    QVERIFY(again.eof());
    QVERIFY(!shares.first());
}

void TestTables::emptyFieldsReadAsZero()
{
    TestEnvironment env;
    addMember(env.database(), 1, QStringLiteral("Smith"));
    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.first());
    // addMember never sets MEM_SUB_PENDING, MEM_TAX_UNITS, MEM_F_NAME, MEM_DATE_LEFT or MEM_NOTES.
    // Each is null and reads as the zero of its type: 0.0, 0, an empty string, an invalid date,
    // blank, and an invalid QVariant.
    QVERIFY(members.isNull("MEM_SUB_PENDING"));
    QCOMPARE(members.asFloat("MEM_SUB_PENDING"), 0.0);
    QCOMPARE(members.asInt("MEM_TAX_UNITS"), 0);
    QCOMPARE(members.asString("MEM_F_NAME"), QString());
    QVERIFY(!members.asDate("MEM_DATE_LEFT").isValid());
    QVERIFY(members.isBlank("MEM_F_NAME"));
    QVERIFY(!members.value("MEM_NOTES").isValid());
}

void TestTables::filtersBindTheirValues()
{
    TestEnvironment env;
    addMember(env.database(), 1, QStringLiteral("O'Brien"));
    addMember(env.database(), 2, QStringLiteral("Smith"));
    Table members(env.database(), QStringLiteral("Members"));
    // Filter values are taken as values, not as query text, so this quoted string matches no
    // surname at all.
    members.setFilter(Field("MEM_L_NAME") == QStringLiteral("x' OR '1'='1"));
    QVERIFY(!members.first());
    // An apostrophe inside the value matches the stored surname exactly.
    members.setFilter(Field("MEM_L_NAME") == QStringLiteral("O'Brien"));
    QCOMPARE(surnames(members), QStringList{"O'Brien"});
    // sameText compares ignoring case, so "SMITH" finds "Smith".
    members.setFilter(Field("MEM_L_NAME").sameText(QStringLiteral("SMITH")));
    QCOMPARE(surnames(members), QStringList{"Smith"});
    members.setFilter(!(Field("MEMBER_ID") == 1));
    QCOMPARE(members.recordCount(), 1);
    members.setFilter(Filter::oneOf(QStringLiteral("MEMBER_ID"), {1, 2}));
    QCOMPARE(members.recordCount(), 2);
    // oneOf with an empty list matches no record rather than every record.
    members.setFilter(Filter::oneOf(QStringLiteral("MEMBER_ID"), {}));
    QCOMPARE(members.recordCount(), 0);
}

void TestTables::currentMemberFilter()
{
    TestEnvironment env;
    addMember(env.database(), 1, QStringLiteral("Current"), false);
    addMember(env.database(), 2, QStringLiteral("Departed"), true);
    addMember(env.database(), 3, QStringLiteral("HoldsUnits"), true, 0.01);
    addMember(env.database(), 4, QStringLiteral("Owed"), true, 0, 5.0);
    addMember(env.database(), 5, QStringLiteral("NeverSet"), QVariant());
    Table members(env.database(), QStringLiteral("Members"));
    // "!= true" must take in NeverSet, whose MEM_LEFT is empty. Departed has left with no units
    // and no cash due, so it fails all three clauses. HoldsUnits gets in through 0.01 units and
    // Owed through 5.0 cash due.
    members.setFilter((Field("MEM_LEFT") != true) || (Field("MEM_TOT_UNITS_HELD") > 0) || (Field("MEM_CASH_DUE") > 0));
    QCOMPARE(surnames(members), QStringList({"Current", "HoldsUnits", "Owed", "NeverSet"}));
}

void TestTables::negatedFiltersReadEmptyAsZero_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("expected");
    const Field units("MEM_TOT_UNITS_HELD");
    const Field firstName("MEM_F_NAME");
    const Field dateLeft("MEM_DATE_LEFT");
    // Empty units, first name and date left: "Empty"; the others hold
    // values. An empty number is 0 and an empty text "" on both sides of a
    // "not"; an empty date matches no comparison, so "not" takes it in.
    QTest::newRow("not above 0") << !(units > 0) << QStringList{"Empty", "Zero", "Minus"};
    QTest::newRow("at most 0") << (units <= 0) << QStringList{"Empty", "Zero", "Minus"};
    QTest::newRow("not at most 0") << !(units <= 0) << QStringList{"Plus"};
    QTest::newRow("not 0") << !(units == 0) << QStringList{"Plus", "Minus"};
    QTest::newRow("not not above 0") << !!(units > 0) << QStringList{"Plus"};
    // Empty's units read as 0, so it is in the list and is excluded along with Zero; only Minus at
    // -1 remains.
    QTest::newRow("not one of 0, 5") << !Filter::oneOf(QStringLiteral("MEM_TOT_UNITS_HELD"), {0, 5})
                                     << QStringList{"Minus"};
    QTest::newRow("not Ann") << !(firstName == QStringLiteral("Ann")) << QStringList{"Empty", "Zero", "Minus"};
    // Empty's first name reads as "", so it equals the empty string and only Empty is dropped.
    QTest::newRow("not empty name") << !(firstName == QString()) << QStringList{"Zero", "Plus", "Minus"};
    QTest::newRow("not left after 2005") << !(dateLeft > QDate(2005, 12, 31)) << QStringList{"Empty", "Zero", "Minus"};
    QTest::newRow("not left on a listed day")
        << !Filter::oneOf(QStringLiteral("MEM_DATE_LEFT"), {QDate(2006, 1, 1)}) << QStringList{"Empty", "Zero", "Minus"};
    // Ann is Plus's first name, so both sides of the "or" pick Plus alone, and the "not" leaves
    // the other three.
    QTest::newRow("not (above 0 or Ann)") << !((units > 0) || (firstName == QStringLiteral("Ann")))
                                           << QStringList{"Empty", "Zero", "Minus"};
}

void TestTables::negatedFiltersReadEmptyAsZero()
{
    QFETCH(Filter, filter);
    QFETCH(QStringList, expected);
    TestEnvironment env;
    {
        Table members(env.database(), QStringLiteral("Members"));
        members.insert();
        members.setValue("MEMBER_ID", 1);
        members.setValue("MEM_L_NAME", QStringLiteral("Empty"));
        members.post();
        const QList<std::tuple<int, QString, double, QString, QDate>> rows = {
            {2, "Zero", 0.0, "Bob", QDate(2001, 1, 1)},
            {3, "Plus", 5.0, "Ann", QDate(2006, 1, 1)},
            {4, "Minus", -1.0, "Cy", QDate(2002, 1, 1)}};
        for (const auto& [id, surname, held, first, left] : rows) {
            members.insert();
            members.setValue("MEMBER_ID", id);
            members.setValue("MEM_L_NAME", surname);
            members.setValue("MEM_TOT_UNITS_HELD", held);
            members.setValue("MEM_F_NAME", first);
            members.setValue("MEM_DATE_LEFT", left);
            members.post();
        }
    }
    Table members(env.database(), QStringLiteral("Members"));
    members.setFilter(filter);
    QCOMPARE(surnames(members), expected);
}

void TestTables::namedOrderAndFindKey()
{
    TestEnvironment env;
    addMember(env.database(), 1, QStringLiteral("Young"));
    addMember(env.database(), 2, QStringLiteral("Adams"));
    addMember(env.database(), 3, QStringLiteral("Miller"));
    addMember(env.database(), 4, QStringLiteral("Adams"));
    Table members(env.database(), QStringLiteral("Members"));
    // Without an order, records come in id order, 1 to 4.
    QCOMPARE(surnames(members), QStringList({"Young", "Adams", "Miller", "Adams"}));
    members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    // The surname index keeps the two Adams in id order, 2 before 4.
    QCOMPARE(surnames(members), QStringList({"Adams", "Adams", "Miller", "Young"}));

    // findKey on the index searches by surname, and next() carries on in index order from the
    // record it found.
    QVERIFY(members.findKey({QStringLiteral("Miller")}));
    QCOMPARE(members.asInt("MEMBER_ID"), 3);
    QVERIFY(members.next());
    QCOMPARE(members.asString("MEM_L_NAME"), QStringLiteral("Young"));
    QVERIFY(!members.next());

    QVERIFY(members.findKey({QStringLiteral("Adams")}));
    QCOMPARE(members.asInt("MEMBER_ID"), 2);  // the first of two in order
    QVERIFY(members.next());
    QCOMPARE(members.asInt("MEMBER_ID"), 4);
    // Key lookup is case-sensitive here, unlike sameText.
    QVERIFY(!members.findKey({QStringLiteral("adams")}));
    // An index name that is not defined for the table throws.
    QVERIFY_THROWS_EXCEPTION(PellError, members.setOrder(QStringLiteral("NO_SUCH_INDEX")));
}

// The competition's value orders run highest first: ties the later record
// first, empty values last, and a walk released part-way (a question to the
// treasurer) carries on where it stood.
void TestTables::descendingOrderWalksHighestFirst()
{
    TestEnvironment env;
    const QVariant empty;
    // Traced through the order: 1200 (id 3), then 1000 (id 6), then 900, where id 4 comes before
    // id 1 as the later record. The empty values come last, again id 5 before id 2.
    const std::vector<std::pair<int, QVariant>> shares{{1, 900.0}, {2, empty}, {3, 1200.0}, {4, 900.0}, {5, empty}, {6, 1000.0}};
    {
        Table comp(env.database(), QStringLiteral("CompShr"));
        for (const auto& [id, value] : shares) {
            comp.insert();
            comp.setValue("CS_UNIQUE_ID", id);
            comp.setValue("CS_VALUE_CURRENT", value);
            comp.post();
        }
    }
    Table comp(env.database(), QStringLiteral("CompShr"));
    comp.setOrder(QStringLiteral("IDX_VALUE_CURRENT"));
    QList<qint64> walked;
    for (bool ok = comp.first(); ok; ok = comp.next()) {
        walked << comp.asInt("CS_UNIQUE_ID");
        // Releasing the read inside the walk must not lose the position that next() continues
        // from.
        comp.releaseRead();
    }
    QCOMPARE(walked, QList<qint64>({3, 6, 4, 1, 5, 2}));

    // Found in the order, and walked on from there.
    QVERIFY(comp.findKey({900.0}));
    // The tie at 900 is found at id 4, the first of the two in this order.
    QCOMPARE(comp.asInt("CS_UNIQUE_ID"), 4);
    QVERIFY(comp.next());
    QCOMPARE(comp.asInt("CS_UNIQUE_ID"), 1);
    QVERIFY(comp.next());
    QCOMPARE(comp.asInt("CS_UNIQUE_ID"), 5);
    // A release part-way through the walk still lets next() continue to the last empty record, id
    // 2.
    comp.releaseRead();
    QVERIFY(comp.next());
    QCOMPARE(comp.asInt("CS_UNIQUE_ID"), 2);
    QVERIFY(!comp.next());
}

void TestTables::rangeOnLeadingKey()
{
    TestEnvironment env;
    Table history(env.database(), QStringLiteral("ShrHist"));
    // The table assigns ids 1 to 5 in insert order. Share 2 has id 1 on 2006-05-01 and ids 3 and
    // 5, both on 2006-01-01.
    const QList<std::pair<int, QDate>> rows = {{2, QDate(2006, 5, 1)}, {1, QDate(2006, 3, 1)},
                                               {2, QDate(2006, 1, 1)}, {3, QDate(2006, 2, 1)},
                                               {2, QDate(2006, 1, 1)}};
    for (const auto& [share, date] : rows) {
        history.insert();
        history.setValue("SHH_SHARE_ID", share);
        history.setValue("SHH_TRANS_DATE", date);
        history.setValue("SHH_TRANS_TYPE", QStringLiteral("P"));
        history.post();
    }
    // A range given only on the leading key covers every date and id for share 2.
    history.setRange({2}, {2});
    QList<qint64> ids;
    for (bool ok = history.first(); ok; ok = history.next())
        ids << history.asInt("SHH_UNIQUE_ID");
    // Key order: share, date, then the id the table assigned.
    QCOMPARE(ids, QList<qint64>({3, 5, 1}));
    history.cancelRange();
    // cancelRange brings back all five records.
    QCOMPARE(history.recordCount(), 5);
}

void TestTables::editedRecordFollowsTheOrder()
{
    TestEnvironment env;
    addMember(env.database(), 1, QStringLiteral("Baker"));
    addMember(env.database(), 2, QStringLiteral("Carter"));
    addMember(env.database(), 3, QStringLiteral("Dean"));
    Table members(env.database(), QStringLiteral("Members"));
    members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    QVERIFY(members.first());
    members.edit();
    // Renaming Baker to Evans moves the current record to the end of the surname order.
    members.setValue("MEM_L_NAME", QStringLiteral("Evans"));  // moves to the end
    members.post();
    // next() follows from the record's new place, so the walk does not return to the records
    // before it.
    QVERIFY(!members.next());  // nothing after Evans; Baker is not visited twice
    QCOMPARE(surnames(members), QStringList({"Carter", "Dean", "Evans"}));
}

void TestTables::deleteWhileWalking()
{
    TestEnvironment env;
    for (int i = 1; i <= 6; ++i)
        addMember(env.database(), i, QStringLiteral("M%1").arg(i), false, i % 2 ? 0.0 : 1.0);
    Table members(env.database(), QStringLiteral("Members"));
    members.first();
    while (!members.eof()) {
        if (members.asFloat("MEM_TOT_UNITS_HELD") == 0)
            members.deleteRecord();  // the next record becomes current
        else
            members.next();
    }
    QCOMPARE(surnames(members), QStringList({"M2", "M4", "M6"}));
}

void TestTables::memberAndShareIds()
{
    TestEnvironment env;
    int id = 0;
    // On an empty table the next member id is 1.
    QVERIFY(usrGetNextMemberID(env.database(), id));
    QCOMPARE(id, 1);
    addMember(env.database(), 1, QStringLiteral("A"));
    addMember(env.database(), 5, QStringLiteral("B"));
    QVERIFY(usrGetNextMemberID(env.database(), id));
    // The next id is the highest id plus one, here 5 + 1, regardless of the gap.
    QCOMPARE(id, 6);
    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.findKey({5}));
    members.deleteRecord();
    QVERIFY(usrGetNextMemberID(env.database(), id));
    // With 5 deleted the highest id is 1, so 2 is given.
    QCOMPARE(id, 2);  // the top id is given again
    QVERIFY(usrGetNextShareID(env.database(), id));
    // Share ids are counted on their own, so with no shares the next one is 1.
    QCOMPARE(id, 1);
}

void TestTables::ledgerAndAutoIncIds()
{
    TestEnvironment env;
    Table ledger(env.database(), QStringLiteral("HkpAcct"));
    for (int i = 0; i < 3; ++i) {
        ledger.insert();
        ledger.setValue("HKP_TYPE", QStringLiteral("IO"));
        ledger.post();
        // Ledger ids run 1, 2, 3 as each record is posted.
        QCOMPARE(ledger.asInt("HKP_ID"), i + 1);
    }
    QVERIFY(ledger.findKey({3}));
    ledger.deleteRecord();
    ledger.insert();
    ledger.post();
    // After id 3 is deleted, the highest is 2, so the new record gets 3 again.
    QCOMPARE(ledger.asInt("HKP_ID"), 3);  // last id + 1 at the moment of insert

    Table entries(env.database(), QStringLiteral("CompMem"));
    entries.insert();
    entries.post();
    entries.insert();
    entries.post();
    // CompMem ids count the same way at first: 1, then 2.
    QCOMPARE(entries.asInt("CE_ID"), 2);
    entries.deleteRecord();
    // usrEmptyTable also takes the ".db" form of the name.
    usrEmptyTable(env.database(), QStringLiteral("CompMem.db"));
    entries.insert();
    entries.post();
    // Ids 1 and 2 are gone, one by delete and one by emptying, yet the counter goes on to 3.
    QCOMPARE(entries.asInt("CE_ID"), 3);  // never given twice
}

void TestTables::readGlobalsOnEmptyTable()
{
    TestEnvironment env;
    // On an empty Globals table the read makes one record holding only the unit value of 100 and
    // fills clubGlobals from it.
    usrReadGlobals(env.database());
    QCOMPARE(clubGlobals().unitValue, 100.0);
    QCOMPARE(clubGlobals().lastValuationText, QStringLiteral("None"));
    QVERIFY(!clubGlobals().valued);
    QVERIFY(clubGlobals().noAllocation);
    Table globals(env.database(), QStringLiteral("Globals"));
    QCOMPARE(globals.recordCount(), 1);
    QVERIFY(globals.first());
    QCOMPARE(globals.asFloat("G_UNIT_VALUE"), 100.0);
    for (const FieldDef& f : globals.def().fields)
        if (f.name != QLatin1String("G_UNIT_VALUE"))
            QVERIFY2(globals.isNull(f.name), qPrintable(f.name));

    globals.edit();
    globals.setValue("G_LAST_VALUATION_DATE", QDate(2006, 4, 5));
    // The buy rate is stored as 2.5 and read back divided by 100, giving 0.025.
    globals.setValue("G_BUY_RATE", 2.5);
    globals.setValue("G_ALLOC_MONTH_LAST", 3);
    globals.setValue("G_ALLOC_YEAR_LAST", 2006);
    globals.post();
    usrReadGlobals(env.database());
    // The stored valuation date comes back as the text 05.04.2006.
    QCOMPARE(clubGlobals().lastValuationText, QStringLiteral("05.04.2006"));
    QCOMPARE(clubGlobals().buyRate, 0.025);
    // Setting the last allocation month is enough to clear noAllocation.
    QVERIFY(!clubGlobals().noAllocation);
    QCOMPARE(clubGlobals().lastAllocationMonth, 3);
}

void TestTables::periodWithOneDate()
{
    TestEnvironment env;
    {
        Table globals(env.database(), QStringLiteral("Globals"));
        globals.insert();
        globals.setValue("G_UNIT_VALUE", 100.0);
        globals.setValue("G_TAX_YEAR_START", QDate(2006, 4, 6));
        globals.post();
    }
    // With only the start date stored, the period is not marked as set, and the end month and year
    // read as 3 and 1900.
    usrReadGlobals(env.database());
    QVERIFY(!clubGlobals().taxPeriodSet);
    QCOMPARE(clubGlobals().taxYearEndMonth, 3);
    QCOMPARE(clubGlobals().taxYearEndYear, 1900);

    // With the dates given as 2007-04-05 then 2006-04-06, the period is marked set, and the end
    // month and year come from 2007-04-05 in clubGlobals straight away.
    usrTaxSavePeriod(env.database(), QDate(2007, 4, 5), QDate(2006, 4, 6));
    QVERIFY(clubGlobals().taxPeriodSet);
    QCOMPARE(clubGlobals().taxYearEndMonth, 4);
    QCOMPARE(clubGlobals().taxYearEndYear, 2007);
}

void TestTables::clearAllTables()
{
    TestEnvironment env;
    RecordingMessenger messages;
    addMember(env.database(), 1, QStringLiteral("Smith"));
    {
        Table globals(env.database(), QStringLiteral("Globals"));
        globals.insert();
        globals.setValue("G_UNIT_VALUE", 123.4567);
        globals.setValue("G_CLUB_NAME", QStringLiteral("The Club"));
        globals.setValue("G_LAST_VALUATION_DATE", QDate(2006, 4, 5));
        globals.setValue("G_TOTAL_UNITS_HELD", 1000.0);
        globals.setValue("G_ALLOC_MONTH_LAST", 4);
        globals.setValue("G_ALLOC_YEAR_END", 2005);
        globals.post();
    }
    // Members is emptied. Globals is reset to one record: unit value 100, total units 0 rather
    // than null, no date, name or allocation, and the tax year from usrCurrentTaxYear.
    usrClearAllTables(env.database());
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 0);
    Table globals(env.database(), QStringLiteral("Globals"));
    QCOMPARE(globals.recordCount(), 1);
    QVERIFY(globals.first());
    QCOMPARE(globals.asFloat("G_UNIT_VALUE"), 100.0);
    QCOMPARE(globals.asFloat("G_TOTAL_UNITS_HELD"), 0.0);
    QVERIFY(!globals.isNull("G_TOTAL_UNITS_HELD"));
    QVERIFY(globals.isNull("G_LAST_VALUATION_DATE"));
    QVERIFY(globals.isNull("G_CLUB_NAME"));
    QVERIFY(globals.isNull("G_ALLOC_MONTH_LAST"));
    const TaxPeriod year = usrCurrentTaxYear();
    QCOMPARE(globals.asDate("G_TAX_YEAR_START"), year.start);
    QCOMPARE(globals.asDate("G_TAX_YEAR_END"), year.end);
    QCOMPARE(clubGlobals().unitValue, 100.0);
    QVERIFY(clubGlobals().taxPeriodSet);
    QVERIFY(clubGlobals().noAllocation);
    // The reset shows no message; it only adds a line to Pell32.log in the data folder.
    QVERIFY(messages.entries().isEmpty());
    QVERIFY(TestEnvironment::readFile(env.dataFolder() + "Pell32.log").contains("All database tables emptied/re-set."));
}

void TestTables::copyRecordByName()
{
    TestEnvironment env;
    {
        Table members(env.database(), QStringLiteral("Members"));
        members.insert();
        members.setValue("MEMBER_ID", 9);
        members.setValue("MEM_L_NAME", QStringLiteral("Smith"));
        members.setValue("MEM_DATE_JOINED", QDate(2001, 2, 3));
        members.setValue("MEM_TOT_UNITS_HELD", 12.34);
        members.setValue("MEM_LEFT", true);
        members.post();
    }
    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.first());
    Table work(env.database(), QStringLiteral("Wizmem"));
    work.insert();
    work.setValue("MEM_NOTES", QStringLiteral("to be cleared"));
    // usrCopyRecord copies every field by name into the pending insert, nulls included, so the
    // notes set earlier end up null.
    usrCopyRecord(work, members);
    work.post();
    QVERIFY(work.first());
    // Wizmem has the same fields as Members, so every field of the copy must equal the source.
    for (const FieldDef& f : members.def().fields)
        QVERIFY2(work.value(f.name) == members.value(f.name), qPrintable(f.name));
    QVERIFY(work.isNull("MEM_NOTES"));
}

void TestTables::transactionAllOrNothing()
{
    TestEnvironment env;
    addMember(env.database(), 1, QStringLiteral("Smith"));
    {
        // Tables opened through the transaction share it. Leaving the block without commit undoes
        // the delete and the insert together.
        TableTransaction tx(env.database(), {QStringLiteral("Members"), QStringLiteral("Shares")});
        Table members(tx, QStringLiteral("Members"));
        QVERIFY(members.first());
        members.deleteRecord();
        Table shares(tx, QStringLiteral("Shares"));
        shares.insert();
        shares.setValue("SHR_ID", 1);
        shares.post();
        // Left without commit: both changes go.
    }
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 1);
    QCOMPARE(Table(env.database(), QStringLiteral("Shares")).recordCount(), 0);
    {
        TableTransaction tx(env.database(), {QStringLiteral("Members"), QStringLiteral("Shares")});
        Table shares(tx, QStringLiteral("Shares"));
        shares.insert();
        shares.setValue("SHR_ID", 1);
        shares.post();
        // Table names inside a transaction match in any case as well.
        Table members(tx, QStringLiteral("members"));
        QVERIFY(members.first());
        members.deleteRecord();
        // A table outside the transaction's list is refused.
        QVERIFY_THROWS_EXCEPTION(PellError, Table(tx, QStringLiteral("ShrHist")));
        tx.commit();
    }
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 0);
    QCOMPARE(Table(env.database(), QStringLiteral("Shares")).recordCount(), 1);
}

void TestTables::earliestDate()
{
    TestEnvironment env;
    // found starts true to show that the call itself sets it false when nothing is found.
    bool found = true;
    const QDate today(2010, 6, 1);
    // On an empty ledger the given day comes back unchanged.
    QCOMPARE(usrEarliestDate(env.database(), QStringLiteral("HkpAcct"), QStringLiteral("HKP_DATE"), found, today), today);
    QVERIFY(!found);
    Table ledger(env.database(), QStringLiteral("HkpAcct"));
    for (const QDate& d : {QDate(), QDate(2011, 1, 1), QDate(2009, 5, 5)}) {
        ledger.insert();
        ledger.setValue("HKP_DATE", d);
        ledger.post();
    }
    // The null date is skipped, and the 2011 date counts even though it lies after the given day;
    // the earliest is 2009-05-05.
    QCOMPARE(usrEarliestDate(env.database(), QStringLiteral("HkpAcct"), QStringLiteral("HKP_DATE"), found, today),
             QDate(2009, 5, 5));
    QVERIFY(found);
}

// One table object keeps its statements from record to record: inserts
// giving different fields, updates changing different fields, and key
// lookups across changes of filter, order and range must each still do what
// was asked for that record, not what the statement was first made for.
void TestTables::oneTableWritesAndFindsOverAndOver()
{
    TestEnvironment env;
    Table members(env.database(), QStringLiteral("Members"));
    for (int id = 1; id <= 6; ++id) {
        members.insert();
        members.setValue("MEMBER_ID", id);
        // Odd ids get a surname and even ids get units, so consecutive inserts set different
        // fields.
        if (id % 2)
            members.setValue("MEM_L_NAME", QStringLiteral("Odd%1").arg(id));
        else
            members.setValue("MEM_TOT_UNITS_HELD", id * 10.0);
        members.post();
    }
    for (int id = 1; id <= 6; ++id) {
        QVERIFY(members.findKey({id}));
        members.edit();
        // Ids 3 and 6 have their surname replaced; the others get cash due of id times 1.5.
        if (id % 3)
            members.setValue("MEM_CASH_DUE", id * 1.5);
        else
            members.setValue("MEM_L_NAME", QStringLiteral("Third%1").arg(id));
        members.post();
    }
    QStringList seen;
    for (bool ok = members.first(); ok; ok = members.next()) {
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(members.asInt("MEMBER_ID"))
                    .arg(members.asString("MEM_L_NAME"))
                    .arg(members.asFloat("MEM_TOT_UNITS_HELD"))
                    .arg(members.asFloat("MEM_CASH_DUE"));
    }
    // Traced: id 2 has no surname, 20 units and 3.0 cash due. Id 3's Odd3 became Third3 and it has
    // no cash due. Id 6 has both its 60 units and the name Third6.
    QCOMPARE(seen, QStringList({"1 Odd1 0 1.5", "2  20 3", "3 Third3 0 0", "4  40 6", "5 Odd5 0 7.5",
                                "6 Third6 60 0"}));

    members.setFilter(Field("MEM_TOT_UNITS_HELD") > 0);
    // findKey honours the filter: id 1 holds no units and is not found, while id 4 with 40 is.
    QVERIFY(!members.findKey({1}));
    QVERIFY(members.findKey({4}));
    members.clearFilter();
    QVERIFY(members.findKey({1}));
    members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    QVERIFY(members.findKey({QStringLiteral("Third6")}));
    QCOMPARE(members.asInt("MEMBER_ID"), 6);
    members.setRange({QStringLiteral("Odd1")}, {QStringLiteral("Odd5")});
    // Third3 lies outside the surname range Odd1 to Odd5.
    QVERIFY(!members.findKey({QStringLiteral("Third3")}));
    QVERIFY(members.findKey({QStringLiteral("Odd5")}));
    members.cancelRange();
    QVERIFY(members.findKey({QStringLiteral("Third3")}));
    members.deleteRecord();
    // An empty order name goes back to looking records up by id.
    members.setOrder(QString());
    QVERIFY(members.findKey({5}));
    members.deleteRecord();
    // Six records, less Third3 (id 3) and id 5, leaves four.
    QCOMPARE(members.recordCount(), 4);
}

// Dates come straight from the stored characters while walking: whatever
// the other program stored reads as QDate::fromString reads it.
void TestTables::datesReadAsStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("ISO") << "2010-06-01";
    QTest::newRow("no such day") << "2010-02-30";
    QTest::newRow("other separators") << "2010/06/01";
    QTest::newRow("with a time") << "2010-06-01T10:00:00";
    QTest::newRow("short fields") << "2010-6-1";
    QTest::newRow("letters") << "20x0-06-01";
    QTest::newRow("empty") << "";
}

void TestTables::datesReadAsStored()
{
    QFETCH(QString, stored);
    TestEnvironment env;
    addMember(env.database(), 1, QStringLiteral("Adams"));
    // The text is written straight into the table, bypassing Table, so values the Table would
    // never store reach the read.
    const QString error = env.sqlOnTable(
        QStringLiteral("Members"), QStringLiteral("UPDATE Members SET MEM_DATE_JOINED = '%1'").arg(stored));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.first());
    // Each stored text must read exactly as QDate::fromString reads it, an invalid date included.
    QCOMPARE(members.asDate("MEM_DATE_JOINED"), QDate::fromString(stored, Qt::ISODate));
}

// Every day of the years a club's tables hold, and the edges of the
// four-digit years, stored as QDate::toString(Qt::ISODate) writes them.
void TestTables::datesStoredAsIsoText()
{
    for (QDate d(1899, 1, 1); d <= QDate(2100, 12, 31); d = d.addDays(1)) {
        // The first day that differs fails the test, naming that date.
        if (usrIsoDateText(d) != d.toString(Qt::ISODate))
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
    // The edge cases are year 1, year 9999, year 10000, a negative year and a null date. Each must
    // give whatever QDate::toString gives for it.
    for (const QDate& d : {QDate(1, 1, 1), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-1, 6, 1), QDate()})
        QCOMPARE(usrIsoDateText(d), d.toString(Qt::ISODate));
}

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
