// What makes a backup one to trust: the zip being restored is never written
// over, the zips kept before a restore, an upgrade or an import stay where
// they are, a backup that cannot be written leaves the older zip whole and
// says so (and a restore whose automatic backup fails goes no further), a
// backup is one moment of the club while another program writes, a zip of
// an earlier release is brought up to date or refused, and the bar follows
// the zip being written.
//
// A full disc is a file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so the
// write fails with EFBIG instead of ending the test): the tests run as root,
// whom read-only folders do not stop.

#include "BackupFixtures.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Globals.h"
#include "LocaleFormats.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "RecordingMessenger.h"
#include "Schema.h"
#include "Sqlite.h"
#include "TableStructure.h"
#include "TestEnvironment.h"
#include "utilities/BackupSession.h"
#include "utilities/KeptBackups.h"
#include "utilities/Upgrades.h"
#include "utilities/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using Answer = Messenger::Answer;

namespace {

const QRegularExpression kAutomaticName(QStringLiteral("^PellData-\\d{4}-\\d{2}-\\d{2}-\\d{6}-auto\\.zip$"));

// A disc that takes no file larger than `bytes`, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

// Two tables of about 300 kB of bytes that do not compress: each file
// copies under a 450 kB limit, a zip of both does not.
void fillWithIncompressibleRows(TestEnvironment& env)
{
    for (const auto& [table, sql] :
         {std::pair{QStringLiteral("ShrHist"),
                    QStringLiteral("INSERT INTO ShrHist (SHH_UNIQUE_ID, SHH_SHR_NAME) SELECT i, randomblob(150) FROM n")},
          std::pair{QStringLiteral("HkpAcct"),
                    QStringLiteral("INSERT INTO HkpAcct (HKP_ID, HKP_TITLE) SELECT i, randomblob(150) FROM n")}})
        QCOMPARE(env.sqlOnTable(table, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                      "WHERE i < 2000) ")
                                           + sql),
                 QString());
}

struct Outcome {
    QString result;
    bool failed = false;
    QStringList warnings;
    QString automaticBackup;
};

Outcome runSession(BackupMode mode, const QString& zip, std::initializer_list<Answer> answers,
                   const std::function<void(BackupSession&)>& setUp = {})
{
    RecordingMessenger messenger;
    messenger.answer(answers);
    BackupSession session(hobb(), mode);
    session.setTaxUtilityProbe([] { return false; });
    session.setTableCheck([](ClubDatabase&) {});
    if (setUp)
        setUp(session);
    if (!session.open())
        return {QStringLiteral("not opened"), true, messenger.texts(QStringLiteral("warning")), {}};
    session.setChosenFile(zip);
    session.run();
    return {session.resultText(), session.failed(), messenger.texts(QStringLiteral("warning")),
            session.automaticBackupFile()};
}

// The club labelled so, backed up to the zip.
void makeLabelledZip(TestEnvironment& env, const QString& label, const QString& zip)
{
    usrWriteLabelledClub(env.database(), label);
    const Outcome backup = runSession(BackupMode::Backup, zip, {Answer::Yes});
    QCOMPARE(backup.result, QStringLiteral("Finished"));
}

// The label of Members in a zip.
QString zipMembersLabel(const QString& zip, const QString& scratch)
{
    ZipReader reader(zip);
    QFile::remove(scratch);
    reader.extract(reader.find(QStringLiteral("Members.db")), scratch);
    auto db = SqliteConnection::open(scratch, false);
    auto statement = db->prepare(QStringLiteral("SELECT MEM_L_NAME FROM Members"));
    return statement.step() ? statement.columnText(0) : QString();
}

// Sorted as QStringList sorts, so a list written out in a test compares.
QStringList folderEntries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

}  // namespace

class TestBackupSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void undoingARestoreBringsTheClubBack();
    void keptZipsOutliveEveryOperation_data();
    void keptZipsOutliveEveryOperation();
    void failedBackupKeepsTheOlderZip_data();
    void failedBackupKeepsTheOlderZip();
    void failedAutomaticBackupStopsTheRestore();
    void backupIsOneMomentOfTheClub();
    void zipOfAnotherReleaseIsUpgradedOrRefused_data();
    void zipOfAnotherReleaseIsUpgradedOrRefused();
    void barIsFullOnlyOnceTheZipIsWritten();

private:
    std::unique_ptr<TestEnvironment> m_env;
    QString documents() const { return m_env->root() + QStringLiteral("home/Documents/"); }
    QString backupFolder() const { return m_env->programFolder() + QStringLiteral("Backup/"); }
};

void TestBackupSafety::init()
{
    m_env = std::make_unique<TestEnvironment>();
    pell::setDateSeparatorOverride(QLatin1Char('/'));
    pell::setTimeSeparatorOverride(QLatin1Char(':'));
}

void TestBackupSafety::cleanup()
{
    pell::setDateSeparatorOverride(QChar());
    pell::setTimeSeparatorOverride(QChar());
    m_env.reset();
}

void TestBackupSafety::undoingARestoreBringsTheClubBack()
{
    // The treasurer restores the wrong zip, then undoes it from the
    // automatic backup the restore made, the same day.
    const QString wrong = documents() + QStringLiteral("wrong.zip");
    makeLabelledZip(*m_env, QStringLiteral("Wrong"), wrong);
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Club"));

    const Outcome first = runSession(BackupMode::Restore, wrong, {Answer::Yes});
    QCOMPARE(first.result, QStringLiteral("Finished"));
    QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("Wrong"));
    // Kept with the club's other kept zips, dated and timed.
    const QFileInfo automatic(first.automaticBackup);
    QCOMPARE(automatic.absolutePath() + QLatin1Char('/'), backupFolder());
    QVERIFY2(kAutomaticName.match(automatic.fileName()).hasMatch(), qPrintable(automatic.fileName()));
    const QByteArray automaticBytes = TestEnvironment::readFile(first.automaticBackup);

    const Outcome undo = runSession(BackupMode::Restore, first.automaticBackup, {Answer::Yes});
    QCOMPARE(undo.result, QStringLiteral("Finished"));
    QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("Club"));
    QCOMPARE(usrSharesLabel(m_env->database()), QStringLiteral("Club"));
    // The zip restored is as it was; the undo's own backup is another file.
    QCOMPARE(TestEnvironment::readFile(first.automaticBackup), automaticBytes);
    QVERIFY(undo.automaticBackup != first.automaticBackup);
    QCOMPARE(zipMembersLabel(undo.automaticBackup, m_env->root() + QStringLiteral("scratch.db")), QStringLiteral("Wrong"));
}

void TestBackupSafety::keptZipsOutliveEveryOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("backup") << "backup";
    QTest::newRow("restore") << "restore";
    QTest::newRow("declined restore") << "declined restore";
    QTest::newRow("two upgrades") << "upgrade";
}

void TestBackupSafety::keptZipsOutliveEveryOperation()
{
    QFETCH(QString, operation);
    const QString zip = documents() + QStringLiteral("club.zip");
    makeLabelledZip(*m_env, QStringLiteral("Club"), zip);

    // What the Backup folder holds already: an upgrade's and an import's
    // zips, a file of the treasurer's, and eleven automatic backups of which
    // the oldest is a real one (restored in the restore rows).
    QMap<QString, QByteArray> kept;
    kept.insert(QStringLiteral("PellData-2024-03-01-101500-upgrade.zip"), "upgrade");
    kept.insert(QStringLiteral("PellData-2024-03-02-101500-import.zip"), "import");
    kept.insert(QStringLiteral("notes.txt"), "mine");
    for (int i = 0; i <= 10; ++i)
        kept.insert(QStringLiteral("PellData-2025-01-01-1000%1-auto.zip").arg(i, 2, 10, QLatin1Char('0')),
                    i == 0 ? TestEnvironment::readFile(zip) : QByteArray("auto ") + QByteArray::number(i));
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        QFile file(backupFolder() + it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
    const QString oldest = backupFolder() + QStringLiteral("PellData-2025-01-01-100000-auto.zip");
    // And what a killed operation left: its staging folder and its
    // half-written zip go.
    QVERIFY(QDir().mkpath(backupFolder() + QStringLiteral("~Staging-a1B2c3")));
    for (const char* name : {"~Staging-a1B2c3/Members.db", "PellData-2025-01-01-100011-auto.zip.part"}) {
        QFile leftover(backupFolder() + QLatin1String(name));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
    }

    QStringList made;
    if (operation == QLatin1String("backup")) {
        QCOMPARE(runSession(BackupMode::Backup, zip, {Answer::Yes}).result, QStringLiteral("Finished"));
    } else if (operation == QLatin1String("upgrade")) {
        for (int i = 0; i < 2; ++i) {
            QVERIFY(usrBackupBeforeUpgrade(m_env->database()));
        }
    } else {
        const bool declined = operation.startsWith(QLatin1String("declined"));
        const Outcome restore = runSession(BackupMode::Restore, oldest, {declined ? Answer::No : Answer::Yes});
        QVERIFY(!restore.failed);
        QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("Club"));
        made << QFileInfo(restore.automaticBackup).fileName();
        // Ten automatic backups are kept, and the zip being restored besides.
        kept.remove(QStringLiteral("PellData-2025-01-01-100001-auto.zip"));
    }

    QStringList expected = kept.keys() + made;
    if (operation == QLatin1String("upgrade")) {
        const QStringList upgrades = QDir(backupFolder()).entryList({QStringLiteral("PellData-*-upgrade.zip")});
        QCOMPARE(upgrades.size(), 3);  // the earlier one, and one per upgrade
        expected = QStringList(kept.keys()) << upgrades[1] << upgrades[2];
    }
    expected.sort();
    QCOMPARE(folderEntries(backupFolder()), expected);  // no staging folder left either
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        QCOMPARE(TestEnvironment::readFile(backupFolder() + it.key()), it.value());
}

void TestBackupSafety::failedBackupKeepsTheOlderZip_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disc") << "club.zip" << "Cannot write";
    QTest::newRow("name taken by a folder") << "folder.zip" << "Unable to create file";
    QTest::newRow("folder is a file") << "plain/club.zip" << "Cannot ";
}

void TestBackupSafety::failedBackupKeepsTheOlderZip()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Club"));
    fillWithIncompressibleRows(*m_env);
    const QString zip = documents() + target;
    QVERIFY(QDir().mkpath(documents() + QStringLiteral("folder.zip")));
    QFile plain(documents() + QStringLiteral("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QFile older(documents() + QStringLiteral("club.zip"));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("an older backup");
    older.close();

    Outcome outcome;
    {
        std::optional<FileSizeLimit> full;
        if (QByteArray(QTest::currentDataTag()) == "full disc")
            full.emplace(450 * 1024);
        outcome = runSession(BackupMode::Backup, zip, {Answer::Yes});
    }
    QCOMPARE(outcome.result, QStringLiteral("Warning: Backup unsuccessful."));
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.warnings.size(), 1);
    QVERIFY2(outcome.warnings[0].startsWith(QStringLiteral("Backup unsuccessful\r\n") + reason),
             qPrintable(outcome.warnings[0]));
    QCOMPARE(TestEnvironment::readFile(documents() + QStringLiteral("club.zip")), QByteArray("an older backup"));
    QVERIFY(QFileInfo(documents() + QStringLiteral("folder.zip")).isDir());
    QStringList left{QStringLiteral("Pellmark"), QStringLiteral("club.zip"), QStringLiteral("folder.zip"),
                     QStringLiteral("plain")};
    left.sort();
    QCOMPARE(folderEntries(documents()), left);  // nothing half written beside them
    QCOMPARE(iniReadString(QStringLiteral("GENERAL"), QStringLiteral("ZipFile")), QString());
    QCOMPARE(folderEntries(backupFolder()), QStringList());
}

void TestBackupSafety::failedAutomaticBackupStopsTheRestore()
{
    // A small zip to restore, and a club too big for the disc to take a zip of.
    const QString zip = documents() + QStringLiteral("small.zip");
    makeLabelledZip(*m_env, QStringLiteral("Small"), zip);
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Club"));
    fillWithIncompressibleRows(*m_env);
    m_env->database().closeConnections();
    const QMap<QString, QByteArray> before = usrTableBytes(m_env->dataFolder());

    Outcome outcome;
    {
        FileSizeLimit full(450 * 1024);
        outcome = runSession(BackupMode::Restore, zip, {Answer::Yes});
    }
    QCOMPARE(outcome.result, QStringLiteral("Warning: Restore unsuccessful."));
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.warnings.size(), 1);
    QVERIFY2(outcome.warnings[0].startsWith(QStringLiteral(
                 "The current data could not be backed up before the restore, so nothing has been restored.\r\n")),
             qPrintable(outcome.warnings[0]));
    m_env->database().closeConnections();
    QCOMPARE(usrTableBytes(m_env->dataFolder()), before);
    QCOMPARE(folderEntries(backupFolder()), QStringList());
    QVERIFY(TestEnvironment::readFile(usrErrorLogPath()).contains("AutoZip error. "));
}

void TestBackupSafety::backupIsOneMomentOfTheClub()
{
    // Another program enters a payment: a member and his ledger entry,
    // committed together, between the backup's copies of the two tables.
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Before"));
    m_env->database().closeConnections();
    const QString members = m_env->dataFolder() + QStringLiteral("Members.db");
    const QString ledger = m_env->dataFolder() + QStringLiteral("HkpAcct.db");
    bool otherProgramWrote = false;
    const auto payment = [&] {
        try {
            auto other = SqliteConnection::open(members, false);
            other->exec(QStringLiteral("PRAGMA busy_timeout = 0"));
            auto attach = other->prepare(QStringLiteral("ATTACH DATABASE ?1 AS ledger"));
            attach.bind(1, ledger);
            attach.step();
            attach.finalize();
            other->beginImmediate();
            other->exec(QStringLiteral("UPDATE Members SET MEM_L_NAME = 'After'"));
            other->exec(QStringLiteral("INSERT INTO ledger.HkpAcct (HKP_ID, HKP_TITLE) VALUES (1, 'After')"));
            other->commit();
            otherProgramWrote = true;
        } catch (const PellError&) {
            // Kept out until the backup has its copies.
        }
    };
    const QString zip = documents() + QStringLiteral("club.zip");
    const Outcome backup = runSession(BackupMode::Backup, zip, {Answer::Yes}, [&](BackupSession& session) {
        // The ledger is copied before Members: the payment comes between
        // the ledger's copy and the next one.
        bool ledgerCopied = false;
        bool paid = false;
        session.setTableFileCopier([&, ledgerCopied, paid](const QString& source, const QString& target) mutable {
            if (ledgerCopied && !paid) {
                paid = true;
                payment();
            }
            usrCopyFile(source, target);
            ledgerCopied = ledgerCopied || QFileInfo(source).fileName() == QLatin1String("HkpAcct.db");
        });
    });
    QCOMPARE(backup.result, QStringLiteral("Finished"));
    QVERIFY(!otherProgramWrote);

    ZipReader reader(zip);
    const QString copy = m_env->root() + QStringLiteral("HkpAcct-from-zip.db");
    reader.extract(reader.find(QStringLiteral("HkpAcct.db")), copy);
    auto entries = SqliteConnection::open(copy, false)->prepare(QStringLiteral("SELECT count(*) FROM HkpAcct"));
    QVERIFY(entries.step());
    QCOMPARE(entries.columnInt(0), qint64(0));
    QCOMPARE(zipMembersLabel(zip, m_env->root() + QStringLiteral("scratch.db")), QStringLiteral("Before"));

    // Once the backup is done, the other program writes as ever.
    payment();
    QVERIFY(otherProgramWrote);
}

void TestBackupSafety::zipOfAnotherReleaseIsUpgradedOrRefused_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("warning");
    QTest::newRow("earlier release") << "earlier" << QString();
    QTest::newRow("later release")
        << "later"
        << QStringLiteral("\"Members.db\" in the backup set holds columns this program does not know (");
}

void TestBackupSafety::zipOfAnotherReleaseIsUpgradedOrRefused()
{
    QFETCH(QString, release);
    QFETCH(QString, warning);
    const QString data = m_env->dataFolder();
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Zip"));
    m_env->database().closeConnections();
    QList<FixtureMember> members;
    for (const QString& table : usrTableList())
        members.append({usrTableFileName(table), TestEnvironment::readFile(data + usrTableFileName(table))});
    const QString altered = m_env->root() + QStringLiteral("altered.db");
    if (release == QLatin1String("earlier")) {
        // Globals as the release before the club's tax period kept it.
        usrCreateTableFileAtVersion(*findTableDef(u"Globals"), altered, 1);
        SqliteConnection::open(altered, false)->exec(QStringLiteral("INSERT INTO Globals (G_UNIT_VALUE) VALUES (123.5)"));
        members[0].bytes = TestEnvironment::readFile(altered);
    } else {
        QVERIFY(QFile::copy(data + QStringLiteral("Members.db"), altered));
        SqliteConnection::open(altered, false)->exec(QStringLiteral("ALTER TABLE Members ADD COLUMN MEM_LATER TEXT"));
        members[1].bytes = TestEnvironment::readFile(altered);
    }
    const QString zip = documents() + QStringLiteral("release.zip");
    usrWriteFixtureZip(zip, members);
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Club"));
    m_env->database().closeConnections();
    const QMap<QString, QByteArray> before = usrTableBytes(data);

    const Outcome restore = runSession(BackupMode::Restore, zip, {Answer::Yes});
    if (warning.isEmpty()) {
        QCOMPARE(restore.warnings, QStringList());
        QCOMPARE(restore.result, QStringLiteral("Finished"));
        QCOMPARE(usrMembersLabel(m_env->database()), QStringLiteral("Zip"));
        QCOMPARE(clubGlobals().unitValue, 123.5);
        m_env->database().closeConnections();
        const TableFileStructure globals = usrReadTableStructure(data + QStringLiteral("Globals.db"), *findTableDef(u"Globals"));
        QVERIFY(globals.isCurrent);
        QCOMPARE(globals.version, kTableStructureVersion);
        QVERIFY(TestEnvironment::readFile(usrErrorLogPath()).contains("Restore - table \"Globals\" upgraded"));
    } else {
        QCOMPARE(restore.result, QStringLiteral("Warning: Restore unsuccessful."));
        QCOMPARE(restore.warnings.size(), 1);
        QVERIFY2(restore.warnings[0].startsWith(warning), qPrintable(restore.warnings[0]));
        QVERIFY(restore.warnings[0].endsWith(QStringLiteral("\r\nRestore cancelled.")));
        m_env->database().closeConnections();
        QCOMPARE(usrTableBytes(data), before);
    }
}

void TestBackupSafety::barIsFullOnlyOnceTheZipIsWritten()
{
    usrWriteLabelledClub(m_env->database(), QStringLiteral("Club"));
    fillWithIncompressibleRows(*m_env);
    const QString zip = documents() + QStringLiteral("club.zip");
    int maximum = -1;
    QList<int> positions;
    std::optional<QStringList> zipWhenFull;  // what the zip held the first time the bar was full
    const Outcome backup = runSession(BackupMode::Backup, zip, {Answer::Yes}, [&](BackupSession& session) {
        session.setProgress({[](const QString&) {}, [&](int value) { maximum = value; },
                             [&](int value) {
                                 positions << value;
                                 if (value == maximum && !zipWhenFull)
                                     zipWhenFull = usrZipMemberNames(zip);
                             }});
    });
    QCOMPARE(backup.result, QStringLiteral("Finished"));
    QVERIFY(maximum > 0);
    QCOMPARE(positions.last(), 0);  // reset at the end
    QVERIFY(positions.contains(maximum));
    QVERIFY(zipWhenFull);
    QCOMPARE(zipWhenFull->mid(0, 12), usrZipMemberNames(zip).mid(0, 12));
    // On its way there, the bar moved while the files were compressed.
    QList<int> between;
    for (int value : positions)
        if (value > 0 && value < maximum && !between.contains(value))
            between << value;
    QVERIFY2(between.size() >= 5, qPrintable(QString::number(between.size())));
}

QTEST_GUILESS_MAIN(TestBackupSafety)
#include "tst_backup_safety.moc"
