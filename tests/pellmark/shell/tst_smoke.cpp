// The real pellmark program on a new data folder: it starts, creates the
// club's tables, settings file and log, and closes down cleanly when asked to
// end (as File > Exit does).

#include "Aliases.h"
#include "Folders.h"
#include "IniFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

class TestSmoke : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsAndShutsDown();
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
    const QString data = env.root() + QStringLiteral("New Club/Data/");
    QVERIFY(usrDefineAlias(kAliasData, data));
    QVERIFY(usrDefineAlias(kAliasStructure, env.root() + QStringLiteral("New Club/Struc/")));

    QProcess pellmark;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    pellmark.setProcessEnvironment(environment);
    pellmark.setProcessChannelMode(QProcess::ForwardedChannels);
    pellmark.start(program + QStringLiteral("pellmark"), {});
    QVERIFY(pellmark.waitForStarted());

    const QString log = data + QStringLiteral("Pell32.log");
    QElapsedTimer waited;
    waited.start();
    while (!TestEnvironment::readFile(log).contains("Pellmark startup") && waited.elapsed() < 30000)
        QTest::qWait(100);
    // The new-installation step runs after that line; on a busy machine it
    // takes more than a moment. Wait for its last table and folder.
    while (!(QFile::exists(data + QStringLiteral("gains.db")) && QDir(program + QStringLiteral("Backup")).exists()) &&
           waited.elapsed() < 30000)
        QTest::qWait(100);
    QTest::qWait(300);

    QByteArray text = TestEnvironment::readFile(log);
    QVERIFY(text.startsWith("[Pellmark Error/Action Log]\r\n"));
    QVERIFY(text.contains(" : Pellmark startup, ver. 2.7 (21A4)\r\n"));
    for (const char* table : {"Globals", "Members", "Shares", "ShrHist", "Wizglo", "Wizmem", "Wizshr", "HkpAcct",
                                 "HkpAdmin", "CompMem", "CompShr", "gains"})
        QVERIFY2(QFile::exists(data + QLatin1String(table) + QStringLiteral(".db")), table);
    QVERIFY(TestEnvironment::readFile(data + QStringLiteral("Pell32.ini")).contains("VersionCurrent=27_21A4\r\n"));
    QVERIFY(QDir(program + QStringLiteral("Reports")).exists());
    QVERIFY(QDir(program + QStringLiteral("Backup")).exists());

    pellmark.terminate();
    QVERIFY(pellmark.waitForFinished(30000));
    QCOMPARE(pellmark.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pellmark.exitCode(), 0);
    text = TestEnvironment::readFile(log);
    QVERIFY(text.endsWith(" : Pellmark shutdown\r\n"));
}

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
