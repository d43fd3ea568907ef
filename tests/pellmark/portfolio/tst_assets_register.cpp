// The asset window's register without a window: the shares under the
// "Current"/"All Assets" choice, the selected share and transaction across the
// history tabs, the notes typed, and the commands with the treasurer's answers
// (name prompt, transaction dialog and questions) scripted.

#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "TestEnvironment.h"
#include "portfolio/AssetsRegister.h"
#include "portfolio/ShareRecord.h"
#include "shell/ActionCodes.h"

#include <QSignalSpy>
#include <QTest>

using Answer = Messenger::Answer;
// Registers Answer with Qt's meta-type system so it can serve as a QTest data column in
// deleteAsset_data and be read back with QFETCH.
Q_DECLARE_METATYPE(Answer)

namespace {

// Gathers the names of the shares the register lists, in its own order, so that a whole listing
// can be checked in one QCOMPARE.
QStringList shareNames(const AssetsRegister& assets)
{
    QStringList names;
    for (const ShareRecord& share : assets.shares())
        names << share.name;
    return names;
}

// Gathers the unique ids of the rows a history tab lists, in order, so a tab can be compared
// against the ids that addHistory returned.
QList<qint64> rowIds(const AssetsRegister& assets, HistoryTab tab)
{
    QList<qint64> ids;
    for (const ShareTransaction& row : assets.history(tab))
        ids << row.uniqueId;
    return ids;
}

// Reads the user error log as UTF-8 text so a test can check that an error was written to it.
QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

}  // namespace

// Each slot builds its own TestEnvironment, so no database or log state carries from one test to
// the next.
class TestAssetsRegister : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheCurrentShares();
    void historyTabsListTheirTypes();
    void currentOrAllAssets();
    void menuActions_data();
    void menuActions();
    void newAsset_data();
    void newAsset();
    void sellingOutKeepsTheShareSelected();
    void emptyTabs();
    void purchaseForAShareNoLongerSelected();
    void editAndDeleteTheSelectedEntry();
    void tabsKeepTheSelectedTransaction();
    void deleteAsset_data();
    void deleteAsset();
    void notesAreStored();
    void refreshWaitsForTheCommand();
};

// The threeShares fixture, as these tests rely on it, gives Acme (id 1) a holding of 900, three
// transactions and notes, Brill (id 2) a holding of zero, and Crane (id 3) a holding of 2000. That
// is why "Current" lists only Acme and Crane.
void TestAssetsRegister::opensOnTheCurrentShares()
{
    TestEnvironment env;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    QVERIFY(assets.showsCurrentOnly());
    QCOMPARE(shareNames(assets), QStringList({"Acme", "Crane"}));
    QCOMPARE(assets.selectedShareId(), 1);
    QCOMPARE(assets.selectedShare()->held, 900);
    QCOMPARE(assets.historyTab(), HistoryTab::Transactions);
    QCOMPARE(assets.history(HistoryTab::Transactions).size(), size_t(3));
    // The first row of the tab on view is selected.
    QCOMPARE(assets.selectedTransactionId(), assets.history(HistoryTab::Transactions).front().uniqueId);
    QCOMPARE(assets.notesShown(), QStringLiteral("Bought on a tip"));
}

void TestAssetsRegister::historyTabsListTheirTypes()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // The first three entries of the script land on the Transactions tab and the last three on
    // ReOrganisations, as the checks below show.
    const QList<qint64> ids = addHistory(db, 1, QStringLiteral("P 1000 2500; D 10 1; S 100 300; C 1000; R 50 60; B 10"));
    // Stores a 2-for-1 ratio keyed by the fourth entry's id as a string. The fifth entry gets no
    // stored ratio and is left to the default.
    appRatioWrite(QString::number(ids[3]), 2, 1);
    AssetsRegister assets(db);
    // Switches to "All Assets" so the share is listed whatever its holding.
    assets.usrAssetFilter(false);
    QCOMPARE(rowIds(assets, HistoryTab::Transactions), QList<qint64>({ids[0], ids[1], ids[2]}));
    QCOMPARE(rowIds(assets, HistoryTab::ReOrganisations), QList<qint64>({ids[3], ids[4], ids[5]}));
    QCOMPARE(rowIds(assets, HistoryTab::AllEntries), ids);
    QCOMPARE(assets.ratioOf(ids[3]).multiplier, 2.0);
    // A reorganisation whose ratio was never stored reads 1 for 1.
    QCOMPARE(assets.ratioOf(ids[4]).divisor, 1.0);
}

void TestAssetsRegister::currentOrAllAssets()
{
    TestEnvironment env;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    // Crane appears under both choices, so switching to "All Assets" keeps it selected.
    assets.selectShare(3);
    assets.usrAssetFilter(false);
    QVERIFY(!assets.showsCurrentOnly());
    QCOMPARE(shareNames(assets), QStringList({"Acme", "Brill", "Crane"}));
    QCOMPARE(assets.selectedShareId(), 3);
    // Brill is listed only under "All Assets", so the switch back must move the selection.
    assets.selectShare(2);
    // The share selected drops out of "Current": the first listed is selected.
    assets.usrAssetFilter(true);
    QCOMPARE(shareNames(assets), QStringList({"Acme", "Crane"}));
    QCOMPARE(assets.selectedShareId(), 1);
}

// Each row gives an action code, the dialog modes the register should open for it in order, and
// the messages it should show. Delete on Acme, which holds 900, is refused without any question.
// NewMember is not an asset command, so nothing happens.
void TestAssetsRegister::menuActions_data()
{
    QTest::addColumn<ActionCode>("code");
    QTest::addColumn<QList<AssetTransMode>>("asked");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("purchase") << ActionCode::AddToInvestment << QList<AssetTransMode>{AssetTransMode::Purchase}
                              << QStringList{};
    QTest::newRow("sale") << ActionCode::SellInvestment << QList<AssetTransMode>{AssetTransMode::Sale}
                          << QStringList{};
    QTest::newRow("dividend") << ActionCode::EnterDividend << QList<AssetTransMode>{AssetTransMode::Dividend}
                              << QStringList{};
    QTest::newRow("delete asset") << ActionCode::DeleteInvestment << QList<AssetTransMode>{}
                                  << QStringList{"Can only delete shares when the holding is zero."};
    QTest::newRow("not an asset command") << ActionCode::NewMember << QList<AssetTransMode>{} << QStringList{};
}

void TestAssetsRegister::menuActions()
{
    QFETCH(ActionCode, code);
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    ScriptedDialog dialog;
    // The scripted dialog stands in for the transaction dialog and records each mode asked for and
    // each set of values shown.
    assets.setTransactionDialog(dialog.function());
    assets.usrAction(code);
    QTEST(dialog.modes, "asked");
    QTEST(messages.texts(), "messages");
    // The dialog is given the selected share and its holding.
    for (const AssetTransValues& shown : dialog.shown) {
        QCOMPARE(shown.shareName, QStringLiteral("Acme"));
        QCOMPARE(shown.holding, 900);
    }
}

// With a purchase, the new share Dart gets id 4 and stays selected under "Current". When the name
// is in use, the register ends on "All Assets" with Acme selected and opens no dialog. A cancelled
// prompt leaves the register as it opened.
void TestAssetsRegister::newAsset_data()
{
    QTest::addColumn<QString>("name");  // empty: the prompt is cancelled
    QTest::addColumn<bool>("bought");   // the purchase dialog answers OK
    QTest::addColumn<QStringList>("all");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("bought at once") << "Dart" << true << QStringList{"Acme", "Brill", "Crane", "Dart"} << 4 << true
                                    << QStringList{};
    // Cancelling the purchase leaves the share, with no history, under
    // "All Assets".
    QTest::newRow("purchase cancelled") << "Dart" << false << QStringList{"Acme", "Brill", "Crane", "Dart"} << 4
                                        << false << QStringList{};
    QTest::newRow("name in use") << "Brill" << true << QStringList{"Acme", "Brill", "Crane"} << 1 << false
                                 << QStringList{"Asset name 'Brill' already in use.\r\nCannot create duplicate."};
    QTest::newRow("prompt cancelled") << "" << true << QStringList{"Acme", "Brill", "Crane"} << 1 << true
                                      << QStringList{};
}

void TestAssetsRegister::newAsset()
{
    QFETCH(QString, name);
    QFETCH(bool, bought);
    QFETCH(QStringList, all);
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    // The prompt stub writes the scripted name into the answer and returns false only for an empty
    // name, which the data treats as a cancel.
    assets.setNamePrompt([name](QString& answer) {
        answer = name;
        return !name.isEmpty();
    });
    ScriptedDialog dialog;
    // Only when bought is set does the dialog get an answer to confirm the purchase with.
    if (bought)
        dialog.answer = entered(0, {}, 500, 100, 505.5, QDate(2024, 5, 1), false);
    assets.setTransactionDialog(dialog.function());

    assets.usrAssetNew();

    QTEST(messages.texts(), "messages");
    QTEST(assets.showsCurrentOnly(), "current");
    QTEST(assets.selectedShareId(), "selected");
    // Lists "All Assets" so that a new share left without history still shows in the comparison.
    assets.usrAssetFilter(false);
    QCOMPARE(shareNames(assets), all);
    // Four names mean a share was created. In that case exactly one purchase dialog opened for
    // Dart, and its history holds a row only if the purchase was confirmed.
    if (all.size() == 4) {
        QCOMPARE(dialog.modes, QList<AssetTransMode>{AssetTransMode::Purchase});
        QCOMPARE(dialog.shown.first().shareName, QStringLiteral("Dart"));
        QCOMPARE(usrReadShareHistory(env.database(), 4).size(), size_t(bought ? 1 : 0));
    } else {
        QVERIFY(dialog.modes.isEmpty());
    }
}

// Crane holds 2000. Selling all 2000 for 2600 takes it out of "Current", so the register switches
// to "All Assets" to keep it selected. The notes then show a cost of 2400 and a balance of 2600 -
// 2400 = 200.
void TestAssetsRegister::sellingOutKeepsTheShareSelected()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    assets.selectShare(3);
    ScriptedDialog dialog;
    dialog.answer = entered(0, {}, 2000, 130, 2600, QDate(2024, 6, 1));
    assets.setTransactionDialog(dialog.function());

    assets.usrAssetSell();

    QCOMPARE(dialog.shown.first().holding, 2000);
    QVERIFY(!assets.showsCurrentOnly());
    QCOMPARE(assets.selectedShareId(), 3);
    QCOMPARE(assets.selectedShare()->held, 0);
    QCOMPARE(assets.notesShown(), QStringLiteral("Tot. Cost = 2400.00 Return = 2600.00 Bal. = 200.00"));
    QCOMPARE(assets.history(HistoryTab::Transactions).size(), size_t(2));
    QVERIFY(messages.entries().isEmpty());
}

// Acme has no reorganisation rows, so the tab has no selected transaction, shown as -1. Edit
// reports this, while delete returns silently and leaves all three rows.
void TestAssetsRegister::emptyTabs()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    ScriptedDialog dialog;
    assets.setTransactionDialog(dialog.function());
    assets.setHistoryTab(HistoryTab::ReOrganisations);
    QCOMPARE(assets.selectedTransactionId(), -1);
    assets.usrEditHistory();
    QCOMPARE(messages.texts(), QStringList{"No transactions to edit."});
    messages.clear();
    assets.usrDeleteHistory();
    QVERIFY(messages.entries().isEmpty());
    QVERIFY(dialog.modes.isEmpty());
    QCOMPARE(usrReadShareHistory(env.database(), 1).size(), size_t(3));
}

void TestAssetsRegister::purchaseForAShareNoLongerSelected()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    ScriptedDialog dialog;
    dialog.answer = entered(0, {}, 10, 1, 10, QDate(2024, 6, 1));
    // Selects Crane while the purchase dialog for Acme is still open. The register sees that the
    // share has changed, reports "Editing wrong share 1" as an error, logs it as untrapped, and
    // writes to neither history.
    dialog.whileOpen = [&assets] { assets.selectShare(3); };
    assets.setTransactionDialog(dialog.function());

    assets.usrAssetAddTo();

    QCOMPARE(messages.texts(QStringLiteral("error")), QStringList{"Editing wrong share 1"});
    QVERIFY(logText().contains(QStringLiteral(" : Untrapped error \"Editing wrong share 1\"")));
    QCOMPARE(usrReadShareHistory(env.database(), 1).size(), size_t(3));
    QCOMPARE(usrReadShareHistory(env.database(), 3).size(), size_t(1));
}

// The third Transactions row of Acme is a sale of 100 for 310. Editing it to 400 sold moves the
// holding from 900 to 900 + 100 - 400 = 600. Deleting it afterwards restores 600 + 400 = 1000.
void TestAssetsRegister::editAndDeleteTheSelectedEntry()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    const qint64 sale = assets.history(HistoryTab::Transactions).at(2).uniqueId;  // the sale of 100
    assets.selectTransaction(sale);
    ScriptedDialog dialog;
    // The final false is passed through as the fixture expects; only the number sold is checked
    // below.
    dialog.answer = entered(0, {}, 400, 311, 1240, QDate(2024, 3, 1), false);
    assets.setTransactionDialog(dialog.function());

    assets.usrEditHistory();

    QCOMPARE(dialog.modes, QList<AssetTransMode>{AssetTransMode::Sale});
    QCOMPARE(dialog.shown.first().number, 100);
    QCOMPARE(dialog.shown.first().amountPounds, 310.0);
    QCOMPARE(assets.selectedShare()->held, 600);
    // Still on the row that was changed.
    QCOMPARE(assets.selectedTransactionId(), sale);
    QCOMPARE(assets.history(HistoryTab::Transactions).at(2).numSold, 400);

    // Queues Yes as the reply to the next question the register asks.
    messages.answer({Answer::Yes});
    assets.usrDeleteHistory();
    QCOMPARE(messages.texts(), QStringList({"Delete selected transaction ?", QStringLiteral(
        "Unable to update Dealing Account, ledger entry not found.\r\nIf you have an entry for this transaction, "
        "please update it manually.")}));
    // After the question, the register also reports that no matching ledger entry was found, yet
    // the history row is still removed.
    QCOMPARE(assets.history(HistoryTab::Transactions).size(), size_t(2));
    QCOMPARE(assets.selectedShare()->held, 1000);
}

void TestAssetsRegister::tabsKeepTheSelectedTransaction()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    addShare(db, 1, QStringLiteral("Acme"));
    // Entries 0 and 2 appear on Transactions and entry 1 on ReOrganisations, as the checks below
    // show.
    const QList<qint64> ids = addHistory(db, 1, QStringLiteral("P 1000 2500; C 1000; D 5 0"));
    AssetsRegister assets(db);
    assets.usrAssetFilter(false);
    assets.setHistoryTab(HistoryTab::AllEntries);
    // The selection is made on "All Entries" and then carried to another tab when that tab lists
    // the same row.
    assets.selectTransaction(ids[2]);
    assets.setHistoryTab(HistoryTab::Transactions);
    QCOMPARE(assets.selectedTransactionId(), ids[2]);
    // The split is not on the Transactions tab, which stands on its first row.
    assets.setHistoryTab(HistoryTab::AllEntries);
    assets.selectTransaction(ids[1]);
    assets.setHistoryTab(HistoryTab::Transactions);
    QCOMPARE(assets.selectedTransactionId(), ids[0]);
    assets.setHistoryTab(HistoryTab::ReOrganisations);
    QCOMPARE(assets.selectedTransactionId(), ids[1]);
    // A row the tab does not list cannot be selected on it.
    assets.selectTransaction(ids[2]);
    QCOMPARE(assets.selectedTransactionId(), ids[1]);
}

// Brill is sold out, so it gets the question and is deleted only on Yes. Crane is still held, so
// it gets the refusal without any question.
void TestAssetsRegister::deleteAsset_data()
{
    QTest::addColumn<int>("shareId");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("all");  // the shares left
    const QString question =
        QStringLiteral("Delete share \"Brill\" and all associated transactions ?\r\n"
                       "(No changes will be made to the Dealing Ledger.)");
    QTest::newRow("sold out, Yes") << 2 << Answer::Yes << QStringList{question} << QStringList{"Acme", "Crane"};
    QTest::newRow("sold out, No") << 2 << Answer::No << QStringList{question}
                                  << QStringList{"Acme", "Brill", "Crane"};
    QTest::newRow("still held") << 3 << Answer::Yes
                                << QStringList{"Can only delete shares when the holding is zero."}
                                << QStringList{"Acme", "Brill", "Crane"};
}

void TestAssetsRegister::deleteAsset()
{
    QFETCH(int, shareId);
    QFETCH(Answer, answer);
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    assets.usrAssetFilter(false);
    assets.selectShare(shareId);
    // Only Brill reaches the question, so only that case queues an answer.
    if (shareId == 2)
        messages.answer({answer});
    assets.usrAssetDelete();
    QTEST(messages.texts(), "messages");
    QTEST(shareNames(assets), "all");
    // The register stands on a share that is still there.
    QVERIFY(assets.selectedShare());
}

void TestAssetsRegister::notesAreStored()
{
    TestEnvironment env;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    // Typed notes show at once but are written to the database only when the register leaves the
    // share or runs a command.
    assets.setNotesTyped(QStringLiteral("Sell in May"));
    QCOMPARE(assets.notesShown(), QStringLiteral("Sell in May"));
    // Leaving the share stores its notes.
    assets.selectShare(3);
    QCOMPARE(usrReadShare(env.database(), 1)->notes, QStringLiteral("Sell in May"));
    // Crane's notes show as empty here.
    QCOMPARE(assets.notesShown(), QString());
    assets.setNotesTyped(QStringLiteral("Hold"));
    // So does every command, before it asks anything.
    assets.usrAssetSell();
    QCOMPARE(usrReadShare(env.database(), 3)->notes, QStringLiteral("Hold"));
    // Back on the first share, its stored notes show.
    assets.selectShare(1);
    QCOMPARE(assets.notesShown(), QStringLiteral("Sell in May"));
}

void TestAssetsRegister::refreshWaitsForTheCommand()
{
    // The frame re-reads a window when a dialog takes the focus from it; the
    // command waiting on the dialog keeps the rows it started from.
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    AssetsRegister assets(env.database());
    // Counts emissions of sharesReset, the signal a refresh emits when it re-reads the shares.
    QSignalSpy reset(&assets, &AssetsRegister::sharesReset);
    ScriptedDialog dialog;
    // The refresh asked for while the dialog is open emits nothing, neither then nor when the
    // command returns. Only the refresh made after the command emits once.
    dialog.whileOpen = [&assets] { assets.usrRefresh(); };
    assets.setTransactionDialog(dialog.function());
    assets.usrAssetSell();
    QCOMPARE(reset.count(), 0);
    assets.usrRefresh();
    QCOMPARE(reset.count(), 1);
}

// Runs the slots under a QCoreApplication without a GUI. The moc include supplies the meta-object
// for the class declared in this file.
QTEST_GUILESS_MAIN(TestAssetsRegister)
#include "tst_assets_register.moc"
