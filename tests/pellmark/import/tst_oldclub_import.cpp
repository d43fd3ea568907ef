// The import of an old club as a whole: refused for a folder that is not a
// whole club, asked before the current club is replaced, all or nothing
// whatever step fails, and the settings file and report that come with it.
//
// The tests that need real Paradox files write them with the fixture writer;
// the others hand the session a finder and an importer of their own, so that
// one step can be made to fail where the test wants.

#include "BackupFixtures.h"
#include "BackupSession.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "IniFile.h"
#include "OldClubImportSession.h"
#include "ParadoxFixture.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "RestoreSwap.h"
#include "ClubBusy.h"
#include "Schema.h"
#include "SideData.h"
#include "Sqlite.h"
#include "TestEnvironment.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using Answer = Messenger::Answer;

namespace {

// Everything of the current club an import may change: each table file and
// the settings file, byte for byte, and the data folder's file names (no
// swap folder left behind).
struct ClubState {
    QMap<QString, QByteArray> tables;
    QByteArray settings;
    QStringList entries;
    bool operator==(const ClubState&) const = default;
};

ClubState clubState(const QString& dataFolder)
{
    ClubState state;
    state.tables = usrTableBytes(dataFolder);
    state.settings = TestEnvironment::readFile(dataFolder + QStringLiteral("Pell32.ini"));
    // The logs gain lines (the backup writes its log and the registry
    // snapshot) and the settings file's lock file comes with any read of it;
    // everything else must stay.
    state.entries = QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const char* log : {"Pell32.log", "Pell32_Backup.log", "Pell32_Registry.log", "~Pell32_Registry.log"})
        state.entries.removeAll(QLatin1String(log));
    state.entries.removeAll(QStringLiteral("Pell32.ini.lock"));
    return state;
}

// The current club: one member and one share labelled "Current", and a
// settings file with a member section of its own.
void writeCurrentClub(TestEnvironment& env)
{
    usrWriteLabelledClub(env.database(), QStringLiteral("Current"));
    QFile ini(env.dataFolder() + QStringLiteral("Pell32.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[GENERAL]\r\nReports=/home/treasurer/Reports/\r\n[MEMBER_1]\r\nTaxOffice=Current office\r\n");
    ini.close();
    env.database().closeConnections();
}

// An old club as the scripted finder reports it: every table but the
// work tables and gains, readable.
std::vector<OldTableFile> scriptedOldTables(const QString& folder)
{
    std::vector<OldTableFile> tables;
    for (const QString& name : usrTableList()) {
        if (OldClubImportSession::mayBeMissing(name))
            continue;
        tables.push_back({name, folder + name.toUpper() + QStringLiteral(".DB"), 1, QString()});
    }
    return tables;
}

// Writes the table with one record (Members and Shares labelled "Old"),
// as the reader would.
OldTableReport scriptedImport(const OldTableFile& old, const QString& target,
                              const std::function<void(qint64, qint64)>& progress)
{
    const TableDef& def = *findTableDef(old.tableName);
    ClubDatabase::createTableFile(def, target);
    auto connection = SqliteConnection::open(target, false);
    if (def.name == QLatin1String("Members"))
        connection->exec(QStringLiteral("INSERT INTO Members (MEMBER_ID, MEM_L_NAME) VALUES (7, 'Old')"));
    else if (def.name == QLatin1String("Shares"))
        connection->exec(QStringLiteral("INSERT INTO Shares (SHR_ID, SHR_NAME) VALUES (5, 'Old')"));
    if (progress)
        progress(1, 1);
    OldTableReport report;
    report.tableName = def.name;
    report.read = report.imported = 1;
    return report;
}

void useScriptedSteps(OldClubImportSession& session)
{
    session.setTaxUtilityProbe([] { return false; });
    session.setTableFinder(scriptedOldTables);
    session.setTableImporter(scriptedImport);
}

QString oldFolder(TestEnvironment& env)
{
    const QString folder = env.root() + QStringLiteral("old/");
    QDir().mkpath(folder);
    return folder;
}

// One column of every record, as text, in the order given.
QStringList columnTexts(ClubDatabase& database, QStringView table, const QString& sql)
{
    QStringList texts;
    auto statement = database.connection(*findTableDef(table))->prepare(sql);
    while (statement.step())
        texts << statement.columnText(0);
    return texts;
}

// The old club's settings file as the old program wrote it, in the Windows
// code page: the member section and the reorganisation keys of the small
// club's ids, a rebase value and a history line.
void writeOldSettings(const QString& folder)
{
    QFile ini(folder + QStringLiteral("Pell32.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[GENERAL]\r\nReports=C:\\Pell32\\Reports\\\r\nZipFile=A:\\PellData.zip\r\nBrokerageToAdmin=0\r\n"
              "[MEMBER_2]\r\nTaxOffice=Bishop's Stortford \xA3 office\r\nNINumber=AB123456C\r\n"
              "[TAX_REBASE]\r\nSHR_3=123.5\r\n"
              "[RATIO_MUL]\r\nSHRHIST_6=3\r\n[RATIO_DIV]\r\nSHRHIST_6=2\r\n"
              "[ASSET_VALUES]\r\n2006-01-31-19:40:02=0/112.5000;1/260.00;3/372.25;\r\n");
}

OldClubImportSession realSession(ClubDatabase& database)
{
    OldClubImportSession session(database);
    session.setTaxUtilityProbe([] { return false; });
    return session;
}

}  // namespace

class TestOldClubImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importsSmallClubWhole();
    void smallClubRefused_data();
    void smallClubRefused();
    void reportNamesSkippedRecords();
    void importsScriptedClub();
    void refusedFolderLeavesClub_data();
    void refusedFolderLeavesClub();
    void failingStepLeavesClub_data();
    void failingStepLeavesClub();
    void declinedChangesNothing_data();
    void declinedChangesNothing();
    void secondImportKeepsTheFirstBackup();
    void reportListsWhatCameOver();
    void importHoldsClubBusyUntilSwap_data();
    void importHoldsClubBusyUntilSwap();
};

// The small old club in Paradox files comes over whole: every row with its
// id, so the settings file's keys, converted from the Windows code page,
// still belong to the right member, share and transaction.
void TestOldClubImport::importsSmallClubWhole()
{
    TestEnvironment env;
    writeCurrentClub(env);
    const QString folder = oldFolder(env);
    writeSmallOldClub(folder);
    writeOldSettings(folder);

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    OldClubImportSession session = realSession(env.database());
    session.chooseFolder(folder);
    QCOMPARE(session.refusal(), QString());
    QCOMPARE(session.rows().at(2).fileName, QStringLiteral("SHARES.DB"));
    QCOMPARE(session.rows().at(3).recordCount, 7);
    QVERIFY(session.run());
    QVERIFY(messenger.texts(QStringLiteral("warning")).isEmpty());

    ClubDatabase& club = env.database();
    QCOMPARE(columnTexts(club, u"Members", QStringLiteral("SELECT MEMBER_ID || ' ' || MEM_L_NAME FROM Members ORDER BY MEMBER_ID")),
             QStringList({"1 Hughes", "2 Lefèvre", "5 Price"}));
    QCOMPARE(columnTexts(club, u"Shares", QStringLiteral("SELECT SHR_ID || ' ' || SHR_NAME FROM Shares ORDER BY SHR_ID")),
             QStringList({"1 Crédit Foncier £ Bond", "3 Marks & Spencer"}));
    QCOMPARE(columnTexts(club, u"ShrHist", QStringLiteral("SELECT SHH_UNIQUE_ID || SHH_TRANS_TYPE FROM ShrHist ORDER BY SHH_UNIQUE_ID")),
             QStringList({"1P", "2S", "3D", "4P", "6C", "7R", "8B"}));
    const QStringList counts{QStringLiteral("Globals 1"),  QStringLiteral("HkpAcct 4"), QStringLiteral("HkpAdmin 2"),
                             QStringLiteral("CompMem 2"),  QStringLiteral("CompShr 2"), QStringLiteral("Wizglo 0"),
                             QStringLiteral("Wizmem 0"),   QStringLiteral("Wizshr 0"),  QStringLiteral("gains 0")};
    for (const QString& expected : counts) {
        const QString table = expected.section(QLatin1Char(' '), 0, 0);
        const QStringList count = columnTexts(club, table, QStringLiteral("SELECT count(*) FROM %1").arg(table));
        QCOMPARE(table + QLatin1Char(' ') + count.value(0), expected);
    }

    // The side data under the imported ids, read by the program's own accessors.
    const auto member = appIniReadMember(QStringLiteral("MEMBER_2"));
    QVERIFY(member);
    QCOMPARE(member->taxOffice, QStringLiteral("Bishop's Stortford £ office"));
    QCOMPARE(member->niNumber, QStringLiteral("AB123456C"));
    QCOMPARE(appRebaseRead(3), 123.5);
    const ShareRatio ratio = appRatioRead(QStringLiteral("6"));
    QCOMPARE(ratio.multiplier, 3.0);
    QCOMPARE(ratio.divisor, 2.0);
    QCOMPARE(clubIniFile().readString(QStringLiteral("ASSET_VALUES"), QStringLiteral("2006-01-31-19:40:02")),
             QStringLiteral("0/112.5000;1/260.00;3/372.25;"));
    QVERIFY(!clubIniFile().sectionExists(QStringLiteral("MEMBER_1")));  // the replaced club's
    // The club's own settings come over; the old computer's paths do not.
    QCOMPARE(clubIniFile().readString(QStringLiteral("GENERAL"), QStringLiteral("BrokerageToAdmin")), QStringLiteral("0"));
    QCOMPARE(clubIniFile().readString(QStringLiteral("GENERAL"), QStringLiteral("Reports")),
             QStringLiteral("/home/treasurer/Reports/"));
    QVERIFY(!clubIniFile().valueExists(QStringLiteral("GENERAL"), QStringLiteral("ZipFile")));

    // The field the old admin ledger had and ours has not is reported.
    QVERIFY(session.reportLines().contains(QStringLiteral("  HkpAdmin: HKAD_CHEQUE_NO")));
    QVERIFY(session.reportLines().contains(QStringLiteral("  Shares: SHR_MID_PRICE_ADJ")));
}

void TestOldClubImport::smallClubRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("table");
    QTest::newRow("missing table") << "remove" << "CompShr";
    QTest::newRow("damaged header") << "header" << "HkpAcct";
    QTest::newRow("cut short") << "truncate" << "ShrHist";
    QTest::newRow("encrypted") << "encrypt" << "CompShr";
}

// Real files that do not make a whole club (a table missing, a header
// damaged, a file cut short, a table with a password): refused as soon as
// the folder is listed, the table named, the current club byte for byte as
// it was.
void TestOldClubImport::smallClubRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, table);
    TestEnvironment env;
    writeCurrentClub(env);
    const ClubState before = clubState(env.dataFolder());
    const QString folder = oldFolder(env);
    writeSmallOldClub(folder);
    writeOldSettings(folder);
    const QString file = folder + table + QStringLiteral(".DB");
    if (damage == QLatin1String("remove")) {
        QVERIFY(QFile::remove(file));
    } else if (damage == QLatin1String("header")) {
        // The header's first bytes hold the record size and the header size.
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadWrite));
        old.write(QByteArray(8, '\xFF'));
    } else if (damage == QLatin1String("truncate")) {
        QVERIFY(QFile::resize(file, 100));
    } else {
        ParadoxTableContents locked;
        locked.fileName = table + QStringLiteral(".DB");
        locked.fields = {{QStringLiteral("CS_UNIQUE_ID"), ParadoxFieldType::Long, 0},
                         {QStringLiteral("CS_SHR_NAME"), ParadoxFieldType::Alpha, 40}};
        locked.rows = {{1, QStringLiteral("Marks & Spencer")}};
        locked.password = QStringLiteral("treasurer");
        writeParadoxTable(folder, locked);
    }

    RecordingMessenger messenger;
    OldClubImportSession session = realSession(env.database());
    session.chooseFolder(folder);
    QVERIFY(!session.run());

    const QStringList warnings = messenger.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith(QStringLiteral("The old club was not imported.\r\n")), qPrintable(warnings.first()));
    QVERIFY2(warnings.first().contains(QStringLiteral("Table \"%1\"").arg(table)), qPrintable(warnings.first()));
    QVERIFY(messenger.texts(QStringLiteral("confirm")).isEmpty());  // refused before the question
    QVERIFY(messenger.texts(QStringLiteral("text")).isEmpty());
    QVERIFY(clubState(env.dataFolder()) == before);
}

// A record the reader cannot take is skipped and named in the report with
// its reason; the rest of the table comes over.
void TestOldClubImport::reportNamesSkippedRecords()
{
    TestEnvironment env;
    writeCurrentClub(env);
    const QString folder = oldFolder(env);
    writeSmallOldClub(folder);
    ParadoxTableContents members;
    members.fileName = QStringLiteral("Members.DB");
    members.fields = {{QStringLiteral("MEMBER_ID"), ParadoxFieldType::Long, 0},
                      {QStringLiteral("MEM_L_NAME"), ParadoxFieldType::Alpha, 30}};
    members.rows = {{1, QStringLiteral("Hughes")}, {1, QStringLiteral("Twice")}, {2, QStringLiteral("Lefèvre")}};
    writeParadoxTable(folder, members);

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    OldClubImportSession session = realSession(env.database());
    session.chooseFolder(folder);
    QVERIFY(session.run());

    QCOMPARE(columnTexts(env.database(), u"Members", QStringLiteral("SELECT MEM_L_NAME FROM Members ORDER BY MEMBER_ID")),
             QStringList({"Hughes", "Lefèvre"}));
    const QStringList lines = session.reportLines();
    QVERIFY(lines.contains(QStringLiteral("  Members: 3 read, 2 imported, 1 skipped")));
    const int header = int(lines.indexOf(QStringLiteral("Records not imported:")));
    QVERIFY(header > 0);
    QVERIFY2(lines.value(header + 1).startsWith(QStringLiteral("  Members record 2: ")), qPrintable(lines.value(header + 1)));
    QVERIFY(lines.value(header + 1).size() > QStringLiteral("  Members record 2: ").size());  // with its reason
}

// The whole path with scripted tables: backup, swap, settings file, report.
void TestOldClubImport::importsScriptedClub()
{
    TestEnvironment env;
    writeCurrentClub(env);
    const QString folder = oldFolder(env);
    QFile oldIni(folder + QStringLiteral("PELL32.INI"));
    QVERIFY(oldIni.open(QIODevice::WriteOnly));
    oldIni.write("[MEMBER_7]\r\nTaxOffice=\xA3 office\r\n[RATIO_MUL]\r\nSHRHIST_12=3\r\n"
                 "[ASSET_VALUES]\r\n2004-01-30-18:02:11=0/123.4567;5/250.00;\r\n");
    oldIni.close();

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    OldClubImportSession session(env.database());
    useScriptedSteps(session);
    session.chooseFolder(folder);
    QCOMPARE(session.refusal(), QString());
    QVERIFY(session.run());

    QCOMPARE(usrMembersLabel(env.database()), QStringLiteral("Old"));
    QCOMPARE(usrSharesLabel(env.database()), QStringLiteral("Old"));
    QVERIFY(!QFileInfo::exists(env.dataFolder() + RestoreSwap::folderName()));
    // The side data is found by the accessors under the imported ids, the
    // pound sign whole; the current club's section is gone with it.
    const auto member = appIniReadMember(QStringLiteral("MEMBER_7"));
    QVERIFY(member);
    QCOMPARE(member->taxOffice, QStringLiteral("£ office"));
    QCOMPARE(appRatioRead(QStringLiteral("12")).multiplier, 3.0);
    QCOMPARE(clubIniFile().readString(QStringLiteral("ASSET_VALUES"), QStringLiteral("2004-01-30-18:02:11")),
             QStringLiteral("0/123.4567;5/250.00;"));
    QVERIFY(!clubIniFile().sectionExists(QStringLiteral("MEMBER_1")));
    QVERIFY(TestEnvironment::readFile(iniFilePath()).contains("TaxOffice=\xC2\xA3 office\r\n"));

    // The club as it was is in the backup; the report is beside the log,
    // named in the report and in the log, for the window to show.
    QVERIFY(usrZipMemberNames(session.backupPath()).contains(QStringLiteral("Members.db")));
    QCOMPARE(QFileInfo(session.reportPath()).absolutePath() + QLatin1Char('/'), env.dataFolder());
    QVERIFY(QFileInfo(session.reportPath()).fileName().startsWith(QStringLiteral("OldClubImport-")));
    QCOMPARE(QString::fromUtf8(TestEnvironment::readFile(session.reportPath())),
             session.reportLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QVERIFY(session.reportLines().contains(
        QStringLiteral("  \"%1\"").arg(session.reportPath())));
    QVERIFY(QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath())).contains(session.reportPath()));
    QVERIFY(session.reportLines().size() > 10);
    QVERIFY(messenger.texts(QStringLiteral("warning")).isEmpty());
}

void TestOldClubImport::refusedFolderLeavesClub_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing table") << "HkpAdmin" << QString() << "Table \"HkpAdmin\" not found.";
    QTest::newRow("damaged file") << "ShrHist" << "the file is damaged (block 3)"
                                  << "Table \"ShrHist\" (\"SHRHIST.DB\") cannot be read: the file is damaged (block 3)";
    QTest::newRow("encrypted file") << "Members" << "the table is encrypted"
                                    << "Table \"Members\" (\"MEMBERS.DB\") cannot be read: the table is encrypted";
}

// A folder that is not a whole club is refused before any question, with
// the table named, and the current club stays as it was.
void TestOldClubImport::refusedFolderLeavesClub()
{
    QFETCH(QString, table);
    QFETCH(QString, problem);
    QFETCH(QString, reason);
    TestEnvironment env;
    writeCurrentClub(env);
    const ClubState before = clubState(env.dataFolder());
    const QString folder = oldFolder(env);

    RecordingMessenger messenger;
    OldClubImportSession session(env.database());
    useScriptedSteps(session);
    session.setTableFinder([&](const QString& f) {
        std::vector<OldTableFile> tables = scriptedOldTables(f);
        for (auto it = tables.begin(); it != tables.end(); ++it) {
            if (it->tableName != table)
                continue;
            if (problem.isEmpty())
                tables.erase(it);
            else
                it->problem = problem;
            break;
        }
        return tables;
    });
    session.chooseFolder(folder);
    QVERIFY(!session.importEnabled());
    QVERIFY(!session.run());

    QCOMPARE(messenger.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("The old club was not imported.\r\n"
                                        "The folder \"%1\" does not hold a whole old club:\r\n%2\r\n"
                                        "The current club has not been changed.")
                             .arg(folder, reason)});
    QVERIFY(messenger.texts(QStringLiteral("confirm")).isEmpty());
    QVERIFY(clubState(env.dataFolder()) == before);
}

void TestOldClubImport::failingStepLeavesClub_data()
{
    QTest::addColumn<QString>("failingStep");
    QTest::addColumn<QString>("message");
    QTest::newRow("a record the reader cannot take")
        << "import" << "Importing \"ShrHist\" failed: record 4: the block holding it is damaged";
    QTest::newRow("the table check")
        << "check" << "The imported table \"HkpAcct\" did not pass the table check: holds no table HkpAcct";
    QTest::newRow("the settings file")
        << "settings" << "The settings file could not be brought over: Unable to read";
}

// A step failing after the backup, with tables already staged, throws the
// staged files away: the club is byte for byte the one before, and the
// warning names the table and the record.
void TestOldClubImport::failingStepLeavesClub()
{
    QFETCH(QString, failingStep);
    QFETCH(QString, message);
    TestEnvironment env;
    writeCurrentClub(env);
    const ClubState before = clubState(env.dataFolder());
    const QString folder = oldFolder(env);

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    OldClubImportSession session(env.database());
    useScriptedSteps(session);
    if (failingStep == QLatin1String("import")) {
        session.setTableImporter([](const OldTableFile& old, const QString& target, const auto& progress) {
            if (old.tableName == QLatin1String("ShrHist"))
                throw PellError(QStringLiteral("record 4: the block holding it is damaged"));
            return scriptedImport(old, target, progress);
        });
    } else if (failingStep == QLatin1String("check")) {
        session.setTableCheck([](const QString&, const TableDef& table) {
            if (table.name == QLatin1String("HkpAcct"))
                throw PellError(QStringLiteral("holds no table HkpAcct"));
        });
    } else {
        // A settings file that is there but cannot be read: a folder by that name.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("Pell32.ini")));
    }
    session.chooseFolder(folder);
    QVERIFY(!session.run());

    const QStringList warnings = messenger.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith(QStringLiteral("The old club was not imported.\r\n") + message), qPrintable(warnings.first()));
    QVERIFY(warnings.first().endsWith(QStringLiteral("\r\nThe current club has not been changed.")));
    QVERIFY(messenger.texts(QStringLiteral("text")).isEmpty());
    const ClubState after = clubState(env.dataFolder());
    QCOMPARE(after.entries.join(QLatin1Char(' ')), before.entries.join(QLatin1Char(' ')));
    QCOMPARE(after.tables.keys(), before.tables.keys());
    for (const QString& name : before.tables.keys())
        QVERIFY2(after.tables.value(name) == before.tables.value(name), qPrintable(name));
    QCOMPARE(after.settings, before.settings);
    QCOMPARE(usrMembersLabel(env.database()), QStringLiteral("Current"));
    QVERIFY(QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath())).contains(QStringLiteral("Old club import failed - ") + message));
}

void TestOldClubImport::declinedChangesNothing_data()
{
    QTest::addColumn<bool>("taxUtilityRunning");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("answered No") << false << "confirm"
                                 << "Replace the current club's data with the old club in \"%1\" ?\r\n"
                                    "The current data is backed up first.";
    QTest::newRow("tax utility running") << true << "warning" << "Please close Tax Utility before importing old club data.";
}

// Answering No, or the tax utility holding the tables, leaves everything as
// it was: nothing read, no backup made.
void TestOldClubImport::declinedChangesNothing()
{
    QFETCH(bool, taxUtilityRunning);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestEnvironment env;
    writeCurrentClub(env);
    const ClubState before = clubState(env.dataFolder());
    const QString folder = oldFolder(env);

    RecordingMessenger messenger;
    if (!taxUtilityRunning)
        messenger.answer({Answer::No});
    OldClubImportSession session(env.database());
    useScriptedSteps(session);
    session.setTaxUtilityProbe([taxUtilityRunning] { return taxUtilityRunning; });
    bool imported = false;
    session.setTableImporter([&](const OldTableFile& old, const QString& target, const auto& progress) {
        imported = true;
        return scriptedImport(old, target, progress);
    });
    session.chooseFolder(folder);
    QVERIFY(!session.run());

    QCOMPARE(messenger.texts(), QStringList{message.contains(QLatin1String("%1")) ? message.arg(folder) : message});
    QCOMPARE(messenger.entries().first().kind, kind);
    QVERIFY(!imported);
    QVERIFY(clubState(env.dataFolder()) == before);
    QCOMPARE(QDir(folders().backup).entryList({QStringLiteral("*.zip")}), QStringList());
}

// Each import keeps the club as it was in a zip of its own among the kept
// zips, its name dated and timed: a second import the same day (the same
// second, even) leaves the first one's zip as it was.
void TestOldClubImport::secondImportKeepsTheFirstBackup()
{
    TestEnvironment env;
    writeCurrentClub(env);
    const QString folder = oldFolder(env);
    // The zip an earlier upgrade kept stays too.
    const QString upgrade = env.programFolder() + QStringLiteral("Backup/PellData-2024-03-01-101500-upgrade.zip");
    QFile kept(upgrade);
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("upgrade");
    kept.close();
    QStringList zips;
    QByteArray firstZip;
    for (int i = 0; i < 2; ++i) {
        RecordingMessenger messenger;
        messenger.answer({Answer::Yes});
        OldClubImportSession session(env.database());
        useScriptedSteps(session);
        session.chooseFolder(folder);
        QVERIFY(session.run());
        zips << session.backupPath();
        if (i == 0)
            firstZip = TestEnvironment::readFile(zips[0]);
    }
    QVERIFY(zips[0] != zips[1]);
    const QRegularExpression name(QStringLiteral("^PellData-\\d{4}-\\d{2}-\\d{2}-\\d{6}-import\\.zip$"));
    for (const QString& zip : zips) {
        QCOMPARE(QFileInfo(zip).absolutePath() + QLatin1Char('/'), env.programFolder() + QStringLiteral("Backup/"));
        QVERIFY2(name.match(QFileInfo(zip).fileName()).hasMatch(), qPrintable(zip));
    }
    QCOMPARE(TestEnvironment::readFile(zips[0]), firstZip);
    QCOMPARE(TestEnvironment::readFile(upgrade), QByteArray("upgrade"));
    // The first holds the club from before either import.
    ZipReader reader(zips[0]);
    const QString members = env.root() + QStringLiteral("Members-from-zip.db");
    reader.extract(reader.find(QStringLiteral("Members.db")), members);
    auto label = SqliteConnection::open(members, false)->prepare(QStringLiteral("SELECT MEM_L_NAME FROM Members"));
    QVERIFY(label.step());
    QCOMPARE(label.columnText(0), QStringLiteral("Current"));
}

// The report lists every table's figures, each skipped record with its
// reason, the fields that had no place, and what to check now.
void TestOldClubImport::reportListsWhatCameOver()
{
    OldClubImportSummary summary;
    summary.oldFolder = QStringLiteral("/media/stick/Club/");
    summary.finished = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7));
    summary.backupPath = QStringLiteral("/p/Reports/PellData-2026-03-04-import.zip");
    summary.reportPath = QStringLiteral("/p/Data/OldClubImport-2026-03-04-090507.txt");
    OldTableReport members;
    members.tableName = QStringLiteral("Members");
    members.read = 3;
    members.imported = 3;
    members.fieldsNotInSchema = QStringList{QStringLiteral("MEM_FAX"), QStringLiteral("MEM_PAGER")};
    OldTableReport history;
    history.tableName = QStringLiteral("ShrHist");
    history.read = 12;
    history.imported = 10;
    history.skipped = {{4, QStringLiteral("the date \"31/02/1999\" does not convert")},
                       {9, QStringLiteral("duplicate key SHH_UNIQUE_ID 8")}};
    history.schemaFieldsMissing = QStringList{QStringLiteral("SHH_NOTES")};
    summary.tables = {members, history};
    summary.madeEmpty = QStringList{QStringLiteral("Wizglo"), QStringLiteral("gains")};
    summary.settingsNote = QStringLiteral("\"Pell32.ini\" brought over.");

    const QStringList lines = usrOldClubImportReportLines(summary);
    const QStringList expected{
        QStringLiteral("Records per table:"),
        QStringLiteral("  Members: 3 read, 3 imported, 0 skipped"),
        QStringLiteral("  ShrHist: 12 read, 10 imported, 2 skipped"),
        QString(),
        QStringLiteral("Not in the old folder, made empty (the valuation and the gains calculation fill them):"),
        QStringLiteral("  Wizglo, gains"),
        QString(),
        QStringLiteral("Records not imported:"),
        QStringLiteral("  ShrHist record 4: the date \"31/02/1999\" does not convert"),
        QStringLiteral("  ShrHist record 9: duplicate key SHH_UNIQUE_ID 8"),
        QString(),
        QStringLiteral("Fields of the old tables that this program does not keep (not imported):"),
        QStringLiteral("  Members: MEM_FAX, MEM_PAGER"),
        QString(),
        QStringLiteral("Fields the old tables did not have (left empty):"),
        QStringLiteral("  ShrHist: SHH_NOTES"),
        QString(),
        QStringLiteral("Settings file:"),
        QStringLiteral("  \"Pell32.ini\" brought over."),
        QString(),
        QStringLiteral("Please check now:"),
        QStringLiteral("  1. Press \"Update All Shares\" below this report, before closing the window,"),
        QStringLiteral("     to work out every asset's status again from its history."),
        QStringLiteral("  2. Run a valuation and compare the unit value with the old program's last one."),
        QStringLiteral("  3. Make a backup of the imported club once it is right."),
    };
    QCOMPARE(lines.mid(lines.size() - expected.size()), expected);
    QCOMPARE(lines.first(), QStringLiteral("Import of old club data"));
    QVERIFY(lines.contains(QStringLiteral("From: \"/media/stick/Club/\"")));
    const int backup = int(lines.indexOf(QStringLiteral("The club as it was before is backed up in:")));
    QVERIFY(backup > 0);
    QCOMPARE(lines.mid(backup, 4), (QStringList{QStringLiteral("The club as it was before is backed up in:"),
                                                QStringLiteral("  \"%1\"").arg(summary.backupPath),
                                                QStringLiteral("This report is saved as:"),
                                                QStringLiteral("  \"%1\"").arg(summary.reportPath)}));
}

void TestOldClubImport::importHoldsClubBusyUntilSwap_data()
{
    QTest::addColumn<bool>("taxUtilityStarts");
    QTest::addColumn<QString>("club");
    QTest::newRow("tax utility stays closed") << false << "Old";
    // Started (before the marker was taken) while the tables were staged:
    // the last look before the swap stops the import, nothing replaced.
    QTest::newRow("tax utility started meanwhile") << true << "Current";
}

// From the question to the end of the swap the tax utility cannot start.
void TestOldClubImport::importHoldsClubBusyUntilSwap()
{
    QFETCH(bool, taxUtilityStarts);
    QFETCH(QString, club);
    TestEnvironment env;
    writeCurrentClub(env);
    const QString folder = oldFolder(env);
    const QString staged = env.dataFolder() + RestoreSwap::folderName() + QStringLiteral("/Members.db");

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    QStringList busyWhileShown;
    messenger.whileShown([&](const RecordingMessenger::Entry&) { busyWhileShown << usrClubBusyOperation(); });
    OldClubImportSession session(env.database());
    useScriptedSteps(session);
    bool busyAtLastLook = false;
    session.setTaxUtilityProbe([&] {
        if (!QFileInfo::exists(staged))
            return false;
        busyAtLastLook = usrClubBusyOperation() == QLatin1String("Import Old Club Data");
        return taxUtilityStarts;
    });
    session.chooseFolder(folder);
    QCOMPARE(session.run(), !taxUtilityStarts);

    QCOMPARE(busyWhileShown.first(), QStringLiteral("Import Old Club Data"));  // the question
    QVERIFY(busyAtLastLook);
    QCOMPARE(usrClubBusyOperation(), QString());
    QCOMPARE(usrMembersLabel(env.database()), club);
    QVERIFY(!QFileInfo::exists(env.dataFolder() + RestoreSwap::folderName()));
}

QTEST_GUILESS_MAIN(TestOldClubImport)
#include "tst_oldclub_import.moc"
