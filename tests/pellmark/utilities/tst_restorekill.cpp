// A restore killed at moments spread over its run, and at each rename after
// its commit, leaves the club with either all its old tables or all the new
// ones, every one sound, and the next session (started through the program's
// own start-up) works with the figures of that set. A few random trials
// here; bench/bench_restore_kill runs a hundred and more.

#include "RestoreKillTrials.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>
#include <QTest>

class TestRestoreKill : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedRestoreLeavesOneWholeSet();
};

void TestRestoreKill::killedRestoreLeavesOneWholeSet()
{
    TestEnvironment env;
    RestoreKillTrials trials(QStringLiteral(RESTORE_CHILD), QStringLiteral(SESSION_PROBE), 20000);
    QCOMPARE(trials.run(-1), QStringLiteral("New"));
    // Killed after the commit, whatever the number of tables already
    // renamed: the next start finishes the swap before it reads anything.
    for (int renamesDone = 0; renamesDone < RestoreKillTrials::renameCount(); ++renamesDone) {
        const QString outcome = trials.runKilledAtRename(renamesDone);
        QVERIFY2(outcome == QLatin1String("New"),
                 qPrintable(QStringLiteral("killed after %1 renames: %2").arg(renamesDone).arg(outcome)));
    }
    const qint64 duration = trials.restoreDurationUs();
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("restore takes %lld us; kill points seeded with %u", duration, seed);
    for (int trial = 0; trial < 6; ++trial) {
        const qint64 killAfter = qint64(random.bounded(double(duration)));
        const QString outcome = trials.run(killAfter);
        QVERIFY2(outcome == QLatin1String("Old") || outcome == QLatin1String("New"),
                 qPrintable(QStringLiteral("killed after %1 us: %2").arg(killAfter).arg(outcome)));
    }
}

QTEST_GUILESS_MAIN(TestRestoreKill)
#include "tst_restorekill.moc"
