// The shared dialogs of the main program: the text input dialog's checks,
// the options dialog's rates and ledger options, the text window's answer,
// plain-text printing, and the Utilities menu items that open the options.

#include "ActionCodes.h"
#include "ChildWindow.h"
#include "DialogCommands.h"
#include "DialogModes.h"
#include "Globals.h"
#include "PdfText.h"
#include "PellError.h"
#include "PrintLines.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TableOps.h"
#include "TestEnvironment.h"
#include "TfrmInput.h"
#include "TfrmMain.h"
#include "TfrmOptions.h"
#include "TfrmShowMemo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

const QString kShareRefusal = QStringLiteral("No share name entered");
const QString kUnitValueRefusal = QStringLiteral("Invalid unit value entered");

// Runs fn as soon as the next modal dialog's event loop is going; closes any
// modal dialog still open after a few seconds so that a fault fails the test
// instead of hanging it.
void whenModal(QObject* context, std::function<void()> fn)
{
    // Queued with zero delay, fn runs when the event loop next turns, which the callers expect to
    // be inside the modal dialog they then open.
    QTimer::singleShot(0, context, std::move(fn));
    QTimer::singleShot(5000, context, [] {
        // Only an active modal QDialog is rejected. When nothing modal is open, the timer does
        // nothing.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

// Types into a box as the treasurer would: focus, select what is there, type.
void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    // keyClicks with an empty string sends no keys, so a Backspace removes the selection instead.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// The width a line edit has for its text: its contents area, as the style
// lays it out, less the 2-pixel margins the edit keeps on either side.
int textRoom(QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    // The frame width goes into the option so that the contents rectangle comes out inside the
    // frame.
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() - 4;
}

// The three rates and the unit value of the first Globals record (a null
// QVariant for a blank field; an empty map when there is no record).
QVariantMap storedRates(ClubDatabase& database)
{
    // Only the first record is read.
    Table globals(database, QStringLiteral("Globals"));
    QVariantMap rates;
    if (globals.first())
        for (const char* field : {"G_SELL_RATE", "G_BUY_RATE", "G_MID_PRICE_ADJ", "G_UNIT_VALUE"})
            rates[QLatin1String(field)] = globals.isNull(field) ? QVariant() : QVariant(globals.asFloat(field));
    return rates;
}

// Globals as a running club has it: units worth 250p and the given rates.
void storeRates(ClubDatabase& database, double sell, double buy, double mid)
{
    // Each call inserts a new record. Each test calls this at most once, and optionsRates then
    // checks that the dialog added none.
    Table globals(database, QStringLiteral("Globals"));
    globals.insert();
    globals.setValue("G_UNIT_VALUE", 250.0);
    globals.setValue("G_SELL_RATE", sell);
    globals.setValue("G_BUY_RATE", buy);
    globals.setValue("G_MID_PRICE_ADJ", mid);
    globals.post();
}

// Counts usrRefresh calls. utilitiesMenu opens one as the Assets window to see whether OK makes
// open windows re-read.
class ProbeWindow : public ChildWindow {
public:
    explicit ProbeWindow(WindowTag tag) : ChildWindow(tag) {}
    void usrRefresh() override { ++refreshes; }
    int refreshes = 0;
};

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void inputEntries_data();
    void inputEntries();
    void inputModalRun_data();
    void inputModalRun();
    void inputUnknownCodeShowsNothing();
    void inputKeepsLongShareName();

    void optionsFlags_data();
    void optionsFlags();
    void optionsRates_data();
    void optionsRates();
    void optionsRateDisplay();
    void utilitiesMenu_data();
    void utilitiesMenu();
    void clubNameFromTheUtilitiesMenu();

    void memoPages_data();
    void memoPages();
    void memoResult_data();
    void memoResult();
    void memoSaveAs();
    void memoSaveLines();
    void memoPrintAsksFirst();

    void printLinesToPdf();
    void printLinesFailure();
};

void TestDialogs::initTestCase()
{
    // The file dialog must be Qt's own so that the test can drive it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

// ---- Text input dialog ----------------------------------------------------

void TestDialogs::inputEntries_data()
{
    QTest::addColumn<InputMode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");   // empty: refused
    QTest::addColumn<QString>("refusal");

    // One character over the share-name limit: the share modes keep the first 20, while the
    // unit-value modes take all 21.
    const QString digits21 = QStringLiteral("123456789012345678901");
    // Share names refuse only empty or blank text. Anything else is taken with its outer spaces
    // trimmed, numbers included.
    for (InputMode code : {InputMode::NewShareName, InputMode::ChangeShareName}) {
        // Row names start with the mode's number, so a failing row shows its mode.
        const QByteArray c = QByteArray::number(qToUnderlying(code));
        QTest::newRow(c + " empty") << code << "" << "" << kShareRefusal;
        QTest::newRow(c + " blanks") << code << "   " << "" << kShareRefusal;
        QTest::newRow(c + " 21 characters") << code << digits21 << digits21.left(20) << "";
        QTest::newRow(c + " abc") << code << "abc" << "abc" << "";
        QTest::newRow(c + " 0") << code << "0" << "0" << "";
        QTest::newRow(c + " -5") << code << "-5" << "-5" << "";
        QTest::newRow(c + " 1e3") << code << "1e3" << "1e3" << "";
        QTest::newRow(c + " padded") << code << "  Acme plc " << "Acme plc" << "";
    }
    // Unit values refuse text that is not a number, including trailing letters. 0, -5 and 1e3 are
    // taken as typed.
    for (InputMode code : {InputMode::UnitValueForSubscriptions, InputMode::UnitValueForWithdrawals}) {
        const QByteArray c = QByteArray::number(qToUnderlying(code));
        QTest::newRow(c + " empty") << code << "" << "" << kUnitValueRefusal;
        QTest::newRow(c + " blanks") << code << "   " << "" << kUnitValueRefusal;
        QTest::newRow(c + " 21 characters") << code << digits21 << digits21 << "";
        QTest::newRow(c + " abc") << code << "abc" << "" << kUnitValueRefusal;
        QTest::newRow(c + " 0") << code << "0" << "0" << "";
        QTest::newRow(c + " -5") << code << "-5" << "-5" << "";
        QTest::newRow(c + " 1e3") << code << "1e3" << "1e3" << "";
        QTest::newRow(c + " padded") << code << " 101.25 " << "101.25" << "";
        QTest::newRow(c + " trailing letters") << code << "101p" << "" << kUnitValueRefusal;
    }
}

void TestDialogs::inputEntries()
{
    QFETCH(InputMode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, refusal);
    RecordingMessenger messages;
    TfrmInput dialog;
    // usrPrepare sets the dialog up without running it, so the test can show it and click it
    // directly. It returns true for these modes.
    QVERIFY(dialog.usrPrepare(mode, QString()));
    dialog.show();
    // Typed key by key, so the box's length limit applies: 21 digits become 20 in the share modes.
    QTest::keyClicks(dialog.editBox(), typed);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    // An empty answer marks a refused row. It needs exactly the one refusal, the dialog still open
    // and the text left untrimmed, as typed.
    if (answer.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList{refusal});
        QVERIFY(dialog.isVisible());  // stays open with the text as typed
        QCOMPARE(dialog.editBox()->text(), typed);
    } else {
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.answer(), answer);
    }
}

void TestDialogs::inputModalRun_data()
{
    QTest::addColumn<InputMode>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<int>("closeKey");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");

    // For each mode, the title it must show and whether the text passed in is shown at the start.
    struct Mode {
        InputMode mode;
        const char* title;
        bool startsWithText;
    };
    for (const Mode& m : {Mode{InputMode::NewShareName, "Enter New Share Name", false},
                          Mode{InputMode::ChangeShareName, "Change Selected Share Name", true},
                          Mode{InputMode::UnitValueForSubscriptions, "Enter Unit Value For Subs", true},
                          Mode{InputMode::UnitValueForWithdrawals, "Enter Unit Value For Withdrawals", true}}) {
        const QByteArray c = QByteArray::number(qToUnderlying(m.mode));
        // Only NewShareName opens empty. The other modes show the "99.5" passed in.
        const QString start = m.startsWithText ? QStringLiteral("99.5") : QString();
        // Enter hands back "77" and returns true. Escape returns false and leaves the caller's
        // "99.5" untouched, even for NewShareName, which never showed it.
        QTest::newRow(c + " enter") << m.mode << m.title << start << int(Qt::Key_Return) << true << "77";
        QTest::newRow(c + " escape") << m.mode << m.title << start << int(Qt::Key_Escape) << false << "99.5";
    }
}

void TestDialogs::inputModalRun()
{
    QFETCH(InputMode, mode);
    QFETCH(int, closeKey);
    RecordingMessenger messages;
    TfrmInput dialog;
    QString seenTitle, seenText;
    bool editHasFocus = false;
    // The title, the start text and the focus are read while the dialog is modal, before anything
    // is typed.
    whenModal(&dialog, [&] {
        seenTitle = dialog.windowTitle();
        seenText = dialog.editBox()->text();
        editHasFocus = dialog.focusWidget() == dialog.editBox();
        QTest::keyClicks(dialog.editBox(), QStringLiteral("77"));  // replaces the selected start
        QTest::keyClick(dialog.editBox(), Qt::Key(closeKey));
    });
    QString text = QStringLiteral("99.5");
    // usrShow runs the dialog and returns only once it has closed, writing the answer back into
    // text.
    const bool result = dialog.usrShow(mode, text);

    QTEST(seenTitle, "title");
    QTEST(seenText, "startText");
    QVERIFY(editHasFocus);
    QTEST(result, "result");
    QTEST(text, "text");
}

void TestDialogs::inputUnknownCodeShowsNothing()
{
    TfrmInput dialog;
    bool shown = false;
    whenModal(&dialog, [&] { shown = true; });
    QString text = QStringLiteral("kept");
    // 40 is the options dialog's club brokerage page, handed over as a number.
    QVERIFY(!dialog.usrShow(InputMode(40), text));
    // usrShow returns false, leaves text untouched and never opens a dialog. No event loop turns
    // during the call, so the queued callback has not run; the timers go when the dialog is
    // destroyed.
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY(!shown);
}

void TestDialogs::inputKeepsLongShareName()
{
    // A name stored before the limit existed shows and stays whole; typing
    // cannot lengthen it, and once shortened the 20-character limit holds.
    const QString longName = QStringLiteral("Associated British Foods");  // 24 characters
    RecordingMessenger messages;
    TfrmInput dialog;
    QVERIFY(dialog.usrPrepare(InputMode::ChangeShareName, longName));
    dialog.show();
    QLineEdit* box = dialog.editBox();
    QCOMPARE(box->text(), longName);
    // Moves the cursor to the end without selecting, so the keys add to the name rather than
    // replace it.
    box->end(false);
    // At 24 characters the name is already over the limit, so the X is not taken.
    QTest::keyClicks(box, QStringLiteral("X"));
    QCOMPARE(box->text(), longName);
    // Backspace removes the last character (24 to 23). XYZ is then still refused, so 23 characters
    // remain and are what OK answers.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("XYZ"));
    QCOMPARE(box->text(), longName.left(23));
    dialog.okButton()->click();
    QCOMPARE(dialog.answer(), longName.left(23));

    // NewShareName ignores the name passed in. Typing the 24-character name gives its first 20.
    QVERIFY(dialog.usrPrepare(InputMode::NewShareName, longName));  // a new name starts empty
    QTest::keyClicks(dialog.editBox(), longName);
    QCOMPARE(dialog.editBox()->text(), longName.left(20));
}

// ---- Options dialog -------------------------------------------------------

void TestDialogs::optionsFlags_data()
{
    QTest::addColumn<OptionsPage>("page");
    QTest::addColumn<bool>("startFlags");  // both options start this way
    QTest::addColumn<QString>("close");    // "ok", "cancel", "escape"
    QTest::addColumn<bool>("brokerageToAdmin");
    QTest::addColumn<bool>("aggregateSubs");

    // Each flag page's box toggles one setting: the brokerage page toggles brokerageToAdmin and
    // the aggregate page toggles aggregateSubs. The mid-price page has no box, and Cancel or
    // Escape keeps both settings as they started.
    const OptionsPage brokerage = OptionsPage::ClubBrokerage;
    const OptionsPage midPrice = OptionsPage::MidPriceAdjustment;
    const OptionsPage aggregate = OptionsPage::AggregateSubscriptions;
    QTest::newRow("brokerage ticked") << brokerage << false << "ok" << true << false;
    QTest::newRow("brokerage cleared") << brokerage << true << "ok" << false << true;
    QTest::newRow("mid-price, both off") << midPrice << false << "ok" << false << false;
    QTest::newRow("mid-price, both on") << midPrice << true << "ok" << true << true;
    QTest::newRow("aggregate ticked") << aggregate << false << "ok" << false << true;
    QTest::newRow("aggregate cleared") << aggregate << true << "ok" << true << false;
    QTest::newRow("brokerage cancelled") << brokerage << false << "cancel" << false << false;
    QTest::newRow("aggregate escaped") << aggregate << true << "escape" << true << true;
}

void TestDialogs::optionsFlags()
{
    QFETCH(OptionsPage, page);
    QFETCH(bool, startFlags);
    QFETCH(QString, close);
    TestEnvironment env;
    RecordingMessenger messages;
    programSettings().brokerageToAdmin = startFlags;
    programSettings().aggregateSubs = startFlags;

    TfrmOptions dialog(env.database());
    QVERIFY(dialog.usrSetPage(page));
    dialog.show();
    // flagBox gives null for a page without a flag, which among these rows is only the mid-price
    // page.
    if (QCheckBox* check = dialog.flagBox(page)) {
        QCOMPARE(check->isChecked(), startFlags);
        QTest::mouseClick(check, Qt::LeftButton);  // the treasurer changes the page's option
    } else {
        QCOMPARE(page, OptionsPage::MidPriceAdjustment);
    }
    if (close == QLatin1String("ok"))
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    else if (close == QLatin1String("cancel"))
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);

    QVERIFY(!dialog.isVisible());
    // Only OK gives Accepted; Cancel and Escape both give Rejected.
    QCOMPARE(dialog.result(), int(close == QLatin1String("ok") ? QDialog::Accepted : QDialog::Rejected));
    QTEST(programSettings().brokerageToAdmin, "brokerageToAdmin");
    QTEST(programSettings().aggregateSubs, "aggregateSubs");
}

void TestDialogs::optionsRates_data()
{
    QTest::addColumn<bool>("stored");     // Globals holds sell 1.234, buy 0.5, mid 1, unit value 250
    QTest::addColumn<OptionsPage>("page");
    QTest::addColumn<QString>("field");   // the box typed into, or empty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");    // OK, or Cancel
    QTest::addColumn<QVariantMap>("expected");  // the record afterwards (empty: none)
    QTest::addColumn<QString>("refusal");

    const OptionsPage brokerage = OptionsPage::ClubBrokerage;
    const OptionsPage midPrice = OptionsPage::MidPriceAdjustment;
    const OptionsPage aggregate = OptionsPage::AggregateSubscriptions;
    const QVariant blank;
    const auto record = [](QVariant sell, QVariant buy, QVariant mid, QVariant unit) {
        return QVariantMap{{"G_SELL_RATE", sell}, {"G_BUY_RATE", buy}, {"G_MID_PRICE_ADJ", mid}, {"G_UNIT_VALUE", unit}};
    };
    // An empty Globals gets its record with the unit value usrReadGlobals would give it.
    QTest::newRow("empty, buy rate") << false << brokerage << "G_BUY_RATE" << "2.5" << true
                                     << record(blank, 2.5, blank, 100.0) << "";
    QTest::newRow("empty, aggregate page") << false << aggregate << "" << "" << true
                                           << record(blank, blank, blank, 100.0) << "";
    QTest::newRow("empty, cancelled") << false << brokerage << "G_SELL_RATE" << "3" << false << QVariantMap() << "";
    // Only what was typed changes; a rate shown to two decimals keeps its own.
    QTest::newRow("mid-price typed") << true << midPrice << "G_MID_PRICE_ADJ" << "2.5" << true
                                     << record(1.234, 0.5, 2.5, 250.0) << "";
    QTest::newRow("brokerage untouched") << true << brokerage << "" << "" << true << record(1.234, 0.5, 1.0, 250.0)
                                         << "";
    // The x is not taken by the box, so 12 is what is stored and no message is shown.
    QTest::newRow("letters refused") << true << brokerage << "G_SELL_RATE" << "1x2" << true
                                     << record(12.0, 0.5, 1.0, 250.0) << "";
    // An exponent is read as a number: 1e1 is stored as 10.
    QTest::newRow("exponent") << true << brokerage << "G_SELL_RATE" << "1e1" << true
                              << record(10.0, 0.5, 1.0, 250.0) << "";
    // An emptied box stores a blank field, not zero.
    QTest::newRow("cleared") << true << brokerage << "G_SELL_RATE" << "" << true << record(blank, 0.5, 1.0, 250.0)
                             << "";
    // A lone minus gets into the box but is refused on OK: the message is shown, the dialog stays
    // open and the record is kept.
    QTest::newRow("sign alone") << true << midPrice << "G_MID_PRICE_ADJ" << "-" << true
                                << record(1.234, 0.5, 1.0, 250.0) << "\"-\" is not a valid number.";
    QTest::newRow("typed then cancelled") << true << midPrice << "G_MID_PRICE_ADJ" << "7" << false
                                          << record(1.234, 0.5, 1.0, 250.0) << "";
    // Rates run from 0.00 to 99.99 per cent; anything else is refused and
    // the stored rate kept.
    QTest::newRow("zero") << true << brokerage << "G_BUY_RATE" << "0" << true << record(1.234, 0.0, 1.0, 250.0) << "";
    QTest::newRow("highest") << true << midPrice << "G_MID_PRICE_ADJ" << "99.99" << true
                             << record(1.234, 0.5, 99.99, 250.0) << "";
    QTest::newRow("negative") << true << brokerage << "G_BUY_RATE" << "-0.5" << true
                              << record(1.234, 0.5, 1.0, 250.0)
                              << "\"-0.5\" is not a rate between 0.00 and 99.99 per cent.";
    // The range is checked on the value typed: 99.991 is above 99.99 and is refused.
    QTest::newRow("just above the highest") << true << brokerage << "G_SELL_RATE" << "99.991" << true
                                            << record(1.234, 0.5, 1.0, 250.0)
                                            << "\"99.991\" is not a rate between 0.00 and 99.99 per cent.";
    QTest::newRow("whole payment") << true << midPrice << "G_MID_PRICE_ADJ" << "100" << true
                                   << record(1.234, 0.5, 1.0, 250.0)
                                   << "\"100\" is not a rate between 0.00 and 99.99 per cent.";
    // On an empty Globals a refused rate creates no record at all.
    QTest::newRow("absurd exponent") << false << brokerage << "G_SELL_RATE" << "1e300" << true << QVariantMap()
                                     << "\"1e300\" is not a rate between 0.00 and 99.99 per cent.";
}

void TestDialogs::optionsRates()
{
    QFETCH(bool, stored);
    QFETCH(OptionsPage, page);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(QString, refusal);
    TestEnvironment env;
    RecordingMessenger messages;
    if (stored)
        storeRates(env.database(), 1.234, 0.5, 1.0);

    TfrmOptions dialog(env.database());
    QVERIFY(dialog.usrSetPage(page));
    dialog.show();
    // retype moves focus between boxes, so the test waits until the window is active before
    // typing.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (!field.isEmpty())
        retype(dialog.rateBox(field), typed);
    QTest::mouseClick(confirm ? dialog.okButton() : dialog.cancelButton(), Qt::LeftButton);

    // A refused row keeps the dialog open. Every other row closes it, whether by OK or by Cancel.
    QCOMPARE(dialog.isVisible(), !refusal.isEmpty());
    QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QTEST(storedRates(env.database()), "expected");
    // The dialog reuses the record it finds and adds no second one.
    QVERIFY(Table(env.database(), QStringLiteral("Globals")).recordCount() <= 1);
}

void TestDialogs::optionsRateDisplay()
{
    // Shown grouped with two decimals, edited plain. A rate stored before
    // rates had a range still shows whole.
    TestEnvironment env;
    // The sell rate is far above 99.99 but is stored directly, so the display must still cope with
    // it.
    storeRates(env.database(), 1234567.5, 0.5, 0.0);
    TfrmOptions dialog(env.database());
    dialog.usrSetPage(OptionsPage::ClubBrokerage);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.focusWidget(), dialog.cancelButton());  // Enter changes nothing by accident
    QLineEdit* sell = dialog.rateBox(QStringLiteral("G_SELL_RATE"));
    QCOMPARE(sell->text(), QStringLiteral("1,234,567.50"));
    // Compares the room inside the box with the pixel width of the grouped text, so the full
    // figure fits.
    QVERIFY2(textRoom(sell) >= sell->fontMetrics().horizontalAdvance(sell->text()), "the stored rate is cut off");
    QCOMPARE(dialog.rateBox(QStringLiteral("G_BUY_RATE"))->text(), QStringLiteral("0.50"));
    sell->setFocus();
    // With focus in the box the rate shows plain, without group separators, ready for editing.
    QCOMPARE(sell->text(), QStringLiteral("1234567.50"));
    sell->selectAll();
    QTest::keyClicks(sell, QStringLiteral("25.126"));
    dialog.rateBox(QStringLiteral("G_BUY_RATE"))->setFocus();
    // Once focus leaves, the rate is shown rounded to two decimals: 25.126 gives 25.13.
    QCOMPARE(sell->text(), QStringLiteral("25.13"));
    // A rate out of range is not taken: the box keeps what was typed.
    sell->setFocus();
    sell->selectAll();
    QTest::keyClicks(sell, QStringLiteral("2500"));
    dialog.rateBox(QStringLiteral("G_BUY_RATE"))->setFocus();
    // The out-of-range text is neither reformatted nor replaced by the stored rate.
    QCOMPARE(sell->text(), QStringLiteral("2500"));
}

void TestDialogs::utilitiesMenu_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<OptionsPage>("page");
    QTest::addColumn<bool>("confirm");

    QTest::newRow("club brokerage") << Command::ClubBrokerage << OptionsPage::ClubBrokerage << true;
    QTest::newRow("mid-price") << Command::MidPriceAdjustment << OptionsPage::MidPriceAdjustment << true;
    QTest::newRow("aggregate") << Command::AggregateSubscriptions << OptionsPage::AggregateSubscriptions << true;
    QTest::newRow("mid-price cancelled") << Command::MidPriceAdjustment << OptionsPage::MidPriceAdjustment << false;
}

void TestDialogs::utilitiesMenu()
{
    QFETCH(Command, command);
    QFETCH(OptionsPage, page);
    QFETCH(bool, confirm);
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmMain w;
    // The command stays disabled until usrRegisterDialogs has run on the window.
    QVERIFY(!w.action(command)->isEnabled());
    usrRegisterDialogs(w);
    QVERIFY(w.action(command)->isEnabled());
    storeRates(env.database(), 0.0, 0.0, 0.0);
    ProbeWindow* probe = nullptr;
    w.registerChildWindow(WindowTag::Assets, [&probe] { return probe = new ProbeWindow(WindowTag::Assets); });
    w.usrShowForm(ActionCode::ShowAssets);

    std::optional<OptionsPage> shownPage;
    bool onTop = false;
    whenModal(&w, [&] {
        auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownPage = dialog->page();
        onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Only the mid-price page is typed into. The other pages are confirmed as they stand.
        if (dialog->page() == OptionsPage::MidPriceAdjustment)
            retype(dialog->rateBox(QStringLiteral("G_MID_PRICE_ADJ")), QStringLiteral("1.5"));
        (confirm ? dialog->okButton() : dialog->cancelButton())->click();
    });
    w.action(command)->trigger();

    QVERIFY(shownPage);
    QCOMPARE(*shownPage, page);
    QVERIFY(onTop);
    // After OK the program works with the stored rates and every window re-reads.
    const bool midPriceTyped = confirm && shownPage == OptionsPage::MidPriceAdjustment;
    // After OK the program reads the record: unit value 250, and the 1.5 per cent typed becomes
    // 0.015. After Cancel it keeps its values from before, 100 and 0.
    QCOMPARE(clubGlobals().unitValue, confirm ? 250.0 : 100.0);
    QCOMPARE(clubGlobals().midPriceAdjustment, midPriceTyped ? 0.015 : 0.0);
    // Only OK makes the open Assets window refresh, and it does so once.
    QCOMPARE(probe->refreshes, confirm ? 1 : 0);
}

// The club's name typed in Utilities > Club Name is what the reports print;
// Cancel keeps the old one, and a name is never cut to fit.
void TestDialogs::clubNameFromTheUtilitiesMenu()
{
    TestEnvironment env;
    RecordingMessenger messages;
    TfrmMain w;
    usrRegisterDialogs(w);
    const auto nameIt = [&](const QString& typed, bool ok) {
        // typed and ok are captured by reference. That holds because the callback runs inside the
        // trigger below, before nameIt returns.
        whenModal(&w, [&] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(dialog && dialog->page() == OptionsPage::ClubName);
            QVERIFY(dialog->clubNameBox()->isVisible());
            retype(dialog->clubNameBox(), typed);
            QTest::mouseClick(ok ? dialog->okButton() : dialog->cancelButton(), Qt::LeftButton);
        });
        w.action(Command::ClubName)->trigger();
    };
    // The blanks around the name are trimmed before it is stored.
    nameIt(QStringLiteral("  Fenland Investors  "), true);
    QCOMPARE(usrReportClubName(env.database()), QStringLiteral("Fenland Investors"));
    nameIt(QStringLiteral("Someone Else"), false);
    QCOMPARE(usrReportClubName(env.database()), QStringLiteral("Fenland Investors"));
    // Sixty characters are typed, the box keeps 50, and that is what is stored.
    nameIt(QString(60, QLatin1Char('x')), true);
    QCOMPARE(usrReportClubName(env.database()), QString(50, QLatin1Char('x')));  // the box takes 50, no more
    // Saving a name over 50 characters directly throws PellError, and the stored name is kept.
    QVERIFY_THROWS_EXCEPTION(PellError, appSaveClubName(env.database(), QString(51, QLatin1Char('y'))));
    QCOMPARE(usrReportClubName(env.database()), QString(50, QLatin1Char('x')));
}

// ---- Text window ----------------------------------------------------------

void TestDialogs::memoPages_data()
{
    QTest::addColumn<TextWindowKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("summary");

    using enum TextWindowKind;
    // Reading windows open at 436 by 303. An empty title shows as "Please Read Carefully", and the
    // summaries open at 364 by 150.
    QTest::newRow("reading") << Reading << "System Date Configuration - Please Read Carefully"
                             << "System Date Configuration - Please Read Carefully" << QSize(436, 303) << false;
    QTest::newRow("reading, untitled") << Reading << "" << "Please Read Carefully" << QSize(436, 303) << false;
    QTest::newRow("withdrawal summary") << WithdrawalSummary << "Withdrawal Allocation Summary"
                                        << "Withdrawal Allocation Summary" << QSize(364, 150) << true;
    QTest::newRow("subs summary") << SubsOrRepaymentSummary << "Subs Allocation Summary" << "Subs Allocation Summary"
                                  << QSize(364, 150) << true;
}

void TestDialogs::memoPages()
{
    QFETCH(TextWindowKind, kind);
    QFETCH(QString, title);
    QFETCH(bool, summary);
    TfrmShowMemo memo;
    memo.usrPrepare(kind, {QStringLiteral("First line\r\n"), QStringLiteral("\tindented")}, title);
    memo.show();
    QTEST(memo.windowTitle(), "shownTitle");
    QTEST(memo.size(), "size");
    QCOMPARE(memo.memo()->toPlainText(), QStringLiteral("First line\n\n\tindented"));
    QVERIFY(memo.memo()->isReadOnly());
    QCOMPARE(memo.memo()->palette().color(QPalette::Base), QColor(255, 255, 232));
    // Summaries show the update-ledgers box and OK. Reading windows show Save As, Print and Close,
    // with an always-on horizontal scroll bar.
    QCOMPARE(memo.updateLedgersBox()->isVisible(), summary);
    QCOMPARE(memo.okButton()->isVisible(), summary);
    for (QPushButton* reading : {memo.saveAsButton(), memo.printButton(), memo.closeButton()})
        QCOMPARE(reading->isVisible(), !summary);
    QCOMPARE(memo.memo()->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, !summary);
}

void TestDialogs::memoResult_data()
{
    QTest::addColumn<TextWindowKind>("kind");
    QTest::addColumn<bool>("untick");
    QTest::addColumn<QString>("close");  // "button", "enter", "escape", "window"
    QTest::addColumn<bool>("result");

    using enum TextWindowKind;
    // A summary returns whether the update-ledgers box is still ticked, whichever way it is
    // closed.
    for (TextWindowKind kind : {WithdrawalSummary, SubsOrRepaymentSummary}) {
        const QByteArray k = QByteArray::number(qToUnderlying(kind));
        for (const char* close : {"button", "enter", "escape", "window"}) {
            QTest::newRow(k + " ticked, " + close) << kind << false << close << true;
            QTest::newRow(k + " cleared, " + close) << kind << true << close << false;
        }
    }
    // A reading window returns true whether it is closed by its button or by Escape.
    QTest::newRow("20 close button") << Reading << false << "button" << true;
    QTest::newRow("20 escape") << Reading << false << "escape" << true;
}

void TestDialogs::memoResult()
{
    QFETCH(TextWindowKind, kind);
    QFETCH(bool, untick);
    QFETCH(QString, close);
    TfrmShowMemo memo;
    bool closed = false;
    whenModal(&memo, [&] {
        if (untick)
            QTest::mouseClick(memo.updateLedgersBox(), Qt::LeftButton);
        if (close == QLatin1String("button"))
            QTest::mouseClick(kind == TextWindowKind::Reading ? memo.closeButton() : memo.okButton(), Qt::LeftButton);
        else if (close == QLatin1String("enter"))
            QTest::keyClick(&memo, Qt::Key_Return);
        else if (close == QLatin1String("escape"))
            QTest::keyClick(&memo, Qt::Key_Escape);
        else
            memo.close();
        // Read inside the modal run, before usrShow returns.
        closed = !memo.isVisible();
    });
    const bool result = memo.usrShow(kind, {QStringLiteral("Total paid in: 120.00")}, QStringLiteral("Summary"));
    QVERIFY(closed);
    QTEST(result, "result");
}

void TestDialogs::memoSaveAs()
{
    TestEnvironment env;
    TfrmShowMemo memo;
    QString startFolder;
    QStringList filters;
    whenModal(&memo, [&] {
        // The file dialog opens inside the Save As click's own modal run, so this timer is queued
        // before the click and runs inside that run.
        QTimer::singleShot(0, &memo, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!files)
                return;
            startFolder = files->directory().absolutePath();
            filters = files->nameFilters();
            files->selectFile(QStringLiteral("advice"));
            // accept is reached through QDialog, where it is public. The call is virtual, so the
            // file dialog's own accept runs.
            static_cast<QDialog*>(files)->accept();  // QFileDialog::accept, as the Save button does
        });
        memo.saveAsButton()->click();
        // Closing the window ends usrShow so the checks below can run.
        memo.closeButton()->click();
    });
    memo.usrShow(TextWindowKind::Reading, {QStringLiteral("Your system configuration\r\n"), QStringLiteral("[1]\tOpen")},
                 QString());

    QCOMPARE(startFolder, QDir::homePath());
    QCOMPARE(filters, QStringList{QStringLiteral("Text files (*.txt)")});
    // "advice" is saved with .txt added. Lines end in LF, and the CRLF line gives an empty line.
    QCOMPARE(TestEnvironment::readFile(QDir::homePath() + QStringLiteral("/advice.txt")),
             QByteArray("Your system configuration\n\n[1]\tOpen\n"));
}

void TestDialogs::memoSaveLines()
{
    TestEnvironment env;
    const QString path = env.root() + QStringLiteral("summary.txt");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer text that must not survive\n");
    }
    TfrmShowMemo memo;
    memo.usrPrepare(TextWindowKind::WithdrawalSummary, {QStringLiteral("Units: 12.50"), QStringLiteral("Cash: 100.00")},
                    QString());
    memo.usrSaveLines(path);
    QCOMPARE(TestEnvironment::readFile(path), QByteArray("Units: 12.50\nCash: 100.00\n"));
    // A path into a folder that does not exist throws PellError.
    QVERIFY_THROWS_EXCEPTION(PellError, memo.usrSaveLines(env.root() + QStringLiteral("missing/summary.txt")));
}

void TestDialogs::memoPrintAsksFirst()
{
    RecordingMessenger messages;
    // Answering No means nothing is printed. The question is the only message.
    messages.answer({Messenger::Answer::No});
    TfrmShowMemo memo;
    memo.usrPrepare(TextWindowKind::Reading, {QStringLiteral("line")}, QString());
    memo.printButton()->click();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Print to default printer ?")});
}

// ---- Plain-text printing --------------------------------------------------

void TestDialogs::printLinesToPdf()
{
    TestEnvironment env;
    RecordingMessenger messages;
    QStringList lines{QStringLiteral("Heading\r\n"), QStringLiteral("[1]\tTabbed")};
    // Adds 120 numbered lines so the output must run to more than one page.
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(env.root() + QStringLiteral("lines.pdf"));
    QVERIFY(usrPrintLines(lines, printer));
    QVERIFY(messages.texts().isEmpty());

    const QString text = pdfText(printer.outputFileName());
    // pdfText marks page breaks with form feeds, so splitting on them gives one string per page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, "120 lines take more than one page");
    const QStringList first = pages.first().split(QLatin1Char('\n'));
    QCOMPARE(first.value(0).trimmed(), QStringLiteral("Heading"));
    // The CRLF on the heading prints as an empty line of its own.
    QCOMPARE(first.value(1).trimmed(), QString());  // the line's own break
    // In the extracted text, the tab after "[1]" comes out as five spaces, putting "Tabbed" eight
    // characters in.
    QCOMPARE(first.value(2).trimmed(), QStringLiteral("[1]     Tabbed"));
    QCOMPARE(first.value(3).trimmed(), QStringLiteral("Line 1"));
    QVERIFY(pages.last().contains(QStringLiteral("Line 120")));
    // Each numbered line appears exactly once, with none lost or repeated at page breaks.
    QCOMPARE(text.count(QStringLiteral("Line ")), 120);
}

void TestDialogs::printLinesFailure()
{
    TestEnvironment env;
    RecordingMessenger messages;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the PDF cannot be written. usrPrintLines returns false and
    // reports a single error.
    printer.setOutputFileName(env.root() + QStringLiteral("no such folder/lines.pdf"));
    QVERIFY(!usrPrintLines({QStringLiteral("line")}, printer));
    QCOMPARE(messages.texts("error"), QStringList{QStringLiteral("Error Printing text.")});
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
