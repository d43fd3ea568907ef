// Backup and restore: the round trip, the questions, the refusals of a zip
// that is not a club's backup, the automatic backup before every restore
// and the tax utility's lock.

#include "BackupFixtures.h"
#include "ClubBusy.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "InstanceLock.h"
#include "LocaleFormats.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "Schema.h"
#include "TestEnvironment.h"
#include "utilities/BackupSession.h"
#include "utilities/RestoreSwap.h"
#include "utilities/ZipArchive.h"
#include "Sqlite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using Answer = Messenger::Answer;

namespace {

// The twelve table files in the order a backup stores them; the tests compare the first 12 zip
// members against this list. gains.db is the one lower-case name, which
// namesMatchWithoutRegardToCase relies on.
const QStringList kTableFiles{
    QStringLiteral("Globals.db"), QStringLiteral("Members.db"),  QStringLiteral("Shares.db"),
    QStringLiteral("ShrHist.db"), QStringLiteral("Wizglo.db"),   QStringLiteral("Wizmem.db"),
    QStringLiteral("Wizshr.db"),  QStringLiteral("HkpAcct.db"),  QStringLiteral("HkpAdmin.db"),
    QStringLiteral("CompMem.db"), QStringLiteral("CompShr.db"),  QStringLiteral("gains.db")};

QString today()
{
    // Formatted as in the backup file names that the session proposes, so the expected paths and
    // question texts can be built from it.
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QByteArray fileBytes(const QString& path)
{
    return TestEnvironment::readFile(path);
}

// Backs the club up to `zip`, answering Yes to the one question.
void backUp(const QString& zip)
{
    RecordingMessenger messenger;
    // A single Yes answers the one "Backup database to … ?" question. A failed check returns from
    // this helper only.
    messenger.answer({Answer::Yes});
    BackupSession session(hobb(), BackupMode::Backup);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    session.setChosenFile(zip);
    session.run();
    QCOMPARE(session.resultText(), QStringLiteral("Finished"));
}

// The members of a zip holding the club's tables as they are now.
QList<FixtureMember> clubMembers(const QString& dataFolder)
{
    QList<FixtureMember> members;
    // The bytes are read from disk as they are now, so callers close the database's connections
    // first.
    for (const QString& name : kTableFiles)
        members.append({name, fileBytes(dataFolder + name)});
    return members;
}

// A table file's bytes after SQL has been run on a copy of it, as a zip
// made by someone else would hold it.
QByteArray alteredTable(const QString& dataFolder, const QString& fileName, const QString& sql)
{
    // The altered copy is placed in the data folder's parent, so it is not one of the *.db files
    // that usrTableBytes or usrTableContents snapshot. A failed copy gives empty bytes.
    const QString copy = dataFolder + QStringLiteral("../altered-") + fileName;
    QFile::remove(copy);
    if (!QFile::copy(dataFolder + fileName, copy))
        return {};
    SqliteConnection::open(copy, false)->exec(sql);
    return fileBytes(copy);
}

// What a table file defines: every schema entry with its SQL, in name order.
QStringList schemaOf(const QString& path)
{
    QStringList entries;
    auto statement = SqliteConnection::open(path, false)->prepare(
        QStringLiteral("SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master ORDER BY name"));
    while (statement.step())
        entries << statement.columnText(0);
    return entries;
}

}  // namespace

class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void roundTripRestoresEveryTable();
    void backupAsksBeforeOverwriting();
    void decliningLeavesTheChoiceOpen();
    void refusedZipsTouchNothing_data();
    void refusedZipsTouchNothing();
    void restoredTableIsTheClubsOnly_data();
    void restoredTableIsTheClubsOnly();
    void namesMatchWithoutRegardToCase();
    void zipWithoutSettingsLeavesNone();
    void automaticBackupPrecedesEveryRestore();
    void taxUtilityLockHeldElsewhere();
    void restoreHoldsClubBusyUntilSwap_data();
    void restoreHoldsClubBusyUntilSwap();
    void hotJournalIsRolledBackBeforeCopying();
    void interruptedSwapIsFinishedOrDiscarded_data();
    void interruptedSwapIsFinishedOrDiscarded();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestBackup::init()
{
    // Each test gets a fresh environment. The date and time separators are pinned so that file
    // times shown in questions format the same whatever the locale.
    m_env = std::make_unique<TestEnvironment>();
    pell::setDateSeparatorOverride(QLatin1Char('/'));
    pell::setTimeSeparatorOverride(QLatin1Char(':'));
    // Every test starts from the "Old" club with CLUB/Note = "kept", the marker that shows whether
    // a restore brought the settings file back.
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Old"));
    QVERIFY(iniWriteString(QStringLiteral("CLUB"), QStringLiteral("Note"), QStringLiteral("kept")));
}

void TestBackup::cleanup()
{
    pell::setDateSeparatorOverride(QChar());
    pell::setTimeSeparatorOverride(QChar());
    m_env.reset();
}

void TestBackup::roundTripRestoresEveryTable()
{
    const QString zip = m_env->root() + QStringLiteral("home/Documents/club.zip");
    const QString data = m_env->dataFolder();
    backUp(zip);
    // The connections are closed so the dump reads the files at rest, as they went into the zip.
    m_env->database().closeConnections();
    // Each table comes back as a fresh file holding the same records (the
    // table is copied out of the zip's file, not the file put in place).
    const QMap<QString, QString> backedUp = usrTableContents(data);
    // The 12 *.db files of the data folder.
    QCOMPARE(backedUp.keys().size(), 12);

    // The tables first, in list order, then the logs, the settings and the
    // registry snapshot; never a journal or a lock file.
    const QStringList members = usrZipMemberNames(zip);
    QCOMPARE(members.mid(0, 12), kTableFiles);
    QCOMPARE(members.mid(12), (QStringList{QStringLiteral("Pell32.log"), QStringLiteral("Pell32.ini"),
                                           QStringLiteral("Pell32_Registry.log")}));

    // Changed after the backup, read through the program's own connection,
    // which the restore must give up and open again on the new files.
    usrWriteLabelledClub(m_env->database(), QStringLiteral("New"));
    QVERIFY(iniWriteString(QStringLiteral("CLUB"), QStringLiteral("Note"), QStringLiteral("changed")));
    // Read through the program's own connection, which the restore must give up and reopen on the
    // new files.
    QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("New"));

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    BackupSession session(hobb(), BackupMode::Restore);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    session.setChosenFile(zip);
    session.run();
    QCOMPARE(session.resultText(), QStringLiteral("Finished"));
    QVERIFY(!session.failed());
    // A successful restore shows no warning at all.
    QCOMPARE(messenger.texts(QStringLiteral("warning")), QStringList());

    QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("Old"));
    QCOMPARE(usrSharesLabel(m_env->database()), QStringLiteral("Old"));
    m_env->database().closeConnections();
    // The dumped text must match even if the restored files differ byte for byte.
    QCOMPARE(usrTableContents(data), backedUp);
    QCOMPARE(iniReadString(QStringLiteral("CLUB"), QStringLiteral("Note")), QStringLiteral("kept"));
    // The restore records the zip it used under GENERAL/ZipFile.
    QCOMPARE(iniReadString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile")), zip);
    // Once the restore has finished, no swap folder is left in the data folder.
    QVERIFY(!QFileInfo::exists(data + RestoreSwap::folderName()));

    const QByteArray backupLog = fileBytes(data + QStringLiteral("Pell32_Backup.log"));
    // The session log starts with a CRLF and a bracketed header, lists each table as added, notes
    // the restore of gains, and ends with "Finished" and the end-of-session marker.
    QVERIFY(backupLog.startsWith("\r\n[Backup database - "));
    QVERIFY(backupLog.contains("  Globals.* added.\r\n  Members.* added.\r\n"));
    QVERIFY(backupLog.contains("  gains restored.\r\n"));
    QVERIFY(backupLog.endsWith("\r\nFinished\r\n[END of Session]\r\n"));
}

void TestBackup::backupAsksBeforeOverwriting()
{
    const QString zip = m_env->root() + QStringLiteral("home/Documents/club.zip");
    {
        // An older file with a known modification time is put at the target, so the overwrite
        // question's text is predictable.
        QFile old(zip);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
        old.close();
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.setFileTime(QDateTime(QDate(2026, 2, 1), QTime(10, 11, 12)), QFileDevice::FileModificationTime));
    }
    RecordingMessenger messenger;
    // No declines the first run and Yes accepts the second, so both outcomes are seen on one
    // session.
    messenger.answer({Answer::No, Answer::Yes});
    BackupSession session(hobb(), BackupMode::Backup);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    session.setChosenFile(zip);

    session.run();
    QCOMPARE(messenger.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("Overwrite the existing backup in club.zip ?  \t01/02/2026 10:11:12")});
    // Declining leaves the older file exactly as it was.
    QCOMPARE(fileBytes(zip), QByteArray("an older backup"));

    session.run();
    QCOMPARE(session.resultText(), QStringLiteral("Finished"));
    QCOMPARE(usrZipMemberNames(zip).mid(0, 12), kTableFiles);
}

void TestBackup::decliningLeavesTheChoiceOpen()
{
    RecordingMessenger messenger;
    messenger.answer({Answer::No});
    BackupSession session(hobb(), BackupMode::Backup);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    // The default choice is a dated zip in the Backup folder under the environment's Documents,
    // shown to the user as "My Documents/…".
    const QString proposed = m_env->root() + QStringLiteral("home/Documents/Pellmark/Backup/PellData-") + today()
                             + QStringLiteral(".zip");
    QCOMPARE(session.chosenFile(), proposed);
    QCOMPARE(session.displayedFile(), QStringLiteral("My Documents/Pellmark/Backup/PellData-") + today()
                                          + QStringLiteral(".zip"));
    session.run();
    QCOMPARE(messenger.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("Backup database to PellData-") + today() + QStringLiteral(".zip ?")});
    // The question's default button is Yes, the answer the Backup button stands for.
    QCOMPARE(messenger.entries().last().byDefault, QStringLiteral("Yes"));  // what Backup was pressed for
    QVERIFY(session.cancelled());
    QVERIFY(session.actionEnabled());
    QVERIFY(session.browseEnabled());
    QVERIFY(session.closeEnabled());
    // Declining writes no zip and records no ZipFile, while every button stays enabled for another
    // try.
    QVERIFY(!QFileInfo::exists(proposed));
    QCOMPARE(iniReadString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile")), QString());
}

void TestBackup::refusedZipsTouchNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    const QString cancelled = QStringLiteral("\r\nRestore cancelled.");
    // Each row gives a change to a zip of the club's own tables, as "verb argument", and the
    // single warning the restore must show for it.
    QTest::newRow("a table missing") << "drop CompShr.db"
                                     << QStringLiteral("Required file \"CompShr.db\" not found.") + cancelled;
    QTest::newRow("thirteen tables") << "add Extra.db"
                                     << QStringLiteral("13 files found in backup set, 12 are required.\r\nsRestore cancelled.");
    // Names that reach outside the data folder or carry a folder part, absolute path, drive letter
    // or backslash are refused before anything is extracted.
    QTest::newRow("parent folder") << "add ../x.db"
                                   << QStringLiteral("The backup set holds \"../x.db\", which is not a plain file.") + cancelled;
    QTest::newRow("absolute name") << "add /etc/x"
                                   << QStringLiteral("The backup set holds \"/etc/x\", which is not a plain file.") + cancelled;
    QTest::newRow("drive letter") << "add C:x.ini"
                                  << QStringLiteral("The backup set holds \"C:x.ini\", which is not a plain file.") + cancelled;
    QTest::newRow("folder part") << "add Data\\Pell32.ini"
                                 << QStringLiteral("The backup set holds \"Data\\Pell32.ini\", which is not a plain file.")
                                        + cancelled;
    // A member stored as a symbolic link is refused even though its name is one the club uses.
    QTest::newRow("symbolic link") << "link Pell32.log"
                                   << QStringLiteral("The backup set holds \"Pell32.log\", which is not a plain file.") + cancelled;
    QTest::newRow("older club's tables")
        << "foreign gains.db"
        << QStringLiteral("\"gains.db\" in the backup set is not one of this program's tables: it is not an SQLite database.")
               + cancelled;
    // Only the club's own columns, each holding what the program stores there;
    // a column of its own is taken for a later release's and named.
    QTest::newRow("column of its own")
        << "alter ALTER TABLE Members ADD COLUMN MEM_NOTE TEXT"
        << QStringLiteral("\"Members.db\" in the backup set holds columns this program does not know (MEM_NOTE): it "
                          "was made by a later release.")
               + cancelled;
    QTest::newRow("text in a figure")
        << "alter UPDATE Members SET MEM_TOT_UNITS_HELD = 'lots'"
        << QStringLiteral("\"Members.db\" in the backup set is not one of this program's tables: it holds a value of the "
                          "wrong kind in MEM_TOT_UNITS_HELD of record 1.")
               + cancelled;
    QTest::newRow("another table's file")
        << "swap Members.db"
        << QStringLiteral("\"Members.db\" in the backup set is not one of this program's tables: it holds no table Members.")
               + cancelled;
}

void TestBackup::refusedZipsTouchNothing()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    const QString data = m_env->dataFolder();
    m_env->database().closeConnections();
    QList<FixtureMember> members = clubMembers(data);
    // The verb is the first word and the argument is everything after it, spaces included, so an
    // "alter" row passes its whole SQL.
    const QString verb = change.section(QLatin1Char(' '), 0, 0);
    const QString name = change.section(QLatin1Char(' '), 1);
    // "drop" removes the named member. "add" appends Members.db's bytes under a new name. "link"
    // appends a symbolic link. "foreign" replaces the last member (gains.db, last in kTableFiles)
    // with 30 bytes that are not a database. "swap" puts Shares.db's bytes under Members.db, which
    // is index 1. "alter" puts an altered copy in Members.db's place.
    if (verb == QLatin1String("drop"))
        members.removeIf([&](const FixtureMember& m) { return m.name == name; });
    else if (verb == QLatin1String("add"))
        members.append({name, fileBytes(data + QStringLiteral("Members.db"))});
    else if (verb == QLatin1String("link"))
        members.append({name, QByteArray("/etc/passwd"), true});
    else if (verb == QLatin1String("foreign"))
        members.last().bytes = QByteArray("\x03\x00\x00\x08old club table, not SQLite", 30);
    else if (verb == QLatin1String("swap"))
        members[1].bytes = fileBytes(data + QStringLiteral("Shares.db"));
    else if (verb == QLatin1String("alter"))
        members[1].bytes = alteredTable(data, QStringLiteral("Members.db"), name);
    const QString zip = m_env->root() + QStringLiteral("home/Documents/odd.zip");
    usrWriteFixtureZip(zip, members);
    // Snapshots taken before the restore, to show that a refusal changes no table and no setting.
    const QMap<QString, QByteArray> before = usrTableBytes(data);
    const QByteArray settingsBefore = fileBytes(data + QStringLiteral("Pell32.ini"));

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    BackupSession session(hobb(), BackupMode::Restore);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    session.setChosenFile(zip);
    session.run();

    QCOMPARE(messenger.texts(QStringLiteral("warning")), QStringList{message});
    QCOMPARE(session.resultText(), QStringLiteral("Warning: Restore unsuccessful."));
    QVERIFY(session.failed());
    // After a refusal the action button stays disabled and only Close is offered.
    QVERIFY(!session.actionEnabled());
    QVERIFY(session.closeEnabled());
    m_env->database().closeConnections();
    QCOMPARE(usrTableBytes(data), before);
    QCOMPARE(fileBytes(data + QStringLiteral("Pell32.ini")), settingsBefore);
    QVERIFY(!QFileInfo::exists(data + RestoreSwap::folderName()));
    // Neither the parent-folder name nor the drive-letter name left a file behind.
    QVERIFY(!QFileInfo::exists(m_env->programFolder() + QStringLiteral("x.db")));
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("x.ini")));
    const QByteArray log = fileBytes(data + QStringLiteral("Pell32.log"));
    // Only the message's first line, before the CRLF, goes into the error log after "Restore error
    // - ".
    QVERIFY(log.contains(("Restore error - " + message.section(QStringLiteral("\r\n"), 0, 0)).toUtf8()));
}

void TestBackup::restoredTableIsTheClubsOnly_data()
{
    QTest::addColumn<QString>("sql");
    // Opening Subscriptions writes every member: such a trigger would empty
    // the club the first time.
    QTest::newRow("trigger") << "CREATE TRIGGER Purge AFTER UPDATE ON Members BEGIN DELETE FROM Members; END";
    QTest::newRow("view") << "CREATE VIEW Everyone AS SELECT * FROM Members";
    QTest::newRow("index of its own") << "CREATE INDEX Extra ON Members (MEM_F_NAME, MEM_L_NAME)";
}

// A Members.db that carries more than the table is restored as the table
// alone: its records in a file made from the template.
void TestBackup::restoredTableIsTheClubsOnly()
{
    QFETCH(QString, sql);
    const QString data = m_env->dataFolder();
    // The zip is made while the club holds "New" with the altered Members.db, and then the live
    // club is set back to "Old". A finished restore must therefore show "New" with a template
    // schema.
    usrWriteLabelledClub(m_env->database(), QStringLiteral("New"));
    m_env->database().closeConnections();
    QList<FixtureMember> members = clubMembers(data);
    members[1].bytes = alteredTable(data, QStringLiteral("Members.db"), sql);
    const QString zip = m_env->root() + QStringLiteral("home/Documents/carrying.zip");
    usrWriteFixtureZip(zip, members);
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Old"));

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    BackupSession session(hobb(), BackupMode::Restore);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    session.setChosenFile(zip);
    session.run();
    QCOMPARE(session.resultText(), QStringLiteral("Finished"));

    m_env->database().closeConnections();
    const QString fresh = m_env->root() + QStringLiteral("template-Members.db");
    // A fresh Members file is made from the template to give the expected schema.
    ClubDatabase::createTableFile(*findTableDef(u"Members"), fresh);
    QCOMPARE(schemaOf(data + QStringLiteral("Members.db")), schemaOf(fresh));
    // sqlOnTable returns empty text when the UPDATE runs without error. The label check after it
    // shows that no trigger deleted any members.
    QCOMPARE(m_env->sqlOnTable(QStringLiteral("Members"), QStringLiteral("UPDATE Members SET MEM_SUB_PENDING = 0")),
             QString());
    QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("New"));
}

void TestBackup::namesMatchWithoutRegardToCase()
{
    const QString data = m_env->dataFolder();
    m_env->database().closeConnections();
    QList<FixtureMember> members = clubMembers(data);
    // Every name is upper-cased, GAINS.DB included, while the data folder still has gains.db.
    for (FixtureMember& member : members)
        member.name = member.name.toUpper();
    const QString zip = m_env->root() + QStringLiteral("home/Documents/upper.zip");
    usrWriteFixtureZip(zip, members);
    // The live club becomes "New" after the upper-case zip is made, so the "Old" label can only
    // come from the restore.
    usrWriteLabelledClub(m_env->database(), QStringLiteral("New"));

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    BackupSession session(hobb(), BackupMode::Restore);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    session.setChosenFile(zip);
    session.run();
    QCOMPARE(session.resultText(), QStringLiteral("Finished"));
    QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("Old"));
    // Restored under the names the club's files already had.
    QVERIFY(QFileInfo::exists(data + QStringLiteral("gains.db")));
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("GAINS.DB")));
}

void TestBackup::zipWithoutSettingsLeavesNone()
{
    const QString data = m_env->dataFolder();
    m_env->database().closeConnections();
    const QString zip = m_env->root() + QStringLiteral("home/Documents/tables.zip");
    // The zip holds only the twelve tables and no Pell32.ini.
    usrWriteFixtureZip(zip, clubMembers(data));
    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    BackupSession session(hobb(), BackupMode::Restore);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    session.setChosenFile(zip);
    session.run();
    QCOMPARE(session.resultText(), QStringLiteral("Finished"));
    // The last zip is stored afterwards, in a settings file of its own.
    QCOMPARE(iniReadString(QStringLiteral("CLUB"), QStringLiteral("Note")), QString());
}

void TestBackup::automaticBackupPrecedesEveryRestore()
{
    // The zip does not exist, so the restore stops with "File not found". The automatic backup
    // taken before it must still be there.
    const QString missing = m_env->root() + QStringLiteral("home/Documents/gone.zip");
    QString first;
    {
        RecordingMessenger messenger;
        BackupSession session(hobb(), BackupMode::Restore);
        session.setTaxUtilityProbe([] { return false; });
        QVERIFY(session.open());
        session.setChosenFile(missing);
        session.run();
        QCOMPARE(messenger.texts(), QStringList{QStringLiteral("File not found: \"%1\"").arg(missing)});
        QVERIFY(session.cancelled());
        QVERIFY(session.actionEnabled());
        first = session.automaticBackupFile();
    }
    // Automatic backups go to the program folder's Backup/PellData-<date>- followed by a further
    // part, so two on the same day do not collide.
    QVERIFY(first.startsWith(m_env->programFolder() + QStringLiteral("Backup/PellData-") + today() + QLatin1Char('-')));
    QCOMPARE(usrZipMemberNames(first).mid(0, 12), kTableFiles);

    // A second restore the same day, declined, keeps the data as it is then
    // in a zip of its own beside the first.
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Second"));
    const QString zip = m_env->root() + QStringLiteral("home/Documents/club.zip");
    // backUp records club.zip as the last zip, which the next restore session proposes.
    backUp(zip);
    const QByteArray firstBytes = fileBytes(first);
    RecordingMessenger messenger;
    messenger.answer({Answer::No});
    BackupSession session(hobb(), BackupMode::Restore);
    session.setTaxUtilityProbe([] { return false; });
    QVERIFY(session.open());
    QCOMPARE(session.chosenFile(), zip);
    session.run();
    QVERIFY(session.cancelled());
    QVERIFY(messenger.texts(QStringLiteral("confirm")).first().startsWith(
        QStringLiteral("Restore from the backup in club.zip ?  \t")));
    // The declined second restore still made its own automatic backup, under another name, and
    // left the first one's bytes unchanged.
    QVERIFY(session.automaticBackupFile() != first);
    QCOMPARE(usrZipMemberNames(session.automaticBackupFile()).mid(0, 12), kTableFiles);
    QCOMPARE(fileBytes(first), firstBytes);
    QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("Second"));
}

void TestBackup::restoreHoldsClubBusyUntilSwap_data()
{
    QTest::addColumn<bool>("taxUtilityStarts");
    QTest::addColumn<QString>("club");
    // Each row says whether the tax utility appears during staging and which set the club must
    // hold afterwards.
    QTest::newRow("tax utility stays closed") << false << "New";
    // Started (before the marker was taken) while the tables were staged:
    // the last look before the swap stops the restore, nothing replaced.
    QTest::newRow("tax utility started meanwhile") << true << "Old";
}

void TestBackup::restoreHoldsClubBusyUntilSwap()
{
    QFETCH(bool, taxUtilityStarts);
    QFETCH(QString, club);
    const QString zip = m_env->root() + QStringLiteral("new.zip");
    usrWriteLabelledClub(m_env->database(), QStringLiteral("New"));
    backUp(zip);
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Old"));
    // The restore's staged copy of Members.db. The probe answers false until this file exists, so
    // only the look taken after staging can stop the restore.
    const QString staged = m_env->dataFolder() + RestoreSwap::folderName() + QStringLiteral("/Members.db");

    RecordingMessenger messenger;
    messenger.answer({Answer::Yes});
    QStringList busyWhileAsked;
    // Records the club-busy operation each time a message is shown; the first message is the
    // restore question.
    messenger.whileShown([&](const RecordingMessenger::Entry&) { busyWhileAsked << usrClubBusyOperation(); });
    BackupSession session(hobb(), BackupMode::Restore);
    bool busyAtLastLook = false;
    session.setTaxUtilityProbe([&] {
        if (!QFileInfo::exists(staged))
            return false;
        busyAtLastLook = usrClubBusyOperation() == QLatin1String("Restore");
        return taxUtilityStarts;
    });
    QVERIFY(session.open());
    session.setChosenFile(zip);
    session.run();

    QCOMPARE(busyWhileAsked.first(), QStringLiteral("Restore"));  // the question
    QVERIFY(busyAtLastLook);
    // The busy marker is released after the run, whether the restore finished or was stopped.
    QCOMPARE(usrClubBusyOperation(), QString());
    QCOMPARE(session.failed(), taxUtilityStarts);
    QCOMPARE(usrMembersLabel(m_env->database()), club);
    QCOMPARE(usrSharesLabel(m_env->database()), club);
    if (taxUtilityStarts)
        QCOMPARE(messenger.texts(QStringLiteral("warning")),
                 QStringList{QStringLiteral("Please close Tax Utility before Backup/Restore.\r\nRestore cancelled.")});
}

void TestBackup::taxUtilityLockHeldElsewhere()
{
    const QString lockFile = InstanceLock::lockFilePath(QStringLiteral("PellTaxOpen"));
    QProcess other;
    // The shell takes the lock and becomes the sleep, so killing it frees the lock.
    other.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                       QStringLiteral("exec 9>\"$0\" && flock -n 9 && echo held && exec sleep 60"),
                                       lockFile});
    QVERIFY(other.waitForReadyRead(10000));
    QCOMPARE(other.readAll(), QByteArray("held\n"));

    const QString data = m_env->dataFolder();
    m_env->database().closeConnections();
    const QMap<QString, QByteArray> before = usrTableBytes(data);
    RecordingMessenger messenger;
    BackupSession session(hobb(), BackupMode::Restore);
    QVERIFY(session.open());
    session.setChosenFile(m_env->root() + QStringLiteral("home/Documents/any.zip"));
    session.run();
    const QString warning = QStringLiteral("Please close Tax Utility before Backup/Restore.");
    // The same warning appears twice and no other message is shown.
    QCOMPARE(messenger.texts(), (QStringList{warning, warning}));
    QVERIFY(!session.actionEnabled());
    QVERIFY(!session.browseEnabled());
    QVERIFY(session.closeEnabled());
    QCOMPARE(usrTableBytes(data), before);
    // The refusal is recorded in the program log.
    QVERIFY(fileBytes(data + QStringLiteral("Pell32.log")).contains("Backup/Restore, PellTax instance detected"));
    other.kill();
    other.waitForFinished();

    // The probe only looks: once the tax utility has gone, it can start again.
    InstanceLock taxUtility(QStringLiteral("PellTaxOpen"));
    // Acquiring the lock succeeds once the other holder has gone, which shows the session's check
    // did not keep the lock itself.
    QVERIFY(taxUtility.acquire());
}

void TestBackup::hotJournalIsRolledBackBeforeCopying()
{
    const QString data = m_env->dataFolder();
    {
        auto history = m_env->database().connection(*findTableDef(u"ShrHist"));
        // 5000 rows make the update below far larger than a 10-page cache can hold.
        history->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO ShrHist (SHH_UNIQUE_ID, SHH_SHR_NAME) SELECT i, 'Old share history line ' || i FROM n"));
    }
    m_env->database().closeConnections();

    // Another program killed in the middle of a save: its changes are partly
    // in the table's file, and the journal beside it holds the old pages.
    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {data + QStringLiteral("ShrHist.db")});
    QVERIFY(writer.waitForStarted());
    // With a 10-page cache, SQLite must write changed pages into the database file before commit,
    // with the old pages kept in the rollback journal. The SELECT's output shows that the UPDATE
    // has finished running.
    writer.write("PRAGMA cache_size = 10;\nBEGIN;\n"
                 "UPDATE ShrHist SET SHH_SHR_NAME = 'New share history line, somewhat longer ' || SHH_UNIQUE_ID;\n"
                 "SELECT 'spilled';\n");
    QVERIFY(writer.waitForReadyRead(30000));
    QCOMPARE(writer.readAll(), QByteArray("spilled\n"));
    // Killing the shell before COMMIT leaves a hot journal beside a partly changed file.
    writer.kill();
    writer.waitForFinished();
    QVERIFY(QFileInfo(data + QStringLiteral("ShrHist.db-journal")).size() > 0);

    const QString zip = m_env->root() + QStringLiteral("home/Documents/club.zip");
    backUp(zip);
    // The journal is not stored in the zip, so only the table file carries the data.
    QVERIFY(!usrZipMemberNames(zip).contains(QStringLiteral("ShrHist.db-journal")));
    ZipReader reader(zip);
    const QString copy = m_env->root() + QStringLiteral("ShrHist-from-zip.db");
    // The copy taken from the zip must be sound and hold all 5000 "Old" names. That is only
    // possible if the journal was rolled back before the file was copied.
    reader.extract(reader.find(QStringLiteral("ShrHist.db")), copy);
    auto db = SqliteConnection::open(copy, false);
    auto check = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    QVERIFY(check.step());
    QCOMPARE(check.columnText(0), QStringLiteral("ok"));
    check.finalize();
    auto names = db->prepare(QStringLiteral("SELECT count(*), sum(SHH_SHR_NAME LIKE 'Old%') FROM ShrHist"));
    QVERIFY(names.step());
    QCOMPARE(names.columnInt(0), qint64(5000));
    QCOMPARE(names.columnInt(1), qint64(5000));
}

void TestBackup::interruptedSwapIsFinishedOrDiscarded_data()
{
    // The list file's name marks the state: READY is a committed swap, READY.new is a list still
    // being written.
    QTest::addColumn<QString>("listFile");
    QTest::addColumn<bool>("membersMoved");
    QTest::addColumn<QString>("expected");
    // Killed after the list was committed, with Members already renamed
    // into place and Shares not yet: the next start renames Shares too.
    QTest::newRow("committed, part renamed") << "READY" << true << "New";
    QTest::newRow("committed, none renamed") << "READY" << false << "New";
    // Killed while the list was being written: the old tables stay.
    QTest::newRow("not committed") << "READY.new" << false << "Old";
}

void TestBackup::interruptedSwapIsFinishedOrDiscarded()
{
    QFETCH(QString, listFile);
    QFETCH(bool, membersMoved);
    QFETCH(QString, expected);
    const QString data = m_env->dataFolder();
    const QString swap = data + RestoreSwap::folderName() + QLatin1Char('/');
    const QString saved = m_env->root() + QStringLiteral("new/");
    usrWriteLabelledClub(m_env->database(), QStringLiteral("New"));
    m_env->database().closeConnections();
    QDir().mkpath(saved);
    // New's Members and Shares are kept aside before the club is set back to "Old".
    for (const QString& name : {QStringLiteral("Members.db"), QStringLiteral("Shares.db")})
        QVERIFY(QFile::copy(data + name, saved + name));
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Old"));
    m_env->database().closeConnections();

    // The swap is built by hand. Shares is always staged, while Members is either staged or
    // already renamed into the data folder.
    QDir().mkpath(swap);
    QVERIFY(QFile::copy(saved + QStringLiteral("Shares.db"), swap + QStringLiteral("Shares.db")));
    if (membersMoved) {
        QFile::remove(data + QStringLiteral("Members.db"));
        QVERIFY(QFile::copy(saved + QStringLiteral("Members.db"), data + QStringLiteral("Members.db")));
    } else {
        QVERIFY(QFile::copy(saved + QStringLiteral("Members.db"), swap + QStringLiteral("Members.db")));
    }
    QFile list(swap + listFile);
    QVERIFY(list.open(QIODevice::WriteOnly));
    // One line per file: the staged name, a tab, then the name in the data folder.
    list.write("Members.db\tMembers.db\nShares.db\tShares.db\n");
    list.close();

    // True when the interrupted swap was finished, giving "New"; false when it was discarded,
    // leaving "Old". Either way the swap folder is removed.
    QCOMPARE(usrFinishInterruptedRestore(data), expected == QLatin1String("New"));
    QVERIFY(!QFileInfo::exists(swap));
    QCOMPARE(usrSharesLabel(m_env->database()), expected);
    // When Members was moved by hand it already holds "New", so it is only checked when it was
    // left staged.
    if (!membersMoved)
        QCOMPARE(usrMembersLabel(m_env->database()), expected);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
