#include "RestoreKillTrials.h"

#include "BackupFixtures.h"
#include "ClubDatabase.h"
#include "Folders.h"
#include "RecordingMessenger.h"
#include "Schema.h"
#include "Sqlite.h"
#include "utilities/BackupSession.h"
#include "utilities/RestoreSwap.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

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

void copyFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        QFile::remove(to + name);
        QFile::copy(from + name, to + name);
    }
}

}  // namespace

RestoreKillTrials::RestoreKillTrials(const QString& childProgram, int shareHistoryRows) : m_child(childProgram)
{
    ClubDatabase& database = hobb();
    usrWriteLabelledClub(database, QStringLiteral("New"));
    fillHistory(database, shareHistoryRows + 1, QStringLiteral("New"));
    m_zip = usrAddSlash(folders().program) + QStringLiteral("new-club.zip");
    {
        RecordingMessenger messenger;
        messenger.setDefaultAnswer(Messenger::Answer::Yes);
        BackupSession backup(database, BackupMode::Backup);
        backup.setTaxUtilityProbe([] { return false; });
        backup.open();
        backup.setChosenFile(m_zip);
        backup.run();
    }
    usrWriteLabelledClub(database, QStringLiteral("Old"));
    fillHistory(database, shareHistoryRows, QStringLiteral("Old"));
    database.closeConnections();
    m_oldCopy = usrAddSlash(folders().program) + QStringLiteral("OldClub/");
    copyFiles(database.dataFolder(), m_oldCopy);

    // One restore left to finish shows how long a restore takes.
    QElapsedTimer timer;
    QProcess child;
    putOldClubBack();
    child.start(m_child, {folders().program, m_zip});
    child.waitForReadyRead(30000);
    timer.start();
    child.waitForFinished(120000);
    m_durationUs = timer.nsecsElapsed() / 1000;
}

void RestoreKillTrials::putOldClubBack()
{
    ClubDatabase& database = hobb();
    database.closeConnections();
    QDir(database.dataFolder() + RestoreSwap::folderName()).removeRecursively();
    for (const QString& name : QDir(database.dataFolder()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(database.dataFolder() + name);
    copyFiles(m_oldCopy, database.dataFolder());
}

QString RestoreKillTrials::run(qint64 killAfterUs)
{
    putOldClubBack();
    QProcess child;
    child.start(m_child, {folders().program, m_zip});
    if (!child.waitForReadyRead(30000))
        return QStringLiteral("the child did not start: ") + child.errorString();
    if (killAfterUs >= 0) {
        QThread::usleep(static_cast<unsigned long>(killAfterUs));
        child.kill();
    }
    child.waitForFinished(120000);
    // What the program's next start does first.
    usrFinishInterruptedRestore(hobb().dataFolder());
    return readBack();
}

QString RestoreKillTrials::readBack()
{
    ClubDatabase& database = hobb();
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
    database.closeConnections();
    if (members != shares || members != historyLabel)
        return QStringLiteral("mixed: Members %1, Shares %2, ShrHist %3").arg(members, shares, historyLabel);
    return members;
}
