// The "Asset Valuation" wizard: its pages and buttons, the questions it
// asks before closing, the skip of the prices page for a club without
// assets, edits written straight to the work tables, a revaluation that
// fails, the report from its Print and Preview buttons, and the Assets >
// "&Unit Valuation Report" command.

#include "ActionCodes.h"
#include "ClubDatabase.h"
#include "DateBox.h"
#include "FigureEdit.h"
#include "Folders.h"
#include "LocaleFormats.h"
#include "PdfText.h"
#include "PreviewServices.h"
#include "PreviewWindow.h"
#include "ProgramReports.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "RegisterValuation.h"
#include "Schema.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "TfrmWizard.h"
#include "UnitValuationReport.h"
#include "ValuationFixtures.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace valuation_test;
using Answer = Messenger::Answer;

// Registering Answer as a metatype lets the data-driven rows of closeQuestions carry it through
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Answer)

namespace {

// The type defaults to QPushButton, so a button is found by its object name alone. findChild gives
// nullptr when no descendant of type T has that name, and callers use the result without a check.
template <typename T = QPushButton>
T* child(QWidget& w, const char* name)
{
    return w.findChild<T*>(QLatin1String(name));
}

// The wizard's figure labels end in a space, as in "120.0000 ", so expected texts in these tests
// include it.
QString panelText(TfrmWizard& w, const char* name)
{
    return child<QLabel>(w, name)->text();
}

// Moves on to the page with Next.
void nextTo(TfrmWizard& w, TfrmWizard::Page page)
{
    // The guard allows at most five Next presses. A page that can't be reached, such as one behind
    // a disabled Next or a failed start, ends the loop instead of spinning; callers check
    // currentPage themselves. From FirstPage, CheckPage takes three presses with assets and two
    // without, because the prices page is skipped.
    for (int guard = 0; w.currentPage() != page && guard < 5; ++guard)
        w.usrNext();
}

// Replaces a table's file with bytes that are not a database (the shared
// connections are dropped first); returns the file's old bytes.
QByteArray spoilTable(ClubDatabase& db, const QString& table)
{
    // The shared connections are closed first, so the file is not held open while it is rewritten
    // and later tables open it afresh.
    db.closeConnections();
    QFile file(db.tableFilePath(*findTableDef(table)));
    // An empty result stands for both a file that couldn't be opened and an empty file; callers
    // check it with QVERIFY(!isEmpty()).
    if (!file.open(QIODevice::ReadWrite))
        return {};
    const QByteArray old = file.readAll();
    // Truncating and then writing 4096 'x' bytes leaves a file that exists but holds no readable
    // table.
    file.resize(0);
    file.seek(0);
    file.write(QByteArray(4096, 'x'));
    return old;
}

// QVERIFY and QCOMPARE here return from this helper on failure. Qt records the failure, but the
// calling test goes on.
void restoreTable(ClubDatabase& db, const QString& table, const QByteArray& bytes)
{
    db.closeConnections();
    QFile file(db.tableFilePath(*findTableDef(table)));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A negative key reads the first record, as used for the one-record tables Globals and Wizglo. A
// missing record gives -1, which none of the expected figures here equal.
double workField(ClubDatabase& db, const QString& table, qint64 key, const char* field)
{
    Table t(db, table);
    const bool found = key < 0 ? t.first() : t.findKey({key});
    return found ? t.asFloat(field) : -1;
}

}  // namespace

class TestValuationWizard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void closeQuestions_data();
    void closeQuestions();
    void noAssetsSkipsPrices_data();
    void noAssetsSkipsPrices();
    void editsGoStraightToWorkTables();
    void failedRevaluationCannotBeSaved();
    void failedStartOnlyCancels();
    void unreadableLedgersBlockLedgerValuation();
    void untouchedPriceCellKeepsItsPlaces();
    void printAndPreview();
    void archiveFailureAfterSave();
    void unitValuationReportCommand();
};

// Fixing the date separator to '/' for the whole run keeps date text from depending on the
// machine's locale.
void TestValuationWizard::initTestCase()
{
    pell::setDateSeparatorOverride(QLatin1Char('/'));
}

void TestValuationWizard::init()
{
    // Program settings are reset before each test function, so nothing set in one test carries
    // into the next.
    programSettings() = ProgramSettings{};
}

void TestValuationWizard::cleanup()
{
    // This undoes the choosePrinter replacement made in printAndPreview, so later tests get the
    // normal printer services.
    pell::report::resetPreviewServices();
}

void TestValuationWizard::closeQuestions_data()
{
    // Pages 0 to 4 are First, Prices, Cash, Check and Confirm. Row 5 is no page: the test goes to
    // Confirm and commits before closing.
    QTest::addColumn<int>("page");  // 5: the confirm page after saving
    QTest::addColumn<QString>("how");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");

    // Each question is recorded as "kind: text", the same form closeQuestions builds from the
    // messenger's entries.
    const QStringList cancelQuestion{QStringLiteral("confirm: Cancel valuation?")};
    const QStringList saveQuestion{QStringLiteral("confirmOrCancel: Valuation not saved.  Save now ?")};
    QTest::newRow("first page, Cancel, No") << 0 << "cancel" << Answer::No << cancelQuestion << false << false;
    QTest::newRow("prices page, close box, Yes") << 1 << "closeBox" << Answer::Yes << cancelQuestion << true << false;
    QTest::newRow("cash page, Escape, Yes") << 2 << "escape" << Answer::Yes << cancelQuestion << true << false;
    QTest::newRow("check page, Cancel, No") << 3 << "cancel" << Answer::No << cancelQuestion << false << false;
    // Yes to the save question saves and closes, so Globals then holds the new unit value of
    // 120.0.
    QTest::newRow("confirm page, Close, Yes saves") << 4 << "close" << Answer::Yes << saveQuestion << true << true;
    QTest::newRow("confirm page, close box, No") << 4 << "closeBox" << Answer::No << saveQuestion << true << false;
    // Cancel on the save question keeps the wizard open with nothing saved.
    QTest::newRow("confirm page, Close, Cancel stays") << 4 << "close" << Answer::Cancel << saveQuestion << false
                                                       << false;
    // Once the valuation is saved, closing asks nothing, whatever answer is queued.
    QTest::newRow("after saving nothing is asked") << 5 << "close" << Answer::No << QStringList() << true << true;
}

void TestValuationWizard::closeQuestions()
{
    QFETCH(int, page);
    QFETCH(QString, how);
    QFETCH(Answer, answer);
    TestEnvironment env;
    RecordingMessenger messages;
    buildClub(env.database(), roundFiguresClub());
    TfrmWizard w(env.database());
    w.show();
    // std::min maps row 5 onto the confirm page, page 4.
    nextTo(w, TfrmWizard::Page(std::min(page, 4)));
    if (page == 5)
        QVERIFY(w.usrCommitValues());
    // Questions raised while moving between pages are cleared first. answer queues the reply to
    // the next question asked.
    messages.clear();
    messages.answer({answer});

    // Closing is tried four ways: the Cancel button, the Close button, Escape, and a window close
    // via w.close() ("closeBox").
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(child(w, "cancel"), Qt::LeftButton);
    else if (how == QLatin1String("close"))
        QTest::mouseClick(child(w, "close"), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        w.close();

    QStringList asked;
    for (const RecordingMessenger::Entry& e : messages.entries())
        asked << e.kind + QStringLiteral(": ") + e.text;
    QTEST(asked, "asked");
    QTEST(!w.isVisible(), "closed");
    QTEST(w.session().saved(), "saved");
    Table globals(env.database(), QStringLiteral("Globals"));
    QVERIFY(globals.first());
    QFETCH(bool, saved);
    // Globals keeps 100.0 until a save. Saving the round-figures club gives 2,040.00 over 1,700
    // units = 120.0.
    QCOMPARE(globals.asFloat("G_UNIT_VALUE"), saved ? 120.0 : 100.0);
}

void TestValuationWizard::noAssetsSkipsPrices_data()
{
    QTest::addColumn<bool>("withAssets");
    QTest::addColumn<int>("afterFirst");
    QTest::addColumn<int>("backFromCash");
    // With assets, Next and Back both visit the prices page. Without assets, Next from First lands
    // on Cash and Back from Cash returns to First.
    QTest::newRow("assets: every page") << true << int(TfrmWizard::PricesPage) << int(TfrmWizard::PricesPage);
    QTest::newRow("no assets: prices skipped both ways") << false << int(TfrmWizard::CashPage)
                                                        << int(TfrmWizard::FirstPage);
}

void TestValuationWizard::noAssetsSkipsPrices()
{
    QFETCH(bool, withAssets);
    TestEnvironment env;
    RecordingMessenger messages;
    Club club = roundFiguresClub();
    if (!withAssets)
        club.assets.clear();
    buildClub(env.database(), club);
    TfrmWizard w(env.database());
    w.show();
    QCOMPARE(w.currentPage(), TfrmWizard::FirstPage);
    // Back can't be used on the first page.
    QVERIFY(!child(w, "back")->isEnabled());
    QTest::mouseClick(child(w, "next"), Qt::LeftButton);
    QTEST(int(w.currentPage()), "afterFirst");
    nextTo(w, TfrmWizard::CashPage);
    QTest::mouseClick(child(w, "back"), Qt::LeftButton);
    QTEST(int(w.currentPage()), "backFromCash");
    nextTo(w, TfrmWizard::CheckPage);
    // On the check page the Next button becomes Finish, and pressing it computes the valuation
    // shown on the confirm page.
    QCOMPARE(child(w, "next")->text(), QStringLiteral("&Finish >"));
    w.usrNext();
    QCOMPARE(w.currentPage(), TfrmWizard::ConfirmPage);
    // Without assets the unit value comes from the cash alone: 940.00 over 1,700 units.
    QCOMPARE(panelText(w, "unitValue"), withAssets ? QStringLiteral("120.0000 ") : QStringLiteral("55.2941 "));
    QVERIFY(messages.entries().isEmpty());
}

void TestValuationWizard::editsGoStraightToWorkTables()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    buildClub(db, roundFiguresClub());
    TfrmWizard w(db);
    w.show();
    w.usrNext();
    QCOMPARE(w.currentPage(), TfrmWizard::PricesPage);

    // A price being typed is written when the page changes.
    auto* grid = child<QTableView>(w, "prices");
    // Column 0 holds the asset name and column 1 its price; Acme is row 0.
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Acme"));
    const QModelIndex acmePrice = grid->model()->index(0, 1);
    // Making the price cell current puts an editor in it, reached through indexWidget.
    grid->setCurrentIndex(acmePrice);  // the price cell opens for typing
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(acmePrice));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("150.5"));
    // Typed text alone is not yet written, so the work table still holds 100.0.
    QCOMPARE(workField(db, QStringLiteral("Wizshr"), 1, "SHR_CURRENT_VALUE"), 100.0);
    w.usrNext();
    // Leaving the page with Next writes the pending edit, giving 150.5.
    QCOMPARE(workField(db, QStringLiteral("Wizshr"), 1, "SHR_CURRENT_VALUE"), 150.5);

    // Cash is written as it is typed; the option chooses the balance shown.
    QCOMPARE(w.currentPage(), TfrmWizard::CashPage);
    auto* bank = child<FigureEdit>(w, "bankCash");
    bank->setFocus();
    bank->selectAll();
    QTest::keyClicks(bank, QStringLiteral("1000"));
    // Each keystroke in the bank cash field reaches Wizglo straight away.
    QCOMPARE(workField(db, QStringLiteral("Wizglo"), -1, "G_BANK_CASH"), 1000.0);
    // 1,000.00 bank plus 100.00 broker cash gives 1,100.00. The overall balance is the ledger
    // figure of 1,234.56, which the cash typed doesn't change.
    QCOMPARE(panelText(w, "cashBalance"), QStringLiteral("1,100.00 "));
    QCOMPARE(panelText(w, "overallBalance"), QStringLiteral("1,234.56 "));
    // The ledger option shows the ledger balance as the cash balance; the total cash option
    // switches back.
    QTest::mouseClick(child<QRadioButton>(w, "ledgerOption"), Qt::LeftButton);
    QCOMPARE(panelText(w, "cashBalance"), QStringLiteral("1,234.56 "));
    QTest::mouseClick(child<QRadioButton>(w, "totalCashOption"), Qt::LeftButton);
    QCOMPARE(panelText(w, "cashBalance"), QStringLiteral("1,100.00 "));
    // Reset zeroes the broker cash and the bank cash, in both the work table and the field.
    QTest::mouseClick(child(w, "resetCash"), Qt::LeftButton);
    QCOMPARE(workField(db, QStringLiteral("Wizglo"), -1, "G_BROKER_CASH"), 0.0);
    QCOMPARE(panelText(w, "cashBalance"), QStringLiteral("0.00 "));
    QCOMPARE(bank->text(), QStringLiteral("0.00"));

    w.usrBack();
    // Reset on the prices page zeroes every price, so asset 2 is checked as well as the first grid
    // row.
    QTest::mouseClick(child(w, "resetPrices"), Qt::LeftButton);
    QCOMPARE(workField(db, QStringLiteral("Wizshr"), 2, "SHR_CURRENT_VALUE"), 0.0);
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("0.00"));

    // The club's own tables are untouched until the valuation is saved.
    QCOMPARE(workField(db, QStringLiteral("Shares"), 1, "SHR_CURRENT_VALUE"), 100.0);
    // Globals still has the club's original 840.00 bank cash.
    QCOMPARE(workField(db, QStringLiteral("Globals"), -1, "G_BANK_CASH"), 840.0);
    QVERIFY(messages.entries().isEmpty());
}

void TestValuationWizard::failedRevaluationCannotBeSaved()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    buildClub(db, roundFiguresClub());
    TfrmWizard w(db);
    w.show();
    nextTo(w, TfrmWizard::CheckPage);
    // The club record vanishes from the work table: nothing can be valued.
    Table(db, QStringLiteral("Wizglo")).emptyTable();
    w.usrNext();

    // The wizard still moves to the confirm page after a failure, but Save, Print and Preview stay
    // disabled and Back is shown instead of Next.
    QCOMPARE(w.currentPage(), TfrmWizard::ConfirmPage);
    QCOMPARE(messages.texts(QStringLiteral("information")),
             QStringList{QStringLiteral("Asset revaluation failed : No club record to value")});
    for (const char* name : {"save", "print", "preview"})
        QVERIFY2(!child(w, name)->isEnabled(), name);
    QVERIFY(child(w, "back")->isVisible());
    QVERIFY(!child(w, "next")->isVisible());

    // Nothing to save: closing only asks whether to give up.
    messages.clear();
    messages.answer({Answer::No});
    QTest::mouseClick(child(w, "close"), Qt::LeftButton);
    // With nothing computed to save, Close asks only whether to cancel. No keeps the wizard open.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Cancel valuation?")});
    QVERIFY(w.isVisible());

    // Back, and a new Finish once the record is there again.
    {
        // The record is put back with only the bank cash set. Finish then values the club again at
        // 120.0000 and hides Back.
        Table wizGlo(db, QStringLiteral("Wizglo"));
        wizGlo.insert();
        wizGlo.setValue("G_BANK_CASH", 940.0);
        wizGlo.post();
    }
    QTest::mouseClick(child(w, "back"), Qt::LeftButton);
    QCOMPARE(w.currentPage(), TfrmWizard::CheckPage);
    QTest::mouseClick(child(w, "next"), Qt::LeftButton);
    QCOMPARE(w.currentPage(), TfrmWizard::ConfirmPage);
    QCOMPARE(panelText(w, "unitValue"), QStringLiteral("120.0000 "));
    for (const char* name : {"save", "print", "preview"})
        QVERIFY2(child(w, name)->isEnabled(), name);
    QVERIFY(!child(w, "back")->isVisible());
}

void TestValuationWizard::failedStartOnlyCancels()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    buildClub(db, roundFiguresClub());
    {
        // An earlier valuation left its work tables behind: Archer at 1,000 units.
        TfrmWizard earlier(db);
        // This wizard is never shown. It reaches the check page and is destroyed, leaving its work
        // tables holding 1,000 units for Archer.
        nextTo(earlier, TfrmWizard::CheckPage);
    }
    {
        // The club's own Members record is changed after those work tables were made. The values
        // 500 and 410 must survive the failed start.
        Table members(db, QStringLiteral("Members"));
        QVERIFY(members.findKey({1}));
        members.edit();
        members.setValue("MEM_TOT_UNITS_HELD", 500.0);
        members.setValue("MEM_TOT_SUBS_TO_DATE", 410.0);
        members.post();
    }
    // The members' table cannot be read while the wizard starts (the other
    // program holds it), and can be again a moment later.
    const QByteArray membersFile = spoilTable(db, QStringLiteral("Members"));
    QVERIFY(!membersFile.isEmpty());
    messages.clear();
    TfrmWizard w(db);
    w.show();
    restoreTable(db, QStringLiteral("Members"), membersFile);

    // The failed start gives exactly one message, an information message.
    QCOMPARE(messages.entries().size(), 1);
    QVERIFY(messages.texts(QStringLiteral("information"))
                .value(0)
                .startsWith(QStringLiteral("Failed to initialise revaluation : ")));
    // After a failed start only Cancel is usable.
    QVERIFY(!child(w, "next")->isEnabled());
    QVERIFY(!child(w, "back")->isEnabled());
    QVERIFY(child(w, "cancel")->isEnabled());
    // usrNext bypasses the disabled button, yet four presses still leave the wizard on the first
    // page.
    for (int i = 0; i < 4; ++i)
        w.usrNext();
    QCOMPARE(w.currentPage(), TfrmWizard::FirstPage);
    // Neither a revaluation nor a commit runs after a failed start.
    QVERIFY(!w.session().usrCalcRevalue());
    QVERIFY(!w.usrCommitValues());
    // Members keeps 500 units and 410 subscriptions, so the earlier wizard's 1,000 units were
    // never written back.
    QCOMPARE(workField(db, QStringLiteral("Members"), 1, "MEM_TOT_UNITS_HELD"), 500.0);
    QCOMPARE(workField(db, QStringLiteral("Members"), 1, "MEM_TOT_SUBS_TO_DATE"), 410.0);

    // Nothing to give up: Cancel closes without a question.
    messages.clear();
    // With nothing started, Cancel closes without asking.
    QTest::mouseClick(child(w, "cancel"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(messages.entries().isEmpty());
}

void TestValuationWizard::unreadableLedgersBlockLedgerValuation()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    buildClub(db, roundFiguresClub());
    // Setting UseLedgerCash to "1" makes the wizard start with the ledger option checked, as
    // checked below.
    iniWriteString(QStringLiteral("GENERAL"), QStringLiteral("UseLedgerCash"), QStringLiteral("1"));
    // HkpAdmin is made unreadable, so reading the ledger balances fails when the wizard starts.
    const QByteArray ledgerFile = spoilTable(db, QStringLiteral("HkpAdmin"));
    QVERIFY(!ledgerFile.isEmpty());

    TfrmWizard w(db);
    w.show();
    QVERIFY(messages.texts(QStringLiteral("error")).contains(QStringLiteral("Error getting account balances")));
    QVERIFY(child<QRadioButton>(w, "ledgerOption")->isChecked());
    nextTo(w, TfrmWizard::CheckPage);
    messages.clear();
    // Finish fails with the ledger option still chosen, and Globals keeps its 100.0 unit value.
    w.usrNext();
    QCOMPARE(w.currentPage(), TfrmWizard::ConfirmPage);
    QVERIFY(messages.texts(QStringLiteral("information"))
                .contains(QStringLiteral("Asset revaluation failed : The ledger balances could not be read")));
    for (const char* name : {"save", "print", "preview"})
        QVERIFY2(!child(w, name)->isEnabled(), name);
    QVERIFY(!w.usrCommitValues());
    QCOMPARE(workField(db, QStringLiteral("Globals"), -1, "G_UNIT_VALUE"), 100.0);

    // Once the ledger can be read, Back and Finish value with its balances:
    // (2,040.00 - 940.00 + 1,234.56) / 1,700 units = 137.3271p.
    restoreTable(db, QStringLiteral("HkpAdmin"), ledgerFile);
    messages.clear();
    QTest::mouseClick(child(w, "back"), Qt::LeftButton);
    QTest::mouseClick(child(w, "next"), Qt::LeftButton);
    QCOMPARE(w.currentPage(), TfrmWizard::ConfirmPage);
    QCOMPARE(panelText(w, "unitValue"), QStringLiteral("137.3271 "));
    QCOMPARE(panelText(w, "overallBalance"), QStringLiteral("1,234.56 "));
    for (const char* name : {"save", "print", "preview"})
        QVERIFY2(child(w, name)->isEnabled(), name);
}

void TestValuationWizard::untouchedPriceCellKeepsItsPlaces()
{
    TestEnvironment env;
    RecordingMessenger messages;
    ClubDatabase& db = env.database();
    Club club = roundFiguresClub();
    // The price is given three decimal places to show that entering and leaving the cell without
    // typing keeps 1512.125 as it is.
    club.assets[0].price = 1512.125;
    buildClub(db, club);
    TfrmWizard w(db);
    w.show();
    w.usrNext();
    auto* grid = child<QTableView>(w, "prices");
    const QModelIndex acmePrice = grid->model()->index(0, 1);
    grid->setCurrentIndex(acmePrice);  // into the cell, and away untouched
    QVERIFY(grid->indexWidget(acmePrice));
    grid->setCurrentIndex(grid->model()->index(1, 1));
    w.usrNext();
    QCOMPARE(workField(db, QStringLiteral("Wizshr"), 1, "SHR_CURRENT_VALUE"), 1512.125);

    // A price typed is taken as typed.
    w.usrBack();
    // Text set through the model is written at once, with no page change; "1512.10" is stored as
    // 1512.1.
    QVERIFY(grid->model()->setData(acmePrice, QStringLiteral("1512.10")));
    QCOMPARE(workField(db, QStringLiteral("Wizshr"), 1, "SHR_CURRENT_VALUE"), 1512.1);
}

void TestValuationWizard::printAndPreview()
{
    SKIP_WITHOUT_PDFTOTEXT();
    TestEnvironment env;
    RecordingMessenger messages;
    buildClub(env.database(), roundFiguresClub());
    TfrmWizard w(env.database());
    w.show();
    nextTo(w, TfrmWizard::ConfirmPage);
    // The note's two lines appear in the printed report and the preview alike.
    child<QPlainTextEdit>(w, "note")->setPlainText(QStringLiteral("Draft figures\nNot yet saved"));

    const QString pdf = env.root() + QStringLiteral("printed.pdf");
    // Replacing choosePrinter sends the print to a PDF file with no dialog; returning true lets
    // the print go ahead. cleanup restores the default.
    pell::report::previewServices().choosePrinter = [&pdf](QPrinter& printer, QWidget*, int, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    QTest::mouseClick(child(w, "print"), Qt::LeftButton);
    const QString printed = pdfText(pdf);
    QVERIFY(printed.contains(QStringLiteral("Unit Valuation Report")));
    QVERIFY(printed.contains(QStringLiteral("Draft figures")));
    QVERIFY(printed.contains(QStringLiteral("Not yet saved")));

    // The preview shows the figures being made, before anything is saved.
    QStringList shown;
    // The zero-delay timer fires once the preview's modal loop is running. It reads the report
    // texts and closes the preview, so the click returns.
    QTimer::singleShot(0, [&shown] {
        if (auto* preview = qobject_cast<TfrmRBPreview*>(QApplication::activeModalWidget())) {
            shown = documentTexts(preview->report());
            preview->close();
        }
    });
    QTest::mouseClick(child(w, "preview"), Qt::LeftButton);
    QVERIFY(shown.contains(QStringLiteral("120.0000")));
    QVERIFY(shown.contains(QStringLiteral("Not yet saved")));
    // Previewing neither saves the valuation nor writes the report archive.
    QVERIFY(!w.session().saved());
    QVERIFY(!QFile::exists(usrUnitValuationArchivePath()));
    QVERIFY(messages.entries().isEmpty());
}

void TestValuationWizard::archiveFailureAfterSave()
{
    TestEnvironment env;
    RecordingMessenger messages;
    buildClub(env.database(), roundFiguresClub());
    // The reports folder cannot be made: a file stands in its way.
    QFile blocker(env.root() + QStringLiteral("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    folders().reports = blocker.fileName() + QStringLiteral("/Reports/");

    TfrmWizard w(env.database());
    w.show();
    nextTo(w, TfrmWizard::ConfirmPage);
    // The commit succeeds. The report failure is then shown once and logged under
    // TfrmWizard.usrPrint.
    QVERIFY(w.usrCommitValues());
    const QStringList shown = messages.texts(QStringLiteral("information"));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith(QStringLiteral("Failed to initialise report.\r\n")));
    QVERIFY(TestEnvironment::readFile(folders().data + QStringLiteral("Pell32.log")).contains("TfrmWizard.usrPrint Failed to initialise report."));
    // The valuation itself stays saved.
    QCOMPARE(workField(env.database(), QStringLiteral("Globals"), -1, "G_UNIT_VALUE"), 120.0);
    // Save is disabled after the commit, even though the report failed.
    QVERIFY(!child(w, "save")->isEnabled());
}

void TestValuationWizard::unitValuationReportCommand()
{
    TestEnvironment env;
    RecordingMessenger messages;
    buildClub(env.database(), roundFiguresClub());
    TfrmMain main;
    usrRegisterValuation(main);
    QAction* command = main.action(Command::UnitValuationReport);
    // The command is enabled even before any valuation has been saved; it then only reports that
    // no report exists.
    QVERIFY(command->isEnabled());

    command->trigger();
    QCOMPARE(messages.texts(), QStringList{QStringLiteral(
        "Current Unit Valuation Report not found - Revalue Assets to generate a new report.")});
    messages.clear();

    // Two saved valuations: the second replaces the first's report.
    for (double bank : {840.0, 1690.0}) {
        {
            Table globals(env.database(), QStringLiteral("Globals"));
            QVERIFY(globals.first());
            globals.edit();
            globals.setValue("G_BANK_CASH", bank);
            globals.post();
        }
        // The wizard is never shown; nextTo and usrCommitValues work without it.
        TfrmWizard w(env.database());
        nextTo(w, TfrmWizard::ConfirmPage);
        QVERIFY(w.usrCommitValues());
    }
    QVERIFY(QFile::exists(usrUnitValuationWebPath()));

    QStringList shown;
    QString archiveWhileShown;
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<TfrmRBPreview*>(QApplication::activeModalWidget())) {
            shown = documentTexts(preview->report());
            // While the preview is open, the preview session names the unit valuation archive;
            // after it closes, the name is cleared.
            archiveWhileShown = usrProgramPreviewSession().currentArchiveFile;
            preview->close();
        }
    });
    command->trigger();
    // 1,690.00 + 100.00 + 1,100.00 over 1,700 units.
    QVERIFY(shown.contains(QStringLiteral("170.0000")));
    // Only the second valuation's report is shown, since the first's 120.0000 is absent.
    QVERIFY(!shown.contains(QStringLiteral("120.0000")));
    QVERIFY(TestEnvironment::readFile(usrUnitValuationWebPath()).contains("170.0000"));
    QCOMPARE(archiveWhileShown, usrUnitValuationArchivePath());
    QVERIFY(usrProgramPreviewSession().currentArchiveFile.isEmpty());
    QVERIFY(messages.entries().isEmpty());
}

QTEST_MAIN(TestValuationWizard)
#include "tst_valuationwizard.moc"
