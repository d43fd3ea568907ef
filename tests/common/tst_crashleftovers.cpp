// What a killed program leaves in the data folder: which names are
// leftovers, and their removal at start-up, which must never decide a
// half-done commit of several tables differently from SQLite's own recovery.

#include "ClubDatabase.h"
#include "CrashLeftovers.h"
#include "Folders.h"
#include "Table.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstring>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A VFS that dies where SQLite deletes a super-journal: the moment a commit
// of several files becomes final. Every table file has been written by then,
// and each table's journal still names the super-journal.
sqlite3_vfs* g_realVfs = nullptr;
sqlite3_vfs g_dyingVfs;

int dieAtCommitPoint(sqlite3_vfs*, const char* path, int syncDir)
{
    if (std::strstr(path, "-mj"))
        ::_exit(0);
    return g_realVfs->xDelete(g_realVfs, path, syncDir);
}

// In a child process: empties every given table file in one commit and is
// killed at its commit point. Exit status 0 when it died there.
[[noreturn]] void emptyTogetherAndDie(const QStringList& files, const QStringList& tables)
{
    g_realVfs = sqlite3_vfs_find(nullptr);
    g_dyingVfs = *g_realVfs;
    g_dyingVfs.zName = "dying";
    g_dyingVfs.xDelete = dieAtCommitPoint;
    sqlite3_vfs_register(&g_dyingVfs, 0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(files[0].toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, "dying") != SQLITE_OK)
        ::_exit(2);
    QByteArray sql = "BEGIN;";
    for (qsizetype i = 1; i < files.size(); ++i)
        sql += "ATTACH DATABASE '" + files[i].toUtf8() + "' AS s" + QByteArray::number(i) + ";";
    sql += "DELETE FROM main.\"" + tables[0].toUtf8() + "\";";
    for (qsizetype i = 1; i < files.size(); ++i)
        sql += "DELETE FROM s" + QByteArray::number(i) + ".\"" + tables[i].toUtf8() + "\";";
    sql += "COMMIT;";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    ::_exit(3);  // the commit finished: the test's fixture did not crash
}

void addRecord(ClubDatabase& database, const QString& table, const char* keyField)
{
    Table t(database, table);
    t.insert();
    t.setValue(keyField, 1);
    t.post();
}

QStringList filesLike(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

class TestCrashLeftovers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leftoverNames_data();
    void leftoverNames();
    void killedCommitRollsBackEveryTable_data();
    void killedCommitRollsBackEveryTable();
    void settingsCopiesAndStaleSuperJournalsGo();
};

void TestCrashLeftovers::leftoverNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leftover");
    QTest::newRow("settings copy") << QStringLiteral("Pell32.ini.aB3xY9") << true;
    QTest::newRow("settings file") << QStringLiteral("Pell32.ini") << false;
    QTest::newRow("settings lock") << QStringLiteral("Pell32.ini.lock") << false;
    QTest::newRow("seven characters") << QStringLiteral("Pell32.ini.aB3xY9z") << false;
    QTest::newRow("another file's copy") << QStringLiteral("Other.ini.aB3xY9") << false;
    QTest::newRow("super-journal") << QStringLiteral("Members.db-mj1A2B3C9D4") << true;
    QTest::newRow("super-journal, lower-case table") << QStringLiteral("gains.db-mj00FF009AB") << true;
    QTest::newRow("journal") << QStringLiteral("Members.db-journal") << false;
    QTest::newRow("table") << QStringLiteral("Members.db") << false;
    QTest::newRow("table being made") << QStringLiteral("Members.db.new") << false;
    QTest::newRow("log") << QStringLiteral("Pell32.log") << false;
}

void TestCrashLeftovers::leftoverNames()
{
    QFETCH(QString, name);
    QTEST(usrIsCrashLeftover(name), "leftover");
}

void TestCrashLeftovers::killedCommitRollsBackEveryTable_data()
{
    QTest::addColumn<bool>("withOutsideFile");
    QTest::newRow("club tables only") << false;
    QTest::newRow("a file outside the club in the same commit") << true;
}

void TestCrashLeftovers::killedCommitRollsBackEveryTable()
{
    QFETCH(bool, withOutsideFile);
    TestEnvironment env;
    addRecord(env.database(), QStringLiteral("Members"), "MEMBER_ID");
    addRecord(env.database(), QStringLiteral("Shares"), "SHR_ID");
    QStringList files{env.dataFolder() + QStringLiteral("Members.db"), env.dataFolder() + QStringLiteral("Shares.db")};
    QStringList tables{QStringLiteral("Members"), QStringLiteral("Shares")};
    if (withOutsideFile) {
        // A file no club table opens: its hot journal is never rolled back
        // here, so the super-journal it names must stay.
        const QString notes = env.dataFolder() + QStringLiteral("Notes.db");
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(notes.toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE Notes(x); INSERT INTO Notes VALUES(1);", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        files << notes;
        tables << QStringLiteral("Notes");
    }
    env.database().closeConnections();

    const pid_t child = ::fork();
    if (child == 0)
        emptyTogetherAndDie(files, tables);
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    const QStringList superJournals = filesLike(env.dataFolder(), QStringLiteral("Members.db-mj*"));
    QCOMPARE(superJournals.size(), 1);
    QVERIFY(QFile::exists(env.dataFolder() + QStringLiteral("Shares.db-journal")));

    const QStringList removed = usrRemoveCrashLeftovers(env.database());

    // Neither table keeps its half of the killed commit.
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 1);
    QCOMPARE(Table(env.database(), QStringLiteral("Shares")).recordCount(), 1);
    QVERIFY(!QFile::exists(env.dataFolder() + QStringLiteral("Members.db-journal")));
    QVERIFY(!QFile::exists(env.dataFolder() + QStringLiteral("Shares.db-journal")));
    QVERIFY(removed.isEmpty());  // SQLite removed its own super-journal, or it is still needed
    if (withOutsideFile) {
        QCOMPARE(filesLike(env.dataFolder(), QStringLiteral("*-mj*")), superJournals);
        QVERIFY(QFile::exists(env.dataFolder() + QStringLiteral("Notes.db-journal")));
    } else {
        QVERIFY(filesLike(env.dataFolder(), QStringLiteral("*-mj*")).isEmpty());
    }
}

void TestCrashLeftovers::settingsCopiesAndStaleSuperJournalsGo()
{
    TestEnvironment env;
    addRecord(env.database(), QStringLiteral("Members"), "MEMBER_ID");
    const QString data = env.dataFolder();
    writeFile(data + QStringLiteral("Pell32.ini"), "[GENERAL]\r\nVersionCurrent=27_21A4\r\n");
    writeFile(data + QStringLiteral("Pell32.ini.lock"), "");
    writeFile(data + QStringLiteral("Pell32.ini.Qx81Zk"), "[GENERAL]\r\nVersionCurrent=27_21A4\r\n");
    // A super-journal whose commit died before any journal named it.
    writeFile(data + QStringLiteral("Members.db-mj0A1B2C9D3"), data.toUtf8() + "Members.db-journal");

    QStringList removed = usrRemoveCrashLeftovers(env.database());
    removed.sort();
    QCOMPARE(removed, (QStringList{QStringLiteral("Members.db-mj0A1B2C9D3"), QStringLiteral("Pell32.ini.Qx81Zk")}));
    QCOMPARE(QDir(data).entryList({QStringLiteral("Pell32.ini*")}, QDir::Files),
             (QStringList{QStringLiteral("Pell32.ini"), QStringLiteral("Pell32.ini.lock")}));
    QVERIFY(!QFile::exists(data + QStringLiteral("Members.db-mj0A1B2C9D3")));
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 1);
    const QByteArray log = TestEnvironment::readFile(data + QStringLiteral("Pell32.log"));
    QVERIFY(log.contains("Removed leftover file \"" + data.toUtf8() + "Pell32.ini.Qx81Zk\""));
    QVERIFY(log.contains("Removed leftover file \"" + data.toUtf8() + "Members.db-mj0A1B2C9D3\""));
}

QTEST_GUILESS_MAIN(TestCrashLeftovers)
#include "tst_crashleftovers.moc"
