// The Print Forms page on a fixture year: "Preview" and "Print    " write the
// form files and make the printer library's call for the side chosen (a
// counting printer is handed in), "Selected Member" prints one member,
// "Summary" and "Summary Slips" open their report in the preview, and a
// double click on a member writes his taper write-up.

#include "DateBox.h"
#include "FormClubFixture.h"
#include "LocaleFormats.h"
#include "OfficialPage.h"
#include "PreviewWindow.h"
#include "PrintFormsPage.h"
#include "RecordingMessenger.h"
#include "ReportModel.h"
#include "TaxEnvironment.h"
#include "TaxMainSession.h"
#include "TaxUtility.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using pelltax::TaxFormCall;

namespace {

// What the printer library would find when called.
struct PrinterCall {
    // The side the page asked the printer library for.
    TaxFormCall call;
    // The lines of "tax_member.txt" as they stood at the moment of the call.
    QStringList memberLines;
    QStringList gainsLines;  // empty when "tax_CG.txt" is absent
};

// Splits the file's text on CRLF and drops the one empty piece a final CRLF leaves. "a\r\nb\r\n"
// gives a and b, and an empty text gives no lines.
QStringList fileLines(const QString& path)
{
    const QString text = QString::fromUtf8(TestEnvironment::readFile(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The page over a started session for the year, with the official's boxes
// filled, its printer counting calls and its shell recording files.
struct Page {
    // Members are built in declaration order: env and its database first, then the session.
    // official comes before page because the print page is handed it in its constructor.
    TestEnvironment env;
    RecordingMessenger messages;
    std::unique_ptr<TaxMainSession> session;
    OfficialPage official;
    std::unique_ptr<PrintFormsPage> page;
    QList<PrinterCall> calls;
    QStringList opened;

    explicit Page(const TaxPeriod& year = formclub::kYear)
    {
        formclub::build(env.database());
        // The club's tax state is set to the chosen year before the session starts.
        setTaxState(env.database(), year.start, year.end, 6, year.start.year());
        // Write-ups and reports go under the test's root. The taper folder is created here because
        // the double-click test lists its files.
        taxFolders().taper = env.root() + QStringLiteral("Taper/");
        taxFolders().reports = env.root() + QStringLiteral("Reports/");
        QDir().mkpath(taxFolders().taper);
        session = std::make_unique<TaxMainSession>(env.database());
        // usrStartup runs before the print page is built over the session.
        session->usrStartup();
        // The official's name is later found in field 43 of each member line and in the summary
        // reports.
        official.findChild<QLineEdit*>(QStringLiteral("edtOfficial"))->setText(QStringLiteral("J. Bloggs"));
        page = std::make_unique<PrintFormsPage>(*session, official, env.programFolder());
        // The printer library is replaced by a recorder that reads both form files at the moment
        // of the call, so each entry holds what that call found; it then reports success.
        page->printForms().printer = [this](TaxFormCall call) {
            calls.append({call, fileLines(env.programFolder() + QStringLiteral("tax_member.txt")),
                          fileLines(env.programFolder() + QStringLiteral("tax_CG.txt"))});
            return true;
        };
        // Files the page would open are recorded instead of being opened.
        page->openWithShell = [this](const QString& path) { opened << path; };
        page->show();
    }
    template <typename W>
    W* child(const QString& name)
    {
        return page->findChild<W*>(name);
    }
    // Makes a row current through the view's own model index, in column 0.
    void selectRow(int row) { page->grid()->setCurrentIndex(page->grid()->model()->index(row, 0)); }
};

// Keeps the first fields tab-separated fields of each line. With 2, "01\tBob Brown\t..." becomes
// "01\tBob Brown".
QStringList firstFields(const QStringList& lines, int fields)
{
    QStringList heads;
    for (const QString& line : lines)
        heads << line.section(u'\t', 0, fields - 1);
    return heads;
}

}  // namespace

class TestPrintFormsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        pell::setDateSeparatorOverride(QLatin1Char('/'));
        // This program's tax texts are installed for each test and cleanup puts the other set
        // back, so the texts compared are the ones pelltax uses.
        usrInstallTaxProgramTexts(usrPelltaxTaxTexts());
    }
    void cleanup()
    {
        pell::setDateSeparatorOverride(QChar());
        usrInstallTaxProgramTexts(usrPellmarkTaxTexts());
    }

    void startsWithItsDefaults();
    void sideCallsWithTheFilesWritten_data();
    void sideCallsWithTheFilesWritten();
    void selectedMemberWritesOneMember();
    void impossibleFormDatePrintsNothing();
    void summaryOpensItsReport_data();
    void summaryOpensItsReport();
    void doubleClickWritesTheTaperFile_data();
    void doubleClickWritesTheTaperFile();
};

void TestPrintFormsPage::startsWithItsDefaults()
{
    Page p;
    // The form date starts at today, and the choices start at Selected Member, Page One and totals
    // on.
    QCOMPARE(p.page->formDateBox()->date(), QDate::currentDate());
    QVERIFY(p.child<QRadioButton>(QStringLiteral("rbSelectedMember"))->isChecked());
    QVERIFY(p.child<QRadioButton>(QStringLiteral("rbPageOne"))->isChecked());
    QVERIFY(p.child<QCheckBox>(QStringLiteral("chkCGTotals"))->isChecked());
    QCOMPARE(p.child<QPushButton>(QStringLiteral("btnPrint"))->text(), QStringLiteral("Print    "));
    // The print members view: a liability this year, by last name.
    QAbstractItemModel* grid = p.page->grid()->model();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("Brown, Bob"));
    QCOMPARE(grid->index(1, 0).data().toString(), QStringLiteral("Smith, Ann"));
    QCOMPARE(grid->index(1, 1).data().toString(), QStringLiteral("60.00"));
}

void TestPrintFormsPage::sideCallsWithTheFilesWritten_data()
{
    // Columns: the side radio, the totals box, the button to click, the expected TaxFormCall held
    // as an int, and the first four fields expected of each gains line.
    QTest::addColumn<QString>("pageButton");
    QTest::addColumn<bool>("totals");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("call");
    QTest::addColumn<QStringList>("gainsHeads");
    // Side 1 expects no gains lines, so the planted stale line must not survive.
    const QStringList none;
    // One gains line per member, numbered 01 and 02 in the view's order.
    const QStringList acme{QStringLiteral("01\t01    10    2007\t01    05    1997\tAcme plc"),
                           QStringLiteral("02\t01    10    2007\t01    05    1997\tAcme plc")};
    QTest::newRow("Page One, Preview") << "rbPageOne" << true << "btnPreview" << int(TaxFormCall::PreviewSide1)
                                       << none;
    QTest::newRow("Page One, Print") << "rbPageOne" << false << "btnPrint" << int(TaxFormCall::PrintSide1) << none;
    QTest::newRow("Page Two, Preview") << "rbPageTwo" << true << "btnPreview" << int(TaxFormCall::PreviewSide2)
                                       << acme;
    QTest::newRow("Page Two, Preview, no totals")
        << "rbPageTwo" << false << "btnPreview" << int(TaxFormCall::PreviewSide2NoTotal) << acme;
    QTest::newRow("Page Two, Print, no totals")
        << "rbPageTwo" << false << "btnPrint" << int(TaxFormCall::PrintSide2NoTotal) << acme;
}

// "All Members": both members of the view in the files, numbered in its
// order; side 1 leaves no side 2 file behind from an earlier run.
void TestPrintFormsPage::sideCallsWithTheFilesWritten()
{
    QFETCH(QString, pageButton);
    QFETCH(bool, totals);
    QFETCH(QString, button);
    QFETCH(int, call);
    QFETCH(QStringList, gainsHeads);
    Page p;
    // A stale gains file is planted, so the side 1 rows show it removed and the side 2 rows show
    // it rewritten.
    QFile stale(p.env.programFolder() + QStringLiteral("tax_CG.txt"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("01\tfrom an earlier run\r\n");
    stale.close();
    p.child<QRadioButton>(QStringLiteral("rbAllMembers"))->setChecked(true);
    p.child<QRadioButton>(pageButton)->setChecked(true);
    p.child<QCheckBox>(QStringLiteral("chkCGTotals"))->setChecked(totals);
    // 20 May 2008, which appears in field 50 of the member line with spaced day, month and year.
    p.page->formDateBox()->setDate(QDate(2008, 5, 20));
    QTest::mouseClick(p.child<QPushButton>(button), Qt::LeftButton);

    // One click makes exactly one call to the printer library.
    QCOMPARE(p.calls.size(), 1);
    QCOMPARE(int(p.calls[0].call), call);
    QCOMPARE(firstFields(p.calls[0].memberLines, 2),
             (QStringList{QStringLiteral("01\tBob Brown"), QStringLiteral("02\tAnn Smith")}));
    // The form date and the official as the boxes stood.
    QCOMPARE(p.calls[0].memberLines[0].section(u'\t', 43, 43), QStringLiteral("J. Bloggs"));
    QCOMPARE(p.calls[0].memberLines[0].section(u'\t', 50, 50), QStringLiteral("20         05         2008"));
    QCOMPARE(firstFields(p.calls[0].gainsLines, 4), gainsHeads);
    QCOMPARE(p.messages.texts(), QStringList());
    // The page is no longer printing once the call has returned.
    QVERIFY(!p.page->printForms().printing());
}

// A form date typed that does not exist prints nothing and is told about.
void TestPrintFormsPage::impossibleFormDatePrintsNothing()
{
    Page p;
    p.child<QRadioButton>(QStringLiteral("rbAllMembers"))->setChecked(true);
    DateBox* date = p.page->formDateBox();
    // Ctrl+A selects the whole box, so the typed text replaces today's date.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("30/02/2009"));
    QTest::mouseClick(p.child<QPushButton>(QStringLiteral("btnPreview")), Qt::LeftButton);
    QVERIFY(p.calls.isEmpty());
    QCOMPARE(p.messages.texts(), QStringList{QStringLiteral("\"30/02/2009\" is not a valid date.")});
    // The box keeps the text as typed rather than correcting it.
    QCOMPARE(date->text(), QStringLiteral("30/02/2009"));
}

void TestPrintFormsPage::selectedMemberWritesOneMember()
{
    Page p;
    // Row 1 is Smith, Ann. Alone in the file, she is numbered 01.
    p.selectRow(1);
    p.child<QRadioButton>(QStringLiteral("rbPageTwo"))->setChecked(true);
    QTest::mouseClick(p.child<QPushButton>(QStringLiteral("btnPreview")), Qt::LeftButton);
    QCOMPARE(p.calls.size(), 1);
    QCOMPARE(firstFields(p.calls[0].memberLines, 2), QStringList{QStringLiteral("01\tAnn Smith")});
    // Only her gains line is written, in full.
    QCOMPARE(p.calls[0].gainsLines,
             QStringList{QStringLiteral("01\t01    10    2007\t01    05    1997\tAcme plc\tOrd\t3000.00\t1000.00\t"
                                        "0.00\t1800.00\t600.00\t0.00")});
    // The grid keeps its member after the run.
    QCOMPARE(p.page->grid()->currentIndex().row(), 1);
}

void TestPrintFormsPage::summaryOpensItsReport_data()
{
    QTest::addColumn<QString>("pageButton");
    QTest::addColumn<QString>("title");
    QTest::newRow("Summary") << "rbSummary" << "Tax Summary for the year ended 5th April 2008";
    QTest::newRow("Summary Slips") << "rbSummarySlips" << "Member's Tax Liability for the year ended 5th April 2008";
}

void TestPrintFormsPage::summaryOpensItsReport()
{
    QFETCH(QString, pageButton);
    QFETCH(QString, title);
    Page p;
    p.child<QRadioButton>(QStringLiteral("rbAllMembers"))->setChecked(true);
    p.child<QRadioButton>(pageButton)->setChecked(true);
    // The preview is modal and the click does not return while it is open. A timer polling every
    // 10 ms copies the report from the active modal preview and rejects it, which lets the click
    // return.
    pell::report::ReportDocument shown;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&shown] {
        if (auto* preview = qobject_cast<TfrmRBPreview*>(QApplication::activeModalWidget())) {
            shown = preview->report();
            preview->reject();
        }
    });
    poll.start();
    QTest::mouseClick(p.child<QPushButton>(QStringLiteral("btnPreview")), Qt::LeftButton);
    // An empty report here means no preview was caught.
    QVERIFY(!shown.pages.empty());
    QStringList texts;
    for (const pell::report::ReportPage& page : shown.pages)
        texts << pell::report::pageTexts(page);
    QVERIFY2(texts.contains(title), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("Brown, Bob")));
    QVERIFY(texts.contains(QStringLiteral("Smith, Ann")));
    QVERIFY(texts.contains(QStringLiteral("J. Bloggs")));
    // No form side: the printer library is not called.
    QVERIFY(p.calls.isEmpty());
}

void TestPrintFormsPage::doubleClickWritesTheTaperFile_data()
{
    QTest::addColumn<QDate>("yearStart");
    QTest::addColumn<bool>("viewTaper");
    QTest::addColumn<QString>("file");
    // Only a 2007-08 year with the option on writes a write-up. With the option off, or in
    // 2008-09, nothing is written or opened.
    QTest::newRow("2007-08, option on") << QDate(2007, 4, 6) << true << "Taper-2007-08-Smith-Ann.rtf";
    QTest::newRow("option off") << QDate(2007, 4, 6) << false << "";
    QTest::newRow("2008-09: no taper relief") << QDate(2008, 4, 6) << true << "";
}

void TestPrintFormsPage::doubleClickWritesTheTaperFile()
{
    QFETCH(QDate, yearStart);
    QFETCH(bool, viewTaper);
    QFETCH(QString, file);
    // The year runs to the day before the next year's start: 6 April 2007 gives 5 April 2008.
    Page p({yearStart, yearStart.addYears(1).addDays(-1)});
    p.session->options().viewTaperRelief = viewTaper;
    QTableView* grid = p.page->grid();
    // The centre of row 1 (Smith, Ann) in viewport coordinates. It is clicked first to select the
    // row, then double-clicked.
    const QPoint row = grid->visualRect(grid->model()->index(1, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row);
    const QStringList written = QDir(taxFolders().taper).entryList(QDir::Files);
    // An empty file name means no write-up is expected: the taper folder stays empty and the shell
    // is handed nothing.
    if (file.isEmpty()) {
        QCOMPARE(written, QStringList());
        QCOMPARE(p.opened, QStringList());
        return;
    }
    QCOMPARE(written, QStringList{file});
    // The write-up is handed to the shell by its full path in the taper folder.
    QCOMPARE(p.opened, QStringList{taxFolders().taper + file});
    QVERIFY(TestEnvironment::readFile(taxFolders().taper + file).contains("Taper Relief for Smith, Ann"));
}

// QTEST_MAIN is used because the pages and the preview are widgets.
QTEST_MAIN(TestPrintFormsPage)
#include "tst_print_forms_page.moc"
