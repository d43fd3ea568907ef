// The real pelltax program's headless apportionment: every member's shares
// of the year's figures as CSV, a total line equal to the club's figures,
// the pennies shared so that every column adds up, and the exit status.

#include "ClubBusy.h"
#include "Registry.h"
#include "Table.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QTest>

namespace {

// The result of one run. status stays -1 when the program does not finish in time, so every status
// check then fails.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs the built program with QT_QPA_PLATFORM and DISPLAY removed from the inherited environment,
// so the headless command gets no display settings at all.
Run runPelltax(const QStringList& arguments)
{
    QProcess pelltax;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    pelltax.setProcessEnvironment(environment);
    pelltax.start(QStringLiteral(PELLTAX_PATH), arguments);
    // Gives up after 60 seconds and returns the default Run.
    if (!pelltax.waitForFinished(60000))
        return {};
    return Run{pelltax.exitCode(), QString::fromUtf8(pelltax.readAllStandardOutput()),
               QString::fromUtf8(pelltax.readAllStandardError())};
}

// Members join on 1 January 2001 and have not left. The CSV prints each as "surname, first name",
// quoted because of the comma.
void addMember(ClubDatabase& db, int id, const QString& surname, const QString& firstName, double taxUnits)
{
    Table members(db, QStringLiteral("Members"));
    members.insert();
    members.setValue("MEMBER_ID", id);
    members.setValue("MEM_L_NAME", surname);
    members.setValue("MEM_F_NAME", firstName);
    members.setValue("MEM_DATE_JOINED", QDate(2001, 1, 1));
    members.setValue("MEM_LEFT", false);
    members.setValue("MEM_TAX_UNITS", taxUnits);
    members.post();
}

// Every row is share 3, "Acme". A "P" row fills the bought count and total cost, an "S" row the
// sold count and sale amount, and any other type only the dividend amount, so number is ignored
// there.
void addHistory(ClubDatabase& db, const QString& type, const QDate& date, int number, double amount)
{
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", 3);
    history.setValue("SHH_SHR_NAME", QStringLiteral("Acme"));
    history.setValue("SHH_TRANS_DATE", date);
    history.setValue("SHH_TRANS_TYPE", type);
    if (type == QLatin1String("P")) {
        history.setValue("SHH_NUM_BOUGHT", number);
        history.setValue("SHH_TOT_COST", amount);
    } else if (type == QLatin1String("S")) {
        history.setValue("SHH_NUM_SOLD", number);
        history.setValue("SHH_SALE_AMOUNT", amount);
    } else {
        history.setValue("SHH_DIVIDEND_AMOUNT", amount);
    }
    history.post();
}

// The 2009-10 club: tax units 100, 200 and 100; a gain of 166.67, UK
// dividends of 100.01 and 0.03 of untaxed interest.
void buildClub(ClubDatabase& db)
{
    // One Globals row: unit value 100 and the 2009-10 tax year the command is asked for.
    Table globals(db, QStringLiteral("Globals"));
    globals.insert();
    globals.setValue("G_UNIT_VALUE", 100.0);
    globals.setValue("G_TAX_YEAR_START", QDate(2009, 4, 6));
    globals.setValue("G_TAX_YEAR_END", QDate(2010, 4, 5));
    globals.post();
    addMember(db, 1, QStringLiteral("Smith"), QStringLiteral("Ann"), 100);
    addMember(db, 2, QStringLiteral("Brown"), QStringLiteral("Bob"), 200);
    addMember(db, 3, QStringLiteral("Cole"), QStringLiteral("Cy"), 100);
    // Selling 100 of the 300 bought: 500 − 1000 × 100 / 300 = 500 − 333.33 = 166.67.
    addHistory(db, QStringLiteral("P"), QDate(2009, 1, 1), 300, 1000);
    addHistory(db, QStringLiteral("S"), QDate(2009, 6, 1), 100, 500);
    addHistory(db, QStringLiteral("D"), QDate(2009, 7, 1), 0, 100.01);
    Table ledger(db, QStringLiteral("HkpAcct"));
    ledger.insert();
    ledger.setValue("HKP_ID", 1);
    ledger.setValue("HKP_TYPE", QStringLiteral("II"));
    ledger.setValue("HKP_DATE", QDate(2009, 8, 1));
    ledger.setValue("HKP_INC_INTEREST", 0.03);
    ledger.post();
}

}  // namespace

class TestPelltaxApportionCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sharesAsCsvAddingUpToTheClub();
    void refusals_data();
    void refusals();
};

void TestPelltaxApportionCli::sharesAsCsvAddingUpToTheClub()
{
    TestEnvironment env;
    buildClub(env.database());
    // Marks the club as set up by the main program. The "club not set up" refusal rows leave this
    // unwritten.
    QVERIFY(regWriteString(QStringLiteral("0"), reg::kNewInst));
    // Units of 100, 200 and 100 out of 400 give 25, 50 and 25 %. For the gain of 166.67, Brown's
    // share is 83.335 and Cole's and Smith's 41.6675 each. Rounded down these give 166.65, and the
    // two spare pennies go to the largest remainders, Cole and Smith (0.0075 each, against Brown's
    // 0.005). Dividends of 100.01 leave one penny, which goes to Brown. For interest of 0.03, the
    // shares of 0.015, 0.0075 and 0.0075 round down to 0.01, 0.00 and 0.00, and the two spare
    // pennies go to Cole and Smith. Rows are listed by surname.
    const Run run = runPelltax({QStringLiteral("--apportion"), QStringLiteral("2009-10"), QStringLiteral("--data"),
                                env.dataFolder()});
    // When the run fails, the program's standard error is shown.
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The odd pennies go by the largest remainder, ties to the lower member id.
    QCOMPARE(run.out, QStringLiteral("member id,name,percentage,capital gain,UK dividends,OS dividends,tax credits,"
                                     "interest zero rate,interest basic rate,basic rate tax\n"
                                     "2,\"Brown, Bob\",50.00,83.33,50.01,0.00,0.00,0.01,0.00,0.00\n"
                                     "3,\"Cole, Cy\",25.00,41.67,25.00,0.00,0.00,0.01,0.00,0.00\n"
                                     "1,\"Smith, Ann\",25.00,41.67,25.00,0.00,0.00,0.01,0.00,0.00\n"
                                     "total,,100.00,166.67,100.01,0.00,0.00,0.03,0.00,0.00\n"));
    // Nothing written to the members: their percentages are worked out in memory.
    Table members(env.database(), QStringLiteral("Members"));
    for (bool ok = members.first(); ok; ok = members.next())
        QCOMPARE(members.asFloat("MEM_TAX_LIAB_PERCENT"), 0.0);
}

// Each row gives the kNewInst value to write (skipped when empty), the arguments after --data, the
// exit status, and text the standard error must contain. For the earlier-year row that text is
// only the start of the message.
void TestPelltaxApportionCli::refusals_data()
{
    QTest::addColumn<QString>("newInst");
    QTest::addColumn<QStringList>("arguments");  // after --data DIR
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("restoring");  // the main program holds the club busy marker
    QTest::newRow("club not set up") << "" << QStringList{"--apportion", "2009-10"} << 1
                                     << "After a new installation, please open Pellmark before the Tax Utility\n" << false;
    QTest::newRow("gains on a club not set up") << "" << QStringList{"--gains", "2009-10"} << 1
                                                << "After a new installation, please open Pellmark before the Tax Utility\n" << false;
    // Arguments not understood exit with 2; the refusals over the club's state or profiles exit
    // with 1.
    QTest::newRow("not a tax year") << "0" << QStringList{"--apportion", "2009-11"} << 2
                                    << "Not a tax year: \"2009-11\" (write it as 2019-20)\n" << false;
    QTest::newRow("unknown option") << "0" << QStringList{"--apportion", "2009-10", "--all"} << 2
                                    << "Not understood: \"--all\"\n" << false;
    QTest::newRow("no profile for an earlier year") << "0" << QStringList{"--apportion", "2008-09"} << 1
                                                    << "There is no apportionment \"Year End 05" << false;
    QTest::newRow("restore under way") << "0" << QStringList{"--apportion", "2009-10"} << 1
                                       << "Pellmark is busy with \"Restore\"." << true;
}

void TestPelltaxApportionCli::refusals()
{
    QFETCH(QString, newInst);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(bool, restoring);
    TestEnvironment env;
    buildClub(env.database());
    // The marker is made in every row but acquired only for the restore row.
    ClubBusyMarker restore(QStringLiteral("Restore"));
    if (restoring)
        QVERIFY(restore.acquire());
    if (!newInst.isEmpty())
        QVERIFY(regWriteString(newInst, reg::kNewInst));
    // --data and the folder come first, then the row's arguments.
    const Run run = runPelltax(QStringList{QStringLiteral("--data"), env.dataFolder()} + arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // A refused run prints nothing on standard output.
    QCOMPARE(run.out, QString());
}

// No widgets are needed here, so the GUI-less main is used.
QTEST_GUILESS_MAIN(TestPelltaxApportionCli)
#include "tst_pelltax_apportion_cli.moc"
