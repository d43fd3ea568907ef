// Start-up time: from starting the program to its main window on screen.
//
// BM_StartPellmarkAgainstMinimal starts, in turn, pellmark (its own start-up
// code, ended once the frame is shown), a minimal Qt program that shows an
// empty main window, and the same window with a one-item menu bar. Each is
// a new process, so loading the libraries counts for all; taking turns, all
// meet the same state of the machine. It reports the median of each and the
// ratios of the medians (a desktop's scheduler now and then holds a starting
// process back for a few milliseconds; the median is not moved by such
// outliers, the mean is). The menu-bar reference shows what text itself
// costs: the first text any program draws loads the font configuration,
// which the empty window pays only as it ends.
//
// The forked variants (a fork of this program, libraries already loaded)
// isolate what pellmark itself adds: the empty window, the window with a
// one-item menu, and pellmark.

#include "Aliases.h"
#include "Folders.h"
#include "PellmarkMain.h"
#include "probes/MinimalWindow.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

char g_name[] = "pellmark";
char* g_argv[] = {g_name, nullptr};

// An installed club: its aliases and data folder exist, so start-up asks
// nothing and shows the frame.
QTemporaryDir& installedClub()
{
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
        qputenv("LC_ALL", "C");
        QDir().mkpath(home.path() + "/club/Data");
        folders().data = home.path() + "/club/Data/";
        usrDefineAlias(kAliasData, home.path() + "/club/Data/");
        usrDefineAlias(kAliasStructure, home.path() + "/club/Struc/");
        return true;
    }();
    (void)ready;
    return home;
}

// Starts the program and waits for it to end; false if it could not start
// or did not end cleanly.
bool runProgram(const char* path)
{
    char* argv[] = {const_cast<char*>(path), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Child>
void timeChild(benchmark::State& state, Child child)
{
    installedClub();
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(child());
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the child did not start cleanly");
    }
}

void BM_StartPellmarkAgainstMinimal(benchmark::State& state)
{
    installedClub();
    using Clock = std::chrono::steady_clock;
    const auto timeOne = [](const char* path, std::vector<double>& times) {
        const auto start = Clock::now();
        const bool clean = runProgram(path);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return clean;
    };
    std::vector<double> minimal;
    std::vector<double> withMenu;
    std::vector<double> pellmark;
    for (auto _ : state) {
        if (!timeOne(MINIMAL_PROBE, minimal) || !timeOne(MINIMAL_MENU_PROBE, withMenu)
            || !timeOne(PELLMARK_PROBE, pellmark)) {
            state.SkipWithError("a program did not start cleanly");
            return;
        }
    }
    const double minimalMedian = median(minimal);
    const double withMenuMedian = median(withMenu);
    const double pellmarkMedian = median(pellmark);
    state.counters["minimal_ms"] = minimalMedian;
    state.counters["menu_ms"] = withMenuMedian;
    state.counters["pellmark_ms"] = pellmarkMedian;
    state.counters["ratio"] = pellmarkMedian / minimalMedian;
    state.counters["ratio_to_menu"] = pellmarkMedian / withMenuMedian;
}

void BM_ForkedMinimalMainWindow(benchmark::State& state)
{
    timeChild(state, [] {
        int argc = 1;
        return runMinimalWindow(argc, g_argv, false);
    });
}

void BM_ForkedMinimalMainWindowWithMenu(benchmark::State& state)
{
    timeChild(state, [] {
        int argc = 1;
        return runMinimalWindow(argc, g_argv, true);
    });
}

void BM_ForkedPellmark(benchmark::State& state)
{
    timeChild(state, [] {
        int argc = 1;
        return usrRunPellmark(argc, g_argv, true);
    });
}

}  // namespace

BENCHMARK(BM_StartPellmarkAgainstMinimal)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_ForkedMinimalMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ForkedMinimalMainWindowWithMenu)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ForkedPellmark)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
