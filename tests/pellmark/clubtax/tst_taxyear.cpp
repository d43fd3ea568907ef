// The tax period: proposals, a new tax year by hand and automatic, its
// apportionment auto-save, all-or-nothing resets, adjusting the period, and
// re-reading Globals so that a period the tax utility changed is respected.

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TestEnvironment.h"
#include "Texts.h"
#include "clubtax/Apportionment.h"
#include "clubtax/TaxState.h"
#include "clubtax/TaxYear.h"

#include <QDir>
#include <QTest>

namespace {

using Answer = Messenger::Answer;

// Reads the whole error log as UTF-8 so that a test can search it for entries written during the
// test; the file at usrErrorLogPath() is read afresh on each call.
QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

// A period of 6 April 2003 to 5 April 2004 with the last allocation in March
// 2004, and three members whose units and percentages agree: a current one,
// one who left with nothing, one who left still holding units.
void addYearEndClub(ClubDatabase& db)
{
    // These Globals read back as "2003-04-06 2004-04-05 3/2004": start, end, then the last
    // allocation as month/year. Every storedTaxGlobals check below uses that form.
    setTaxState(db, QDate(2003, 4, 6), QDate(2004, 4, 5), 3, 2004);
    // The first figure becomes the member's tax units in a new year (10.456 is stored as 10.46),
    // while both leavers get 0. The last two figures are the units and the percentage stored
    // before that, so the three members total 100 %.
    addTaxMember(db, {1, QDate(2001, 1, 1), false, 10.456, 50, 50});
    addTaxMember(db, {2, QDate(2001, 1, 1), true, 0, 20, 20});
    addTaxMember(db, {3, QDate(2001, 1, 1), true, 5, 30, 30});
}

// The settings-file section that the new-year auto-save writes for the year ending 5 April 2004.
// It is the prefix plus usrApportionmentAutoSaveName's result with the '/' separator that init
// sets.
const QString kYearEndSection = QStringLiteral("TAX_APPORTIONMENT_Year End 05/04/04 Auto-Save");

// What another program (the tax utility) does to the file meanwhile, on a
// connection of its own.
}  // namespace

// Each test builds its own TestEnvironment and RecordingMessenger. The clock and the date
// separator are process-wide settings that init and cleanup set around every test.
class TestTaxYear : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Fixing the clock at 10 June 2004 puts "today" in the tax year 6 April 2004 to 5 April
        // 2005, which is the one proposed when no period is stored. The '/' shapes auto-save names
        // and log dates, while usrTaxPeriodText still uses dots.
        usrSetTaxClock([] { return QDate(2004, 6, 10); });
        pell::setDateSeparatorOverride(QLatin1Char('/'));
    }
    void cleanup()
    {
        usrSetTaxClock({});
        pell::setDateSeparatorOverride(QChar());
    }

    void proposals_data();
    void proposals();
    void autoSaveNameTakesProgramSeparator_data();
    void autoSaveNameTakesProgramSeparator();
    void automaticNewYear();
    void newYearByHand();
    void newYearRefusedChangesNothing_data();
    void newYearRefusedChangesNothing();
    void failedAutoSaveStopsBeforeReset();
    void failedResetLeavesTablesAsBefore();
    void periodChangedMeanwhileIsRespected();
    void adjustPeriodKeepsUnits();
    void debugAllocationStart();
};

void TestTaxYear::proposals_data()
{
    QTest::addColumn<QDate>("oldStart");
    QTest::addColumn<QDate>("oldEnd");
    QTest::addColumn<QDate>("newStart");
    QTest::addColumn<QDate>("newEnd");
    // The ordinary case: both dates move on one year, 6 April 2003 to 6 April 2004 and 5 April
    // 2004 to 5 April 2005.
    QTest::newRow("UK tax year") << QDate(2003, 4, 6) << QDate(2004, 4, 5) << QDate(2004, 4, 6) << QDate(2005, 4, 5);
    // 29 February becomes 28 February a year on, and the day after 28
    // February 2004 is 29 February: the new period overlaps the old by a day.
    QTest::newRow("ending 29 February") << QDate(2003, 3, 1) << QDate(2004, 2, 29) << QDate(2004, 2, 29)
                                        << QDate(2005, 2, 28);
    // Null dates mean no stored period. The proposal is then the tax year that holds the clock's
    // 10 June 2004.
    QTest::newRow("no period: this tax year") << QDate() << QDate() << QDate(2004, 4, 6) << QDate(2005, 4, 5);
}

void TestTaxYear::proposals()
{
    QFETCH(QDate, oldStart);
    QFETCH(QDate, oldEnd);
    QFETCH(QDate, newStart);
    QFETCH(QDate, newEnd);
    TestEnvironment env;
    setTaxState(env.database(), oldStart, oldEnd);
    const TaxPeriod proposed = usrTaxProposeNextYear();
    QCOMPARE(proposed.start, newStart);
    QCOMPARE(proposed.end, newEnd);
}

void TestTaxYear::autoSaveNameTakesProgramSeparator_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("name");
    // Day, month and two-digit year of the year end, joined by the program's date separator: 5
    // April 2004 gives 05/04/04.
    QTest::newRow("slash") << QChar(u'/') << QStringLiteral("Year End 05/04/04 Auto-Save");
    QTest::newRow("dot") << QChar(u'.') << QStringLiteral("Year End 05.04.04 Auto-Save");
}

void TestTaxYear::autoSaveNameTakesProgramSeparator()
{
    QFETCH(QChar, separator);
    QFETCH(QString, name);
    pell::setDateSeparatorOverride(separator);
    QCOMPARE(usrApportionmentAutoSaveName(QDate(2004, 4, 5)), name);
}

void TestTaxYear::automaticNewYear()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addYearEndClub(env.database());

    // Passing true starts the year automatically: no dialog callback is given, and the messenger
    // stays empty, as checked at the end.
    QVERIFY(usrTaxStartNewYear(env.database(), true));

    // The new period follows the old one, and the last allocation becomes its first month, 4/2004
    // (compare 5/2004 for the 1 May start in newYearByHand).
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2004-04-06 2005-04-05 4/2004"));
    // Member 1's holding of 10.456 becomes its tax units, rounded to 10.46. Both leavers drop to
    // 0, member 3 too although it still held 5. Member 1, the only one left with units, takes 100
    // %.
    QCOMPARE(storedTaxUnits(env.database(), 1), 10.46);
    QCOMPARE(storedTaxUnits(env.database(), 2), 0.0);
    QCOMPARE(storedTaxUnits(env.database(), 3), 0.0);
    QCOMPARE(storedPercent(env.database(), 1), 100.0);
    QCOMPARE(storedPercent(env.database(), 3), 0.0);
    // The ending year's shares, as they stood before the reset.
    QCOMPARE(clubIniFile().readSection(kYearEndSection), QStringList({"MEMBER_1", "MEMBER_2", "MEMBER_3"}));
    // Figures are written with two decimals, so 20 is stored as "20.00".
    QCOMPARE(clubIniFile().readString(kYearEndSection, QStringLiteral("MEMBER_2")), QStringLiteral("20.00"));
    // The log writes dates with '/' and four-digit years and marks an automatic start with "
    // auto".
    QVERIFY(logText().contains(QStringLiteral("Pellmark New Tax Year \"06/04/2004 - 05/04/2005\" auto")));
    QCOMPARE(usrTaxPeriodText(), QStringLiteral("06.04.2004 to 05.04.2005"));
    QCOMPARE(usrTaxLastAllocationText(), QStringLiteral("April, 2004"));
    QVERIFY(messenger.entries().isEmpty());
}

void TestTaxYear::newYearByHand()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addYearEndClub(env.database());
    QString askedTitle;
    TaxPeriod shown;
    // The dialog callback records the title and the proposal it is shown, then returns the user's
    // period. That period (1 May 2004 to 30 April 2005) differs from the proposal, so the checks
    // can tell entered dates from proposed ones. Returning std::nullopt would cancel.
    const auto ask = [&](const QString& title, const TaxPeriod& dates) -> std::optional<TaxPeriod> {
        askedTitle = title;
        shown = dates;
        return TaxPeriod{QDate(2004, 5, 1), QDate(2005, 4, 30)};
    };
    // One Yes, taken by the confirmation question whose text is checked below.
    messenger.answer({Answer::Yes});

    QVERIFY(usrTaxStartNewYear(env.database(), false, ask));

    QCOMPARE(askedTitle, QStringLiteral("Set New Tax Year"));
    // The dialog opens on the proposal, not on the dates it returns.
    QCOMPARE(shown.start, QDate(2004, 4, 6));
    QCOMPARE(shown.end, QDate(2005, 4, 5));
    QCOMPARE(messenger.texts(QStringLiteral("confirm")),
             QStringList({QStringLiteral("Set new tax period as \"01.05.2004 to 30.04.2005\"?\r\n\r\n"
                                         "(Members' liabilities will be reset for new period.)")}));
    // Start and end are the entered dates, and the last allocation becomes their first month,
    // 5/2004. Units are reset just as in the automatic case.
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2004-05-01 2005-04-30 5/2004"));
    QCOMPARE(storedTaxUnits(env.database(), 1), 10.46);
    // A start by hand ends the log entry right after the quoted period, with no " auto" marker.
    QVERIFY(logText().contains(QStringLiteral("Pellmark New Tax Year \"01/05/2004 - 30/04/2005\"\r\n")));
}

void TestTaxYear::newYearRefusedChangesNothing_data()
{
    QTest::addColumn<bool>("cancelDialog");
    // Two ways to refuse: the dialog returns nothing, or it returns the proposal unchanged and the
    // confirmation is answered No.
    QTest::newRow("dialog cancelled") << true;
    QTest::newRow("question answered No") << false;
}

void TestTaxYear::newYearRefusedChangesNothing()
{
    QFETCH(bool, cancelDialog);
    TestEnvironment env;
    RecordingMessenger messenger;
    addYearEndClub(env.database());
    const auto ask = [&](const QString&, const TaxPeriod& dates) -> std::optional<TaxPeriod> {
        if (cancelDialog)
            return std::nullopt;
        return dates;
    };
    if (!cancelDialog)
        messenger.answer({Answer::No});

    QVERIFY(!usrTaxStartNewYear(env.database(), false, ask));

    // The unchanged Globals, member 1's 50 units and the missing auto-save section show that the
    // refusal came before anything was written.
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2003-04-06 2004-04-05 3/2004"));
    QCOMPARE(storedTaxUnits(env.database(), 1), 50.0);
    QVERIFY(!clubIniFile().sectionExists(kYearEndSection));
}

// A settings file that cannot be written: the year's shares cannot be kept,
// so nothing is reset.
void TestTaxYear::failedAutoSaveStopsBeforeReset()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addYearEndClub(env.database());
    QVERIFY(QDir().mkpath(iniFilePath()));  // a folder where the file should be

    QVERIFY(!usrTaxStartNewYear(env.database(), true));

    // Both the stored Globals and the in-memory clubGlobals() copy keep the old year end and month
    // 3. Every member keeps its units and percentage.
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2003-04-06 2004-04-05 3/2004"));
    QCOMPARE(storedTaxUnits(env.database(), 1), 50.0);
    QCOMPARE(storedTaxUnits(env.database(), 2), 20.0);
    QCOMPARE(storedTaxUnits(env.database(), 3), 30.0);
    QCOMPARE(storedPercent(env.database(), 1), 50.0);
    QCOMPARE(storedPercent(env.database(), 3), 30.0);
    QCOMPARE(clubGlobals().taxYearEnd, QDate(2004, 4, 5));
    QCOMPARE(clubGlobals().lastAllocationMonth, 3);
    // Exactly one warning is shown, and the log names the saving routine that failed.
    const QStringList warnings = messenger.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings[0].startsWith(QStringLiteral("Error saving apportionment\r\n")));
    QVERIFY(logText().contains(QStringLiteral("appApportionmentSave ")));
}

// A member record that refuses its change half-way through the reset: the
// members before it and Globals are left as they were.
void TestTaxYear::failedResetLeavesTablesAsBefore()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addYearEndClub(env.database());
    // sqlOnTable returns an empty string when the statement succeeds. The trigger makes SQLite
    // abort any UPDATE of member 2's row, with the message checked later.
    QCOMPARE(env.sqlOnTable(QStringLiteral("Members"),
                             "CREATE TRIGGER refuse_member_2 BEFORE UPDATE ON Members WHEN OLD.MEMBER_ID = 2 "
                             "BEGIN SELECT RAISE(ABORT, 'member 2 refused'); END;"), QString());

    QVERIFY(!usrTaxStartNewYear(env.database(), true));

    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2003-04-06 2004-04-05 3/2004"));
    QCOMPARE(storedTaxUnits(env.database(), 1), 50.0);
    QCOMPARE(storedPercent(env.database(), 1), 50.0);
    QCOMPARE(storedTaxUnits(env.database(), 3), 30.0);
    // The in-memory copy of Globals keeps the old year end as well.
    QCOMPARE(clubGlobals().taxYearEnd, QDate(2004, 4, 5));
    const QStringList warnings = messenger.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    // The warning carries SQLite's message. The log holds one entry from the member reset and one
    // from the new-year routine that called it.
    QVERIFY(warnings[0].startsWith(QStringLiteral("Failed to start new tax year - \r\n")));
    QVERIFY(warnings[0].contains(QStringLiteral("member 2 refused")));
    QVERIFY(logText().contains(QStringLiteral("TfrmTaxDtl.usrResetMemberTaxValues ")));
    QVERIFY(logText().contains(QStringLiteral("TfrmTaxDtl.usrTaxStartNewYear ")));
}

// The tax utility started the 2004-05 period after this program read
// Globals: an allocation for May 2004 lies inside it, so no second new year;
// and a new year started now follows on from the stored period.
void TestTaxYear::periodChangedMeanwhileIsRespected()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addYearEndClub(env.database());
    // Writes the 2004-05 period straight into the table on a separate statement. The last
    // allocation stays at 3/2004 and this program's copy of Globals is not touched.
    QCOMPARE(env.sqlOnTable(QStringLiteral("Globals"), "UPDATE Globals SET G_TAX_YEAR_START = '2004-04-06', G_TAX_YEAR_END = '2005-04-05'"), QString());
    QCOMPARE(clubGlobals().taxYearEnd, QDate(2004, 4, 5));  // the stale copy

    // May 2004 is past the stale end of 5 April 2004 but inside the stored period. The call
    // returns true, and the checks that follow show Globals and units untouched, so no new year
    // began.
    QVERIFY(usrTaxAllocationBeyondPeriod(env.database(), 5, 2004));
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2004-04-06 2005-04-05 3/2004"));
    QCOMPARE(storedTaxUnits(env.database(), 1), 50.0);

    // The automatic new year starts from the stored end of 5 April 2005, not the stale one, and
    // its auto-save section is named for that end.
    QVERIFY(usrTaxStartNewYear(env.database(), true));
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2005-04-06 2006-04-05 4/2005"));
    QVERIFY(clubIniFile().sectionExists(QStringLiteral("TAX_APPORTIONMENT_Year End 05/04/05 Auto-Save")));
}

void TestTaxYear::adjustPeriodKeepsUnits()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addYearEndClub(env.database());
    TaxPeriod shown;
    QString askedTitle;
    const auto ask = [&](const QString& title, const TaxPeriod& dates) -> std::optional<TaxPeriod> {
        askedTitle = title;
        shown = dates;
        return TaxPeriod{QDate(2003, 4, 1), QDate(2004, 3, 31)};
    };
    messenger.answer({Answer::Yes});

    QVERIFY(usrTaxAdjustPeriod(env.database(), ask));

    QCOMPARE(askedTitle, QStringLiteral("Adjust Current Tax Period"));
    QCOMPARE(shown.start, QDate(2003, 4, 6));
    QCOMPARE(shown.end, QDate(2004, 4, 5));
    QCOMPARE(messenger.texts(QStringLiteral("confirm")),
             QStringList({QStringLiteral("Adjust tax period to be \"01.04.2003 to 31.03.2004\"?\r\n\r\n"
                                         "(Members' liabilities for period unchanged.)")}));
    // Only start and end change: the last allocation stays 3/2004 and member 1 keeps its 50 units.
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2003-04-01 2004-03-31 3/2004"));
    QCOMPARE(storedTaxUnits(env.database(), 1), 50.0);
    // The period end is now 31 March 2004, shown as its month.
    QCOMPARE(usrTaxPeriodEndText(), QStringLiteral("March, 2004"));
}

void TestTaxYear::debugAllocationStart()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    addYearEndClub(env.database());
    // No answers the first call's question and Yes answers the second's.
    messenger.answer({Answer::No, Answer::Yes});

    // June 2002 lies before the recorded last allocation of March 2004. Declining leaves Globals
    // as they were.
    QVERIFY(!usrSetLastAllocationStart(env.database(), 6, 2002));
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2003-04-06 2004-04-05 3/2004"));
    QVERIFY(usrSetLastAllocationStart(env.database(), 6, 2002));  // earlier than recorded: forced
    QCOMPARE(storedTaxGlobals(env.database()), QStringLiteral("2003-04-06 2004-04-05 6/2002"));
    QCOMPARE(messenger.texts(QStringLiteral("confirm")),
             QStringList({QStringLiteral("Reset tax liability tracking to begin June, 2002?"),
                          QStringLiteral("Reset tax liability tracking to begin June, 2002?")}));
}

QTEST_GUILESS_MAIN(TestTaxYear)
#include "tst_taxyear.moc"
