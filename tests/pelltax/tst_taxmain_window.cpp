// The tax utility's main window over its session: the eleven pages in
// order, the page-leave guard refusing before the page changes, the year
// buttons, the labels while the year boxes change, "New Tax Year" through
// the window, Help and the diagnostic menu's flags.

#include "DateBox.h"
#include "ClubDatabase.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "TaxEnvironment.h"
#include "TaxFixtures.h"
#include "TaxMainSession.h"
#include "TaxNotebook.h"
#include "TaxUtility.h"
#include "TestEnvironment.h"
#include "TfrmAppDateRange.h"
#include "InterestPage.h"
#include "TfrmTaxMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>

namespace {

using Answer = Messenger::Answer;

// A club whose tax period is 6 April 2008 to 5 April 2009, with its window
// started.
struct Started {
    // Members are built in declaration order and destroyed in reverse. The environment therefore
    // outlives the session, and the window, which is built from *session, is destroyed before the
    // session.
    TestEnvironment env;
    RecordingMessenger messages;
    std::unique_ptr<TaxMainSession> session;
    std::unique_ptr<TfrmTaxMain> window;
    Started()
    {
        // The last two arguments appear in the window as "Last Subs. Allocation: June, 2008".
        setTaxState(env.database(), QDate(2008, 4, 6), QDate(2009, 4, 5), 6, 2008);
        session = std::make_unique<TaxMainSession>(env.database());
        window = std::make_unique<TfrmTaxMain>(*session);
        // The session starts up before usrShowStarted, so the window shows the state the session
        // has already loaded.
        session->usrStartup();
        window->usrShowStarted();
        window->show();
    }
    // The start is set before the end, and each change updates the labels, as labelsFollowTheBoxes
    // checks.
    void setBoxes(const QDate& start, const QDate& end)
    {
        window->yearStartBox()->setDate(start);
        window->yearEndBox()->setDate(end);
    }
    // Clicks the centre of the tab, so the page change comes through the tab bar as a user's click
    // would rather than through setCurrentIndex.
    void clickTab(int index)
    {
        QTabBar* bar = window->notebook()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
};

// Finds the button by object name and returns null if no child has that name.
QPushButton* button(QWidget* window, const QString& name)
{
    return window->findChild<QPushButton*>(name);
}

}  // namespace

class TestTaxMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test runs with one set of program texts and a '/' separator. cleanup puts back the
    // other texts and clears the override, so nothing carries over to the next test.
    void init()
    {
        pell::setDateSeparatorOverride(QLatin1Char('/'));
        usrInstallTaxProgramTexts(usrPelltaxTaxTexts());
    }
    void cleanup()
    {
        pell::setDateSeparatorOverride(QChar());
        usrInstallTaxProgramTexts(usrPellmarkTaxTexts());
    }

    void elevenPagesInOrder();
    void refusedPageChangeNeverShowsTheOtherPage();
    void allowedPageChangeAppliesTheYear();
    void yearForwardAcrossLeapDay();
    void labelsFollowTheBoxes();
    void newTaxYearFromTheWindow();
    void helpAndDiagnosticMenu();
    void dateRangeDialogChecks_data();
    void dateRangeDialogChecks();
};

void TestTaxMainWindow::elevenPagesInOrder()
{
    Started s;
    TaxNotebook* notebook = s.window->notebook();
    QStringList captions;
    for (int i = 0; i < notebook->count(); ++i)
        captions.append(notebook->tabText(i));
    QCOMPARE(captions, (QStringList{QStringLiteral("Introduction"), QStringLiteral("Tax Year"), QStringLiteral("Members"),
                                    QStringLiteral("Apportionment"), QStringLiteral("Dividends"),
                                    QStringLiteral("Interest"), QStringLiteral("Capital Gains"),
                                    QStringLiteral("Official"), QStringLiteral("Print Forms"), QStringLiteral("Backup"),
                                    QStringLiteral("About")}));
    QCOMPARE(notebook->currentIndex(), int(TfrmTaxMain::Introduction));
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Pellmark Tax Utility (UK) - "));
    // The tax-period label prints dates with dots even while the override is '/', unlike the
    // report-year label.
    QCOMPARE(s.window->taxPeriodLabel()->text(), QStringLiteral("Tax Period: 06.04.2008 to 05.04.2009"));
    QCOMPARE(s.window->lastAllocationLabel()->text(), QStringLiteral("Last Subs. Allocation: June, 2008"));
    QCOMPARE(s.window->apportionmentLabel()->text(), QStringLiteral("Current Tax Year"));
    // The year ends in 2009: the "Investment" rate is not offered.
    QVERIFY(!s.window->interestPage()->investmentRateOffered());
}

void TestTaxMainWindow::refusedPageChangeNeverShowsTheOtherPage()
{
    Started s;
    s.clickTab(TfrmTaxMain::TaxYear);
    QCOMPARE(s.window->notebook()->currentIndex(), int(TfrmTaxMain::TaxYear));
    // The spy is attached only after the move to Tax Year, so it counts only the page change that
    // is refused.
    QSignalSpy changes(s.window->notebook(), &QTabWidget::currentChanged);
    // The boxes now span two years, which raises the "not one year apart" question. The answer No
    // is queued before the click.
    s.setBoxes(QDate(2008, 4, 6), QDate(2010, 4, 5));

    s.messages.answer({Answer::No});
    s.clickTab(TfrmTaxMain::Members);

    QCOMPARE(s.messages.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("The dates entered are not one year apart.\r\n\r\nContinue?")});
    // No currentChanged signal is emitted at all, so the page never switches and then switches
    // back.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(s.window->notebook()->currentIndex(), int(TfrmTaxMain::TaxYear));
    // The refused change puts the boxes back to the applied year, ending 5 April 2009.
    QCOMPARE(s.window->yearEndBox()->date(), QDate(2009, 4, 5));
    QCOMPARE(s.window->reportTaxYearLabel()->text(), QStringLiteral("06/04/2008 - 05/04/2009"));
}

void TestTaxMainWindow::allowedPageChangeAppliesTheYear()
{
    Started s;
    s.clickTab(TfrmTaxMain::TaxYear);
    // The span is one year but a day later than the club's period, which raises the "different"
    // question.
    s.setBoxes(QDate(2008, 4, 7), QDate(2009, 4, 6));

    s.messages.answer({Answer::Yes});
    s.clickTab(TfrmTaxMain::Dividends);

    QCOMPARE(s.messages.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("Start or end day is different from Pellmark tax year.\r\n\r\nContinue?")});
    QCOMPARE(s.window->notebook()->currentIndex(), int(TfrmTaxMain::Dividends));
    // Answering Yes lets the page change and applies the boxes' year to the session.
    QCOMPARE(s.session->reportYear().start, QDate(2008, 4, 7));
    // The year no longer matches the club's current tax year, so the label reads "Untitled".
    QCOMPARE(s.window->apportionmentLabel()->text(), QStringLiteral("Untitled"));
    QCOMPARE(s.window->helpContext(), 11500);
}

void TestTaxMainWindow::yearForwardAcrossLeapDay()
{
    Started s;
    s.setBoxes(QDate(2007, 3, 1), QDate(2008, 2, 29));
    // Forward from an end of 29 February 2008 gives 28 February 2009. Going back then gives 28
    // February 2008, so the leap day is lost on the round trip.
    QTest::mouseClick(button(s.window.get(), QStringLiteral("btnYearForward")), Qt::LeftButton);
    QCOMPARE(s.window->yearStartBox()->date(), QDate(2008, 3, 1));
    QCOMPARE(s.window->yearEndBox()->date(), QDate(2009, 2, 28));
    QCOMPARE(s.window->reportTaxYearLabel()->text(), QStringLiteral("01/03/2008 - 28/02/2009"));
    QTest::mouseClick(button(s.window.get(), QStringLiteral("btnYearBack")), Qt::LeftButton);
    QCOMPARE(s.window->yearStartBox()->date(), QDate(2007, 3, 1));
    QCOMPARE(s.window->yearEndBox()->date(), QDate(2008, 2, 28));
    // The buttons only move the boxes: the year applies on leaving the page.
    QCOMPARE(s.session->reportYear().start, QDate(2008, 4, 6));
}

void TestTaxMainWindow::labelsFollowTheBoxes()
{
    Started s;
    s.setBoxes(QDate(2007, 4, 6), QDate(2008, 4, 5));
    QCOMPARE(s.window->reportTaxYearLabel()->text(), QStringLiteral("06/04/2007 - 05/04/2008"));
    // The label reads "Current Tax Year" only while the boxes hold the club's own period, as the
    // next check shows.
    QCOMPARE(s.window->apportionmentLabel()->text(), QStringLiteral("Untitled"));
    s.setBoxes(QDate(2008, 4, 6), QDate(2009, 4, 5));
    QCOMPARE(s.window->apportionmentLabel()->text(), QStringLiteral("Current Tax Year"));
}

void TestTaxMainWindow::newTaxYearFromTheWindow()
{
    Started s;
    QStringList captions;
    // The asker replaces the dialog. It records the caption and returns the period it was shown,
    // which accepts the suggested year.
    s.window->periodAsker = [&](const QString& caption, const TaxPeriod& shown) -> std::optional<TaxPeriod> {
        captions.append(caption);
        return shown;
    };
    // Yes is queued for the confirmation that the new year asks.
    s.messages.answer({Answer::Yes});
    QTest::mouseClick(button(s.window.get(), QStringLiteral("btnNewTaxYear")), Qt::LeftButton);

    QCOMPARE(captions, QStringList{QStringLiteral("New Tax Year")});
    // The new period runs from 6 April 2009 to 5 April 2010, and the last allocation moves to
    // April 2009.
    QCOMPARE(s.window->taxPeriodLabel()->text(), QStringLiteral("Tax Period: 06.04.2009 to 05.04.2010"));
    QCOMPARE(s.window->lastAllocationLabel()->text(), QStringLiteral("Last Subs. Allocation: April, 2009"));
    QCOMPARE(s.window->yearStartBox()->date(), QDate(2009, 4, 6));
    QCOMPARE(s.window->reportTaxYearLabel()->text(), QStringLiteral("06/04/2009 - 05/04/2010"));
    QCOMPARE(s.window->apportionmentLabel()->text(), QStringLiteral("Current Tax Year"));
}

void TestTaxMainWindow::helpAndDiagnosticMenu()
{
    Started s;
    QStringList opened;
    // Records "path#topic" instead of opening anything, so the test sees which help section was
    // asked for.
    s.window->helpOpener = [&](const QString& path, const QString& topic) { opened.append(path + u'#' + topic); };
    taxFolders().help = QStringLiteral("/opt/pelltax/PellTaxHelp.htm");
    s.window->activateWindow();
    // The window must be active for the F1 key event to reach the notebook.
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QTest::keyClick(s.window->notebook(), Qt::Key_F1);
    // F1 opens the help on the section of the page on view.
    QCOMPARE(opened, QStringList{QStringLiteral("/opt/pelltax/PellTaxHelp.htm#introduction")});

    QStringList items;
    for (QAction* action : s.window->diagnosticMenu()->actions()) {
        items.append(action->text());
        // Each of the three diagnostic flags starts checked.
        QVERIFY(action->isChecked());
    }
    QCOMPARE(items, (QStringList{QStringLiteral("Indexation"), QStringLiteral("View CG Calculation"),
                                 QStringLiteral("View Taper Relief")}));
    // Triggering the second action turns off only viewCgCalculation, and the other two flags stay
    // set.
    s.window->diagnosticMenu()->actions().at(1)->trigger();
    QVERIFY(s.session->options().indexation);
    QVERIFY(!s.session->options().viewCgCalculation);
    QVERIFY(s.session->options().viewTaperRelief);
}

void TestTaxMainWindow::dateRangeDialogChecks_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");  // empty: accepted
    // The invalid-date message quotes the text exactly as typed.
    QTest::newRow("not a date") << QStringLiteral("31/02/2009") << QStringLiteral("05/04/2010")
                                << QStringLiteral("\"31/02/2009\" is not a valid date.");
    QTest::newRow("to not a date") << QStringLiteral("06/04/2009") << QStringLiteral("x")
                                   << QStringLiteral("\"x\" is not a valid date.");
    // A start equal to the end is rejected, because the start must come strictly before the end.
    QTest::newRow("same day") << QStringLiteral("06/04/2009") << QStringLiteral("06/04/2009")
                              << QStringLiteral("Start date must be before end date.");
    QTest::newRow("a year") << QStringLiteral("06/04/2009") << QStringLiteral("05/04/2010") << QString();
}

void TestTaxMainWindow::dateRangeDialogChecks()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    RecordingMessenger messages;
    TfrmAppDateRange dialog;
    dialog.fromBox()->setText(from);
    dialog.toBox()->setText(to);
    // Validation succeeds only for the row with no message. Any rejection shows exactly one
    // "information" message, which the recording messenger captures.
    QCOMPARE(dialog.usrValidateInput(), message.isEmpty());
    QCOMPARE(messages.texts(QStringLiteral("information")), message.isEmpty() ? QStringList{} : QStringList{message});
}

QTEST_MAIN(TestTaxMainWindow)
#include "tst_taxmain_window.moc"
