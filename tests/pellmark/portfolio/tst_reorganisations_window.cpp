// The reorganisation pages of the share transaction dialog and the asset
// window's reorganisation and rename buttons: what the pages show, the live
// figures as the ratio and the date change, what a reorganisation being
// changed keeps, the checks on OK, and a split and a merge made from the
// window (the commands themselves are tested in tst_reorganisations).

#include "DateBox.h"
#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "Format.h"
#include "IniFile.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "TestEnvironment.h"
#include "portfolio/TfrmAssetTrans.h"
#include "portfolio/TfrmAssets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using Answer = Messenger::Answer;

namespace {

// The caption beside a box.
QString captionOf(const QDialog& dialog, const QWidget* box)
{
    // Takes the first label whose buddy is the box, so a caption is found through the buddy link
    // and not by where it sits on the page.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == box)
            return label->text();
    // No label is buddied to the box, so the comparison fails against an empty string instead of
    // crashing.
    return {};
}

// Reads one row's display texts, column by column, so a whole history row can be checked in a
// single comparison.
QStringList rowTexts(const QAbstractItemModel* model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

// The figures of a reorganisation being changed: 1,000 held before it, the
// row 77 stored with its number, a rights issue's price and cost, 1 for 4.
AssetTransValues stored(qint64 number)
{
    AssetTransValues v;
    v.shareId = 1;
    v.shareName = QStringLiteral("Acme");
    // 77 is the id that changedReorganisation expects the holding lookup to be told to leave out.
    v.transactionId = 77;
    v.holding = 1000;
    v.number = number;
    v.sharePricePence = 120;
    v.amountPounds = 300;
    v.date = QDate(2024, 3, 1);
    v.ratioMultiplier = 1;
    v.ratioDivisor = 4;
    return v;
}

// Types into a box as the treasurer does, over what it holds.
void typeInto(QLineEdit* box, const QString& text)
{
    // Focus and select-all come first so the key presses replace the box's text, and the dialog
    // reacts to real key events rather than to a set text.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

}  // namespace

// Each slot with a _data partner runs once for each row that partner adds, reading that row's
// columns with QFETCH or QTEST.
class TestReorganisationsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages_data();
    void pages();
    void ratioBoxes_data();
    void ratioBoxes();
    void changedReorganisation_data();
    void changedReorganisation();
    void okChecks_data();
    void okChecks();
    void windowRecordsASplit();
    void splitNotKeptWithoutItsRatio();
    void renameButtonMerges();
};

void TestReorganisationsWindow::pages_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<qint64>("number");  // as stored
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("captions");  // before, after or new
    QTest::addColumn<QStringList>("boxes");     // ratio, for, before, after or new, price, gross cost
    QTest::addColumn<bool>("ledger");           // enabled and ticked
    // Modes are carried as plain ints in the data columns and cast back to AssetTransMode by each
    // test.
    const int split = int(AssetTransMode::SplitConsolidation);
    const int rights = int(AssetTransMode::RightsIssue);
    const int bonus = int(AssetTransMode::BonusIssue);
    // A new page shows none of the stored ratio or figure: it starts at 1 for 1 with the after box
    // equal to the 1,000 held. When a split is being changed, its stored 1,000 is the change, so
    // the after box shows 1,000 + 1,000 = 2,000.
    QTest::newRow("new split") << split << false << 2.0 << 1000LL << "Enter Split/Consolidation"
                               << QStringList{"Holding Before", "Holding After"}
                               << QStringList{"1", "1", "1000", "1000"} << false;
    // The holding after its change, as stored.
    QTest::newRow("split being changed") << split << true << 2.0 << 1000LL << "Edit Split/Consolidation"
                                         << QStringList{"Holding Before", "Holding After"}
                                         << QStringList{"2", "4", "1000", "2000"} << false;
    // Only the rights issue pages have price and gross cost boxes, starting at 0 on a new page,
    // and only they have the ledger box enabled and ticked.
    QTest::newRow("new rights issue") << rights << false << 1.0 << 260LL << "Enter Rights Issue"
                                      << QStringList{"Number Before", "New"}
                                      << QStringList{"1", "1", "1000", "1000", "0", "0"} << true;
    // The new shares as stored (typed over: 1 for 4 would make 250), not
    // worked out again.
    QTest::newRow("rights issue being changed") << rights << true << 1.0 << 260LL << "Edit Rights Issue"
                                                << QStringList{"Number Before", "New"}
                                                << QStringList{"1", "4", "1000", "260", "120.00", "300.00"} << true;
    QTest::newRow("new bonus issue") << bonus << false << 1.0 << 0LL << "Enter Bonus Issue"
                                     << QStringList{"Holding Before", "New Shares"}
                                     << QStringList{"1", "1", "1000", "1000"} << false;
    // A large ratio is shown in full as 1000000, and the new shares show the stored 12,345, not
    // 1,000,000 for 4 of 1,000 worked out again.
    QTest::newRow("bonus issue being changed") << bonus << true << 1000000.0 << 12345LL << "Edit Bonus Issue"
                                               << QStringList{"Holding Before", "New Shares"}
                                               << QStringList{"1000000", "4", "1000", "12345"} << false;
}

void TestReorganisationsWindow::pages()
{
    QFETCH(int, mode);
    QFETCH(bool, editing);
    QFETCH(double, multiplier);
    QFETCH(qint64, number);
    RecordingMessenger messages;
    TfrmAssetTrans dialog;
    AssetTransValues values = stored(number);
    // The row's multiplier goes over the 1 that stored() sets, so only the first ratio figure
    // changes from row to row.
    values.ratioMultiplier = multiplier;
    QVERIFY(dialog.usrPrepare(AssetTransMode(mode), values, editing));
    QTEST(dialog.windowTitle(), "caption");
    // The two captions that differ by kind of reorganisation, found through the labels' buddies.
    QTEST(QStringList({captionOf(dialog, dialog.holdingBeforeBox()), captionOf(dialog, dialog.numberBox())}),
          "captions");
    QCOMPARE(captionOf(dialog, dialog.ratioFirstBox()), QStringLiteral("Ratio"));
    QCOMPARE(captionOf(dialog, dialog.dateBox()), QStringLiteral("Date"));
    QStringList boxes{dialog.ratioFirstBox()->text(), dialog.ratioSecondBox()->text(),
                      dialog.holdingBeforeBox()->text(), dialog.numberBox()->text()};
    // The price box is null on split and bonus pages, so those rows expect four box texts and the
    // rights rows six.
    if (dialog.sharePriceBox())
        boxes << dialog.sharePriceBox()->text() << dialog.amountBox()->text();
    QTEST(boxes, "boxes");
    // The holding before is worked out by the dialog, never typed.
    QVERIFY(dialog.holdingBeforeBox()->isReadOnly());
    // A page being changed keeps the stored date; a new one starts at today.
    QCOMPARE(dialog.dateBox()->date(), editing ? values.date : QDate::currentDate());
    // The one ledger column covers both checks: the box is either enabled and ticked, or neither.
    QTEST(dialog.ledgerBox()->isEnabled(), "ledger");
    QTEST(dialog.ledgerBox()->isChecked(), "ledger");
    // Preparing any of these pages must raise no message.
    QCOMPARE(messages.texts(), QStringList());
}

void TestReorganisationsWindow::ratioBoxes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("holding");
    // Each step's first character picks the box and everything after the colon is typed, so
    // "1:0.3" types 0.3 into the first box.
    QTest::addColumn<QStringList>("typed");  // "1:text" into the first ratio box, "2:text" into the second
    QTest::addColumn<QStringList>("after");  // first box, second box, after or new
    QTest::addColumn<QStringList>("messages");
    const int split = int(AssetTransMode::SplitConsolidation);
    const int bonus = int(AssetTransMode::BonusIssue);
    const QString mustBePositive = QStringLiteral("Number must be greater than zero");
    // 1,000 × 2 / 1 gives 2,000 held after.
    QTest::newRow("2 for 1") << split << 1000LL << QStringList{"1:2"} << QStringList{"2", "1", "2000"}
                             << QStringList{};
    // 1,000 × 1 / 3 is 333.33; the after box shows whole shares, so 333.
    QTest::newRow("1 for 3") << split << 1000LL << QStringList{"2:3"} << QStringList{"1", "3", "333"}
                             << QStringList{};
    // A bonus issue shows new shares: 1,001 × 1 / 4 is 250.25, shown as 250.
    QTest::newRow("1 for 4 bonus on 1,001") << bonus << 1001LL << QStringList{"2:4"} << QStringList{"1", "4", "250"}
                                            << QStringList{};
    // Fractional ratios are taken: 999 × 0.3 / 0.1 is expected as exactly 2,997, not one share
    // short.
    QTest::newRow("0.3 for 0.1 on 999") << bonus << 999LL << QStringList{"1:0.3", "2:0.1"}
                                        << QStringList{"0.3", "0.1", "2997"} << QStringList{};
    // 0 or text that is not a number leaves the figure as it was.
    QTest::newRow("0 leaves the figure") << split << 1000LL << QStringList{"1:2", "2:0"}
                                         << QStringList{"2", "0", "2000"} << QStringList{};
    // "3x" stays in the box with no message; it is refused only on OK (see okChecks).
    QTest::newRow("not a number") << split << 1000LL << QStringList{"1:3", "1:3x"} << QStringList{"3x", "1", "3000"}
                                  << QStringList{};
    // A negative figure empties its box and shows one error, while the after figure keeps the
    // 2,000 worked out from 2 for 1.
    QTest::newRow("-2 empties the first box") << split << 1000LL << QStringList{"1:2", "1:-2"}
                                              << QStringList{"", "1", "2000"} << QStringList{mustBePositive};
    // The bonus page starts at 1 for 1, so the 1,000 new shares stay when the second box is
    // emptied.
    QTest::newRow("-2 empties the second box") << bonus << 1000LL << QStringList{"2:-2"}
                                               << QStringList{"1", "", "1000"} << QStringList{mustBePositive};
}

void TestReorganisationsWindow::ratioBoxes()
{
    QFETCH(int, mode);
    QFETCH(qint64, holding);
    QFETCH(QStringList, typed);
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmAssetTrans dialog;
    // A new page on the row's holding; the stored number of 0 is not shown, since a new page
    // starts from the holding.
    AssetTransValues values = stored(0);
    values.holding = holding;
    QVERIFY(dialog.usrPrepare(AssetTransMode(mode), values, false));
    // Shown and exposed so the focus and key presses in typeInto reach the boxes.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const QString& step : typed)
        typeInto(step.startsWith('1') ? dialog.ratioFirstBox() : dialog.ratioSecondBox(), step.mid(2));
    QTEST(QStringList({dialog.ratioFirstBox()->text(), dialog.ratioSecondBox()->text(), dialog.numberBox()->text()}),
          "after");
    // Only error messages are compared; other kinds are not checked here.
    QTEST(messages.texts(QStringLiteral("error")), "messages");
}

void TestReorganisationsWindow::changedReorganisation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("number");       // as stored
    QTest::addColumn<QString>("action");      // what the treasurer changes before OK
    QTest::addColumn<qint64>("before");       // the holding before, as the page ends
    QTest::addColumn<qint64>("result");       // the number OK gives back
    QTest::addColumn<QStringList>("messages");
    const int split = int(AssetTransMode::SplitConsolidation);
    const int rights = int(AssetTransMode::RightsIssue);
    const int bonus = int(AssetTransMode::BonusIssue);
    // 260 new shares typed over the 250 that 1 for 4 makes of 1,000.
    QTest::newRow("rights: only the price") << rights << 260LL << "price" << 1000LL << 260LL << QStringList{};
    QTest::newRow("bonus: OK unchanged") << bonus << 260LL << "nothing" << 1000LL << 260LL << QStringList{};
    // 1 for 5 of 1,000 gives 200: a changed ratio works the new shares out again and drops the
    // stored 260.
    QTest::newRow("rights: the ratio") << rights << 260LL << "ratio" << 1000LL << 200LL << QStringList{};
    // The date: the holding before the new date (2,000), then 1 for 4 of it.
    QTest::newRow("bonus: the date") << bonus << 260LL << "date" << 2000LL << 500LL << QStringList{};
    // The split's stored 1,500 is its change and comes back unchanged when nothing is touched.
    QTest::newRow("split: OK unchanged") << split << 1500LL << "nothing" << 1000LL << 1500LL << QStringList{};
    // With 2,000 held before the new date, 10 for 4 makes 5,000 after, and the change kept is
    // 5,000 − 2,000 = 3,000.
    QTest::newRow("split: the date") << split << 1500LL << "date" << 2000LL << 3000LL << QStringList{};
    // The lookup throws here: the message names the kind of reorganisation, the holding before
    // stays 1,000 and OK still gives back the stored figure.
    QTest::newRow("bonus: the date fails") << bonus << 260LL << "failing date" << 1000LL << 260LL
                                           << QStringList{"Error processing bonus issue date change: no file"};
    QTest::newRow("rights: the date fails") << rights << 260LL << "failing date" << 1000LL << 260LL
                                            << QStringList{"Error processing rights issue date change: no file"};
    QTest::newRow("split: the date fails") << split << 260LL << "failing date" << 1000LL << 260LL
                                           << QStringList{"Error processing split date change: no file"};
}

void TestReorganisationsWindow::changedReorganisation()
{
    QFETCH(int, mode);
    QFETCH(qint64, number);
    QFETCH(QString, action);
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmAssetTrans dialog;
    // Gathers the row id that each holding lookup is asked to leave out.
    QList<qint64> leftOut;
    // Stands in for the register's holding lookup: it gives 2,000 for any share and date, or
    // throws for the failing rows.
    dialog.setHoldingAtDate([&](int, qint64 leaveOutId, const QDate&) -> qint64 {
        leftOut << leaveOutId;
        if (action == QLatin1String("failing date"))
            throw PellError(QStringLiteral("no file"));
        return 2000;
    });
    AssetTransValues values = stored(number);
    if (AssetTransMode(mode) == AssetTransMode::SplitConsolidation)
        values.ratioMultiplier = 10;  // 10 for 4 makes 2,500 of 1,000; the split's after is 2,500 as stored
    QVERIFY(dialog.usrPrepare(AssetTransMode(mode), values, true));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    if (action == QLatin1String("price")) {
        // 121 and 302.5 change the rights issue's price and gross cost but not its ratio or
        // holding.
        typeInto(dialog.sharePriceBox(), QStringLiteral("121"));
        typeInto(dialog.amountBox(), QStringLiteral("302.5"));
    } else if (action == QLatin1String("ratio")) {
        // Makes the ratio 1 for 5.
        typeInto(dialog.ratioSecondBox(), QStringLiteral("5"));
    } else if (action.endsWith(QLatin1String("date"))) {
        // Changing the date runs the holding lookup at once, so leftOut is filled before the check
        // that follows.
        dialog.dateBox()->setDate(QDate(2024, 3, 2));
        QCOMPARE(leftOut.value(0), 77);  // the row being changed is not in its own holding before
    }
    // OK is accepted in every row, even when the date lookup failed.
    QVERIFY(dialog.usrValidate());
    // The holding before as the page shows it after OK: 2,000 only when the lookup succeeded.
    QTEST(dialog.holdingBeforeBox()->text().toLongLong(), "before");
    QTEST(dialog.result().number, "result");
    QTEST(messages.texts(QStringLiteral("error")), "messages");
}

void TestReorganisationsWindow::okChecks_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("typed");  // ratio, for, after or new, and a rights issue's price and gross cost
    QTest::addColumn<QString>("message");    // empty when accepted
    QTest::addColumn<int>("focus");          // the failing box, by its place in typed
    QTest::addColumn<QString>("figures");    // accepted: number, ratio, price, gross cost, ledger
    const int split = int(AssetTransMode::SplitConsolidation);
    const int rights = int(AssetTransMode::RightsIssue);
    const int bonus = int(AssetTransMode::BonusIssue);
    // The same message covers a negative figure, as the negative first row shows.
    const QString zero = QStringLiteral("Ratio numbers cannot be zero");
    // Focus 0 means the first ratio box should hold the focus after the refusal.
    QTest::newRow("0 first") << split << QStringList{"0", "1", "1000"} << zero << 0 << "";
    QTest::newRow("0 second") << bonus << QStringList{"1", "0", "10"} << zero << 1 << "";
    QTest::newRow("negative first") << rights << QStringList{"-1", "4", "250", "120", "300"} << zero << 0 << "";
    // Text that is not a number is quoted back in the message.
    QTest::newRow("ratio not a number") << rights << QStringList{"x", "4", "250", "120", "300"}
                                        << "\"x\" is not a valid number." << 0 << "";
    // 3 for 2 is a valid ratio, but the after figure must be whole, so 1500.5 is refused and the
    // after box gets the focus.
    QTest::newRow("after is whole") << split << QStringList{"3", "2", "1500.5"} << "\"1500.5\" is not a valid number."
                                    << 2 << "";
    // A rights issue's price is checked as well; focus 3 is the price box.
    QTest::newRow("rights price") << rights << QStringList{"1", "4", "250", "p", "300"}
                                  << "\"p\" is not a valid number." << 3 << "";
    // A split keeps the change: 333 after 1,000 before.
    QTest::newRow("consolidation") << split << QStringList{"1", "3", "333"} << "" << -1 << "-667 1/3 0 0 false";
    // A rights or bonus issue keeps the new shares, 250, not a change, and only the rights issue
    // keeps a price, gross cost and ledger tick.
    QTest::newRow("rights issue") << rights << QStringList{"1", "4", "250", "120", "300"} << "" << -1
                                  << "250 1/4 120 300 true";
    QTest::newRow("bonus issue") << bonus << QStringList{"1", "4", "250"} << "" << -1 << "250 1/4 0 0 false";
}

void TestReorganisationsWindow::okChecks()
{
    QFETCH(int, mode);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(int, focus);
    RecordingMessenger messages;
    TfrmAssetTrans dialog;
    // A new page of each kind, starting from 1,000 held.
    QVERIFY(dialog.usrPrepare(AssetTransMode(mode), stored(0), false));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The date first: a change of date works the after/new figure out again.
    dialog.dateBox()->setDate(QDate(2024, 5, 1));
    QList<QLineEdit*> boxes{dialog.ratioFirstBox(), dialog.ratioSecondBox(), dialog.numberBox()};
    if (dialog.sharePriceBox())
        boxes << dialog.sharePriceBox() << dialog.amountBox();
    // setText, not typing, so the typed figures are in place exactly as given and nothing is
    // worked out after the date change.
    for (int i = 0; i < typed.size(); ++i)
        boxes[i]->setText(typed[i]);

    const bool accepted = dialog.usrValidate();

    // Accepted exactly when the row expects no message, and then nothing at all is shown.
    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!accepted) {
        // A refused OK puts the focus on the box at fault, so the treasurer can correct it.
        QCOMPARE(QApplication::focusWidget(), boxes[focus]);
        return;
    }
    const AssetTransValues& r = dialog.result();
    QCOMPARE(r.date, QDate(2024, 5, 1));
    // The result is packed into one string so each row compares it in one check; the ratio prints
    // as multiplier/divisor, for example 1/3.
    QTEST(QStringLiteral("%1 %2/%3 %4 %5 %6")
              .arg(r.number)
              .arg(r.ratioMultiplier)
              .arg(r.ratioDivisor)
              .arg(r.sharePricePence)
              .arg(r.amountPounds)
              .arg(r.ledger ? "true" : "false"),
          "figures");
}

void TestReorganisationsWindow::windowRecordsASplit()
{
    // Acme: 1,000 bought on 10 January 2024, 100 sold on 1 March.
    TestEnvironment env;
    RecordingMessenger messages;
    // The fixture shares of the register, with Acme the share the window opens on.
    threeShares(env.database());
    TfrmAssets w(env.database());
    w.show();
    QStringList shown;
    // Queued before the click so that it runs inside the dialog's modal loop once the button below
    // opens it; the click does not return until the dialog closes.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<TfrmAssetTrans*>(QApplication::activeModalWidget());
        // With no dialog open nothing is typed and the comparisons below fail.
        if (!dialog)
            return;
        // A new split starts from today's holding, 900 after the sale.
        shown << dialog->windowTitle() << dialog->holdingBeforeBox()->text();
        // 2 for 1 of 900 gives 1,800 after.
        typeInto(dialog->ratioFirstBox(), QStringLiteral("2"));
        shown << dialog->numberBox()->text();
        // Back before the sale: the window's register works out the holding then.
        dialog->dateBox()->setDate(QDate(2024, 2, 15));
        // Moving the date before the sale makes the holding before 1,000 and the after 2,000.
        shown << dialog->holdingBeforeBox()->text() << dialog->numberBox()->text();
        dialog->okButton()->click();
    });
    w.button("Split / Consol.")->click();

    QCOMPARE(shown, QStringList({"Enter Split/Consolidation", "900", "1800", "1000", "2000"}));
    QCOMPARE(messages.texts(), QStringList());
    const QAbstractItemModel* reorganisations = w.historyView(HistoryTab::ReOrganisations)->model();
    QCOMPARE(reorganisations->rowCount(), 1);
    // The row shows its date as day.month.two-digit year, the kind, the holding before with a
    // thousands separator, two empty columns and the ratio in words.
    QCOMPARE(rowTexts(reorganisations, 0), QStringList({"15.02.24", "Split", "1,000", "", "", "2 for 1"}));
    // 1,000 bought, doubled, then 100 sold.
    QCOMPARE(w.statusBox("Holding")->text(), QStringLiteral("1,900"));
    // With the split before it, the sale takes 100 of 2,000 shares' cost rather than 100 of 1,000,
    // so more of the cost is kept.
    QCOMPARE(w.statusBox("Total Cost")->text(), QStringLiteral("2,375.00"));
}

// The settings file takes the ratio: when it cannot be written, the split is
// not kept at all, rather than kept as "1 for 1".
void TestReorganisationsWindow::splitNotKeptWithoutItsRatio()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    TfrmAssets w(env.database());
    w.show();
    // Readers go on without the settings file's lock; a writer cannot take it.
    const QString lock = IniFile::lockPathFor(iniFilePath());
    // Any file at the lock path is removed first so a directory can be made in its place.
    QFile::remove(lock);
    // A directory at the lock path stops the settings file being locked for writing.
    QVERIFY(QDir().mkpath(lock));
    // The same steps as windowRecordsASplit, without reading the figures back.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmAssetTrans*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        typeInto(dialog->ratioFirstBox(), QStringLiteral("2"));
        dialog->dateBox()->setDate(QDate(2024, 2, 15));
        dialog->okButton()->click();
    });
    w.button("Split / Consol.")->click();

    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 1);
    // The full text is printed if the opening words do not match.
    QVERIFY2(texts.first().startsWith(QStringLiteral("Error recording split - Cannot lock")), qPrintable(texts.first()));
    // Nothing of the split is kept: no row on the reorganisations tab, the holding still 900, and
    // the share's history at the same count.
    QCOMPARE(w.historyView(HistoryTab::ReOrganisations)->model()->rowCount(), 0);
    QCOMPARE(w.statusBox("Holding")->text(), QStringLiteral("900"));
    QCOMPARE(usrReadShareHistory(env.database(), 1).size(), size_t(3));
}

void TestReorganisationsWindow::renameButtonMerges()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    TfrmAssets w(env.database());
    // The rename prompt is replaced so it answers as if the treasurer typed Brill, the name of
    // another share, and pressed OK.
    w.assets().setRenamePrompt([](QString& name) {
        name = QStringLiteral("Brill");
        return true;
    });
    // Queues Yes for the first question the rename asks.
    messages.answer({Answer::Yes});
    w.button("Rename")->click();
    QCOMPARE(messages.texts().last(), QStringLiteral("No Dealing Ledger entries found."));
    // Brill, sold out before, now holds Acme's 900 and is shown under "Current".
    QCOMPARE(w.statusBox("Name")->text(), QStringLiteral("Brill"));
    QCOMPARE(w.statusBox("Holding")->text(), QStringLiteral("900"));
    // Two shares are left in the list once Acme has gone into Brill.
    QCOMPARE(w.shareList()->model()->rowCount(), 2);
    // The merged share's full history is five rows.
    QCOMPARE(w.historyView(HistoryTab::AllEntries)->model()->rowCount(), 5);
}

QTEST_MAIN(TestReorganisationsWindow)
#include "tst_reorganisations_window.moc"
