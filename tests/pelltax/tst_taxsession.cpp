// The tax utility's session on a small club: the report tax year's filters,
// applying a year (log line, caption, apportionment choice), the saved year
// at start-up, leaving the Tax Year page, and "New Tax Year" and "Adjust Tax
// Period" through the shared club tax service with this program's texts.

#include "ClubDatabase.h"
#include "Aliases.h"
#include "ErrorLog.h"
#include "InstanceLock.h"
#include "Registry.h"
#include "TaxEnvironment.h"
#include "Globals.h"
#include "IniFile.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "ReportYear.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TaxMainSession.h"
#include "TaxState.h"
#include "TaxUtility.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using Answer = Messenger::Answer;

// The 2008-09 tax year from 6 April to 5 April inclusive. The filter tests put records on its
// first and last days and on the days just outside it, so both ends are tested.
const TaxPeriod k2008{QDate(2008, 4, 6), QDate(2009, 4, 5)};

// Reads the whole error log as UTF-8. The tests search it with contains for the line a call wrote,
// because each log line starts with a prefix before " : ".
QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

// Adds one share-history row for share 1 with the given type letter and date. The label goes in
// SHH_NOTES, so walk can name the rows a filter lets through.
void addShareEvent(ClubDatabase& db, const QString& type, const QDate& date, const QString& label)
{
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", 1);
    history.setValue("SHH_TRANS_DATE", date);
    history.setValue("SHH_TRANS_TYPE", type);
    history.setValue("SHH_NOTES", label);
    history.post();
}

// Ledger rows carry no label, so the title is built from the type and the ISO date, e.g. "II
// 2008-04-06". yearFilters compares against these titles.
void addLedgerEntry(ClubDatabase& db, int id, const QString& type, const QDate& date)
{
    Table ledger(db, QStringLiteral("HkpAcct"));
    ledger.insert();
    ledger.setValue("HKP_ID", id);
    ledger.setValue("HKP_TYPE", type);
    ledger.setValue("HKP_DATE", date);
    ledger.setValue("HKP_TITLE", QStringLiteral("%1 %2").arg(type, date.toString(Qt::ISODate)));
    ledger.post();
}

// Collects the field from every row the filter passes, read as text. The list is sorted so the
// result does not depend on row order. It is empty when first() finds no row.
QStringList walk(ClubDatabase& db, const QString& tableName, const Filter& filter, const char* field)
{
    Table table(db, tableName);
    table.setFilter(filter);
    QStringList found;
    for (bool ok = table.first(); ok; ok = table.next())
        found.append(table.asString(field));
    found.sort();
    return found;
}

// Edits only the first Globals row, which the caption takes the club name from.
void setClubName(ClubDatabase& db, const QString& name)
{
    Table globals(db, QStringLiteral("Globals"));
    globals.first();
    globals.edit();
    globals.setValue("G_CLUB_NAME", name);
    globals.post();
}

// Two members sharing the club 60:40 by tax units, and a saved profile that
// shares it 25:75.
void addTwoMembers(ClubDatabase& db)
{
    // The fifth values, 60 and 40, are the tax units. They give the 60:40 split that the "Current
    // Tax Year" apportionment restores.
    addTaxMember(db, {1, QDate(2001, 1, 1), false, 10, 60, 11});
    addTaxMember(db, {2, QDate(2001, 1, 1), false, 10, 40, 22});
    // A profile is an ini section named with the TAX_APPORTIONMENT_ prefix, holding one MEMBER_n
    // key per member with a two-decimal percentage.
    clubIniFile().replaceSection(QStringLiteral("TAX_APPORTIONMENT_Profile A"),
                                 {{QStringLiteral("MEMBER_1"), QStringLiteral("25.00")},
                                  {QStringLiteral("MEMBER_2"), QStringLiteral("75.00")}});
}

// Stores the report year and apportionment name that usrStartup reads back. The dates are taken as
// text, so a test can store one in a format the reader rejects.
void saveReportYear(const QString& start, const QString& end, const QString& name)
{
    IniFile ini = clubIniFile();
    ini.writeString(pelltax::kSectionGeneral, pelltax::kKeyYearStart, start);
    ini.writeString(pelltax::kSectionGeneral, pelltax::kKeyYearEnd, end);
    ini.writeString(pelltax::kSectionGeneral, pelltax::kKeyApportionment, name);
}

// The date range dialog as the treasurer fills it: records the caption and
// the dates shown, confirms what it was told to, or the dates shown.
struct ScriptedDialog {
    // Every caption the session passed to the dialog, in call order.
    QStringList captions;
    // The period shown on each call, so a test can check what a new tax year proposed.
    QList<TaxPeriod> shown;
    // When set, the period returned in place of the one shown, as if the treasurer typed new
    // dates.
    std::optional<TaxPeriod> choose;
    // The callback captures this, so the dialog must outlive every call made through it.
    TaxPeriodAsker asker()
    {
        return [this](const QString& caption, const TaxPeriod& dates) -> std::optional<TaxPeriod> {
            captions.append(caption);
            shown.append(dates);
            // With choose unset it returns the dates shown unchanged, like pressing OK.
            return choose ? choose : std::optional<TaxPeriod>(dates);
        };
    }
};

}  // namespace

class TestTaxSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // With '/' as the date separator, log texts such as "06/04/2005 - 05/04/2006" compare as
        // fixed strings. cleanup lifts the override with a null QChar.
        pell::setDateSeparatorOverride(QLatin1Char('/'));
        // Each test runs as the tax utility, with its texts and log tag. cleanup puts back the
        // main program's texts and clears the tag.
        usrInstallTaxProgramTexts(usrPelltaxTaxTexts());
        usrSetLogProgram(pelltax::kLogTag, pelltax::kVersion);
    }
    void cleanup()
    {
        pell::setDateSeparatorOverride(QChar());
        usrInstallTaxProgramTexts(usrPellmarkTaxTexts());
        usrSetLogProgram({}, {});
        // Drops any fixed clock a test installed with usrSetTaxClock.
        usrSetTaxClock({});
    }

    void refusedOnAClubNotSetUp_data();
    void refusedOnAClubNotSetUp();
    void yearFilters();
    void memberYearFilter_data();
    void memberYearFilter();
    void applyLogsCaptionAndClearsPercentages();
    void savedYearRestoredAtStartupWithoutQuestion();
    void unreadableSavedYearFallsBackToClubPeriod();
    void leavingTaxYearPage_data();
    void leavingTaxYearPage();
    void newTaxYearTwiceAutoSavesUnderTwoNames();
    void newTaxYearWithoutPeriodProposesDefaultEnd();
    void adjustTaxPeriodWithThisProgramsTexts();
};

// Each filter must keep records on both 6 April 2008 and 5 April 2009 and drop those on 5 April
// 2008 and 6 April 2009. Each also keeps only its own type: D for dividends, S for events, II for
// interest.
void TestTaxSession::yearFilters()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShareEvent(db, QStringLiteral("D"), QDate(2008, 4, 5), QStringLiteral("dividend day before"));
    addShareEvent(db, QStringLiteral("D"), QDate(2008, 4, 6), QStringLiteral("dividend first day"));
    addShareEvent(db, QStringLiteral("D"), QDate(2009, 4, 5), QStringLiteral("dividend last day"));
    addShareEvent(db, QStringLiteral("D"), QDate(2009, 4, 6), QStringLiteral("dividend day after"));
    // The purchase falls inside the year but is type P, so the event filter must leave it out.
    addShareEvent(db, QStringLiteral("P"), QDate(2008, 6, 1), QStringLiteral("purchase"));
    addShareEvent(db, QStringLiteral("S"), QDate(2008, 4, 6), QStringLiteral("sale first day"));
    addShareEvent(db, QStringLiteral("S"), QDate(2009, 4, 5), QStringLiteral("sale last day"));
    addShareEvent(db, QStringLiteral("S"), QDate(2009, 4, 6), QStringLiteral("sale day after"));
    addLedgerEntry(db, 1, QStringLiteral("II"), QDate(2008, 4, 6));
    addLedgerEntry(db, 2, QStringLiteral("II"), QDate(2009, 4, 5));
    // Row 3 is an II entry the day before the year, so only rows 1 and 2 may pass.
    addLedgerEntry(db, 3, QStringLiteral("II"), QDate(2008, 4, 5));
    // An IO entry inside the year checks that the interest filter tests the type and not just the
    // date.
    addLedgerEntry(db, 4, QStringLiteral("IO"), QDate(2008, 9, 1));

    QCOMPARE(walk(db, QStringLiteral("ShrHist"), usrDividendsFilter(k2008), "SHH_NOTES"),
             (QStringList{QStringLiteral("dividend first day"), QStringLiteral("dividend last day")}));
    QCOMPARE(walk(db, QStringLiteral("ShrHist"), usrEventFilter(k2008), "SHH_NOTES"),
             (QStringList{QStringLiteral("sale first day"), QStringLiteral("sale last day")}));
    QCOMPARE(walk(db, QStringLiteral("HkpAcct"), usrInterestFilter(k2008), "HKP_TITLE"),
             (QStringList{QStringLiteral("II 2008-04-06"), QStringLiteral("II 2009-04-05")}));
}

void TestTaxSession::memberYearFilter_data()
{
    QTest::addColumn<QDate>("joined");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QDate>("dateLeft");
    QTest::addColumn<bool>("inYear");
    // A member who joined on the year's last day counts, so the joining date is compared
    // inclusively against the end.
    QTest::newRow("joined on the last day") << QDate(2009, 4, 5) << false << QDate() << true;
    QTest::newRow("joined the day after") << QDate(2009, 4, 6) << false << QDate() << false;
    // A member who left on the first day still counts, so the leaving date is compared inclusively
    // against the start.
    QTest::newRow("left on the first day") << QDate(2001, 1, 1) << true << QDate(2008, 4, 6) << true;
    QTest::newRow("left the day before") << QDate(2001, 1, 1) << true << QDate(2008, 4, 5) << false;
    QTest::newRow("left after the year") << QDate(2001, 1, 1) << true << QDate(2010, 1, 1) << true;
}

void TestTaxSession::memberYearFilter()
{
    QFETCH(QDate, joined);
    QFETCH(bool, left);
    QFETCH(QDate, dateLeft);
    QFETCH(bool, inYear);
    TestEnvironment env;
    // Member 7 is added with zero figures. The leaving date is set by a later edit, because the
    // fixture takes only the left flag.
    addTaxMember(env.database(), {7, joined, left, 0, 0, 0});
    if (dateLeft.isValid()) {
        Table members(env.database(), QStringLiteral("Members"));
        members.first();
        members.edit();
        members.setValue("MEM_DATE_LEFT", dateLeft);
        members.post();
    }
    // MEMBER_ID is read as text, so a match yields "7".
    const QStringList found = walk(env.database(), QStringLiteral("Members"), usrMemberYearFilter(k2008), "MEMBER_ID");
    QCOMPARE(found, inYear ? QStringList{QStringLiteral("7")} : QStringList{});
}

void TestTaxSession::applyLogsCaptionAndClearsPercentages()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    setTaxState(db, QDate(2008, 4, 6), QDate(2009, 4, 5));
    // The name is stored with spaces around it. The caption must show it trimmed: "Ashby
    // Investors".
    setClubName(db, QStringLiteral("  Ashby Investors "));
    addTwoMembers(db);
    RecordingMessenger messages;
    TaxMainSession session(db);
    int recalculations = 0;
    // Each of the three recalculation hooks adds one. Applying a year must call every hook once,
    // for a total of 3.
    session.recalculateDividends = [&] { ++recalculations; };
    session.recalculateInterest = [&] { ++recalculations; };
    session.recalculateGains = [&] { ++recalculations; };

    // 2005-06 is neither the saved year nor the club's period, so no stored apportionment fits it.
    session.acmDateRangeApply({QDate(2005, 4, 6), QDate(2006, 4, 5)});

    // The log line carries the program tag and version after " : ", the dates in '/' form, and a
    // CRLF ending.
    QVERIFY(logText().contains(
        QStringLiteral(" : PellTax 2.7 (4A3) Report tax year set to \"06/04/2005 - 05/04/2006\"\r\n")));
    QCOMPARE(session.caption(), QStringLiteral("Pellmark Tax Utility (UK) - Ashby Investors"));
    // A year that is neither the saved one nor the club's starts unapportioned.
    QCOMPARE(session.apportionment(), QStringLiteral("Untitled"));
    // Apportioned as "Untitled", both members' stored percentages are cleared to 0.
    QCOMPARE(storedPercent(db, 1), 0.0);
    QCOMPARE(storedPercent(db, 2), 0.0);
    QVERIFY(session.investmentRateEnabled());
    QCOMPARE(recalculations, 3);
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxSession::savedYearRestoredAtStartupWithoutQuestion()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    setTaxState(db, QDate(2009, 4, 6), QDate(2010, 4, 5));
    addTwoMembers(db);
    // The saved year, 2008-09 with Profile A, differs from the club's own 2009-10 period, so
    // startup must take the saved one.
    saveReportYear(QStringLiteral("2008-04-06"), QStringLiteral("2009-04-05"), QStringLiteral("Profile A"));
    {
        // The tax utility's own preview section, not the main program's.
        IniFile ini = clubIniFile();
        // Only the PREVIEW_TAX section counts. The PREVIEW_PELL zoom of 1 must not replace the 3
        // stored here.
        ini.writeInteger(QStringLiteral("PREVIEW_TAX"), QStringLiteral("Zoom"), 3);
        ini.writeInteger(QStringLiteral("PREVIEW_TAX"), QStringLiteral("Width"), 900);
        ini.writeInteger(QStringLiteral("PREVIEW_PELL"), QStringLiteral("Zoom"), 1);
    }
    RecordingMessenger messages;
    TaxMainSession session(db);

    session.usrStartup();

    QCOMPARE(session.previewSettings().zoom, 3);
    QCOMPARE(session.previewSettings().width, 900);
    QCOMPARE(session.previewSettings().height, 500);  // not stored: its default

    QCOMPARE(session.reportYear().start, QDate(2008, 4, 6));
    QCOMPARE(session.reportYear().end, QDate(2009, 4, 5));
    QCOMPARE(session.apportionment(), QStringLiteral("Profile A"));
    // Restoring the saved year writes Profile A's 25 and 75 into the members' records, and startup
    // asks nothing.
    QCOMPARE(storedPercent(db, 1), 25.0);
    QCOMPARE(storedPercent(db, 2), 75.0);
    QVERIFY(messages.entries().isEmpty());
    QVERIFY(!session.investmentRateEnabled());

    // Moving to the club's own year asks before taking its apportionment.
    messages.answer({Answer::Yes});
    // Moving to the club's own period brings a question. Yes replaces Profile A with the
    // unit-based 60:40 split, named "Current Tax Year".
    QVERIFY(session.usrLeaveTaxYearPage({QDate(2009, 4, 6), QDate(2010, 4, 5)}));
    QCOMPARE(messages.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("Report tax year = Current tax year.\r\n\r\nRestore current apportionment?")});
    QCOMPARE(session.apportionment(), QStringLiteral("Current Tax Year"));
    QCOMPARE(storedPercent(db, 1), 60.0);
    QCOMPARE(storedPercent(db, 2), 40.0);

    // Shutdown keeps the year and apportionment for the next start.
    session.usrWriteTaxYearSettings();
    const IniFile ini = clubIniFile();
    QCOMPARE(ini.readString(pelltax::kSectionGeneral, pelltax::kKeyYearStart), QStringLiteral("2009-04-06"));
    QCOMPARE(ini.readString(pelltax::kSectionGeneral, pelltax::kKeyApportionment), QStringLiteral("Current Tax Year"));
    // The key's leading space goes the way the settings file has always
    // treated spaces around key names: it is written trimmed and read either way.
    QVERIFY(TestEnvironment::readFile(iniFilePath()).contains("\r\nRestoreYearOnStartup=1\r\n"));
    QCOMPARE(ini.readString(pelltax::kSectionGeneral, QStringLiteral(" RestoreYearOnStartup")), QStringLiteral("1"));
}

void TestTaxSession::unreadableSavedYearFallsBackToClubPeriod()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    setTaxState(db, QDate(2009, 4, 6), QDate(2010, 4, 5));
    addTwoMembers(db);
    // The end date is in dd/MM/yyyy form rather than ISO. Conversion fails, the failure is logged,
    // and startup uses the club's 2009-10 period with the "Current Tax Year" apportionment,
    // showing no message.
    saveReportYear(QStringLiteral("2008-04-06"), QStringLiteral("05/04/2009"), QStringLiteral("Profile A"));
    RecordingMessenger messages;
    TaxMainSession session(db);

    session.usrStartup();

    QCOMPARE(session.reportYear().start, QDate(2009, 4, 6));
    QCOMPARE(session.apportionment(), QStringLiteral("Current Tax Year"));
    QVERIFY(logText().contains(QStringLiteral("Error converting date '05/04/2009': ")));
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxSession::leavingTaxYearPage_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");
    // A span of two years brings the "not one year apart" question. A one-year span shifted by a
    // day brings the "different from Pellmark tax year" question instead.
    const QString apart = QStringLiteral("The dates entered are not one year apart.\r\n\r\nContinue?");
    const QString different = QStringLiteral("Start or end day is different from Pellmark tax year.\r\n\r\nContinue?");
    QTest::newRow("two years, No") << QDate(2008, 4, 6) << QDate(2010, 4, 5) << false << apart;
    QTest::newRow("two years, Yes") << QDate(2008, 4, 6) << QDate(2010, 4, 5) << true << apart;
    QTest::newRow("a day later, No") << QDate(2008, 4, 7) << QDate(2009, 4, 6) << false << different;
    QTest::newRow("a day later, Yes") << QDate(2008, 4, 7) << QDate(2009, 4, 6) << true << different;
}

void TestTaxSession::leavingTaxYearPage()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    setTaxState(db, QDate(2009, 4, 6), QDate(2010, 4, 5));
    RecordingMessenger messages;
    TaxMainSession session(db);
    session.usrStartup();
    QVERIFY(messages.entries().isEmpty());

    messages.answer({answer ? Answer::Yes : Answer::No});
    // The return value is the answer: Yes accepts the dates typed, No keeps the page.
    QCOMPARE(session.usrLeaveTaxYearPage({start, end}), answer);
    QCOMPARE(messages.texts(QStringLiteral("confirm")), QStringList{question});
    // With No, the report year stays the club's period that startup set.
    const TaxPeriod expected = answer ? TaxPeriod{start, end} : TaxPeriod{QDate(2009, 4, 6), QDate(2010, 4, 5)};
    QCOMPARE(session.reportYear().start, expected.start);
    QCOMPARE(session.reportYear().end, expected.end);
}

void TestTaxSession::newTaxYearTwiceAutoSavesUnderTwoNames()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    setTaxState(db, QDate(2006, 4, 6), QDate(2007, 4, 5), 3, 2007);
    addTwoMembers(db);
    // A profile saved earlier under the name the second year end will use.
    const QString secondSection = QStringLiteral("TAX_APPORTIONMENT_Year End 05/04/08 Auto-Save");
    clubIniFile().replaceSection(secondSection, {{QStringLiteral("MEMBER_1"), QStringLiteral("99.00")}});
    RecordingMessenger messages;
    TaxMainSession session(db);
    session.usrStartup();
    ScriptedDialog dialog;

    // One Yes for each of the two confirmations.
    messages.answer({Answer::Yes, Answer::Yes});
    QVERIFY(session.usrTaxStartNewYear(dialog.asker()));
    QVERIFY(session.usrTaxStartNewYear(dialog.asker()));

    QCOMPARE(dialog.captions, (QStringList{QStringLiteral("New Tax Year"), QStringLiteral("New Tax Year")}));
    // The confirmation shows dates with '.' separators whatever the override, while the log uses
    // '/'.
    QCOMPARE(messages.texts(QStringLiteral("confirm")),
             (QStringList{QStringLiteral("Set New Tax Year to be \"06.04.2007 to 05.04.2008\"?"),
                          QStringLiteral("Set New Tax Year to be \"06.04.2008 to 05.04.2009\"?")}));
    const IniFile ini = clubIniFile();
    // The first new year saves the outgoing year's 60:40 split under a name built from its end
    // date in dd/MM/yy form.
    QCOMPARE(ini.readString(QStringLiteral("TAX_APPORTIONMENT_Year End 05/04/07 Auto-Save"), QStringLiteral("MEMBER_1")),
             QStringLiteral("60.00"));
    QCOMPARE(ini.readSection(secondSection), QStringList{QStringLiteral("MEMBER_1")});
    QCOMPARE(ini.readString(secondSection, QStringLiteral("MEMBER_1")), QStringLiteral("99.00"));

    // The new period is the report tax year, with its own apportionment.
    QCOMPARE(storedTaxGlobals(db), QStringLiteral("2008-04-06 2009-04-05 4/2008"));
    QCOMPARE(session.reportYear().start, QDate(2008, 4, 6));
    QCOMPARE(session.reportYear().end, QDate(2009, 4, 5));
    QCOMPARE(session.apportionment(), QStringLiteral("Current Tax Year"));
    // Member 1's stored percentage changes from the 60 set at startup to 50.
    QCOMPARE(storedPercent(db, 1), 50.0);
    const QString log = logText();
    QVERIFY(log.contains(QStringLiteral("PellTax 2.7 (4A3) Pellmark New Tax Year \"06/04/2007 - 05/04/2008\"\r\n")));
    QVERIFY(log.contains(QStringLiteral("PellTax 2.7 (4A3) Pellmark New Tax Year \"06/04/2008 - 05/04/2009\"\r\n")));
}

void TestTaxSession::newTaxYearWithoutPeriodProposesDefaultEnd()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    // Invalid dates mean no period is set. The fixed clock of 5 April 2009 makes the proposed year
    // end on that day, so it starts on 6 April 2008.
    setTaxState(db, QDate(), QDate());
    usrSetTaxClock([] { return QDate(2009, 4, 5); });
    RecordingMessenger messages;
    TaxMainSession session(db);
    session.usrStartup();
    QCOMPARE(session.taxPeriodText(), QStringLiteral("None set"));
    QCOMPARE(session.lastAllocationText(), QStringLiteral("None"));
    // With no period the boxes show the year a new tax year would propose.
    QCOMPARE(session.reportYear().start, QDate(2008, 4, 6));
    QCOMPARE(session.reportYear().end, QDate(2009, 4, 5));
    QVERIFY(session.usrLeaveTaxYearPage(session.reportYear()));
    ScriptedDialog dialog;

    // No refuses the proposal, so usrTaxStartNewYear returns false and Globals keep their unset "-
    // - -/-" form.
    messages.answer({Answer::No});
    QVERIFY(!session.usrTaxStartNewYear(dialog.asker()));

    QCOMPARE(dialog.shown.size(), 1);
    QCOMPARE(dialog.shown[0].start, QDate(2008, 4, 6));
    QCOMPARE(dialog.shown[0].end, QDate(2009, 4, 5));
    QCOMPARE(storedTaxGlobals(db), QStringLiteral("- - -/-"));
}

void TestTaxSession::adjustTaxPeriodWithThisProgramsTexts()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    setTaxState(db, QDate(2008, 4, 6), QDate(2009, 4, 5), 5, 2008);
    addTwoMembers(db);
    RecordingMessenger messages;
    TaxMainSession session(db);
    session.usrStartup();
    ScriptedDialog dialog;
    // The dialog returns dates a month later than the ones shown, which the period must then take.
    dialog.choose = TaxPeriod{QDate(2008, 5, 1), QDate(2009, 4, 30)};

    messages.answer({Answer::Yes});
    QVERIFY(session.usrTaxAdjustPeriod(dialog.asker()));

    QCOMPARE(dialog.captions, QStringList{QStringLiteral("Adjust Tax Period")});
    QCOMPARE(messages.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("Adjust current Tax Period to be \"01.05.2008 to 30.04.2009\"?\r\n\r\n"
                                        "(Apportionment of tax liabilities not affected.)")});
    // Only the dates change. The "5/2008" part stored with them stays as it was.
    QCOMPARE(storedTaxGlobals(db), QStringLiteral("2008-05-01 2009-04-30 5/2008"));
    QCOMPARE(session.reportYear().start, QDate(2008, 5, 1));
    // As the confirmation says, adjusting the period leaves the apportionment name unchanged.
    QCOMPARE(session.apportionment(), QStringLiteral("Current Tax Year"));
    QVERIFY(logText().contains(QStringLiteral("PellTax 2.7 (4A3) Pellmark Tax Year adjusted to \"01/05/2008 - 30/04/2009\"\r\n")));
}

void TestTaxSession::refusedOnAClubNotSetUp_data()
{
    QTest::addColumn<QString>("newInst");  // empty: the registry file holds no value
    QTest::addColumn<bool>("refused");
    QTest::newRow("main program never ran") << "" << true;
    QTest::newRow("new installation") << "1" << true;
    QTest::newRow("set up") << "0" << false;
}

// Before the main program has set the club up, the tax utility refuses and
// makes nothing: no aliases, no club folders, no log.
void TestTaxSession::refusedOnAClubNotSetUp()
{
    QFETCH(QString, newInst);
    QFETCH(bool, refused);
    TestEnvironment env;
    // An empty value writes nothing, so the "main program never ran" row has no value in the
    // registry at all.
    if (!newInst.isEmpty())
        QVERIFY(regWriteString(newInst, reg::kNewInst));
    RecordingMessenger messages;
    const QString club = env.root() + QStringLiteral("newclub/");
    // The club folder under the test root does not exist yet. A refused start must leave it
    // uncreated.
    usrTaxInitEnvironment({env.programFolder(), club}, usrTaxClubSetUp());
    InstanceLock lock(pelltax::kLockName);
    // Refused means the check reports NewInstallation, together with the single warning below.
    QCOMPARE(usrTaxCheckStart(lock) == TaxStartResult::NewInstallation, refused);
    QCOMPARE(messages.texts(QStringLiteral("warning")),
             refused ? QStringList{QStringLiteral("After a new installation, please open Pellmark before the Tax Utility")}
                     : QStringList{});
    // The club's Data folder and the alias file exist only when the start is allowed.
    QCOMPARE(QDir(club + QStringLiteral("Data")).exists(), !refused);
    QCOMPARE(QFile::exists(aliasFilePath()), !refused);
    usrDropHeldLogLines();
}

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestTaxSession)
#include "tst_taxsession.moc"
