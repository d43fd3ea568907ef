// The import dialog over its session: the found-tables list after Browse,
// Import enabled only for a whole club, a finished import leaving only
// Close, and the menu command the frame enables once it is registered.

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "RecordingMessenger.h"
#include "Schema.h"
#include "Sqlite.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "import/RegisterImport.h"
#include "import/TfrmImport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using Answer = Messenger::Answer;

namespace {

// The old club as the scripted finder reports it: Members missing when asked.
std::vector<OldTableFile> scriptedTables(const QString& folder, bool withMembers)
{
    std::vector<OldTableFile> tables;
    // Counts are pre-incremented from 10, so they follow the order of the list: with Members, the
    // first table gets 11, Members 12 and Shares 13. Without Members, Shares gets 12, as the list
    // test checks.
    qint64 count = 10;
    for (const QString& name : usrTableList()) {
        // Tables that may be missing are never reported, so the dialog lists them as made empty,
        // like Wizglo.
        if (OldClubImportSession::mayBeMissing(name) || (!withMembers && name == QLatin1String("Members")))
            continue;
        tables.push_back({name, folder + name + QStringLiteral(".DB"), ++count, QString()});
    }
    return tables;
}

OldTableReport scriptedImport(const OldTableFile& old, const QString& target, const std::function<void(qint64, qint64)>&)
{
    // Writes an empty table file with the right schema at the target and reports every record as
    // read and imported. The progress callback is never called.
    ClubDatabase::createTableFile(*findTableDef(old.tableName), target);
    OldTableReport report;
    report.tableName = old.tableName;
    report.read = report.imported = old.recordCount;
    return report;
}

}  // namespace

class TestImportWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsTablesAndEnablesImport_data();
    void listsTablesAndEnablesImport();
    void finishedImportLeavesClose();
    void commandEnabledOnceRegistered();
};

void TestImportWindow::listsTablesAndEnablesImport_data()
{
    QTest::addColumn<bool>("withMembers");
    QTest::addColumn<QString>("membersState");
    QTest::addColumn<bool>("importEnabled");
    QTest::newRow("whole club") << true << "found" << true;
    QTest::newRow("Members missing") << false << "missing" << false;
}

void TestImportWindow::listsTablesAndEnablesImport()
{
    QFETCH(bool, withMembers);
    QFETCH(QString, membersState);
    QFETCH(bool, importEnabled);
    TestEnvironment env;
    RecordingMessenger messenger;
    const QString folder = env.root() + QStringLiteral("old/");
    TfrmImport dialog(hobb());
    // The finder is scripted, so no files are needed in the folder.
    dialog.session().setTableFinder([withMembers](const QString& f) { return scriptedTables(f, withMembers); });
    auto* import = dialog.findChild<QPushButton*>(QStringLiteral("btnImport"));
    auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("btnBrowse"));
    auto* tables = dialog.findChild<QTableWidget*>(QStringLiteral("tblTables"));
    auto* problems = dialog.findChild<QLabel*>(QStringLiteral("lblProblems"));
    QVERIFY(import && browse && tables && problems);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import Old Club Data"));
    QVERIFY(!import->isEnabled());  // nothing chosen yet

    QString askedFolder;
    // The asker stands in for the folder dialog and records the folder it would start from.
    dialog.setFolderAsker([&](const QString& start) {
        askedFolder = start;
        return folder;
    });
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(askedFolder, env.root() + QStringLiteral("home/Documents/"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtFolder"))->text(), folder);
    // All twelve tables are listed, found or not.
    QCOMPARE(tables->rowCount(), 12);
    QCOMPARE(tables->item(1, 0)->text(), QStringLiteral("Members"));
    QCOMPARE(tables->item(1, 3)->text(), membersState);
    QCOMPARE(tables->item(2, 0)->text(), QStringLiteral("Shares"));
    QCOMPARE(tables->item(2, 1)->text(), QStringLiteral("Shares.DB"));
    QCOMPARE(tables->item(2, 2)->text(), withMembers ? QStringLiteral("13") : QStringLiteral("12"));
    QCOMPARE(tables->item(4, 0)->text(), QStringLiteral("Wizglo"));
    QCOMPARE(tables->item(4, 3)->text(), QStringLiteral("not there: made empty"));
    QCOMPARE(import->isEnabled(), importEnabled);
    // A missing Members table is named in the problems label and keeps Import disabled.
    QCOMPARE(problems->text().contains(QStringLiteral("Table \"Members\" not found.")), !withMembers);
}

void TestImportWindow::finishedImportLeavesClose()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    // One Yes answers the question before the current club is replaced.
    messenger.answer({Answer::Yes});
    const QString folder = env.root() + QStringLiteral("old/");
    QDir().mkpath(folder);
    TfrmImport dialog(hobb());
    // The probe reports the tax utility closed, so the import is not refused.
    dialog.session().setTaxUtilityProbe([] { return false; });
    dialog.session().setTableFinder([](const QString& f) { return scriptedTables(f, true); });
    dialog.session().setTableImporter(scriptedImport);
    dialog.setFolderAsker([&](const QString&) { return folder; });
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnBrowse")), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnImport")), Qt::LeftButton);

    // On failure, every recorded message is printed.
    QVERIFY2(messenger.texts(QStringLiteral("warning")).isEmpty(), qPrintable(messenger.texts().join(QStringLiteral(" | "))));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblProgress"))->text(), QStringLiteral("Finished"));
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("btnImport"))->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("btnBrowse"))->isEnabled());
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnClose"))->isEnabled());

    // The report in the window, every line of it whole: the window is as
    // wide as its longest line, the paths.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* report = dialog.findChild<QPlainTextEdit*>(QStringLiteral("memReport"));
    QVERIFY(report->isVisible());
    QVERIFY(!dialog.findChild<QTableWidget*>(QStringLiteral("tblTables"))->isVisible());
    QCOMPARE(report->toPlainText(), dialog.session().reportLines().join(QLatin1Char('\n')));
    QVERIFY(report->toPlainText().contains(dialog.session().reportPath()));
    // A scroll range of 0 means no line of the report is wider than the window.
    QCOMPARE(report->horizontalScrollBar()->maximum(), 0);

    // The advice the report starts with is a button beside it, not a menu
    // command the treasurer cannot see; it runs once.
    auto* update = dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateShares"));
    QVERIFY(update->isVisible());
    QVERIFY(update->isEnabled());
    // The mnemonic '&' is removed from the button text before it is looked for in the report.
    QVERIFY(report->toPlainText().contains(QStringLiteral("Press \"%1\"").arg(update->text().remove(QLatin1Char('&')))));
    QTest::mouseClick(update, Qt::LeftButton);
    QVERIFY(!update->isEnabled());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblProgress"))->text(), QStringLiteral("Asset status updated"));
    // Updating the shares writes its finish line to the error log.
    QVERIFY(TestEnvironment::readFile(usrErrorLogPath()).contains("Finished updating status of all assets."));
}

void TestImportWindow::commandEnabledOnceRegistered()
{
    TestEnvironment env;
    TfrmMain mainWindow;
    QAction* command = mainWindow.action(Command::ImportOldClub);
    QCOMPARE(command->text(), QStringLiteral("&Import Old Club Data..."));
    // The command exists before registration, but stays disabled until usrRegisterImport.
    QVERIFY(!command->isEnabled());
    usrRegisterImport(mainWindow);
    QVERIFY(command->isEnabled());
}

QTEST_MAIN(TestImportWindow)
#include "tst_import_window.moc"
