// The registry stand-in "registry.ini" with the version bookkeeping and the
// snapshot log, and the program settings kept in "Pell32.ini".

#include "ConfigFolder.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "IniFile.h"
#include "ProgramSettings.h"
#include "Registry.h"
#include "SideData.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Registers RegistryRoot with the meta-type system, which QTest::addColumn<RegistryRoot> and
// QFETCH in readKeyValue need before they accept it as a data column.
Q_DECLARE_METATYPE(RegistryRoot)

namespace {

// Creates any missing parent folders, then writes the bytes to a new file or over an old one. A
// failed QVERIFY here marks the test failed but returns only from this helper, so the calling test
// carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads the user error log as UTF-8 text so a test can look for the line a failing call wrote.
QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

// Reads a value from the [Pellmark] section of the registry file on disk, not from
// registryValues(). Tests use it to tell what was written from what is held in memory.
QString registryValue(const QString& name)
{
    return IniFile(registryFilePath()).readString(QStringLiteral("Pellmark"), name);
}

}  // namespace

class TestRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void configFolderFollowsXdg();
    void firstWriteCreatesStore();
    void versionBookkeeping_data();
    void versionBookkeeping();
    void startingAgainChangesNothing();
    void missingStoreIsNoNewInstallation();
    void unreadableStore();
    void valueExists();
    void readKeyValue_data();
    void readKeyValue();
    void snapshotAndRollover();

    void settingsDefaultsOnEmptyFile();
    void settingsRoundTrip();
    void settingsFailuresLogged();
    void deletingTheSettingsFile();
};

// Runs before every test function. It resets both global value sets, so a value one test leaves in
// memory cannot change the result of the next.
void TestRegistry::init()
{
    registryValues() = RegistryValues{};
    programSettings() = ProgramSettings{};
}

// With XDG_CONFIG_HOME as TestEnvironment sets it, the folder is "config/Pellmark/" under the test
// root. When the variable is unset, or holds a relative path, the folder is ".config/Pellmark/"
// below the test home.
void TestRegistry::configFolderFollowsXdg()
{
    TestEnvironment env;
    QCOMPARE(pell::configFolder(), env.root() + QStringLiteral("config/Pellmark/"));
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(pell::configFolder(), env.root() + QStringLiteral("home/.config/Pellmark/"));
    qputenv("XDG_CONFIG_HOME", "relative/path");  // not a valid setting: ignored
    QCOMPARE(pell::configFolder(), env.root() + QStringLiteral("home/.config/Pellmark/"));
    // Puts back the value read at the start of this test.
    qputenv("XDG_CONFIG_HOME", xdg);
}

// No config folder exists at first, so the first write must create both the folder and the file.
// The file uses CRLF line ends and keeps keys in write order. Reads match names case-insensitively
// ("newinst"), and a bool that was never written reads false.
void TestRegistry::firstWriteCreatesStore()
{
    TestEnvironment env;
    QVERIFY(!QFileInfo::exists(pell::configFolder()));
    QVERIFY(regWriteBool(true, QStringLiteral("NewInst")));
    QVERIFY(regWriteString(QStringLiteral("/opt/pelltax"), QStringLiteral("TaxUtilityRoot")));
    QCOMPARE(TestEnvironment::readFile(registryFilePath()),
             QByteArray("[Pellmark]\r\nNewInst=1\r\nTaxUtilityRoot=/opt/pelltax\r\n"));
    QVERIFY(regReadBool(QStringLiteral("newinst")));
    QVERIFY(!regReadBool(QStringLiteral("FullInstall")));
    QCOMPARE(regReadString(QStringLiteral("TaxUtilityRoot")), QStringLiteral("/opt/pelltax"));
}

// The running version is "27_21A4" in every row. When the stored current version differs
// ("26_20B1"), that value moves to VersionLast. When it matches, VersionLast stays as it is. A
// missing VersionOriginal is filled with the running version, and with nothing stored VersionLast
// stays empty.
void TestRegistry::versionBookkeeping_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("original");
    QTest::newRow("first start of a new version")
        << QByteArray("VersionCurrent=26_20B1\r\nVersionLast=25_19C2\r\nVersionOriginal=10_09a\r\n")
        << QStringLiteral("27_21A4") << QStringLiteral("26_20B1") << QStringLiteral("10_09a");
    QTest::newRow("same version")
        << QByteArray("VersionCurrent=27_21A4\r\nVersionLast=26_20B1\r\nVersionOriginal=10_09a\r\n")
        << QStringLiteral("27_21A4") << QStringLiteral("26_20B1") << QStringLiteral("10_09a");
    QTest::newRow("original not yet recorded")
        << QByteArray("VersionCurrent=27_21A4\r\nVersionLast=26_20B1\r\n")
        << QStringLiteral("27_21A4") << QStringLiteral("26_20B1") << QStringLiteral("27_21A4");
    QTest::newRow("nothing recorded") << QByteArray() << QStringLiteral("27_21A4") << QString() << QStringLiteral("27_21A4");
}

void TestRegistry::versionBookkeeping()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, current);
    QFETCH(QString, last);
    QFETCH(QString, original);
    TestEnvironment env;
    // Every row gets the same section header, followed by the row's own keys.
    writeFile(registryFilePath(), "[Pellmark]\r\n" + before);
    // Taken before the update, to compare with what memory holds afterwards.
    const QString oldCurrent = IniFile(registryFilePath()).readString(QStringLiteral("Pellmark"), QStringLiteral("VersionCurrent"));

    regUpdateVersion();
    QCOMPARE(registryValue(QStringLiteral("VersionCurrent")), current);
    QCOMPARE(registryValue(QStringLiteral("VersionLast")), last);
    QCOMPARE(registryValue(QStringLiteral("VersionOriginal")), original);
    // The values in memory are the ones read before the update.
    QCOMPARE(registryValues().versionCurrent, oldCurrent);
    // A clean update logs no "reg values" error.
    QVERIFY(!logText().contains(QStringLiteral("reg values")));
}

// The first update writes VersionCurrent=27_21A4 and VersionLast=26_20B1. The second update reads
// those values into memory, finds the version unchanged and leaves the file byte for byte the
// same. That is why memory then shows 27_21A4 and 26_20B1.
void TestRegistry::startingAgainChangesNothing()
{
    TestEnvironment env;
    writeFile(registryFilePath(), "[Pellmark]\r\nVersionCurrent=26_20B1\r\nNewInst=0\r\n");
    regUpdateVersion();
    const QByteArray afterFirst = TestEnvironment::readFile(registryFilePath());
    QVERIFY(afterFirst.contains("VersionLast=26_20B1"));
    regUpdateVersion();
    QCOMPARE(TestEnvironment::readFile(registryFilePath()), afterFirst);
    QCOMPARE(registryValues().versionCurrent, QStringLiteral("27_21A4"));
    QCOMPARE(registryValues().versionLast, QStringLiteral("26_20B1"));
}

// newInst is set true first, so the assert proves regReadAll cleared it even though there is no
// file to read.
void TestRegistry::missingStoreIsNoNewInstallation()
{
    TestEnvironment env;
    registryValues().newInst = true;
    regReadAll();
    QVERIFY(!registryValues().newInst);
    QVERIFY(!regReadBool(QStringLiteral("NewInst")));
    QVERIFY(!QFileInfo::exists(registryFilePath()));  // reading creates nothing
}

// Every read and write below fails. Reads return false or the given default, and writes return
// false. Each failure logs its own line, and even the write lines expect "Cannot read". A failed
// full read leaves versionCurrent at "kept".
void TestRegistry::unreadableStore()
{
    TestEnvironment env;
    QVERIFY(QDir().mkpath(registryFilePath()));  // stands for any unreadable file
    registryValues().versionCurrent = QStringLiteral("kept");

    QVERIFY(!regReadBool(QStringLiteral("NewInst")));
    QVERIFY(!regValueExists(QStringLiteral("NewInst")));
    QCOMPARE(regReadString(QStringLiteral("VersionCurrent"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    QVERIFY(!regWriteString(QStringLiteral("x"), QStringLiteral("VersionCurrent")));
    QVERIFY(!regWriteBool(false, QStringLiteral("NewInst")));
    regUpdateVersion();

    QVERIFY(!registryValues().newInst);
    QCOMPARE(registryValues().versionCurrent, QStringLiteral("kept"));
    const QString log = logText();
    for (const char* line : {" : Failed to read boolean value : Cannot read \"", " : Failed to read key : Cannot read \"",
                             " : Failed to write key : Cannot read \"", " : Failed to write boolean value : Cannot read \"",
                             " : Error reading reg values - Cannot read \""})
        QVERIFY2(log.contains(QLatin1String(line)), line);
    // regUpdateVersion stops at its failed read, so it logs the reading error and never the
    // updating one.
    QVERIFY(!log.contains(QStringLiteral("Error updating reg values")));
}

// A key counts as present even with an empty value, and names match case-insensitively. Only the
// [Pellmark] section is searched, so a key found only in [Other] is not present.
void TestRegistry::valueExists()
{
    TestEnvironment env;
    QVERIFY(!regValueExists(QStringLiteral("NewUpgrade")));  // no store at all
    writeFile(registryFilePath(), "[Pellmark]\r\nNewUpgrade=\r\n[Other]\r\nUpgrade_10_08a=1\r\n");
    QVERIFY(regValueExists(QStringLiteral("newupgrade")));   // present, even empty
    QVERIFY(!regValueExists(QStringLiteral("Upgrade_10_08a")));  // only in another section
}

// The key path matches case-insensitively, and the leading backslash of the suite key is accepted.
// A failure's error text is the "Error reading registry" prefix with the computer, key and value
// in quotes, followed directly by the reason with no separator. A named computer fails under
// either root, and the shell folders are not found under LocalMachine.
void TestRegistry::readKeyValue_data()
{
    const QString shellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    const QString suite = QStringLiteral("\\SOFTWARE\\Quarrin\\Pellmark");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<RegistryRoot>("root");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    // For rows that succeed, a path starting "home/" is relative to the test root, and the root is
    // added at readKeyValue.
    QTest::addColumn<QString>("result");  // the value, or the error text
    QTest::newRow("documents") << QString() << RegistryRoot::CurrentUser << shellFolders << QStringLiteral("Personal")
                               << true << QStringLiteral("home/Documents");
    QTest::newRow("desktop") << QString() << RegistryRoot::CurrentUser << shellFolders.toUpper() << QStringLiteral("Desktop")
                             << true << QStringLiteral("home/Desktop");
    QTest::newRow("suite key") << QString() << RegistryRoot::LocalMachine << suite << QStringLiteral("TaxUtilityRoot")
                               << true << QStringLiteral("/opt/pelltax");
    QTest::newRow("other computer")
        << QStringLiteral("OFFICE") << RegistryRoot::LocalMachine << shellFolders << QStringLiteral("Personal") << false
        << QStringLiteral("Error reading registry \"OFFICE\" \"%1\" \"Personal\"Cannot connect to registry on \"OFFICE\"").arg(shellFolders);
    QTest::newRow("other computer, user root")
        << QStringLiteral("OFFICE") << RegistryRoot::CurrentUser << shellFolders << QStringLiteral("Personal") << false
        << QStringLiteral("Error reading registry \"OFFICE\" \"%1\" \"Personal\"Incompatible root key for non-local computer \"OFFICE\"").arg(shellFolders);
    QTest::newRow("unknown key")
        << QString() << RegistryRoot::LocalMachine << QStringLiteral("SOFTWARE\\Borland\\Database Engine") << QStringLiteral("DLLPATH")
        << false << QStringLiteral("Error reading registry \"\" \"SOFTWARE\\Borland\\Database Engine\" \"DLLPATH\"Cannot open registry key \"SOFTWARE\\Borland\\Database Engine\"");
    QTest::newRow("shell folders under the wrong root")
        << QString() << RegistryRoot::LocalMachine << shellFolders << QStringLiteral("Personal") << false
        << QStringLiteral("Error reading registry \"\" \"%1\" \"Personal\"Cannot open registry key \"%1\"").arg(shellFolders);
}

void TestRegistry::readKeyValue()
{
    QFETCH(QString, computer);
    QFETCH(RegistryRoot, root);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    TestEnvironment env;
    // Gives the "suite key" row a TaxUtilityRoot value to find in the registry file.
    regWriteString(QStringLiteral("/opt/pelltax"), QStringLiteral("TaxUtilityRoot"));
    const RegistryLookup lookup = regReadKeyValue(computer, root, key, value);
    QCOMPARE(lookup.ok, ok);
    if (ok) {
        QVERIFY(lookup.error.isEmpty());
        const QString expected = result.startsWith(QLatin1String("home/")) ? env.root() + result : result;
        QCOMPARE(lookup.value, expected);
    } else {
        QVERIFY(lookup.value.isEmpty());
        QCOMPARE(lookup.error, result);
    }
}

// The older log is moved to the "~" copy and a new snapshot is written from memory. Each name is
// padded to 24 columns and each value is quoted. Upgrade1Date comes from the file's Upgrade_10_08a
// key, and Upgrade4Date is empty because its key is absent. gsRegOrigVersion is empty because init
// cleared it.
void TestRegistry::snapshotAndRollover()
{
    TestEnvironment env;
    writeFile(registryFilePath(), "[Pellmark]\r\nUpgrade_10_08a=01/02/2005\r\n");
    writeFile(usrRegistryLogPath(), "previous snapshot\r\n");
    RegistryValues& v = registryValues();
    v.versionCurrent = QStringLiteral("27_21A4");
    v.versionLast = QStringLiteral("26_20B1");
    v.newInst = false;
    v.fullInstall = true;
    v.fullInstallDate = QStringLiteral("03/03/2003");

    QVERIFY(usrWriteRegistryLog());
    QCOMPARE(TestEnvironment::readFile(env.dataFolder() + QStringLiteral("~Pell32_Registry.log")),
             QByteArray("previous snapshot\r\n"));
    QCOMPARE(TestEnvironment::readFile(env.dataFolder() + QStringLiteral("Pell32_Registry.log")),
             QByteArray("gsRegVersion            = \"27_21A4\"\r\n"
                        "gsRegLastVersion        = \"26_20B1\"\r\n"
                        "gsRegOrigVersion        = \"\"\r\n"
                        "gbRegNewInstallation    = \"False\"\r\n"
                        "gbRegFullInstallation   = \"True\"\r\n"
                        "gsRegFullInstallDate    = \"03/03/2003\"\r\n"
                        "gsRegLastInstallDate    = \"\"\r\n"
                        "Upgrade1Date            = \"01/02/2005\"\r\n"
                        "Upgrade4Date            = \"\"\r\n"));

    // The next snapshot replaces the older copy.
    QVERIFY(usrWriteRegistryLog());
    // The second call moves the first snapshot into the "~" copy, replacing "previous snapshot".
    QVERIFY(TestEnvironment::readFile(env.dataFolder() + QStringLiteral("~Pell32_Registry.log")).startsWith("gsRegVersion"));
}

// An empty file yields every default: position -1000/-1000, size 500 by 750, zoom 2, window state
// 0, and both flags true. This overwrites the 5 and the false set just before. Reading leaves the
// file empty.
void TestRegistry::settingsDefaultsOnEmptyFile()
{
    TestEnvironment env;
    writeFile(iniFilePath(), "");
    ProgramSettings& s = programSettings();
    s.preview.top = 5;
    s.aggregateSubs = false;
    usrReadPreviewSettings();
    QCOMPARE(s.preview.top, -1000);
    QCOMPARE(s.preview.left, -1000);
    QCOMPARE(s.preview.height, 500);
    QCOMPARE(s.preview.width, 750);
    QCOMPARE(s.preview.zoom, 2);
    QCOMPARE(s.preview.winState, 0);
    QVERIFY(s.brokerageToAdmin);
    QVERIFY(s.aggregateSubs);
    QVERIFY(TestEnvironment::readFile(iniFilePath()).isEmpty());  // reading writes nothing
}

void TestRegistry::settingsRoundTrip()
{
    TestEnvironment env;
    ProgramSettings& s = programSettings();
    // The fields fill in the order top, left, height, width, zoom and winState, matching the
    // asserts below.
    s.preview = PreviewSettings{10, 20, 300, 400, 3, 2};
    s.brokerageToAdmin = false;
    s.aggregateSubs = true;
    QVERIFY(usrWritePreviewSettings());
    // Preview values go to [PREVIEW_PELL] and the flags go to [GENERAL], with booleans written as
    // 0 and 1.
    QCOMPARE(TestEnvironment::readFile(iniFilePath()),
             QByteArray("[PREVIEW_PELL]\r\nTop=10\r\nLeft=20\r\nHeight=300\r\nWidth=400\r\nZoom=3\r\nWinState=2\r\n"
                        "[GENERAL]\r\nBrokerageToAdmin=0\r\nAggregateSubs=1\r\n"));

    // Clears memory so that the values which follow can only have come from the file.
    s = ProgramSettings{};
    usrReadPreviewSettings();
    QCOMPARE(s.preview.top, 10);
    QCOMPARE(s.preview.left, 20);
    QCOMPARE(s.preview.height, 300);
    QCOMPARE(s.preview.width, 400);
    QCOMPARE(s.preview.zoom, 3);
    QCOMPARE(s.preview.winState, 2);
    QVERIFY(!s.brokerageToAdmin);
    QVERIFY(s.aggregateSubs);

    QVERIFY(iniWriteString(QStringLiteral("GENERAL"), QStringLiteral("Reports"), QStringLiteral("/srv/club reports")));
    // Section and key names match case-insensitively, and a missing key reads as an empty string.
    QCOMPARE(iniReadString(QStringLiteral("general"), QStringLiteral("reports")), QStringLiteral("/srv/club reports"));
    QCOMPARE(iniReadString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile")), QString());
}

void TestRegistry::settingsFailuresLogged()
{
    TestEnvironment env;
    // With a folder at the settings path, reading falls back to defaults (zoom 9 becomes 2).
    // Writing and deleting return false, and the plain INI read returns an empty string.
    QVERIFY(QDir().mkpath(iniFilePath()));  // a settings file that cannot be used
    programSettings().preview.zoom = 9;
    usrReadPreviewSettings();
    QCOMPARE(programSettings().preview.zoom, 2);
    QVERIFY(!usrWritePreviewSettings());
    QCOMPARE(iniReadString(QStringLiteral("GENERAL"), QStringLiteral("Reports")), QString());
    QVERIFY(!iniWriteString(QStringLiteral("GENERAL"), QStringLiteral("Reports"), QStringLiteral("x")));
    QVERIFY(!iniDeleteFile());

    const QString log = logText();
    const QString path = iniFilePath();
    // The delete message names the file "Pell32.ini" rather than its full path.
    for (const QString& line : {QStringLiteral(" : Error reading preview settings: Cannot read \""),
                                QStringLiteral(" : Error writing preview settings: Cannot read \""),
                                QStringLiteral(" : Error reading INI file, \"%1\" - Cannot read \"").arg(path),
                                QStringLiteral(" : Error writing to INI file, \"%1\" - Cannot read \"").arg(path),
                                QStringLiteral(" : Error deleting INI file \"Pell32.ini\", Cannot delete \"")})
        QVERIFY2(log.contains(line), qPrintable(line));
    // The reason in each logged line ends with a full stop before the CRLF.
    QVERIFY(log.contains(QStringLiteral("is a directory.\r\n")));  // the full stop after the reason
}

// Deleting a file that does not exist still returns true. The closing assert shows that none of
// these successful calls created the error log.
void TestRegistry::deletingTheSettingsFile()
{
    TestEnvironment env;
    QVERIFY(iniDeleteFile());  // nothing to delete is no failure
    QVERIFY(iniWriteString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile"), QStringLiteral("a.zip")));
    QVERIFY(QFileInfo::exists(iniFilePath()));
    QVERIFY(iniDeleteFile());
    QVERIFY(!QFileInfo::exists(iniFilePath()));
    QVERIFY(!QFileInfo::exists(usrErrorLogPath()));
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
