// Reorganisations without a window: the holding before a date, what a ratio
// makes of a holding, the ratio boxes' rules, the split, bonus and rights
// commands of the asset register with what they store, changing and deleting
// a reorganisation, and renaming a share or merging it into another, all or
// nothing.

#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "RecordingMessenger.h"
#include "Schema.h"
#include "Sqlite.h"
#include "SideData.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "ledgers/LedgerPostings.h"
#include "portfolio/AssetsRegister.h"
#include "portfolio/Reorganisations.h"
#include "portfolio/ShareRecord.h"
#include "portfolio/ShareStatus.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <map>

using Answer = Messenger::Answer;
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(RatioEntry)
Q_DECLARE_METATYPE(AssetTransMode)
Q_DECLARE_METATYPE(AssetTransValues)

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Reads the whole error log as UTF-8 so a test can look for the line that a failing command wrote
// to it.
QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

// Every share as "id name held cost average".
QStringList sharesStored(ClubDatabase& db)
{
    // The cost and average are printed with four decimals so that a share compares as exact text;
    // shares come out in the order the table's walk gives them.
    Table shares(db, QStringLiteral("Shares"));
    QStringList all;
    for (bool ok = shares.first(); ok; ok = shares.next())
        all << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(shares.asInt("SHR_ID"))
                   .arg(shares.asString("SHR_NAME"))
                   .arg(shares.asInt("SHR_TOT_NUM_HELD"))
                   .arg(shares.asFloat("SHR_TOT_COST"), 0, 'f', 4)
                   .arg(shares.asFloat("SHR_AVERAGE_COST"), 0, 'f', 4);
    return all;
}

// Every history row as "id share name type", in the order of the ids.
QStringList historyStored(ClubDatabase& db)
{
    Table history(db, QStringLiteral("ShrHist"));
    // Rows are gathered in a map keyed by the unique id, so the list comes out sorted by id
    // whatever order the table walk yields; two rows with one id would leave only the later.
    std::map<qint64, QString> rows;
    for (bool ok = history.first(); ok; ok = history.next())
        rows[history.asInt("SHH_UNIQUE_ID")] = QStringLiteral("%1 %2 %3 %4")
                                                  .arg(history.asInt("SHH_UNIQUE_ID"))
                                                  .arg(history.asInt("SHH_SHARE_ID"))
                                                  .arg(history.asString("SHH_SHR_NAME"), history.asString("SHH_TRANS_TYPE"));
    QStringList all;
    for (const auto& [id, text] : rows)
        all << text;
    return all;
}

// Every dealing entry as "type title amount".
QStringList dealingStored(ClubDatabase& db)
{
    // Amounts are printed with two decimals; entries come out in the table's walk order, which in
    // these tests matches the order they were posted.
    Table dealing(db, QStringLiteral("HkpAcct"));
    QStringList all;
    for (bool ok = dealing.first(); ok; ok = dealing.next())
        all << QStringLiteral("%1 %2 %3")
                   .arg(dealing.asString("HKP_TYPE"), dealing.asString("HKP_TITLE"))
                   .arg(dealing.asFloat("HKP_AMOUNT"), 0, 'f', 2);
    return all;
}

void post(ClubDatabase& db, LedgerEntryKind kind, const QString& title, const QDate& date, double amount)
{
    // Posts one entry of the given kind, passing kind twice, with the title and date given and the
    // remaining arguments left empty, zero or false.
    usrAccountingLedgerEntry(db, kind, kind, title, date, QDate(), QString(), amount, 0, false, false);
}

// Acme (1) bought twice and sold from, with its purchases in the dealing
// ledger; Brill (2) bought once, with its own entry.
void acmeAndBrill(ClubDatabase& db)
{
    addShare(db, 1, QStringLiteral("Acme"), 300);
    addShare(db, 2, QStringLiteral("Brill"), 100);
    // Acme ends at 1,000 + 500 - 600 = 900 shares: 1,500 bought for 4,000 average 266.6667p, so
    // the 600 sold take 1,600 and leave 2,400, the figures rename_data expects before any change.
    addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500; 2024-03-01 P 500 1500; 2024-04-01 S 600 2000"));
    addHistory(db, 2, QStringLiteral("2024-02-01 P 400 800"));
    // Posted in date order, so the dealing list reads Acme 2,500, Brill 800, Acme 1,500; the sale
    // gets no entry.
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), QDate(2024, 1, 10), 2500);
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Brill"), QDate(2024, 2, 1), 800);
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), QDate(2024, 3, 1), 1500);
    // Works each share's stored holding, cost and average out from the history just added, so
    // sharesStored has figures to compare.
    for (int id : {1, 2})
        usrUpdateShareStatus(db, id);
}

// Builds the dialog's answer. Number is the count stored on the row, which for a split or
// consolidation is the change in the holding: 1,000 shares 1 for 3 leave 333, so -667. First and
// second become the ratio's multiplier and divisor, and price and gross go in as pence per share
// and pounds in all, as 250 shares at 120 give 300.
AssetTransValues reorganisation(qint64 number, double first, double second, const QDate& date, double price = 0,
                                double gross = 0, bool ledger = false)
{
    AssetTransValues v = entered(0, {}, number, price, gross, date, ledger);
    v.ratioMultiplier = first;
    v.ratioDivisor = second;
    return v;
}

}  // namespace

// Each private slot is one test; a slot ending in _data fills the rows that QFETCH and QTEST read
// in the slot of the same name.
class TestReorganisations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sharesByRatio_data();
    void sharesByRatio();
    void ratioEntry_data();
    void ratioEntry();
    void holdingAtDate_data();
    void holdingAtDate();
    void recordReorganisation_data();
    void recordReorganisation();
    void failedRowWritesNothingElse();
    void rightsForAShareNoLongerSelected();
    void editAndDeleteAReorganisation();
    void editNotKeptWithoutItsRatio();
    void rename_data();
    void rename();
    void mergeIsAllOrNothing_data();
    void mergeIsAllOrNothing();
    void mergeKeepsTheTargetsRebase();
    void runawayMergeStops();
};

// The expected count is holding × first ÷ second cut towards zero: 1,001 × 3 ÷ 2 = 1,501.5 gives
// 1,501, and 1,000 × 1 ÷ 3 gives 333.
void TestReorganisations::sharesByRatio_data()
{
    QTest::addColumn<qint64>("holding");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("2 for 1") << 1000LL << 2.0 << 1.0 << 2000LL;
    QTest::newRow("1 for 3 drops the third") << 1000LL << 1.0 << 3.0 << 333LL;
    QTest::newRow("1 for 4 bonus on 1,001") << 1001LL << 1.0 << 4.0 << 250LL;
    QTest::newRow("a half is dropped, not rounded") << 1001LL << 3.0 << 2.0 << 1501LL;
    // 1,000 × 1,000,000 = 1,000,000,000, still exact as a qint64.
    QTest::newRow("1000000 for 1") << 1000LL << 1000000.0 << 1.0 << 1000000000LL;
    // Typed decimals that binary cannot hold land a hair under the whole
    // number; the guard keeps them whole.
    QTest::newRow("1.1 for 1.1") << 1000LL << 1.1 << 1.1 << 1000LL;
    // 999 × 0.3 ÷ 0.1 must give 2,997, although the doubles for 0.3 and 0.1 do not divide to
    // exactly 3.
    QTest::newRow("0.3 for 0.1") << 999LL << 0.3 << 0.1 << 2997LL;
    QTest::newRow("2.2 for 1.1") << 1000LL << 2.2 << 1.1 << 2000LL;
    QTest::newRow("0.57 for 0.01") << 100LL << 0.57 << 0.01 << 5700LL;
    // ...while a real fraction is still dropped, a hair over a whole number too.
    QTest::newRow("0.1 for 0.3 on 10") << 10LL << 0.1 << 0.3 << 3LL;
    QTest::newRow("0.1 for 0.3 on 3") << 3LL << 0.1 << 0.3 << 1LL;
    // One share at 999,999 ÷ 1,000,000 is 0.999999, far enough from 1 that it is still dropped to
    // 0, so the guard is narrower than one part in a million.
    QTest::newRow("999,999 for 1,000,000 on 1") << 1LL << 999999.0 << 1000000.0 << 0LL;
    // A holding gone negative is cut towards 0 as well.
    QTest::newRow("negative holding") << -10LL << 1.0 << 3.0 << -3LL;
}

void TestReorganisations::sharesByRatio()
{
    QFETCH(qint64, holding);
    QFETCH(double, first);
    QFETCH(double, second);
    // QTEST compares the returned count with the row's expected column.
    QTEST(usrSharesByRatio(holding, first, second), "expected");
}

void TestReorganisations::ratioEntry_data()
{
    // The rows fix an order of checks: an empty, non-numeric or zero box makes the pair Unusable
    // before any sign is looked at, and of two negative boxes the first is reported.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<RatioEntry>("expected");
    QTest::newRow("2 for 1") << "2" << "1" << RatioEntry::Usable;
    QTest::newRow("decimals with blanks") << " 1.5 " << "0.5" << RatioEntry::Usable;
    QTest::newRow("0 leaves the figure") << "0" << "1" << RatioEntry::Unusable;
    QTest::newRow("0 second") << "2" << "0" << RatioEntry::Unusable;
    QTest::newRow("empty") << "" << "1" << RatioEntry::Unusable;
    QTest::newRow("not a number") << "2x" << "1" << RatioEntry::Unusable;
    QTest::newRow("-2 first") << "-2" << "1" << RatioEntry::FirstNegative;
    QTest::newRow("-2 second") << "2" << "-2" << RatioEntry::SecondNegative;
    QTest::newRow("both negative: the first") << "-2" << "-2" << RatioEntry::FirstNegative;
    // A 0 in the other box wins over a negative: nothing to work out yet.
    QTest::newRow("-2 with 0") << "-2" << "0" << RatioEntry::Unusable;
}

void TestReorganisations::ratioEntry()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(RatioEntry, expected);
    // The outputs start at 0 and are only checked when the pair is Usable.
    double a = 0;
    double b = 0;
    QCOMPARE(usrRatioEntry(first, second, &a, &b), expected);
    if (expected == RatioEntry::Usable) {
        // The first box is compared trimmed, since " 1.5 " must read as 1.5; the second is
        // compared as it stands.
        QCOMPARE(a, first.trimmed().toDouble());
        QCOMPARE(b, second.toDouble());
    }
}

void TestReorganisations::holdingAtDate_data()
{
    // Each history is a list of rows separated by semicolons, each a date, a type letter, a number
    // and a cost. The holding is summed from rows dated strictly before the date, without the row
    // at leaveOut.
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("leaveOut");  // index into the rows; -1 none
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("expected");
    // Acme buys 1,000, then 500 on the split's own day; the split row adds 1,500 more.
    const QString split = QStringLiteral("2024-01-10 P 1000 2500; 2024-03-01 P 500 1500; 2024-03-01 C 1500");
    // The purchase of the split's own day is not in the holding before it.
    QTest::newRow("same day left out") << split << 2 << QDate(2024, 3, 1) << 1000LL;
    // From 2 March both purchases count, 1,000 + 500, while the split row is still left out.
    QTest::newRow("the day after") << split << 2 << QDate(2024, 3, 2) << 1500LL;
    // With nothing left out the split's 1,500 counts too: 1,000 + 500 + 1,500 = 3,000.
    QTest::newRow("the split counts when not left out") << split << -1 << QDate(2024, 3, 2) << 3000LL;
    // As text "31/12/2023" sorts after "05/01/2024": dates must compare as dates.
    QTest::newRow("across the year end") << QStringLiteral("2023-12-31 P 700 700; 2024-01-06 P 5 5") << -1
                                         << QDate(2024, 1, 5) << 700LL;
    QTest::newRow("across a month end") << QStringLiteral("2024-01-31 P 700 700; 2024-02-02 P 5 5") << -1
                                        << QDate(2024, 2, 1) << 700LL;
    // 1,000 - 300 + 700 + 100 + 50 - 10 = 1,540: the purchase, split, bonus and rights rows add,
    // the sales take away, and the D row leaves the holding as it was.
    QTest::newRow("every kind") << QStringLiteral("P 1000 2500; S 300 900; D 50 5; C 700; B 100; R 50 60; S 10 20") << -1
                                << QDate(2025, 1, 1) << 1540LL;
    // A row dated on the date itself is not before it, so the 10 January purchase gives 0.
    QTest::newRow("nothing before") << split << -1 << QDate(2024, 1, 10) << 0LL;
}

void TestReorganisations::holdingAtDate()
{
    QFETCH(QString, history);
    QFETCH(int, leaveOut);
    QFETCH(QDate, date);
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    addShare(db, 2, QStringLiteral("Brill"));
    // addHistory returns the new rows' ids in the order given, so leaveOut picks a row by its
    // place in the text.
    const QList<qint64> ids = addHistory(db, 1, history);
    addHistory(db, 2, QStringLiteral("2020-01-01 P 99 99"));  // another share's rows never count
    // -1 asks for no row to be left out.
    QTEST(appHoldingAtDate(db, 1, leaveOut < 0 ? -1 : ids[leaveOut], date), "expected");
}

void TestReorganisations::recordReorganisation_data()
{
    // Each row runs one command, then checks the stored row, the share's figures, the label and
    // ratio text worked from the stored ratio, the dealing entries and the last purchase date.
    QTest::addColumn<QString>("history");
    QTest::addColumn<AssetTransMode>("mode");
    QTest::addColumn<AssetTransValues>("answer");
    QTest::addColumn<qint64>("holdingShown");  // the holding before today, as the dialog is given it
    QTest::addColumn<QString>("stored");       // "type number price gross"
    QTest::addColumn<QString>("share");        // as sharesStored
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QStringList>("dealing");
    QTest::addColumn<QDate>("lastBought");

    const QDate day(2024, 5, 1);
    const QString bought = QStringLiteral("2024-01-10 P 1000 2500");
    // 2 for 1 on 1,000: the row stores +1,000, and the share holds 2,000 for the same 2,500, an
    // average of 2,500 ÷ 2,000 = 125p.
    QTest::newRow("2 for 1 split") << bought << AssetTransMode::SplitConsolidation << reorganisation(1000, 2, 1, day)
                                   << 1000LL << "C 1000 0 0" << "1 Acme 2000 2500.0000 125.0000" << "Split"
                                   << "2 for 1" << QStringList{} << QDate(2024, 1, 10);
    // 1 for 3 keeps 333 of 1,000; 2,500 ÷ 333 = 750.7508p per share.
    QTest::newRow("1 for 3 consolidation") << bought << AssetTransMode::SplitConsolidation
                                           << reorganisation(-667, 1, 3, day) << 1000LL << "C -667 0 0"
                                           << "1 Acme 333 2500.0000 750.7508" << "Consol." << "1 for 3"
                                           << QStringList{} << QDate(2024, 1, 10);
    QTest::newRow("1 for 1 is a consolidation")
        << bought << AssetTransMode::SplitConsolidation << reorganisation(0, 1, 1, day) << 1000LL << "C 0 0 0"
        << "1 Acme 1000 2500.0000 250.0000" << "Consol." << "1 for 1" << QStringList{} << QDate(2024, 1, 10);
    // 1,001 + 250 = 1,251 shares for an unchanged 2,500 gives 199.8401p.
    QTest::newRow("1 for 4 bonus on 1,001")
        << QStringLiteral("2024-01-10 P 1001 2500") << AssetTransMode::BonusIssue << reorganisation(250, 1, 4, day)
        << 1001LL << "B 250 0 0" << "1 Acme 1251 2500.0000 199.8401" << "Bonus Iss." << "1 for 4" << QStringList{}
        << QDate(2024, 1, 10);
    // A bonus issue moves no cash even when the dialog says ledger.
    QTest::newRow("bonus never posts") << bought << AssetTransMode::BonusIssue
                                       << reorganisation(250, 1, 4, day, 0, 0, true) << 1000LL << "B 250 0 0"
                                       << "1 Acme 1250 2500.0000 200.0000" << "Bonus Iss." << "1 for 4"
                                       << QStringList{} << QDate(2024, 1, 10);
    // 250 new shares at 120p cost 300, so 1,250 shares for 2,800 average 224p; the payment is
    // posted to dealing, and the issue's date becomes the last purchase.
    QTest::newRow("1 for 4 rights at 120p") << bought << AssetTransMode::RightsIssue
                                            << reorganisation(250, 1, 4, day, 120, 300, true) << 1000LL
                                            << "R 250 120 300" << "1 Acme 1250 2800.0000 224.0000" << "Rights Iss."
                                            << "1 for 4" << QStringList{"EP Acme 300.00"} << day;
    // The price and gross typed as 120.004 and 299.996 are stored as 120 and 300, and the last
    // purchase still moves to the issue's date although nothing is posted.
    QTest::newRow("rights without the ledger") << bought << AssetTransMode::RightsIssue
                                               << reorganisation(250, 1, 4, day, 120.004, 299.996, false) << 1000LL
                                               << "R 250 120 300" << "1 Acme 1250 2800.0000 224.0000"
                                               << "Rights Iss." << "1 for 4" << QStringList{} << day;
    // The dialog opens on today: a purchase dated today is not yet held.
    QTest::newRow("today's purchase not in the holding before")
        << bought + "; " + QDate::currentDate().toString(Qt::ISODate) + " P 5 5" << AssetTransMode::SplitConsolidation
        << reorganisation(1000, 2, 1, QDate::currentDate()) << 1000LL << "C 1000 0 0"
        << "1 Acme 2005 2505.0000 124.9377" << "Split" << "2 for 1" << QStringList{} << QDate::currentDate();
}

void TestReorganisations::recordReorganisation()
{
    QFETCH(QString, history);
    QFETCH(AssetTransMode, mode);
    QFETCH(AssetTransValues, answer);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    addHistory(db, 1, history);
    // The status is worked out before the register opens, so the figures it starts from match the
    // history.
    usrUpdateShareStatus(db, 1);
    AssetsRegister assets(db);
    // The scripted dialog records the mode and values it is given in modes and shown, and answers
    // with answer.
    ScriptedDialog dialog;
    dialog.answer = answer;
    assets.setTransactionDialog(dialog.function());

    // The mode picks which of the three register commands runs; each opens the dialog once.
    if (mode == AssetTransMode::SplitConsolidation)
        assets.usrAssetSplit();
    else if (mode == AssetTransMode::BonusIssue)
        assets.usrAssetBonus();
    else
        assets.usrAssetRights();

    QCOMPARE(dialog.modes, QList<AssetTransMode>{mode});
    // A new reorganisation starts on today, with after/new at the holding before.
    QCOMPARE(dialog.shown.first().date, QDate::currentDate());
    QTEST(dialog.shown.first().holding, "holdingShown");
    QTEST(dialog.shown.first().number, "holdingShown");
    // A reorganisation that is stored raises no message of any kind.
    QCOMPARE(messages.texts(), QStringList());

    // The new reorganisation is the last row of Acme's history as read back.
    const ShareTransaction row = usrReadShareHistory(db, 1).back();
    // arg on a double prints 120.0 as 120, which is why the stored column reads "R 250 120 300".
    QTEST(QStringLiteral("%1 %2 %3 %4").arg(row.type).arg(row.numBought).arg(row.shareCost).arg(row.totCost), "stored");
    QTEST(sharesStored(db).first(), "share");
    // The ratio is kept apart from the row, under the row's unique id as text.
    const ShareRatio ratio = appRatioRead(QString::number(row.uniqueId));
    // The label comes from the type and the ratio: a C row with 2 for 1 reads Split, and with 1
    // for 3 or 1 for 1 it reads Consol.
    QTEST(usrTransTypeLabel(row.type, ratio.multiplier, ratio.divisor), "label");
    QTEST(usrRatioText(ratio.multiplier, ratio.divisor), "ratio");
    QTEST(dealingStored(db), "dealing");
    // lastBought stays on the first purchase for splits, consolidations and bonuses, and moves to
    // the issue date for rights.
    QTEST(usrReadShare(db, 1)->lastBought, "lastBought");
    // The register shows the row on its tab.
    QCOMPARE(assets.history(HistoryTab::ReOrganisations).back().uniqueId, row.uniqueId);
}

void TestReorganisations::failedRowWritesNothingElse()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500"));
    usrUpdateShareStatus(db, 1);
    // Every insert into the history table fails, so none of the three commands can store its row.
    failWrites(db, QStringLiteral("ShrHist"), QStringLiteral("INSERT"));
    AssetsRegister assets(db);
    ScriptedDialog dialog;
    assets.setTransactionDialog(dialog.function());

    dialog.answer = reorganisation(250, 1, 4, QDate(2024, 5, 1), 120, 300, true);
    assets.usrAssetRights();
    // The same split answer serves the bonus command that follows.
    dialog.answer = reorganisation(1000, 2, 1, QDate(2024, 5, 1));
    assets.usrAssetSplit();
    assets.usrAssetBonus();
    // Each command gives its own message, and the bonus one ends with a full stop that the other
    // two lack.
    QCOMPARE(messages.texts(), QStringList({"Error recording rights issue - Database error: disk I/O error",
                                            "Error recording split - Database error: disk I/O error",
                                            "Error recording bonus issue - Database error: disk I/O error."}));
    const QString log = logText();
    // The log names each failing command ahead of the database error.
    for (const char* line : {"TfrmAssets.usrAssetRights Database error: disk I/O error", "TfrmAssets.usrAssetSplit Database error: disk I/O error",
                             "TfrmAssets.usrAssetBonus Database error: disk I/O error"})
        QVERIFY2(log.contains(QLatin1String(line)), line);
    // The failed rights issue posted no dealing entry and did not move the last purchase date.
    QCOMPARE(dealingStored(db), QStringList());
    QCOMPARE(usrReadShare(db, 1)->lastBought, QDate(2024, 1, 10));
    // No ratio was written for the row that never came (it would have been id 2).
    const ShareRatio ratio = appRatioRead(QStringLiteral("2"));
    // A ratio key that was never written reads as 1 for 1.
    QCOMPARE(ratio.multiplier, 1.0);
    QCOMPARE(ratio.divisor, 1.0);
}

void TestReorganisations::rightsForAShareNoLongerSelected()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    // threeShares gives share 1 three history rows and share 3 one, the counts checked at the end.
    threeShares(db);
    AssetsRegister assets(db);
    ScriptedDialog dialog;
    dialog.answer = reorganisation(225, 1, 4, QDate(2024, 5, 1), 120, 270, true);
    // While the dialog is open the selection moves to share 3, so the share the dialog was opened
    // for is no longer the one selected.
    dialog.whileOpen = [&assets] { assets.selectShare(3); };
    assets.setTransactionDialog(dialog.function());

    assets.usrAssetRights();

    // The error names share 1, the share the dialog was opened for.
    const QString text = QStringLiteral("Error recording rights issue: \"Editing wrong share 1\"");
    QCOMPARE(messages.texts(QStringLiteral("error")), QStringList{text});
    QVERIFY(logText().contains(text));
    // Neither share gains a row, and nothing is posted.
    QCOMPARE(usrReadShareHistory(db, 1).size(), size_t(3));
    QCOMPARE(usrReadShareHistory(db, 3).size(), size_t(1));
    QCOMPARE(dealingStored(db), QStringList());
}

void TestReorganisations::editAndDeleteAReorganisation()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // The R row carries 260 shares, a cost of 300 and a price of 120, as the values shown to the
    // dialog confirm.
    const QList<qint64> ids =
        addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500; 2024-02-01 P 200 500; 2024-03-01 R 260 300 120"));
    // The rights row's 1 for 4 ratio, written under its id so the edit dialog is shown it.
    appRatioWrite(QString::number(ids[2]), 1, 4);
    // The dealing entry for the rights payment, which the edit changes to 363.00 and the delete
    // removes.
    post(db, LedgerEntryKind::DealingPurchase, QStringLiteral("Acme"), QDate(2024, 3, 1), 300);
    usrUpdateShareStatus(db, 1);
    AssetsRegister assets(db);
    // Edit and delete act on the reorganisations tab, whose only row is the rights issue.
    assets.setHistoryTab(HistoryTab::ReOrganisations);
    ScriptedDialog dialog;
    assets.setTransactionDialog(dialog.function());

    // The dialog is given the stored figures, the stored ratio and the
    // holding before the row's date without the row.
    dialog.answer = reorganisation(300, 1, 4, QDate(2024, 3, 2), 121, 363, true);
    // The answer moves the row a day on and raises it to 300 shares at 121p, and 300 × 1.21 = 363.
    assets.usrEditHistory();
    QCOMPARE(dialog.modes, QList<AssetTransMode>{AssetTransMode::RightsIssue});
    const AssetTransValues shown = dialog.shown.first();
    QCOMPARE(shown.number, 260);
    // 1,000 + 200: the two purchases before 1 March, with the rights row itself not counted.
    QCOMPARE(shown.holding, 1200);
    QCOMPARE(shown.sharePricePence, 120.0);
    QCOMPARE(shown.amountPounds, 300.0);
    QCOMPARE(shown.ratioMultiplier, 1.0);
    QCOMPARE(shown.ratioDivisor, 4.0);
    QCOMPARE(messages.texts(), QStringList());
    // The row, its ratio, the status and the dealing entry follow.
    const ShareTransaction row = *usrFindShareTransaction(db, ids[2]);
    QCOMPARE(row.numBought, 300);
    QCOMPARE(row.date, QDate(2024, 3, 2));
    QCOMPARE(row.totCost, 363.0);
    // 1,000 + 200 + 300 = 1,500 shares for 2,500 + 500 + 363 = 3,363, which is 224.2p each.
    QCOMPARE(sharesStored(db), QStringList({"1 Acme 1500 3363.0000 224.2000"}));
    QCOMPARE(dealingStored(db), QStringList({"EP Acme 363.00"}));

    // Deleting it takes its dealing entry (asked) and leaves its ratio keys.
    messages.answer({Answer::Yes, Answer::Yes});
    // The two queued Yes answers go to the two questions in turn.
    assets.usrDeleteHistory();
    QCOMPARE(messages.texts(),
             QStringList({"Delete selected transaction ?", "Delete corresponding Dealing Ledger entry ?"}));
    // Back to the two purchases: 1,200 shares for 3,000, 250p each.
    QCOMPARE(sharesStored(db), QStringList({"1 Acme 1200 3000.0000 250.0000"}));
    QCOMPARE(dealingStored(db), QStringList());
    QCOMPARE(appRatioRead(QString::number(ids[2])).divisor, 4.0);
}

// A changed ratio that cannot be written leaves the row, its ratio and the
// share as they were: the date edited without the ratio would have the
// share worked out again from the old ratio.
void TestReorganisations::editNotKeptWithoutItsRatio()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    const QList<qint64> ids = addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500; 2024-03-01 C 1000"));
    appRatioWrite(QString::number(ids[1]), 2, 1);
    usrUpdateShareStatus(db, 1);
    const QStringList before = sharesStored(db);
    // A directory made where the settings file's lock goes means the lock cannot be taken, so the
    // new ratio cannot be written; any old lock file is removed first so the path is free for the
    // directory.
    const QString lock = IniFile::lockPathFor(iniFilePath());
    QFile::remove(lock);
    QVERIFY(QDir().mkpath(lock));
    AssetsRegister assets(db);
    assets.setHistoryTab(HistoryTab::ReOrganisations);
    ScriptedDialog dialog;
    assets.setTransactionDialog(dialog.function());

    dialog.answer = reorganisation(2000, 3, 1, QDate(2024, 3, 2));
    // The edit asks for both a new date and a new 3 for 1 ratio, so the ratio has to be written.
    assets.usrEditHistory();

    // Only one message is raised, for the lock that could not be taken.
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().startsWith(QStringLiteral("Unable to edit share details - Cannot lock")),
             qPrintable(messages.texts().first()));
    const ShareTransaction row = *usrFindShareTransaction(db, ids[1]);
    QCOMPARE(row.date, QDate(2024, 3, 1));
    QCOMPARE(row.numBought, 1000);
    QCOMPARE(sharesStored(db), before);
    // The ratio still reads 2 for 1.
    QCOMPARE(appRatioRead(QString::number(ids[1])).multiplier, 2.0);
}

void TestReorganisations::rename_data()
{
    // typed is what the rename prompt hands back; answers are queued for the questions asked, in
    // order.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("selected");  // the share selected afterwards
    QTest::addColumn<QStringList>("shares");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("dealing");

    const QStringList sharesBefore{"1 Acme 900 2400.0000 266.6667", "2 Brill 400 800.0000 200.0000"};
    const QStringList historyBefore{"1 1 Acme P", "2 1 Acme P", "3 1 Acme S", "4 2 Brill P"};
    const QStringList dealingBefore{"EP Acme 2500.00", "EP Brill 800.00", "EP Acme 1500.00"};
    const QString renameQuestion = QStringLiteral(
        "Change share name from \"Acme\" to \"ACME\" ?\r\n(Dealing Account Ledger entries will be updated accordingly.)");
    const QString mergeQuestion = QStringLiteral(
        "Share name \"%1\" already exists.\r\nMove all the transactions for \"Acme\" to \"%1\" ?\r\n(Dealing Account "
        "Ledger entries will be updated accordingly.)");

    // A name equal to the current one, even with blanks round it, asks nothing and changes
    // nothing.
    QTest::newRow("identical name") << "Acme" << QList<Answer>{} << QStringList{} << 1 << sharesBefore
                                    << historyBefore << dealingBefore;
    QTest::newRow("identical once trimmed") << "  Acme " << QList<Answer>{} << QStringList{} << 1 << sharesBefore
                                            << historyBefore << dealingBefore;
    // Letter case only: a plain rename, never a merge question.
    QTest::newRow("Acme to ACME") << " ACME" << QList<Answer>{Answer::Yes}
                                  << QStringList{renameQuestion, "2 Dealing Ledger entries modified."} << 1
                                  << QStringList{"1 ACME 900 2400.0000 266.6667", "2 Brill 400 800.0000 200.0000"}
                                  << QStringList{"1 1 ACME P", "2 1 ACME P", "3 1 ACME S", "4 2 Brill P"}
                                  << QStringList{"EP ACME 2500.00", "EP Brill 800.00", "EP ACME 1500.00"};
    // Declining leaves all three tables as they were, and share 1 stays selected.
    QTest::newRow("rename declined") << "ACME" << QList<Answer>{Answer::No} << QStringList{renameQuestion} << 1
                                     << sharesBefore << historyBefore << dealingBefore;
    // Brill's status from the two histories walked as one: bought 1,000 for
    // 2,500, 400 for 800, 500 for 1,500, then 600 sold at the average.
    const QStringList merged{"2 Brill 1300 3284.2105 252.6316"};
    // History rows keep their ids; only their share id and name change to Brill's.
    const QStringList mergedHistory{"1 2 Brill P", "2 2 Brill P", "3 2 Brill S", "4 2 Brill P"};
    const QStringList mergedDealing{"EP Brill 2500.00", "EP Brill 800.00", "EP Brill 1500.00"};
    QTest::newRow("Acme into Brill") << "Brill" << QList<Answer>{Answer::Yes}
                                     << QStringList{mergeQuestion.arg("Brill"), "2 Dealing Ledger entries modified."}
                                     << 2 << merged << mergedHistory << mergedDealing;
    // The target keeps its name as stored.
    QTest::newRow("typed in other letters") << "BRILL" << QList<Answer>{Answer::Yes}
                                            << QStringList{mergeQuestion.arg("BRILL"),
                                                           "2 Dealing Ledger entries modified."}
                                            << 2 << merged << mergedHistory << mergedDealing;
    // Declining the merge leaves every table as it was.
    QTest::newRow("merge declined") << "Brill" << QList<Answer>{Answer::No} << QStringList{mergeQuestion.arg("Brill")}
                                    << 1 << sharesBefore << historyBefore << dealingBefore;
}

void TestReorganisations::rename()
{
    QFETCH(QString, typed);
    QFETCH(QList<Answer>, answers);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    acmeAndBrill(db);
    AssetsRegister assets(db);
    QString prompted;
    // The prompt is shown the current name and has it replaced with typed; returning true takes
    // the typed name.
    assets.setRenamePrompt([&](QString& name) {
        prompted = name;
        name = typed;
        return true;
    });
    // One answer per expected question, given in the order the questions will be asked.
    for (Answer a : answers)
        messages.answer({a});

    assets.usrChangeShareName();

    QCOMPARE(prompted, QStringLiteral("Acme"));
    QTEST(messages.texts(), "messages");
    // After a merge the target, share 2, is the one selected; otherwise share 1 stays.
    QTEST(assets.selectedShareId(), "selected");
    QTEST(sharesStored(db), "shares");
    QTEST(historyStored(db), "history");
    QTEST(dealingStored(db), "dealing");
    // In every row the register ends showing current shares only.
    QVERIFY(assets.showsCurrentOnly());
}

void TestReorganisations::mergeIsAllOrNothing_data()
{
    // Each row makes one kind of write the merge needs fail: moving history rows, deleting the
    // merged-away share, or retitling its dealing entries.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("operation");
    QTest::newRow("moving a row") << "ShrHist" << "UPDATE";
    QTest::newRow("deleting the old share") << "Shares" << "DELETE";
    QTest::newRow("retitling the ledger") << "HkpAcct" << "UPDATE";
}

void TestReorganisations::mergeIsAllOrNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, operation);
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    acmeAndBrill(db);
    // Snapshots of the three tables, taken before the merge is tried.
    const QStringList shares = sharesStored(db);
    const QStringList history = historyStored(db);
    const QStringList dealing = dealingStored(db);
    failWrites(db, table, operation);
    // Yes to the merge question, so the merge is attempted.
    messages.answer({Answer::Yes});

    // A failed merge returns no share id.
    QCOMPARE(usrRenameShare(db, 1, QStringLiteral("Brill")), std::nullopt);

    QCOMPARE(messages.texts().last(), QStringLiteral("Unable to change share name : \r\nDatabase error: disk I/O error."));
    QVERIFY(logText().contains(QStringLiteral("TfrmAssets.usrChangeShareName Database error: disk I/O error")));
    // Whichever write failed, all three tables match their snapshots, so writes made before it are
    // not kept.
    QCOMPARE(sharesStored(db), shares);
    QCOMPARE(historyStored(db), history);
    QCOMPARE(dealingStored(db), dealing);
}

void TestReorganisations::mergeKeepsTheTargetsRebase()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // Every question is answered Yes.
    messages.setDefaultAnswer(Answer::Yes);
    ClubDatabase& db = env.database();
    acmeAndBrill(db);
    addShare(db, 3, QStringLiteral("Crane"));
    addShare(db, 4, QStringLiteral("Dart"));
    // Rebase values are stored per share id.
    appRebaseWrite(1, 55.5);
    appRebaseWrite(2, 40);
    appRebaseWrite(3, 12);
    appRebaseWrite(4, 12);

    // On success the id of the share merged into is returned.
    QCOMPARE(usrRenameShare(db, 1, QStringLiteral("Brill")), std::optional<int>(2));
    QCOMPARE(appRebaseRead(2), 40.0);
    QCOMPARE(appRebaseRead(1), 55.5);  // left under the old id, not moved
    QVERIFY(logText().contains(QStringLiteral(
        "usrChangeShareName : rebase value 55.5 of share 1 (Acme) dropped in the merge; Brill keeps its rebase value 40")));

    // The same value on both sides loses nothing: no line.
    QCOMPARE(usrRenameShare(db, 3, QStringLiteral("Dart")), std::optional<int>(4));
    QVERIFY(!logText().contains(QStringLiteral("share 3 (Crane) dropped")));
}

void TestReorganisations::runawayMergeStops()
{
    // A row that will not move (here a trigger puts every row back under
    // its old share once stored) would keep the walk on it for ever.
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    acmeAndBrill(db);
    const QStringList history = historyStored(db);
    {
        // The trigger goes straight into the SQLite file behind the history table, found from its
        // table definition.
        const TableDef* def = findTableDef(QStringLiteral("ShrHist"));
        auto connection = SqliteConnection::open(db.tableFilePath(*def), false);
        // After any update of a history row the trigger puts the row's share id back, so the row
        // never leaves share 1.
        connection->exec(QStringLiteral("CREATE TRIGGER keep AFTER UPDATE ON \"%1\" BEGIN UPDATE \"%1\" SET SHH_SHARE_ID = "
                                        "OLD.SHH_SHARE_ID WHERE SHH_UNIQUE_ID = NEW.SHH_UNIQUE_ID; END")
                             .arg(def->name));
    }
    messages.answer({Answer::Yes});

    // The walk is stopped, and the merge fails with no share id.
    QCOMPARE(usrRenameShare(db, 1, QStringLiteral("Brill")), std::nullopt);

    // The message's own full stop follows the error's.
    QCOMPARE(messages.texts().last(),
             QStringLiteral("Unable to change share name : \r\nError deleting transactions - stuck in loop.."));
    // History is unchanged and both shares remain.
    QCOMPARE(historyStored(db), history);
    QCOMPARE(sharesStored(db).size(), 2);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, and the moc file is included because
// the Q_OBJECT test class is declared in this source file.
QTEST_GUILESS_MAIN(TestReorganisations)
#include "tst_reorganisations.moc"
