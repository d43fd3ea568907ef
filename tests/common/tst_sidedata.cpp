// The main program's side data in "Pell32.ini": rebase values, ratios, the
// tax flags the tax utility leaves, the history lines, and what the treasurer
// and the log are told when the file cannot be used.

#include "ErrorLog.h"
#include "LocaleFormats.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

using SideDataCall = std::function<void()>;
// Registering the std::function type lets data-driven rows carry a call as a column value. One
// test body can then run each side-data function against the same unusable file.
Q_DECLARE_METATYPE(SideDataCall)

namespace {

void writeIni(const QByteArray& bytes)
{
    // Opening with WriteOnly replaces any earlier content, so the file holds exactly the given
    // bytes. These can include values the write functions would never produce themselves, such as
    // text where a number belongs.
    QFile file(iniFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Stands for a settings file that cannot be read or written, whoever runs
// the test.
void makeIniUnusable()
{
    // A directory now sits at the settings file's path, so any attempt to open it as a file fails.
    // Unlike a read-only flag, this does not depend on the rights of the account running the test.
    QVERIFY(QDir().mkpath(iniFilePath()));
}

QString logText()
{
    // The log is read back whole, so checks can search for a line that a failing call appended.
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

}  // namespace

class TestSideData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rebaseValues();
    void ratios();
    void dividendIsUK_data();
    void dividendIsUK();
    void interest_data();
    void interest();
    void interestTypeOutOfRange();
    void memberTaxInfo();
    void unusableFileReported_data();
    void unusableFileReported();
    void historySameSecondKeepsSecond();
    void historyFailuresLogged_data();
    void historyFailuresLogged();
    void assetValuesFailureRaises();
    void historyKeys();
    void idReuseRemovesOldSideData();
};

// The test relies on a fresh TestEnvironment holding no settings, because the first read comes
// before any write.
void TestSideData::rebaseValues()
{
    TestEnvironment env;
    // The messenger is set up before the calls, so anything shown to the user is caught; the last
    // check expects nothing was shown.
    RecordingMessenger messages;
    // An absent value reads as 0.0 and is not reported as an error.
    QCOMPARE(appRebaseRead(7), 0.0);  // none set

    QVERIFY(appRebaseWrite(7, 87.5));
    QCOMPARE(appRebaseRead(7), 87.5);
    // The value goes under section TAX_REBASE with key SHR_ plus the share id and CRLF line ends.
    // 87.5 is written as 87.5, with no padding or trailing zeros.
    QVERIFY(TestEnvironment::readFile(iniFilePath()).contains("[TAX_REBASE]\r\nSHR_7=87.5\r\n"));

    writeIni("[TAX_REBASE]\r\nSHR_7=eighty\r\n");
    // Text that does not parse falls back to the same 0.0 as an absent value. It does so silently:
    // only a file that cannot be used raises a message.
    QCOMPARE(appRebaseRead(7), 0.0);  // not a number: the default
    QVERIFY(messages.entries().isEmpty());
}

void TestSideData::ratios()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // With nothing stored, the ratio reads as 1 over 1, so applying it leaves quantities
    // unchanged.
    ShareRatio none = appRatioRead(QStringLiteral("12"));
    QCOMPARE(none.multiplier, 1.0);
    QCOMPARE(none.divisor, 1.0);

    // The multiplier and the divisor live in two sections, RATIO_MUL and RATIO_DIV, both keyed
    // SHRHIST_ plus the id. The check on the file looks only at the divisor line.
    QVERIFY(appRatioWrite(QStringLiteral("12"), 3, 2.5));
    const ShareRatio read = appRatioRead(QStringLiteral("12"));
    QCOMPARE(read.multiplier, 3.0);
    QCOMPARE(read.divisor, 2.5);
    QVERIFY(TestEnvironment::readFile(iniFilePath()).contains("[RATIO_DIV]\r\nSHRHIST_12=2.5\r\n"));

    // A divisor that is not a number reads as 1; the multiplier is unaffected.
    writeIni("[RATIO_MUL]\r\nSHRHIST_12=4\r\n[RATIO_DIV]\r\nSHRHIST_12=x\r\n");
    // Each half falls back on its own: 4 parses and "x" does not, giving 4 over 1.
    const ShareRatio half = appRatioRead(QStringLiteral("12"));
    QCOMPARE(half.multiplier, 4.0);
    QCOMPARE(half.divisor, 1.0);
}

void TestSideData::dividendIsUK_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("answer");
    // The lookup is under TAX_DIVIDENDS for key SHRHIST_9. An absent value or 0 answers "Yes" and
    // any other stored number answers "No". The last row shows that SHRHIST_90 is a different key
    // and does not count for SHRHIST_9.
    QTest::newRow("absent") << QByteArray() << QStringLiteral("Yes");
    QTest::newRow("zero") << QByteArray("SHRHIST_9=0") << QStringLiteral("Yes");
    QTest::newRow("one") << QByteArray("SHRHIST_9=1") << QStringLiteral("No");
    QTest::newRow("any other") << QByteArray("SHRHIST_9=2") << QStringLiteral("No");
    QTest::newRow("other dividend only") << QByteArray("SHRHIST_90=1") << QStringLiteral("Yes");
}

void TestSideData::dividendIsUK()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, answer);
    TestEnvironment env;
    // For the "absent" row, stored is empty, so the section holds only a blank line.
    writeIni("[TAX_DIVIDENDS]\r\n" + stored + "\r\n");
    QCOMPARE(appDividendIsUK(QStringLiteral("SHRHIST_9")), answer);
}

void TestSideData::interest_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("gross");
    QTest::addColumn<double>("deducted");
    // An absent type reads "Zero", 1 "Basic" and 2 "Inv". TAX_INTEREST_GROSS set to 1 gives
    // "Gross", otherwise "Net". TAX_INTEREST_TAX_DEDUCTION supplies the amount deducted, 0.0 when
    // absent.
    QTest::newRow("nothing set") << QByteArray() << QStringLiteral("Zero") << QStringLiteral("Net") << 0.0;
    QTest::newRow("basic, net")
        << QByteArray("[TAX_INTEREST_TYPE]\r\nHKPACCT_5=1\r\n[TAX_INTEREST_TAX_DEDUCTION]\r\nHKPACCT_5=4.2\r\n")
        << QStringLiteral("Basic") << QStringLiteral("Net") << 4.2;
    QTest::newRow("inv, gross")
        << QByteArray("[TAX_INTEREST_TYPE]\r\nHKPACCT_5=2\r\n[TAX_INTEREST_GROSS]\r\nHKPACCT_5=1\r\n")
        << QStringLiteral("Inv") << QStringLiteral("Gross") << 0.0;
}

void TestSideData::interest()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, rate);
    QFETCH(QString, gross);
    QFETCH(double, deducted);
    TestEnvironment env;
    // In the first row the file is left empty, and the read must still succeed with all defaults.
    writeIni(stored);
    const std::optional<InterestTaxInfo> info = appIniReadInterest(QStringLiteral("HKPACCT_5"));
    QVERIFY(info.has_value());
    QCOMPARE(info->rate, rate);
    QCOMPARE(info->gross, gross);
    QCOMPARE(info->taxDeducted, deducted);
}

void TestSideData::interestTypeOutOfRange()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // Type 3 is none of the codes above, so the read gives no value at all rather than a default,
    // and reports why.
    writeIni("[TAX_INTEREST_TYPE]\r\nHKPACCT_5=3\r\n");
    QVERIFY(!appIniReadInterest(QStringLiteral("HKPACCT_5")).has_value());
    // The user sees a heading line naming the id, a CRLF, then the reason.
    QCOMPARE(messages.texts(QStringLiteral("error")),
             QStringList{QStringLiteral("Error reading interest information for ID HKPACCT_5\r\n"
                                        "Interest tax type 3 is out of range")});
    // Whatever comes before " : " in a log line is not checked. After it come the function, the id
    // in brackets and the same reason as the message.
    QVERIFY(logText().contains(QStringLiteral(" : appIniReadInterest (HKPACCT_5) : Interest tax type 3 is out of range\r\n")));
}

void TestSideData::memberTaxInfo()
{
    TestEnvironment env;
    // Keys missing from the member's section, here TaxRef and EmployerRef, read as empty strings;
    // present ones come through unchanged.
    writeIni("[MEMBER_3]\r\nTaxOffice=Leeds 4\r\nNINumber=AB123456C\r\n");
    const std::optional<MemberTaxInfo> info = appIniReadMember(QStringLiteral("MEMBER_3"));
    QVERIFY(info.has_value());
    QCOMPARE(info->taxOffice, QStringLiteral("Leeds 4"));
    QCOMPARE(info->taxRef, QString());
    QCOMPARE(info->employerRef, QString());
    QCOMPARE(info->niNumber, QStringLiteral("AB123456C"));
}

void TestSideData::unusableFileReported_data()
{
    QTest::addColumn<SideDataCall>("call");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logLine");
    // Each call also asserts its fallback on failure: 0.0 for a rebase and a divisor of 1 for a
    // ratio. Writes return false, the member and interest reads give no value, and the dividend
    // answer is an empty string.
    QTest::newRow("rebase read") << SideDataCall([] { QCOMPARE(appRebaseRead(4), 0.0); })
                                 << QStringLiteral("Error reading rebase value for Share ID 4\r\n")
                                 << QStringLiteral("appRebaseRead (4) : ");
    QTest::newRow("rebase write") << SideDataCall([] { QVERIFY(!appRebaseWrite(4, 1.5)); })
                                  << QStringLiteral("Error writing rebase value for Share ID 4\r\n")
                                  << QStringLiteral("appRebaseWrite (4) : ");
    QTest::newRow("ratio read") << SideDataCall([] { QCOMPARE(appRatioRead(QStringLiteral("31")).divisor, 1.0); })
                                << QStringLiteral("Error reading ratio for Share ID 31\r\n")
                                << QStringLiteral("appRatioRead (31) : ");
    QTest::newRow("ratio write") << SideDataCall([] { QVERIFY(!appRatioWrite(QStringLiteral("31"), 2, 1)); })
                                 << QStringLiteral("Error writing ratio for Share ID 31\r\n")
                                 << QStringLiteral("appRatioWrite (31) : ");
    QTest::newRow("member") << SideDataCall([] { QVERIFY(!appIniReadMember(QStringLiteral("MEMBER_2"))); })
                            << QStringLiteral("Error reading member information for MEMBER_2\r\n")
                            << QStringLiteral("appIniReadMember (MEMBER_2) : ");
    QTest::newRow("interest") << SideDataCall([] { QVERIFY(!appIniReadInterest(QStringLiteral("HKPACCT_8"))); })
                              << QStringLiteral("Error reading interest information for ID HKPACCT_8\r\n")
                              << QStringLiteral("appIniReadInterest (HKPACCT_8) : ");
    QTest::newRow("dividend") << SideDataCall([] { QCOMPARE(appDividendIsUK(QStringLiteral("SHRHIST_6")), QString()); })
                              << QStringLiteral("Error reading dividend information for ID SHRHIST_6\r\n")
                              << QStringLiteral("appDividendIsUK (SHRHIST_6) : ");
}

void TestSideData::unusableFileReported()
{
    QFETCH(SideDataCall, call);
    QFETCH(QString, message);
    QFETCH(QString, logLine);
    TestEnvironment env;
    RecordingMessenger messages;
    makeIniUnusable();
    // The file is unusable before the call, so the failure comes at the call's first access.
    call();
    const QStringList errors = messages.texts(QStringLiteral("error"));
    // A failed call raises exactly one error, not one at opening and another at reading.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(message), qPrintable(errors[0]));
    // The reason follows the line break, and the log line carries the same.
    const QString reason = errors[0].mid(message.size());
    QVERIFY(reason.contains(iniFilePath()));
    QVERIFY2(logText().contains(QStringLiteral(" : ") + logLine + reason + QStringLiteral("\r\n")), qPrintable(logText()));
}

void TestSideData::historySameSecondKeepsSecond()
{
    TestEnvironment env;
    const QString key = QStringLiteral("2007-04-05-14:03:09");
    // Saving twice under one key within the same second leaves one line holding the second value,
    // not two lines with the same key.
    QVERIFY(appSaveSubs(key, QStringLiteral("0/102.5000/1.50;3/50.00/48.78;")));
    QVERIFY(appSaveSubs(key, QStringLiteral("0/102.5000/1.50;4/20.00/19.51;")));
    QVERIFY(appSaveSubs(QStringLiteral("2007-04-05-14:03:10"), QStringLiteral("0/102.5000/1.50;5/10.00/9.76;")));
    // The whole file is compared, so the check also fixes the key form with its colons, the
    // section name, and that the values are stored exactly as given.
    QCOMPARE(TestEnvironment::readFile(iniFilePath()),
             QByteArray("[SUBSCRIPTIONS]\r\n"
                        "2007-04-05-14:03:09=0/102.5000/1.50;4/20.00/19.51;\r\n"
                        "2007-04-05-14:03:10=0/102.5000/1.50;5/10.00/9.76;\r\n"));
}

void TestSideData::historyFailuresLogged_data()
{
    using Save = bool (*)(const QString&, const QString&);
    QTest::addColumn<SideDataCall>("call");
    QTest::addColumn<QString>("logLine");
    // Each row wraps one history save in a call that uses the same key and value and expects
    // false.
    const auto row = [](Save save) {
        return SideDataCall([save] { QVERIFY(!save(QStringLiteral("2007-04-05-14:03:09"), QStringLiteral("1/2.00;"))); });
    };
    // Only appSaveMemberInfo puts the key in its log prefix; the other saves show just the value.
    QTest::newRow("member info") << row(appSaveMemberInfo)
                                 << QStringLiteral("appSaveMemberInfo (2007-04-05-14:03:09) (1/2.00;) : ");
    QTest::newRow("subscriptions") << row(appSaveSubs) << QStringLiteral("appSaveSubs (1/2.00;) : ");
    QTest::newRow("withdrawals allocated") << row(appSaveWithdrawalsAllocation)
                                           << QStringLiteral("appSaveWithdrawalsAllocation (1/2.00;) : ");
    QTest::newRow("withdrawal repaid") << row(appSaveWithdrawalRepayment)
                                       << QStringLiteral("appSaveWithdrawalRepayment (1/2.00;) : ");
}

void TestSideData::historyFailuresLogged()
{
    QFETCH(SideDataCall, call);
    QFETCH(QString, logLine);
    TestEnvironment env;
    RecordingMessenger messages;
    makeIniUnusable();
    call();
    // History saves that fail are not shown to the treasurer, unlike the side-data reads and
    // writes.
    QVERIFY(messages.entries().isEmpty());  // the log only
    // The log reason begins with "Cannot" straight after the prefix.
    QVERIFY2(logText().contains(QStringLiteral(" : ") + logLine + QStringLiteral("Cannot")), qPrintable(logText()));
}

void TestSideData::assetValuesFailureRaises()
{
    TestEnvironment env;
    RecordingMessenger messages;
    makeIniUnusable();
    // Asset values behave differently from the other history saves: failure throws PellError
    // instead of returning false, and nothing reaches the messenger.
    QVERIFY_THROWS_EXCEPTION(PellError, appSaveAssetValues(QStringLiteral("2007-04-05-14:03:09"), QStringLiteral("0/100.0000;")));
    QVERIFY(messages.entries().isEmpty());
}

void TestSideData::historyKeys()
{
    TestEnvironment env;
    const QDateTime when(QDate(2007, 4, 5), QTime(9, 3, 7));
    // Overriding the separators to '.' and '-' shows which key follows the user's settings and
    // which does not.
    pell::setDateSeparatorOverride(QLatin1Char('.'));
    pell::setTimeSeparatorOverride(QLatin1Char('-'));
    // The history keys stay the same whatever the user's settings; the
    // repayment key follows them.
    const QString stamp = appHistoryTimeStamp(when);
    const QString repayment = appRepaymentKey(when);
    // The overrides are cleared before any QCOMPARE, because a failing QCOMPARE returns at once
    // and would leave them set for later tests.
    pell::setDateSeparatorOverride(QChar());
    pell::setTimeSeparatorOverride(QChar());
    QCOMPARE(stamp, QStringLiteral("2007-04-05-09:03:07"));
    QCOMPARE(repayment, QStringLiteral("05.04.2007 09-03-07"));
}

void TestSideData::idReuseRemovesOldSideData()
{
    TestEnvironment env;
    writeIni("[MEMBER_5]\r\nTaxRef=old\r\n[MEMBER_50]\r\nTaxRef=keep\r\n"
             "[TAX_REBASE]\r\nSHR_3=10\r\nSHR_30=20\r\n");
    // Removing member 5 drops its whole section but leaves MEMBER_50. Removing share 3's rebase
    // drops only SHR_3 and keeps SHR_30, so names are matched whole, not by prefix.
    QVERIFY(appIniRemoveMemberSection(5));
    QVERIFY(appIniRemoveShareRebase(3));
    QCOMPARE(TestEnvironment::readFile(iniFilePath()),
             QByteArray("[MEMBER_50]\r\nTaxRef=keep\r\n[TAX_REBASE]\r\nSHR_30=20\r\n"));
}

QTEST_GUILESS_MAIN(TestSideData)
#include "tst_sidedata.moc"
