// The capital gains engine on generated club histories: 10,000 trades over
// 50 shares and 1,000,000 over 1,000, each share replayed once as the
// calculation does, write-ups off and on; and, beside them, reading the
// same rows from ShrHist the way the calculation reads them. The goals: the
// engine within 3 times the read, and linear (the million-trade history at
// most 110 times the 10,000-trade one). Walking the histories in memory,
// and nothing more, shows what the caches alone add to the larger one.
//
// A club's calculation replays each history once. Replayed over and over,
// the same 10,000 trades run about a sixth faster than trades the processor
// has not just seen: its caches and branch predictor carry what they
// learned of one pass into the next. So each pass of the engine rows takes
// the next of several histories of the same size, made alike from other
// seeds; the "SameHistory" row keeps the one history repeated, to show the
// difference.
//
// The whole command as a script meets it: "BM_PelltaxGainsCommand" runs the
// real `pelltax --gains 2010-11` on the 10,000-trade club, in turns with the
// sqlite3 shell reading the same ShrHist rows, each a new process, and
// reports the median processor time of each (user and system, from the
// process's own accounting, which a busy machine disturbs far less than the
// clock on the wall), the median wall time, and the ratio of the processor
// medians. The goal: within 3 times the shell's read. PELL_BENCH_PELLTAX
// names another pelltax to run instead (an older build, to compare).
//
//   cmake -DPELL_BUILD_BENCH=ON ... && ninja -C build bench_gains
//   build/bench/bench_gains --benchmark_min_time=1

#include "ClubDatabase.h"
#include "ShareGains.h"
#include "Table.h"
#include "TestEnvironment.h"

#include <benchmark/benchmark.h>

#include "SideData.h"

#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using Histories = std::vector<std::vector<ShareTransaction>>;

// Each share trades from 1980 to 2020: mostly purchases and sales of part
// of what is held, with now and then a bonus issue, a rights issue or a
// dividend, so every era's rules and the 30-day rule are exercised.
Histories generate(int trades, int shares, quint32 seed = 20240405)
{
    QRandomGenerator random(seed);
    Histories out(size_t(shares), std::vector<ShareTransaction>{});
    const int perShare = trades / shares;
    const QDate first(1980, 1, 1);
    const qint64 days = first.daysTo(QDate(2020, 12, 31));
    int id = 1;
    for (int s = 0; s < shares; ++s) {
        auto& history = out[size_t(s)];
        history.reserve(size_t(perShare));
        const QString name = QStringLiteral("Share %1").arg(s + 1);
        qint64 held = 0;
        for (int t = 0; t < perShare; ++t) {
            const QDate date = first.addDays(days * t / perShare + random.bounded(3));
            const int kind = random.bounded(100);
            ShareTransaction x{id++, date, 'P', 0, 0, name};
            if (held == 0 || kind < 50) {
                x.number = random.bounded(100, 2000);
                x.amount = double(x.number) * (1 + random.bounded(500) / 100.0);
                held += x.number;
            } else if (kind < 92) {
                x.type = 'S';
                x.number = std::max<qint64>(1, held * random.bounded(10, 90) / 100);
                x.amount = double(x.number) * (1 + random.bounded(500) / 100.0);
                held -= x.number;
            } else if (kind < 95) {
                x.type = 'B';
                x.number = std::max<qint64>(1, held / 10);
                held += x.number;
            } else if (kind < 97) {
                x.type = 'R';
                x.number = std::max<qint64>(1, held / 5);
                x.amount = double(x.number) * 1.5;
                held += x.number;
            } else {
                x.type = 'D';
            }
            history.push_back(x);
        }
    }
    return out;
}

const Histories& histories(int trades, int shares)
{
    static std::map<int, std::unique_ptr<Histories>> cache;
    auto& slot = cache[trades];
    if (!slot)
        slot = std::make_unique<Histories>(generate(trades, shares));
    return *slot;
}

// Histories alike in size and mix, enough of them that 160,000 other trades
// are replayed before one comes round again (one, for a history that size).
const std::vector<Histories>& distinctHistories(int trades, int shares)
{
    static std::map<int, std::vector<Histories>> cache;
    auto& set = cache[trades];
    if (set.empty()) {
        const int count = std::max(1, 160000 / trades);
        for (int k = 0; k < count; ++k)
            set.push_back(generate(trades, shares, 20240405 + quint32(k)));
    }
    return set;
}

size_t replayClub(const Histories& all, const GainsOptions& options)
{
    size_t rows = 0;
    for (const auto& history : all)
        rows += usrCalcShareGains(history, 50, options).rows.size();
    return rows;
}

GainsOptions benchOptions(const benchmark::State& state)
{
    return GainsOptions{TaxPeriod{QDate(2019, 4, 6), QDate(2020, 4, 5)}, true, state.range(2) != 0};
}

void BM_GainsEngine(benchmark::State& state)
{
    const std::vector<Histories>& clubs = distinctHistories(int(state.range(0)), int(state.range(1)));
    const GainsOptions options = benchOptions(state);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(replayClub(clubs[next], options));
        next = (next + 1) % clubs.size();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GainsEngineSameHistory(benchmark::State& state)
{
    const Histories& all = histories(int(state.range(0)), int(state.range(1)));
    const GainsOptions options = benchOptions(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(replayClub(all, options));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Only walking the histories once, as the engine's first look at each
// share does: the floor that memory, not the rules, sets. The million-trade
// histories do not fit the processor's caches, the 10,000-trade ones do.
void BM_WalkHistories(benchmark::State& state)
{
    const Histories& all = histories(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        qint64 sum = 0;
        for (const auto& history : all) {
            for (const ShareTransaction& t : history)
                sum += t.uniqueId + t.number + t.date.toJulianDay();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same rows in a club's ShrHist, read share by share as the
// calculation reads them.
struct StoredClub {
    TestEnvironment env;
    std::vector<int> shareIds;

    explicit StoredClub(const Histories& all)
    {
        // The 1982 value the engine rows give every share, where the
        // calculation reads it.
        for (size_t s = 0; s < all.size(); ++s)
            appRebaseWrite(int(s) + 1, 50);
        TableTransaction transaction(env.database(), {QStringLiteral("ShrHist")});
        Table history(transaction, QStringLiteral("ShrHist"));
        for (size_t s = 0; s < all.size(); ++s) {
            shareIds.push_back(int(s) + 1);
            for (const ShareTransaction& t : all[s]) {
                history.insert();
                history.setValue("SHH_SHARE_ID", int(s) + 1);
                history.setValue("SHH_UNIQUE_ID", t.uniqueId);
                history.setValue("SHH_SHR_NAME", t.shareName);
                history.setValue("SHH_TRANS_DATE", t.date);
                history.setValue("SHH_TRANS_TYPE", QString(QChar(t.type)));
                history.setValue(t.type == 'S' ? "SHH_NUM_SOLD" : "SHH_NUM_BOUGHT", t.number);
                history.setValue(t.type == 'S' ? "SHH_SALE_AMOUNT" : "SHH_TOT_COST", t.amount);
                history.post();
            }
        }
        transaction.commit();
    }
};

// The stored clubs live until the benchmarks have run (see main): their
// folders and database must go before the program's own statics do.
std::map<int, std::unique_ptr<StoredClub>>& storedClubs()
{
    static std::map<int, std::unique_ptr<StoredClub>> clubs;
    return clubs;
}

StoredClub& storedClub(const benchmark::State& state);

void BM_ReadShareRows(benchmark::State& state)
{
    StoredClub* club = &storedClub(state);
    for (auto _ : state) {
        qint64 read = 0;
        for (int id : club->shareIds) {
            Table history(club->env.database(), QStringLiteral("ShrHist"));
            history.setFilter(Field("SHH_SHARE_ID") == id);
            for (bool ok = history.first(); ok; ok = history.next()) {
                read += history.asInt("SHH_UNIQUE_ID") + history.asInt("SHH_NUM_BOUGHT")
                        + history.asInt("SHH_NUM_SOLD") + qint64(history.asFloat("SHH_TOT_COST"))
                        + qint64(history.asFloat("SHH_SALE_AMOUNT")) + history.asString("SHH_TRANS_TYPE").size()
                        + history.asString("SHH_SHR_NAME").size() + history.asDate("SHH_TRANS_DATE").day();
            }
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

StoredClub& storedClub(const benchmark::State& state)
{
    auto& club = storedClubs()[int(state.range(0))];
    if (!club)
        club = std::make_unique<StoredClub>(histories(int(state.range(0)), int(state.range(1))));
    return *club;
}

struct ProcessTimes {
    double cpuMillis = 0;
    double wallMillis = 0;
};

// Runs the program to its end with its output thrown away; nullopt when it
// could not start or did not end cleanly.
std::optional<ProcessTimes> runTimed(const QStringList& command)
{
    std::vector<QByteArray> text;
    for (const QString& part : command)
        text.push_back(part.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& part : text)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    ProcessTimes times;
    times.wallMillis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const auto millis = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    times.cpuMillis = millis(usage.ru_utime) + millis(usage.ru_stime);
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_PelltaxGainsCommand(benchmark::State& state)
{
    StoredClub& club = storedClub(state);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("no sqlite3 shell (scripts/install-deps installs it)");
        return;
    }
    const QString pelltax = qEnvironmentVariable("PELL_BENCH_PELLTAX", QStringLiteral(PELLTAX_PROGRAM));
    const QString data = club.env.dataFolder();
    const QStringList gains{pelltax, QStringLiteral("--gains"), QStringLiteral("2010-11"), QStringLiteral("--data"),
                            data};
    // Every field the calculation reads, of every row, in its order.
    const QStringList read{shell, data + usrTableFileName(QStringLiteral("ShrHist")),
                           QStringLiteral("SELECT SHH_SHARE_ID, SHH_UNIQUE_ID, SHH_SHR_NAME, SHH_TRANS_DATE, "
                                          "SHH_TRANS_TYPE, SHH_NUM_BOUGHT, SHH_TOT_COST, SHH_NUM_SOLD, "
                                          "SHH_SALE_AMOUNT FROM ShrHist ORDER BY SHH_SHARE_ID, SHH_TRANS_DATE, "
                                          "SHH_UNIQUE_ID")};
    std::vector<double> gainsCpu, gainsWall, readCpu, readWall;
    for (auto _ : state) {
        const auto g = runTimed(gains);
        const auto r = runTimed(read);
        if (!g || !r) {
            state.SkipWithError(!g ? "pelltax --gains did not end cleanly" : "the sqlite3 shell did not end cleanly");
            return;
        }
        gainsCpu.push_back(g->cpuMillis);
        gainsWall.push_back(g->wallMillis);
        readCpu.push_back(r->cpuMillis);
        readWall.push_back(r->wallMillis);
    }
    state.counters["gains_cpu_ms"] = median(gainsCpu);
    state.counters["gains_wall_ms"] = median(gainsWall);
    state.counters["sqlite3_cpu_ms"] = median(readCpu);
    state.counters["sqlite3_wall_ms"] = median(readWall);
    state.counters["cpu_ratio"] = median(gainsCpu) / median(readCpu);
}

}  // namespace

BENCHMARK(BM_GainsEngine)->Args({10000, 50, 0})->Args({10000, 50, 1})->Args({1000000, 1000, 0})
    ->Args({1000000, 1000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GainsEngineSameHistory)->Args({10000, 50, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkHistories)->Args({10000, 50})->Args({1000000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadShareRows)->Args({10000, 50})->Args({1000000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PelltaxGainsCommand)->Args({10000, 50})->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    storedClubs().clear();
    benchmark::Shutdown();
    return 0;
}
