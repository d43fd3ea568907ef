// Taking the main program's marker as it starts: a marker file that cannot
// be opened is told as such, with its reason, and never as another copy.

#include "ErrorLog.h"
#include "InstanceLock.h"
#include "InstanceMarker.h"
#include "RecordingMessenger.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QTest>

class TestInstanceMarker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markerFileCannotBeOpened();
    void takenOrHeldGoesOn();
};

void TestInstanceMarker::markerFileCannotBeOpened()
{
    TestEnvironment env;
    RecordingMessenger messages;
    const QString path = env.root() + QStringLiteral("runtime/PellOpen.lock");
    QVERIFY(QDir().mkpath(path));  // a folder stands where the marker file should be
    InstanceLock lock(QStringLiteral("PellOpen"));
    QVERIFY(!usrInstanceMarkerUsable(lock));
    QCOMPARE(messages.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Cannot check whether Pellmark is already open:\r\nCannot open \"%1\" - Is a directory")
                             .arg(path)});
    const QString log = QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
    QVERIFY2(log.contains(QStringLiteral(" : Cannot check whether Pellmark is already open: Cannot open \"%1\" - Is a directory\r\n")
                              .arg(path)),
             qPrintable(log));
    QVERIFY(log.contains(QStringLiteral(" : Pellmark shutdown, instance marker not opened\r\n")));
    QVERIFY(!log.contains(QStringLiteral("second instance")));
}

void TestInstanceMarker::takenOrHeldGoesOn()
{
    // Held by another copy: start-up goes on to its own "Pellmark already
    // open"; nothing is said here.
    TestEnvironment env;
    RecordingMessenger messages;
    InstanceLock first(QStringLiteral("PellOpen"));
    QVERIFY(usrInstanceMarkerUsable(first));
    QVERIFY(first.isAcquired());
    InstanceLock second(QStringLiteral("PellOpen"));
    QVERIFY(usrInstanceMarkerUsable(second));
    QVERIFY(!second.isAcquired());
    QVERIFY(messages.entries().isEmpty());
}

QTEST_GUILESS_MAIN(TestInstanceMarker)
#include "tst_instancemarker.moc"
