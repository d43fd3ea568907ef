// The real pelltax program's headless capital gains run on a club's data
// folder: the rows as CSV with the total, the write-ups on request, and the
// exit status with the error text on failure. No display is needed: the run
// starts no GUI at all (the platform is left unset here on purpose).

#include "ClubBusy.h"
#include "Registry.h"
#include "Table.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTest>

namespace {

void addTransaction(ClubDatabase& db, int shareId, const QString& name, const QString& type, const QDate& date,
                    int number, double amount)
{
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", shareId);
    history.setValue("SHH_SHR_NAME", name);
    history.setValue("SHH_TRANS_DATE", date);
    history.setValue("SHH_TRANS_TYPE", type);
    history.setValue(type == QStringLiteral("S") ? "SHH_NUM_SOLD" : "SHH_NUM_BOUGHT", number);
    history.setValue(type == QStringLiteral("S") ? "SHH_SALE_AMOUNT" : "SHH_TOT_COST", amount);
    history.post();
}

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run runPelltax(const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    // The main program has set the club up; without that the command refuses.
    regWriteString(QStringLiteral("0"), reg::kNewInst);
    QProcess pelltax;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    pelltax.setProcessEnvironment(environment);
    pelltax.start(QStringLiteral(PELLTAX_PATH), arguments);
    if (!pelltax.waitForFinished(60000))
        return {};
    return Run{pelltax.exitCode(), QString::fromUtf8(pelltax.readAllStandardOutput()),
               QString::fromUtf8(pelltax.readAllStandardError())};
}

}  // namespace

class TestPelltaxGainsCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsAsCsvWithTotal();
    void failuresExitNonZero();
    void loadsNoWindowLibrary();
    void refusedWhileClubNotAvailable_data();
    void refusedWhileClubNotAvailable();
};

// 300 bought for £1,000, 100 sold for £500 on 1 June 2009 (cost £333.33,
// gain £166.67) and 200 for £400 on 1 July 2009 (cost £666.67, loss
// £266.67): total -£100.00.
void TestPelltaxGainsCli::rowsAsCsvWithTotal()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTransaction(db, 3, QStringLiteral("Acme, Mining"), QStringLiteral("P"), QDate(2009, 1, 1), 300, 1000);
    addTransaction(db, 3, QStringLiteral("Acme, Mining"), QStringLiteral("S"), QDate(2009, 6, 1), 100, 500);
    addTransaction(db, 3, QStringLiteral("Acme, Mining"), QStringLiteral("S"), QDate(2009, 7, 1), 200, 400);
    const Run run = runPelltax({QStringLiteral("--gains"), QStringLiteral("2009-10"), QStringLiteral("--data"),
                                env.dataFolder(), QStringLiteral("--write-ups")});
    // Standard error may carry the notes of a first start (the aliases set up).
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("sold,bought,number,share name,net return,gain,loss\n"
                                     "2009-06-01,2009-01-01,100,\"Acme, Mining\",500.00,166.67,0.00\n"
                                     "2009-07-01,2009-01-01,200,\"Acme, Mining\",400.00,0.00,266.67\n"
                                     "total,-100.00\n"));
    QStringList writeUps;
    QDirIterator it(env.root(), {QStringLiteral("CGcalc-*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        writeUps << QFileInfo(it.next()).fileName();
    QCOMPARE(writeUps, QStringList{"CGcalc-2009-10-Acme Mining.rtf"});
}

void TestPelltaxGainsCli::failuresExitNonZero()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTransaction(db, 3, QStringLiteral("Old Co"), QStringLiteral("P"), QDate(1980, 1, 1), 300, 1000);
    addTransaction(db, 3, QStringLiteral("Old Co"), QStringLiteral("S"), QDate(2009, 6, 1), 100, 500);
    const QStringList data{QStringLiteral("--data"), env.dataFolder()};
    Run run = runPelltax(QStringList{QStringLiteral("--gains"), QStringLiteral("2009-10")} + data);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.endsWith(QStringLiteral("Error calculating capital gains for \"Old Co\": 1982 rebase value must "
                                             "be set in Pellmark for this share \n")),
             qPrintable(run.err));
    run = runPelltax(QStringList{QStringLiteral("--gains"), QStringLiteral("2009-11")} + data);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, QStringLiteral("Not a tax year: \"2009-11\" (write it as 2019-20)\n"));
}

// The command is for scripts: the program must not map Qt's GUI, the form
// printer or the windows at all (the loader's own record of what it loaded).
void TestPelltaxGainsCli::loadsNoWindowLibrary()
{
    TestEnvironment env;
    addTransaction(env.database(), 3, QStringLiteral("Acme"), QStringLiteral("P"), QDate(2009, 1, 1), 300, 1000);
    const QString record = env.root() + QStringLiteral("/loader");
    QProcessEnvironment loader;
    loader.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    loader.insert(QStringLiteral("LD_DEBUG_OUTPUT"), record);
    const Run run = runPelltax({QStringLiteral("--gains"), QStringLiteral("2009-10"), QStringLiteral("--data"),
                                env.dataFolder()},
                               loader);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QString loaded;
    QDirIterator it(env.root(), {QStringLiteral("loader.*")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        loaded += QString::fromLocal8Bit(file.readAll());
    }
    QVERIFY2(loaded.contains(QStringLiteral("libQt6Core.so")), "the loader kept no record");
    for (const QString& library : {QStringLiteral("libQt6Gui"), QStringLiteral("libQt6Widgets"),
                                   QStringLiteral("libpelltaxprint"), QStringLiteral("libpelltax_windows")})
        QVERIFY2(!loaded.contains(library), qPrintable(library));
}

void TestPelltaxGainsCli::refusedWhileClubNotAvailable_data()
{
    QTest::addColumn<bool>("restoring");  // the main program holds the club busy marker
    QTest::addColumn<QString>("message");
    QTest::newRow("restore under way") << true << "Pellmark is busy with \"Restore\".";
    QTest::newRow("restore left half done") << false << "A restore of the club's data has not been finished.";
}

// The command writes the gains table: never into a club being replaced, nor
// one a killed restore left half swapped.
void TestPelltaxGainsCli::refusedWhileClubNotAvailable()
{
    QFETCH(bool, restoring);
    QFETCH(QString, message);
    TestEnvironment env;
    addTransaction(env.database(), 3, QStringLiteral("Acme"), QStringLiteral("P"), QDate(2009, 1, 1), 300, 1000);
    ClubBusyMarker restore(QStringLiteral("Restore"));
    if (restoring)
        QVERIFY(restore.acquire());
    else
        QVERIFY(QDir().mkpath(env.dataFolder() + usrRestoreSwapFolderName()));
    const Run run = runPelltax({QStringLiteral("--gains"), QStringLiteral("2009-10"), QStringLiteral("--data"), env.dataFolder()});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(TestPelltaxGainsCli)
#include "tst_pelltax_gains_cli.moc"
