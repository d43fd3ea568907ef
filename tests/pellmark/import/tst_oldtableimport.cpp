// Reading the old club's Paradox tables and importing them table by table:
// the small club field by field, ids and counters, the fields one side
// lacks, records skipped with their reasons, damaged and encrypted files
// refused, and the code pages the old tables were written in.

#include "ParadoxFixture.h"
#include "PellError.h"
#include "Schema.h"
#include "Sqlite.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "import/OldTableImport.h"
#include "import/ParadoxTable.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

using SkippedList = std::vector<std::pair<qint64, QString>>;

namespace {

// Imports every readable table found in oldFolder into targetFolder.
std::map<QString, OldTableReport> importFolder(const QString& oldFolder, const QString& targetFolder)
{
    // Each found table is imported into its own file, named by usrTableFileName, under
    // targetFolder, which must end with a separator as freshFolder's folders do. The reports are
    // keyed by table name, so a later file with the same table name would replace the earlier
    // report in the map.
    std::map<QString, OldTableReport> reports;
    for (const OldTableFile& old : usrFindOldTables(oldFolder))
        reports[old.tableName] = usrImportOldTable(old, targetFolder + usrTableFileName(old.tableName));
    return reports;
}

// Picks one table out of the folder's scan by name. The same scan also fills in the record count
// and any problem, so tests that damage a file see the result of that scan.
OldTableFile foundTable(const QString& folder, const QString& tableName)
{
    for (const OldTableFile& old : usrFindOldTables(folder))
        if (old.tableName == tableName)
            return old;
    // When no table of that name is found, the result is a default-constructed OldTableFile.
    return {};
}

// One field of the record whose row id is rowId, read straight from the file.
QVariant storedValue(const QString& path, const QString& table, const QString& field, qint64 rowId)
{
    auto db = SqliteConnection::open(path, false);
    auto select = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(sqlIdentifier(field), sqlIdentifier(table)));
    select.bind(1, rowId);
    // A missing row gives a non-null text, not a null QVariant. A test that expects an empty field
    // therefore fails on the null check rather than mistaking an absent record for a blank one.
    if (!select.step())
        return QStringLiteral("<no record %1>").arg(rowId);
    return select.columnValue(0);
}

// Overwrites bytes in place at a fixed offset, to damage a table written by the fixture. A failed
// check in this helper records the failure and returns from the helper only.
void patchFile(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Paradox header integers are written low byte first. For example, 100000 is 0x000186A0, which
// gives the bytes A0 86 01 00.
QByteArray littleEndian32(quint32 value)
{
    const char bytes[4] = {char(value & 0xff), char(value >> 8 & 0xff), char(value >> 16 & 0xff), char(value >> 24)};
    return QByteArray(bytes, 4);
}

// A members table of three records; the middle one is given by the test.
ParadoxTableContents membersWithMiddle(const QVariant& id, const QVariant& joined)
{
    // Only the middle record varies between cases, so a skipped or refused record is always record
    // 2. Record 3, "Price", shows whether the import went on past it.
    ParadoxTableContents t;
    t.fileName = QStringLiteral("Members.DB");
    t.fields = {{QStringLiteral("MEMBER_ID"), ParadoxFieldType::Long},
                {QStringLiteral("MEM_L_NAME"), ParadoxFieldType::Alpha, 20},
                {QStringLiteral("MEM_DATE_JOINED"), ParadoxFieldType::Date}};
    t.rows = {{1, QStringLiteral("Hughes"), QDate(1998, 5, 1)},
              {id, QStringLiteral("Lefèvre"), joined},
              {3, QStringLiteral("Price"), QDate(2000, 1, 10)}};
    return t;
}

}  // namespace

// initTestCase runs once before every other slot and imports the whole small club into
// m_importFolder. Tests that only read share that import through m_reports and the imported files.
// Tests that damage or build their own tables work in a folder from freshFolder.
class TestOldTableImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void findsTheOldTables();
    void smallClubFieldByField_data();
    void smallClubFieldByField();
    void reportsFieldsEachSideLacks();
    void keepsIdsAndContinuesTheCounter();
    void skipsRecordsItCannotTake_data();
    void skipsRecordsItCannotTake();
    void refusesRecordsThatCannotBeRight_data();
    void refusesRecordsThatCannotBeRight();
    void skipsRecordsWithDamagedMemos_data();
    void skipsRecordsWithDamagedMemos();
    void refusesDamagedAndEncryptedFiles_data();
    void refusesDamagedAndEncryptedFiles();
    void refusesATargetItCannotWrite();
    void readsTheTablesCodePage_data();
    void readsTheTablesCodePage();
    void readerGivesTypedValues();

private:
    // Owns the root and data folders and the database that Table uses. It lives for the whole test
    // case.
    std::unique_ptr<TestEnvironment> m_env;
    QString m_oldFolder;     // the small club as the old program left it
    QString m_importFolder;  // the small club imported
    // Filled once by initTestCase and only read afterwards by findsTheOldTables and
    // reportsFieldsEachSideLacks.
    std::map<QString, OldTableReport> m_reports;
    QString m_scratch;       // a fresh folder for each test that writes its own tables

    QString freshFolder(const QString& name);
};

QString TestOldTableImport::freshFolder(const QString& name)
{
    // The trailing separator lets callers append file names directly. Removing the folder first
    // means a later test that reuses a name never sees the tables an earlier test wrote there.
    const QString folder = m_env->root() + name + QLatin1Char('/');
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

void TestOldTableImport::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_oldFolder = freshFolder(QStringLiteral("old"));
    m_importFolder = freshFolder(QStringLiteral("imported"));
    writeSmallOldClub(m_oldFolder);
    // Every table in the old folder is imported here, so a table that failed would throw out of
    // initTestCase and stop the whole test case.
    m_reports = importFolder(m_oldFolder, m_importFolder);
}

void TestOldTableImport::findsTheOldTables()
{
    QStringList found;
    for (const OldTableFile& old : usrFindOldTables(m_oldFolder)) {
        // Each entry reads "table file count", for example "ShrHist ShrHist.DB 7". A non-empty
        // problem would mean the scan found the small club's own files damaged.
        found << QStringLiteral("%1 %2 %3").arg(old.tableName, QFileInfo(old.dbPath).fileName()).arg(old.recordCount);
        QCOMPARE(old.problem, QString());
    }
    // In the order of the table list; the work tables and gains are not there.
    QCOMPARE(found, QStringList({"Globals Globals.DB 1", "Members Members.DB 3", "Shares SHARES.DB 2",
                                 "ShrHist ShrHist.DB 7", "HkpAcct HkpAcct.DB 4", "HkpAdmin HkpAdmin.DB 2",
                                 "CompMem CompMem.DB 2", "CompShr CompShr.DB 2"}));
    // For every table of the undamaged club, all records read must be imported and none skipped.
    for (const auto& [name, report] : m_reports) {
        QCOMPARE(report.tableName, name);
        QCOMPARE(report.imported, report.read);
        QVERIFY2(report.skipped.empty(), qPrintable(name));
    }
    QCOMPARE(m_reports.at(QStringLiteral("ShrHist")).read, 7LL);
}

void TestOldTableImport::smallClubFieldByField_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("rowId");
    QTest::addColumn<QString>("field");
    // rowId is the SQLite rowid, and that rowid follows the kept old key rather than the record's
    // position. So Members uses row 5 although the table holds three records, and ShrHist uses
    // rows up to 8 for seven records.
    QTest::addColumn<QString>("expected");  // as text; a null text: the field is empty

    QTest::newRow("club name é") << "Globals" << 1LL << "G_CLUB_NAME" << "Société Investment Club";
    QTest::newRow("tax period start") << "Globals" << 1LL << "G_TAX_YEAR_START" << "2005-04-06";
    QTest::newRow("tax period end") << "Globals" << 1LL << "G_TAX_YEAR_END" << "2006-04-05";
    QTest::newRow("short integer") << "Globals" << 1LL << "G_ALLOC_MONTH_LAST" << "3";
    QTest::newRow("number") << "Globals" << 1LL << "G_BANK_CASH" << "1234.56";
    QTest::newRow("blank number") << "Globals" << 1LL << "G_OTHER_CASH" << QString();
    QTest::newRow("member name è") << "Members" << 2LL << "MEM_L_NAME" << "Lefèvre";
    QTest::newRow("memo in the blob file")
        << "Members" << 2LL << "MEM_ADDRESS" << "12 Rue de l'Église\r\nBishop's Stortford\r\nHerts CM23 2AB";
    QTest::newRow("memo in the record") << "Members" << 1LL << "MEM_NOTES" << "Treasurer";
    QTest::newRow("blank memo") << "Members" << 1LL << "MEM_ADDRESS" << QString();
    QTest::newRow("logical true") << "Members" << 5LL << "MEM_LEFT" << "1";
    QTest::newRow("logical false") << "Members" << 1LL << "MEM_LEFT" << "0";
    QTest::newRow("date left") << "Members" << 5LL << "MEM_DATE_LEFT" << "2005-12-31";
    QTest::newRow("blank date") << "Members" << 1LL << "MEM_DATE_LEFT" << QString();
    QTest::newRow("share title £ é") << "Shares" << 1LL << "SHR_NAME" << "Crédit Foncier £ Bond";
    QTest::newRow("long integer") << "Shares" << 3LL << "SHR_TOT_NUM_HELD" << "500";
    QTest::newRow("share memo") << "Shares" << 1LL << "SHR_NOTES"
                                << "Bought on the broker's advice; review in the spring.";
    QTest::newRow("purchase") << "ShrHist" << 1LL << "SHH_TRANS_TYPE" << "P";
    QTest::newRow("sale") << "ShrHist" << 2LL << "SHH_SALE_SHARE_PRICE" << "260";
    QTest::newRow("formatted memo") << "ShrHist" << 2LL << "SHH_NOTES"
                                    << "Sold to meet a withdrawal; the broker charged £12.50.";
    QTest::newRow("dividend tax credit") << "ShrHist" << 3LL << "SHH_DIV_TAX_CREDIT" << "5.03";
    QTest::newRow("consolidation") << "ShrHist" << 6LL << "SHH_TRANS_TYPE" << "C";
    QTest::newRow("reorganisation cost") << "ShrHist" << 7LL << "SHH_TOT_COST" << "-50";
    QTest::newRow("bonus") << "ShrHist" << 8LL << "SHH_TRANS_TYPE" << "B";
    QTest::newRow("transaction date") << "ShrHist" << 4LL << "SHH_TRANS_DATE" << "2005-03-15";
    QTest::newRow("ledger title £") << "HkpAcct" << 4LL << "HKP_TITLE" << "Dividend £45.25";
    QTest::newRow("currency") << "HkpAcct" << 4LL << "HKP_AMOUNT" << "45.25";
    QTest::newRow("ledger type") << "HkpAcct" << 2LL << "HKP_TYPE" << "EP";
    QTest::newRow("admin currency") << "HkpAdmin" << 2LL << "HKAD_EXP_POSTPHONE" << "3.2";
    QTest::newRow("entrant") << "CompMem" << 2LL << "CE_MEM_NAME" << "Lefèvre, René";
    QTest::newRow("competition price") << "CompShr" << 3LL << "CS_PRICE_01" << "372.25";
    QTest::newRow("scrip applied") << "CompShr" << 3LL << "CS_SCRIP_APPLIED" << "1";
}

void TestOldTableImport::smallClubFieldByField()
{
    QFETCH(QString, table);
    QFETCH(qint64, rowId);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const QVariant value = storedValue(m_importFolder + usrTableFileName(table), table, field, rowId);
    // A null QVariant converts to an empty string, so without this check a blank field and an
    // empty text would compare equal.
    QCOMPARE(value.isNull(), expected.isNull());
    QCOMPARE(value.toString(), expected);
}

// The two lists are each compared as a whole, so a field that turns up on the wrong side also
// fails the test.
void TestOldTableImport::reportsFieldsEachSideLacks()
{
    // The old admin ledger's cheque number has no place here; the old
    // Shares table had no mid-price adjustment, which arrives empty.
    QCOMPARE(m_reports.at(QStringLiteral("HkpAdmin")).fieldsNotInSchema, QStringList{"HKAD_CHEQUE_NO"});
    QCOMPARE(m_reports.at(QStringLiteral("HkpAdmin")).schemaFieldsMissing, QStringList());
    QCOMPARE(m_reports.at(QStringLiteral("Shares")).schemaFieldsMissing, QStringList{"SHR_MID_PRICE_ADJ"});
    QCOMPARE(m_reports.at(QStringLiteral("Shares")).fieldsNotInSchema, QStringList());
    QCOMPARE(m_reports.at(QStringLiteral("Members")).fieldsNotInSchema, QStringList());
    QCOMPARE(m_reports.at(QStringLiteral("Members")).schemaFieldsMissing, QStringList());
    // A schema field the old table lacked exists in the new file but stays null in every imported
    // record; row 1 is checked.
    QVERIFY(storedValue(m_importFolder + QStringLiteral("Shares.db"), "Shares", "SHR_MID_PRICE_ADJ", 1).isNull());
}

void TestOldTableImport::keepsIdsAndContinuesTheCounter()
{
    // Imported into the data folder, so the program's own table layer adds
    // the next records.
    const QString data = m_env->dataFolder();
    // Importing into the data folder puts these tables where m_env->database() opens them. Table
    // then sees the imported ids and counter.
    for (const char* name : {"ShrHist", "Members", "CompMem"})
        usrImportOldTable(foundTable(m_oldFolder, QLatin1String(name)), data + usrTableFileName(QLatin1String(name)));

    Table history(m_env->database(), QStringLiteral("ShrHist"));
    QList<qint64> ids;
    for (bool more = history.first(); more; more = history.next())
        ids << history.asInt("SHH_UNIQUE_ID");
    // The scan order of Table is not relied on. The ids are sorted before comparing, and the gap
    // at 5 and the absence of 9 show that old ids are kept, not renumbered.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<qint64>{1, 2, 3, 4, 6, 7, 8}));
    // The old counter stood at 9 (id 9 was given and deleted): the next is 10.
    history.insert();
    history.setValue("SHH_SHARE_ID", 1);
    history.setValue("SHH_TRANS_TYPE", QStringLiteral("D"));
    history.post();
    // The new id comes from the imported counter (9, so 10), not from the largest kept id (8). If
    // the counter were taken from the ids, this record would get 9, the id that was given and
    // deleted.
    QCOMPARE(history.asInt("SHH_UNIQUE_ID"), 10LL);

    // The competition's counter stood at its largest id.
    Table entrants(m_env->database(), QStringLiteral("CompMem"));
    entrants.insert();
    entrants.setValue("CE_MEM_NAME", QStringLiteral("Price, Tom"));
    entrants.post();
    // CompMem holds ids 1 and 2 with its counter at 2, so the first record added through Table
    // gets 3.
    QCOMPARE(entrants.asInt("CE_ID"), 3LL);

    // Member ids, which the settings file's "MEMBER_n" sections name, are kept.
    Table members(m_env->database(), QStringLiteral("Members"));
    // In the small club, id 5 is Price. This differs from membersWithMiddle, where Price is record
    // 3.
    QVERIFY(members.findKey({5}));
    QCOMPARE(members.asString("MEM_L_NAME"), QStringLiteral("Price"));
}

// Each case makes record 2 unusable in a way that affects only that record, so the other two must
// still arrive.
void TestOldTableImport::skipsRecordsItCannotTake_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QVariant>("joined");
    QTest::addColumn<QString>("reason");

    QTest::newRow("date before day one") << QVariant(2) << QVariant(qint64(0))
                                         << "field \"MEM_DATE_JOINED\": the date does not convert (day number 0)";
    QTest::newRow("date after 9999") << QVariant(2) << QVariant(qint64(3652060))
                                     << "field \"MEM_DATE_JOINED\": the date does not convert (day number 3652060)";
    QTest::newRow("duplicate key") << QVariant(1) << QVariant(QDate(1999, 9, 14))
                                   << "a duplicate key: \"MEMBER_ID\" 1 is already taken";
    QTest::newRow("empty key") << QVariant() << QVariant(QDate(1999, 9, 14))
                               << "the key field \"MEMBER_ID\" is empty";
}

void TestOldTableImport::skipsRecordsItCannotTake()
{
    QFETCH(QVariant, id);
    QFETCH(QVariant, joined);
    QFETCH(QString, reason);
    const QString folder = freshFolder(QStringLiteral("skips"));
    writeParadoxTable(folder, membersWithMiddle(id, joined));

    QList<QPair<qint64, qint64>> progress;
    // The callback gets records done and total records. For three records, the expected list below
    // shows that it is called only at the start (0 of 3) and at the end (3 of 3), not once per
    // record.
    const OldTableReport report = usrImportOldTable(foundTable(folder, "Members"), folder + "Members.db",
                                                    [&](qint64 done, qint64 total) { progress.append({done, total}); });
    QCOMPARE(report.read, 3LL);
    QCOMPARE(report.imported, 2LL);
    QCOMPARE(report.skipped, (SkippedList{{2, reason}}));
    // This list is exact, so adding a call per record would change it and fail the test.
    QCOMPARE(progress, (QList<QPair<qint64, qint64>>{{0, 3}, {3, 3}}));
    // Record 3 is stored at rowid 3, after the skipped record 2.
    QCOMPARE(storedValue(folder + "Members.db", "Members", "MEM_L_NAME", 3).toString(), QStringLiteral("Price"));
}

// Unlike the skipped cases, these values are read as proof that the bytes themselves are damaged,
// so the whole table must be refused.
void TestOldTableImport::refusesRecordsThatCannotBeRight_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QVariant>("joined");
    QTest::addColumn<QString>("reason");
    QTest::newRow("negative key") << QVariant(-7) << QVariant(QDate(1999, 9, 14))
                                  << "the key field \"MEMBER_ID\" holds -7";
    QTest::newRow("date no club lived in") << QVariant(2) << QVariant(QDate(1066, 10, 14))
                                           << "field \"MEM_DATE_JOINED\" holds the date 1066-10-14";
}

// A record no club could hold is read from damaged bytes: the table is
// refused whole rather than brought in with it or without it.
void TestOldTableImport::refusesRecordsThatCannotBeRight()
{
    QFETCH(QVariant, id);
    QFETCH(QVariant, joined);
    QFETCH(QString, reason);
    const QString folder = freshFolder(QStringLiteral("insane"));
    writeParadoxTable(folder, membersWithMiddle(id, joined));
    // Any return from the import is a failure. Only a PellError whose message names record 2 and
    // the reason passes.
    try {
        usrImportOldTable(foundTable(folder, "Members"), folder + "Members.db");
        QFAIL("the table was imported");
    } catch (const PellError& e) {
        QCOMPARE(e.message(), QStringLiteral("Table \"Members\": record 2 cannot be right (%1): the file is damaged, and "
                                             "none of its records can be trusted. Import from an undamaged copy of the "
                                             "old club.")
                                  .arg(reason));
    }
}

// Both cases damage the only memo in Members.MB, René's address, so only record 2 should be
// skipped.
void TestOldTableImport::skipsRecordsWithDamagedMemos_data()
{
    QTest::addColumn<qint64>("mbSize");       // the memo file cut to this size; -1: left whole
    QTest::addColumn<QByteArray>("blockType");  // written over the memo block's type; empty: left
    QTest::addColumn<QString>("problem");

    // One byte written at offset 4096 replaces the type of the first block after the 4096-byte
    // header block, so the record's memo no longer points at a memo block.
    QTest::newRow("block type overwritten") << qint64(-1) << QByteArray(1, '\x07') << "has no memo";
    // Cutting the file to 4096 bytes leaves only the header block, so the memo block the record
    // points to lies past the end.
    QTest::newRow("memo file cut short") << qint64(4096) << QByteArray() << "lies outside the memo file";
}

void TestOldTableImport::skipsRecordsWithDamagedMemos()
{
    QFETCH(qint64, mbSize);
    QFETCH(QByteArray, blockType);
    QFETCH(QString, problem);
    const QString folder = freshFolder(QStringLiteral("memos"));
    writeSmallOldClub(folder);
    // René's address is the only memo long enough for the blob file; its
    // block is the first after the file's header block.
    if (!blockType.isEmpty())
        patchFile(folder + "Members.MB", 4096, blockType);
    // The type patch comes before the resize. A case with both set would write into the block
    // before cutting it off.
    if (mbSize >= 0)
        QVERIFY(QFile::resize(folder + "Members.MB", mbSize));

    const OldTableReport report = usrImportOldTable(foundTable(folder, "Members"), folder + "Members.db");
    QCOMPARE(report.imported, 2LL);
    // Records 1 and 3 keep their in-record memos and arrive. Only the record whose memo sits in
    // the damaged block is skipped.
    QCOMPARE(report.skipped.size(), size_t(1));
    QCOMPARE(report.skipped.front().first, 2LL);
    const QString reason = report.skipped.front().second;
    QVERIFY2(reason.startsWith("field \"MEM_ADDRESS\": a damaged block: ") && reason.contains(problem),
             qPrintable(reason));
}

// The damage text is "how:amount" or "how:offset:value". The test slot splits it on ':' and
// applies it to the freshly written small club before scanning.
void TestOldTableImport::refusesDamagedAndEncryptedFiles_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");  // the part of the message after the file's name

    // 60 bytes cannot hold the header's fixed part, while 100 bytes holds enough to read the
    // header size of 2048 but not the whole header.
    QTest::newRow("not even a header") << "Members" << "cut:60" << "is damaged: it is too short to hold a table header";
    // With 2100 and 2050 bytes, the header is whole but the one data block starting at 2048 is
    // cut. 2050 leaves only two bytes of the block header.
    QTest::newRow("header cut short") << "Members" << "cut:100"
                                      << "is damaged: its header claims 2048 bytes of a file of 100";
    QTest::newRow("blocks cut off") << "Members" << "cut:2100"
                                    << "is damaged: its header counts 1 data blocks, but the file holds 0 (it may have "
                                       "been cut short)";
    // pxlib reads the first block's header past the end and frees its block
    // list twice.
    QTest::newRow("cut in a block header") << "Members" << "cut:2050"
                                           << "is damaged: its header counts 1 data blocks, but the file holds 0 (it may "
                                              "have been cut short)";
    // Patching the 32-bit value at offset 0x06 is what makes the header count 100000, as the
    // expected message shows. The blocks still hold the 3 records that were written.
    QTest::newRow("record count overwritten") << "Members" << "count:100000"
                                              << "is damaged: its data blocks hold 3 records, but its header counts 100000";
    // The first data block starts right after the 2048-byte header: its
    // next block (2 bytes), previous block (2) and the offset of its last
    // record (2; records of 261 bytes here, three in the block).
    QTest::newRow("block pointing to itself") << "Members" << "block:2048:1"
                                              << "is damaged: its data blocks point round in a circle (block 1 comes again)";
    // The next-block pointer at 2048 is set to 1 (the block itself) or to 40 (past the single
    // block). Each must be caught rather than followed.
    QTest::newRow("block pointing past the file") << "Members" << "block:2048:40"
                                                  << "is damaged: data block 1 points to block 40 of 1";
    // With three 261-byte records, the last record's offset is 522. Writing 783 (3 × 261) makes
    // the block claim a fourth record, so the block's count disagrees with the header's 3.
    QTest::newRow("block header miscounting") << "Members" << "block:2052:783"
                                              << "is damaged: its data blocks hold 4 records, but its header counts 3";
    // The claimed bytes are the written offset plus one record: 333 + 261 = 594, which is not a
    // whole number of 261-byte records. Likewise 16182 + 261 = 16443 runs past the end of the
    // block.
    QTest::newRow("block header garbage") << "Members" << "block:2052:333"
                                          << "is damaged: the header of data block 1 is damaged (it claims 594 bytes "
                                             "of records)";
    QTest::newRow("block header past the block") << "Members" << "block:2052:16182"
                                                 << "is damaged: the header of data block 1 is damaged (it claims 16443 "
                                                    "bytes of records)";
    // The byte at offset 0x79 is what the expected message reports as the size of MEMBER_ID.
    QTest::newRow("field size overwritten") << "Members" << "fieldsize:200"
                                            << "is damaged: field \"MEMBER_ID\" has the impossible size 200";
    QTest::newRow("memo file missing") << "Members" << "nomemo"
                                       << "has memo fields, but its \".MB\" file is missing";
    // These two cases replace HkpAcct.DB itself: once with a file made by the program's own
    // ClubDatabase, once with a Paradox table written under a password.
    QTest::newRow("one of our own tables") << "HkpAcct" << "sqlite" << "is not a Paradox table (file type 116)";
    QTest::newRow("encrypted") << "HkpAcct" << "password" << "is encrypted with a password and cannot be read";
}

// For each kind of damage, the scan must report the problem without throwing, and the import must
// then throw with the same text prefixed by the table name.
void TestOldTableImport::refusesDamagedAndEncryptedFiles()
{
    QFETCH(QString, table);
    QFETCH(QString, damage);
    QFETCH(QString, message);
    const QString folder = freshFolder(QStringLiteral("refused"));
    writeSmallOldClub(folder);
    const QString path = folder + table + ".DB";
    // Sections are counted from 0. For "block:2052:333", how is "block", amount is 2052 and the
    // value below is 333.
    const QString how = damage.section(':', 0, 0);
    const qint64 amount = damage.section(':', 1, 1).toLongLong();
    if (how == "cut") {
        QVERIFY(QFile::resize(path, amount));
    } else if (how == "count") {
        // The count is written as four little-endian bytes, so 100000 fills the whole 32-bit
        // field.
        patchFile(path, 0x06, littleEndian32(amount));
    } else if (how == "block") {
        // The third section onwards is the value. It is written as two bytes, low first: 16182 is
        // 0x3F36, which gives 0x36 then 0x3F.
        const quint32 value = damage.section(':', 2).toUInt();
        patchFile(path, amount, QByteArray(1, char(value & 0xff)) + char(value >> 8));
    } else if (how == "fieldsize") {
        patchFile(path, 0x79, QByteArray(1, char(amount)));
    } else if (how == "nomemo") {
        QVERIFY(QFile::remove(folder + table + ".MB"));
    } else if (how == "sqlite") {
        QVERIFY(QFile::remove(path));
        // The .DB path now holds a file built from the schema definition of HkpAcct instead of a
        // Paradox table.
        ClubDatabase::createTableFile(*findTableDef(table), path);
    } else if (how == "password") {
        ParadoxTableContents locked;
        locked.fileName = table + ".DB";
        locked.fields = {{"HKP_ID", ParadoxFieldType::Long}, {"HKP_TITLE", ParadoxFieldType::Alpha, 40}};
        locked.rows = {{1, QStringLiteral("Start balance")}};
        locked.password = QStringLiteral("club");
        writeParadoxTable(folder, locked);
    }

    // The scan must still list the damaged file under its own path, with the problem filled in,
    // rather than drop it.
    const OldTableFile found = foundTable(folder, table);
    QCOMPARE(found.dbPath, path);
    const QString expected = QStringLiteral("\"%1\" %2").arg(path, message);
    QVERIFY2(found.problem.contains(expected), qPrintable(found.problem));
    // The import target is a separate file, so that the import writes there rather than into the
    // damaged .DB file.
    const QString target = folder + "imported.db";
    try {
        usrImportOldTable(found, target);
        QFAIL("the table was imported");
    } catch (const PellError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Table \"%1\": ").arg(table)), qPrintable(e.message()));
        QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
    }
}

void TestOldTableImport::refusesATargetItCannotWrite()
{
    // The folder does not exist, so the target cannot be created.
    const QString target = m_env->root() + "no such folder/Members.db";
    try {
        usrImportOldTable(foundTable(m_oldFolder, "Members"), target);
        QFAIL("the table was imported");
    } catch (const PellError& e) {
        // The file is built under a temporary name beside the target.
        QVERIFY2(e.message().startsWith(QStringLiteral("Table \"Members\": Cannot open \"%1").arg(target)),
                 qPrintable(e.message()));
    }
}

// The same text with é and £ is written in each code page, so a wrong decoding shows up as
// different characters.
void TestOldTableImport::readsTheTablesCodePage_data()
{
    QTest::addColumn<int>("codePage");
    QTest::newRow("Windows 1252") << 1252;
    QTest::newRow("DOS 850") << 850;
    QTest::newRow("DOS 437") << 437;
}

void TestOldTableImport::readsTheTablesCodePage()
{
    QFETCH(int, codePage);
    const QString folder = freshFolder(QStringLiteral("codepage"));
    ParadoxTableContents shares;
    shares.fileName = QStringLiteral("Shares.DB");
    shares.codePage = codePage;
    shares.fields = {{"SHR_ID", ParadoxFieldType::Long}, {"SHR_NAME", ParadoxFieldType::Alpha, 40}, {"SHR_NOTES", ParadoxFieldType::Memo}};
    shares.rows = {{1, QStringLiteral("Café £5 Holdings"), QStringLiteral("Bought at £2.45; the café chain's own note.")}};
    writeParadoxTable(folder, shares);

    // The reader takes the code page from the table's header, not from any setting, and the import
    // decodes both the alpha field and the memo with it.
    QCOMPARE(ParadoxTable(folder + "Shares.DB").codePage(), codePage);
    usrImportOldTable(foundTable(folder, "Shares"), folder + "Shares.db");
    QCOMPARE(storedValue(folder + "Shares.db", "Shares", "SHR_NAME", 1).toString(), QStringLiteral("Café £5 Holdings"));
    QCOMPARE(storedValue(folder + "Shares.db", "Shares", "SHR_NOTES", 1).toString(),
             QStringLiteral("Bought at £2.45; the café chain's own note."));
}

// Builds one field of each type the fixture writes, then checks the field layout, the header
// values and the decoded record values straight from the reader, without importing.
void TestOldTableImport::readerGivesTypedValues()
{
    const QString folder = freshFolder(QStringLiteral("types"));
    ParadoxTableContents all;
    all.fileName = QStringLiteral("every.db");
    all.fields = {{"ID", ParadoxFieldType::AutoInc},       {"NAME", ParadoxFieldType::Alpha, 12}, {"WHEN", ParadoxFieldType::Date},
                  {"SMALL", ParadoxFieldType::Short},      {"WHOLE", ParadoxFieldType::Long},     {"PRICE", ParadoxFieldType::Currency},
                  {"RATIO", ParadoxFieldType::Number},     {"FLAG", ParadoxFieldType::Logical},   {"NOTE", ParadoxFieldType::Memo, 4},
                  {"TEXT", ParadoxFieldType::FmtMemo, 20}};
    all.rows = {{7, QStringLiteral("Élan"), QDate(1, 1, 1), -12, -70000, 12.5, -0.125, false,
                 QStringLiteral("a note longer than four bytes"), QStringLiteral("in the record")},
                {8, {}, {}, {}, {}, {}, {}, {}, {}, {}}};
    // Set apart from the ids 7 and 8 written, so the header counter is shown to be read rather
    // than worked out from the records.
    all.autoIncCounter = 11;
    writeParadoxTable(folder, all);

    ParadoxTable table(folder + "every.db");
    QStringList fields;
    for (const ParadoxField& f : table.fields())
        fields << QStringLiteral("%1 %2 %3 %4").arg(f.name).arg(int(f.type)).arg(f.size).arg(f.offset);
    // Offsets are the running sum of the sizes: 0+4=4, 4+12=16, 16+4=20, 20+2=22, 22+4=26,
    // 26+8=34, 34+8=42, 42+1=43, 43+14=57. The two memo fields are 10 bytes longer than the sizes
    // given (4 becomes 14, 20 becomes 30).
    QCOMPARE(fields, QStringList({"ID 22 4 0", "NAME 1 12 4", "WHEN 2 4 16", "SMALL 3 2 20", "WHOLE 4 4 22",
                                  "PRICE 5 8 26", "RATIO 6 8 34", "FLAG 9 1 42", "NOTE 12 14 43", "TEXT 14 30 57"}));
    QCOMPARE(table.recordCount(), 2LL);
    QCOMPARE(table.autoIncCounter(), 11LL);
    QCOMPARE(table.codePage(), 1252);
    QVERIFY(!table.isEncrypted());

    QVariantList values;
    // Integer fields come back as qint64, date fields as QDate, and currency and number fields as
    // doubles. The note longer than its four in-record bytes is read back whole.
    table.readRecord(0, values);
    QCOMPARE(values, (QVariantList{qint64(7), QStringLiteral("Élan"), QDate(1, 1, 1), qint64(-12), qint64(-70000), 12.5,
                                   -0.125, false, QStringLiteral("a note longer than four bytes"),
                                   QStringLiteral("in the record")}));
    // Every field of record 8 except the id was left blank and must read as null, not as zero,
    // false or an empty text.
    table.readRecord(1, values);
    QCOMPARE(values.size(), 10);
    QCOMPARE(values.front(), QVariant(qint64(8)));
    for (int i = 1; i < values.size(); ++i)
        QVERIFY2(values[i].isNull(), qPrintable(table.fields()[i].name));
    // Record numbers start at 0, so 2 is one past the last record and must throw.
    QVERIFY_THROWS_EXCEPTION(PellError, table.readRecord(2, values));
}

QTEST_GUILESS_MAIN(TestOldTableImport)
#include "tst_oldtableimport.moc"
