// The table check: a clean club, an index out of step with its table
// (regenerated), a damaged table page (rebuilt, the damaged file kept), a
// file that is not a database (level 4 stops the run), open tables, the
// version comparison and the Debug menu's inverted question.

#include "ClubDatabase.h"
#include "RecordingMessenger.h"
#include "Schema.h"
#include "Sqlite.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "utilities/BackupSession.h"
#include "utilities/TableCheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using Answer = Messenger::Answer;

namespace {

// The error/action log's texts, without their date and time.
QStringList logTexts(const QString& dataFolder)
{
    // Keeps the text after the first " : " of each CRLF-separated line and drops lines without
    // one. So "<stamp> : Table integrity checking started." gives "Table integrity checking
    // started.", and a text that itself holds " : " is kept whole.
    QStringList texts;
    const QString log = QString::fromUtf8(TestEnvironment::readFile(dataFolder + QStringLiteral("Pell32.log")));
    for (const QString& line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(QStringLiteral(" : "));
        if (colon >= 0)
            texts << line.mid(colon + 3);
    }
    return texts;
}

// Opens a connection of its own and returns the first row of SQLite's integrity check, which is
// "ok" for a sound file, or an empty string when no row comes back.
QString integrity(const QString& path)
{
    auto db = SqliteConnection::open(path, false);
    auto check = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    return check.step() ? check.columnText(0) : QString();
}

// Returns the first column of the first row, or -1 when the statement gives no row.
qint64 count(const QString& path, const QString& sql)
{
    auto db = SqliteConnection::open(path, false);
    auto statement = db->prepare(sql);
    return statement.step() ? statement.columnInt(0) : -1;
}

// 2,000 share transactions, spread over many pages.
void fillShareHistory(ClubDatabase& database)
{
    // The recursive CTE counts i from 1 to 2000, so the ids are 1 to 2000 and the share ids cycle
    // through 0 to 19. Each name carries its own number after a long fixed text, which keeps the
    // rows wide enough to need many leaf pages.
    auto db = database.connection(*findTableDef(u"ShrHist"));
    db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO ShrHist (SHH_UNIQUE_ID, SHH_SHARE_ID, SHH_TRANS_DATE, SHH_SHR_NAME, SHH_TRANS_TYPE) "
        "SELECT i, i % 20, '2020-01-01', 'A share with a long enough name ' || i, 'P' FROM n"));
}

// Spoils one leaf page of the table's own records (not its indexes): the
// page-type byte no longer says what the page is.
void damageTablePage(const QString& path, const QString& table)
{
    // Page numbers from dbstat start at 1. The byte offset is therefore (page - 1) * pageSize; for
    // example, page 9 with 4096-byte pages starts at byte 32768.
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        // The scope closes this connection before the file is opened for raw writing below.
        auto db = SqliteConnection::open(path, false);
        // OFFSET 5 picks the table's sixth leaf page in page order, so the table needs at least
        // six leaf pages; the 2,000 wide rows of fillShareHistory supply them. Leaf pages of the
        // table's indexes are left out by the name filter.
        auto leaf = db->prepare(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' "
                                               "ORDER BY pageno LIMIT 1 OFFSET 5"));
        leaf.bind(1, table);
        QVERIFY(leaf.step());
        page = leaf.columnInt(0);
        auto size = db->prepare(QStringLiteral("PRAGMA page_size"));
        QVERIFY(size.step());
        pageSize = size.columnInt(0);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek((page - 1) * pageSize));
    // The 16 bytes overwrite the start of the page, where SQLite keeps the page's header and its
    // type byte.
    QCOMPARE(file.write(QByteArray(16, '\x77')), qint64(16));
}

// Members gains records its index never hears of: the index is made partial
// (never true) while they are added, then put back as it was.
void staleIndex(const QString& path)
{
    // writable_schema lets the stored CREATE text in sqlite_master be edited directly. Each call
    // opens a new connection, so the next open parses the edited text.
    const auto setIndex = [&](const QString& sql) {
        auto db = SqliteConnection::open(path, false);
        db->exec(QStringLiteral("PRAGMA writable_schema = ON"));
        auto update = db->prepare(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = 'IDX_MEM_L_NAME'"));
        update.bind(1, sql);
        update.step();
    };
    const auto original = [&] {
        auto db = SqliteConnection::open(path, false);
        auto statement = db->prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'IDX_MEM_L_NAME'"));
        return statement.step() ? statement.columnText(0) : QString();
    }();
    // With " WHERE 0" the index becomes partial with a condition that is never true, so the two
    // inserts below add no index entries. Restoring the original text makes the index claim every
    // row while holding none for Adams and Brown, which integrity_check then reports.
    setIndex(original + QStringLiteral(" WHERE 0"));
    {
        auto db = SqliteConnection::open(path, false);
        db->exec(QStringLiteral("INSERT INTO Members (MEMBER_ID, MEM_L_NAME) VALUES (1, 'Adams'), (2, 'Brown')"));
    }
    setIndex(original);
}

}  // namespace

class TestTableCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cleanClubIsLeftAlone();
    void staleIndexIsRegenerated();
    void damagedTablePageIsRebuilt();
    void checkAfterBackupOnlyReports_data();
    void checkAfterBackupOnlyReports();
    void fileThatIsNotADatabaseStopsTheRun();
    void openTablesRefuseTheCheck();
    void versionsCompareByFirstCharacter_data();
    void versionsCompareByFirstCharacter();
    void tableRepairAsksTheInvertedQuestion();

private:
    // Held by pointer so that init and cleanup can give each test function a fresh environment.
    std::unique_ptr<TestEnvironment> m_env;
    // The name passed in includes its extension, e.g. "Members.db".
    QString tablePath(const QString& name) const { return m_env->dataFolder() + name; }
};

void TestTableCheck::init()
{
    // Every table of clubSchema is made before each test, so the checks always see the full set of
    // club files.
    m_env = std::make_unique<TestEnvironment>();
    for (const TableDef& table : clubSchema())
        m_env->database().ensureTable(table);
}

void TestTableCheck::cleanup()
{
    m_env.reset();
}

void TestTableCheck::cleanClubIsLeftAlone()
{
    // The many-page table gives the check real work to do, and the byte-for-byte comparison at the
    // end shows that a sound table is not rewritten.
    fillShareHistory(m_env->database());
    const QByteArray before = TestEnvironment::readFile(tablePath(QStringLiteral("ShrHist.db")));
    RecordingMessenger messenger;
    usrCheckTables(m_env->database());
    QCOMPARE(messenger.texts(), QStringList());
    QCOMPARE(logTexts(m_env->dataFolder()), (QStringList{QStringLiteral("Table integrity checking started."),
                                                         QStringLiteral("Table integrity checking finished.")}));
    QCOMPARE(TestEnvironment::readFile(tablePath(QStringLiteral("ShrHist.db"))), before);
}

void TestTableCheck::staleIndexIsRegenerated()
{
    // The database's own connections are closed before the file is edited through separate ones.
    m_env->database().closeConnections();
    staleIndex(tablePath(QStringLiteral("Members.db")));
    QVERIFY(integrity(tablePath(QStringLiteral("Members.db"))) != QLatin1String("ok"));

    RecordingMessenger messenger;
    usrCheckTables(m_env->database());
    QCOMPARE(messenger.texts(), QStringList());
    QCOMPARE(logTexts(m_env->dataFolder()),
             (QStringList{QStringLiteral("Table integrity checking started."),
                          QStringLiteral("Members.db index(es) out of date - regenerating."),
                          QStringLiteral("Members.db index(es) regenerated."),
                          QStringLiteral("Table integrity checking finished.")}));
    QCOMPARE(integrity(tablePath(QStringLiteral("Members.db"))), QStringLiteral("ok"));
    // INDEXED BY forces the query through IDX_MEM_L_NAME. A count of 2 shows the regenerated index
    // now holds both rows that the stale one lacked.
    QCOMPARE(count(tablePath(QStringLiteral("Members.db")),
                   QStringLiteral("SELECT count(*) FROM Members INDEXED BY IDX_MEM_L_NAME WHERE MEM_L_NAME > ''")),
             qint64(2));
    // No "~" copy of Members.db remains after the index is regenerated.
    QVERIFY(!QFileInfo::exists(tablePath(QStringLiteral("~Members.db"))));
}

void TestTableCheck::damagedTablePageIsRebuilt()
{
    fillShareHistory(m_env->database());
    m_env->database().closeConnections();
    damageTablePage(tablePath(QStringLiteral("ShrHist.db")), QStringLiteral("ShrHist"));
    const QByteArray damaged = TestEnvironment::readFile(tablePath(QStringLiteral("ShrHist.db")));

    RecordingMessenger messenger;
    usrCheckTables(m_env->database());
    const QStringList log = logTexts(m_env->dataFolder());
    QVERIFY(log.contains(QStringLiteral("Table : ShrHist.db - error level = 3 rebuilt.")));
    QCOMPARE(log.last(), QStringLiteral("Table integrity checking finished."));

    const QString path = tablePath(QStringLiteral("ShrHist.db"));
    QCOMPARE(integrity(path), QStringLiteral("ok"));
    // The records on the damaged page are lost; those before and after it
    // are kept with their ids.
    const qint64 kept = count(path, QStringLiteral("SELECT count(*) FROM ShrHist"));
    // Only the damaged page's records are expected to be lost: some fall out, and most of the
    // 2,000 remain.
    QVERIFY(kept > 1500 && kept < 2000);
    QCOMPARE(count(path, QStringLiteral("SELECT count(*) FROM ShrHist WHERE SHH_UNIQUE_ID IN (1, 2000)")), qint64(2));
    // The damaged file is kept under the moment's name, and the treasurer
    // is told how many records are missing and where it is.
    const QString damagedFolder = tablePath(QStringLiteral("Damaged/"));
    const QStringList copies = QDir(damagedFolder).entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    // The kept copy is named after the table plus a date and a six-digit time, as in
    // "ShrHist-YYYY-MM-DD-HHMMSS.db".
    QVERIFY2(QRegularExpression(QStringLiteral("^ShrHist-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.db$")).match(copies.first()).hasMatch(),
             qPrintable(copies.first()));
    // The kept copy is byte-identical to the damaged file as it was before the check.
    QCOMPARE(TestEnvironment::readFile(damagedFolder + copies.first()), damaged);
    // The missing count is 2000 - kept; for example, kept = 1900 gives "100 of its 2,000 records".
    QCOMPARE(messenger.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("ShrHist.db was damaged: %1 of its 2,000 records could not be read and are not in "
                                        "the repaired table.\r\nThe damaged copy is kept as \"%2\" until you remove it.\r\n\r\n"
                                        "Please check the missing records against your paperwork and make a new backup of "
                                        "your data.")
                             .arg(2000 - kept)
                             .arg(damagedFolder + copies.first())});
    // A second check finds it sound and leaves the kept copy alone.
    messenger.clear();
    usrCheckTables(m_env->database());
    QCOMPARE(messenger.texts(), QStringList());
    QCOMPARE(QDir(damagedFolder).entryList(QDir::Files), copies);
}

// Each row names how the club is damaged and the line that the backup's warning is expected to
// list for it: level 3 for a damaged page, level 1 for a stale index.
void TestTableCheck::checkAfterBackupOnlyReports_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("report");
    QTest::newRow("damaged page") << "page" << "ShrHist.db (error level 3)";
    QTest::newRow("stale index") << "index" << "Members.db (error level 1)";
}

// The check a backup ends with names what it found and changes nothing: the
// table as it is, and a damaged copy an earlier repair kept, both stay.
void TestTableCheck::checkAfterBackupOnlyReports()
{
    QFETCH(QString, damage);
    QFETCH(QString, report);
    fillShareHistory(m_env->database());
    m_env->database().closeConnections();
    if (damage == QLatin1String("page"))
        damageTablePage(tablePath(QStringLiteral("ShrHist.db")), QStringLiteral("ShrHist"));
    else
        staleIndex(tablePath(QStringLiteral("Members.db")));
    // The "~ShrHist.db" file matches "*.db", so it is in the before map and must come through the
    // backup unchanged like every table.
    QFile earlierCopy(tablePath(QStringLiteral("~ShrHist.db")));
    QVERIFY(earlierCopy.open(QIODevice::WriteOnly));
    earlierCopy.write("the only copy of a table an earlier check could not read whole");
    earlierCopy.close();
    QMap<QString, QByteArray> before;
    for (const QString& name : QDir(m_env->dataFolder()).entryList({QStringLiteral("*.db")}, QDir::Files))
        before.insert(name, TestEnvironment::readFile(tablePath(name)));

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});  // "Backup database to club.zip ?"
    BackupSession backup(m_env->database(), BackupMode::Backup);
    backup.setTaxUtilityProbe([] { return false; });
    // open must succeed before the file is chosen and run is called.
    QVERIFY(backup.open());
    backup.setChosenFile(m_env->root() + QStringLiteral("club.zip"));
    backup.run();

    QCOMPARE(messenger.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("The data check found damaged tables:\r\n  %1\r\n\r\nNothing has been changed. Keep "
                                        "this backup and your earlier ones; Table Repair can rebuild the damaged tables.")
                             .arg(report)});
    QMap<QString, QByteArray> after;
    for (const QString& name : QDir(m_env->dataFolder()).entryList({QStringLiteral("*.db")}, QDir::Files))
        after.insert(name, TestEnvironment::readFile(tablePath(name)));
    // Equal key lists mean no .db file was added or removed; the loop then compares each file's
    // bytes.
    QCOMPARE(after.keys(), before.keys());
    for (const QString& name : before.keys())
        QVERIFY2(after.value(name) == before.value(name), qPrintable(name));
    // No "Damaged" folder is made, because this check repairs nothing.
    QVERIFY(!QFileInfo::exists(tablePath(QStringLiteral("Damaged"))));
}

void TestTableCheck::fileThatIsNotADatabaseStopsTheRun()
{
    fillShareHistory(m_env->database());
    m_env->database().closeConnections();
    damageTablePage(tablePath(QStringLiteral("ShrHist.db")), QStringLiteral("ShrHist"));
    {
        QFile members(tablePath(QStringLiteral("Members.db")));
        QVERIFY(members.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text is repeated 40 times so the file is a few kilobytes long, yet it is still not a
        // database.
        members.write(QByteArray("Not a database at all, but long enough to have a header of some kind.").repeated(40));
    }
    RecordingMessenger messenger;
    usrCheckTables(m_env->database());
    QCOMPARE(messenger.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("*************** WARNING ***************\r\n\r\nProgram database is corrupt (Error "
                                        "Level 4).\r\n\r\nPlease restore database from a previous Backup.\r\nIf problem "
                                        "re-occurs, contact technical support")});
    const QStringList log = logTexts(m_env->dataFolder());
    QVERIFY(log.contains(QStringLiteral("Table : Members.db - ERROR LEVEL 4, unable to rebuild.")));
    // ShrHist comes after Members in the list: it is not looked at.
    QVERIFY(!QFileInfo::exists(tablePath(QStringLiteral("~ShrHist.db"))));
    // ShrHist keeps its damaged page because the run stopped before reaching it.
    QVERIFY(integrity(tablePath(QStringLiteral("ShrHist.db"))) != QLatin1String("ok"));
    // The run still logs its finishing line after a level 4 stop.
    QCOMPARE(log.last(), QStringLiteral("Table integrity checking finished."));
}

void TestTableCheck::openTablesRefuseTheCheck()
{
    // The two Table objects stay alive for the whole call. The check logs each open table and
    // declines to run, and nothing is shown to the user.
    RecordingMessenger messenger;
    Table members(m_env->database(), QStringLiteral("Members"));
    Table shares(m_env->database(), QStringLiteral("Shares"));
    usrCheckTables(m_env->database());
    QCOMPARE(logTexts(m_env->dataFolder()),
             (QStringList{QStringLiteral("Open table 'Members' on form 'HOBB'"),
                          QStringLiteral("Open table 'Shares' on form 'HOBB'"),
                          QStringLiteral("Unable to perform TUtility - open tables."),
                          QStringLiteral("Table integrity checking finished.")}));
    QCOMPARE(messenger.texts(), QStringList());
}

// Only the first character of each version is compared: "3.46.0" against "3.40.1" match, "4.0.0"
// does not, and an empty engine version never matches.
void TestTableCheck::versionsCompareByFirstCharacter_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("utility");
    QTest::addColumn<bool>("match");
    QTest::newRow("same") << "3.40.1" << "3.40.1" << true;
    QTest::newRow("same major") << "3.46.0" << "3.40.1" << true;
    QTest::newRow("other major") << "4.0.0" << "3.40.1" << false;
    QTest::newRow("none") << "" << "3.40.1" << false;
}

void TestTableCheck::versionsCompareByFirstCharacter()
{
    QFETCH(QString, engine);
    QFETCH(QString, utility);
    QFETCH(bool, match);
    QCOMPARE(usrTableVersionsMatch(engine, utility), match);
}

void TestTableCheck::tableRepairAsksTheInvertedQuestion()
{
    RecordingMessenger messenger;
    // Answers are used in order. Yes to "Cancel?" stops the first call before anything is logged,
    // and No lets the second call run the full check.
    messenger.answer({Answer::Yes, Answer::No});
    usrTableRepairCommand(m_env->database());
    QCOMPARE(messenger.texts(), QStringList{QStringLiteral("This can damage your data. Cancel?")});
    QCOMPARE(logTexts(m_env->dataFolder()), QStringList());
    usrTableRepairCommand(m_env->database());
    QCOMPARE(logTexts(m_env->dataFolder()).last(), QStringLiteral("Table integrity checking finished."));
}

QTEST_GUILESS_MAIN(TestTableCheck)
#include "tst_tablecheck.moc"
