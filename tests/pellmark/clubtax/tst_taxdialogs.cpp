// The club tax dialogs through their widgets: the date range dialog in its
// tax period and report uses, the Debug menu's "New Tax Year Start", and the
// command that opens it being enabled once registered.

#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "TaxFixtures.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "Windows.h"
#include "clubtax/TfrmHobbDate.h"
#include "clubtax/TfrmTaxYearStart.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// "kind: text" of every message, in order.
QStringList messages(const RecordingMessenger& messenger)
{
    // Comparing the kind together with the text catches a right message shown as the wrong kind of
    // box, which the information and warning rows below rely on.
    QStringList list;
    for (const auto& entry : messenger.entries())
        list << entry.kind + QStringLiteral(": ") + entry.text;
    return list;
}

void typeInto(QLineEdit* box, const QString& text)
{
    // Clearing first removes the dialog's starting text; keyClicks then types one key at a time,
    // as a user would.
    box->clear();
    QTest::keyClicks(box, text);
}

}  // namespace

class TestTaxDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The separator override makes the dates below read and show with slashes whatever the
    // machine's locale; cleanup resets it with a null QChar.
    void init() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void cleanup() { pell::setDateSeparatorOverride(QChar()); }

    void dateRangeShowsDates();
    void dateRangeChecks_data();
    void dateRangeChecks();
    void yearStartChecks_data();
    void yearStartChecks();
    void setLastAllocationCommandEnabled();
};

void TestTaxDialogs::dateRangeShowsDates()
{
    TestEnvironment env;
    TfrmHobbDate dialog(HobbDateUse::TaxPeriod, QStringLiteral("Set New Tax Year"), QDate(2004, 4, 6), QDate(2005, 4, 5));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set New Tax Year"));
    // Day comes first: 6 April 2004 shows as 06/04/2004.
    QCOMPARE(dialog.fromBox()->text(), QStringLiteral("06/04/2004"));
    QCOMPARE(dialog.toBox()->text(), QStringLiteral("05/04/2005"));
}

void TestTaxDialogs::dateRangeChecks_data()
{
    QTest::addColumn<bool>("taxPeriod");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QDate>("fromDate");  // invalid: the dialog stays open
    QTest::addColumn<QDate>("toDate");
    const QDate open;
    QTest::newRow("tax: in order") << true << "06/04/2004" << "05/04/2005" << QStringList() << QDate(2004, 4, 6)
                                   << QDate(2005, 4, 5);
    QTest::newRow("tax: reversed") << true << "05/04/2005" << "06/04/2004"
                                   << QStringList{"information: The start must be before the end."} << open << open;
    // Equal dates are refused too: for a tax period the start must come strictly before the end.
    QTest::newRow("tax: same day") << true << "05/04/2005" << "05/04/2005"
                                   << QStringList{"information: The start must be before the end."} << open << open;
    // 31/02 has the right shape but no such day, so it is refused as not a date.
    QTest::newRow("tax: not a date") << true << "31/02/2005" << "05/04/2006"
                                     << QStringList{"information: \"31/02/2005\" is not a valid date."} << open << open;
    // For a report, reversed dates are accepted as typed and returned in that order.
    QTest::newRow("report: reversed kept") << false << "05/04/2005" << "06/04/2004" << QStringList() << QDate(2005, 4, 5)
                                           << QDate(2004, 4, 6);
    // A bad date in a report is a warning, where the tax period shows information.
    QTest::newRow("report: not a date") << false << "06/04/2004" << "soon"
                                        << QStringList{"warning: \"soon\" is not a valid date."} << open << open;
}

void TestTaxDialogs::dateRangeChecks()
{
    QFETCH(bool, taxPeriod);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, shown);
    QFETCH(QDate, fromDate);
    QFETCH(QDate, toDate);
    TestEnvironment env;
    RecordingMessenger messenger;
    TfrmHobbDate dialog(taxPeriod ? HobbDateUse::TaxPeriod : HobbDateUse::Report, QStringLiteral("Dates"),
                        QDate(2000, 1, 1), QDate(2000, 12, 31));
    dialog.show();
    typeInto(dialog.fromBox(), from);
    typeInto(dialog.toBox(), to);

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    QCOMPARE(messages(messenger), shown);
    // A row expects acceptance exactly when it gives a valid from date; an accepted dialog closes
    // and returns its dates.
    const bool accepted = fromDate.isValid();
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    if (accepted) {
        QCOMPARE(dialog.fromDate(), fromDate);
        QCOMPARE(dialog.toDate(), toDate);
    }
}

void TestTaxDialogs::yearStartChecks_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    QTest::newRow("a year") << "2005" << QString();
    QTest::newRow("not a number") << "20x5" << "Invalid year entered.";
    QTest::newRow("empty") << "" << "Invalid year entered.";
    // Only a wrong number of digits gets its own message; every other refusal here says the year
    // is invalid.
    QTest::newRow("two digits") << "05" << "Enter a four digit year.";
    // 1899 and 2101 have four digits but fall outside 1900 to 2100.
    QTest::newRow("before 1900") << "1899" << "Invalid year entered.";
    QTest::newRow("after 2100") << "2101" << "Invalid year entered.";
}

void TestTaxDialogs::yearStartChecks()
{
    QFETCH(QString, year);
    QFETCH(QString, refusal);
    TestEnvironment env;
    RecordingMessenger messenger;
    // Opened on month 4 of 2004, so the month box starts on April.
    TfrmTaxYearStart dialog(4, 2004);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New Tax Year Start"));
    QCOMPARE(dialog.monthBox()->count(), 12);
    QCOMPARE(dialog.monthBox()->currentText(), QStringLiteral("April"));
    // Index 5 of the twelve months is June, which month() reports as 6 because months count from
    // 1.
    dialog.monthBox()->setCurrentIndex(5);
    typeInto(dialog.yearBox(), year);

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    if (refusal.isEmpty()) {
        QVERIFY(messenger.entries().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.month(), 6);
        QCOMPARE(dialog.year(), 2005);
    } else {
        // A refusal shows one information message and leaves the dialog open for another try.
        QCOMPARE(messages(messenger), QStringList{QStringLiteral("information: ") + refusal});
        QVERIFY(dialog.isVisible());
    }
}

void TestTaxDialogs::setLastAllocationCommandEnabled()
{
    TestEnvironment env;
    TfrmMain w;
    // The command stays disabled until usrRegisterWindows has run on the main window.
    QVERIFY(!w.action(Command::DebugSetLastAllocation)->isEnabled());
    usrRegisterWindows(w);
    QVERIFY(w.action(Command::DebugSetLastAllocation)->isEnabled());
}

QTEST_MAIN(TestTaxDialogs)
#include "tst_taxdialogs.moc"
