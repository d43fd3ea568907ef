// Start-up and shutdown of the main program, without windows: folders and
// aliases, the reports folder, the single-instance marker, the
// new-installation step, the ledgers' first dates and what shutdown saves.

#include "Aliases.h"
#include "BackupFixtures.h"
#include "ClubBusy.h"
#include "CrashLeftovers.h"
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
    // Adds the trailing slash the tests compare against. mkpath also makes any parent parts, such
    // as "MixedCase" in "MixedCase/Prog".
    const QString folder = env.root() + QLatin1String(name) + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

QByteArray logText()
{
    // Follows wherever start-up settled the data folder, so each call reads the log of the club in
    // use.
    return TestEnvironment::readFile(folders().data + QStringLiteral("Pell32.log"));
}

// A program whose club folders go beside it, as the tests' own folders do.
ProgramLocations beside(const QString& programFolder)
{
    // Program and club are the same folder, so Data/, Struc/, Reports/ and Backup/ are expected
    // directly below it.
    return {programFolder, programFolder};
}

void addMember(ClubDatabase& database)
{
    // Adds one member with id 1, which is enough for start-up to count the club as holding
    // records.
    Table members(database, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", 1);
    members.setValue("MEM_L_NAME", QStringLiteral("Smith"));
    members.post();
}

qint64 memberCount(const QString& dataFolder)
{
    // Opens a separate connection named "check" with no structure folder, so the count reflects
    // the files on disk rather than the start-up's connection.
    ClubDatabase club(QStringLiteral("check"), dataFolder, QString());
    return Table(club, QStringLiteral("Members")).recordCount();
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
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
    void markerFileCannotBeOpened();
    void killedInstanceDoesNotBlock();
    void newInstallation_data();
    void newInstallation();
    void clubMountedWhileStartupErrorShown();
    void missingDataFolderAsks_data();
    void missingDataFolderAsks();
    void earlyLogLinesReachDataFolder();
    void unusableDataFolderWarnsOnce();
    void crashLeftoversRemovedWithClubAlone_data();
    void crashLeftoversRemovedWithClubAlone();
    void clubFolders_data();
    void clubFolders();
    void ledgerDates_data();
    void ledgerDates();
    void shutdownSavesSettings();
    void interruptedRestoreSettledFirst_data();
    void interruptedRestoreSettledFirst();
    void printerRememberedAcrossRuns();

private:
    void resetState();
};

// Qt Test runs init before every test function, so each one starts from default start-up, settings
// and registry state.
void TestStartup::init()
{
    resetState();
}

void TestStartup::resetState()
{
    // The three process-wide singletons are reset by assignment, since each test changes them
    // directly or through start-up.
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
    // Neither alias is defined here, so preparation must define both below the program folder and
    // still report Ready.
    QCOMPARE(usrPrepareProgram(beside(program), data, QDate(2010, 6, 1)), PrepareResult::Ready);

    QCOMPARE(usrTranslateAlias(kAliasData), program + QStringLiteral("Data/"));
    QCOMPARE(usrTranslateAlias(kAliasStructure), program + QStringLiteral("Struc/"));
    QCOMPARE(folders().data, program + QStringLiteral("Data/"));  // case kept, ends in "/"
    QVERIFY(QDir(program + QStringLiteral("Data")).exists());
    // The alias redefinition is expected in the log only, not as an information box.
    QVERIFY(messages.texts(QStringLiteral("information")).isEmpty());  // logged, not shown
    const QByteArray log = logText();
    QVERIFY(log.contains("Alias defined \"PellData\" = \"" + program.toUtf8() + "Data/\""));
    QVERIFY(log.contains("BDE alias checking complete, alias redefined."));
    // The first start on a fresh machine makes its folder without asking.
    QVERIFY(messages.texts(QStringLiteral("confirm")).isEmpty());
    QVERIFY(startupState().createdDataFolder);
    QCOMPARE(IniFile(folders().data + QStringLiteral("Pell32.ini")).readString(QStringLiteral("GENERAL"), QStringLiteral("VersionCurrent")),
             QStringLiteral("27_21A4"));
    // A new club's Globals starts with a unit value of 100.
    QCOMPARE(clubGlobals().unitValue, 100.0);
    QVERIFY(data.isOpen());
}

void TestStartup::definedAliasesAreKept()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // The folder name contains a space, and it is expected back exactly as given.
    const QString elsewhere = env.root() + QStringLiteral("Club Data/");
    QDir().mkpath(elsewhere);
    QVERIFY(usrDefineAlias(kAliasData, elsewhere));
    // This is given without a trailing slash, and the structure folder checked later must have
    // gained one.
    QVERIFY(usrDefineAlias(kAliasStructure, env.root() + QStringLiteral("Templates")));
    DataModule data;
    usrPrepareProgram(beside(freshProgramFolder(env)), data, QDate(2010, 6, 1));
    QCOMPARE(folders().data, elsewhere);
    QCOMPARE(folders().structure, env.root() + QStringLiteral("Templates/"));
    QVERIFY(messages.texts(QStringLiteral("information")).isEmpty());
    QVERIFY(!startupState().createdDataFolder);
}

void TestStartup::reportsFolder_data()
{
    QTest::addColumn<QString>("savedIn");
    // The rows cover a setting in the program's Data folder, a setting in a club folder reached
    // through PellData, and no setting at all.
    QTest::newRow("saved beside the program") << QStringLiteral("program");
    QTest::newRow("saved in the club's data folder elsewhere") << QStringLiteral("club");
    QTest::newRow("documents default") << QString();
}

void TestStartup::reportsFolder()
{
    QFETCH(QString, savedIn);
    TestEnvironment env;
    RecordingMessenger messages;
    const QString program = freshProgramFolder(env);
    const QString savedFolder = env.root() + QStringLiteral("My Reports/");
    QString settingsFolder = program + QStringLiteral("Data/");
    // For the club row, the settings file lives where PellData points rather than below the
    // program.
    if (savedIn == QLatin1String("club")) {
        settingsFolder = env.root() + QStringLiteral("Club/Data/");
        QVERIFY(usrDefineAlias(kAliasData, settingsFolder));
    }
    // The documents-default row writes no settings file, so the default below must be used.
    if (!savedIn.isEmpty()) {
        QDir().mkpath(settingsFolder);
        IniFile(settingsFolder + QStringLiteral("Pell32.ini"))
            .writeString(QStringLiteral("GENERAL"), QStringLiteral("Reports"), savedFolder);
    }
    DataModule data;
    usrPrepareProgram(beside(program), data, QDate(2010, 6, 1));
    // The default lies below the user's documents folder, which must be found even on a test
    // machine.
    const QString documentsDefault = folders().documents + QStringLiteral("Pellmark/Reports/");
    QVERIFY(!folders().documents.isEmpty());
    QCOMPARE(folders().reportsUser, savedIn.isEmpty() ? documentsDefault : savedFolder);
    QCOMPARE(programSettings().reportsFolder, folders().reportsUser);
    QCOMPARE(QDir(savedFolder).exists(), false);  // a saved folder is used as it is, never created

    // Shutdown keeps what the treasurer chose.
    usrProgramShutdown();
    // Shutdown writes the folder in use back to the data folder's settings file, the default
    // included.
    QCOMPARE(IniFile(folders().data + QStringLiteral("Pell32.ini")).readString(QStringLiteral("GENERAL"), QStringLiteral("Reports")),
             savedIn.isEmpty() ? documentsDefault : savedFolder);
}

void TestStartup::secondInstance()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // The first lock is taken directly, so the start-up's own lock under the same name must fail.
    InstanceLock first(QStringLiteral("PellOpen"));
    QVERIFY(first.acquire());
    InstanceLock second(QStringLiteral("PellOpen"));
    QCOMPARE(usrMainWindowStartup(env.database(), second), MainStartResult::SecondInstance);
    QCOMPARE(messages.texts(QStringLiteral("warning")), QStringList{QStringLiteral("Pellmark already open")});
    QVERIFY(logText().contains("Pellmark startup, ver. 2.7 (21A4)"));
    QVERIFY(logText().contains("Pellmark shutdown, second instance"));
    QVERIFY(first.isAcquired());
    // The first holder still owns the marker after the refused start.
    QVERIFY(InstanceLock::isHeld(QStringLiteral("PellOpen")));
    // The tax utility's marker is separate, and a refused main start must not take it.
    QVERIFY(!InstanceLock::isHeld(QStringLiteral("PellTaxOpen")));
}

void TestStartup::markerFileCannotBeOpened()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // mkpath makes a directory at the marker file's path, so opening it as a file fails.
    const QString path = env.root() + QStringLiteral("runtime/PellOpen.lock");
    QVERIFY(QDir().mkpath(path));  // a folder stands where the marker file should be
    InstanceLock lock(QStringLiteral("PellOpen"));
    QCOMPARE(usrMainWindowStartup(env.database(), lock), MainStartResult::MarkerUnusable);
    // The box splits the message with a line break, while the log keeps it on one line after a
    // colon.
    QCOMPARE(messages.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Cannot check whether Pellmark is already open:\r\nCannot open \"%1\" - Is a directory")
                             .arg(path)});
    const QString log = QString::fromUtf8(logText());
    QVERIFY2(log.contains(QStringLiteral(" : Cannot check whether Pellmark is already open: Cannot open \"%1\" - Is a directory\r\n")
                              .arg(path)),
             qPrintable(log));
    QVERIFY(log.contains(QStringLiteral(" : Pellmark shutdown, instance marker not opened\r\n")));
    // A marker that cannot be opened must not be reported as another instance.
    QVERIFY(!log.contains(QStringLiteral("second instance")));
}

// A child holds the lock and is then killed with SIGKILL, so none of its clean-up runs. A new lock
// must still be acquirable afterwards.
void TestStartup::killedInstanceDoesNotBlock()
{
    TestEnvironment env;
    int ready[2];
    // The pipe lets the parent wait until the child has tried the lock.
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        InstanceLock lock(QStringLiteral("PellOpen"));
        const char ok = lock.acquire() ? 1 : 0;
        // The child sends 1 or 0 for its acquire result and then waits in pause until it is
        // killed.
        [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // This read blocks until the child has written, so isHeld is checked only after the child
    // holds the lock.
    QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
    QCOMPARE(ok, char(1));
    QVERIFY(InstanceLock::isHeld(QStringLiteral("PellOpen")));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Acquiring again succeeds only if the dead holder's lock no longer counts.
    InstanceLock next(QStringLiteral("PellOpen"));
    QVERIFY(next.acquire());
}

void TestStartup::newInstallation_data()
{
    QTest::addColumn<bool>("createdFolder");
    QTest::addColumn<QString>("newInst");  // as the registry file holds it; empty: no value
    QTest::addColumn<bool>("clubHasMember");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<bool>("refused");     // the step was due but the club holds records
    // The step is due when this start made the folder, when NewInst is "1", or when there is no
    // value at all. A due step empties the club only if it has no member; otherwise it is refused.
    // Here NewInst is "0" and the folder existed, so it is neither.
    QTest::newRow("existing club, nothing new") << false << "0" << true << false << false;
    // An existing club whose registry store was lost is not emptied.
    QTest::newRow("existing club, first start for this user") << false << "" << true << false << true;
    QTest::newRow("first start on an empty club") << false << "" << false << true << false;
    QTest::newRow("folder made by this start") << true << "0" << false << true << false;
    QTest::newRow("folder made, club there by now") << true << "0" << true << false << true;
    QTest::newRow("flagged by an installation") << false << "1" << false << true << false;
    QTest::newRow("flagged, club already there") << false << "1" << true << false << true;
}

void TestStartup::newInstallation()
{
    QFETCH(bool, createdFolder);
    QFETCH(QString, newInst);
    QFETCH(bool, clubHasMember);
    QFETCH(bool, emptied);
    QFETCH(bool, refused);
    TestEnvironment env;
    RecordingMessenger messages;
    if (clubHasMember)
        addMember(env.database());
    // The empty-club rows need the default Globals row that start-up reads first.
    usrReadGlobals(env.database());  // as start-up does: an empty club gets its default Globals row
    // The registry file is absent, so an empty NewInst really means no stored value.
    QVERIFY(!QFile::exists(registryFilePath()));
    if (!newInst.isEmpty())
        QVERIFY(regWriteString(newInst, reg::kNewInst));
    // These fields are set the way preparation would leave them before the main window starts.
    startupState().createdDataFolder = createdFolder;
    registryValues().newInst = newInst == QLatin1String("1");
    {
        // The lock is scoped so the marker is released before the checks.
        InstanceLock lock(QStringLiteral("PellOpen"));
        QCOMPARE(usrMainWindowStartup(env.database(), lock), MainStartResult::Running);
    }
    QCOMPARE(Table(env.database(), QStringLiteral("Members")).recordCount(), clubHasMember ? 1 : 0);
    // The reset gives Globals the current tax year.
    QCOMPARE(clubGlobals().taxPeriodSet, emptied);
    // A new club is offered its set-up once the main window shows.
    QCOMPARE(std::exchange(startupState().offerClubSetUp, false), emptied);
    QVERIFY(!registryValues().newInst);
    // Once started, the club counts as set up: the tax utility may run.
    QVERIFY(regValueExists(reg::kNewInst));
    // The default of true passed here makes the check pass only if false was actually stored.
    QVERIFY(!regReadBool(reg::kNewInst, true));
    QVERIFY(!startupState().createdDataFolder);
    const QByteArray log = logText();
    QCOMPARE(log.contains("New installation: tables emptied and Globals reset in \"" + env.dataFolder().toUtf8() + "\""),
             emptied);
    QCOMPARE(log.contains("New installation step not run: the data folder \"" + env.dataFolder().toUtf8()
                          + "\" already holds the club's records"),
             refused);
    // Reports and Backup folders are expected whether or not the step ran.
    QVERIFY(QDir(folders().reports).exists());
    QVERIFY(QDir(folders().backup).exists());
}

void TestStartup::clubMountedWhileStartupErrorShown()
{
    TestEnvironment env;
    RecordingMessenger messages;
    messages.answer({Messenger::Answer::Yes});  // whether to start a new club in the missing folder
    // The alias points at a stick that is not mounted: its mount point is
    // not even a folder, so the data folder cannot be made.
    const QString stick = env.root() + QStringLiteral("stick");
    // A plain file at the mount point makes creating Data below it fail.
    writeFile(stick, "not mounted");
    const QString data = stick + QStringLiteral("/Data/");
    QVERIFY(usrDefineAlias(kAliasData, data));
    QVERIFY(usrDefineAlias(kAliasStructure, env.structureFolder()));
    // The club on the stick, ready to appear.
    const QString club = env.root() + QStringLiteral("stick contents/");
    {
        // The club is built elsewhere with one member. The block closes it before it is moved into
        // place.
        ClubDatabase onStick(QStringLiteral("stick"), club + QStringLiteral("Data/"), env.structureFolder());
        addMember(onStick);
    }
    // While the failure warning is shown, the file is swapped for the club's folder, like a stick
    // being mounted, so Data exists by the time start-up goes on.
    messages.whileShown([&](const RecordingMessenger::Entry& entry) {
        if (entry.text.startsWith(QStringLiteral("Startup errror : Cannot create the data folder"))) {
            QFile::remove(stick);
            QDir().rename(club, stick);
        }
    });

    DataModule module;
    // Preparation still reports Ready after the warning and the Yes answer.
    QCOMPARE(usrPrepareProgram(beside(freshProgramFolder(env)), module, QDate(2010, 6, 1)), PrepareResult::Ready);
    QCOMPARE(messages.texts(QStringLiteral("warning")).first(),
             QStringLiteral("Startup errror : Cannot create the data folder \"%1\"").arg(data));
    // The folder was not made by this start, so it must not count as a new installation.
    QVERIFY(!startupState().createdDataFolder);
    {
        InstanceLock lock(QStringLiteral("PellOpen"));
        QCOMPARE(usrMainWindowStartup(module.database(), lock), MainStartResult::Running);
    }
    // The member count reads the moved club through the original alias path.
    QCOMPARE(memberCount(data), 1);
    // A first start for this user, but the club holds records: not emptied.
    QVERIFY(!logText().contains("New installation: tables emptied"));
}

void TestStartup::missingDataFolderAsks_data()
{
    QTest::addColumn<bool>("startNewClub");
    QTest::newRow("new club") << true;
    QTest::newRow("end the program") << false;
}

void TestStartup::missingDataFolderAsks()
{
    QFETCH(bool, startNewClub);
    TestEnvironment env;
    RecordingMessenger messages;
    const QString data = env.root() + QStringLiteral("home/share/Data/");
    QVERIFY(usrDefineAlias(kAliasData, data));
    QVERIFY(usrDefineAlias(kAliasStructure, env.structureFolder()));
    // The single queued answer replies to the missing-folder question.
    messages.answer({startNewClub ? Messenger::Answer::Yes : Messenger::Answer::No});

    DataModule module;
    QCOMPARE(usrPrepareProgram(beside(freshProgramFolder(env)), module, QDate(2010, 6, 1)),
             startNewClub ? PrepareResult::Ready : PrepareResult::EndProgram);
    QCOMPARE(messages.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("The club's data folder \"%1\" cannot be found.\r\n"
                                        "If it is on a drive or share that is not connected, answer No, "
                                        "connect it and start the program again.\r\n\r\n"
                                        "Start a new, empty club in this folder?")
                             .arg(data)});
    // The folder is made only after Yes, and only then is it flagged as created by this start.
    QCOMPARE(QDir(data).exists(), startNewClub);
    QCOMPARE(startupState().createdDataFolder, startNewClub);
    QCOMPARE(module.isOpen(), startNewClub);
    if (startNewClub)
        QVERIFY(logText().contains("Data folder \"" + data.toUtf8() + "\" created for a new club\r\n"));
}

void TestStartup::earlyLogLinesReachDataFolder()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // Only PellData is configured, away from the program: the structure alias
    // is defined (and logged) before the data folder is known.
    const QString club = env.root() + QStringLiteral("Club/Data/");
    QDir().mkpath(club);
    QVERIFY(usrDefineAlias(kAliasData, club));
    const QString program = freshProgramFolder(env);
    DataModule module;
    usrPrepareProgram(beside(program), module, QDate(2010, 6, 1));

    QVERIFY(messages.texts(QStringLiteral("warning")).isEmpty());
    // No log is left in the program's own Data folder.
    QVERIFY(!QFile::exists(program + QStringLiteral("Data/Pell32.log")));
    const QByteArray log = TestEnvironment::readFile(club + QStringLiteral("Pell32.log"));
    QVERIFY(log.startsWith("[Pellmark Error/Action Log]\r\n"));
    const qsizetype defined = log.indexOf(" : Alias defined \"PellStruc\" = \"" + program.toUtf8() + "Struc/\"\r\n");
    const qsizetype told = log.indexOf(" : BDE alias checking complete, alias redefined.\r\n");
    // Greater than zero rules out both a missing line and a match at the start, where the header
    // sits.
    QVERIFY(defined > 0);
    QVERIFY(told > defined);
}

void TestStartup::unusableDataFolderWarnsOnce()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // The folder question is answered Yes, so start-up goes on towards using a folder that cannot
    // be made.
    messages.answer({Messenger::Answer::Yes});  // whether to start a new club in the missing folder
    const QString blocked = env.root() + QStringLiteral("blocked");
    writeFile(blocked, "a file, not a folder");
    // A regular file named blocked stands where the Data folder's parent should be.
    QVERIFY(usrDefineAlias(kAliasData, blocked + QStringLiteral("/Data/")));
    QVERIFY(usrDefineAlias(kAliasStructure, env.structureFolder()));
    DataModule module;
    usrPrepareProgram(beside(freshProgramFolder(env)), module, QDate(2010, 6, 1));
    {
        InstanceLock lock(QStringLiteral("PellOpen"));
        usrMainWindowStartup(module.database(), lock);
    }
    const QStringList warnings = messages.texts(QStringLiteral("warning"));
    // Each failure type must be warned about exactly once, however many log writes fail.
    QCOMPARE(warnings.filter(QStringLiteral("Could not create error/action log file - ")).size(), 1);
    QCOMPARE(warnings.filter(QStringLiteral("Could not write to error log: ")).size(), 1);
}

void TestStartup::crashLeftoversRemovedWithClubAlone_data()
{
    QTest::addColumn<bool>("taxUtilityRunning");
    QTest::newRow("club to ourselves") << false;
    QTest::newRow("tax utility running") << true;
}

void TestStartup::crashLeftoversRemovedWithClubAlone()
{
    QFETCH(bool, taxUtilityRunning);
    TestEnvironment env;
    RecordingMessenger messages;
    // The two files are leftovers of the shapes start-up must clear: a copy of the settings file
    // and a journal beside Globals.db.
    const QString copy = env.dataFolder() + QStringLiteral("Pell32.ini.r7Tq2W");
    const QString superJournal = env.dataFolder() + QStringLiteral("Globals.db-mj3C4D5E9F0");
    writeFile(copy, "[GENERAL]\r\n");
    writeFile(superJournal, "");
    InstanceLock taxUtility(QStringLiteral("PellTaxOpen"));
    // When the tax utility holds its marker, the leftovers must stay, since the club is not the
    // main program's alone.
    if (taxUtilityRunning)
        QVERIFY(taxUtility.acquire());
    {
        InstanceLock lock(QStringLiteral("PellOpen"));
        QCOMPARE(usrMainWindowStartup(env.database(), lock), MainStartResult::Running);
    }
    QCOMPARE(QFile::exists(copy), taxUtilityRunning);
    QCOMPARE(QFile::exists(superJournal), taxUtilityRunning);
}

void TestStartup::clubFolders_data()
{
    QTest::addColumn<bool>("portable");
    QTest::newRow("installed") << false;
    QTest::newRow("portable") << true;
}

void TestStartup::clubFolders()
{
    QFETCH(bool, portable);
    TestEnvironment env;
    RecordingMessenger messages;
    // The application name is set only for this test and restored afterwards, so later tests see
    // the previous one.
    const QString previousName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Pellmark"));
    const QString program = freshProgramFolder(env, "build/pellmark");
    // An empty file named portable beside the program puts the club in the program's own folder.
    if (portable)
        writeFile(program + QStringLiteral("portable"), "");
    const QString club = portable ? program : env.root() + QStringLiteral("share/Pellmark/");

    // The path is passed without a trailing slash, while the result is compared with one.
    const ProgramLocations locations = usrProgramLocations(env.root() + QStringLiteral("build/pellmark"));
    QCOMPARE(locations.program, program);
    QCOMPARE(locations.club, club);
    DataModule module;
    usrPrepareProgram(locations, module, QDate(2010, 6, 1));
    {
        InstanceLock lock(QStringLiteral("PellOpen"));
        usrMainWindowStartup(module.database(), lock);
    }
    QCoreApplication::setApplicationName(previousName);

    // The program folder stays at the executable even when the club lives elsewhere.
    QCOMPARE(folders().program, program);  // help pages stay beside the executable
    QCOMPARE(folders().data, club + QStringLiteral("Data/"));
    QCOMPARE(folders().structure, club + QStringLiteral("Struc/"));
    QCOMPARE(folders().reports, club + QStringLiteral("Reports/"));
    QCOMPARE(folders().backup, club + QStringLiteral("Backup/"));
    QVERIFY(QFile::exists(club + QStringLiteral("Data/Globals.db")));
    // Data and Backup folders beside the executable are expected only in the portable case.
    QCOMPARE(QDir(program + QStringLiteral("Data")).exists(), portable);
    QCOMPARE(QDir(program + QStringLiteral("Backup")).exists(), portable);
}

void TestStartup::ledgerDates_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<bool>("warned");
    // When the period has begun (2006-04-06 on or before 2006-08-01), the ledger runs from its
    // start.
    QTest::newRow("period begun") << QDate(2006, 4, 6) << QDate(2006, 8, 1) << QDate(2006, 4, 6) << false;
    // A start after today (2007-04-06 against 2006-08-01) gives one year back from today,
    // 2005-08-01, and a warning.
    QTest::newRow("period in the future") << QDate(2007, 4, 6) << QDate(2006, 8, 1) << QDate(2005, 8, 1) << true;
    // With no period, one year back from 2008-02-29 lands on 2007-02-28, because QDate::addYears
    // clamps the leap day.
    QTest::newRow("no period") << QDate() << QDate(2008, 2, 29) << QDate(2007, 2, 28) << false;
}

void TestStartup::ledgerDates()
{
    QFETCH(QDate, start);
    QFETCH(QDate, today);
    TestEnvironment env;
    RecordingMessenger messages;
    // These set the club's globals directly, so no database read is involved.
    clubGlobals().taxPeriodSet = start.isValid();
    clubGlobals().taxYearStart = start;
    usrSetLedgerDates(today);
    // QTEST compares against the row's "from" column.
    QTEST(startupState().ledgerFromDate, "from");
    // The end date is always today.
    QCOMPARE(startupState().ledgerToDate, today);
    QFETCH(bool, warned);
    QCOMPARE(messages.texts(QStringLiteral("warning")),
             warned ? QStringList{QStringLiteral("Your Tax Year is set in the future")} : QStringList{});
}

void TestStartup::shutdownSavesSettings()
{
    TestEnvironment env;
    programSettings().reportsFolder = env.root() + QStringLiteral("Out/");
    // The values differ from the defaults read back below, so a missing write would show.
    programSettings().aggregateSubs = false;
    programSettings().preview.zoom = 3;
    usrProgramShutdown();
    const IniFile ini(folders().data + QStringLiteral("Pell32.ini"));
    QCOMPARE(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("Reports")), env.root() + QStringLiteral("Out/"));
    QCOMPARE(ini.readBool(QStringLiteral("GENERAL"), QStringLiteral("AggregateSubs"), true), false);
    // Preview settings have their own section, PREVIEW_PELL.
    QCOMPARE(ini.readInteger(QStringLiteral("PREVIEW_PELL"), QStringLiteral("Zoom"), 0), 3);
    // Shutdown's last log line must be its own.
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
        usrPrepareProgram(beside(program), data, QDate(2010, 6, 1));
        // An empty choice stands for the system's default printer.
        QCOMPARE(programSettings().printer, PrinterChoice{});  // nothing kept yet: the system's default
        programSettings().printer = PrinterChoice{QStringLiteral("Office Laser"), QStringLiteral("Letter"),
                                                  PrinterChoice::kLandscape};
        usrProgramShutdown();
    }
    const IniFile ini(program + QStringLiteral("Data/Pell32.ini"));
    QCOMPARE(ini.readString(QStringLiteral("PRINTER"), QStringLiteral("Name")), QStringLiteral("Office Laser"));
    QCOMPARE(ini.readString(QStringLiteral("PRINTER"), QStringLiteral("Paper")), QStringLiteral("Letter"));
    // Landscape is stored as 1, and -1 as the default catches a missing key.
    QCOMPARE(ini.readInteger(QStringLiteral("PRINTER"), QStringLiteral("Orientation"), -1), 1);

    // Resetting clears the in-memory settings, so the second run can only get the printer from the
    // settings file. It runs on the next day.
    resetState();
    DataModule data;
    usrPrepareProgram(beside(program), data, QDate(2010, 6, 2));
    QCOMPARE(programSettings().printer, (PrinterChoice{QStringLiteral("Office Laser"), QStringLiteral("Letter"),
                                                       PrinterChoice::kLandscape}));
}

void TestStartup::interruptedRestoreSettledFirst_data()
{
    QTest::addColumn<QString>("listFile");
    QTest::addColumn<bool>("taxUtilityOpen");
    QTest::addColumn<bool>("renameFails");
    QTest::addColumn<QString>("club");  // the set the session works on; empty when the start is refused
    QTest::addColumn<double>("unitValue");
    QTest::addColumn<QString>("warning");
    // Killed after the list was committed: the new set, Globals included,
    // is what the session reads (never the old unit value with new members).
    QTest::newRow("committed") << "READY" << false << false << "New" << 50.0 << "";
    // READY.new is not the committed name, so the old set (81) stays in use.
    QTest::newRow("not committed") << "READY.new" << false << false << "Old" << 81.0 << "";
    // Finishing it now would swap the tables under the tax utility; going
    // on without would work on a club that a later start replaces.
    QTest::newRow("committed, tax utility open")
        << "READY" << true << false << "" << 0.0
        << "A restore of the club's data was interrupted and cannot be finished while the Tax Utility is open.\r\n"
           "Please close the Tax Utility and start Pellmark again.";
    // Shares cannot be put in place (a folder stands in its way): the club
    // would be a mix, so it is not opened.
    QTest::newRow("committed, a rename fails")
        << "READY" << false << true << "" << 0.0
        << "A restore of the club's data was interrupted and could not be finished (see the error/action log).\r\n"
           "Pellmark cannot open the club until it is.";
}

// A restore killed after its commit point, then the program's real start-up.
void TestStartup::interruptedRestoreSettledFirst()
{
    QFETCH(QString, listFile);
    QFETCH(bool, taxUtilityOpen);
    QFETCH(bool, renameFails);
    QFETCH(QString, club);
    QFETCH(double, unitValue);
    QFETCH(QString, warning);
    TestEnvironment env;
    RecordingMessenger messages;
    const QString data = env.dataFolder();
    // The swap folder lies inside the data folder, under the name the restore code gives it.
    const QString swap = data + usrRestoreSwapFolderName() + QLatin1Char('/');
    const QStringList swapped{QStringLiteral("Globals.db"), QStringLiteral("Members.db"), QStringLiteral("Shares.db")};
    QDir().mkpath(swap);
    // The New set is written and given unit value 50. Closing the connections before copying makes
    // the copied files complete.
    usrWriteLabelledClub(env.database(), QStringLiteral("New"));
    QCOMPARE(env.sqlOnTable(QStringLiteral("Globals"), QStringLiteral("UPDATE Globals SET G_UNIT_VALUE = 50")), QString());
    env.database().closeConnections();
    for (const QString& name : swapped)
        QVERIFY(QFile::copy(data + name, swap + name));
    // The Old set then overwrites the live tables, with unit value 81.
    usrWriteLabelledClub(env.database(), QStringLiteral("Old"));
    QCOMPARE(env.sqlOnTable(QStringLiteral("Globals"), QStringLiteral("UPDATE Globals SET G_UNIT_VALUE = 81")), QString());
    env.database().closeConnections();
    QByteArray list;
    for (const QString& name : swapped)
        list += name.toUtf8() + '\t' + name.toUtf8() + '\n';
    writeFile(swap + listFile, list);
    if (renameFails) {
        // Shares.db is replaced by a folder that is not empty, so putting the new Shares.db in
        // place fails.
        QVERIFY(QFile::remove(data + QStringLiteral("Shares.db")));
        QVERIFY(QDir().mkpath(data + QStringLiteral("Shares.db/in the way")));
    }
    InstanceLock taxUtility(QStringLiteral("PellTaxOpen"));
    if (taxUtilityOpen)
        QVERIFY(taxUtility.acquire());

    DataModule module;
    const PrepareResult prepared = usrPrepareProgram(beside(env.programFolder()), module, QDate(2010, 6, 1));
    if (club.isEmpty()) {
        QCOMPARE(prepared, PrepareResult::EndProgram);
        QVERIFY(!module.isOpen());
        // A refused start leaves the swap pending for a later start.
        QVERIFY(usrRestoreSwapPending(data));
        QCOMPARE(messages.texts(QStringLiteral("warning")), QStringList{warning});
        return;
    }
    QCOMPARE(prepared, PrepareResult::Ready);
    {
        InstanceLock lock(QStringLiteral("PellOpen"));
        QCOMPARE(usrMainWindowStartup(module.database(), lock), MainStartResult::Running);
    }
    // A successful start has settled the swap whichever way it went.
    QVERIFY(!usrRestoreSwapPending(data));
    QCOMPARE(clubGlobals().unitValue, unitValue);
    // The members and shares labels must both name the same set, so the club is never a mix.
    QCOMPARE(usrMembersLabel(module.database()), club);
    QCOMPARE(usrSharesLabel(module.database()), club);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
