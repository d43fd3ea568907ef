// Start-up time: from starting the program to its main window on screen.
//
// BM_StartPellmarkAgainstMenuWindow starts, in turn, the real pellmark on an
// installed club and a minimal Qt program whose main window has a one-item
// menu bar (startup_probe_minimal_menu), each as a new process, so that both
// pay for loading their libraries and both meet the same state of the
// machine. It reports the median of each and the ratio of the medians (a
// busy machine now and then holds a starting process back; the median is
// not moved by such outliers, the mean is). The goal is a ratio within 2.
//
// pellmark is started with SIGTERM blocked and sent SIGTERM at once: the
// request stays pending until the program's main window is up and able to
// close, and it then closes as through File > Exit. The minimal window ends
// itself as soon as it is shown.

#include "Aliases.h"
#include "Folders.h"
#include "Registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// An installed club: its aliases and data folder exist and the program has
// run before (its "NewInst" is stored), so start-up asks nothing and shows
// the frame.
void makeInstalledClub(const QTemporaryDir& home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
    qputenv("LC_ALL", "C");
    QDir().mkpath(home.path() + "/club/Data");
    folders().data = home.path() + "/club/Data/";
    usrDefineAlias(kAliasData, home.path() + "/club/Data/");
    usrDefineAlias(kAliasStructure, home.path() + "/club/Struc/");
    regWriteBool(false, reg::kNewInst);
}

// Starts the program and waits for it to end; false if it could not start
// or did not end cleanly. With askToEnd the program starts with SIGTERM
// blocked and is sent one straight away.
bool runProgram(const char* path, bool askToEnd)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (askToEnd) {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        posix_spawnattr_setsigmask(&attributes, &blocked);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    char* argv[] = {const_cast<char*>(path), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, path, nullptr, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    if (!started)
        return false;
    if (askToEnd)
        ::kill(pid, SIGTERM);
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

void BM_StartPellmarkAgainstMenuWindow(benchmark::State& state)
{
    const QTemporaryDir home;
    makeInstalledClub(home);
    using Clock = std::chrono::steady_clock;
    const auto timeOne = [](const char* path, bool askToEnd, std::vector<double>& millis) {
        const auto start = Clock::now();
        const bool clean = runProgram(path, askToEnd);
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return clean;
    };
    std::vector<double> menuWindowMillis;
    std::vector<double> pellmarkMillis;
    for (auto _ : state) {
        if (!timeOne(MINIMAL_MENU_PROBE, false, menuWindowMillis) || !timeOne(PELLMARK_PROGRAM, true, pellmarkMillis)) {
            state.SkipWithError("a program did not start and end cleanly");
            return;
        }
    }
    const double menuWindowMedian = median(menuWindowMillis);
    const double pellmarkMedian = median(pellmarkMillis);
    state.counters["menu_window_ms"] = menuWindowMedian;
    state.counters["pellmark_ms"] = pellmarkMedian;
    state.counters["ratio"] = pellmarkMedian / menuWindowMedian;
}

}  // namespace

BENCHMARK(BM_StartPellmarkAgainstMenuWindow)->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
