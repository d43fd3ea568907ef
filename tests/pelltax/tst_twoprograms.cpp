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
#include "PellError.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TaxMainSession.h"
#include "TaxState.h"
#include "TaxUnits.h"
#include "TaxUtility.h"
#include "TaxYear.h"
#include "TestEnvironment.h"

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

QTEST_GUILESS_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
