// The real pelltax program on a club's folders, without a display: it
// starts, records its version and folder, applies the club's tax year and
// holds "PellTaxOpen"; a second copy is refused before it opens any table,
// and so is a first start after a new installation.
//
// A refused copy logs why and then shows its warning, which nobody answers
// here: the test reads the log and ends that copy itself.

#include "Aliases.h"
#include "ClubBusy.h"
#include "IniFile.h"
#include "InstanceLock.h"
#include "Registry.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

void startOffscreen(QProcess& pelltax)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    pelltax.setProcessEnvironment(environment);
    pelltax.setProcessChannelMode(QProcess::ForwardedChannels);
    pelltax.start(QStringLiteral(PELLTAX_PATH), {});
}

bool waitForLog(const QString& path, const QByteArray& text)
{
    QElapsedTimer waited;
    waited.start();
    while (!TestEnvironment::readFile(path).contains(text) && waited.elapsed() < 30000)
        QTest::qWait(100);
    return TestEnvironment::readFile(path).contains(text);
}

void endProcess(QProcess& process)
{
    process.kill();
    process.waitForFinished(30000);
}

}  // namespace

class TestPelltaxSmoke : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsAndRefusesSecondCopy();
    void refusedAfterNewInstallation();
    void refusedWhileClubNotWhole_data();
    void refusedWhileClubNotWhole();
};

void TestPelltaxSmoke::startsAndRefusesSecondCopy()
{
    TestEnvironment env;
    const QString data = env.root() + QStringLiteral("Club/Data/");
    QVERIFY(QDir().mkpath(data));
    QVERIFY(usrDefineAlias(kAliasData, data));
    QVERIFY(usrDefineAlias(kAliasStructure, env.root() + QStringLiteral("Club/Struc/")));
    QVERIFY(regWriteString(QStringLiteral("0"), reg::kNewInst));  // the main program has run
    const QString log = data + QStringLiteral("Pell32.log");

    QProcess first;
    startOffscreen(first);
    QVERIFY(first.waitForStarted());
    QVERIFY(waitForLog(log, "PellTax 2.7 (4A3) Report tax year set to "));
    QTRY_VERIFY_WITH_TIMEOUT(InstanceLock::isHeld(QStringLiteral("PellTaxOpen")), 30000);
    QVERIFY(TestEnvironment::readFile(log).startsWith("[Pellmark Error/Action Log]\r\n"));
    QVERIFY(TestEnvironment::readFile(log).contains(" : PellTax 2.7 (4A3) startup\r\n"));
    QVERIFY(IniFile(data + QStringLiteral("Pell32.ini")).valueExists(QStringLiteral("TAX_VERSION"),
                                                                     QStringLiteral("2.7 (4A3)")));
    QCOMPARE(regReadString(reg::kTaxUtilityRoot),
             QFileInfo(QStringLiteral(PELLTAX_PATH)).absolutePath() + QLatin1Char('/'));
    QVERIFY(QFile::exists(data + QStringLiteral("Members.db")));
    QVERIFY(QDir(env.root() + QStringLiteral("home/Documents/Pellmark/Reports/Taper")).exists());
    QVERIFY(QDir(env.root() + QStringLiteral("home/Documents/Pellmark/Reports/CG")).exists());

    QProcess second;
    startOffscreen(second);
    QVERIFY(second.waitForStarted());
    QVERIFY(waitForLog(log, "PellTax 2.7 (4A3) auto-shutdown, second instance\r\n"));
    // The refused copy opened no table: the year was applied once only.
    QCOMPARE(TestEnvironment::readFile(log).count("Report tax year set to "), 1);
    endProcess(second);

    QVERIFY(InstanceLock::isHeld(QStringLiteral("PellTaxOpen")));
    QCOMPARE(first.state(), QProcess::Running);
    endProcess(first);
}

void TestPelltaxSmoke::refusedAfterNewInstallation()
{
    TestEnvironment env;
    const QString data = env.root() + QStringLiteral("Club/Data/");
    QVERIFY(QDir().mkpath(data));
    QVERIFY(usrDefineAlias(kAliasData, data));
    QVERIFY(usrDefineAlias(kAliasStructure, env.root() + QStringLiteral("Club/Struc/")));
    QVERIFY(regWriteString(QStringLiteral("1"), reg::kNewInst));

    QProcess pelltax;
    startOffscreen(pelltax);
    QVERIFY(pelltax.waitForStarted());
    QVERIFY(waitForLog(data + QStringLiteral("Pell32.log"), "PellTax 2.7 (4A3) auto-shutdown, NewInst\r\n"));
    QVERIFY(!QFile::exists(data + QStringLiteral("Members.db")));
    QVERIFY(!InstanceLock::isHeld(QStringLiteral("PellTaxOpen")));
    endProcess(pelltax);
}

void TestPelltaxSmoke::refusedWhileClubNotWhole_data()
{
    QTest::addColumn<bool>("restoring");  // the main program holds the club busy marker
    QTest::addColumn<QByteArray>("logLine");
    // A restore killed half-way: only the main program finishes it.
    QTest::newRow("restore left half done") << false << QByteArray("PellTax 2.7 (4A3) auto-shutdown, unfinished restore\r\n");
    // A restore under way (asking, staging or swapping) is named.
    QTest::newRow("restore under way")
        << true << QByteArray("PellTax 2.7 (4A3) auto-shutdown, club busy with \"Restore\"\r\n");
}

// Refused before any table is opened (none is created).
void TestPelltaxSmoke::refusedWhileClubNotWhole()
{
    QFETCH(bool, restoring);
    QFETCH(QByteArray, logLine);
    TestEnvironment env;
    const QString data = env.root() + QStringLiteral("Club/Data/");
    QVERIFY(QDir().mkpath(data + usrRestoreSwapFolderName()));
    ClubBusyMarker restore(QStringLiteral("Restore"));
    if (restoring)
        QVERIFY(restore.acquire());
    QVERIFY(usrDefineAlias(kAliasData, data));
    QVERIFY(usrDefineAlias(kAliasStructure, env.root() + QStringLiteral("Club/Struc/")));
    QVERIFY(regWriteString(QStringLiteral("0"), reg::kNewInst));  // the main program has run

    QProcess pelltax;
    startOffscreen(pelltax);
    QVERIFY(pelltax.waitForStarted());
    QVERIFY(waitForLog(data + QStringLiteral("Pell32.log"), logLine));
    QVERIFY(QDir(data).entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty());
    QVERIFY(QFileInfo(data + usrRestoreSwapFolderName()).isDir());
    endProcess(pelltax);
}

QTEST_GUILESS_MAIN(TestPelltaxSmoke)
#include "tst_pelltax_smoke.moc"
