// Restores killed at random moments: each iteration puts the old club back,
// lets a child process restore the new one and kills it at a random point
// of its run, then does what the next start does and reads the club back.
// Every table must pass SQLite's integrity check and all must hold the old
// set or all the new one; anything else stops the run with an error. The
// counters say how many trials ended with each set.
//
//   build/bench/bench_restore_kill --benchmark_repetitions=1
//   (120 trials; set the number with --trials=N before the other options)

#include "RestoreKillTrials.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

int g_trials = 120;

void BM_KilledRestore(benchmark::State& state)
{
    TestEnvironment env;
    RestoreKillTrials trials(QStringLiteral(RESTORE_CHILD), 20000);
    const qint64 duration = trials.restoreDurationUs();
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int old = 0;
    int fresh = 0;
    for (auto _ : state) {
        const qint64 killAfter = qint64(random.bounded(double(duration)));
        const QString outcome = trials.run(killAfter);
        if (outcome == QLatin1String("Old"))
            ++old;
        else if (outcome == QLatin1String("New"))
            ++fresh;
        else {
            const std::string error = QStringLiteral("seed %1, killed after %2 us: %3")
                                          .arg(seed).arg(killAfter).arg(outcome).toStdString();
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["old_set"] = old;
    state.counters["new_set"] = fresh;
    state.counters["restore_us"] = double(duration);
    state.counters["seed"] = double(seed);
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
