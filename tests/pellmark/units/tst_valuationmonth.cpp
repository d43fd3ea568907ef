// A month of a club's life from end to end: assets bought, one sold and a
// dividend received through the asset logic, then the month-end valuation
// made and saved through the wizard opened from Assets > "&Revalue Assets".
// Afterwards the tables hold the new unit value and members' values, the
// settings file the history lines, and the reports folder the unit
// valuation report and its web copy.

#include "DateBox.h"
#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "Folders.h"
#include "Globals.h"
#include "IniFile.h"
#include "LocaleFormats.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "RegisterValuation.h"
#include "ReportArchive.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "TfrmWizard.h"
#include "UnitValuationReport.h"
#include "ValuationFixtures.h"
#include "portfolio/AssetTransactions.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace valuation_test;

namespace {

// Types the prices into the wizard's grid, one row after the other.
void typePrices(QTableView* grid, const QStringList& prices)
{
    for (int row = 0; row < prices.size(); ++row) {
        const QModelIndex index = grid->model()->index(row, 1);
        grid->setCurrentIndex(index);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
        if (!editor)
            return;
        editor->selectAll();
        QTest::keyClicks(editor, prices[row]);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid takes the typed price after the key
    }
}

template <typename T = QPushButton>
void click(QWidget* w, const char* name)
{
    QTest::mouseClick(w->findChild<T*>(QLatin1String(name)), Qt::LeftButton);
}

double field(ClubDatabase& db, const QString& table, qint64 key, const char* name)
{
    Table t(db, table);
    const bool found = key < 0 ? t.first() : t.findKey({key});
    return found ? t.asFloat(name) : -1;
}

}  // namespace

class TestValuationMonth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aMonthEndToEnd();
};

void TestValuationMonth::aMonthEndToEnd()
{
    pell::setDateSeparatorOverride(QLatin1Char('/'));
    TestEnvironment env;
    RecordingMessenger messages;
    programSettings() = ProgramSettings{};
    ClubDatabase& db = env.database();
    Club club;
    club.members = {{1, QStringLiteral("Ann"), QStringLiteral("Archer"), 2000, 2000},
                    {2, QStringLiteral("Bob"), QStringLiteral("Baker"), 1500, 1500},
                    {3, QStringLiteral("Cy"), QStringLiteral("Cole"), 1000, 1000}};
    club.dealingLedger = 5000;
    buildClub(db, club);

    // The month's dealings, each with its dealing ledger entry.
    const int acme = usrCreateAsset(db, QStringLiteral("Acme")).value_or(0);
    const int brill = usrCreateAsset(db, QStringLiteral("Brill")).value_or(0);
    QCOMPARE(acme, 1);
    QCOMPARE(brill, 2);
    usrRecordPurchase(db, entered(acme, QStringLiteral("Acme"), 1000, 250, 2512.50, QDate(2024, 4, 3)));
    usrRecordPurchase(db, entered(brill, QStringLiteral("Brill"), 500, 400, 2010.00, QDate(2024, 4, 3)));
    usrRecordDividend(db, enteredDividend(acme, QStringLiteral("Acme"), 45.00, 0, QDate(2024, 4, 20)));
    usrRecordSale(db, entered(brill, QStringLiteral("Brill"), 200, 450, 895.00, QDate(2024, 4, 25)));
    QVERIFY(messages.entries().isEmpty());

    // Month end: the valuation, valued on the ledger balance.
    TfrmMain main;
    usrRegisterValuation(main);
    bool driven = false;
    QTimer::singleShot(0, [&driven] {
        auto* wizard = qobject_cast<TfrmWizard*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        wizard->findChild<DateBox*>(QStringLiteral("valuationDate"))->setDate(QDate(2024, 4, 30));
        click(wizard, "next");
        typePrices(wizard->findChild<QTableView*>(QStringLiteral("prices")), {"262.5", "410"});
        click(wizard, "next");
        click<QRadioButton>(wizard, "ledgerOption");
        click(wizard, "next");
        click(wizard, "next");  // Finish
        click(wizard, "save");
        click(wizard, "close");
        driven = true;
    });
    main.action(Command::RevalueAssets)->trigger();
    QVERIFY(driven);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(messages.entries().isEmpty());

    // Ledger: 5,000.00 - 2,512.50 - 2,010.00 + 45.00 + 895.00 = 1,417.50.
    // Assets: 1,000 Acme at 262.5p = 2,625.00 and 300 Brill at 410p = 1,230.00.
    // 5,272.50 over 4,500 units: 117.1667p.
    QCOMPARE(field(db, QStringLiteral("Globals"), -1, "G_UNIT_VALUE"), 117.1667);
    QCOMPARE(clubGlobals().unitValue, 117.1667);
    QCOMPARE(clubGlobals().lastValuationDate, QDate(2024, 4, 30));
    QCOMPARE(field(db, QStringLiteral("Globals"), -1, "G_GROSS_ASSET_VALUE"), 5272.50);
    QCOMPARE(field(db, QStringLiteral("Shares"), brill, "SHR_TOT_CURRENT_VALUE"), 1230.0);
    QCOMPARE(field(db, QStringLiteral("Members"), 1, "MEM_TOT_UNITS_VALUE"), 2343.33);
    QCOMPARE(field(db, QStringLiteral("Members"), 2, "MEM_TOT_UNITS_VALUE"), 1757.50);
    QCOMPARE(field(db, QStringLiteral("Members"), 3, "MEM_TOT_UNITS_VALUE"), 1171.67);

    // The history lines.
    const IniFile ini(folders().data + QStringLiteral("Pell32.ini"));
    const QStringList assetKeys = ini.readSection(QStringLiteral("ASSET_VALUES"));
    QCOMPARE(assetKeys.size(), 1);
    QCOMPARE(ini.readString(QStringLiteral("ASSET_VALUES"), assetKeys.first()),
             QStringLiteral("0/117.1667;1/262.50;2/410.00;"));
    const QStringList memberKeys = ini.readSection(QStringLiteral("MEMBER_INFO"));
    QCOMPARE(memberKeys.size(), 1);
    QCOMPARE(ini.readString(QStringLiteral("MEMBER_INFO"), memberKeys.first()),
             QStringLiteral("1/2000.00/0.00/2000.00/2343.33;2/1500.00/0.00/1500.00/1757.50;"
                            "3/1000.00/0.00/1000.00/1171.67;"));
    QCOMPARE(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("UseLedgerCash")), QStringLiteral("1"));

    // The report and its web copy, read back.
    const QStringList archived = documentTexts(pell::report::readReportArchive(usrUnitValuationArchivePath()));
    const QString web = QString::fromUtf8(TestEnvironment::readFile(usrUnitValuationWebPath()));
    for (const QString& text : {QStringLiteral("Unit Valuation Report"), QStringLiteral("117.1667"),
                                QStringLiteral("5,272.50"), QStringLiteral("1,417.50"), QStringLiteral("4,500.00"),
                                QStringLiteral("Archer, Ann"), QStringLiteral("Baker, Bob"), QStringLiteral("Cole, Cy"),
                                QStringLiteral("2,343.33"), QStringLiteral("895.00"), QStringLiteral("45.00")}) {
        QVERIFY2(archived.contains(text), qPrintable(text));
        QVERIFY2(web.contains(text), qPrintable(text));
    }
}

QTEST_MAIN(TestValuationMonth)
#include "tst_valuationmonth.moc"
