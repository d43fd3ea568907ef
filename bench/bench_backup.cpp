// Backup and restore of a large club (100,000 share transactions and
// 100,000 dealing ledger entries) against the zip and unzip tools on the
// same files. The goal: within 1.5 times the tools' time.
//
// A backup is measured without its table check (that is a check of the
// data, not part of writing the zip; BM_TableCheck measures it apart). A
// restore always makes its automatic backup of the data first, so it is
// set against zip and unzip together: the tools doing the same two jobs.
//
//   build/bench/bench_backup --benchmark_min_time=2

#include "ClubCache.h"
#include "ClubDatabase.h"
#include "Folders.h"
#include "RecordingMessenger.h"
#include "Schema.h"
#include "Sqlite.h"
#include "TestEnvironment.h"
#include "utilities/BackupSession.h"
#include "utilities/TableCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

// The one size every benchmark here asks the cache for, so a single club is built and then shared
// by all six rows; it is also the row count for both ShrHist and HkpAcct.
constexpr int kRows = 100000;

// A data folder holding every club table, one Globals row and `rows` rows in each of ShrHist and
// HkpAcct, plus the path the sessions write their zip to.
struct Club {
    TestEnvironment env;
    QString zip;

    explicit Club(int rows)
    {
        ClubDatabase& db = env.database();
        // Every table is made first, so the backup packs every file a real club has, not just the
        // two that are filled.
        for (const TableDef& table : clubSchema())
            db.ensureTable(table);
        db.connection(*findTableDef(u"Globals"))->exec(QStringLiteral("INSERT INTO Globals (G_UNIT_VALUE) VALUES (100)"));
        auto history = db.connection(*findTableDef(u"ShrHist"));
        // The recursive CTE counts from 1 to the bound number and inserts one purchase per count
        // in one statement. For example, i = 401 gives share 1, a date 401 days after 2000-01-01,
        // 501 bought, a cost of 136.5 and a total of 1635.56.
        auto fillHistory = history->prepare(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO ShrHist (SHH_UNIQUE_ID, SHH_SHARE_ID, SHH_TRANS_DATE, SHH_SHR_NAME, SHH_NUM_BOUGHT, "
            "SHH_SHARE_COST, SHH_TOT_COST, SHH_TRANS_TYPE) "
            "SELECT i, i % 400, date('2000-01-01', '+' || (i % 9000) || ' days'), 'Share number ' || (i % 400), "
            "100 + i % 900, 120.5 + i % 77, 1234.56 + i % 1000, 'P' FROM n"));
        fillHistory.bind(1, rows);
        fillHistory.step();
        auto ledger = db.connection(*findTableDef(u"HkpAcct"));
        auto fillLedger = ledger->prepare(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO HkpAcct (HKP_ID, HKP_DATE, HKP_TITLE, HKP_TYPE, HKP_AMOUNT) "
            "SELECT i, date('2000-01-01', '+' || (i % 9000) || ' days'), 'Ledger entry ' || i, 'EP', "
            "(i % 5000) * 1.25 FROM n"));
        fillLedger.bind(1, rows);
        fillLedger.step();
        // Connections are closed once the rows are in, before any session or tool reads or
        // replaces the files.
        db.closeConnections();
        zip = env.root() + QStringLiteral("club.zip");
    }

    // Full paths of the files in the data folder. The folder is listed again on each call, so the
    // zip tool packs whatever the sessions left there.
    QStringList files() const
    {
        QStringList paths;
        for (const QString& name : QDir(env.dataFolder()).entryList(QDir::Files))
            paths << env.dataFolder() + name;
        return paths;
    }
};

// Built on first call. main releases it before Shutdown, while the club's folders still exist.
ClubCache<Club>& cache()
{
    static ClubCache<Club> instance;
    return instance;
}

// One backup or restore run without a person: the messenger answers Yes to every question, the
// tax-utility probe reports false, and the file is set without a dialog. Unless asked, the table
// check is replaced by one that does nothing. A failed session throws with its result text, which
// stops the run.
void runSession(Club& club, BackupMode mode, bool withTableCheck = false)
{
    RecordingMessenger messenger;
    messenger.setDefaultAnswer(Messenger::Answer::Yes);
    BackupSession session(club.env.database(), mode);
    session.setTaxUtilityProbe([] { return false; });
    session.open();
    session.setChosenFile(club.zip);
    if (!withTableCheck)
        session.setTableCheck([](ClubDatabase&) {});
    session.run();
    if (session.failed())
        throw std::runtime_error(session.resultText().toStdString());
}

// True only when the tool ends within 600,000 ms (ten minutes) with exit code 0.
bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    return tool.waitForFinished(600000) && tool.exitCode() == 0;
}

void BM_Backup(benchmark::State& state)
{
    Club& club = cache().sized(kRows);
    for (auto _ : state)
        runSession(club, BackupMode::Backup);
}

void BM_BackupWithTableCheck(benchmark::State& state)
{
    Club& club = cache().sized(kRows);
    for (auto _ : state)
        runSession(club, BackupMode::Backup, true);
}

void BM_ZipTool(benchmark::State& state)
{
    Club& club = cache().sized(kRows);
    const QString out = club.env.root() + QStringLiteral("tool.zip");
    for (auto _ : state) {
        // The old archive is removed first so that zip writes a new one and does not update it.
        // The -j option stores the files without their folder paths.
        QFile::remove(out);
        if (!runTool(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-j"), out} + club.files()))
            state.SkipWithError("zip failed");
    }
}

void BM_Restore(benchmark::State& state)
{
    Club& club = cache().sized(kRows);
    // An untimed backup first, so the restore has an archive at club.zip to read.
    runSession(club, BackupMode::Backup);
    for (auto _ : state)
        runSession(club, BackupMode::Restore);
}

void BM_ZipAndUnzipTools(benchmark::State& state)
{
    Club& club = cache().sized(kRows);
    // This also backs up first, because unzip extracts the session's club.zip into its own folder
    // while zip packs the data files again, so each pass does both jobs.
    runSession(club, BackupMode::Backup);
    const QString out = club.env.root() + QStringLiteral("tool.zip");
    const QString target = club.env.root() + QStringLiteral("unzipped/");
    QDir().mkpath(target);
    for (auto _ : state) {
        QFile::remove(out);
        if (!runTool(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-j"), out} + club.files())
            || !runTool(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"), club.zip,
                                                  QStringLiteral("-d"), target}))
            state.SkipWithError("zip or unzip failed");
    }
}

void BM_TableCheck(benchmark::State& state)
{
    Club& club = cache().sized(kRows);
    RecordingMessenger messenger;
    for (auto _ : state)
        usrCheckTables(club.env.database());
}

// Real time is used because much of the work happens in child processes, which this process's
// processor clock does not count.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackupWithTableCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipTool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipAndUnzipTools)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The club is released before Shutdown and before static objects are destroyed.
    cache().release();
    benchmark::Shutdown();
    return 0;
}
