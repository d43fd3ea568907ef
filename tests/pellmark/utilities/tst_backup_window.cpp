// The backup dialog over its session: the controls and texts as opened,
// Browse, declining the question, and the commands the frame enables once
// the dialog is registered.

#include "ClubDatabase.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "utilities/RegisterBackUp.h"
#include "utilities/TfrmBackUp.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using Answer = Messenger::Answer;

class TestBackupWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decliningLeavesActionAndBrowse_data();
    void decliningLeavesActionAndBrowse();
    void commandsEnabledOnceRegistered();
};

// Each row pairs a mode (true for Backup, false for Restore) with the window title, the prompt
// label text and the action button text the dialog is expected to show when it opens.
void TestBackupWindow::decliningLeavesActionAndBrowse_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("actionText");
    QTest::newRow("backup") << true << "Backup" << "Please select target File for Backup" << "&Backup";
    QTest::newRow("restore") << false << "Restore" << "Please select target File to Restore" << "&Restore";
}

void TestBackupWindow::decliningLeavesActionAndBrowse()
{
    QFETCH(bool, backup);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(QString, actionText);
    TestEnvironment env;
    hobb().ensureTable(*findTableDef(u"Globals"));
    const QString zip = env.root() + QStringLiteral("home/Documents/Club/club.zip");
    // Only the restore row creates an empty club.zip in the documents Club folder, so the file the
    // asker returns is already on disk before the dialog opens.
    if (!backup) {
        QDir().mkpath(env.root() + QStringLiteral("home/Documents/Club"));
        QFile file(zip);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    RecordingMessenger messenger;
    // The single queued answer is No. It is meant for the one confirmation that the Action click
    // raises, and the test later checks that exactly one confirm text was recorded.
    messenger.answer({Answer::No});
    TfrmBackUp dialog(hobb(), backup ? BackupMode::Backup : BackupMode::Restore);
    // The probe is replaced by one that always returns false, so the session's result does not
    // depend on what the host machine reports.
    dialog.session().setTaxUtilityProbe([] { return false; });
    // Initialisation has to succeed before the child controls are looked up and their starting
    // texts are compared.
    QVERIFY(dialog.usrInitialise());
    auto* action = dialog.findChild<QPushButton*>(QStringLiteral("btnAction"));
    auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("btnBrowse"));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("btnClose"));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("edtFile"));
    auto* progress = dialog.findChild<QLabel*>(QStringLiteral("lblProgress"));
    // All five controls are checked for null together before any of them is dereferenced below.
    QVERIFY(action && browse && close && file && progress);
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), message);
    QCOMPARE(action->text(), actionText);
    QCOMPARE(progress->text(), QStringLiteral("Idle"));
    QCOMPARE(dialog.findChild<QProgressBar*>(QStringLiteral("pbProgress"))->maximum(), BackupSession::kProgressSteps);
    QVERIFY(file->isReadOnly());

    QString askedFolder;
    // The file asker stands in for a file dialog. It records the start folder it was offered and
    // hands back the zip path without showing anything.
    dialog.setFileAsker([&](const QString& folder, const QString&) {
        askedFolder = folder;
        return zip;
    });
    QTest::mouseClick(browse, Qt::LeftButton);
    // Browse has to offer the Pellmark/Backup folder under the home Documents folder. The
    // read-only edit then shows the chosen path with the home Documents prefix written as "My
    // Documents/".
    QCOMPARE(askedFolder, env.root() + QStringLiteral("home/Documents/Pellmark/Backup/"));
    QCOMPARE(file->text(), QStringLiteral("My Documents/Club/club.zip"));

    // Declining the question must leave the dialog as it was: all three buttons enabled, the
    // progress label still "Idle", and no ZipFile value stored under GENERAL.
    QTest::mouseClick(action, Qt::LeftButton);
    QCOMPARE(messenger.texts(QStringLiteral("confirm")).size(), 1);
    QVERIFY(action->isEnabled());
    QVERIFY(browse->isEnabled());
    QVERIFY(close->isEnabled());
    QCOMPARE(progress->text(), QStringLiteral("Idle"));
    QCOMPARE(iniReadString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile")), QString());
}

void TestBackupWindow::commandsEnabledOnceRegistered()
{
    TestEnvironment env;
    TfrmMain mainWindow;
    // All three commands start disabled on a fresh main window, and only the registration call
    // turns them on.
    for (Command c : {Command::BackupData, Command::RestoreData, Command::DebugTableRepair})
        QVERIFY(!mainWindow.action(c)->isEnabled());
    usrRegisterBackUp(mainWindow);
    for (Command c : {Command::BackupData, Command::RestoreData, Command::DebugTableRepair})
        QVERIFY(mainWindow.action(c)->isEnabled());
}

QTEST_MAIN(TestBackupWindow)
#include "tst_backup_window.moc"
