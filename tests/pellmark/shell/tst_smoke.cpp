// The real pellmark program on a new installation: it starts, creates the
// club's tables, settings file and log, keeps its club folders out of its own
// folder, and closes down cleanly when asked to end (as File > Exit does),
// also when the request came while it was still starting.

#include "Aliases.h"
#include "Folders.h"
#include "IniFile.h"
#include "Registry.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

// The real program without a display, in the C locale, its output passed on.
void runOffscreen(QProcess& pellmark)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    pellmark.setProcessEnvironment(environment);
    pellmark.setProcessChannelMode(QProcess::ForwardedChannels);
}

}  // namespace

class TestSmoke : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsAndShutsDown();
    void requestToEndWhileStartingIsActedOnOnceUp_data();
    void requestToEndWhileStartingIsActedOnOnceUp();
};

void TestSmoke::startsAndShutsDown()
{
    TestEnvironment env;
    // The program runs from a folder of its own so that nothing is written
    // beside the build; its aliases point into the test's folder.
    const QString program = env.root() + QStringLiteral("installed/");
    QDir().mkpath(program);
    QVERIFY(QFile::copy(QStringLiteral(PELLMARK_PATH), program + QStringLiteral("pellmark")));
    QFile(program + QStringLiteral("pellmark")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An installation made the (empty) data folder, defined the aliases and
    // flagged the new installation.
    const QString data = env.root() + QStringLiteral("New Club/Data/");
    QVERIFY(QDir().mkpath(data));
    QVERIFY(usrDefineAlias(kAliasData, data));
    QVERIFY(usrDefineAlias(kAliasStructure, env.root() + QStringLiteral("New Club/Struc/")));
    QVERIFY(regWriteBool(true, reg::kNewInst));

    QProcess pellmark;
    runOffscreen(pellmark);
    pellmark.start(program + QStringLiteral("pellmark"), {});
    QVERIFY(pellmark.waitForStarted());

    const QString log = data + QStringLiteral("Pell32.log");
    QElapsedTimer waited;
    waited.start();
    // The new-installation step is the last thing start-up logs.
    while (!TestEnvironment::readFile(log).contains("New installation: ") && waited.elapsed() < 30000)
        QTest::qWait(100);

    QByteArray text = TestEnvironment::readFile(log);
    QVERIFY(text.startsWith("[Pellmark Error/Action Log]\r\n"));
    QVERIFY(text.contains(" : Pellmark startup, ver. 2.7 (21A4)\r\n"));
    // The new installation's tables and folders are made after the start-up
    // line is logged; on a busy machine that takes a while.
    for (const char* table : {"Globals", "Members", "Shares", "ShrHist", "Wizglo", "Wizmem", "Wizshr", "HkpAcct",
                                 "HkpAdmin", "CompMem", "CompShr", "gains"})
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(data + QLatin1String(table) + QStringLiteral(".db")), table, 30000);
    QVERIFY(TestEnvironment::readFile(data + QStringLiteral("Pell32.ini")).contains("VersionCurrent=27_21A4\r\n"));
    QVERIFY(text.contains(" : New installation: tables emptied and Globals reset in \"" + data.toUtf8() + "\"\r\n"));
    // The club's other folders live in the user's data folder, not beside
    // the executable (which may be a build tree).
    const QString club = env.root() + QStringLiteral("share/Pellmark/");
    QTRY_VERIFY_WITH_TIMEOUT(QDir(club + QStringLiteral("Backup")).exists(), 30000);
    QVERIFY(QDir(club + QStringLiteral("Reports")).exists());
    QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("pellmark")});

    pellmark.terminate();
    QVERIFY(pellmark.waitForFinished(30000));
    QCOMPARE(pellmark.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pellmark.exitCode(), 0);
    text = TestEnvironment::readFile(log);
    QVERIFY(text.endsWith(" : Pellmark shutdown\r\n"));
}

void TestSmoke::requestToEndWhileStartingIsActedOnOnceUp_data()
{
    QTest::addColumn<bool>("starterHoldsBack");
    // A launcher may start the program with SIGTERM held back and ask it to
    // end at once; or the request comes while start-up is under way (the
    // start-up line is logged, the frame is not up yet), and the program
    // itself holds it back.
    QTest::newRow("held back by the starter") << true;
    QTest::newRow("held back by the program") << false;
}

void TestSmoke::requestToEndWhileStartingIsActedOnOnceUp()
{
    QFETCH(bool, starterHoldsBack);
    TestEnvironment env;
    const QString data = env.root() + QStringLiteral("Club/Data/");
    QVERIFY(QDir().mkpath(data));
    QVERIFY(usrDefineAlias(kAliasData, data));
    QVERIFY(usrDefineAlias(kAliasStructure, env.root() + QStringLiteral("Club/Struc/")));
    const QString logPath = data + QStringLiteral("Pell32.log");

    QProcess pellmark;
    runOffscreen(pellmark);
    if (starterHoldsBack) {
        pellmark.setChildProcessModifier([] {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGTERM);
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
        });
    }
    pellmark.start(QStringLiteral(PELLMARK_PATH), {});
    QVERIFY(pellmark.waitForStarted());
    if (!starterHoldsBack) {
        QElapsedTimer waited;
        waited.start();
        while (!TestEnvironment::readFile(logPath).contains(" : Pellmark startup, ver. ") && waited.elapsed() < 30000)
            QThread::msleep(2);
    }
    pellmark.terminate();
    // The request waits until the frame can close, which then ends the
    // program as File > Exit does.
    QVERIFY(pellmark.waitForFinished(30000));
    QCOMPARE(pellmark.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pellmark.exitCode(), 0);
    const QByteArray log = TestEnvironment::readFile(logPath);
    QVERIFY(log.contains(" : Pellmark startup, ver. 2.7 (21A4)\r\n"));
    QVERIFY(log.endsWith(" : Pellmark shutdown\r\n"));
}

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
