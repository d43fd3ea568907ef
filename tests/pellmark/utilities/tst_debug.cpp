// The diagnostics window on a small club: the pages' texts, a log too big to
// show, Save and Clear && Save keeping the old log as "~" + name, the
// settings file page with Delete Files, and the window's own buttons.

#include "ErrorLog.h"
#include "Folders.h"
#include "PellError.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "utilities/DebugPages.h"
#include "utilities/TfrmDebug.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using Answer = Messenger::Answer;

namespace {

// The file is opened write-only, which replaces any earlier content. A failed open makes QVERIFY
// record the failure and return from this helper only, so the calling test keeps running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class TestDebug : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    // Each test function gets a fresh TestEnvironment, and cleanup destroys it again before the
    // next one starts.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void logPageText_data()
    {
        // A size of -1 means no file is written at all, so the missing-file message is expected
        // instead.
        QTest::addColumn<int>("size");  // -1: no file
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << -1 << QStringLiteral("Could not find file \"%1\".");
        // These two rows mark the boundary: 56319 bytes are still shown as they are, while 56320
        // bytes and anything larger are replaced by the fixed message.
        QTest::newRow("largest shown") << 56319 << QStringLiteral("whole");
        QTest::newRow("one byte more") << 56320 << QStringLiteral("Log too big for memo.");
        QTest::newRow("60000 bytes") << 60000 << QStringLiteral("Log too big for memo.");
    }
    void logPageText()
    {
        QFETCH(int, size);
        QFETCH(QString, expected);
        const QString path = m_env->dataFolder() + QStringLiteral("Pell32_Backup.log");
        if (size >= 0)
            writeFile(path, QByteArray(size, 'x'));
        const QString text = usrDebugLogText(path);
        // "whole" is a marker rather than an expected text: the page must then equal the file's
        // own content. A row whose text holds %1 gets the log path filled in first.
        if (expected == QLatin1String("whole"))
            QCOMPARE(text, QString(size, QLatin1Char('x')));
        else
            QCOMPARE(text, expected.contains(QLatin1String("%1")) ? expected.arg(path) : expected);
    }

    // Saving turns each LF-separated line into a CRLF line, including the last one. The log's
    // previous content moves into the "~" copy and replaces what that copy held before.
    void saveKeepsTheOldLogAsTilde()
    {
        const QString path = m_env->dataFolder() + QStringLiteral("Pell32_Backup.log");
        writeFile(path, "first\r\n");
        writeFile(m_env->dataFolder() + QStringLiteral("~Pell32_Backup.log"), "older\r\n");
        usrDebugSaveLog(path, QStringLiteral("edited\nlines"));
        QCOMPARE(TestEnvironment::readFile(path), QByteArray("edited\r\nlines\r\n"));
        QCOMPARE(TestEnvironment::readFile(m_env->dataFolder() + QStringLiteral("~Pell32_Backup.log")),
                 QByteArray("first\r\n"));
        // An empty path must throw PellError rather than write anything.
        QVERIFY_THROWS_EXCEPTION(PellError, usrDebugSaveLog(QString(), QStringLiteral("x")));
    }

    void textPages()
    {
        // The structure folder is set here so that the "Structure data" line can be compared
        // exactly.
        folders().structure = m_env->structureFolder();
        // The two SQLite versions are the machine's: shown as found.
        QStringList info = usrDebugInfoLines();
        QCOMPARE(info.size(), 7);
        const QRegularExpression sqliteVersion(QStringLiteral("^(BDE|TUtility) version : \"3\\.\\d+\\.\\d+\"$"));
        // takeAt(2) is called twice because the first call removes the line at index 2 and the
        // next line moves down into its place. Seven lines therefore become five. The failure text
        // calls usrDebugInfoLines again to show the line as it was before removal.
        QVERIFY2(sqliteVersion.match(info.takeAt(2)).hasMatch(), qPrintable(usrDebugInfoLines()[2]));
        QVERIFY2(sqliteVersion.match(info.takeAt(2)).hasMatch(), qPrintable(usrDebugInfoLines()[3]));
        QCOMPARE(info,
                 (QStringList{QStringLiteral("Database : \"%1\"").arg(m_env->dataFolder()),
                              QStringLiteral("Structure data : \"%1\"").arg(m_env->structureFolder()),
                              QStringLiteral("HOBB version : \"2.7 (21A4)\""),
                              QStringLiteral("Exe dir : \"%1\"").arg(m_env->programFolder()),
                              QStringLiteral("Build Notes : \"Ver. = 2.7 (21A4)\"")}));

        // With no settings file, the page wraps "File Not Found" in the header and the rule. After
        // appRebaseWrite(3, 87.5) the file exists and shows [TAX_REBASE] with SHR_3=87.5.
        QCOMPARE(usrDebugIniText(), QStringLiteral("*** \"%1\" ***\n\n\nFile Not Found\n\n\n==========================\n")
                                        .arg(iniFilePath()));
        appRebaseWrite(3, 87.5);
        QCOMPARE(usrDebugIniText(),
                 QStringLiteral("*** \"%1\" ***\n\n\n[TAX_REBASE]\nSHR_3=87.5\n\n\n==========================\n")
                     .arg(iniFilePath()));

        const QString registry = usrDebugRegistryText();
        QVERIFY2(registry.startsWith(QStringLiteral("Registry Settings\n")), qPrintable(registry));
        // Building the registry text also writes it to Pell32_Registry.log in the data folder.
        QVERIFY(QFile::exists(m_env->dataFolder() + QStringLiteral("Pell32_Registry.log")));

        // A DebugForm holds a name, a visible flag and the names of its tables. The hidden
        // frmCompDtl gets the ",  Hidden" suffix. frmMain has no tables and is left out of the
        // table listing, so only frmCompDtl's two tables are counted under Forms.
        const QList<DebugForm> forms{{QStringLiteral("frmMain"), true, {}},
                                     {QStringLiteral("frmCompDtl"), false, {QStringLiteral("CompMem"), QStringLiteral("CompShr")}}};
        QCOMPARE(usrDebugFormLines(forms), (QStringList{QStringLiteral("frmMain"), QStringLiteral("frmCompDtl,  Hidden")}));
        // The application-object part lists only the names passed as the second argument, here
        // "Members", with its own total.
        QCOMPARE(usrDebugTableLines(forms, {QStringLiteral("Members")}),
                 (QStringList{QString(), QStringLiteral("Forms : "), QStringLiteral("frmCompDtl:"),
                              QStringLiteral("   Name = CompMem, Table = CompMem, Owner = frmCompDtl, Open"),
                              QStringLiteral("   Name = CompShr, Table = CompShr, Owner = frmCompDtl, Open"),
                              QStringLiteral("Total of 2 tables found."), QString(),
                              QStringLiteral("Application Object : "),
                              QStringLiteral("   Name = Members, TableMembers, Owner = Pellmark, Open"),
                              QStringLiteral("Total of 1 tables found.")}));
    }

    void windowPagesAndButtons()
    {
        // The fixture has a small error log, a backup log of 60000 bytes (over the size limit) and
        // a ZipFile setting. The Members table is walked to its first row so that the Tables page
        // lists it as open.
        writeFile(usrErrorLogPath(), "Pell32 log\r\nline two\r\n");
        writeFile(usrBackupLogPath(), QByteArray(60000, 'b'));
        clubIniFile().writeString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile"), QStringLiteral("a.zip"));
        Table members(m_env->database(), QStringLiteral("Members"));
        members.first();  // a walk the program holds at the moment

        RecordingMessenger messages;
        // The window receives a callback that supplies the forms list, which is what appears on
        // the Forms page.
        TfrmDebug window([] { return QList<DebugForm>{{QStringLiteral("frmMain"), true, {}}}; });
        QCOMPARE(window.windowTitle(), QStringLiteral("Debug Utilities"));
        QTabWidget* pages = window.pages();
        QStringList captions;
        for (int i = 0; i < pages->count(); ++i)
            captions << pages->tabText(i);
        QCOMPARE(captions, (QStringList{QStringLiteral("Info"), QStringLiteral("Error/Action Log"),
                                        QStringLiteral("Backup/Restore"), QStringLiteral("Import Log"),
                                        QStringLiteral("Forms"), QStringLiteral("Tables"),
                                        QStringLiteral("Registry Vars"), QStringLiteral("DB Ini")}));
        QCOMPARE(pages->tabPosition(), QTabWidget::South);
        // The window opens on index 1, the Error/Action Log page, and not on Info.
        QCOMPARE(pages->currentIndex(), 1);

        const auto text = [&](const char* name) { return window.findChild<QPlainTextEdit*>(QLatin1String(name))->toPlainText(); };
        const auto click = [&](const char* name) { window.findChild<QPushButton*>(QLatin1String(name))->click(); };
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblErrorLog"))->text(),
                 QStringLiteral("Contents of \"%1\"").arg(usrErrorLogPath()));
        // CRLF line ends in the file are shown as plain LF in the editor.
        QCOMPARE(text("memErrorLog"), QStringLiteral("Pell32 log\nline two\n"));
        QCOMPARE(text("memBackupLog"), QStringLiteral("Log too big for memo."));
        QVERIFY(text("memTables").contains(QStringLiteral("   Name = Members, TableMembers, Owner = Pellmark, Open")));
        QCOMPARE(text("memForms"), QStringLiteral("frmMain"));
        QVERIFY(text("memIni").contains(QStringLiteral("ZipFile=a.zip")));
        QVERIFY(text("memRegistry").startsWith(QStringLiteral("Registry Settings")));

        // Clear asks and empties the page only; Save keeps the old file.
        messages.answer({Answer::Yes, Answer::Yes});
        // The first Yes answers the Clear question. Only the editor is emptied, and the file on
        // disk is still unchanged on the next line.
        click("btnClearErrorLog");
        QCOMPARE(text("memErrorLog"), QString());
        QCOMPARE(TestEnvironment::readFile(usrErrorLogPath()), QByteArray("Pell32 log\r\nline two\r\n"));
        window.findChild<QPlainTextEdit*>(QStringLiteral("memErrorLog"))->setPlainText(QStringLiteral("kept line"));
        // The second Yes answers the Save question. The edited text is written with CRLF, and the
        // old file content is kept as ~Pell32.log.
        click("btnSaveErrorLog");
        QCOMPARE(TestEnvironment::readFile(usrErrorLogPath()), QByteArray("kept line\r\n"));
        QCOMPARE(TestEnvironment::readFile(m_env->dataFolder() + QStringLiteral("~Pell32.log")),
                 QByteArray("Pell32 log\r\nline two\r\n"));

        // Clear && Save on the Backup/Restore page: no question, an empty
        // log, its old content in the "~" file.
        click("btnClearSaveBackupLog");
        // The 60000-byte log is moved whole into the "~" copy even though it was too big to show.
        // No confirm text is added for this button, as the final list shows.
        QCOMPARE(TestEnvironment::readFile(usrBackupLogPath()), QByteArray());
        QCOMPARE(TestEnvironment::readFile(m_env->dataFolder() + QStringLiteral("~Pell32_Backup.log")),
                 QByteArray(60000, 'b'));

        // The import log has no file behind it.
        messages.answer({Answer::Yes});
        click("btnSaveImportLog");
        // The Yes answers the Save question, after which the save fails with a warning because the
        // import page has no file behind it.
        QCOMPARE(messages.texts(QStringLiteral("warning")),
                 QStringList{QStringLiteral("Error saving log - This page has no log file")});

        // Delete Files asks, deletes the settings file and shows it gone.
        messages.answer({Answer::No});
        // Answering No leaves the settings file in place. The Yes on the second click deletes it,
        // and the page is refreshed to show it is gone.
        click("btnIniDelete");
        QVERIFY(QFile::exists(iniFilePath()));
        messages.answer({Answer::Yes});
        click("btnIniDelete");
        QVERIFY(!QFile::exists(iniFilePath()));
        QVERIFY(text("memIni").contains(QStringLiteral("File Not Found")));
        // Confirm texts in the order they were asked: the Clear question, the two Save questions
        // (error log, then import log), and the two Delete questions.
        QCOMPARE(messages.texts(QStringLiteral("confirm")),
                 (QStringList{QStringLiteral("Clear Error/Action Log?"), QStringLiteral("Save log file?"),
                              QStringLiteral("Save log file?"), QStringLiteral("Delete program INI file?"),
                              QStringLiteral("Delete program INI file?")}));
    }

    // The Import Log page shows the newest import report beside the log,
    // and saves it like the other logs.
    void importLogShowsTheLastReport()
    {
        // The two report names differ only in the time stamp. The newer one is written first, yet
        // it must be the one picked, so the choice follows the stamp in the name and not the order
        // the files were written.
        const QString older = m_env->dataFolder() + QStringLiteral("OldClubImport-2026-03-04-090507.txt");
        const QString newer = m_env->dataFolder() + QStringLiteral("OldClubImport-2026-03-04-101112.txt");
        RecordingMessenger messages;
        {
            // This first window is made before any report exists. It reports the folder of the
            // error log and is destroyed at the end of the block.
            TfrmDebug window([] { return QList<DebugForm>{}; });
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblImportLog"))->text(),
                     QStringLiteral("No old club import report in \"%1\"").arg(QFileInfo(usrErrorLogPath()).absolutePath()));
        }
        writeFile(newer, "Import of old club data\r\nsecond\r\n");
        writeFile(older, "Import of old club data\r\nfirst\r\n");
        TfrmDebug window([] { return QList<DebugForm>{}; });
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblImportLog"))->text(),
                 QStringLiteral("Contents of \"%1\"").arg(newer));
        auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("memImportLog"));
        QCOMPARE(text->toPlainText(), QStringLiteral("Import of old club data\nsecond\n"));
        text->setPlainText(QStringLiteral("kept"));
        messages.answer({Answer::Yes});
        // Saving the import page rewrites only the newest report, with CRLF line ends and no
        // warning. The older report keeps its content.
        window.findChild<QPushButton*>(QStringLiteral("btnSaveImportLog"))->click();
        QCOMPARE(messages.texts(QStringLiteral("warning")), QStringList());
        QCOMPARE(TestEnvironment::readFile(newer), QByteArray("kept\r\n"));
        QCOMPARE(TestEnvironment::readFile(older), QByteArray("Import of old club data\r\nfirst\r\n"));
    }
};

QTEST_MAIN(TestDebug)
#include "tst_debug.moc"
