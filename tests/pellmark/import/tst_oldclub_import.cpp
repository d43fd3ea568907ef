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
#include "PellError.h"
#include "RecordingMessenger.h"
#include "RestoreSwap.h"
#include "Schema.h"
#include "SideData.h"
#include "Sqlite.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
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
    // The log and the backup log gain lines; everything else must stay.
    state.entries = QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    state.entries.removeAll(QStringLiteral("Pell32.log"));
    state.entries.removeAll(QStringLiteral("Pell32_Backup.log"));
    return state;
}

// The current club: one member and one share labelled "Current", and a
// settings file with a member section of its own.
void writeCurrentClub(TestEnvironment& env)
{
    usrWriteLabelledClub(env.database(), QStringLiteral("Current"));
    QFile ini(env.dataFolder() + QStringLiteral("Pell32.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[MEMBER_1]\r\nTaxOffice=Current office\r\n");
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

}  // namespace

class TestOldClubImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importsScriptedClub();
    void refusedFolderLeavesClub_data();
    void refusedFolderLeavesClub();
    void failingStepLeavesClub_data();
    void failingStepLeavesClub();
    void answeringNoChangesNothing();
    void reportListsWhatCameOver();
};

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
    // named in the report and in the log, and shown in the text window.
    const QString zip = usrAddSlash(folders().program) + QStringLiteral("Reports/PellData-%1-import.zip")
                                                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(usrZipMemberNames(zip).contains(QStringLiteral("Members.db")));
    QCOMPARE(QFileInfo(session.reportPath()).absolutePath() + QLatin1Char('/'), env.dataFolder());
    QVERIFY(QFileInfo(session.reportPath()).fileName().startsWith(QStringLiteral("OldClubImport-")));
    QCOMPARE(QString::fromUtf8(TestEnvironment::readFile(session.reportPath())),
             session.reportLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QVERIFY(session.reportLines().contains(
        QStringLiteral("This report is saved as \"%1\".").arg(session.reportPath())));
    QVERIFY(QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath())).contains(session.reportPath()));
    QCOMPARE(messenger.lastTextKind(), TextWindowKind::Reading);
    QCOMPARE(messenger.texts(QStringLiteral("text")).size(), 1);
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
    QVERIFY(clubState(env.dataFolder()) == before);
    QCOMPARE(usrMembersLabel(env.database()), QStringLiteral("Current"));
    QVERIFY(QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath())).contains(QStringLiteral("Old club import failed - ") + message));
}

void TestOldClubImport::answeringNoChangesNothing()
{
    TestEnvironment env;
    writeCurrentClub(env);
    const ClubState before = clubState(env.dataFolder());
    const QString folder = oldFolder(env);

    RecordingMessenger messenger;
    messenger.answer({Answer::No});
    OldClubImportSession session(env.database());
    useScriptedSteps(session);
    bool imported = false;
    session.setTableImporter([&](const OldTableFile& old, const QString& target, const auto& progress) {
        imported = true;
        return scriptedImport(old, target, progress);
    });
    session.chooseFolder(folder);
    QVERIFY(!session.run());

    QCOMPARE(messenger.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("Replace the current club's data with the old club in \"%1\" ?\r\n"
                                        "The current data is backed up first.")
                             .arg(folder)});
    QVERIFY(!imported);
    QVERIFY(clubState(env.dataFolder()) == before);
    QVERIFY(!QFileInfo::exists(usrAddSlash(folders().program) + QStringLiteral("Reports/PellData-%1-import.zip")
                                                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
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
        QStringLiteral("  Table        Read  Imported  Skipped"),
        QStringLiteral("  Members         3         3        0"),
        QStringLiteral("  ShrHist        12        10        2"),
        QString(),
        QStringLiteral("Not in the old folder, made empty (filled afresh by the valuation and the gains calculation): "
                       "Wizglo, gains"),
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
        QStringLiteral("Settings file: \"Pell32.ini\" brought over."),
        QString(),
        QStringLiteral("Please check now:"),
        QStringLiteral("  1. Run Debug > Functions > \"Update All Shares\" to work out every asset's status again "
                       "from its history."),
        QStringLiteral("  2. Run a valuation and compare the unit value with the old program's last one."),
        QStringLiteral("  3. Make a backup of the imported club once it is right."),
    };
    QCOMPARE(lines.mid(lines.size() - expected.size()), expected);
    QCOMPARE(lines.first(), QStringLiteral("Import of old club data"));
    QVERIFY(lines.contains(QStringLiteral("From: \"/media/stick/Club/\"")));
    QVERIFY(lines.contains(QStringLiteral("The club as it was before is backed up in \"%1\".").arg(summary.backupPath)));
    QVERIFY(lines.contains(QStringLiteral("This report is saved as \"%1\".").arg(summary.reportPath)));
}

QTEST_GUILESS_MAIN(TestOldClubImport)
#include "tst_oldclub_import.moc"
