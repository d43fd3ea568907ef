// The two files the tax form printer reads: address splitting, the member
// and gains lines field by field, the run's numbering, and writing them
// (old files gone first, a failure reported so the printer is not called).

#include "ErrorLog.h"
#include "FormDataFiles.h"
#include "Messenger.h"
#include "RecordingMessenger.h"
#include "ShareOut.h"
#include "PrintFormSide.h"
#include "TaxFormPrinter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace pelltax;

namespace {

// Built to reach each formatting rule. The address memo uses CRLF and a comma before town and
// postcode, and the tax office has a tab that the line shows as a space. The NI number is one
// character short of the nine fields, so the last field is padded.
FormMember anne()
{
    FormMember m;
    m.firstName = QStringLiteral("Anne Marie");
    m.lastName = QStringLiteral("Smith");
    m.addressMemo = QStringLiteral("1 Mill Lane\r\nLeeds, LS1 4AB");
    m.taxOffice = QStringLiteral("Leeds\tNorth");
    m.taxRef = QStringLiteral("12 345 67890");
    m.employerRef = QStringLiteral("123/AB45678");
    m.niNumber = QStringLiteral("AB123456");  // eight characters
    m.liabilityPercent = 24.996;              // 25.00 to two places
    m.memberId = 1;
    m.dateJoined = QDate(1998, 7, 3);
    return m;
}

// Has no address or references and holds 50 %. Its last name has a non-ASCII letter, which the
// written file must carry as UTF-8.
FormMember bob()
{
    FormMember m;
    m.firstName = QStringLiteral("Bob");
    m.lastName = QStringLiteral("Zoë");
    m.liabilityPercent = 50;
    m.memberId = 2;
    return m;
}

// The two members hold 25 % and 50 %, 75 % in all. The club tax credits add to 100.03 + 20.03 + 0
// + 4.03 = 124.09. Its income adds to 1000.05 + 200 + 0 + 16.65 + 10.01 = 1226.71.
FormRun sampleRun()
{
    FormRun run;
    run.members = {anne(), bob()};
    run.club.taxCreditUk = 100.03;
    run.club.taxCreditOverseas = 20.03;
    run.club.taxCreditInvestmentRate = 0;
    run.club.taxCreditBasicRate = 4.03;
    run.club.dividendsUk = 1000.05;
    run.club.dividendsOverseas = 200;
    run.club.interestInvestmentRate = 0;
    run.club.interestBasicRate = 16.65;
    run.club.interestZeroRate = 10.01;
    run.official = {QStringLiteral("Jo Bloggs"), QStringLiteral("2 Park Road"), QStringLiteral("Otley"), {},
                    QStringLiteral("LS21 1AA"), QStringLiteral("Treasurer\r\n")};
    run.clubName = QStringLiteral("Dales Investors");
    run.formDate = QDate(2009, 4, 5);
    run.reportYearEnd = 2009;
    return run;
}

// The fields are disposal date, purchase date, name, share type, nett, gain, loss and print flag.
// The tab in the type prints as a space, and the nett has a third decimal that rounds away.
FormGainsRow gainsRow(const QString& name, bool print)
{
    return {QDate(2009, 3, 14), QDate(2001, 11, 2), name, QStringLiteral("Ord\t25p"), 1500.004, 250.52, 0, print};
}

}  // namespace

class TestFormDataFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitAddress_data();
    void splitAddress();
    void amounts_data();
    void amounts();
    void memberLine_data();
    void memberLine();
    void selectedMemberOnly();
    void totalsAreTheRowsPrinted_data();
    void totalsAreTheRowsPrinted();
    void everyColumnAddsUpOnTheForms_data();
    void everyColumnAddsUpOnTheForms();
    void gainsLines_data();
    void gainsLines();
    void writeReplacesOldFiles();
    void writeFailureReported();
    void printerCall_data();
    void printerCall();
    void printerOnlyAfterFilesWritten();
};

void TestFormDataFiles::splitAddress_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("expected");  // three lines and the postcode
    // 85 characters on one line: spread over the three lines at its commas.
    QTest::newRow("long line spread at commas")
        << QStringLiteral("Flat 12, The Old Granary Buildings, 147 Long Causeway Lane, Little Snoring, Fakenham NR21 0AB")
        << QStringList{"Flat 12, The Old Granary Buildings", "147 Long Causeway Lane, Little Snoring", "Fakenham",
                       "NR21 0AB"};
    QTest::newRow("short lines stay as written") << QStringLiteral("1 High St, Ashby")
                                                 << QStringList{"1 High St", "Ashby", "", ""};
    QTest::newRow("postcode alone") << QStringLiteral("1 High Street\nTown\nAB1 2CD")
                                    << QStringList{"1 High Street", "Town", "", "AB1 2CD"};
    QTest::newRow("postcode after comma") << QStringLiteral("1 Mill Lane\nHigh Street, AB1 2CD")
                                          << QStringList{"1 Mill Lane", "High Street", "", "AB1 2CD"};
    // Blank lines and surrounding CRLFs are dropped. A postcode at the end of the town line is
    // split off, and its trailing full stop is removed.
    QTest::newRow("postcode after town, full stop") << QStringLiteral("\r\n1 Mill Lane\r\n\r\nLeeds LS1 4AB.\r\n")
                                                    << QStringList{"1 Mill Lane", "Leeds", "", "LS1 4AB"};
    // An inward part that ends in a digit is not taken as a postcode. The whole line stays an
    // address line, here the third.
    QTest::newRow("no inward code") << QStringLiteral("1 Mill Lane\nTown\nAB1 2C4")
                                    << QStringList{"1 Mill Lane", "Town", "AB1 2C4", ""};
    QTest::newRow("outward starts with digit") << QStringLiteral("1 Mill Lane\nTown 12 3AB")
                                               << QStringList{"1 Mill Lane", "Town 12 3AB", "", ""};
    QTest::newRow("outward too long") << QStringLiteral("Town ABCDE 1AB") << QStringList{"Town ABCDE 1AB", "", "", ""};
    QTest::newRow("five lines") << QStringLiteral("1\n2\n3\n4\n5") << QStringList{"1", "2, 3, 4", "5", ""};
    QTest::newRow("five lines and postcode") << QStringLiteral("1\n2\n3\n4\n5\nW1A 1AA")
                                             << QStringList{"1", "2, 3, 4", "5", "W1A 1AA"};
    QTest::newRow("tab inside a line") << QStringLiteral("1\tMill Lane\nTown") << QStringList{"1 Mill Lane", "Town", "", ""};
    // An empty memo still gives four parts, all empty.
    QTest::newRow("empty") << QString() << QStringList{"", "", "", ""};
}

void TestFormDataFiles::splitAddress()
{
    QFETCH(QString, memo);
    QFETCH(QStringList, expected);
    const auto parts = usrSplitAddress(memo);
    // The four parts are read by index, so usrSplitAddress must return at least four.
    QCOMPARE((QStringList{parts[0], parts[1], parts[2], parts[3]}), expected);
}

void TestFormDataFiles::amounts_data()
{
    QTest::addColumn<double>("pounds");
    QTest::addColumn<QString>("text");
    // Amounts always have two decimals. Half a penny goes to the even penny, so 0.125 becomes
    // 0.12. A negative that rounds to nothing prints as 0.00, not -0.00.
    QTest::newRow("share rounded") << 250.0125 << "250.01";
    QTest::newRow("half to even") << 0.125 << "0.12";
    QTest::newRow("no thousands separator") << 1234567.5 << "1234567.50";
    QTest::newRow("negative") << -3.456 << "-3.46";
    QTest::newRow("negative rounding to zero") << -0.001 << "0.00";
    QTest::newRow("zero") << 0.0 << "0.00";
}

void TestFormDataFiles::amounts()
{
    QFETCH(double, pounds);
    QFETCH(QString, text);
    QCOMPARE(usrFormAmount(pounds), text);
}

void TestFormDataFiles::memberLine_data()
{
    // Field is an index into the first member's line, with fields split on tabs.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 member number") << 0 << "01";
    QTest::newRow("1 name") << 1 << "Anne Marie Smith";
    QTest::newRow("2 address 1") << 2 << "1 Mill Lane";
    QTest::newRow("3 address 2") << 3 << "Leeds";
    QTest::newRow("4 address 3") << 4 << "";
    QTest::newRow("5 postcode") << 5 << "LS1 4AB";
    QTest::newRow("6 tax office, tab as space") << 6 << "Leeds North";
    QTest::newRow("7 tax reference") << 7 << "12 345 67890";
    QTest::newRow("8 employer reference") << 8 << "123/AB45678";
    QTest::newRow("9 percentage") << 9 << "25.00";
    QTest::newRow("10 date joined") << 10 << "03         07         1998";
    QTest::newRow("11 NI 1") << 11 << "A";
    QTest::newRow("18 NI 8") << 18 << "6";
    // The NI number has eight characters, so the ninth NI field is a single space rather than
    // empty.
    QTest::newRow("19 NI 9 padded") << 19 << " ";
    // The two members hold 75 %: they share 75 % of each figure, in pence.
    QTest::newRow("20 UK tax credit share") << 20 << "25.01";  // 75.02 shared 1 : 2
    QTest::newRow("22 investment rate share") << 22 << "0.00";
    // A total is the sum of the shares printed above it: 25.01 + 5.01 + 1.01.
    QTest::newRow("24 tax credit total") << 24 << "31.03";
    QTest::newRow("25 UK dividend share") << 25 << "250.01";  // 750.04 shared 1 : 2
    QTest::newRow("30 income total") << 30 << "306.67";  // 250.01 + 50.00 + 4.16 + 2.50
    // The footer joins a fixed program text, the club name and the member's full name with ", ".
    QTest::newRow("31 footer") << 31 << "Pellmark Tax, ver. 2.7 (4A3), Dales Investors, Anne Marie Smith";
    QTest::newRow("32 club UK tax credit") << 32 << "100.03";
    // 100.03 + 20.03 + 0 + 4.03, the club's four tax credits.
    QTest::newRow("36 club tax credit total") << 36 << "124.09";
    // 1000.05 + 200 + 0 + 16.65 + 10.01, the club's five income figures.
    QTest::newRow("42 club income total") << 42 << "1226.71";
    QTest::newRow("43 official") << 43 << "Jo Bloggs";
    QTest::newRow("46 official address 3") << 46 << "";
    QTest::newRow("47 official postcode") << 47 << "LS21 1AA";
    // CR and LF each become a space, so "Treasurer\r\n" ends in two spaces.
    QTest::newRow("48 office, line break as space") << 48 << "Treasurer  ";
    QTest::newRow("49 club") << 49 << "Dales Investors";
    QTest::newRow("50 form date") << 50 << "05         04         2009";
    QTest::newRow("51 year") << 51 << "2009";
}

void TestFormDataFiles::memberLine()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    const QStringList lines = usrMemberFormLines(sampleRun());
    QCOMPARE(lines.size(), 2);
    const QStringList fields = lines[0].split(QLatin1Char('\t'));
    QCOMPARE(fields.size(), 52);
    QCOMPARE(fields[field], text);
    // The second line must be numbered 02, the member's place in the run.
    QCOMPARE(lines[1].split(QLatin1Char('\t')).value(0), QStringLiteral("02"));
}

void TestFormDataFiles::selectedMemberOnly()
{
    FormRun run = sampleRun();
    // Here selectedMember is a position in run.members counted from zero, so 1 picks the second
    // member. That member's line is still numbered 01.
    run.selectedMember = 1;
    const QStringList members = usrMemberFormLines(run);
    QCOMPARE(members.size(), 1);
    QCOMPARE(members[0].split(QLatin1Char('\t')).mid(0, 2), (QStringList{"01", "Bob Zoë"}));
    // The gains side is narrowed the same way: one printable row gives one line, not one per
    // member.
    const QStringList gains = usrGainsFormLines(run, {gainsRow(QStringLiteral("Acme"), true)});
    QCOMPARE(gains.size(), 1);
    QCOMPARE(gains[0].split(QLatin1Char('\t')).value(0), QStringLiteral("01"));
}

void TestFormDataFiles::totalsAreTheRowsPrinted_data()
{
    QTest::addColumn<int>("year");
    // The totals are field 24 (member tax credit), 30 (member income), 36 (club tax credit) and 42
    // (club income).
    QTest::addColumn<QStringList>("totals");  // fields 24, 30, 36, 42
    QTest::addColumn<QString>("warning");
    // Investment-rate interest of 20.00 with 4.00 tax on top of the sample.
    QTest::newRow("2008: a row for it, in the totals") << 2008 << QStringList{"32.03", "311.67", "128.09", "1246.71"}
                                                       << QString();
    QTest::newRow("2009: no row, not in the totals")
        << 2009 << QStringList{"31.03", "306.67", "124.09", "1226.71"}
        << "The club's investment-rate interest (20.00, tax 4.00) has no row on the 2009 form: it is not printed on "
           "side 1 and not in its totals.";
}

void TestFormDataFiles::totalsAreTheRowsPrinted()
{
    QFETCH(int, year);
    QFETCH(QStringList, totals);
    QFETCH(QString, warning);
    FormRun run = sampleRun();
    run.reportYearEnd = year;
    run.club.interestInvestmentRate = 20;
    run.club.taxCreditInvestmentRate = 4;
    const QStringList fields = usrMemberFormLines(run).value(0).split(QLatin1Char('\t'));
    QCOMPARE((QStringList{fields[24], fields[30], fields[36], fields[42]}), totals);
    // An empty string means every amount given has a row on that year's form.
    QCOMPARE(usrFormAmountsWithoutRow(run), warning);
}

void TestFormDataFiles::everyColumnAddsUpOnTheForms_data()
{
    QTest::addColumn<int>("members");
    QTest::newRow("3 members") << 3;
    QTest::newRow("7 members") << 7;
    QTest::newRow("50 members") << 50;
}

// Percentages that total 100.00, exact shares (tax units) behind them: on
// both sides every member column adds up to the club's column, and one
// member printed alone gets exactly his line of the full run.
void TestFormDataFiles::everyColumnAddsUpOnTheForms()
{
    QFETCH(int, members);
    FormRun run = sampleRun();
    run.members.clear();
    std::vector<ShareWeight> weights;
    for (int id = 1; id <= members; ++id) {
        FormMember m = bob();
        m.memberId = id;
        // Every fourth member weighs 1200.0 and the rest weigh 37.13 times a whole number from 1
        // to 97. This gives uneven weights whose percentages do not divide evenly.
        m.shareWeight = id % 4 == 0 ? 1200.0 : 37.13 * ((id * 7919) % 97 + 1);
        // usrHundredths turns the weight into whole hundredths, which is the form
        // usrSharePercentages takes.
        weights.push_back({id, usrHundredths(*m.shareWeight)});
        run.members.push_back(m);
    }
    const std::vector<double> percents = usrSharePercentages(weights);
    for (std::size_t i = 0; i < run.members.size(); ++i)
        run.members[i].liabilityPercent = percents[i];
    const std::vector<FormGainsRow> gains{gainsRow(QStringLiteral("Acme"), true),
                                          {QDate(2009, 1, 5), QDate(2000, 1, 5), QStringLiteral("Bolt"), {}, 60295.00,
                                           0, 1234.57, true}};

    const QStringList side1 = usrMemberFormLines(run);
    QCOMPARE(side1.size(), members);
    // The sums are kept in whole pence, so adding up many two-decimal fields gathers no
    // floating-point error.
    QList<qint64> sums(11, 0);  // fields 20-30
    for (const QString& line : side1) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        for (int f = 20; f <= 30; ++f)
            sums[f - 20] += qRound64(fields[f].toDouble() * 100);
    }
    const QStringList club = side1[0].split(QLatin1Char('\t'));
    for (int f = 20; f <= 30; ++f)
        QCOMPARE(usrPounds(sums[f - 20]), club[f + 12].toDouble());

    const QStringList side2 = usrGainsFormLines(run, gains);
    QCOMPARE(side2.size(), 2 * members);
    for (int row = 0; row < 2; ++row) {
        qint64 nett = 0, gain = 0, loss = 0;
        for (int m = 0; m < members; ++m) {
            const QStringList fields = side2[2 * m + row].split(QLatin1Char('\t'));
            nett += qRound64(fields[8].toDouble() * 100);
            gain += qRound64(fields[9].toDouble() * 100);
            loss += qRound64(fields[10].toDouble() * 100);
        }
        // The club's nett, gain and loss (fields 5 to 7) repeat on every member's line. The first
        // member's lines supply them for comparison with the sums of fields 8 to 10.
        const QStringList fields = side2[row].split(QLatin1Char('\t'));
        QCOMPARE((QList<double>{usrPounds(nett), usrPounds(gain), usrPounds(loss)}),
                 (QList<double>{fields[5].toDouble(), fields[6].toDouble(), fields[7].toDouble()}));
    }

    // This selects the last member by position. mid(2) drops the two-digit number, which is 01
    // when the member is printed alone.
    run.selectedMember = members - 1;
    QCOMPARE(usrMemberFormLines(run).value(0).mid(2), side1.last().mid(2));
    QCOMPARE(usrGainsFormLines(run, gains).value(1).mid(2), side2.last().mid(2));
}

void TestFormDataFiles::gainsLines_data()
{
    QTest::addColumn<std::vector<FormGainsRow>>("rows");
    QTest::addColumn<QStringList>("expected");
    const QString noEntries1 = QStringLiteral("01\t\t\tNO_ENTRIES\t\t\t\t\t\t\t");
    const QString noEntries2 = QStringLiteral("02\t\t\tNO_ENTRIES\t\t\t\t\t\t\t");
    QTest::newRow("no rows: NO_ENTRIES per member") << std::vector<FormGainsRow>{}
                                                    << QStringList{noEntries1, noEntries2};
    // When there are rows but none is printable, the result is no lines at all. It differs from
    // the NO_ENTRIES case, where there are no rows.
    QTest::newRow("rows, none printable: no line")
        << std::vector<FormGainsRow>{gainsRow(QStringLiteral("Acme"), false)} << QStringList{};
    // Club amounts rounded first (1500.004 -> 1500.00), member's share from them.
    QTest::newRow("printable rows only")
        << std::vector<FormGainsRow>{gainsRow(QStringLiteral("Acme"), false), gainsRow(QStringLiteral("Bolt\nplc"), true)}
        << QStringList{
               "01\t14    03    2009\t02    11    2001\tBolt plc\tOrd 25p\t1500.00\t250.52\t0.00\t375.00\t62.63\t0.00",
               "02\t14    03    2009\t02    11    2001\tBolt plc\tOrd 25p\t1500.00\t250.52\t0.00\t750.00\t125.26\t0.00"};
}

void TestFormDataFiles::gainsLines()
{
    QFETCH(std::vector<FormGainsRow>, rows);
    QFETCH(QStringList, expected);
    QCOMPARE(usrGainsFormLines(sampleRun(), rows), expected);
}

void TestFormDataFiles::writeReplacesOldFiles()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // Installs the recording messenger so the warnings the writer shows can be checked.
    installMessenger(&messages);
    const QString folder = env.programFolder();
    for (const QString& name : {kMemberFormFile, kGainsFormFile}) {
        QFile stale(folder + name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("99\tLast Year's Member\r\n");
    }

    FormRun run = sampleRun();
    run.selectedMember = 1;
    // Writing side 1 replaces the member file with the selected member's line. It also removes the
    // gains file left from the earlier run.
    QVERIFY(acmTxtFileWriteSide1(folder, run).ok);
    const QByteArray member = TestEnvironment::readFile(folder + kMemberFormFile);
    // The second member's last name is written as UTF-8 bytes, and the selected line is numbered
    // 01.
    QVERIFY(member.startsWith("01\tBob Zo\xc3\xab\t"));  // UTF-8
    QVERIFY(member.endsWith("\t2009\r\n"));
    // Each line ends in CRLF, and only one member is written.
    QCOMPARE(member.count("\r\n"), 1);
    QVERIFY(!QFile::exists(folder + kGainsFormFile));  // last run's schedule is gone

    QVERIFY(acmTxtFileWriteSide2(folder, run, {}).ok);
    // With no gains rows the side 2 file still gets a NO_ENTRIES line, and only for the selected
    // member.
    QCOMPARE(TestEnvironment::readFile(folder + kGainsFormFile), QByteArray("01\t\t\tNO_ENTRIES\t\t\t\t\t\t\t\r\n"));
    QVERIFY(messages.texts().isEmpty());
    // The messenger is reset before the local recorder goes out of scope, so no later code calls
    // into it.
    installMessenger(nullptr);
}

void TestFormDataFiles::writeFailureReported()
{
    TestEnvironment env;
    RecordingMessenger messages;
    installMessenger(&messages);
    const QString folder = env.programFolder();
    // An old file that cannot be removed (here a folder of its name) must
    // not be left for the printer to show: the write fails instead.
    QVERIFY(QDir(folder).mkpath(kGainsFormFile + QStringLiteral("/x")));
    QFile stale(folder + kMemberFormFile);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("99\tLast Year's Member\r\n");
    stale.close();

    // Writing side 1 fails because the gains file cannot be removed.
    const FormFilesResult result = acmTxtFileWriteSide1(folder, sampleRun());
    QVERIFY(!result.ok);
    QVERIFY(result.message.startsWith(QStringLiteral("Cannot remove")));
    // The warning puts a fixed heading and CRLF before the result's message, and exactly one
    // warning is shown.
    QCOMPARE(messages.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Error preparing form side 1 - \r\n") + result.message});
    // The stale member file is removed even though the write failed, so the printer cannot show
    // last run's data.
    QVERIFY(!QFile::exists(folder + kMemberFormFile));
    // The same message goes to the error log, prefixed with the writer's function name.
    QVERIFY(TestEnvironment::readFile(usrErrorLogPath()).contains(("acmTxtFileWriteSide1: " + result.message).toUtf8()));
    installMessenger(nullptr);
}

void TestFormDataFiles::printerCall_data()
{
    // Maps side, preview and the totals box to one of the six printer calls.
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("totals");
    QTest::addColumn<TaxFormCall>("call");
    // Side 1 has no totals row: the box makes no difference.
    QTest::newRow("page one, preview") << 1 << true << false << TaxFormCall::PreviewSide1;
    QTest::newRow("page one, print") << 1 << false << true << TaxFormCall::PrintSide1;
    QTest::newRow("page two, preview, totals") << 2 << true << true << TaxFormCall::PreviewSide2;
    QTest::newRow("page two, preview, no totals") << 2 << true << false << TaxFormCall::PreviewSide2NoTotal;
    QTest::newRow("page two, print, totals") << 2 << false << true << TaxFormCall::PrintSide2;
    QTest::newRow("page two, print, no totals") << 2 << false << false << TaxFormCall::PrintSide2NoTotal;
}

void TestFormDataFiles::printerCall()
{
    QFETCH(int, side);
    QFETCH(bool, preview);
    QFETCH(bool, totals);
    QFETCH(TaxFormCall, call);
    // usrTaxFormCall is a pure mapping, so it needs no files or environment.
    QCOMPARE(usrTaxFormCall(side, preview, totals), call);
}

void TestFormDataFiles::printerOnlyAfterFilesWritten()
{
    TestEnvironment env;
    RecordingMessenger messages;
    installMessenger(&messages);
    const QString folder = env.programFolder();
    QList<TaxFormCall> calls;
    const TaxFormPrinterFn printer = [&calls](TaxFormCall call) {
        calls << call;
        return true;
    };

    // Side 2, print, no totals: the gains file is written and then the one call is made.
    QVERIFY(acmPrintFormSide(folder, sampleRun(), {}, {2, false, false}, printer));
    QCOMPARE(calls, QList<TaxFormCall>{TaxFormCall::PrintSide2NoTotal});
    QVERIFY(QFile::exists(folder + kGainsFormFile));

    // The gains file cannot be replaced: no call, and nothing of the last
    // run left for the library to show.
    QVERIFY(QFile::remove(folder + kGainsFormFile));
    QVERIFY(QDir(folder).mkpath(kGainsFormFile + QStringLiteral("/x")));
    // Replacing the gains file fails, so acmPrintFormSide returns false without calling the
    // printer.
    QVERIFY(!acmPrintFormSide(folder, sampleRun(), {}, {2, true, true}, printer));
    QCOMPARE(calls.size(), 1);
    // The member file is gone as well, and a single warning reports the failure.
    QVERIFY(!QFile::exists(folder + kMemberFormFile));
    QCOMPARE(messages.texts(QStringLiteral("warning")).size(), 1);
    installMessenger(nullptr);
}

QTEST_GUILESS_MAIN(TestFormDataFiles)
#include "tst_formdatafiles.moc"
