/*
 * Runs restores of one club that are killed part-way and checks the club left behind. The
 * constructor writes the "New" set, backs it up to new-club.zip with a real BackupSession, then
 * writes the "Old" set and keeps a copy of its data folder. It also times one unkilled restore.
 * Each trial calls putOldClubBack to put that copy in place, starts the restoring child, and kills
 * it either after a delay or at a given rename. It then starts the next session (the probe or the
 * real program) and calls readBack. readBack checks every table's integrity and that Members,
 * Shares, the last ShrHist line, the Globals unit value and the settings file all name one set.
 */
#include "RestoreKillTrials.h"

#include "Aliases.h"
#include "BackupFixtures.h"
#include "ClubDatabase.h"
#include "Folders.h"
#include "IniFile.h"
#include "RecordingMessenger.h"
#include "Schema.h"
#include "Sqlite.h"
#include "utilities/BackupSession.h"
#include "utilities/RestoreSwap.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

void fillHistory(ClubDatabase& database, int rows, const QString& label)
{
    auto db = database.connection(*findTableDef(u"ShrHist"));
    db->exec(QStringLiteral("DELETE FROM ShrHist"));
    auto insert = db->prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO ShrHist (SHH_UNIQUE_ID, SHH_SHARE_ID, SHH_TRANS_DATE, SHH_SHR_NAME, SHH_TRANS_TYPE) "
        "SELECT i, i % 50, '2020-01-01', ? || ' share history line ' || i, 'P' FROM n"));
    insert.bind(1, rows);
    insert.bind(2, label);
    insert.step();
}

// Each set has its own unit value and its own settings file.
double unitValueOf(const QString& label)
{
    // Any label other than "New" gets 200.0, including an empty or mixed one. readBack compares
    // the stored value against this for whatever label Members holds.
    return label == QLatin1String("New") ? 123.45 : 200.0;
}

// The units 100 pounds buy in each set (no brokerage): 100 / 1.2345 and 100 / 2.
QString unitsFor100PoundsOf(const QString& label)
{
    // The strings must match the probe's %.2f output exactly: 100 / 1.2345 = 81.004…, which prints
    // as "81.00".
    return label == QLatin1String("New") ? QStringLiteral("81.00") : QStringLiteral("50.00");
}

void writeSet(ClubDatabase& database, const QString& label, int historyRows)
{
    // usrWriteLabelledClub resets Globals to a unit value of 100. The UPDATE below therefore has
    // to come after it to give each set its own value.
    usrWriteLabelledClub(database, label);
    fillHistory(database, historyRows, label);
    auto globals = database.connection(*findTableDef(u"Globals"));
    auto update = globals->prepare(QStringLiteral("UPDATE Globals SET G_UNIT_VALUE = ?"));
    update.bind(1, unitValueOf(label));
    update.step();
    // The settings file is truncated and written with CRLF lines under [TRIAL], so only this set's
    // Set= line remains for readBack to read through IniFile.
    QFile settings(database.dataFolder() + QStringLiteral("Pell32.ini"));
    if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        settings.write("[TRIAL]\r\nSet=" + label.toUtf8() + "\r\n");
}

// Copies the plain and hidden files of `from`, but not its subfolders. Each target is removed
// first because QFile::copy does not overwrite an existing file.
void copyFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        QFile::remove(to + name);
        QFile::copy(from + name, to + name);
    }
}

}  // namespace

RestoreKillTrials::RestoreKillTrials(const QString& childProgram, const QString& sessionProbe, int shareHistoryRows)
    : m_child(childProgram), m_probe(sessionProbe)
{
    ClubDatabase& database = hobb();
    // "New" gets one more history row than "Old", so the two ShrHist tables differ in their row
    // count as well as in their text.
    writeSet(database, QStringLiteral("New"), shareHistoryRows + 1);
    m_zip = usrAddSlash(folders().program) + QStringLiteral("new-club.zip");
    {
        // The messenger and session live only in this block, so both are gone before the "Old" set
        // is written. The default answer Yes accepts the backup question.
        RecordingMessenger messenger;
        messenger.setDefaultAnswer(Messenger::Answer::Yes);
        BackupSession backup(database, BackupMode::Backup);
        // The probe reports no tax utility running, so the backup is not refused for that reason.
        backup.setTaxUtilityProbe([] { return false; });
        backup.open();
        backup.setChosenFile(m_zip);
        backup.run();
    }
    writeSet(database, QStringLiteral("Old"), shareHistoryRows);
    // Connections are closed before copying, so no connection of this process is using the files
    // while they are copied.
    database.closeConnections();
    m_oldCopy = usrAddSlash(folders().program) + QStringLiteral("OldClub/");
    copyFiles(database.dataFolder(), m_oldCopy);

    // One restore left to finish shows how long a restore takes.
    QElapsedTimer timer;
    // A warm-up run: Old is put back and the child runs without a kill. The timer starts once the
    // child prints "ready", just before its restore begins, so launch time is not counted. It then
    // waits up to 120 s for the child to finish.
    QProcess child;
    putOldClubBack();
    child.start(m_child, {folders().program, m_zip});
    child.waitForReadyRead(30000);
    timer.start();
    child.waitForFinished(120000);
    // Nanoseconds divided by 1000 give microseconds; a restore of 2.5 s gives 2,500,000.
    m_durationUs = timer.nsecsElapsed() / 1000;
}

// The leftover swap folder of a killed run is removed before the tables are replaced, so the next
// start cannot find a committed swap from an earlier trial. Every file in the data folder is then
// deleted, journals included, before the Old copy is laid down.
void RestoreKillTrials::putOldClubBack()
{
    ClubDatabase& database = hobb();
    database.closeConnections();
    QDir(database.dataFolder() + RestoreSwap::folderName()).removeRecursively();
    for (const QString& name : QDir(database.dataFolder()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(database.dataFolder() + name);
    copyFiles(m_oldCopy, database.dataFolder());
}

int RestoreKillTrials::renameCount()
{
    // One rename per table plus one for the settings file. If usrTableList held 12 names, this
    // would be 13.
    return int(usrTableList().size()) + 1;
}

QString RestoreKillTrials::run(qint64 killAfterUs)
{
    // Only two arguments are passed, so the child installs no rename hook and is stopped only by
    // the timed kill.
    return startChild({folders().program, m_zip}, killAfterUs);
}

QString RestoreKillTrials::runKilledAtRename(int renamesDone)
{
    // The third argument makes the child raise SIGKILL itself at that rename, and -1 keeps
    // killChild from killing it by time.
    return startChild({folders().program, m_zip, QString::number(renamesDone)}, -1);
}

// Puts the old club back and runs the restoring child, killed as asked.
// Empty when it ran, otherwise what went wrong.
QString RestoreKillTrials::killChild(const QStringList& arguments, qint64 killAfterUs)
{
    putOldClubBack();
    QProcess child;
    child.start(m_child, arguments);
    // The child prints "ready" just before restoring, so the kill delay below is counted from the
    // start of the restore, not from process launch.
    if (!child.waitForReadyRead(30000))
        return QStringLiteral("the child did not start: ") + child.errorString();
    if (killAfterUs >= 0) {
        QThread::usleep(static_cast<unsigned long>(killAfterUs));
        child.kill();
    }
    // The outcome of the wait is ignored. A child that finishes, fails or is killed all count as
    // having run; only a child that never said "ready" is reported.
    child.waitForFinished(120000);
    return {};
}

QString RestoreKillTrials::runKilledAtRenameThenProgram(int renamesDone, const QString& program)
{
    const QString failed = killChild({folders().program, m_zip, QString::number(renamesDone)}, -1);
    if (!failed.isEmpty())
        return failed;
    // The club is found through its aliases, as an installed program finds it.
    usrDefineAlias(kAliasData, hobb().dataFolder());
    usrDefineAlias(kAliasStructure, hobb().structureFolder());
    QProcess pellmark;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its main window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    pellmark.setProcessEnvironment(environment);
    // Started with SIGTERM blocked and sent one at once: the request waits
    // until the main window is up and then closes it as File > Exit does.
    pellmark.setChildProcessModifier([] {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
    });
    pellmark.start(program, {});
    if (!pellmark.waitForStarted(30000))
        return QStringLiteral("the program did not start: ") + pellmark.errorString();
    pellmark.terminate();
    // A clean end means a normal exit with code 0 within 120 s. Otherwise the exit code and the
    // program's standard error are reported.
    if (!pellmark.waitForFinished(120000) || pellmark.exitStatus() != QProcess::NormalExit || pellmark.exitCode() != 0)
        return QStringLiteral("the program did not end cleanly (%1): %2")
            .arg(pellmark.exitCode())
            .arg(QString::fromLocal8Bit(pellmark.readAllStandardError()));
    // A swap folder still present means the program's start-up neither finished nor discarded the
    // interrupted restore.
    if (QFileInfo::exists(hobb().dataFolder() + RestoreSwap::folderName()))
        return QStringLiteral("the program left the swap in place");
    return readBack();
}

QString RestoreKillTrials::startChild(const QStringList& arguments, qint64 killAfterUs)
{
    const QString failed = killChild(arguments, killAfterUs);
    if (!failed.isEmpty())
        return failed;

    // The next session, through the program's own start-up.
    QProcess session;
    session.start(m_probe, {folders().program});
    if (!session.waitForFinished(120000) || session.exitStatus() != QProcess::NormalExit || session.exitCode() != 0)
        return QStringLiteral("the next session did not start (%1): %2")
            .arg(session.exitCode())
            .arg(QString::fromLocal8Bit(session.readAllStandardError()));
    // The probe prints "<label> <unit value> <units>", for example "Old 200.0000 50.00", which
    // splits into three fields. A label containing a space would give more fields and fail the
    // comparison below.
    const QStringList figures = QString::fromLocal8Bit(session.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    const QString club = readBack();
    // Any other value is already readBack's description of what went wrong, so it is returned as
    // it stands.
    if (club != QLatin1String("Old") && club != QLatin1String("New"))
        return club;
    // The expected figures are formatted as the probe prints them; for "New" that is {"New",
    // "123.4500", "81.00"}.
    const QStringList expected{club, QString::number(unitValueOf(club), 'f', 4), unitsFor100PoundsOf(club)};
    if (figures != expected)
        return QStringLiteral("the tables hold %1 but the next session worked with \"%2\" (members, unit value, units for 100 pounds)")
            .arg(club, figures.join(QLatin1Char(' ')));
    return club;
}

QString RestoreKillTrials::readBack()
{
    ClubDatabase& database = hobb();
    // Closing first makes each integrity check below open its table file afresh.
    database.closeConnections();
    for (const QString& table : usrTableList()) {
        auto db = SqliteConnection::open(database.tableFilePath(*findTableDef(table)), false);
        auto check = db->prepare(QStringLiteral("PRAGMA integrity_check"));
        const QString result = check.step() ? check.columnText(0) : QString();
        if (result != QLatin1String("ok"))
            return table + QStringLiteral(": ") + result;
    }
    const QString members = usrMembersLabel(database);
    const QString shares = usrSharesLabel(database);
    auto history = database.connection(*findTableDef(u"ShrHist"))
                       ->prepare(QStringLiteral("SELECT SHH_SHR_NAME FROM ShrHist ORDER BY SHH_UNIQUE_ID DESC LIMIT 1"));
    const QString historyLabel = history.step() ? history.columnText(0).section(QLatin1Char(' '), 0, 0) : QString();
    history.finalize();
    auto globals = database.connection(*findTableDef(u"Globals"))->prepare(QStringLiteral("SELECT G_UNIT_VALUE FROM Globals"));
    const double unitValue = globals.step() ? globals.columnDouble(0) : 0;
    globals.finalize();
    database.closeConnections();
    const QString settings = IniFile(database.dataFolder() + QStringLiteral("Pell32.ini"))
                                 .readString(QStringLiteral("TRIAL"), QStringLiteral("Set"));
    // Every source must name the same set. The unit value is compared exactly with the value
    // writeSet stored for the label found in Members.
    if (members != shares || members != historyLabel || unitValue != unitValueOf(members) || settings != members)
        return QStringLiteral("mixed: Members %1, Shares %2, ShrHist %3, unit value %4, settings file %5")
            .arg(members, shares, historyLabel)
            .arg(unitValue)
            .arg(settings);
    // When all sources agree, the common label is returned. startChild treats anything other than
    // "Old" or "New" as a failure text.
    return members;
}
