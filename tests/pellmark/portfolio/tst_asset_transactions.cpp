// The asset register's operations: new assets and their ids, purchases,
// sales and dividends with their dealing entries, the 1982 rebase value,
// changing and deleting a transaction with its entry, deleting an asset, and
// what a failure leaves behind.

#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "ledgers/LedgerPostings.h"
#include "portfolio/AssetTransactions.h"
#include "portfolio/ShareStatus.h"

#include <QTest>

#include <map>

using Answer = Messenger::Answer;

namespace {

// Used both for an edit and for a deletion whose entry cannot be matched by title and amount.
const QString kNotFound = QStringLiteral(
    "Unable to update Dealing Account, ledger entry not found.\r\nIf you have an entry for this transaction, please "
    "update it manually.");

// One dealing entry as "type title date amount column-amount".
QStringList dealingEntries(ClubDatabase& db)
{
    Table dealing(db, QStringLiteral("HkpAcct"));
    QStringList entries;
    // first() and next() return false at the end, so an empty ledger gives an empty list.
    for (bool ok = dealing.first(); ok; ok = dealing.next()) {
        QString column;
        // Only the non-null columns are appended, so each entry shows which column carries its
        // amount, e.g. " HKP_EXP_PURCHASE=3752.67".
        for (const char* c : {"HKP_INC_SALE", "HKP_INC_DIVIDEND", "HKP_EXP_PURCHASE"})
            if (!dealing.isNull(c))
                column += QStringLiteral(" %1=%2").arg(QLatin1String(c)).arg(dealing.asFloat(c));
        // The first arg() fills %1 to %3, and the next two fill the amount and the column text.
        // The column text begins with a space, which is why %4%5 has no space between them.
        entries << QStringLiteral("%1 %2 %3 %4%5")
                       .arg(dealing.asString("HKP_TYPE"), dealing.asString("HKP_TITLE"),
                            dealing.asDate("HKP_DATE").toString(Qt::ISODate))
                       .arg(dealing.asFloat("HKP_AMOUNT"))
                       .arg(column);
    }
    return entries;
}

std::vector<ShareTransaction> historyOf(ClubDatabase& db, int shareId)
{
    return usrReadShareHistory(db, shareId);
}

QVariant shareField(ClubDatabase& db, int id, const char* field)
{
    Table shares(db, QStringLiteral("Shares"));
    // A missing share gives a null QVariant, which newAsset tells apart from a stored zero.
    return shares.findKey({id}) ? shares.value(field) : QVariant();
}

QList<int> shareIds(ClubDatabase& db)
{
    Table shares(db, QStringLiteral("Shares"));
    QList<int> ids;
    for (bool ok = shares.first(); ok; ok = shares.next())
        ids << static_cast<int>(shares.asInt("SHR_ID"));
    return ids;
}

void post(ClubDatabase& db, LedgerEntryKind kind, const QString& title, const QDate& date, double amount)
{
    // Puts a dealing entry in place before the operation under test, as if it had been posted
    // earlier.
    usrAccountingLedgerEntry(db, kind, kind, title, date, QDate(), QString(), amount, 0, false, false);
}

QString logText()
{
    // The whole error log is read, so the tests can look for the name of the routine that failed.
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

}  // namespace

class TestAssetTransactions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newAsset_data();
    void newAsset();
    void newAssetDropsLeftoverRebase();
    void recordings_data();
    void recordings();
    void rebaseByPurchaseDate_data();
    void rebaseByPurchaseDate();
    void failedPurchaseLeavesTheShare();
    void holdingsTheTablesCannotKeep();
    void valuesForEdit_data();
    void valuesForEdit();
    void editMovesTheDealingEntry_data();
    void editMovesTheDealingEntry();
    void editingADateReordersTheWalk();
    void deleteTransaction_data();
    void deleteTransaction();
    void deleteTransactionIsAllOrNothing();
    void deleteAsset_data();
    void deleteAsset();
    void deleteAssetIsAllOrNothing();
};

void TestAssetTransactions::newAsset_data()
{
    QTest::addColumn<QStringList>("existing");  // "id name"
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expectedId");  // 0: refused
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("first share") << QStringList{} << "Acme" << 1 << QStringList{};
    // The next id is one past the largest, 7 + 1 = 8, even with gaps below it.
    QTest::newRow("largest id + 1") << QStringList{"1 Acme", "7 Brill", "3 Crane"} << "Dart" << 8 << QStringList{};
    QTest::newRow("duplicate name") << QStringList{"1 Acme"} << "Acme" << 0
                                    << QStringList{"Asset name 'Acme' already in use.\r\nCannot create duplicate."};
    // Names that differ only in letter case could not be told apart in the
    // dealing ledger: the name is taken.
    QTest::newRow("other case") << QStringList{"1 Acme"} << "ACME" << 0
                                << QStringList{"Asset name 'Acme' already in use.\r\nCannot create duplicate."};
}

void TestAssetTransactions::newAsset()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(int, expectedId);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    for (const QString& share : existing)
        addShare(db, share.section(' ', 0, 0).toInt(), share.section(' ', 1));

    const std::optional<int> id = usrCreateAsset(db, name);

    QTEST(messages.texts(), "messages");
    QCOMPARE(id.value_or(0), expectedId);
    // The table grows by one only when the asset is accepted.
    QCOMPARE(shareIds(db).size(), existing.size() + (expectedId ? 1 : 0));
    if (!expectedId)
        return;
    QCOMPARE(shareField(db, expectedId, "SHR_NAME").toString(), name);
    // Each figure of a new asset must be stored as zero, not left null.
    for (const char* zero : {"SHR_TOT_NUM_HELD", "SHR_AVERAGE_COST", "SHR_TOT_COST", "SHR_CURRENT_VALUE",
                             "SHR_TOT_CURRENT_VALUE", "SHR_PROFIT_TO_DATE"}) {
        const QVariant value = shareField(db, expectedId, zero);
        QVERIFY2(!value.isNull() && value.toDouble() == 0, zero);
    }
}

void TestAssetTransactions::newAssetDropsLeftoverRebase()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // Share 2 was deleted; its rebase value stayed in the settings file.
    appRebaseWrite(2, 95.5);
    appRebaseWrite(1, 40);

    // Id 2 is handed out again because the largest existing id is 1. Its leftover rebase value is
    // cleared, while share 1's value of 40 stays.
    QCOMPARE(usrCreateAsset(db, QStringLiteral("Brill")).value_or(0), 2);
    QCOMPARE(appRebaseRead(2), 0.0);
    QCOMPARE(appRebaseRead(1), 40.0);
}

void TestAssetTransactions::recordings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ledger");
    QTest::addColumn<QString>("row");       // what the history row keeps
    QTest::addColumn<QStringList>("dealing");
    QTest::addColumn<qint64>("held");
    // The mode is carried as an int in the data table and cast back in recordings.
    const auto mode = [](AssetTransMode m) { return int(m); };
    // Every figure is rounded to 2 places before it is stored or posted.
    QTest::newRow("purchase posted") << mode(AssetTransMode::Purchase) << true << "P bought 1500 at 250.12 cost 3752.67"
                                     << QStringList{"EP Acme 2024-03-01 3752.67 HKP_EXP_PURCHASE=3752.67"} << 2500LL;
    QTest::newRow("purchase not posted") << mode(AssetTransMode::Purchase) << false
                                         << "P bought 1500 at 250.12 cost 3752.67" << QStringList{} << 2500LL;
    // A sale of 600 from 1000 leaves 400.
    QTest::newRow("sale posted") << mode(AssetTransMode::Sale) << true << "S sold 600 at 250.12 return 3752.67"
                                 << QStringList{"IS Acme 2024-03-01 3752.67 HKP_INC_SALE=3752.67"} << 400LL;
    QTest::newRow("sale not posted") << mode(AssetTransMode::Sale) << false << "S sold 600 at 250.12 return 3752.67"
                                     << QStringList{} << 400LL;
    // A dividend posts its amount without the tax credit.
    QTest::newRow("dividend posted") << mode(AssetTransMode::Dividend) << true << "D dividend 3752.67 credit 250.12"
                                     << QStringList{"ID Acme 2024-03-01 3752.67 HKP_INC_DIVIDEND=3752.67"} << 0LL;
    QTest::newRow("dividend not posted") << mode(AssetTransMode::Dividend) << false
                                         << "D dividend 3752.67 credit 250.12" << QStringList{} << 0LL;
}

void TestAssetTransactions::recordings()
{
    QFETCH(int, mode);
    QFETCH(bool, ledger);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"), 300);
    // Only the history is written, so SHR_TOT_NUM_HELD keeps its default until a purchase or sale
    // works the status out.
    addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500"));
    // The status is not yet worked out: a purchase or sale works it out, a
    // dividend leaves every share field as it was.

    const qint64 number = AssetTransMode(mode) == AssetTransMode::Sale ? 600 : 1500;
    const AssetTransValues values =
        AssetTransMode(mode) == AssetTransMode::Dividend
            ? enteredDividend(1, QStringLiteral("Acme"), 3752.666, 250.1249, QDate(2024, 3, 1), ledger)
            : entered(1, QStringLiteral("Acme"), number, 250.1249, 3752.666, QDate(2024, 3, 1), ledger);
    switch (AssetTransMode(mode)) {
    case AssetTransMode::Purchase:
        usrRecordPurchase(db, values);
        break;
    case AssetTransMode::Sale:
        usrRecordSale(db, values);
        break;
    default:
        usrRecordDividend(db, values);
        break;
    }

    QVERIFY(messages.entries().isEmpty());
    const std::vector<ShareTransaction> history = historyOf(db, 1);
    // The test relies on the new 2024-03-01 row coming after the 2024-01-10 purchase.
    QCOMPARE(history.size(), size_t(2));
    const ShareTransaction& row = history.back();
    QCOMPARE(row.shareName, QStringLiteral("Acme"));
    QCOMPARE(row.date, QDate(2024, 3, 1));
    QString kept;
    if (row.type == "P")
        kept = QStringLiteral("P bought %1 at %2 cost %3").arg(row.numBought).arg(row.shareCost).arg(row.totCost);
    else if (row.type == "S")
        kept = QStringLiteral("S sold %1 at %2 return %3").arg(row.numSold).arg(row.salePrice).arg(row.saleAmount);
    else
        kept = QStringLiteral("D dividend %1 credit %2").arg(row.dividend).arg(row.taxCredit);
    QTEST(kept, "row");
    QTEST(dealingEntries(db), "dealing");
    QTEST(shareField(db, 1, "SHR_TOT_NUM_HELD").toLongLong(), "held");
}

void TestAssetTransactions::rebaseByPurchaseDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("stored");
    // A rebase value is kept for a purchase dated up to 5 April 1982; one day later it is dropped
    // and reads back as 0.
    QTest::newRow("5 April 1982") << QDate(1982, 4, 5) << 87.5;
    QTest::newRow("6 April 1982") << QDate(1982, 4, 6) << 0.0;
}

void TestAssetTransactions::rebaseByPurchaseDate()
{
    QFETCH(QDate, date);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 4, QStringLiteral("Acme"));
    // ledger is false, so only the rebase side data is affected.
    AssetTransValues values = entered(4, QStringLiteral("Acme"), 100, 80, 80, date, false);
    values.rebase = 87.5;
    usrRecordPurchase(db, values);
    QTEST(appRebaseRead(4), "stored");
}

void TestAssetTransactions::failedPurchaseLeavesTheShare()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // Shares from a bonus issue only: the status leaves the last purchase
    // date as it finds it.
    addHistory(db, 1, QStringLiteral("2020-06-01 B 100"));
    {
        Table shares(db, QStringLiteral("Shares"));
        QVERIFY(shares.findKey({1}));
        shares.edit();
        shares.setValue("SHR_DATE_LAST_BOUGHT", QDate(2020, 6, 1));
        shares.post();
    }
    // Every insert into ShrHist now aborts with "disk I/O error".
    failWrites(db, QStringLiteral("ShrHist"), QStringLiteral("INSERT"));

    // A 1981 date with a rebase value and the default ledger flag would, on success, store a
    // rebase value and a dealing entry; the checks below show neither is left.
    AssetTransValues values = entered(1, QStringLiteral("Acme"), 500, 100, 500, QDate(1981, 1, 1));
    values.rebase = 50;
    usrRecordPurchase(db, values);

    const QStringList shown = messages.texts(QStringLiteral("information"));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith(QStringLiteral("Error recording purchase - ")));
    QVERIFY(shown.first().contains(QStringLiteral("disk I/O error")));
    QVERIFY(logText().contains(QStringLiteral(" : TfrmAssets.usrAssetAddTo ")));
    // No date, rebase value or dealing entry for a purchase that is not on
    // record; the status is still worked out from the history there is.
    QCOMPARE(historyOf(db, 1).size(), size_t(1));
    QCOMPARE(shareField(db, 1, "SHR_DATE_LAST_BOUGHT").toDate(), QDate(2020, 6, 1));
    QCOMPARE(appRebaseRead(1), 0.0);
    QVERIFY(dealingEntries(db).isEmpty());
    // The 100 held comes from the bonus row alone.
    QCOMPARE(shareField(db, 1, "SHR_TOT_NUM_HELD").toLongLong(), 100);
}

void TestAssetTransactions::holdingsTheTablesCannotKeep()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // A share count beyond 32 bits is refused with the purchase.
    usrRecordPurchase(db, entered(1, QStringLiteral("Acme"), 5000000000000000000LL, 1, 1000, QDate(2024, 1, 2), false));
    // The message gives the 32-bit range the field can hold.
    QCOMPARE(messages.texts(QStringLiteral("information")),
             QStringList{QStringLiteral("Error recording purchase - Field \"SHH_NUM_BOUGHT\" cannot hold "
                                        "\"5000000000000000000\": outside -2147483648 to 2147483647.")});
    QVERIFY(historyOf(db, 1).empty());
    QCOMPARE(shareField(db, 1, "SHR_TOT_NUM_HELD").toLongLong(), 0);

    // Two purchases that each fit add up to a holding that does not: the
    // status is refused whole and the holding stays what it was.
    messages.clear();
    // 2,000,000,000 fits under 2,147,483,647, but a second purchase would bring the holding to
    // 4,000,000,000.
    usrRecordPurchase(db, entered(1, QStringLiteral("Acme"), 2000000000, 1, 1000, QDate(2024, 1, 2), false));
    QCOMPARE(shareField(db, 1, "SHR_TOT_NUM_HELD").toLongLong(), 2000000000);
    // This refusal is thrown as a PellError out of usrRecordPurchase rather than shown, which is
    // why the messenger stays empty below.
    QVERIFY_THROWS_EXCEPTION(
        PellError, usrRecordPurchase(db, entered(1, QStringLiteral("Acme"), 2000000000, 1, 1000, QDate(2024, 1, 3), false)));
    QCOMPARE(shareField(db, 1, "SHR_TOT_NUM_HELD").toLongLong(), 2000000000);
    QVERIFY(messages.entries().isEmpty());
}

void TestAssetTransactions::valuesForEdit_data()
{
    QTest::addColumn<QString>("row");
    // number, share price (p), amount (pounds), tax credit (pounds), holding,
    // rebase (p), ratio
    QTest::addColumn<QString>("expected");
    // The purchase's price, 79.5, comes from its third figure. Only this 1981 row shows the 62.25
    // rebase; the other rows are 2024 non-purchases and show 0. Every row but the split shows the
    // ratio as 1/1.
    QTest::newRow("purchase") << "1981-02-02 P 100 80 79.5" << "100 79.5 80 0 0 62.25 1/1";
    QTest::newRow("sale") << "S 40 30 75.25" << "40 75.25 30 0 1000 0 1/1";
    QTest::newRow("dividend") << "D 12.5 1.25" << "0 0 12.5 1.25 0 0 1/1";
    // A reorganisation's holding is what was held before its date, without it.
    QTest::newRow("split") << "C 1000" << "1000 0 0 0 1000 0 2/1";
}

void TestAssetTransactions::valuesForEdit()
{
    QFETCH(QString, row);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // This 1980 purchase of 1000 gives the holding the later rows see before their dates.
    addHistory(db, 1, QStringLiteral("1980-01-01 P 1000 500"));
    // Undated rows here get 1 January 2024 from parseHistory.
    const qint64 id = addHistory(db, 1, row).first();
    usrUpdateShareStatus(db, 1);
    appRebaseWrite(1, 62.25);
    // A 2/1 ratio is written for every row, so the expected strings show that only the split reads
    // it.
    appRatioWrite(QString::number(id), 2, 1);

    const AssetTransValues v = usrValuesForEdit(db, *usrFindShareTransaction(db, id));
    QCOMPARE(v.transactionId, id);
    QCOMPARE(v.shareName, QStringLiteral("Acme"));
    QTEST(QStringLiteral("%1 %2 %3 %4 %5 %6 %7/%8")
              .arg(v.number)
              .arg(v.sharePricePence)
              .arg(v.amountPounds)
              .arg(v.taxCreditPounds)
              .arg(v.holding)
              .arg(v.rebase)
              .arg(v.ratioMultiplier)
              .arg(v.ratioDivisor),
          "expected");
}

void TestAssetTransactions::editMovesTheDealingEntry_data()
{
    QTest::addColumn<QString>("posted");  // the entry as the ledger holds it: "title amount"
    QTest::addColumn<bool>("ledger");
    QTest::addColumn<QStringList>("dealing");
    QTest::addColumn<QStringList>("messages");
    // The moved entry takes the new date and the rounded amount: 2600.499 becomes 2600.5.
    QTest::newRow("moved") << "Acme 2500" << true
                           << QStringList{"EP Acme 2024-02-20 2600.5 HKP_EXP_PURCHASE=2600.5"} << QStringList{};
    QTest::newRow("box not ticked") << "Acme 2500" << false
                                    << QStringList{"EP Acme 2024-01-10 2500 HKP_EXP_PURCHASE=2500"} << QStringList{};
    // Retitled by hand in the meantime: nothing is found, nothing changes.
    QTest::newRow("entry not found") << "Acme plc 2500" << true
                                     << QStringList{"EP Acme plc 2024-01-10 2500 HKP_EXP_PURCHASE=2500"}
                                     << QStringList{kNotFound};
}

void TestAssetTransactions::editMovesTheDealingEntry()
{
    QFETCH(QString, posted);
    QFETCH(bool, ledger);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    const qint64 id = addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500")).first();
    // section(' ', 0, -2) is everything before the last word, so titles with spaces such as "Acme
    // plc" work. section(' ', -1) is the amount.
    post(db, LedgerEntryKind::DealingPurchase, posted.section(' ', 0, -2), QDate(2024, 1, 10),
         posted.section(' ', -1).toDouble());

    const ShareTransaction old = *usrFindShareTransaction(db, id);
    AssetTransValues values = usrValuesForEdit(db, old);
    values.number = 1040;
    values.amountPounds = 2600.499;
    values.date = QDate(2024, 2, 20);
    values.ledger = ledger;
    // The edit still succeeds when the entry is not found; only the message tells of it.
    QVERIFY(usrEditTransaction(db, old, values));

    QTEST(messages.texts(), "messages");
    QTEST(dealingEntries(db), "dealing");
    const ShareTransaction now = *usrFindShareTransaction(db, id);
    QCOMPARE(now.numBought, 1040);
    QCOMPARE(now.totCost, 2600.5);
    QCOMPARE(now.date, QDate(2024, 2, 20));
    // The holding was never worked out before the edit, so 1040 shows that the edit works out the
    // status.
    QCOMPARE(shareField(db, 1, "SHR_TOT_NUM_HELD").toLongLong(), 1040);
}

void TestAssetTransactions::editingADateReordersTheWalk()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    const QList<qint64> ids =
        addHistory(db, 1, QStringLiteral("2024-01-01 P 1000 2500; 2024-03-01 S 500 1600; 2024-02-01 P 1000 3500"));
    usrUpdateShareStatus(db, 1);
    // The purchases cost 2500 + 3500 = 6000 for 2000 shares, 3.00 each, so the 500 sold cost 1500.
    QCOMPARE(usrFindShareTransaction(db, ids[1])->saleTotCost, 1500.0);  // at the average of both purchases

    // The second purchase moved after the sale: the sale is costed at the
    // first purchase alone.
    const ShareTransaction purchase = *usrFindShareTransaction(db, ids[2]);
    AssetTransValues values = usrValuesForEdit(db, purchase);
    values.date = QDate(2024, 4, 1);
    values.ledger = false;
    QVERIFY(usrEditTransaction(db, purchase, values));
    const ShareTransaction sale = *usrFindShareTransaction(db, ids[1]);
    // With only the first purchase before it, the average is 2500 / 1000 = 250p. The sale's cost
    // is 500 × 2.50 = 1250, and its profit is 1600 − 1250 = 350.
    QCOMPARE(sale.saleAvCost, 250.0);
    QCOMPARE(sale.saleTotCost, 1250.0);
    QCOMPARE(sale.profit, 350.0);
}

void TestAssetTransactions::deleteTransaction_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("entry");  // posted for the row: "type amount", or empty
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("rowDeleted");
    QTest::addColumn<int>("entriesLeft");  // the purchase's entry included
    QTest::addColumn<QStringList>("messages");
    const QString ask = QStringLiteral("Delete selected transaction ?");
    const QString askEntry = QStringLiteral("Delete corresponding Dealing Ledger entry ?");
    // On No, the entry question is never asked, and both the row and its entry stay.
    QTest::newRow("not confirmed") << "S 600 2000" << "IS 2000" << QList<Answer>{Answer::No} << false << 2
                                   << QStringList{ask};
    QTest::newRow("with its entry") << "S 600 2000" << "IS 2000" << QList<Answer>{Answer::Yes, Answer::Yes} << true
                                    << 1 << QStringList{ask, askEntry};
    QTest::newRow("entry kept") << "S 600 2000" << "IS 2000" << QList<Answer>{Answer::Yes, Answer::No} << true << 2
                                << QStringList{ask, askEntry};
    QTest::newRow("dividend with its entry") << "D 12.5 1.25" << "ID 12.5" << QList<Answer>{Answer::Yes, Answer::Yes}
                                             << true << 1 << QStringList{ask, askEntry};
    // A rights issue is matched against a purchase entry ("EP"), as a purchase is.
    QTest::newRow("rights issue with its entry") << "R 250 300" << "EP 300" << QList<Answer>{Answer::Yes, Answer::Yes}
                                                 << true << 1 << QStringList{ask, askEntry};
    // An entry of 1999 does not match the row's 2000, so no second question is asked and the entry
    // stays.
    QTest::newRow("entry of another amount") << "S 600 2000" << "IS 1999" << QList<Answer>{Answer::Yes} << true << 2
                                             << QStringList{ask, kNotFound};
    // A split has no dealing entry, so only the first question is asked.
    QTest::newRow("split moves no cash") << "C 1000" << "" << QList<Answer>{Answer::Yes} << true << 1
                                         << QStringList{ask};
}

void TestAssetTransactions::deleteTransaction()
{
    QFETCH(QString, row);
    QFETCH(QString, entry);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, rowDeleted);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500"));
    // The row is dated 2024-03-01 to match the date the entry is posted on below.
    const qint64 id = addHistory(db, 1, QStringLiteral("2024-03-01 ") + row).first();
    usrUpdateShareStatus(db, 1);
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), QDate(2024, 1, 10), 2500);
    const std::map<QString, LedgerEntryKind> kinds = {{QStringLiteral("IS"), LedgerEntryKind::DealingSale},
                                                 {QStringLiteral("ID"), LedgerEntryKind::DealingDividend},
                                                 {QStringLiteral("EP"), LedgerEntryKind::DealingPurchase}};
    if (!entry.isEmpty())
        post(db, kinds.at(entry.section(' ', 0, 0)), QStringLiteral("Acme"), QDate(2024, 3, 1),
             entry.section(' ', 1).toDouble());
    const qint64 heldBefore = shareField(db, 1, "SHR_TOT_NUM_HELD").toLongLong();
    // The answers are queued in order, and each question takes the next one.
    for (Answer a : answers)
        messages.answer({a});

    QCOMPARE(usrDeleteTransaction(db, *usrFindShareTransaction(db, id)), rowDeleted);

    QTEST(messages.texts(), "messages");
    QCOMPARE(historyOf(db, 1).size(), size_t(rowDeleted ? 1 : 2));
    QTEST(int(dealingEntries(db).size()), "entriesLeft");
    // The purchase's own entry is never removed, and it stays first in the ledger.
    QVERIFY(dealingEntries(db).first().startsWith(QStringLiteral("EP Acme 2024-01-10 2500")));
    // The status follows the history that is left.
    QCOMPARE(shareField(db, 1, "SHR_TOT_NUM_HELD").toLongLong(), rowDeleted ? 1000 : heldBefore);
}

void TestAssetTransactions::deleteTransactionIsAllOrNothing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    messages.answer({Messenger::Answer::Yes, Messenger::Answer::Yes});  // "Delete selected transaction ?" and its ledger entry
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    const qint64 id = addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500")).first();
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), QDate(2024, 1, 10), 2500);
    // Deleting from ShrHist now aborts, while the ledger can still be written.
    failWrites(db, QStringLiteral("ShrHist"), QStringLiteral("DELETE"));

    QVERIFY(!usrDeleteTransaction(db, *usrFindShareTransaction(db, id)));

    // The entry went first inside the transaction; the row could not follow,
    // so the entry is back.
    QCOMPARE(dealingEntries(db).size(), 1);
    QCOMPARE(historyOf(db, 1).size(), size_t(1));
    const QStringList warnings = messages.texts(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.first().startsWith(QStringLiteral("Unable to delete transaction - ")));
    // The log names the routine that failed.
    QVERIFY(logText().contains(QStringLiteral(" : TfrmAssets.usrDeleteHistory ")));
}

void TestAssetTransactions::deleteAsset_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("messages");
    const QString ask = QStringLiteral(
        "Delete share \"Acme\" and all associated transactions ?\r\n(No changes will be made to the Dealing Ledger.)");
    // 1000 bought and 1000 sold leave exactly zero, the only holding that may be deleted.
    QTest::newRow("sold out") << "P 1000 2500; D 10 1; S 1000 3000" << Answer::Yes << true << QStringList{ask};
    QTest::newRow("not confirmed") << "P 1000 2500; S 1000 3000" << Answer::No << false << QStringList{ask};
    // The Yes queued here goes unused: the holding check refuses before any question is asked.
    QTest::newRow("still held") << "P 1000 2500" << Answer::Yes << false
                                << QStringList{"Can only delete shares when the holding is zero."};
    // A holding of −10 is refused just as a positive one is.
    QTest::newRow("held below zero") << "S 10 30" << Answer::Yes << false
                                     << QStringList{"Can only delete shares when the holding is zero."};
}

void TestAssetTransactions::deleteAsset()
{
    QFETCH(QString, history);
    QFETCH(Answer, answer);
    QFETCH(bool, deleted);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    addShare(db, 2, QStringLiteral("Brill"));
    // The number of rows is kept to compare against when the share stays.
    const qint64 rows = addHistory(db, 1, history).size();
    // Brill's single row must survive the deletion of Acme.
    addHistory(db, 2, QStringLiteral("P 5 5"));
    usrUpdateShareStatus(db, 1);
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), QDate(2024, 1, 1), 2500);
    // A dealing entry and a rebase value are put in place to show they are left alone.
    appRebaseWrite(1, 20);
    messages.answer({answer});

    QCOMPARE(usrDeleteAsset(db, 1), deleted);

    QTEST(messages.texts(), "messages");
    QCOMPARE(shareIds(db), deleted ? QList<int>({2}) : QList<int>({1, 2}));
    QCOMPARE(qint64(historyOf(db, 1).size()), deleted ? 0 : rows);
    QCOMPARE(historyOf(db, 2).size(), size_t(1));
    // The ledger and the side data are never touched.
    QCOMPARE(dealingEntries(db).size(), 1);
    QCOMPARE(appRebaseRead(1), 20.0);
}

void TestAssetTransactions::deleteAssetIsAllOrNothing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    messages.answer({Messenger::Answer::Yes});  // "Delete share ... and all associated transactions ??"
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    addHistory(db, 1, QStringLiteral("P 1000 2500; S 1000 3000"));
    usrUpdateShareStatus(db, 1);
    // Deleting from Shares now aborts.
    failWrites(db, QStringLiteral("Shares"), QStringLiteral("DELETE"));

    QVERIFY(!usrDeleteAsset(db, 1));

    QCOMPARE(shareIds(db), QList<int>{1});
    // The history rows are still there after the share's deletion failed.
    QCOMPARE(historyOf(db, 1).size(), size_t(2));
    QCOMPARE(messages.texts(QStringLiteral("warning")), QStringList{"Failed to delete share \"Acme\"."});
    QVERIFY(logText().contains(QStringLiteral(" : TfrmAssets.usrAssetDelete ")));
}

// QTEST_GUILESS_MAIN suffices because no widgets are created.
QTEST_GUILESS_MAIN(TestAssetTransactions)
#include "tst_asset_transactions.moc"
