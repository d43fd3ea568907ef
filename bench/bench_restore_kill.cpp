// Restores killed part-way, each followed by the next session started
// through the program's own start-up (usrPrepareProgram, then
// usrMainWindowStartup, in a process of its own), which finishes or discards
// the swap before it opens anything and then works out its first figures (a
// subscription of 100 pounds at the unit value it read).
//
// BM_KilledRestore kills the restoring child at a random moment of its run;
// BM_KilledAtEachRename kills it once the swap is committed ("READY") and 0,
// 1, ... of its renames are done, each point in turn; BM_KilledThenRealProgram
// does the same but then starts pellmark itself (offscreen, closed through
// its own SIGTERM handling once its window is up) and reads the club back. Every table must pass
// SQLite's integrity check, all tables and the settings file must hold the
// old set or all the new one, and the session's unit value and units must be
// that set's; anything else stops the run with an error. The counters say
// how many trials ended with each set.
//
//   build/bench/bench_restore_kill --benchmark_repetitions=1
//   (120 random trials; set the number with --trials=N before the other options)

#include "RestoreKillTrials.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

int g_trials = 120;

// Counts the outcome; false (and the benchmark stopped) when the club is mixed.
bool tally(benchmark::State& state, const QString& outcome, const QString& trial, int& old, int& fresh)
{
    if (outcome == QLatin1String("Old")) {
        ++old;
        return true;
    }
    if (outcome == QLatin1String("New")) {
        ++fresh;
        return true;
    }
    const std::string error = (trial + QStringLiteral(": ") + outcome).toStdString();
    state.SkipWithError(error.c_str());
    return false;
}

void BM_KilledRestore(benchmark::State& state)
{
    TestEnvironment env;
    RestoreKillTrials trials(QStringLiteral(RESTORE_CHILD), QStringLiteral(SESSION_PROBE), 20000);
    const qint64 duration = trials.restoreDurationUs();
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int old = 0;
    int fresh = 0;
    for (auto _ : state) {
        const qint64 killAfter = qint64(random.bounded(double(duration)));
        if (!tally(state, trials.run(killAfter), QStringLiteral("seed %1, killed after %2 us").arg(seed).arg(killAfter),
                   old, fresh))
            break;
    }
    state.counters["old_set"] = old;
    state.counters["new_set"] = fresh;
    state.counters["restore_us"] = double(duration);
    state.counters["seed"] = double(seed);
}

void BM_KilledAtEachRename(benchmark::State& state)
{
    TestEnvironment env;
    RestoreKillTrials trials(QStringLiteral(RESTORE_CHILD), QStringLiteral(SESSION_PROBE), 20000);
    int renamesDone = 0;
    int old = 0;
    int fresh = 0;
    for (auto _ : state) {
        if (!tally(state, trials.runKilledAtRename(renamesDone),
                   QStringLiteral("killed after READY and %1 renames").arg(renamesDone), old, fresh))
            break;
        renamesDone = (renamesDone + 1) % RestoreKillTrials::renameCount();
    }
    state.counters["old_set"] = old;
    state.counters["new_set"] = fresh;
    state.counters["kill_points"] = RestoreKillTrials::renameCount();
}

// The same kill points, then pellmark itself started as the treasurer
// starts it (and closed once its window is up): the real program's own
// start-up finishes the swap.
void BM_KilledThenRealProgram(benchmark::State& state)
{
    TestEnvironment env;
    RestoreKillTrials trials(QStringLiteral(RESTORE_CHILD), QStringLiteral(SESSION_PROBE), 20000);
    int renamesDone = 0;
    int old = 0;
    int fresh = 0;
    for (auto _ : state) {
        if (!tally(state, trials.runKilledAtRenameThenProgram(renamesDone, QStringLiteral(PELLMARK_PROGRAM)),
                   QStringLiteral("killed after READY and %1 renames, then pellmark").arg(renamesDone), old, fresh))
            break;
        renamesDone = (renamesDone + 1) % RestoreKillTrials::renameCount();
    }
    state.counters["old_set"] = old;
    state.counters["new_set"] = fresh;
    state.counters["kill_points"] = RestoreKillTrials::renameCount();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strncmp(argv[1], "--trials=", 9) == 0) {
        g_trials = std::atoi(argv[1] + 9);
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    benchmark::RegisterBenchmark("BM_KilledRestore", BM_KilledRestore)
        ->Iterations(g_trials)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Every kill point after the commit, twice over.
    benchmark::RegisterBenchmark("BM_KilledAtEachRename", BM_KilledAtEachRename)
        ->Iterations(2 * RestoreKillTrials::renameCount())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_KilledThenRealProgram", BM_KilledThenRealProgram)
        ->Iterations(RestoreKillTrials::renameCount())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
