// The average-cost walk: what a share's history makes of its holding, costs
// and sales, the summary line left in the notes when a holding is sold out,
// the stored figures, and the Debug menu's update of every share.

#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "portfolio/ShareStatus.h"

#include <QTest>

namespace {

// Lines in the notes are separated by carriage return and line feed.
const QString kCrLf = QStringLiteral("\r\n");

// The figures of every sale, three to a sale: average cost, cost, profit.
QList<double> flatten(const std::vector<SaleFigures>& sales)
{
    // Three figures for each sale, in order, so a whole list of sales compares with the row's list
    // in one check.
    QList<double> figures;
    for (const SaleFigures& s : sales)
        figures << s.averageCost << s.cost << s.profit;
    return figures;
}

// Every field of the share's stored row by name; the map is empty when no row has the id.
QVariantMap storedShare(ClubDatabase& db, int id)
{
    Table shares(db, QStringLiteral("Shares"));
    QVariantMap fields;
    if (shares.findKey({id}))
        for (const FieldDef& f : shares.def().fields)
            fields.insert(f.name, shares.value(f.name));
    return fields;
}

QString logText()
{
    // The whole error log as text, for checking which lines were written and in what order.
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

}  // namespace

class TestShareStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk_data();
    void walk();
    void summaryLine_data();
    void summaryLine();
    void storedFigures();
    void sellingOutTwiceKeepsOneSummaryLine();
    void lastPurchaseDateNeedsAPurchase();
    void updateAllShares();
    void updateAllSharesStopsAtAFailure();
};

// Each history is a list of rows such as P 1000 2500; the row names show P as a purchase, S a
// sale, D a dividend, C a split or consolidation, B a bonus issue and R a rights issue.
void TestShareStatus::walk_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<double>("price");
    QTest::addColumn<qint64>("held");
    QTest::addColumn<double>("totalCost");
    QTest::addColumn<double>("averageCost");
    QTest::addColumn<double>("valueNow");
    QTest::addColumn<double>("gain");
    QTest::addColumn<QList<double>>("sales");

    const QString bought = QStringLiteral("P 1000 2500; P 500 1500");
    // 4,000 paid for 1,500 shares gives an average of 266.6667 pence; with a price of 0 the gain
    // is 0 − 4,000.
    QTest::newRow("two purchases") << bought << 0.0 << 1500LL << 4000.0 << 266.6667 << 0.0 << -4000.0
                                   << QList<double>{};
    // The sale is costed at the average before it; the price now is rounded
    // to pence before it values the holding.
    QTest::newRow("part sold") << bought + "; S 600 2000" << 300.004 << 900LL << 2400.0 << 266.6667 << 2700.0
                               << 300.0 << QList<double>{266.6667, 1600.00, 400.00};
    // 900 held at 2,400 are worth 2,700 at 300p, a gain of 300; selling them for 2,700 costs 2,400
    // and makes 300, and with nothing left every total is 0.
    QTest::newRow("sold out") << bought + "; S 600 2000; S 900 2700" << 300.0 << 0LL << 0.0 << 0.0 << 0.0 << 0.0
                              << QList<double>{266.6667, 1600.00, 400.00, 266.6667, 2400.00, 300.00};
    // With no average yet, the sale carries no cost and all 500 is profit; 2,500 over 900 held
    // gives 277.7778.
    QTest::newRow("sale before any purchase") << "S 100 500; P 1000 2500" << 0.0 << 900LL << 2500.0 << 277.7778
                                              << 0.0 << -2500.0 << QList<double>{0, 0, 500.00};
    // With nothing held the whole cost stays and the holding goes negative.
    QTest::newRow("sale with nothing held keeps the cost")
        << "P 1000 2500; C -1000; S 100 50" << 0.0 << -100LL << 2500.0 << -2500.0 << 0.0 << -2500.0
        << QList<double>{0, 0, 50.00};
    // Half of 1,000 at 250p costs 1,250, so the sale at 1,500 makes 250.
    QTest::newRow("dividends are skipped") << "P 1000 2500; D 100 10; S 500 1500; D 50 5" << 0.0 << 500LL << 1250.0
                                           << 250.0 << 0.0 << -1250.0 << QList<double>{250.0, 1250.00, 250.00};
    // One share sold of three keeps two thirds of the cost, not all of it;
    // the sale keeps the average before it, not the re-rounded one after.
    QTest::newRow("fraction of a holding") << "P 3 10; S 1 5" << 0.0 << 2LL << 6.6667 << 333.335 << 0.0 << -6.67
                                           << QList<double>{333.3333, 3.33, 1.67};
    // The split adds 1,000 shares for no cost, halving the average from 250 to 125.
    QTest::newRow("split spreads the cost") << "P 1000 2500; C 1000" << 0.0 << 2000LL << 2500.0 << 125.0 << 0.0
                                            << -2500.0 << QList<double>{};
    // 2,500 over the 333 left gives 750.7508 pence.
    QTest::newRow("consolidation") << "P 1000 2500; C -667" << 0.0 << 333LL << 2500.0 << 750.7508 << 0.0 << -2500.0
                                   << QList<double>{};
    // 2,500 over 1,251 shares gives 199.8401.
    QTest::newRow("bonus issue") << "P 1001 2500; B 250" << 0.0 << 1251LL << 2500.0 << 199.8401 << 0.0 << -2500.0
                                 << QList<double>{};
    // The rights issue adds 250 shares and 300 of cost: 2,800 over 1,250 gives 224.
    QTest::newRow("rights issue costs like a purchase")
        << "P 1000 2500; R 250 300 120" << 0.0 << 1250LL << 2800.0 << 224.0 << 0.0 << -2800.0 << QList<double>{};
    // A sale after a reorganisation is costed at the average the
    // reorganisation left, and takes its share of the same total cost.
    QTest::newRow("sale after a split") << "P 1000 2500; C 1000; S 500 700" << 0.0 << 1500LL << 1875.0 << 125.0
                                        << 0.0 << -1875.0 << QList<double>{125.0, 625.00, 75.00};
    // 400 at 250p cost 1,000 and make 200; the 600 left keep 1,500, which the consolidation to 200
    // spreads at 750.
    QTest::newRow("consolidation after a sale") << "P 1000 2500; S 400 1200; C -400" << 0.0 << 200LL << 1500.0
                                                << 750.0 << 0.0 << -1500.0 << QList<double>{250.0, 1000.00, 200.00};
    // The rights row here gives no price, yet still adds its 300 of cost: 2,800 over 1,500 gives
    // 186.6667.
    QTest::newRow("bonus then rights") << "P 1000 2500; B 250; R 250 300" << 0.0 << 1500LL << 2800.0 << 186.6667
                                       << 0.0 << -2800.0 << QList<double>{};
    // A consolidation to nothing keeps the cost, with no average to spread it on.
    QTest::newRow("consolidated away") << "P 1000 2500; C -1000" << 100.0 << 0LL << 2500.0 << 0.0 << 0.0
                                       << -2500.0 << QList<double>{};
    // A rights issue with nothing before it starts the holding; 2,000 over 1,000 is 200, and at
    // 200p the gain is 0.
    QTest::newRow("rights issue as the first row") << "R 250 300; P 750 1700" << 200.0 << 1000LL << 2000.0 << 200.0
                                                   << 2000.0 << 0.0 << QList<double>{};
    // Selling all 1,500 for 4,500 costs 4,000 and makes 500; the later purchase starts a fresh
    // average of 300.
    QTest::newRow("sold out then bought again")
        << bought + "; S 1500 4500; P 100 300" << 0.0 << 100LL << 300.0 << 300.0 << 0.0 << -300.0
        << QList<double>{266.6667, 4000.00, 500.00};
}

void TestShareStatus::walk()
{
    QFETCH(QString, history);
    QFETCH(double, price);
    std::vector<SaleFigures> sales;
    // The sale figures come back through the pointer, one entry for each sale in history order.
    const ShareStatus status = usrWalkShareHistory(parseHistory(history), price, &sales);
    QTEST(status.held, "held");
    QTEST(status.totalCost, "totalCost");
    QTEST(status.averageCost, "averageCost");
    QTEST(status.valueNow, "valueNow");
    QTEST(status.gain, "gain");
    QTEST(flatten(sales), "sales");
}

void TestShareStatus::summaryLine_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("expected");
    // From the sold-out history: 4,000 paid, 2,000 + 2,700 received, 700 gained.
    const QString line = QStringLiteral("Tot. Cost = 4000.00 Return = 4700.00 Bal. = 700.00");
    QTest::newRow("no notes") << QString() << line;
    QTest::newRow("notes kept below") << "Bought on a tip" << line + kCrLf + "Bought on a tip";
    QTest::newRow("earlier summary replaced")
        << "Tot. Cost = 10.00 Return = 12.00 Bal. = 2.00\r\nBought on a tip" << line + kCrLf + "Bought on a tip";
    // A note that was only a summary line becomes just the new line, with no empty line after it.
    QTest::newRow("earlier summary alone") << "Tot. Cost = 10.00 Return = 12.00 Bal. = 2.00" << line;
    // Only a first line that holds all three pieces is a summary line.
    QTest::newRow("summary lower down kept")
        << "Bought on a tip\r\nTot. Cost = 10.00 Return = 12.00 Bal. = 2.00"
        << line + kCrLf + "Bought on a tip\r\nTot. Cost = 10.00 Return = 12.00 Bal. = 2.00";
    // Part of a summary line on the first line is not enough to replace it.
    QTest::newRow("partial line kept") << "Tot. Cost = 10.00 and rising" << line + kCrLf + "Tot. Cost = 10.00 and rising";
}

void TestShareStatus::summaryLine()
{
    QFETCH(QString, notes);
    const ShareStatus status =
        usrWalkShareHistory(parseHistory(QStringLiteral("P 1000 2500; P 500 1500; S 600 2000; S 900 2700")), 0);
    QTEST(usrNotesWithSummary(notes, status), "expected");
}

void TestShareStatus::storedFigures()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"), 300);
    addShare(db, 2, QStringLiteral("Brill"), 120);
    // The ids come back in the order of the rows, so the third is the sale.
    const QList<qint64> ids = addHistory(db, 1, QStringLiteral("P 1000 2500; P 500 1500; S 600 2000"));
    addHistory(db, 2, QStringLiteral("P 10 20"));

    usrUpdateShareStatus(db, 1);

    const QVariantMap acme = storedShare(db, 1);
    QCOMPARE(acme.value("SHR_TOT_NUM_HELD").toLongLong(), 900);
    QCOMPARE(acme.value("SHR_TOT_COST").toDouble(), 2400.0);
    QCOMPARE(acme.value("SHR_AVERAGE_COST").toDouble(), 266.6667);
    QCOMPARE(acme.value("SHR_TOT_CURRENT_VALUE").toDouble(), 2700.0);
    QCOMPARE(acme.value("SHR_PROFIT_TO_DATE").toDouble(), 300.0);
    QCOMPARE(acme.value("SHR_DATE_LAST_BOUGHT").toDate(), QDate(2024, 1, 2));
    // Shares still held get no summary line in their notes.
    QVERIFY(acme.value("SHR_NOTES").isNull());

    Table history(db, QStringLiteral("ShrHist"));
    // The sale's figures are written back onto its own history row.
    history.setFilter(Field("SHH_UNIQUE_ID") == ids[2]);
    QVERIFY(history.first());
    QCOMPARE(history.asFloat("SHH_SALE_AV_COST"), 266.6667);
    QCOMPARE(history.asFloat("SHH_SALE_TOT_COST"), 1600.0);
    QCOMPARE(history.asFloat("SHH_PROFIT_AT_TIME"), 400.0);

    // Only the share asked for is touched.
    QVERIFY(storedShare(db, 2).value("SHR_TOT_NUM_HELD").isNull());
}

void TestShareStatus::sellingOutTwiceKeepsOneSummaryLine()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    // The share starts with a note, which must stay below the summary line.
    addShare(db, 1, QStringLiteral("Acme"), 300, QStringLiteral("Bought on a tip"));
    addHistory(db, 1, QStringLiteral("P 1000 2500; P 500 1500; S 600 2000; S 900 2700"));
    usrUpdateShareStatus(db, 1);

    QVariantMap acme = storedShare(db, 1);
    QCOMPARE(acme.value("SHR_TOT_NUM_HELD").toLongLong(), 0);
    // A sold-out share has these fields emptied rather than set to 0.
    for (const char* cleared : {"SHR_TOT_COST", "SHR_AVERAGE_COST", "SHR_TOT_CURRENT_VALUE", "SHR_CURRENT_VALUE",
                                "SHR_PROFIT_TO_DATE"})
        QVERIFY2(acme.value(cleared).isNull(), cleared);
    QCOMPARE(acme.value("SHR_NOTES").toString(),
             "Tot. Cost = 4000.00 Return = 4700.00 Bal. = 700.00" + kCrLf + "Bought on a tip");

    // Bought and sold out again: the line is brought up to date, not repeated.
    addHistory(db, 1, QStringLiteral("2024-02-01 P 100 300; 2024-02-02 S 100 400"));
    usrUpdateShareStatus(db, 1);
    acme = storedShare(db, 1);
    QCOMPARE(acme.value("SHR_NOTES").toString(),
             "Tot. Cost = 4300.00 Return = 5100.00 Bal. = 800.00" + kCrLf + "Bought on a tip");
    QCOMPARE(acme.value("SHR_DATE_LAST_BOUGHT").toDate(), QDate(2024, 2, 1));
}

void TestShareStatus::lastPurchaseDateNeedsAPurchase()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    {
        // Scoped so this table is gone before the update opens the share again.
        Table shares(db, QStringLiteral("Shares"));
        QVERIFY(shares.findKey({1}));
        shares.edit();
        shares.setValue("SHR_DATE_LAST_BOUGHT", QDate(2001, 5, 5));
        shares.post();
    }
    // No purchase in the history, so the stored last-purchase date must stay; the bonus issue
    // alone gives 100 held.
    addHistory(db, 1, QStringLiteral("D 12 1; B 100"));
    usrUpdateShareStatus(db, 1);
    const QVariantMap acme = storedShare(db, 1);
    QCOMPARE(acme.value("SHR_DATE_LAST_BOUGHT").toDate(), QDate(2001, 5, 5));
    QCOMPARE(acme.value("SHR_TOT_NUM_HELD").toLongLong(), 100);
}

void TestShareStatus::updateAllShares()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Brill"), 50);
    addShare(db, 2, QStringLiteral("Acme"), 300);
    addHistory(db, 1, QStringLiteral("P 200 80"));
    addHistory(db, 2, QStringLiteral("P 1000 2500; P 500 1500; S 600 2000"));

    // Walks every share and stores its figures, not just one.
    usrUpdateSharesAfterImport(db);

    QVERIFY(messages.entries().isEmpty());
    QCOMPARE(storedShare(db, 1).value("SHR_TOT_NUM_HELD").toLongLong(), 200);
    // 80 paid for 200 shares is 40 pence each.
    QCOMPARE(storedShare(db, 1).value("SHR_AVERAGE_COST").toDouble(), 40.0);
    QCOMPARE(storedShare(db, 2).value("SHR_TOT_COST").toDouble(), 2400.0);
    const QString log = logText();
    const qsizetype start = log.indexOf(QStringLiteral(" : Starting to update status of all assets.\r\n"));
    // The start line is found after some leading text, so its place is above zero.
    QVERIFY(start > 0);
    QVERIFY(log.indexOf(QStringLiteral(" : Finished updating status of all assets.\r\n")) > start);
}

void TestShareStatus::updateAllSharesStopsAtAFailure()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    // In name order Acme comes first, then Brill, then Crane.
    addShare(db, 3, QStringLiteral("Crane"), 10);
    addShare(db, 1, QStringLiteral("Acme"), 10);
    addShare(db, 2, QStringLiteral("Brill"), 10);
    for (int id : {1, 2, 3})
        addHistory(db, id, QStringLiteral("P 100 50"));
    // From here every UPDATE on ShrHist fails, so only a walk that writes sale figures back is
    // hit.
    failWrites(db, QStringLiteral("ShrHist"), QStringLiteral("UPDATE"));
    // Acme and Crane have no sale, so only Brill's walk needs the write that fails.
    addHistory(db, 2, QStringLiteral("S 10 9"));  // Brill's sale cannot be costed

    usrUpdateSharesAfterImport(db);

    // Exactly one warning: the run stops at the first failure instead of warning once for each
    // share.
    QCOMPARE(messages.texts(QStringLiteral("warning")).size(), 1);
    QVERIFY(messages.texts(QStringLiteral("warning")).first().startsWith(
        QStringLiteral("Error while updating Asset status - ")));
    QCOMPARE(storedShare(db, 1).value("SHR_TOT_NUM_HELD").toLongLong(), 100);  // done before the failure
    QVERIFY(storedShare(db, 2).value("SHR_TOT_NUM_HELD").isNull());            // its own changes undone
    QVERIFY(storedShare(db, 3).value("SHR_TOT_NUM_HELD").isNull());            // never reached
    const QString log = logText();
    // The failure is logged under the routine's name, and the finished line is still written after
    // it.
    QVERIFY(log.contains(QStringLiteral(" : usrUpdateSharesAfterImport - ")));
    QVERIFY(log.indexOf(QStringLiteral("Finished updating status of all assets.")) > log.indexOf(
                QStringLiteral("usrUpdateSharesAfterImport - ")));
}

QTEST_GUILESS_MAIN(TestShareStatus)
#include "tst_share_status.moc"
