// The error/action log: creation with its header, Windows line ends,
// rollover at 55 KB, clearing, and how a failure no step caught is reported.

#include "ErrorLog.h"
#include "Folders.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestErrorLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstEntryCreatesHeader();
    void rollover_data();
    void rollover();
    void rolloverReplacesOlderCopy();
    void backupLogRollsOverToo();
    void clearing();
    void unwritableFolderWarns();
    void heldLinesWaitForTheDataFolder();
    void untrappedFailureIsShownAndLogged_data();
    void untrappedFailureIsShownAndLogged();

private:
    // Replaces the file with exactly size bytes of fill, with no log header.
    static void writeBytes(const QString& path, qint64 size, char fill = 'x');
};

void TestErrorLog::writeBytes(const QString& path, qint64 size, char fill)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, fill));
}

void TestErrorLog::firstEntryCreatesHeader()
{
    TestEnvironment env;
    // Separators that cannot be mistaken for each other.
    pell::setDateSeparatorOverride(QLatin1Char('-'));
    pell::setTimeSeparatorOverride(QLatin1Char('.'));
    // Dates are read before and after the write, so a run that crosses midnight still matches one
    // of them.
    const QDate before = QDate::currentDate();
    usrWriteToLog(QStringLiteral("Pellmark startup, ver. 2.7 (21A4)"));
    const QDate after = QDate::currentDate();
    pell::setDateSeparatorOverride(QChar());
    pell::setTimeSeparatorOverride(QChar());
    const QByteArray text = TestEnvironment::readFile(env.dataFolder() + QStringLiteral("Pell32.log"));
    const QList<QByteArray> lines = text.split('\n');
    // Splitting at '\n' gives the header, the entry, and an empty part after the final CRLF.
    QCOMPARE(lines.size(), 3);  // two lines, each ended by CRLF
    QCOMPARE(lines[0], QByteArray("[Pellmark Error/Action Log]\r"));
    // "date, time : message", the date day first.
    const QRegularExpressionMatch entry =
        QRegularExpression(QStringLiteral("^(\\d\\d-\\d\\d-\\d{4}), \\d\\d\\.\\d\\d\\.\\d\\d : Pellmark startup, ver\\. 2\\.7 \\(21A4\\)\\r$"))
            .match(QString::fromUtf8(lines[1]));
    QVERIFY2(entry.hasMatch(), lines[1].constData());
    const QDate written = QDate::fromString(entry.captured(1), QStringLiteral("dd-MM-yyyy"));
    QVERIFY2(written == before || written == after, qPrintable(entry.captured(1)));
    QVERIFY(lines[2].isEmpty());
}

void TestErrorLog::rollover_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("rolled");
    // 56320 is 55 × 1024. A log of exactly that size rolls over; one byte less leaves it
    // untouched.
    QTest::newRow("at the limit") << qint64(56320) << true;
    QTest::newRow("one byte below") << qint64(56319) << false;
}

void TestErrorLog::rollover()
{
    QFETCH(qint64, size);
    QFETCH(bool, rolled);
    TestEnvironment env;
    const QString log = usrErrorLogPath();
    writeBytes(log, size);
    usrManageLogSizes();
    QCOMPARE(QFile::exists(env.dataFolder() + QStringLiteral("~Pell32.log")), rolled);
    const QByteArray now = TestEnvironment::readFile(log);
    if (rolled) {
        QVERIFY(now.startsWith("[Pellmark Error/Action Log]\r\n"));
        QVERIFY(now.contains(" : Error/Action Log too large - renamed and new log started.\r\n"));
    } else {
        // Below the limit the file is left exactly as written, with no header added.
        QCOMPARE(now.size(), size);
    }
}

void TestErrorLog::rolloverReplacesOlderCopy()
{
    TestEnvironment env;
    const QString aside = env.dataFolder() + QStringLiteral("~Pell32.log");
    writeBytes(aside, 10, 'o');
    // The older 10-byte copy must be wholly replaced by the rolled log, not appended to.
    writeBytes(usrErrorLogPath(), kLogSizeLimit, 'n');
    usrManageLogSizes();
    QCOMPARE(TestEnvironment::readFile(aside), QByteArray(kLogSizeLimit, 'n'));
}

void TestErrorLog::backupLogRollsOverToo()
{
    TestEnvironment env;
    // The rolled backup log's notice goes into the error log, not into a new backup log.
    writeBytes(usrBackupLogPath(), kLogSizeLimit + 5);
    usrManageLogSizes();
    QVERIFY(QFile::exists(env.dataFolder() + QStringLiteral("~Pell32_Backup.log")));
    QVERIFY(!QFile::exists(usrBackupLogPath()));
    QVERIFY(TestEnvironment::readFile(usrErrorLogPath())
                .contains("Backup/Restore Log too large - renamed and new log started."));
}

void TestErrorLog::clearing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    usrWriteToLog(QStringLiteral("first"));
    // Answers are used in order: the first confirmation gets No, the second Yes.
    messages.answer({Messenger::Answer::No, Messenger::Answer::Yes});
    usrClearErrorLog();  // No
    QVERIFY(TestEnvironment::readFile(usrErrorLogPath()).contains("first"));

    usrClearErrorLog();  // Yes
    QCOMPARE(messages.texts(QStringLiteral("confirm")), QStringList(2, QStringLiteral("Clear error/action log?")));
    // Both calls ask the same question, and nothing beyond the two confirmations is shown.
    QCOMPARE(messages.entries().size(), 2);  // nothing else was shown
    const QByteArray now = TestEnvironment::readFile(usrErrorLogPath());
    QVERIFY(!now.contains("first"));
    QVERIFY(now.contains("Error/action log cleared."));
    // Clearing keeps the old entries in the aside copy.
    QVERIFY(TestEnvironment::readFile(env.dataFolder() + QStringLiteral("~Pell32.log")).contains("first"));
}

void TestErrorLog::unwritableFolderWarns()
{
    TestEnvironment env;
    RecordingMessenger messages;
    // This folder does not exist, so every write here fails.
    folders().data = env.root() + QStringLiteral("missing/folder/");
    usrWriteToLog(QStringLiteral("lost"));
    // The same failures again are not shown again.
    usrWriteToLog(QStringLiteral("lost again"));
    usrWriteToLog(QStringLiteral("and again"));
    QStringList warnings = messages.texts(QStringLiteral("warning"));
    // The first failure raises two warnings, one for creating the file and one for writing that
    // quotes the message. The two repeats raise none.
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings[0].startsWith(QStringLiteral("Could not create error/action log file - ")));
    QVERIFY(warnings[1].startsWith(QStringLiteral("Could not write to error log: \r\n \"lost\" \r\n Reason: ")));

    // Once a write succeeds, a new failure is shown again.
    folders().data = env.dataFolder();
    usrWriteToLog(QStringLiteral("written"));
    folders().data = env.root() + QStringLiteral("missing/folder/");
    usrWriteToLog(QStringLiteral("lost later"));
    warnings = messages.texts(QStringLiteral("warning"));
    // After a successful write, the next failure again raises both warnings, making four in total.
    QCOMPARE(warnings.size(), 4);
    QVERIFY(warnings[3].startsWith(QStringLiteral("Could not write to error log: \r\n \"lost later\" \r\n Reason: ")));
}

void TestErrorLog::heldLinesWaitForTheDataFolder()
{
    TestEnvironment env;
    RecordingMessenger messages;
    folders().data = env.root() + QStringLiteral("not/known/yet/");
    // Held lines stay in memory, so no file is made and no warning is shown while the data folder
    // is wrong.
    usrHoldLogLines();
    usrWriteToLog(QStringLiteral("Alias defined \"PellStruc\""));
    usrWriteToLog(QStringLiteral("BDE alias checking complete, alias redefined."));
    QVERIFY(!QFile::exists(env.dataFolder() + QStringLiteral("Pell32.log")));

    folders().data = env.dataFolder();
    usrWriteHeldLogLines();
    usrWriteToLog(QStringLiteral("Pellmark startup, ver. 2.7 (21A4)"));
    const QList<QByteArray> lines = TestEnvironment::readFile(usrErrorLogPath()).split('\n');
    // The parts are the header, the two held lines in their original order, the later entry, and
    // an empty part after the final CRLF.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QByteArray("[Pellmark Error/Action Log]\r"));
    QVERIFY(lines[1].endsWith(" : Alias defined \"PellStruc\"\r"));
    QVERIFY(lines[2].endsWith(" : BDE alias checking complete, alias redefined.\r"));
    QVERIFY(lines[3].endsWith(" : Pellmark startup, ver. 2.7 (21A4)\r"));
    QVERIFY(messages.texts(QStringLiteral("warning")).isEmpty());
}

void TestErrorLog::untrappedFailureIsShownAndLogged_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("logged");
    QTest::newRow("table failure") << QStringLiteral("Table \"Members\" is locked")
                                   << QByteArray(" : Untrapped error \"Table \"Members\" is locked\"\r\n");
    // The message goes in as it is: a placeholder or a line break in it is
    // not taken for part of the log line's pattern.
    QTest::newRow("placeholder and line break") << QStringLiteral("Field %1 is not a number\r\nat 100%")
                                                << QByteArray(" : Untrapped error \"Field %1 is not a number\r\n"
                                                              "at 100%\"\r\n");
}

void TestErrorLog::untrappedFailureIsShownAndLogged()
{
    QFETCH(QString, message);
    QFETCH(QByteArray, logged);
    TestEnvironment env;
    RecordingMessenger messages;
    // The failure is shown once as an error with its exact text, and logged once.
    usrReportUntrapped(message);
    QCOMPARE(messages.entries().size(), 1);
    QCOMPARE(messages.entries().first().kind, QStringLiteral("error"));
    QCOMPARE(messages.entries().first().text, message);
    const QByteArray log = TestEnvironment::readFile(usrErrorLogPath());
    QVERIFY2(log.startsWith("[Pellmark Error/Action Log]\r\n"), log.constData());
    QVERIFY2(log.endsWith(logged), log.constData());
    // The header contains no " : ", so exactly one occurrence proves a single entry was written.
    QCOMPARE(log.count(" : "), 1);  // one entry
}

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
