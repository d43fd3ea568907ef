// The capital gains calculation against the tables: shares computed in text
// order of their ids, the rows written with their ids, the treasurer's print
// flags and share types surviving a recalculation, the page total, a failed
// share stopping the calculation, and the write-up files.

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "GainsCalculation.h"
#include "GainsHeadless.h"
#include "IniFile.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaperWriteUpFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QTest>

namespace {

const TaxPeriod k2009{QDate(2009, 4, 6), QDate(2010, 4, 5)};

// Adds one share-history row and posts it. A sale ("S") fills the sold number and sale amount; any
// other type fills the bought number and total cost.
void addTransaction(ClubDatabase& db, int shareId, const QString& name, const QString& type, const QDate& date,
                    int number, double amount)
{
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", shareId);
    history.setValue("SHH_SHR_NAME", name);
    history.setValue("SHH_TRANS_DATE", date);
    history.setValue("SHH_TRANS_TYPE", type);
    if (type == QStringLiteral("S")) {
        history.setValue("SHH_NUM_SOLD", number);
        history.setValue("SHH_SALE_AMOUNT", amount);
    } else {
        history.setValue("SHH_NUM_BOUGHT", number);
        history.setValue("SHH_TOT_COST", amount);
    }
    history.post();
}

// Share 12: 300 bought for £1,000 and sold for £1,100, a gain of £100.
// Share 7: 3 bought for £10 and sold for £6.666, a loss of £3.334, £3.33 to
// the penny. Purchases get unique ids 1 and 3.
void addTwoShares(ClubDatabase& db)
{
    addTransaction(db, 12, QStringLiteral("Twelve plc"), QStringLiteral("P"), QDate(2009, 1, 1), 300, 1000);
    addTransaction(db, 12, QStringLiteral("Twelve plc"), QStringLiteral("S"), QDate(2009, 6, 1), 300, 1100);
    addTransaction(db, 7, QStringLiteral("Seven plc"), QStringLiteral("P"), QDate(2009, 1, 1), 3, 10);
    addTransaction(db, 7, QStringLiteral("Seven plc"), QStringLiteral("S"), QDate(2009, 6, 1), 3, 6.666);
}

// The rows in display order as "id purchase name nett gain loss print type".
QStringList gainsRows(ClubDatabase& db)
{
    Table gains(db, QStringLiteral("Gains"));
    // Reads in display order, the order in which the form rows are read.
    gains.setOrder(QStringLiteral("IDX_DISPLAY_ORDER"));
    QStringList out;
    for (bool ok = gains.first(); ok; ok = gains.next()) {
        // Amounts are shown to three decimals so the unrounded 6.666 and 3.334 are visible. An
        // empty share type leaves a trailing space.
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(gains.asInt("GAINS_ID"))
                   .arg(gains.asInt("GAINS_TRANS_ID"))
                   .arg(gains.asString("GAINS_SHARE_NAME"))
                   .arg(gains.asFloat("GAINS_NETT"), 0, 'f', 3)
                   .arg(gains.asFloat("GAINS_GAIN"), 0, 'f', 3)
                   .arg(gains.asFloat("GAINS_LOSS"), 0, 'f', 3)
                   .arg(gains.asBool("GAINS_PRINT") ? "print" : "no")
                   .arg(gains.asString("GAINS_SHARE_DESC"));
    }
    return out;
}

// SQLite's file change counter (bytes 24 to 27 of the header, big-endian):
// one more for every transaction that changed the file.
quint32 commitsOf(ClubDatabase& db, const QString& table)
{
    const QByteArray header = TestEnvironment::readFile(db.tableFilePath(*findTableDef(table))).left(28);
    // A file shorter than the header, including a missing one, counts as no commits.
    if (header.size() < 28)
        return 0;
    return (quint32(quint8(header[24])) << 24) | (quint32(quint8(header[25])) << 16)
           | (quint32(quint8(header[26])) << 8) | quint32(quint8(header[27]));
}

}  // namespace

class TestGainsCalculation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The date separator is forced to "/" so dates in write-ups can be checked as text. cleanup
    // clears it with a null QChar.
    void init() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void cleanup() { pell::setDateSeparatorOverride(QChar()); }

    void sharesInTextOrderAndIdsNeverReset();
    void printFlagAndShareTypeSurviveRecalculation();
    void failedShareStopsTheCalculation();
    void writeUpFilesStayInTheirFolder();
    void noSalesInTheYear();
    void taperWriteUpStaysInItsFolder();
    void taxYearLabels_data();
    void taxYearLabels();
};

void TestGainsCalculation::sharesInTextOrderAndIdsNeverReset()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTwoShares(db);
    RecordingMessenger messages;
    // The id counter is kept across calculations in the test. Gains ids carry on from the last run
    // and do not start again at 1.
    GainsIdCounter ids;
    // The arguments are the tax period, a flag this file always sets true, whether to write up
    // each share, and the write-up folder.
    QVERIFY(acmCalcCG(db, GainsRun{k2009, true, false, {}}, ids));
    // "12" sorts before "7" as text.
    QCOMPARE(gainsRows(db), (QStringList{"1 1 Twelve plc 1100.000 100.000 0.000 print ",
                                         "2 3 Seven plc 6.666 0.000 3.334 print "}));
    QVERIFY(acmCalcCG(db, GainsRun{k2009, true, false, {}}, ids));
    // The second run rewrites both rows with ids 3 and 4. The purchase ids 1 and 3 in the second
    // column are unchanged.
    QCOMPARE(gainsRows(db), (QStringList{"3 1 Twelve plc 1100.000 100.000 0.000 print ",
                                         "4 3 Seven plc 6.666 0.000 3.334 print "}));
    // £100.00 less £3.33.
    QCOMPARE(acmRefreshCGTotal(db), 96.67);
    // The total's text form has two decimals and a trailing space.
    QCOMPARE(usrGainsTotalText(acmRefreshCGTotal(db)), QStringLiteral("96.67 "));
    QCOMPARE(messages.texts(), QStringList{});
}

void TestGainsCalculation::printFlagAndShareTypeSurviveRecalculation()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTwoShares(db);
    RecordingMessenger messages;
    GainsIdCounter ids;
    QVERIFY(acmCalcCG(db, GainsRun{k2009, true, false, {}}, ids));
    // The print flag and share type are keyed by the purchase's unique id, here 1 for the first
    // share.
    usrSetGainsPrint(1, false);
    usrSetGainsShareType(1, QStringLiteral("Ordinary"));
    usrSetGainsShareType(3, QString());  // empty: the row's type stays empty
    const quint32 commitsBefore = commitsOf(db, QStringLiteral("Gains"));
    // The recalculation keeps the treasurer's choices. They are applied to the new rows rather
    // than lost when the table is emptied.
    QVERIFY(acmCalcCG(db, GainsRun{k2009, true, false, {}}, ids));
    // Emptied, filled and given the treasurer's choices in one commit.
    QCOMPARE(commitsOf(db, QStringLiteral("Gains")), commitsBefore + 1);
    QCOMPARE(gainsRows(db), (QStringList{"3 1 Twelve plc 1100.000 100.000 0.000 no Ordinary",
                                         "4 3 Seven plc 6.666 0.000 3.334 print "}));
    // The print choice is also stored in the club's settings file, under the purchase id.
    QCOMPARE(clubIniFile().readString(kSectionCgPrint, QStringLiteral("SHRHIST_1")), QStringLiteral("0"));
    // The total counts printable rows only.
    QCOMPARE(usrGainsTotalText(acmRefreshCGTotal(db)), QStringLiteral("-3.33 "));
    usrSetGainsPrint(1, true);
    QVERIFY(acmCalcCG(db, GainsRun{k2009, true, false, {}}, ids));
    // Setting the flag back and recalculating brings the first share's gain back into the total.
    QCOMPARE(usrGainsTotalText(acmRefreshCGTotal(db)), QStringLiteral("96.67 "));
}

void TestGainsCalculation::failedShareStopsTheCalculation()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTwoShares(db);
    // Share 7 also held shares from 1980, with no 1982 value set.
    addTransaction(db, 7, QStringLiteral("Seven plc"), QStringLiteral("P"), QDate(1980, 1, 1), 5, 1);
    RecordingMessenger messages;
    GainsIdCounter ids;
    // The calculation reports failure as soon as a share cannot be computed.
    QVERIFY(!acmCalcCG(db, GainsRun{k2009, true, false, {}}, ids));
    const QString failure =
        QStringLiteral("Error calculating capital gains for \"Seven plc\": 1982 rebase value must be set in Pellmark for this share ");
    // The error shown is a fixed heading and CRLF, then the share's own failure text.
    QCOMPARE(messages.texts(QStringLiteral("error")),
             QStringList{QStringLiteral("An error has occurred which prevents the program from completing the CG "
                                        "calculation\r\nPlease close the program and correct the error before "
                                        "generating your tax forms\r\n")
                         + failure});
    // The same failure is logged with the calculating function's name in front.
    QVERIFY(TestEnvironment::readFile(usrErrorLogPath()).contains(("acmCalcCG: " + failure).toUtf8()));
    // The share computed before it keeps its row.
    QCOMPARE(gainsRows(db), QStringList{"1 1 Twelve plc 1100.000 100.000 0.000 print "});
}

void TestGainsCalculation::writeUpFilesStayInTheirFolder()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    // The share's name has a path part and a full stop. The write-up file name keeps only letters,
    // digits and spaces, so it cannot leave the folder.
    addTransaction(db, 1, QStringLiteral("../Evil/Co. 2"), QStringLiteral("P"), QDate(2009, 1, 1), 10, 10);
    addTransaction(db, 1, QStringLiteral("../Evil/Co. 2"), QStringLiteral("S"), QDate(2009, 6, 1), 10, 20);
    RecordingMessenger messages;
    GainsIdCounter ids;
    const QString folder = env.root() + QStringLiteral("CG/");
    QDir().mkpath(folder);
    QVERIFY(acmCalcCG(db, GainsRun{k2009, true, true, folder}, ids));
    // Exactly one file is written. Its name holds the tax year label and the cleaned share name.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"CGcalc-2009-10-EvilCo 2.rtf"});
    const QByteArray rtf = TestEnvironment::readFile(folder + QStringLiteral("CGcalc-2009-10-EvilCo 2.rtf"));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // Inside the RTF the name appears as written, quoted, with its path characters.
    QVERIFY(rtf.contains("\\b\\cf1 Capital Gains calculation for \"../Evil/Co. 2\"\\par"));
    // The pound sign is written as the RTF Unicode escape for character 163, with "?" as the
    // fallback.
    QVERIFY(rtf.contains("\\cf1 01/06/2009  Sale of 10 shares for \\u163?20.00\\par"));
    // A sale for 20.00 less a cost of 10.00 gives a gain of 10.00.
    QVERIFY(rtf.contains("\\b\\cf1     20.00 - 10.00 = 10.00\\par"));
}

void TestGainsCalculation::noSalesInTheYear()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addTwoShares(db);
    RecordingMessenger messages;
    GainsIdCounter ids;
    QVERIFY(acmCalcCG(db, GainsRun{k2009, true, false, {}}, ids));
    // A year with no sales still succeeds. It leaves the Gains table empty and writes a note to
    // the error log.
    QVERIFY(acmCalcCG(db, GainsRun{TaxPeriod{QDate(2010, 4, 6), QDate(2011, 4, 5)}, true, false, {}}, ids));
    QCOMPARE(gainsRows(db), QStringList{});
    QVERIFY(TestEnvironment::readFile(usrErrorLogPath()).contains("No sales found in current tax year"));
}

// A member's names with "/" and ".." keep only letters, digits and spaces
// in the file name, as a share's name does.
void TestGainsCalculation::taperWriteUpStaysInItsFolder()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    {
        Table members(db, QStringLiteral("Members"));
        members.insert();
        members.setValue("MEMBER_ID", 4);
        members.setValue("MEM_L_NAME", QStringLiteral("../O'Brien"));
        members.setValue("MEM_F_NAME", QStringLiteral("Ann/.."));
        members.setValue("MEM_DATE_JOINED", QDate(1990, 1, 1));
        // The member holds 50 %, so the taper totals below are half the club's.
        members.setValue("MEM_TAX_LIAB_PERCENT", 50.0);
        members.post();
    }
    addTwoShares(db);
    RecordingMessenger messages;
    GainsIdCounter ids;
    const TaxPeriod year{QDate(2009, 4, 6), QDate(2010, 4, 5)};
    // The gains calculation runs before the taper write-up. Its 100.00 gain and 3.334 loss are
    // what the write-up halves to 50.00 and 1.67.
    QVERIFY(acmCalcCG(db, GainsRun{year, true, false, {}}, ids));
    const QString folder = env.root() + QStringLiteral("Taper/");
    QDir().mkpath(folder);
    const QString path = acmTaperRelief(db, 4, year, folder);
    // acmTaperRelief returns the path it wrote. The file name has the tax year label, then the
    // cleaned last and first names joined by "-".
    QCOMPARE(path, folder + QStringLiteral("Taper-2009-10-OBrien-Ann.rtf"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Taper-2009-10-OBrien-Ann.rtf"});
    // Half of the £100 gain and of the £3.334 loss.
    const QByteArray rtf = TestEnvironment::readFile(path);
    QVERIFY(rtf.contains("\\b\\ul\\cf1 Taper Relief for ../O'Brien, Ann/..\\par"));
    QVERIFY(rtf.contains("Total gains = 50.00"));
    QVERIFY(rtf.contains("Total losses = 1.67"));
    // Taper relief applies to the earlier tax period and not to the later one.
    QVERIFY(usrTaperReliefApplies(TaxPeriod{QDate(2007, 4, 6), QDate(2008, 4, 5)}));
    QVERIFY(!usrTaperReliefApplies(TaxPeriod{QDate(2008, 4, 6), QDate(2009, 4, 5)}));
}

void TestGainsCalculation::taxYearLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // A label is a four-digit start year, "-", and the last two digits of the next year. The 99-00
    // case shows the rollover to the next century.
    QTest::newRow("2019-20") << "2019-20" << QDate(2019, 4, 6) << QDate(2020, 4, 5);
    QTest::newRow("1999-00") << "1999-00" << QDate(1999, 4, 6) << QDate(2000, 4, 5);
    // Labels whose years are not one apart, that use four digits after the dash, or that are plain
    // text give no period.
    QTest::newRow("years not one apart") << "2019-21" << QDate() << QDate();
    QTest::newRow("four-digit end") << "2019-2020" << QDate() << QDate();
    QTest::newRow("text") << "last year" << QDate() << QDate();
}

void TestGainsCalculation::taxYearLabels()
{
    QFETCH(QString, label);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const auto year = usrTaxYearFromLabel(label);
    // A valid expected start date marks a label that must be accepted, and an invalid one a label
    // that must be refused.
    QCOMPARE(year.has_value(), start.isValid());
    if (year) {
        QCOMPARE(year->start, start);
        QCOMPARE(year->end, end);
    }
}

QTEST_GUILESS_MAIN(TestGainsCalculation)
#include "tst_gains_calculation.moc"
