// Start-up and shutdown of the main program, without windows: folders and
// aliases, the reports folder, the single-instance marker, the
// new-installation step, the ledgers' first dates and what shutdown saves.

#include "Aliases.h"
#include "ClubDatabase.h"
#include "ConfigFolder.h"
#include "Dates.h"
#include "Folders.h"
#include "Globals.h"
#include "IniFile.h"
#include "InstanceLock.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "Registry.h"
#include "Startup.h"
#include "Table.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A program folder of its own, below the test's temporary folder.
QString freshProgramFolder(const TestEnvironment& env, const char* name = "Prog")
{
    const QString folder = env.root() + QLatin1String(name) + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

QByteArray logText()
{
    return TestEnvironment::readFile(folders().data + QStringLiteral("Pell32.log"));
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void bothAliasesMissing();
    void definedAliasesAreKept();
    void reportsFolder_data();
    void reportsFolder();
    void secondInstance();
    void killedInstanceDoesNotBlock();
    void newInstallationOnlyWithoutDataFolder();
    void ledgerDates_data();
    void ledgerDates();
    void shutdownSavesSettings();
    void printerRememberedAcrossRuns();

private:
    void resetState();
};

void TestStartup::init()
{
    resetState();
}

void TestStartup::resetState()
{
    startupState() = StartupState{};
    programSettings() = ProgramSettings{};
    registryValues() = RegistryValues{};
}

void TestStartup::bothAliasesMissing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    const QString program = freshProgramFolder(env, "MixedCase/Prog");
    DataModule data;
    usrPrepareProgram(program, data, QDate(2010, 6, 1));

    QCOMPARE(usrTranslateAlias(kAliasData), program + QStringLiteral("Data/"));
    QCOMPARE(usrTranslateAlias(kAliasStructure), program + QStringLiteral("Struc/"));
    QCOMPARE(folders().data, program + QStringLiteral("Data/"));  // case kept, ends in "/"
    QVERIFY(QDir(program + QStringLiteral("Data")).exists());
    QCOMPARE(messages.texts(QStringLiteral("information")),
             QStringList{QStringLiteral("BDE alias checking complete, alias redefined.")});
    const QByteArray log = logText();
    QVERIFY(log.contains("Alias defined \"PellData\" = \"" + program.toUtf8() + "Data/\""));
    QVERIFY(log.contains("BDE alias checking complete, alias redefined."));
    QVERIFY(startupState().dataFolderWasMissing);
    QCOMPARE(IniFile(folders().data + QStringLiteral("Pell32.ini")).readString(QStringLiteral("GENERAL"), QStringLiteral("VersionCurrent")),
             QStringLiteral("27_21A4"));
    QCOMPARE(clubGlobals().unitValue, 100.0);
    QVERIFY(data.isOpen());
}

void TestStartup::definedAliasesAreKept()
{
    TestEnvironment env;
    RecordingMessenger messages;
    const QString elsewhere = env.root() + QStringLiteral("Club Data/");
    QDir().mkpath(elsewhere);
    QVERIFY(usrDefineAlias(kAliasData, elsewhere));
    QVERIFY(usrDefineAlias(kAliasStructure, env.root() + QStringLiteral("Templates")));
    DataModule data;
    usrPrepareProgram(freshProgramFolder(env), data, QDate(2010, 6, 1));
    QCOMPARE(folders().data, elsewhere);
    QCOMPARE(folders().structure, env.root() + QStringLiteral("Templates/"));
    QVERIFY(messages.texts(QStringLiteral("information")).isEmpty());
    QVERIFY(!startupState().dataFolderWasMissing);
}

void TestStartup::reportsFolder_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved value") << true;
    QTest::newRow("documents default") << false;
}

void TestStartup::reportsFolder()
{
    QFETCH(bool, saved);
    TestEnvironment env;
    RecordingMessenger messages;
    const QString program = freshProgramFolder(env);
    const QString savedFolder = env.root() + QStringLiteral("My Reports/");
    if (saved) {
        QDir().mkpath(program + QStringLiteral("Data"));
        IniFile(program + QStringLiteral("Data/Pell32.ini"))
            .writeString(QStringLiteral("GENERAL"), QStringLiteral("Reports"), savedFolder);
    }
    DataModule data;
    usrPrepareProgram(program, data, QDate(2010, 6, 1));
    const QString documentsDefault = folders().documents + QStringLiteral("Pellmark/Reports/");
    QVERIFY(!folders().documents.isEmpty());
    QCOMPARE(folders().reportsUser, saved ? savedFolder : documentsDefault);
    QCOMPARE(QDir(savedFolder).exists(), false);  // a saved folder is used as it is, never created
    QCOMPARE(QDir(documentsDefault).exists(), !saved);
}

void TestStartup::secondInstance()
{
    TestEnvironment env;
    RecordingMessenger messages;
    InstanceLock first(QStringLiteral("PellOpen"));
    QVERIFY(first.acquire());
    InstanceLock second(QStringLiteral("PellOpen"));
    QCOMPARE(usrMainWindowStartup(env.database(), second), MainStartResult::SecondInstance);
    QCOMPARE(messages.texts(QStringLiteral("warning")), QStringList{QStringLiteral("Pellmark already open")});
    QVERIFY(logText().contains("Pellmark startup, ver. 2.7 (21A4)"));
    QVERIFY(logText().contains("Pellmark shutdown, second instance"));
    QVERIFY(first.isAcquired());
    QVERIFY(InstanceLock::isHeld(QStringLiteral("PellOpen")));
    QVERIFY(!InstanceLock::isHeld(QStringLiteral("PellTaxOpen")));
}

void TestStartup::killedInstanceDoesNotBlock()
{
    TestEnvironment env;
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        InstanceLock lock(QStringLiteral("PellOpen"));
        const char ok = lock.acquire() ? 1 : 0;
        [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
    QCOMPARE(ok, char(1));
    QVERIFY(InstanceLock::isHeld(QStringLiteral("PellOpen")));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    InstanceLock next(QStringLiteral("PellOpen"));
    QVERIFY(next.acquire());
}

void TestStartup::newInstallationOnlyWithoutDataFolder()
{
    TestEnvironment env;
    RecordingMessenger messages;
    {
        Table members(env.database(), QStringLiteral("Members"));
        members.insert();
        members.setValue("MEMBER_ID", 1);
        members.setValue("MEM_L_NAME", QStringLiteral("Smith"));
        members.post();
    }
    // An existing club whose registry store was lost is not a new installation.
    QVERIFY(!QFile::exists(registryFilePath()));
    startupState().dataFolderWasMissing = false;
    {
        InstanceLock lock(QStringLiteral("PellOpen"));
        QCOMPARE(usrMainWindowStartup(env.database(), lock), MainStartResult::Running);
    }
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 1);
    QVERIFY(QDir(folders().reports).exists());
    QVERIFY(QDir(folders().backup).exists());

    // A first start on a missing data folder empties the tables and resets
    // Globals with the current tax year.
    startupState().dataFolderWasMissing = true;
    {
        InstanceLock lock(QStringLiteral("PellOpen"));
        QCOMPARE(usrMainWindowStartup(env.database(), lock), MainStartResult::Running);
    }
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), 0);
    QVERIFY(clubGlobals().taxPeriodSet);
    QCOMPARE(clubGlobals().taxYearStart, usrCurrentTaxYear().start);
    QVERIFY(!regReadBool(reg::kNewInst, true));
}

void TestStartup::ledgerDates_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<bool>("warned");
    QTest::newRow("period begun") << QDate(2006, 4, 6) << QDate(2006, 8, 1) << QDate(2006, 4, 6) << false;
    QTest::newRow("period in the future") << QDate(2007, 4, 6) << QDate(2006, 8, 1) << QDate(2005, 8, 1) << true;
    QTest::newRow("no period") << QDate() << QDate(2008, 2, 29) << QDate(2007, 2, 28) << false;
}

void TestStartup::ledgerDates()
{
    QFETCH(QDate, start);
    QFETCH(QDate, today);
    TestEnvironment env;
    RecordingMessenger messages;
    clubGlobals().taxPeriodSet = start.isValid();
    clubGlobals().taxYearStart = start;
    usrSetLedgerDates(today);
    QTEST(startupState().ledgerFromDate, "from");
    QCOMPARE(startupState().ledgerToDate, today);
    QFETCH(bool, warned);
    QCOMPARE(messages.texts(QStringLiteral("warning")),
             warned ? QStringList{QStringLiteral("Your Tax Year is set in the future")} : QStringList{});
}

void TestStartup::shutdownSavesSettings()
{
    TestEnvironment env;
    programSettings().reportsFolder = env.root() + QStringLiteral("Out/");
    programSettings().aggregateSubs = false;
    programSettings().preview.zoom = 3;
    usrProgramShutdown();
    const IniFile ini(folders().data + QStringLiteral("Pell32.ini"));
    QCOMPARE(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("Reports")), env.root() + QStringLiteral("Out/"));
    QCOMPARE(ini.readBool(QStringLiteral("GENERAL"), QStringLiteral("AggregateSubs"), true), false);
    QCOMPARE(ini.readInteger(QStringLiteral("PREVIEW_PELL"), QStringLiteral("Zoom"), 0), 3);
    QVERIFY(logText().endsWith("Pellmark shutdown\r\n"));
}

// The program printer chosen in one run is the one the next run starts with.
void TestStartup::printerRememberedAcrossRuns()
{
    TestEnvironment env;
    RecordingMessenger messages;
    const QString program = freshProgramFolder(env);
    {
        DataModule data;
        usrPrepareProgram(program, data, QDate(2010, 6, 1));
        QCOMPARE(programSettings().printer, PrinterChoice{});  // nothing kept yet: the system's default
        programSettings().printer = PrinterChoice{QStringLiteral("Office Laser"), QStringLiteral("Letter"),
                                                  PrinterChoice::kLandscape};
        usrProgramShutdown();
    }
    const IniFile ini(program + QStringLiteral("Data/Pell32.ini"));
    QCOMPARE(ini.readString(QStringLiteral("PRINTER"), QStringLiteral("Name")), QStringLiteral("Office Laser"));
    QCOMPARE(ini.readString(QStringLiteral("PRINTER"), QStringLiteral("Paper")), QStringLiteral("Letter"));
    QCOMPARE(ini.readInteger(QStringLiteral("PRINTER"), QStringLiteral("Orientation"), -1), 1);

    resetState();
    DataModule data;
    usrPrepareProgram(program, data, QDate(2010, 6, 2));
    QCOMPARE(programSettings().printer, (PrinterChoice{QStringLiteral("Office Laser"), QStringLiteral("Letter"),
                                                       PrinterChoice::kLandscape}));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
