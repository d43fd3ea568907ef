// Two programs writing the same table at once: every post of both must land,
// each with its own ledger id.

#include "ClubDatabase.h"
#include "Table.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QSet>
#include <QTest>

class TestConcurrency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoWritersLoseNothing();
};

void TestConcurrency::twoWritersLoseNothing()
{
    TestEnvironment env;
    // Create the table first so both writers open the same file.
    { Table ledger(env.database(), QStringLiteral("HkpAcct")); }
    const int perWriter = 300;
    QProcess a, b;
    for (QProcess* p : {&a, &b})
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    a.start(QStringLiteral(TABLE_WRITER_PATH),
            {env.dataFolder(), env.structureFolder(), QString::number(perWriter), QStringLiteral("A")});
    b.start(QStringLiteral(TABLE_WRITER_PATH),
            {env.dataFolder(), env.structureFolder(), QString::number(perWriter), QStringLiteral("B")});
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    Table ledger(env.database(), QStringLiteral("HkpAcct"));
    QSet<qint64> ids;
    int fromA = 0, fromB = 0;
    for (bool ok = ledger.first(); ok; ok = ledger.next()) {
        ids.insert(ledger.asInt("HKP_ID"));
        (ledger.asString("HKP_TITLE").startsWith(QLatin1Char('A')) ? fromA : fromB)++;
    }
    QCOMPARE(fromA, perWriter);
    QCOMPARE(fromB, perWriter);
    QCOMPARE(ids.size(), 2 * perWriter);
    QCOMPARE(*std::max_element(ids.begin(), ids.end()), qint64(2 * perWriter));
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
