// The club's income for the report year and the members' shares of it: the
// interest and dividend totals as tables of literals, the settings they are
// read from (a dividend without a key is UK, the tax text kept as typed), the
// NI number without spaces, the percentages from tax units and each member's
// share of the club's totals.

#include "AppliedApportionment.h"
#include "ApportionmentProfiles.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "GainsCalculation.h"
#include "Income.h"
#include "IncomeEntries.h"
#include "MemberShares.h"
#include "MemberTaxDetails.h"
#include "RecordingMessenger.h"
#include "ShareOut.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TaxMainSession.h"
#include "TaxUtility.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QTest>

namespace {

// The report year 6 April 2007 to 5 April 2008 used by the database tests.
const TaxPeriod k2007{QDate(2007, 4, 6), QDate(2008, 4, 5)};

// The user error log, decoded as UTF-8, for matching the logged lines.
QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

QByteArray iniText()
{
    // Raw bytes of the ini file, so tests can match sections, keys and CRLF line endings exactly.
    return TestEnvironment::readFile(iniFilePath());
}

// Every dividend goes on share 1, so the status is told apart only by each row's own id.
void addDividend(ClubDatabase& db, const QDate& date, double amount, double credit)
{
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", 1);
    history.setValue("SHH_SHR_NAME", QStringLiteral("Anglian Water"));
    history.setValue("SHH_TRANS_DATE", date);
    history.setValue("SHH_TRANS_TYPE", QStringLiteral("D"));
    history.setValue("SHH_DIVIDEND_AMOUNT", amount);
    history.setValue("SHH_DIV_TAX_CREDIT", credit);
    history.post();
}

// An interest entry of type "II"; the interest is written to both HKP_INC_INTEREST and HKP_AMOUNT.
void addInterest(ClubDatabase& db, int id, const QDate& date, double interest)
{
    Table ledger(db, QStringLiteral("HkpAcct"));
    ledger.insert();
    ledger.setValue("HKP_ID", id);
    ledger.setValue("HKP_TYPE", QStringLiteral("II"));
    ledger.setValue("HKP_DATE", date);
    ledger.setValue("HKP_TITLE", QStringLiteral("Deposit interest"));
    ledger.setValue("HKP_INC_INTEREST", interest);
    ledger.setValue("HKP_AMOUNT", interest);
    ledger.post();
}

// A Gains row; print false keeps it out of the capital gains total.
void addGain(ClubDatabase& db, int id, double gain, double loss, bool print)
{
    Table gains(db, QStringLiteral("Gains"));
    gains.insert();
    gains.setValue("GAINS_ID", id);
    gains.setValue("GAINS_GAIN", gain);
    gains.setValue("GAINS_LOSS", loss);
    gains.setValue("GAINS_PRINT", print);
    gains.post();
}

// Rate 0 is the zero-rate line, 1 basic, 2 investment, as the data columns below show; the tax is
// held as the text typed.
InterestRow interestRow(double interest, int rate, const QString& tax, bool gross)
{
    InterestRow row;
    row.interest = interest;
    row.rate = rate;
    row.taxText = tax;
    row.gross = gross;
    return row;
}

}  // namespace

// Lets QFETCH and addColumn carry an InterestRow through the data table.
Q_DECLARE_METATYPE(InterestRow)

class TestIncome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interestTotals_data();
    void interestTotals();
    void lettersAsTaxKeptAndReportedWhenTotalled();
    void dividendTotalsByStoredStatus();
    void niNumberStoredWithoutSpaces_data();
    void niNumberStoredWithoutSpaces();
    void officialDetailsAndTheirFailures();
    void percentagesFromTaxUnitsOfTheYear();
    void shareLineOfEachField();
    void everyColumnAddsUpInClubsOfAnySize_data();
    void everyColumnAddsUpInClubsOfAnySize();
    void percentagesShortOf100ShareOutTheirPart();
    void printViewAndGainsTotalFromTables();
    void choiceStoredOnlyForTheEntryShown_data();
    void choiceStoredOnlyForTheEntryShown();
};

void TestIncome::interestTotals_data()
{
    QTest::addColumn<InterestRow>("row");
    QTest::addColumn<QList<double>>("totals");  // zero, basic, basic tax, inv, inv tax
    // With gross set, the tax is taken off the interest: 100 - 20 = 80 basic, with 20 tax.
    QTest::newRow("basic, net") << interestRow(100, 1, QStringLiteral("20.00"), false)
                                << QList<double>{0, 100, 20, 0, 0};
    QTest::newRow("basic, gross") << interestRow(100, 1, QStringLiteral("20.00"), true)
                                  << QList<double>{0, 80, 20, 0, 0};
    // Zero-rate tax is never totalled, yet a gross entry still has it taken off: 100 - 20 = 80
    // zero.
    QTest::newRow("zero rate tax never totalled") << interestRow(100, 0, QStringLiteral("20.00"), false)
                                                  << QList<double>{100, 0, 0, 0, 0};
    QTest::newRow("zero rate gross still nets") << interestRow(100, 0, QStringLiteral("20.00"), true)
                                                << QList<double>{80, 0, 0, 0, 0};
    // Investment, gross: 50.5 - 10.1 = 40.4, and tax 10.1.
    QTest::newRow("investment, gross") << interestRow(50.5, 2, QStringLiteral("10.1"), true)
                                       << QList<double>{0, 0, 0, 40.4, 10.1};
    // Rate 3 fills no column, so only the added 0.10 row shows up.
    QTest::newRow("rate the return has no line for") << interestRow(100, 3, QStringLiteral("5"), false)
                                                     << QList<double>{0, 0, 0, 0, 0};
}

void TestIncome::interestTotals()
{
    QFETCH(InterestRow, row);
    QFETCH(QList<double>, totals);
    // The extra row is basic, net and untaxed, so it adds 0.10 to the basic column alone.
    const InterestTotals t = usrInterestTotals({row, interestRow(0.1, 1, QStringLiteral("0.00"), false)});
    // A second basic row of 0.10 shows the totals are sums, rounded once.
    QCOMPARE(QList<double>({t.zero, t.basic, t.basicTax, t.investment, t.investmentTax}),
             QList<double>({totals[0], totals[1] + 0.1, totals[2], totals[3], totals[4]}));
}

void TestIncome::lettersAsTaxKeptAndReportedWhenTotalled()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addInterest(db, 5, QDate(2007, 6, 30), 100);
    addInterest(db, 6, QDate(2007, 12, 31), 40);
    RecordingMessenger messages;
    // Entry 5 is set to basic rate, gross, with tax 20.00, so it gives 100 - 20 = 80 basic.
    QVERIFY(aceInterestTaxRateSet(5, 1));
    QVERIFY(aceInterestIsGrossClick(5, true));
    QVERIFY(aceInterestTaxSave(5, QStringLiteral("20.00")));
    InterestTotals totals;
    QVERIFY(acmCalcInterest(db, k2007, totals));
    QCOMPARE(totals.basic, 80.0);
    QCOMPARE(totals.basicTax, 20.0);
    QCOMPARE(totals.zero, 40.0);  // no keys: zero rate, net

    // The tax text is stored trimmed but otherwise as typed, letters included.
    QVERIFY(aceInterestTaxSave(5, QStringLiteral("twenty ")));
    QVERIFY(iniText().contains("HKPACCT_5=twenty"));
    QCOMPARE(usrReadYearInterest(db, k2007).front().taxText, QStringLiteral("twenty"));

    // The totals are left as they were and the read error is reported.
    QVERIFY(!acmCalcInterest(db, k2007, totals));
    QCOMPARE(totals.basic, 80.0);
    // The warning joins the caller's text and the parse error with CRLF, and the log line names
    // acmCalcInterest.
    QCOMPARE(messages.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Error calculating interest totals - \r\n\"twenty\" is not a valid floating point value")});
    QVERIFY(logText().contains(QStringLiteral(" : acmCalcInterest \"twenty\" is not a valid floating point value\r\n")));
}

void TestIncome::dividendTotalsByStoredStatus()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    // UK amounts 100.004 + 200 add to 300.004, checked as 300.0; the credits add to 11.11 + 22.22
    // = 33.33.
    addDividend(db, QDate(2007, 5, 1), 100.004, 11.11);   // no key: UK
    addDividend(db, QDate(2007, 6, 1), 200.00, 22.22);    // marked UK again
    addDividend(db, QDate(2007, 7, 1), 40.00, 4.00);      // overseas
    addDividend(db, QDate(2007, 8, 1), 10.00, 1.00);      // any other status is overseas too
    addDividend(db, QDate(2008, 4, 6), 999.00, 99.00);    // next year
    // Four rows: the 6 April 2008 dividend falls after the year's end.
    const std::vector<DividendRow> rows = usrReadYearDividends(db, k2007);
    QCOMPARE(rows.size(), size_t(4));
    RecordingMessenger messages;
    // True marks a row overseas and false marks it UK.
    QVERIFY(aceDivSetStatus(rows[2].id, true));
    QVERIFY(aceDivSetStatus(rows[1].id, false));
    // A status of 7 is written straight to the ini file to show that any value other than UK
    // counts as overseas: 40 + 10 = 50 overseas, credits 4 + 1 = 5.
    clubIniFile().writeInteger(QStringLiteral("TAX_DIVIDENDS"), QStringLiteral("SHRHIST_%1").arg(rows[3].id), 7);

    DividendTotals totals;
    QVERIFY(acmCalcDividends(db, k2007, totals));
    QCOMPARE(totals.uk, 300.0);
    QCOMPARE(totals.ukTaxCredit, 33.33);
    QCOMPARE(totals.overseas, 50.0);
    QCOMPARE(totals.overseasTaxCredit, 5.0);
    // Valid statuses raise no message of any kind.
    QVERIFY(messages.entries().isEmpty());
}

void TestIncome::niNumberStoredWithoutSpaces_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("groups") << QStringLiteral("AB 12 34 56 C") << QStringLiteral("AB123456C");
    QTest::newRow("blanks around and doubled") << QStringLiteral("  AB  123456C ") << QStringLiteral("AB123456C");
    QTest::newRow("already bare") << QStringLiteral("AB123456C") << QStringLiteral("AB123456C");
}

void TestIncome::niNumberStoredWithoutSpaces()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TestEnvironment env;
    RecordingMessenger messages;
    // The save returns the text it stored, with every space removed, inner ones included.
    QCOMPARE(aceMemberDetailSave(3, MemberDetail::NINumber, typed), std::optional<QString>(stored));
    QVERIFY(aceMemberDetailSave(3, MemberDetail::TaxOffice, QStringLiteral("Leeds 2")));
    QCOMPARE(aceMemberDetailUpdate(3)->niNumber, stored);
    // The main program reads the same keys through its own accessor.
    QCOMPARE(appIniReadMember(QStringLiteral("MEMBER_3"))->niNumber, stored);
    QCOMPARE(appIniReadMember(QStringLiteral("MEMBER_3"))->taxOffice, QStringLiteral("Leeds 2"));
}

void TestIncome::officialDetailsAndTheirFailures()
{
    TestEnvironment env;
    RecordingMessenger messages;
    QVERIFY(aceOfficialSave(OfficialDetail::OfficeHeld, QStringLiteral("Treasurer")));
    QVERIFY(aceOfficialSave(OfficialDetail::Address2, QStringLiteral("Mill Lane")));
    // Keys come out in the order they were saved, under [TAX_OFFICIAL], with CRLF endings.
    QCOMPARE(iniText(), QByteArray("[TAX_OFFICIAL]\r\nOfficeHeld=Treasurer\r\nAddress2=Mill Lane\r\n"));
    const std::optional<OfficialDetails> official = acmLoadOfficial();
    QCOMPARE((*official)[OfficialDetail::Address2], QStringLiteral("Mill Lane"));
    // A detail never saved reads as an empty string.
    QCOMPARE((*official)[OfficialDetail::Name], QString());

    // A file that cannot be written: the program's own texts, typo kept.
    QFile::remove(iniFilePath());
    // A directory is made at the ini path, so every write there fails.
    QVERIFY(QDir().mkpath(iniFilePath()));
    QVERIFY(!aceOfficialSave(OfficialDetail::Address2, QStringLiteral("Mill Lane")));
    QVERIFY(!aceMemberDetailSave(3, MemberDetail::EmployerRef, QStringLiteral("120/A")));
    const QStringList warnings = messages.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 2);
    // Each failed save returns false and gives one warning, whose text starts with the field's
    // name and CRLF.
    QVERIFY(warnings[0].startsWith(QStringLiteral("Error writing Official Address2 to inifile - \r\n")));
    QVERIFY(warnings[1].startsWith(QStringLiteral("Error writing Employer Reference to inifile - \r\n")));
    QVERIFY(logText().contains(QStringLiteral(" : edtOfficialAddr12Exit: ")));
    QVERIFY(logText().contains(QStringLiteral(" : aceEmployerReferenceSave: ")));
}

void TestIncome::percentagesFromTaxUnitsOfTheYear()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    setTaxState(db, k2007.start, k2007.end);
    addTaxMember(db, {1, QDate(2001, 1, 1), false, 10, 1, 0});
    addTaxMember(db, {2, QDate(2001, 1, 1), false, 10, 1, 0});
    addTaxMember(db, {3, QDate(2001, 1, 1), false, 10, 1, 0});
    // Member 4 joined after the year, so its stored 12.5 is cleared to 0 and it takes no share.
    addTaxMember(db, {4, QDate(2008, 5, 1), false, 10, 5, 12.5});  // joined after the year
    RecordingMessenger messages;
    // The one question is answered No.
    messages.answer({Messenger::Answer::No});  // not the current apportionment: start from none
    TaxMainSession main(db);
    main.acmDateRangeApply(k2007);
    ApportionmentSession apportionment(db, main);

    QVERIFY(apportionment.usrUpdateTaxPercentages());

    // Shared out: the odd hundredth goes to the lowest member id.
    QCOMPARE(storedPercent(db, 1), 33.34);
    QCOMPARE(storedPercent(db, 3), 33.33);
    QCOMPARE(storedPercent(db, 4), 0.0);  // cleared by the year, not shared in
    // The applied apportionment held by the main session gets the same figures.
    QCOMPARE(main.applied().percentOf(1), 33.34);
    QCOMPARE(apportionment.totalText(), QStringLiteral("100.00 "));
    QVERIFY(!apportionment.totalIsOff());
    // A percentage typed over it: the total shows what the forms would share.
    QVERIFY(apportionment.edtMemberPercentExit(2, 30));
    // 33.34 + 30 + 33.33 = 96.67, which is short of 100, so the total is flagged.
    QCOMPARE(apportionment.totalText(), QStringLiteral("96.67 "));
    QVERIFY(apportionment.totalIsOff());
}

void TestIncome::shareLineOfEachField()
{
    ClubTaxTotals club;
    club.capitalGain = 400;
    club.dividends = {1000.05, 80, 0.01, 0.01};
    club.interest = {10, 20, 4, 30, 6};
    const std::vector<MemberShareLine> lines = usrMemberShareLines(
        {{9, QStringLiteral("Smith"), QStringLiteral("Ann"), 50, 50}, {4, QStringLiteral("Jones"), {}, 50, 50}}, club);
    QCOMPARE(lines.size(), std::size_t(2));
    const MemberShareLine& line = lines[0];
    QCOMPARE(line.calcName, QStringLiteral("Smith, Ann"));
    // Each member holds 50 %, so the capital gain of 400 splits into 200 each.
    QCOMPARE(line.capitalGain, 200.0);
    // 500.025 each: the odd penny goes to the lower member id (4), not to
    // the first member listed.
    QCOMPARE(line.dividendsUK, 500.02);
    QCOMPARE(lines[1].dividendsUK, 500.03);
    // The second dividend figure, 80, is the overseas amount, split 40 each.
    QCOMPARE(line.dividendsOverseas, 40.0);
    // The two credits are added before sharing.
    QCOMPARE(line.taxCredit + lines[1].taxCredit, 0.02);
    // Each interest figure is halved: 10, 20, 4, 30 and 6 become 5, 10, 2, 15 and 3.
    QCOMPARE(QList<double>({line.interestZero, line.interestBasic, line.interestBasicTax, line.interestInvestment,
                            line.interestInvestmentTax}),
             QList<double>({5, 10, 2, 15, 3}));
}

void TestIncome::everyColumnAddsUpInClubsOfAnySize_data()
{
    QTest::addColumn<int>("members");
    QTest::newRow("3 members") << 3;
    QTest::newRow("7 members") << 7;
    QTest::newRow("50 members") << 50;
}

// Percentages worked out from uneven tax units, the exact units kept as the
// shares; every one of the nine columns adds up to the club's figure.
void TestIncome::everyColumnAddsUpInClubsOfAnySize()
{
    QFETCH(int, members);
    std::vector<ShareWeight> weights;
    std::vector<double> units;
    for (int id = 1; id <= members; ++id) {
        // Every fourth member has 1200 units; the rest get 37.13 times a number from 1 to 97, e.g.
        // id 1: 7919 % 97 = 62, plus 1 is 63, so 37.13 x 63 = 2339.19.
        units.push_back(id % 4 == 0 ? 1200.0 : 37.13 * ((id * 7919) % 97 + 1));
        weights.push_back({id, usrHundredths(units.back())});
    }
    // Percentages are worked out from the units rounded to hundredths, one per member in id order.
    const std::vector<double> percents = usrSharePercentages(weights);
    std::vector<PrintMember> view;
    for (int id = 1; id <= members; ++id)
        view.push_back({id, QStringLiteral("M%1").arg(id), {}, percents[std::size_t(id - 1)], units[std::size_t(id - 1)]});
    ClubTaxTotals club;
    club.capitalGain = 60295.00;
    club.dividends = {342.34, 17.01, 38.04, 0.03};
    club.interest = {0.07, 123.45, 24.69, 1.01, -0.01};
    // Dividends and interest are given in field order; the last interest figure is negative to
    // show that a loss is shared too.
    const std::vector<MemberShareLine> lines = usrMemberShareLines(view, club);

    QList<qint64> sums(9, 0);
    qint64 percentSum = 0;
    for (const MemberShareLine& m : lines) {
        const double columns[] = {m.capitalGain,   m.dividendsUK,   m.dividendsOverseas,
                                  m.taxCredit,     m.interestZero,  m.interestBasic,
                                  m.interestBasicTax, m.interestInvestment, m.interestInvestmentTax};
        for (int c = 0; c < 9; ++c)
            sums[c] += qRound64(columns[c] * 100);
        percentSum += qRound64(m.percent * 100);
    }
    // Together the percentages make exactly 100.00.
    QCOMPARE(percentSum, qint64(10000));
    // Expected sums are the club figures in pennies; the two credits, 38.04 + 0.03, are combined
    // into 3807.
    QCOMPARE(sums, (QList<qint64>{6029500, 34234, 1701, 3807, 7, 12345, 2469, 101, -1}));
}

// Typed percentages of 60 and 30: the members share 90 % of each figure, each
// as near his percentage as the pennies allow, and the shares add up to it.
void TestIncome::percentagesShortOf100ShareOutTheirPart()
{
    ClubTaxTotals club;
    // Only the UK dividends are set, and every other figure stays zero.
    club.dividends.uk = 100.01;
    const std::vector<MemberShareLine> lines =
        usrMemberShareLines({{1, QStringLiteral("A"), {}, 60, 60}, {2, QStringLiteral("B"), {}, 30, 30}}, club);
    QCOMPARE(lines[0].dividendsUK, 60.01);  // 90.01 (90.009) shared 2 : 1
    QCOMPARE(lines[1].dividendsUK, 30.0);
}

void TestIncome::printViewAndGainsTotalFromTables()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTaxMember(db, {1, QDate(2001, 1, 1), false, 10, 1, 0});
    addTaxMember(db, {2, QDate(2001, 1, 1), false, 10, 1, 0});
    AppliedApportionment apportionment;
    // Both members are still at 0 %, so nobody is read for printing.
    QVERIFY(usrReadPrintMembers(db, apportionment).empty());  // all at 0: nobody to print

    addTaxMember(db, {3, QDate(2001, 1, 1), false, 10, 1, 60});
    addGain(db, 1, 100.004, 0, true);
    // The first gain, 100.004, counts as 100.00, so with the 30.00 loss the total is 70.00.
    addGain(db, 2, 0, 30.005, true);   // 30.00 after rounding to the even penny
    addGain(db, 3, 500, 0, false);     // not to be printed
    QCOMPARE(acmRefreshCGTotal(db), 70.0);
    ClubTaxTotals club;
    club.capitalGain = acmRefreshCGTotal(db);
    // The percentage the year was applied with, not the one in the table.
    apportionment.setPercentages({{3, 100}});
    const std::vector<MemberShareLine> lines = usrMemberShareLines(usrReadPrintMembers(db, apportionment), club);
    QCOMPARE(lines.size(), size_t(1));
    QCOMPARE(lines[0].memberId, 3);
    QCOMPARE(lines[0].capitalGain, 70.0);
}

void TestIncome::choiceStoredOnlyForTheEntryShown_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("stillShown");
    // Each row says what happens to the entries between reading them and checking them.
    QTest::newRow("nothing changed") << "" << true;
    QTest::newRow("deleted") << "delete" << false;
    // The main program reuses a deleted entry's id for the next entry.
    QTest::newRow("id taken by a new entry") << "reuse" << false;
    QTest::newRow("amount changed") << "amount" << false;
}

void TestIncome::choiceStoredOnlyForTheEntryShown()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, stillShown);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addInterest(db, 5, QDate(2007, 5, 1), 12.34);
    addDividend(db, QDate(2007, 6, 1), 50, 5);
    // The rows as read before the change; the check compares these against the tables.
    const InterestRow interest = usrReadYearInterest(db, k2007).at(0);
    const DividendRow dividend = usrReadYearDividends(db, k2007).at(0);
    {
        Table ledger(db, QStringLiteral("HkpAcct"));
        Table history(db, QStringLiteral("ShrHist"));
        // The ledger is placed on entry 5 and the history on its only row; this block's tables are
        // gone before the reuse case opens another.
        QVERIFY(ledger.findKey({5}) && history.first());
        if (meanwhile == QLatin1String("amount")) {
            ledger.edit();
            ledger.setValue("HKP_INC_INTEREST", 12.35);
            ledger.post();
            history.edit();
            history.setValue("SHH_DIVIDEND_AMOUNT", 50.01);
            history.post();
        } else if (!meanwhile.isEmpty()) {
            ledger.deleteRecord();
            history.deleteRecord();
        }
    }
    if (meanwhile == QLatin1String("reuse")) {
        Table ledger(db, QStringLiteral("HkpAcct"));
        ledger.insert();
        ledger.setValue("HKP_ID", 5);
        // A different entry, type EP, takes id 5, so a check by id alone would pass wrongly.
        ledger.setValue("HKP_TYPE", QStringLiteral("EP"));
        ledger.setValue("HKP_DATE", QDate(2007, 9, 1));
        ledger.post();
    }
    RecordingMessenger messages;
    // The interest check and the dividend check each warn once when their row no longer matches,
    // giving two warnings.
    QCOMPARE(usrInterestEntryStillShown(db, interest), stillShown);
    QCOMPARE(usrDividendStillShown(db, dividend), stillShown);
    QCOMPARE(messages.texts(QStringLiteral("warning")).size(), stillShown ? 0 : 2);
    if (!stillShown)
        QCOMPARE(messages.texts(QStringLiteral("warning")).value(0),
                 QStringLiteral("The list of interest entries has changed: \"Deposit interest\" is no longer as "
                                "shown.\r\nThe list has been read again; nothing was stored."));
}

QTEST_GUILESS_MAIN(TestIncome)
#include "tst_income.moc"
