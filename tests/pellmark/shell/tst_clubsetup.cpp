// The club's set-up driven with keys and the mouse: what Save writes (name,
// tax year, unit value, start balances, brokerage, backup folder), what Skip
// leaves, what it no longer offers once the club has it, and the offer made
// once after the new-installation step.

#include "DateBox.h"
#include "DialogCommands.h"
#include "Globals.h"
#include "OptionsLogic.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "Startup.h"
#include "Table.h"
#include "TableOps.h"
#include "TestEnvironment.h"
#include "TfrmClubSetUp.h"
#include "TfrmMain.h"
#include "ledgers/LedgerEntries.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // QTest::keyClicks with an empty string sends no keys, so the Ctrl+A selection would stay put;
    // a single Delete removes it instead and leaves the box empty.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// Runs the action while a modal set-up dialog is up.
void withSetUp(TfrmMain& w, const std::function<void(TfrmClubSetUp&)>& act)
{
    bool seen = false;
    QTimer::singleShot(0, &w, [&] {
        auto* dialog = qobject_cast<TfrmClubSetUp*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        act(*dialog);
        // An action that left the dialog open, such as a refused Save, would otherwise keep the
        // trigger from returning. Rejecting it ends the modal run and the test goes on.
        if (dialog->isVisible())
            dialog->reject();
    });
    w.action(Command::ClubSetUp)->trigger();
    QVERIFY(seen);
}

}  // namespace

// Each test builds its own TestEnvironment and calls usrInitGlobalsTable with 1 October 2026
// before it drives anything.
class TestClubSetUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveWritesTheClub();
    void skipWritesNothing();
    // Each row names the box by its object name, gives the text to put in it and gives the message
    // the refusal must show.
    void refusals_data();
    void refusals();
    void failurePartWayKeepsNothing();
    void offeredOnceAfterNewInstallation();
};

void TestClubSetUp::saveWritesTheClub()
{
    TestEnvironment env;
    RecordingMessenger messages;
    usrInitGlobalsTable(env.database(), QDate(2026, 10, 1));
    TfrmMain w;
    usrRegisterDialogs(w);
    const QString backups = env.root() + QStringLiteral("stick/Backups");
    withSetUp(w, [&](TfrmClubSetUp& d) {
        // Before anything is typed, the unit value box offers 100.00.
        QCOMPARE(d.box(QStringLiteral("unitValue"))->text(), QStringLiteral("100.00"));
        retype(d.box(QStringLiteral("clubName")), QStringLiteral("Fenland Investors"));
        retype(d.dateBox(QStringLiteral("taxYearStart")), QStringLiteral("6/4/26"));
        retype(d.dateBox(QStringLiteral("taxYearEnd")), QStringLiteral("5/4/27"));
        retype(d.box(QStringLiteral("unitValue")), QStringLiteral("250"));
        retype(d.box(QStringLiteral("dealingStart")), QStringLiteral("1234.56"));
        retype(d.dateBox(QStringLiteral("dealingStartDate")), QStringLiteral("01/10/2026"));
        retype(d.box(QStringLiteral("adminStart")), QStringLiteral("78.9"));
        retype(d.dateBox(QStringLiteral("adminStartDate")), QStringLiteral("1.10.2026"));
        retype(d.box(QStringLiteral("buyRate")), QStringLiteral("1.5"));
        retype(d.box(QStringLiteral("sellRate")), QStringLiteral("2"));
        QTest::mouseClick(d.brokerageToAdminBox(), Qt::LeftButton);
        retype(d.box(QStringLiteral("backupFolder")), backups);
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        // A Save that is taken closes the dialog, so the reject in withSetUp is not needed here.
        QVERIFY(!d.isVisible());
    });
    // On failure, QVERIFY2 prints the recorded message texts joined with '|', so an unexpected
    // refusal shows what it said.
    QVERIFY2(messages.entries().isEmpty(), qPrintable(messages.texts().join(u'|')));
    QCOMPARE(usrReportClubName(env.database()), QStringLiteral("Fenland Investors"));
    QCOMPARE(clubGlobals().taxYearStart, QDate(2026, 4, 6));
    QCOMPARE(clubGlobals().taxYearEnd, QDate(2027, 4, 5));
    QCOMPARE(clubGlobals().unitValue, 250.0);
    QCOMPARE(clubGlobals().buyRate, 0.015);
    QCOMPARE(clubGlobals().sellRate, 0.02);
    QVERIFY(!programSettings().brokerageToAdmin);
    QCOMPARE(usrStartBalanceDate(env.database(), Ledger::Dealing), std::optional<QDate>(QDate(2026, 10, 1)));
    QCOMPARE(usrStartBalanceDate(env.database(), Ledger::Admin), std::optional<QDate>(QDate(2026, 10, 1)));
    {
        Table dealing(env.database(), QStringLiteral("HkpAcct"));
        QCOMPARE(dealing.recordCount(), qint64(1));
        QVERIFY(dealing.first());
        QCOMPARE(dealing.asFloat("HKP_AMOUNT"), 1234.56);
        Table admin(env.database(), QStringLiteral("HkpAdmin"));
        QVERIFY(admin.first());
        QCOMPARE(admin.asFloat("HKAD_AMOUNT"), 78.9);
    }
    QVERIFY(QDir(backups).exists());
    // The ini entry holds the folder with a trailing '/' added to the path that was typed.
    QCOMPARE(iniReadString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile")), backups + QLatin1Char('/'));

    // Shown again, what the club has now is no longer offered: the start
    // balances are the ledger windows' to change. Saving again adds none.
    withSetUp(w, [&](TfrmClubSetUp& d) {
        QCOMPARE(d.box(QStringLiteral("clubName"))->text(), QStringLiteral("Fenland Investors"));
        // The start balances and their dates are greyed out once the club has them.
        QVERIFY(!d.box(QStringLiteral("dealingStart"))->isEnabled());
        QVERIFY(!d.dateBox(QStringLiteral("adminStartDate"))->isEnabled());
        QVERIFY(d.box(QStringLiteral("unitValue"))->isEnabled());  // no member holds units yet
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
    });
    // The second Save still leaves a single dealing record, so Save adds no start balance a second
    // time.
    QCOMPARE(Table(env.database(), QStringLiteral("HkpAcct")).recordCount(), qint64(1));
}

void TestClubSetUp::skipWritesNothing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    usrInitGlobalsTable(env.database(), QDate(2026, 10, 1));
    TfrmMain w;
    usrRegisterDialogs(w);
    withSetUp(w, [&](TfrmClubSetUp& d) {
        retype(d.box(QStringLiteral("clubName")), QStringLiteral("Fenland Investors"));
        QTest::mouseClick(d.skipButton(), Qt::LeftButton);
    });
    QCOMPARE(usrReportClubName(env.database()), QString());
    QVERIFY(!usrStartBalanceDate(env.database(), Ledger::Dealing));
}

void TestClubSetUp::refusals_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "clubName" << "" << "Please enter the club's name.";
    QTest::newRow("year backwards") << "taxYearEnd" << "1/1/2020" << "The tax year must end after it starts, and within a year.";
    QTest::newRow("no such date") << "taxYearEnd" << "31/2/2027" << "\"31/2/2027\" is not a valid date.";
    QTest::newRow("unit value nothing") << "unitValue" << "0" << "The starting unit value must be more than nothing.";
    QTest::newRow("rate too high") << "buyRate" << "100" << "\"100\" is not a rate between 0.00 and 99.99 per cent.";
    QTest::newRow("amount not a number") << "adminStart" << "12,50" << "\"12,50\" is not a valid number.";
}

// A value that cannot be taken keeps the dialog open and writes nothing.
void TestClubSetUp::refusals()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestEnvironment env;
    RecordingMessenger messages;
    usrInitGlobalsTable(env.database(), QDate(2026, 10, 1));
    TfrmMain w;
    usrRegisterDialogs(w);
    bool stayedOpen = false;
    withSetUp(w, [&](TfrmClubSetUp& d) {
        retype(d.box(QStringLiteral("clubName")), QStringLiteral("Fenland Investors"));
        QLineEdit* edit = d.findChild<QLineEdit*>(box);
        // setText puts the text in directly, without key events.
        edit->setText(typed);
        QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        // Read inside the callback, before withSetUp's reject closes the dialog.
        stayedOpen = d.isVisible();
    });
    QVERIFY(stayedOpen);
    // contains rather than equality, so other messages may appear alongside the refusal.
    QVERIFY(messages.texts().contains(message));
    QCOMPARE(usrReportClubName(env.database()), QString());
    QVERIFY(!usrStartBalanceDate(env.database(), Ledger::Dealing));
}

// The admin ledger refusing its start balance, the last write, leaves the
// name, the rates, the dealing ledger and the backup folder as they were.
void TestClubSetUp::failurePartWayKeepsNothing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    usrInitGlobalsTable(env.database(), QDate(2026, 10, 1));
    // Building the Table creates HkpAdmin, so the trigger below has a table to attach to.
    Table(env.database(), QStringLiteral("HkpAdmin"));  // the file made from its template
    // The trigger aborts every insert into HkpAdmin. The test expects an empty string back from
    // sqlOnTable, meaning the statement itself ran.
    QCOMPARE(env.sqlOnTable(QStringLiteral("HkpAdmin"),
                            QStringLiteral("CREATE TRIGGER refuse_all BEFORE INSERT ON HkpAdmin "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
             QString());
    // Drives the set-up session directly, without the dialog, so that only the failing write is
    // under test.
    ClubSetUpSession session(env.database());
    // Starts from the values the session reads, so only the fields set below change.
    ClubSetUpValues values = session.current();
    values.clubName = QStringLiteral("Fenland Investors");
    values.buyRatePercent = 1.5;
    values.dealingStartPounds = 100;
    values.backupFolder = env.root() + QStringLiteral("stick/Backups/");
    // apply returns false when a write fails.
    QVERIFY(!session.apply(values));
    // Exactly one error is reported, and its text starts with this prefix.
    QCOMPARE(messages.texts(QStringLiteral("error")).size(), 1);
    QVERIFY(messages.texts(QStringLiteral("error")).first().startsWith(QStringLiteral("Error saving the club's set-up : ")));
    QCOMPARE(usrReportClubName(env.database()), QString());
    // The buy rate, the dealing record and the ZipFile entry are all as they were before apply,
    // even though the admin write comes last.
    QCOMPARE(clubGlobals().buyRate, 0.0);
    QCOMPARE(Table(env.database(), QStringLiteral("HkpAcct")).recordCount(), qint64(0));
    QCOMPARE(iniReadString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile")), QString());
}

void TestClubSetUp::offeredOnceAfterNewInstallation()
{
    TestEnvironment env;
    RecordingMessenger messages;
    usrInitGlobalsTable(env.database(), QDate(2026, 10, 1));
    TfrmMain w;
    usrRegisterDialogs(w);
    int shown = 0;
    // Counts a set-up dialog found modal and rejects it at once, so the offer's modal run ends.
    const auto countAndSkip = [&] {
        if (auto* dialog = qobject_cast<TfrmClubSetUp*>(QApplication::activeModalWidget())) {
            ++shown;
            dialog->reject();
        }
    };
    // The flag has to be set for the first offer to show anything.
    startupState().offerClubSetUp = true;
    usrOfferClubSetUp(w);
    // The timer is queued after usrOfferClubSetUp returns, and QTRY_COMPARE turns the event loop
    // until the dialog has been counted. The test therefore expects the offer to show the dialog
    // later, not inside the call.
    QTimer::singleShot(0, &w, countAndSkip);
    QTRY_COMPARE(shown, 1);
    usrOfferClubSetUp(w);  // the offer was used up
    // Gives a second showing time to happen. The count must stay at 1.
    QTest::qWait(50);
    QCOMPARE(shown, 1);
}

QTEST_MAIN(TestClubSetUp)
#include "tst_clubsetup.moc"
