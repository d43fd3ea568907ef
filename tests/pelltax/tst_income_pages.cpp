// The Members, Apportionment, Dividends and Interest pages bound to their
// logic: what a click or a left box stores, and what the pages then show.

#include "ApportionmentPage.h"
#include "ClubDatabase.h"
#include "DividendsPage.h"
#include "InterestPage.h"
#include "LocaleFormats.h"
#include "MembersPage.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TaxMainSession.h"
#include "TaxUtility.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

using Answer = Messenger::Answer;

// The 2007-08 tax year, 6 April 2007 to 5 April 2008, which each test applies to the session; the
// fixture's entry, dated 30 June 2007, falls inside it, though the stored tax state set in Pages
// is 2009-10.
const TaxPeriod k2007{QDate(2007, 4, 6), QDate(2008, 4, 5)};

// Posts one ledger row of type "II" holding only interest. Its id keys the page's stored choices,
// so id 5 is read back below as "HKPACCT_5".
void addInterest(ClubDatabase& db, int id, double interest)
{
    Table ledger(db, QStringLiteral("HkpAcct"));
    ledger.insert();
    ledger.setValue("HKP_ID", id);
    ledger.setValue("HKP_TYPE", QStringLiteral("II"));
    ledger.setValue("HKP_DATE", QDate(2007, 6, 30));
    ledger.setValue("HKP_TITLE", QStringLiteral("Deposit interest"));
    ledger.setValue("HKP_INC_INTEREST", interest);
    ledger.post();
}

// Leaves a box as the treasurer does: types the text, then moves on.
void typeAndLeave(QLineEdit* box, const QString& text)
{
    // Selecting all first makes the typed text replace what the box held. editingFinished is
    // emitted directly because key clicks do not move the focus away, so whatever the box does on
    // leaving runs before the caller's next line.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    Q_EMIT box->editingFinished();
}

struct Pages {
    TestEnvironment env;
    RecordingMessenger messages;
    // Held by pointer so the session is built in the constructor body, after its rows are posted;
    // env is declared first, so its database already exists by then.
    std::unique_ptr<TaxMainSession> main;
    Pages()
    {
        setTaxState(env.database(), QDate(2009, 4, 6), QDate(2010, 4, 5));
        // Two members, ids 1 and 2. The members test expects both in its grid and finds member 2
        // in the second row.
        addTaxMember(env.database(), {1, QDate(2001, 1, 1), false, 10, 6, 0});
        addTaxMember(env.database(), {2, QDate(2001, 1, 1), false, 10, 4, 0});
        // Entry 5 with 100 of interest, which the zero-rate total shows as "100.00 " until a rate
        // is chosen.
        addInterest(env.database(), 5, 100);
        main = std::make_unique<TaxMainSession>(env.database());
    }
};

}  // namespace

class TestIncomePages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void cleanup() { pell::setDateSeparatorOverride(QChar()); }
    void interestRateTaxAndGross();
    void choiceNotStoredOnAnEntryThatTookTheShownId();
    void membersNiNumberShownWithoutSpaces();
    void apportionmentEditSaveAndRestoreList();
};

void TestIncomePages::interestRateTaxAndGross()
{
    Pages p;
    InterestPage page(*p.main);
    p.main->acmDateRangeApply(k2007);  // fills the page through its recalculation
    page.show();
    QCOMPARE(page.grid()->rowCount(), 1);
    auto* zeroTotal = page.findChild<QLabel*>(QStringLiteral("pnlIntZero"));
    // Panel texts carry a trailing space, and every comparison matches it exactly.
    QCOMPARE(zeroTotal->text(), QStringLiteral("100.00 "));

    // Basic rate, a deduction of 20 and gross treatment together move the entry off the zero rate.
    // The basic panel then reads 80.00 and its tax 20.00, while the zero total falls from 100.00
    // to 0.00.
    page.findChild<QRadioButton*>(QStringLiteral("radioIntBasic"))->click();
    typeAndLeave(page.findChild<QLineEdit*>(QStringLiteral("edtInterestTax")), QStringLiteral("20"));
    page.findChild<QCheckBox*>(QStringLiteral("chkInterestGross"))->click();

    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("pnlIntBasic"))->text(), QStringLiteral("80.00 "));
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("pnlIntBasicTax"))->text(), QStringLiteral("20.00 "));
    QCOMPARE(zeroTotal->text(), QStringLiteral("0.00 "));
    // Column 5 of the entry's row names the chosen rate.
    QCOMPARE(page.grid()->item(0, 5)->text(), QStringLiteral("BASIC"));
    // Each choice is stored in the club ini file as soon as it is made, under the entry's key: the
    // deduction as typed, "20", and the gross tick as "1".
    const IniFile ini = clubIniFile();
    QCOMPARE(ini.readString(QStringLiteral("TAX_INTEREST_TAX_DEDUCTION"), QStringLiteral("HKPACCT_5")), QStringLiteral("20"));
    QCOMPARE(ini.readString(QStringLiteral("TAX_INTEREST_GROSS"), QStringLiteral("HKPACCT_5")), QStringLiteral("1"));
    // The year ends before 2009: the investment rate is offered.
    QVERIFY(page.investmentRadio()->isEnabled());
    // Choices made on an unchanged list raise no message.
    QVERIFY(p.messages.entries().isEmpty());
}

// The main program deletes the entry shown and its id goes to the next one:
// "Treat Interest as Gross" must not land on the new entry.
void TestIncomePages::choiceNotStoredOnAnEntryThatTookTheShownId()
{
    Pages p;
    InterestPage page(*p.main);
    p.main->acmDateRangeApply(k2007);
    page.show();
    {
        Table ledger(p.env.database(), QStringLiteral("HkpAcct"));
        QVERIFY(ledger.findKey({5}));
        ledger.deleteRecord();
    }
    // A new entry takes id 5 with another title, date and amount, so only its title and figures
    // tell it apart from the row the page still shows.
    Table ledger(p.env.database(), QStringLiteral("HkpAcct"));
    ledger.insert();
    ledger.setValue("HKP_ID", 5);
    ledger.setValue("HKP_TYPE", QStringLiteral("II"));
    ledger.setValue("HKP_DATE", QDate(2007, 9, 30));
    ledger.setValue("HKP_TITLE", QStringLiteral("Bond interest"));
    ledger.setValue("HKP_INC_INTEREST", 40.0);
    ledger.post();

    page.findChild<QCheckBox*>(QStringLiteral("chkInterestGross"))->click();

    // Nothing is written for either entry, because the click is refused once the shown row no
    // longer matches the ledger.
    QVERIFY(!clubIniFile().valueExists(QStringLiteral("TAX_INTEREST_GROSS"), QStringLiteral("HKPACCT_5")));
    QCOMPARE(p.messages.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("The list of interest entries has changed: \"Deposit interest\" is no longer "
                                        "as shown.\r\nThe list has been read again; nothing was stored.")});
    // The list now shows the entry the ledger holds.
    QCOMPARE(page.grid()->item(0, 1)->text(), QStringLiteral("Bond interest"));
    // The totals are worked out again from the new entry: 40 on the zero rate.
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("pnlIntZero"))->text(), QStringLiteral("40.00 "));
}

void TestIncomePages::membersNiNumberShownWithoutSpaces()
{
    Pages p;
    ApportionmentPage apportionment(*p.main);
    // The members page is handed the apportionment page's apportionment rather than one of its
    // own.
    MembersPage page(p.env.database(), apportionment.apportionment());
    p.main->acmDateRangeApply(k2007);
    // refresh runs after the range is applied, so the grid is filled for that year.
    page.refresh();
    page.show();
    QCOMPARE(page.grid()->rowCount(), 2);
    // Row 1 is member 2, whose NI number is read back under "MEMBER_2".
    page.grid()->setCurrentCell(1, 0);
    auto* ni = page.findChild<QLineEdit*>(QStringLiteral("edtNINumber"));
    typeAndLeave(ni, QStringLiteral("AB 12 34 56 C"));
    // The spaces are stripped in the box itself, not only in what is stored.
    QCOMPARE(ni->text(), QStringLiteral("AB123456C"));
    QCOMPARE(appIniReadMember(QStringLiteral("MEMBER_2"))->niNumber, QStringLiteral("AB123456C"));
    page.grid()->setCurrentCell(0, 0);
    QCOMPARE(ni->text(), QString());  // member 1 has none
}

void TestIncomePages::apportionmentEditSaveAndRestoreList()
{
    Pages p;
    ApportionmentPage page(*p.main);
    p.main->acmDateRangeApply(k2007);
    page.refresh();
    page.show();
    page.grid()->setCurrentCell(0, 0);
    // With 75 typed for the first member, the total panel reads 75.00.
    typeAndLeave(page.percentBox(), QStringLiteral("75"));
    QCOMPARE(page.totalPanel()->text(), QStringLiteral("75.00 "));
    // Percentages that do not total 100 are shown in red.
    QVERIFY(page.totalPanel()->styleSheet().contains(QStringLiteral("red")));
    // Editing percentages leaves the session's apportionment named "Untitled" until it is saved
    // under a name.
    QCOMPARE(p.main->apportionment(), QStringLiteral("Untitled"));

    page.nameBox()->setText(QStringLiteral("Three quarters"));
    // The answer is queued before the click, so the question the save asks gets Yes from the
    // recording messenger.
    p.messages.answer({Answer::Yes});
    page.findChild<QPushButton*>(QStringLiteral("btnApportionmentSave"))->click();
    QCOMPARE(p.main->apportionment(), QStringLiteral("Three quarters"));
    QCOMPARE(page.profileList()->count(), 1);
    QCOMPARE(page.profileList()->item(0)->text(), QStringLiteral("Three quarters"));

    // Restore with nothing selected names the problem; deleting the
    // selected current profile leaves "Untitled".
    page.findChild<QPushButton*>(QStringLiteral("btnApportionmentRestore"))->click();
    QCOMPARE(p.messages.texts(QStringLiteral("warning")), QStringList{QStringLiteral("No Apportionment has been selected.")});
    page.profileList()->setCurrentRow(0);
    // Delete asks as well, and gets Yes.
    p.messages.answer({Answer::Yes});
    page.findChild<QPushButton*>(QStringLiteral("btnApportionmentDelete"))->click();
    QCOMPARE(page.profileList()->count(), 0);
    QCOMPARE(p.main->apportionment(), QStringLiteral("Untitled"));
}

// QTEST_MAIN is used because the pages are widgets.
QTEST_MAIN(TestIncomePages)
#include "tst_income_pages.moc"
