// The Capital Gains page bound to its register: applying a report year
// fills it, "Don't Print" changes the total and survives the next
// calculation, the share type is kept on leaving the box (Up and Down move
// rows), "Set All", and the double click that opens the write-up.

#include "GainsPage.h"
#include "IniFile.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TaxEnvironment.h"
#include "TaxMainSession.h"
#include "TaxUtility.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// The report year 6 April 2009 to 5 April 2010, applied twice below so the second calculation can
// be checked against the first.
const TaxPeriod k2009{QDate(2009, 4, 6), QDate(2010, 4, 5)};

// Adds one ShrHist row: for type "S" the number and amount go to SHH_NUM_SOLD and SHH_SALE_AMOUNT,
// for any other type to SHH_NUM_BOUGHT and SHH_TOT_COST.
void addTransaction(ClubDatabase& db, int shareId, const QString& name, const QString& type, const QDate& date,
                    int number, double amount)
{
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", shareId);
    history.setValue("SHH_SHR_NAME", name);
    history.setValue("SHH_TRANS_DATE", date);
    history.setValue("SHH_TRANS_TYPE", type);
    history.setValue(type == QStringLiteral("S") ? "SHH_NUM_SOLD" : "SHH_NUM_BOUGHT", number);
    history.setValue(type == QStringLiteral("S") ? "SHH_SALE_AMOUNT" : "SHH_TOT_COST", amount);
    history.post();
}

// Reads the display text straight from the grid's model, so the checks see the model's formatted
// values, not the painted cells.
QString cell(QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

}  // namespace

class TestGainsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The date separator is forced to '/' before each test and reset with an empty QChar after it.
    void init() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void cleanup() { pell::setDateSeparatorOverride(QChar()); }
    void printFlagsShareTypesAndWriteUp();
};

void TestGainsPage::printFlagsShareTypesAndWriteUp()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    setTaxState(db, QDate(2009, 4, 6), QDate(2010, 4, 5));
    // Share 12: a gain of £1,234.50; share 7: a loss of £3.33.
    addTransaction(db, 12, QStringLiteral("Twelve plc"), QStringLiteral("P"), QDate(2009, 1, 1), 300, 1000);
    addTransaction(db, 12, QStringLiteral("Twelve plc"), QStringLiteral("S"), QDate(2009, 6, 1), 300, 2234.5);
    addTransaction(db, 7, QStringLiteral("Seven plc"), QStringLiteral("P"), QDate(2009, 1, 1), 3, 10);
    addTransaction(db, 7, QStringLiteral("Seven plc"), QStringLiteral("S"), QDate(2009, 6, 1), 3, 6.666);
    // The CG folder is set under the test root and created, because the write-up opened by a
    // double click is written there.
    taxFolders().cg = env.root() + QStringLiteral("CG/");
    QDir().mkpath(taxFolders().cg);
    RecordingMessenger messages;
    // Any question the page asks during the test is answered No.
    messages.setDefaultAnswer(Messenger::Answer::No);
    TaxMainSession session(db);
    GainsPage page(session, db);
    QStringList opened;
    // The opener is replaced so a double click records the path instead of launching a viewer.
    page.fileOpener = [&](const QString& path) { opened << path; };
    // Applying the year runs the calculation that fills the grid and the total.
    session.acmDateRangeApply(k2009);

    QTableView* grid = page.grid();
    QCOMPARE(grid->model()->rowCount(), 2);
    // Row 0 is share 12: sale date, purchase date, number, name, sale amount, gain and loss;
    // column 4, the share type, is checked further down.
    QCOMPARE((QStringList{cell(grid, 0, 0), cell(grid, 0, 1), cell(grid, 0, 2), cell(grid, 0, 3), cell(grid, 0, 5),
                          cell(grid, 0, 6), cell(grid, 0, 7)}),
             (QStringList{"01.06.09", "01.01.09", "300", "Twelve plc", "2,234.50", "1,234.50", "0.00"}));
    // Gain less loss over the printed rows: 1234.50 - 3.33 = 1231.17, shown with a trailing space.
    QCOMPARE(page.totalPanel()->text(), QStringLiteral("1231.17 "));
    QVERIFY(page.printButton()->isChecked());

    // Don't Print acts on the current row 0, so its gain leaves the total (0 - 3.33 = -3.33) and
    // its check box in column 8 is cleared.
    page.dontPrintButton()->click();
    QCOMPARE(page.totalPanel()->text(), QStringLiteral("-3.33 "));
    QCOMPARE(grid->model()->index(0, 8).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // Typed on row 0, then Down: saved, and row 1 is current.
    page.shareTypeBox()->setText(QStringLiteral("Ordinary"));
    QTest::keyClick(page.shareTypeBox(), Qt::Key_Down);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(cell(grid, 0, 4), QStringLiteral("Ordinary"));
    // Leaving the box also writes the type to the club ini file, section TAX_SHARE_TYPE, key
    // SHRHIST_1.
    QCOMPARE(clubIniFile().readString(QStringLiteral("TAX_SHARE_TYPE"), QStringLiteral("SHRHIST_1")),
             QStringLiteral("Ordinary"));
    QTest::keyClick(page.shareTypeBox(), Qt::Key_Up);
    QCOMPARE(grid->currentIndex().row(), 0);
    // Moving back loads row 0's stored type into the box.
    QCOMPARE(page.shareTypeBox()->text(), QStringLiteral("Ordinary"));

    // The next calculation keeps both.
    session.acmDateRangeApply(k2009);
    QCOMPARE(cell(grid, 0, 4), QStringLiteral("Ordinary"));
    QCOMPARE(page.totalPanel()->text(), QStringLiteral("-3.33 "));
    QVERIFY(page.dontPrintButton()->isChecked());

    page.shareTypeBox()->setText(QStringLiteral("Preference"));
    // Set All copies the box's text into the share type of every row.
    page.btnSetAllClick();
    QCOMPARE((QStringList{cell(grid, 0, 4), cell(grid, 1, 4)}), (QStringList{"Preference", "Preference"}));

    // The first double click, on Seven plc, opens a write-up; after viewCgCalculation is turned
    // off the second opens nothing, so one path is recorded.
    page.gridDoubleClick(1);
    session.options().viewCgCalculation = false;
    page.gridDoubleClick(0);
    QCOMPARE(opened.size(), 1);
    // The file name carries the year as 2009-10 and the share name.
    QVERIFY2(opened.front().endsWith(QStringLiteral("/CG/CGcalc-2009-10-Seven plc.rtf")), qPrintable(opened.front()));
    QVERIFY(QFile::exists(opened.front()));
    QCOMPARE(messages.texts(QStringLiteral("warning")), QStringList{});
    QCOMPARE(messages.texts(QStringLiteral("error")), QStringList{});
    // The folder setting is cleared so it does not outlive this test's root.
    taxFolders().cg.clear();
}

QTEST_MAIN(TestGainsPage)
#include "tst_gains_page.moc"
