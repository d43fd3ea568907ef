// Both programs on one data folder at once: the tax utility starts a new tax
// year while the main program is open with the old period in its memory. The
// main program's next subscription allocation takes the tax steps it always
// takes (usrTaxAllocationBeyondPeriod, then usrTaxUpdateMemberMonthUnits),
// sees the new period and starts no second year. Each program speaks its own
// texts through the one tax period service.

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "IniFile.h"
#include "LocaleFormats.h"
#include "ApportionmentProfiles.h"
#include "PellError.h"
#include "PrintForms.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaperWriteUpFile.h"
#include "TaxFixtures.h"
#include "TaxMainSession.h"
#include "TaxState.h"
#include "TaxUnits.h"
#include "TaxUtility.h"
#include "TaxYear.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using Answer = Messenger::Answer;

// The tax utility's turn: its texts and log tag, its own connection.
class TaxUtilityTurn {
public:
    TaxUtilityTurn()
    {
        usrInstallTaxProgramTexts(usrPelltaxTaxTexts());
        usrSetLogProgram(pelltax::kLogTag, pelltax::kVersion);
    }
    ~TaxUtilityTurn()
    {
        usrInstallTaxProgramTexts(usrPellmarkTaxTexts());
        usrSetLogProgram({}, {});
    }
};

QByteArray logText()
{
    return TestEnvironment::readFile(usrErrorLogPath());
}

}  // namespace

class TestTwoPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void cleanup()
    {
        pell::setDateSeparatorOverride(QChar());
        usrSetTaxClock({});
    }

    void allocationAfterTaxUtilityNewYearStartsNoSecondYear();
    void eachProgramLogsItsOwnFailureTexts_data();
    void eachProgramLogsItsOwnFailureTexts();
    void formsKeepTheAppliedYearsPercentages();
    void percentagesNotTotalling100AskFirst_data();
    void percentagesNotTotalling100AskFirst();
    void formsPrintTheFiguresThePagesShow_data();
    void formsPrintTheFiguresThePagesShow();
};

void TestTwoPrograms::allocationAfterTaxUtilityNewYearStartsNoSecondYear()
{
    TestEnvironment env;
    ClubDatabase& pellmark = env.database();
    setTaxState(pellmark, QDate(2008, 4, 6), QDate(2009, 4, 5), 3, 2009);
    addTaxMember(pellmark, {1, QDate(2001, 1, 1), false, 10, 120, 60});
    addTaxMember(pellmark, {2, QDate(2001, 1, 1), false, 30, 80, 40});
    usrSetTaxClock([] { return QDate(2009, 4, 20); });
    RecordingMessenger messages;
    // What the main program holds in memory: the period ending 5 April 2009.
    usrReadGlobals(pellmark);
    const ClubGlobals pellmarkMemory = clubGlobals();

    {
        TaxUtilityTurn turn;
        ClubDatabase pelltax(QStringLiteral("PellTax"), env.dataFolder(), env.structureFolder());
        TaxMainSession session(pelltax);
        session.usrStartup();
        messages.answer({Answer::Yes});
        QVERIFY(session.usrTaxStartNewYear([](const QString&, const TaxPeriod& shown) { return shown; }));
    }
    QCOMPARE(storedTaxGlobals(pellmark), QStringLiteral("2009-04-06 2010-04-05 4/2009"));
    QVERIFY(clubIniFile().sectionExists(QStringLiteral("TAX_APPORTIONMENT_Year End 05/04/09 Auto-Save")));

    // The main program has not re-read Globals since: the old period is
    // still in its memory when the treasurer allocates May's subscriptions.
    clubGlobals() = pellmarkMemory;
    QVERIFY(usrTaxAllocationBeyondPeriod(pellmark, 5, 2009));
    usrTaxUpdateMemberMonthUnits(pellmark, 5, 2009);

    // No second year: the period is the tax utility's, and each member was
    // credited one month (April to May) on the new year's start of one month.
    QCOMPARE(storedTaxGlobals(pellmark), QStringLiteral("2009-04-06 2010-04-05 5/2009"));
    QCOMPARE(storedTaxUnits(pellmark, 1), 20.0);
    QCOMPARE(storedTaxUnits(pellmark, 2), 60.0);
    QVERIFY(!clubIniFile().sectionExists(QStringLiteral("TAX_APPORTIONMENT_Year End 05/04/10 Auto-Save")));
    const QByteArray log = logText();
    QCOMPARE(log.count("Pellmark New Tax Year"), 1);
    QVERIFY(log.contains(" : PellTax 2.7 (4A3) Pellmark New Tax Year \"06/04/2009 - 05/04/2010\"\r\n"));
    QVERIFY(messages.texts(QStringLiteral("warning")).isEmpty());
}

void TestTwoPrograms::eachProgramLogsItsOwnFailureTexts_data()
{
    QTest::addColumn<bool>("taxUtility");
    QTest::addColumn<QString>("logged");
    QTest::newRow("pellmark") << false << QStringLiteral(" : TaxGen - usrUpdateLastAllocationDate - Invalid month.\r\n");
    QTest::newRow("pelltax") << true
                             << QStringLiteral(" : PellTax 2.7 (4A3) usrUpdateLastAllocationDate - Invalid month.\r\n");
}

void TestTwoPrograms::eachProgramLogsItsOwnFailureTexts()
{
    QFETCH(bool, taxUtility);
    QFETCH(QString, logged);
    TestEnvironment env;
    setTaxState(env.database(), QDate(2008, 4, 6), QDate(2009, 4, 5));
    std::optional<TaxUtilityTurn> turn;
    if (taxUtility)
        turn.emplace();
    QVERIFY_THROWS_EXCEPTION(PellError, usrUpdateLastAllocationDate(env.database(), true, 13, 2009));
    QVERIFY(QString::fromUtf8(logText()).contains(logged));
}

namespace {

// The 2007-08 club: members 1 and 2 joined long ago with tax units 100 and
// 300, a UK dividend of 100.00 in the year.
void buildTaxYearClub(ClubDatabase& db)
{
    setTaxState(db, QDate(2007, 4, 6), QDate(2008, 4, 5), 3, 2008);
    addTaxMember(db, {1, QDate(2001, 1, 1), false, 10, 100, 0});
    addTaxMember(db, {2, QDate(2001, 1, 1), false, 30, 300, 0});
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", 1);
    history.setValue("SHH_TRANS_DATE", QDate(2007, 6, 1));
    history.setValue("SHH_TRANS_TYPE", QStringLiteral("D"));
    history.setValue("SHH_DIVIDEND_AMOUNT", 100.0);
    history.post();
}

// Side 1 printed for all members: each line's member number, name field
// left out, percentage (field 9) and UK dividend share (field 25).
QStringList printSide1(TaxMainSession& session, const QString& folder, int* calls)
{
    PrintForms forms(session, folder);
    forms.printer = [calls](pelltax::TaxFormCall) {
        ++*calls;
        return true;
    };
    PrintFormsChoice choice;
    choice.formDate = QDate(2008, 5, 1);
    forms.acePrintForms(choice, session.reportYear());
    QStringList lines;
    if (!QFile::exists(folder + pelltax::kMemberFormFile))
        return lines;
    const QString text = QString::fromUtf8(TestEnvironment::readFile(folder + pelltax::kMemberFormFile));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        lines << QStringList{f[0], f[9], f[25], f[37]}.join(u' ');
    }
    return lines;
}

}  // namespace

// The main program recomputes MEM_TAX_LIAB_PERCENT from today's tax units
// (another year, a member who joined since) while the tax utility has the
// 2007-08 year applied: the certificates keep the applied year's figures.
void TestTwoPrograms::formsKeepTheAppliedYearsPercentages()
{
    TestEnvironment env;
    buildTaxYearClub(env.database());
    RecordingMessenger messages;
    TaxUtilityTurn turn;
    ClubDatabase pelltax(QStringLiteral("PellTax"), env.dataFolder(), env.structureFolder());
    TaxMainSession session(pelltax);
    session.usrStartup();
    QCOMPARE(session.apportionment(), QStringLiteral("Current Tax Year"));

    // The main program, meanwhile: a member who joined in 2009, a new tax
    // year's units, and its own recomputation of every percentage.
    addTaxMember(env.database(), {3, QDate(2009, 6, 1), false, 50, 500, 0});
    Table members(env.database(), QStringLiteral("Members"));
    QVERIFY(members.findKey({1}));
    members.edit();
    members.setValue("MEM_TAX_UNITS", 0.0);
    members.post();
    QVERIFY(usrUpdateTaxPercentages(env.database()));

    int calls = 0;
    QCOMPARE(printSide1(session, env.programFolder(), &calls),
             (QStringList{"01 25.00 25.00 100.00", "02 75.00 75.00 100.00"}));
    QCOMPARE(calls, 1);
    // The taper write-up of the Print Forms page, with the applied percentage.
    const QString taper = env.root() + QStringLiteral("Taper/");
    QVERIFY(QDir().mkpath(taper));
    const QString path =
        acmTaperRelief(pelltax, 1, session.reportYear(), taper, session.applied().percentOf(1));
    QVERIFY(TestEnvironment::readFile(path).contains("Tax liability 25.00%"));
    QCOMPARE(messages.texts(QStringLiteral("warning")), QStringList());
}

void TestTwoPrograms::percentagesNotTotalling100AskFirst_data()
{
    QTest::addColumn<bool>("printAnyway");
    QTest::addColumn<QStringList>("lines");
    // 25 % and 60 % typed: the members share 85 % of the dividend of 100.00.
    QTest::newRow("printed") << true << QStringList{"01 25.00 25.00 100.00", "02 60.00 60.00 100.00"};
    QTest::newRow("not printed") << false << QStringList{};
}

void TestTwoPrograms::percentagesNotTotalling100AskFirst()
{
    QFETCH(bool, printAnyway);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    buildTaxYearClub(env.database());
    RecordingMessenger messages;
    TaxUtilityTurn turn;
    ClubDatabase pelltax(QStringLiteral("PellTax"), env.dataFolder(), env.structureFolder());
    TaxMainSession session(pelltax);
    session.usrStartup();
    ApportionmentSession apportionment(pelltax, session);
    QVERIFY(apportionment.edtMemberPercentExit(2, 60));
    QVERIFY(apportionment.totalIsOff());

    messages.answer({printAnyway ? Answer::Yes : Answer::No});
    int calls = 0;
    QCOMPARE(printSide1(session, env.programFolder(), &calls), lines);
    QCOMPARE(calls, printAnyway ? 1 : 0);
    QCOMPARE(messages.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("The members' liability percentages total 85.00 %, not 100.00 %.\r\n\r\n"
                                        "The forms will share out 85.00 % of the club's figures.  Print anyway?")});
}

void TestTwoPrograms::formsPrintTheFiguresThePagesShow_data()
{
    QTest::addColumn<QString>("added");  // what the main program adds: "D" a dividend, "S" a sale
    QTest::addColumn<bool>("applyAgain");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("changed");
    const QStringList asShown{"01 25.00 25.00 100.00", "02 75.00 75.00 100.00"};
    QTest::newRow("dividend, printed as shown") << "D" << false << 1 << asShown << "dividends";
    // Applied again: nothing printed; the pages now hold the new dividend.
    QTest::newRow("dividend, applied again") << "D" << true << 0 << QStringList{} << "dividends";
    QTest::newRow("sale, printed as shown") << "S" << false << 1 << asShown << "share transactions";
}

// A dividend or sale the main program adds after the year was applied is
// neither on the pages nor in the club's figures on the certificate;
// printing says the records changed and offers to apply the year again.
void TestTwoPrograms::formsPrintTheFiguresThePagesShow()
{
    QFETCH(QString, added);
    QFETCH(bool, applyAgain);
    QFETCH(int, calls);
    QFETCH(QStringList, lines);
    QFETCH(QString, changed);
    TestEnvironment env;
    buildTaxYearClub(env.database());
    RecordingMessenger messages;
    TaxUtilityTurn turn;
    ClubDatabase pelltax(QStringLiteral("PellTax"), env.dataFolder(), env.structureFolder());
    TaxMainSession session(pelltax);
    session.usrStartup();
    {
        Table history(env.database(), QStringLiteral("ShrHist"));
        history.insert();
        history.setValue("SHH_SHARE_ID", 1);
        history.setValue("SHH_TRANS_DATE", QDate(2008, 1, 10));
        history.setValue("SHH_TRANS_TYPE", added);
        history.setValue(added == QLatin1String("D") ? "SHH_DIVIDEND_AMOUNT" : "SHH_SALE_AMOUNT", 50.0);
        history.post();
    }

    messages.answer({applyAgain ? Answer::Yes : Answer::No});
    int printed = 0;
    QFile::remove(env.programFolder() + pelltax::kMemberFormFile);
    QCOMPARE(printSide1(session, env.programFolder(), &printed), lines);
    QCOMPARE(printed, calls);
    QCOMPARE(messages.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("The club's records for the report tax year have changed since it was "
                                        "applied (%1).\r\n\r\nApply the report tax year again, so that the "
                                        "pages show the records as they are now?\r\n(No prints the figures the "
                                        "pages show.)").arg(changed)});
    QCOMPARE(session.yearRecords().dividends.size(), std::size_t(applyAgain ? 2 : 1));
}

QTEST_GUILESS_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
