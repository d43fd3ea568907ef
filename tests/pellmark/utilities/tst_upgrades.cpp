// The database upgrades: the tax period inferred by upgrade 4, its table
// replacements on a club one structure version old, a replacement that fails
// half-way, upgrade 9's corrections, the index clean-up, and the start-up
// check that backs a club up before bringing an older table up to date.

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "Registry.h"
#include "Sqlite.h"
#include "Table.h"
#include "TableStructure.h"
#include "TestEnvironment.h"
#include "utilities/Upgrades.h"
#include "utilities/ZipArchive.h"

#include <QDir>
#include <QTest>

namespace {

// Reads the error log at usrErrorLogPath and keeps the text after the first " : " of each line;
// lines without it are dropped.
QStringList logTexts()
{
    QStringList texts;
    const QString log = QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
    for (const QString& line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(QStringLiteral(" : "));
        if (colon >= 0)
            texts << line.mid(colon + 3);
    }
    return texts;
}

// What a file holds, read through a connection of its own.
QStringList query(const QString& path, const QString& sql, int columns = 1)
{
    // Each row's first `columns` columns are joined with '|', and SQL NULL becomes the text
    // "NULL", so one row of Globals reads like "123.4567|Acorn|NULL|NULL|2007-10-02|2008-10-01".
    auto db = SqliteConnection::open(path, false);
    auto statement = db->prepare(sql);
    QStringList rows;
    while (statement.step()) {
        QStringList values;
        for (int i = 0; i < columns; ++i)
            values << (statement.columnIsNull(i) ? QStringLiteral("NULL") : statement.columnText(i));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

void exec(const QString& path, const QString& sql)
{
    SqliteConnection::open(path, true)->exec(sql);
}

}  // namespace

class TestUpgrades : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_env;

    // Takes the table name without its extension and gives the file in the data folder; strucFile
    // gives the same name in the structure folder.
    QString dataFile(const QString& table) const { return m_env->dataFolder() + table + QStringLiteral(".db"); }
    QString strucFile(const QString& table) const
    {
        return m_env->structureFolder() + table + QStringLiteral(".db");
    }

    // The three tables upgrade 4 replaces, as the release before it wrote
    // them, in the data and structure folders, with records in the data.
    void makeClubOneVersionOld()
    {
        // The database's connections are closed before the files are made again at structure
        // version 1.
        m_env->database().closeConnections();
        QDir().mkpath(m_env->structureFolder());
        for (const QString& name : {QStringLiteral("ShrHist"), QStringLiteral("Globals"), QStringLiteral("WizGlo")}) {
            // Both the data and structure copies of each of the three tables are written at
            // structure version 1, the state upgrade 4 works from.
            usrCreateTableFileAtVersion(*findTableDef(name), dataFile(name), 1);
            usrCreateTableFileAtVersion(*findTableDef(name), strucFile(name), 1);
        }
        exec(dataFile(QStringLiteral("ShrHist")),
             QStringLiteral("INSERT INTO ShrHist (SHH_UNIQUE_ID, SHH_SHARE_ID, SHH_TRANS_DATE, SHH_TRANS_TYPE, "
                            "SHH_NUM_BOUGHT) VALUES (7, 1, '2007-03-14', 'P', 100), (9, 1, '2007-05-01', 'S', 0)"));
        // Transaction 12 was deleted: its id must never be handed out again.
        exec(dataFile(QStringLiteral("ShrHist")), QStringLiteral("UPDATE sqlite_sequence SET seq = 12 WHERE name = 'ShrHist'"));
        // The month 9 and year 2008 stored here are what upgrade 4 turns into the tax period
        // 2007-10-02 to 2008-10-01, after which both columns read NULL.
        exec(dataFile(QStringLiteral("Globals")),
             QStringLiteral("INSERT INTO Globals (G_UNIT_VALUE, G_CLUB_NAME, G_ALLOC_MONTH_END, G_ALLOC_YEAR_END) "
                            "VALUES (123.4567, 'Acorn', 9, 2008)"));
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // From the rows, a stored month m of year y gives a period that ends on the 1st of the month
    // after m and starts the day after the same date a year earlier: September 2008 gives
    // 2007-10-02 to 2008-10-01. March and April both give 6 April to 5 April. With nothing stored,
    // or month 13, the period is the tax year around the reference date 2010-06-30.
    void inferredTaxPeriod_data()
    {
        QTest::addColumn<int>("month");  // 0: not stored
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("March") << 3 << 2008 << QDate(2007, 4, 6) << QDate(2008, 4, 5);
        QTest::newRow("April") << 4 << 2008 << QDate(2007, 4, 6) << QDate(2008, 4, 5);
        QTest::newRow("September") << 9 << 2008 << QDate(2007, 10, 2) << QDate(2008, 10, 1);
        QTest::newRow("December") << 12 << 2008 << QDate(2008, 1, 2) << QDate(2009, 1, 1);
        QTest::newRow("January of a leap year") << 1 << 2008 << QDate(2007, 2, 2) << QDate(2008, 2, 1);
        QTest::newRow("empty: this tax year") << 0 << 0 << QDate(2010, 4, 6) << QDate(2011, 4, 5);
        QTest::newRow("month 13: this tax year") << 13 << 2008 << QDate(2010, 4, 6) << QDate(2011, 4, 5);
    }
    void inferredTaxPeriod()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // A zero in the data row stands for "not stored" and is passed as nullopt. 2010-06-30 is
        // the date the period falls back on.
        const TaxPeriod period = usrUpgr4InferTaxPeriod(month ? std::optional<int>(month) : std::nullopt,
                                                        year ? std::optional<int>(year) : std::nullopt,
                                                        QDate(2010, 6, 30));
        QCOMPARE(period.start, start);
        QCOMPARE(period.end, end);
        // Only the month 13 row logs that its month and year do not form a date.
        QCOMPARE(logTexts().contains(QStringLiteral("usrUpgr4InferTaxPeriod - 13/2008 is not a month of a year")),
                 month == 13);
    }

    void upgrade4OnAClubOneVersionOld()
    {
        makeClubOneVersionOld();
        RecordingMessenger messages;
        usrUpgrade4(m_env->database(), QDate(2010, 6, 30));

        // A complete upgrade shows one message and nothing else.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Upgrade completed - please click OK.")});
        for (const QString& name : {QStringLiteral("ShrHist"), QStringLiteral("Globals"), QStringLiteral("WizGlo")}) {
            for (const QString& path : {dataFile(name), strucFile(name)}) {
                const TableFileStructure s = usrReadTableStructure(path, *findTableDef(name));
                // Each copy, in both the data and structure folders, must be at
                // kTableStructureVersion and read as current.
                QVERIFY2(s.isCurrent && s.version == kTableStructureVersion, qPrintable(path));
            }
        }
        QCOMPARE(query(dataFile(QStringLiteral("Globals")),
                       QStringLiteral("SELECT G_UNIT_VALUE, G_CLUB_NAME, G_ALLOC_MONTH_END, G_ALLOC_YEAR_END, "
                                      "G_TAX_YEAR_START, G_TAX_YEAR_END FROM Globals"), 6),
                 QStringList{QStringLiteral("123.4567|Acorn|NULL|NULL|2007-10-02|2008-10-01")});
        // Both old transactions come across with their ids, and the column that the older
        // structure lacked reads NULL.
        QCOMPARE(query(dataFile(QStringLiteral("ShrHist")),
                       QStringLiteral("SELECT SHH_UNIQUE_ID, SHH_TRANS_TYPE, SHH_DIV_TAX_CREDIT FROM ShrHist "
                                      "ORDER BY SHH_UNIQUE_ID"), 3),
                 (QStringList{QStringLiteral("7|P|NULL"), QStringLiteral("9|S|NULL")}));
        // The sequence stays at 12 even though the highest id present is 9, so deleted id 12 is
        // never handed out again.
        QCOMPARE(query(dataFile(QStringLiteral("ShrHist")),
                       QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'ShrHist'")),
                 QStringList{QStringLiteral("12")});
        QCOMPARE(query(dataFile(QStringLiteral("ShrHist")),
                       QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")),
                 (QStringList{QStringLiteral("IDX_SHH_DATE"), QStringLiteral("ShrHist_KEY")}));
        // The registry keeps the upgrade date as "30/06/2010". The ini file keeps it in
        // usrShortDate's form.
        QCOMPARE(regReadString(reg::kUpgrade4), QStringLiteral("30/06/2010"));
        QCOMPARE(iniReadString(QStringLiteral("Upgrade"), reg::kUpgrade4), usrShortDate(QDate(2010, 6, 30)));
        const QStringList log = logTexts();
        // The log is compared from "Upgrade 4 - Started" onwards, so lines written before the
        // upgrade do not count.
        QCOMPARE(log.mid(log.indexOf(QStringLiteral("Upgrade 4 - Started"))),
                 (QStringList{QStringLiteral("Upgrade 4 - Started"), QStringLiteral("Upgrade 4 - Completed"),
                              QStringLiteral("Upgrade 4 - End")}));
    }

    void failedReplacementLeavesTheOldTableAndRecordsNoUpgrade()
    {
        makeClubOneVersionOld();
        // A table of the old release that let two records share an id: the
        // copy into the new structure, whose id is its key, fails part-way,
        // after the new table was made and one record copied.
        const QString path = dataFile(QStringLiteral("ShrHist"));
        // The version 1 ShrHist file is replaced by one with no key on SHH_UNIQUE_ID, holding two
        // rows with id 5.
        QFile::remove(path);
        exec(path, QStringLiteral("CREATE TABLE ShrHist (SHH_SHARE_ID INTEGER, SHH_TRANS_DATE TEXT, SHH_UNIQUE_ID INTEGER, "
                                  "SHH_SHR_NAME TEXT)"));
        exec(path, QStringLiteral("INSERT INTO ShrHist VALUES (1, '2007-01-01', 5, 'A'), (1, '2007-01-02', 5, 'B')"));
        // user_version 1 is the value checked again after the failed upgrade, to show that the
        // file was not touched.
        exec(path, QStringLiteral("PRAGMA user_version = 1"));

        RecordingMessenger messages;
        usrUpgrade4(m_env->database(), QDate(2010, 6, 30));

        const QStringList warnings = messages.texts(QStringLiteral("warning"));
        QCOMPARE(warnings.size(), 1);
        // The warning names the source table and the "_4ShrHist" target that the copy was going
        // into.
        QVERIFY2(warnings[0].startsWith(QStringLiteral("Error upgrading table : \"PellData:ShrHist\" to \"_4ShrHist\"\r\n")),
                 qPrintable(warnings[0]));
        QCOMPARE(query(path, QStringLiteral("SELECT SHH_UNIQUE_ID, SHH_SHR_NAME FROM ShrHist"), 2),
                 (QStringList{QStringLiteral("5|A"), QStringLiteral("5|B")}));
        QCOMPARE(query(path, QStringLiteral("PRAGMA user_version")), QStringList{QStringLiteral("1")});
        // Only ShrHist is left in the file; the half-made target table is gone.
        QCOMPARE(query(path, QStringLiteral("SELECT name FROM sqlite_master")), QStringList{QStringLiteral("ShrHist")});
        // The other tables went ahead; the upgrade is not recorded as done.
        QVERIFY(usrReadTableStructure(dataFile(QStringLiteral("Globals")), *findTableDef(u"Globals")).isCurrent);
        QVERIFY(!messages.texts().contains(QStringLiteral("Upgrade completed - please click OK.")));
        // Neither the registry nor the ini file records upgrade 4, though the log still shows its
        // end.
        QCOMPARE(regReadString(reg::kUpgrade4), QString());
        QCOMPARE(iniReadString(QStringLiteral("Upgrade"), reg::kUpgrade4), QString());
        QVERIFY(logTexts().contains(QStringLiteral("Upgrade 4 - End")));
    }

    // Each row gives a title, its record type, the record's year and the title expected back. In
    // "Subs 03/06" under IU with year 2007, the last digit becomes 7, giving "Subs 03/07". EO and
    // MI put the digit earlier, as "02/05 Subs" shows. Years 2000 and 2010 leave titles alone, and
    // so do titles too short to hold the digit, IU-shaped titles under EO, and the other codes.
    void subscriptionTitleYearDigit_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dealing IU 2007") << QStringLiteral("Subs 03/06") << QStringLiteral("IU") << 2007 << QStringLiteral("Subs 03/07");
        QTest::newRow("dealing IU 2001, text after") << QStringLiteral("Subs 12/09 (late)") << QStringLiteral("IU") << 2001 << QStringLiteral("Subs 12/01 (late)");
        QTest::newRow("already right") << QStringLiteral("Subs 03/07") << QStringLiteral("IU") << 2007 << QStringLiteral("Subs 03/07");
        QTest::newRow("2010 untouched") << QStringLiteral("Subs 03/06") << QStringLiteral("IU") << 2010 << QStringLiteral("Subs 03/06");
        QTest::newRow("2000 untouched") << QStringLiteral("Subs 03/06") << QStringLiteral("IU") << 2000 << QStringLiteral("Subs 03/06");
        QTest::newRow("too short for the digit") << QStringLiteral("Subs 03/0") << QStringLiteral("IU") << 2007 << QStringLiteral("Subs 03/0");
        QTest::newRow("dealing EO") << QStringLiteral("03/06 Subs") << QStringLiteral("EO") << 2007 << QStringLiteral("03/07 Subs");
        QTest::newRow("admin MI") << QStringLiteral("11/08 Subs paid") << QStringLiteral("MI") << 2009 << QStringLiteral("11/09 Subs paid");
        QTest::newRow("MI too short") << QStringLiteral("03/06 Sub") << QStringLiteral("MI") << 2007 << QStringLiteral("03/06 Sub");
        QTest::newRow("IU shape under EO") << QStringLiteral("Subs 03/06") << QStringLiteral("EO") << 2007 << QStringLiteral("Subs 03/06");
        QTest::newRow("other code") << QStringLiteral("Subs 03/06") << QStringLiteral("IO") << 2007 << QStringLiteral("Subs 03/06");
    }
    void subscriptionTitleYearDigit()
    {
        QFETCH(QString, title);
        QFETCH(QString, code);
        QFETCH(int, year);
        QFETCH(QString, expected);
        QCOMPARE(usrUpgr9CorrectTitle(title, code, year), expected);
    }

    // The HkpAcct rows cover a fixable IU title from 2007, the same title in 2010, a title too
    // short, and an EO title from 2006. Shares 1 has purchases in 2005 and 2006 and a sale in
    // 2007; share 2 has only a 'D' record.
    void upgrade9OnAClub()
    {
        ClubDatabase& db = m_env->database();
        const QString hkp = dataFile(QStringLiteral("HkpAcct"));
        db.connection(*findTableDef(u"HkpAcct"));
        db.connection(*findTableDef(u"HkpAdmin"));
        db.connection(*findTableDef(u"Shares"));
        db.connection(*findTableDef(u"ShrHist"));
        exec(hkp, QStringLiteral("INSERT INTO HkpAcct (HKP_ID, HKP_DATE, HKP_TITLE, HKP_TYPE) VALUES "
                                 "(1, '2007-03-14', 'Subs 03/06', 'IU'), (2, '2010-03-14', 'Subs 03/06', 'IU'), "
                                 "(3, '2007-03-14', 'Subs 03/', 'IU'), (4, '2006-02-01', '02/05 Subs', 'EO')"));
        exec(dataFile(QStringLiteral("HkpAdmin")),
             QStringLiteral("INSERT INTO HkpAdmin (HKAD_ID, HKAD_DATE, HKAD_TITLE, HKAD_TYPE) VALUES "
                            "(1, '2009-01-31', '01/08 Subs', 'MI')"));
        exec(dataFile(QStringLiteral("Shares")),
             QStringLiteral("INSERT INTO Shares (SHR_ID, SHR_NAME, SHR_DATE_LAST_BOUGHT) VALUES "
                            "(1, 'Acme', '2001-01-01'), (2, 'Never bought', '2003-03-03')"));
        exec(dataFile(QStringLiteral("ShrHist")),
             QStringLiteral("INSERT INTO ShrHist (SHH_UNIQUE_ID, SHH_SHARE_ID, SHH_TRANS_DATE, SHH_TRANS_TYPE) VALUES "
                            "(1, 1, '2005-05-05', 'P'), (2, 1, '2006-06-06', 'P'), (3, 1, '2007-07-07', 'S'), "
                            "(4, 2, '2008-08-08', 'D')"));

        RecordingMessenger messages;
        usrUpgrade9(db, QDate(2010, 6, 30));

        // Upgrade 9 shows no message.
        QCOMPARE(messages.texts(), QStringList());
        // Row 1 becomes "Subs 03/07" and row 4 becomes "02/06 Subs", because the digit follows the
        // record's year. Rows 2 and 3 stay as they were.
        QCOMPARE(query(hkp, QStringLiteral("SELECT HKP_TITLE FROM HkpAcct ORDER BY HKP_ID")),
                 (QStringList{QStringLiteral("Subs 03/07"), QStringLiteral("Subs 03/06"), QStringLiteral("Subs 03/"),
                              QStringLiteral("02/06 Subs")}));
        QCOMPARE(query(dataFile(QStringLiteral("HkpAdmin")), QStringLiteral("SELECT HKAD_TITLE FROM HkpAdmin")),
                 QStringList{QStringLiteral("01/09 Subs")});
        // Acme's last-bought date becomes its latest 'P' transaction, 2006-06-06, and the 2007
        // sale does not count. The share with only a 'D' record keeps 2003-03-03.
        QCOMPARE(query(dataFile(QStringLiteral("Shares")),
                       QStringLiteral("SELECT SHR_DATE_LAST_BOUGHT FROM Shares ORDER BY SHR_ID")),
                 (QStringList{QStringLiteral("2006-06-06"), QStringLiteral("2003-03-03")}));
        // Upgrade 9 is recorded under this name, with the same date in both the registry and the
        // ini file.
        const QString name = QStringLiteral("Upgrade_27_21A4");
        QCOMPARE(regReadString(name), QStringLiteral("30/06/2010"));
        QCOMPARE(iniReadString(QStringLiteral("Upgrade"), name), QStringLiteral("30/06/2010"));
        const QStringList log = logTexts();
        QCOMPARE(log.mid(log.indexOf(QStringLiteral("Upgrade 09 - start"))),
                 (QStringList{QStringLiteral("Upgrade 09 - start"), QStringLiteral("Upgrade 09 - end")}));
    }

    void indexCleanUpOnlyLogs()
    {
        // The same patterns are listed before and after the call, so any table or index file
        // added, removed or renamed would show up as a difference.
        const QStringList tableFiles{QStringLiteral("*.db"), QStringLiteral("*.X*"), QStringLiteral("*.Y*")};
        const QStringList before = QDir(m_env->dataFolder()).entryList(tableFiles, QDir::Files);
        usrUpgr4RenameAndDeDupIndices(m_env->database());
        QCOMPARE(QDir(m_env->dataFolder()).entryList(tableFiles, QDir::Files), before);
        const QStringList log = logTexts();
        // filter keeps the log lines that contain the function's name. Exactly these three, one
        // for each of HkpAcct, Members and Wizmem, are expected.
        QCOMPARE(log.filter(QStringLiteral("usrUpgr4RenameAndDeDupIndices")),
                 (QStringList{
                     QStringLiteral("usrUpgr4RenameAndDeDupIndices (HKPACCT) - nothing to do: each named order is one index inside \"HkpAcct.db\"."),
                     QStringLiteral("usrUpgr4RenameAndDeDupIndices (MEMBERS) - nothing to do: each named order is one index inside \"Members.db\"."),
                     QStringLiteral("usrUpgr4RenameAndDeDupIndices (WIZMEM) - nothing to do: each named order is one index inside \"Wizmem.db\".")}));
    }

    void startUpUpgradesAnOlderTableAfterABackup()
    {
        // Every table in usrTableList is made current first, and then the three tables are set
        // back to version 1, so only those need the upgrade.
        for (const QString& name : usrTableList())
            m_env->database().ensureTable(*findTableDef(name));
        makeClubOneVersionOld();
        RecordingMessenger messages;

        // A backup that cannot be made leaves every table as it was.
        int backups = 0;
        // The backup callback fails, so usrUpgrade returns false after calling it once, and
        // ShrHist is still at version 1.
        QVERIFY(!usrUpgrade(m_env->database(), [&](ClubDatabase&) { ++backups; return false; }));
        QCOMPARE(backups, 1);
        QCOMPARE(usrReadTableStructure(dataFile(QStringLiteral("ShrHist")), *findTableDef(u"ShrHist")).version, 1);

        // The real backup: a zip of the club as it was, then the upgrade.
        QVERIFY(usrUpgrade(m_env->database()));
        // Without a callback, the backup goes to the backup folder as a zip whose name ends in
        // "-upgrade.zip", and exactly one is made.
        const QStringList zips = QDir(folders().backup).entryList({QStringLiteral("*-upgrade.zip")});
        QCOMPARE(zips.size(), 1);
        {
            ZipReader zip(folders().backup + zips[0]);
            const QString staged = m_env->root() + QStringLiteral("ShrHist-backed-up.db");
            // ShrHist.db is taken out of the zip to a file of its own so its structure can be
            // read; version 1 shows the zip holds the club as it was before the upgrade.
            zip.extract(zip.find(QStringLiteral("ShrHist.db")), staged);
            QCOMPARE(usrReadTableStructure(staged, *findTableDef(u"ShrHist")).version, 1);
        }
        for (const QString& name : usrTableList()) {
            const TableFileStructure s = usrReadTableStructure(dataFile(name), *findTableDef(name));
            QVERIFY2(s.isCurrent, qPrintable(name));
        }
        QCOMPARE(query(dataFile(QStringLiteral("ShrHist")), QStringLiteral("SELECT count(*) FROM ShrHist")),
                 QStringList{QStringLiteral("2")});
        QVERIFY(logTexts().contains(QStringLiteral("usrUpgrade - table \"Globals\" upgraded to structure version 2")));

        // The club's tables read as usual afterwards, and the next id is past
        // the highest ever given.
        Table history(m_env->database(), QStringLiteral("ShrHist"));
        history.insert();
        history.setValue("SHH_SHARE_ID", 1);
        history.post();
        // The new record gets 13, which is the stored sequence 12 plus one, not the highest id
        // present (9) plus one.
        QCOMPARE(query(dataFile(QStringLiteral("ShrHist")), QStringLiteral("SELECT max(SHH_UNIQUE_ID) FROM ShrHist")),
                 QStringList{QStringLiteral("13")});

        // A club already current is left alone, without a backup.
        backups = 0;
        // The tables are already current, so the callback is never called, the result is true and
        // no warning is shown.
        QVERIFY(usrUpgrade(m_env->database(), [&](ClubDatabase&) { ++backups; return true; }));
        QCOMPARE(backups, 0);
        QCOMPARE(messages.texts(QStringLiteral("warning")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestUpgrades)
#include "tst_upgrades.moc"
