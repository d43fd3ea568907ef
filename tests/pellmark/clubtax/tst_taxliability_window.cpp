// The "Member Tax Liability" window on a small club: who is listed and how,
// the grey row of a member who has left, the amounts worked out on opening,
// the percentages on activation, "New Tax Year" and "Adjust Tax Period"
// through the date range dialog, "Report", and the menu command.
//
// The club: Adams and Carter in the club, Baker gone but with tax units
// still to count, Brown gone with nothing (never listed). Tax period 6 April
// 2023 to 5 April 2024; in it a sale that made 500.00, a dividend of 40.50
// with 4.50 tax credit and 3.50 interest; after it a sale that made 300.00
// and 9.00 interest.

#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "Sqlite.h"
#include "LedgerFixtures.h"
#include "LocaleFormats.h"
#include "PreviewWindow.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TestEnvironment.h"
#include "clubtax/RegisterClubTax.h"
#include "clubtax/TaxLiabilityModel.h"
#include "clubtax/TaxLiabilityRegister.h"
#include "clubtax/TfrmHobbDate.h"
#include "clubtax/TfrmTaxDtl.h"
#include "portfolio/ShareStatus.h"
#include "shell/GridKit.h"
#include "shell/TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace pell::report;

namespace {

// A tax member with his names, the value of his units and the day he left.
void addMember(ClubDatabase& db, const TaxMember& member, const QString& surname, const QString& firstName,
               double unitsValue, const QDate& leftOn = {})
{
    addTaxMember(db, member);
    Table members(db, QStringLiteral("Members"));
    QVERIFY(members.findKey({member.id}));
    members.edit();
    members.setValue("MEM_L_NAME", surname);
    if (!firstName.isEmpty())
        members.setValue("MEM_F_NAME", firstName);
    members.setValue("MEM_TOT_UNITS_VALUE", unitsValue);
    if (leftOn.isValid())
        members.setValue("MEM_DATE_LEFT", leftOn);
    members.post();
}

void addClub(ClubDatabase& db)
{
    addMember(db, {1, QDate(2019, 3, 4), false, 1234.5, 300, 50}, "Adams", "Anne", 2469);
    addMember(db, {2, QDate(2020, 1, 1), true, 0, 120, 20}, "Baker", "", 0, QDate(2023, 12, 31));
    addMember(db, {3, QDate(2020, 1, 1), true, 0, 0, 0}, "Brown", "Mary", 0, QDate(2022, 5, 1));
    addMember(db, {4, QDate(2021, 6, 15), false, 100, 180, 30}, "Carter", "John", 200);
    setTaxState(db, QDate(2023, 4, 6), QDate(2024, 4, 5), 7, 2023);
    addShare(db, 1, QStringLiteral("Acme"), 300);
    addHistory(db, 1, QStringLiteral("2023-05-01 P 1000 2000; 2023-06-01 D 40.5 4.5; 2023-07-01 S 500 1500; "
                                     "2024-05-01 S 100 500"));
    usrUpdateShareStatus(db, 1);
    addLedgerEntry(db, Ledger::Dealing, QDate(2023, 8, 1), "Interest", "II", 3.5);
    addLedgerEntry(db, Ledger::Dealing, QDate(2024, 8, 1), "Interest", "II", 9);
}

void setMemberFigure(ClubDatabase& db, int memberId, const char* field, double value)
{
    Table members(db, QStringLiteral("Members"));
    QVERIFY(members.findKey({memberId}));
    members.edit();
    members.setValue(field, value);
    members.post();
}

double memberFigure(ClubDatabase& db, int memberId, const char* field)
{
    Table members(db, QStringLiteral("Members"));
    return members.findKey({memberId}) ? members.asFloat(field) : -1;
}

// Every column's text of a grid row, the hidden amounts included.
QStringList rowTexts(const QTableView* grid, int row)
{
    QStringList texts;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

QStringList surnames(const QTableView* grid)
{
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        names << grid->model()->index(row, TaxLiabilityModel::Surname).data().toString();
    return names;
}

// Answers the date range dialog when it comes up: records its title and the
// dates it offered, then types the dates given and presses OK, or presses
// Cancel when none are given. A preview window is recorded and closed.
struct ModalScript {
    QString from;
    QString to;
    QStringList dialog;
    ReportDocument report;
    QTimer poll;

    ModalScript(QString fromText = {}, QString toText = {}) : from(std::move(fromText)), to(std::move(toText))
    {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dates = qobject_cast<TfrmHobbDate*>(modal)) {
                dialog = {dates->windowTitle(), dates->fromBox()->text(), dates->toBox()->text()};
                if (from.isEmpty()) {
                    dates->cancelButton()->click();
                    return;
                }
                dates->fromBox()->setText(from);
                dates->toBox()->setText(to);
                dates->okButton()->click();
            } else if (auto* preview = qobject_cast<TfrmRBPreview*>(modal)) {
                report = preview->report();
                preview->reject();
            }
        });
        poll.start();
    }
};

QStringList textsOf(const ReportDocument& document)
{
    QStringList texts;
    for (const ReportPage& page : document.pages)
        for (const ReportItem& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item))
                texts << text->text;
    return texts;
}

}  // namespace

class TestTaxLiabilityWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void openingListsAndWorksOutTheParts();
    void leftMembersOnGreyRows();
    void activationRecomputesThePercentages();
    void leavingTheWindowRecomputesNothing();
    void membersHeldElsewhereDoNotFreezeTheSwitch();
    void newTaxYearStartsAfreshAndRecomputes();
    void adjustTaxPeriodRecomputes();
    void reportPrintsTheListedMembers();
    void menuCommandOpensTheWindow();
};

void TestTaxLiabilityWindow::openingListsAndWorksOutTheParts()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addClub(db);
    // Left over from last time; Brown is not listed, so his stay cleared.
    for (int id : {1, 3})
        setMemberFigure(db, id, "MEM_TAX_LIAB_AMOUNT", 99);
    TfrmTaxDtl w(db);
    QCOMPARE(w.periodLabel()->text(), QStringLiteral("Tax Period  06.04.2023 to 05.04.2024"));
    QCOMPARE(w.allocationLabel()->text(), QStringLiteral("Last Subscription Allocation  July, 2023"));
    QCOMPARE(surnames(w.grid()), (QStringList{"Adams", "Baker", "Carter"}));
    // Names, holding, value, percentage, joined, left, (check box), then the
    // hidden parts of gains, dividends, tax credits and interest.
    QCOMPARE(rowTexts(w.grid(), 0), (QStringList{"Adams", "Anne", "1,234.50", "2,469.00", "50.00", "04.03.2019", "",
                                                 "", "250.00", "20.25", "2.25", "1.75"}));
    QCOMPARE(rowTexts(w.grid(), 1), (QStringList{"Baker", "", "0.00", "0.00", "20.00", "01.01.2020", "31.12.2023", "",
                                                 "100.00", "8.10", "0.90", "0.70"}));
    QCOMPARE(rowTexts(w.grid(), 2), (QStringList{"Carter", "John", "100.00", "200.00", "30.00", "15.06.2021", "", "",
                                                 "150.00", "12.15", "1.35", "1.05"}));
    const ClubTaxTotals& totals = w.liability().clubTotals();
    QCOMPARE((QList<double>{totals.gains, totals.dividends, totals.taxCredits, totals.interest}),
             (QList<double>{500, 40.5, 4.5, 3.5}));
    QCOMPARE(memberFigure(db, 1, "MEM_TAX_LIAB_AMOUNT"), 250.0);
    QCOMPARE(memberFigure(db, 3, "MEM_TAX_LIAB_AMOUNT"), 0.0);
    QCOMPARE(memberFigure(db, 4, "MEM_TAX_LIAB_OTHER"), 1.05);

    // Read-only, the amounts out of view, the first row current.
    QCOMPARE(w.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (int column = 0; column < TaxLiabilityModel::ColumnCount; ++column)
        QCOMPARE(w.grid()->isColumnHidden(column), column >= TaxLiabilityModel::Gains);
    QCOMPARE(w.grid()->currentIndex().row(), 0);
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxLiabilityWindow::leftMembersOnGreyRows()
{
    TestEnvironment env;
    RecordingMessenger messages;
    addClub(env.database());
    TfrmTaxDtl w(env.database());
    QAbstractItemModel* model = w.grid()->model();
    const auto* delegate = qobject_cast<GridDelegate*>(w.grid()->itemDelegate());
    QVERIFY(delegate);
    QList<int> ticked;
    QList<bool> grey;
    for (int row = 0; row < model->rowCount(); ++row) {
        ticked << model->index(row, TaxLiabilityModel::LeftClub).data(Qt::CheckStateRole).toInt();
        // Every cell of the row, the check box's too.
        bool rowGrey = true;
        for (int column = 0; column < TaxLiabilityModel::kFirstHiddenColumn; ++column)
            rowGrey = rowGrey && delegate->isGrey(model->index(row, column), w.grid());
        grey << rowGrey;
        // The box shows; it cannot be ticked in this grid.
        QVERIFY(!(model->index(row, TaxLiabilityModel::LeftClub).flags() & Qt::ItemIsUserCheckable));
    }
    QCOMPARE(ticked, (QList<int>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
    QCOMPARE(grey, (QList<bool>{false, true, false}));
}

void TestTaxLiabilityWindow::activationRecomputesThePercentages()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addClub(db);
    TfrmTaxDtl w(db);
    w.grid()->setCurrentIndex(w.grid()->model()->index(2, 0));
    // Carter's subscriptions were allocated meanwhile: 900 tax units in all.
    setMemberFigure(db, 4, "MEM_TAX_UNITS", 480);
    w.usrRefresh();
    QStringList percents;
    for (int row = 0; row < w.grid()->model()->rowCount(); ++row)
        percents << w.grid()->model()->index(row, TaxLiabilityModel::Percent).data().toString();
    // Shared out to 100.00: the odd hundredth to the lowest member id.
    QCOMPARE(percents, (QStringList{"33.34", "13.33", "53.33"}));
    QCOMPARE(memberFigure(db, 4, "MEM_TAX_LIAB_PERCENT"), 53.33);
    QCOMPARE(w.grid()->currentIndex().row(), 0);
    QVERIFY(messages.entries().isEmpty());
}

// In the frame: turning to another window leaves the percentages alone;
// coming back to this one works them out.
void TestTaxLiabilityWindow::leavingTheWindowRecomputesNothing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addClub(db);
    TfrmMain frame;
    usrRegisterClubTax(frame);
    frame.show();
    frame.action(Command::TaxLiability)->trigger();
    auto* area = frame.findChild<QMdiArea*>();
    QVERIFY(area);
    QMdiSubWindow* taxWindow = area->activeSubWindow();
    QVERIFY(taxWindow && qobject_cast<TfrmTaxDtl*>(taxWindow->widget()));
    const double before = memberFigure(db, 4, "MEM_TAX_LIAB_PERCENT");
    setMemberFigure(db, 4, "MEM_TAX_UNITS", 480);

    QMdiSubWindow* other = area->addSubWindow(new QWidget);
    other->show();
    area->setActiveSubWindow(other);
    QCOMPARE(area->activeSubWindow(), other);
    QCOMPARE(memberFigure(db, 4, "MEM_TAX_LIAB_PERCENT"), before);

    area->setActiveSubWindow(taxWindow);
    QCOMPARE(memberFigure(db, 4, "MEM_TAX_LIAB_PERCENT"), 53.33);
    QVERIFY(messages.entries().isEmpty());
}

// The tax utility holds the members' table for writing: switching to the
// window gives up on the percentages at once and says so in the status bar,
// instead of waiting and then failing with a message box.
void TestTaxLiabilityWindow::membersHeldElsewhereDoNotFreezeTheSwitch()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addClub(db);
    TfrmMain frame;
    usrRegisterClubTax(frame);
    frame.show();
    frame.action(Command::TaxLiability)->trigger();
    auto* window = frame.findChild<TfrmTaxDtl*>();
    QVERIFY(window);
    const double before = memberFigure(db, 4, "MEM_TAX_LIAB_PERCENT");
    setMemberFigure(db, 4, "MEM_TAX_UNITS", 480);
    {
        auto otherProgram = SqliteConnection::open(env.dataFolder() + QStringLiteral("Members.db"), false);
        otherProgram->exec(QStringLiteral("BEGIN IMMEDIATE"));
        window->usrRefresh();
        otherProgram->exec(QStringLiteral("ROLLBACK"));
    }
    QVERIFY(messages.entries().isEmpty());
    QVERIFY2(frame.statusBar()->currentMessage().startsWith(QStringLiteral("Tax percentages not recomputed")),
             qPrintable(frame.statusBar()->currentMessage()));
    QCOMPARE(memberFigure(db, 4, "MEM_TAX_LIAB_PERCENT"), before);
    QCOMPARE(surnames(window->grid()), (QStringList{"Adams", "Baker", "Carter"}));  // still read

    window->usrRefresh();
    QCOMPARE(memberFigure(db, 4, "MEM_TAX_LIAB_PERCENT"), 53.33);
    QVERIFY(frame.statusBar()->currentMessage().isEmpty());
}

void TestTaxLiabilityWindow::newTaxYearStartsAfreshAndRecomputes()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addClub(db);
    TfrmTaxDtl w(db);
    messages.answer({Messenger::Answer::Yes});
    ModalScript script(QStringLiteral("06/04/2024"), QStringLiteral("05/04/2025"));
    w.newYearButton()->click();
    QCOMPARE(script.dialog, (QStringList{"Set New Tax Year", "06/04/2024", "05/04/2025"}));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Set new tax period as \"06.04.2024 to 05.04.2025\"?\r\n\r\n"
                                                          "(Members' liabilities will be reset for new period.)")});
    QCOMPARE(w.periodLabel()->text(), QStringLiteral("Tax Period  06.04.2024 to 05.04.2025"));
    QCOMPARE(w.allocationLabel()->text(), QStringLiteral("Last Subscription Allocation  April, 2024"));
    // Each member in the club starts with one month of his holding (Adams
    // 1,234.50 and Carter 100 of 1,334.50); Baker, gone with no units, has
    // nothing left to count and drops out. The new period holds the sale
    // that made 300.00 and 9.00 interest, shared by the units to the penny.
    QCOMPARE(surnames(w.grid()), (QStringList{"Adams", "Carter"}));
    QCOMPARE(rowTexts(w.grid(), 0).mid(TaxLiabilityModel::Percent),
             (QStringList{"92.51", "04.03.2019", "", "", "277.52", "0.00", "0.00", "8.33"}));
    QCOMPARE(rowTexts(w.grid(), 1).mid(TaxLiabilityModel::Percent),
             (QStringList{"7.49", "15.06.2021", "", "", "22.48", "0.00", "0.00", "0.67"}));
}

void TestTaxLiabilityWindow::adjustTaxPeriodRecomputes()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    addClub(db);
    TfrmTaxDtl w(db);
    {
        ModalScript cancelled;
        w.adjustButton()->click();
        QCOMPARE(cancelled.dialog, (QStringList{"Adjust Current Tax Period", "06/04/2023", "05/04/2024"}));
    }
    QVERIFY(messages.entries().isEmpty());
    QCOMPARE(w.periodLabel()->text(), QStringLiteral("Tax Period  06.04.2023 to 05.04.2024"));

    messages.answer({Messenger::Answer::Yes});
    ModalScript script(QStringLiteral("01/07/2023"), QStringLiteral("05/04/2024"));
    w.adjustButton()->click();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Adjust tax period to be \"01.07.2023 to 05.04.2024\"?\r\n\r\n"
                                                          "(Members' liabilities for period unchanged.)")});
    QCOMPARE(w.periodLabel()->text(), QStringLiteral("Tax Period  01.07.2023 to 05.04.2024"));
    QCOMPARE(w.allocationLabel()->text(), QStringLiteral("Last Subscription Allocation  July, 2023"));
    // The dividend of 1 June now lies before the period; percentages stay.
    QCOMPARE(rowTexts(w.grid(), 0).mid(TaxLiabilityModel::Percent),
             (QStringList{"50.00", "04.03.2019", "", "", "250.00", "0.00", "0.00", "1.75"}));
    QCOMPARE(memberFigure(db, 4, "MEM_TAX_LIAB_DIV"), 0.0);
}

void TestTaxLiabilityWindow::reportPrintsTheListedMembers()
{
    TestEnvironment env;
    RecordingMessenger messages;
    addClub(env.database());
    TfrmTaxDtl w(env.database());
    ModalScript script;
    w.reportButton()->click();
    QCOMPARE(script.report.title, QStringLiteral("Member Tax Liability"));
    const QStringList texts = textsOf(script.report);
    for (const char* text : {"Tax Period  06.04.2023 to 05.04.2024", "Adams, Anne", "Baker", "Carter, John", "1,234.50"})
        QVERIFY2(texts.contains(QString::fromLatin1(text)), text);
    QVERIFY(!texts.contains(QStringLiteral("Brown, Mary")));
    QCOMPARE(texts.count(QStringLiteral("Yes")), 1);  // Baker's
    QVERIFY(messages.entries().isEmpty());
}

void TestTaxLiabilityWindow::menuCommandOpensTheWindow()
{
    TestEnvironment env;
    RecordingMessenger messages;
    addClub(env.database());
    TfrmMain frame;
    QVERIFY(!frame.action(Command::TaxLiability)->isEnabled());
    usrRegisterClubTax(frame);
    QVERIFY(frame.action(Command::TaxLiability)->isEnabled());
    frame.show();
    frame.action(Command::TaxLiability)->trigger();
    auto* window = frame.findChild<TfrmTaxDtl*>();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Member Tax Liability"));
    QCOMPARE(window->tag(), WindowTag::TaxLiability);
    QStringList headings;
    for (int column = 0; column < window->grid()->model()->columnCount(); ++column)
        headings << window->grid()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{"Member\nSurname", "First\nName", "Number\nUnits Held", "Value\nUnits Held",
                                    "% Tax\nLiability", "Date\nJoined", "Date\nLeft", "Left\nClub",
                                    "Capital\nGains/Losses", "Dividends\nReceived", "Tax\nCredits",
                                    "Interest\nReceived"}));
    QCOMPARE(surnames(window->grid()), (QStringList{"Adams", "Baker", "Carter"}));
}

QTEST_MAIN(TestTaxLiabilityWindow)
#include "tst_taxliability_window.moc"
