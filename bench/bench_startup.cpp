// Start-up time: from a new process to pellmark's main window on screen,
// against a minimal Qt program that shows an empty main window, in the same
// run. Each iteration forks a fresh process, so nothing is shared between
// runs but what the operating system caches.

#include "Aliases.h"
#include "Folders.h"
#include "PellmarkMain.h"

#include <QDir>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

char g_name[] = "pellmark";
char* g_argv[] = {g_name, nullptr};

template <typename Child>
void timeChild(benchmark::State& state, Child child)
{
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

void BM_MinimalQtMainWindow(benchmark::State& state)
{
    timeChild(state, [] {
        int argc = 1;
        QApplication app(argc, g_argv);
        QMainWindow window;
        window.resize(800, 600);
        window.show();
        QTimer::singleShot(0, &window, [] { QCoreApplication::exit(0); });
        return app.exec();
    });
}

// The same empty window with a one-item menu: the least a window with any
// text on it pays, since the first text loads the font database.
void BM_MinimalQtMainWindowWithMenu(benchmark::State& state)
{
    timeChild(state, [] {
        int argc = 1;
        QApplication app(argc, g_argv);
        QMainWindow window;
        window.resize(800, 600);
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        window.show();
        QTimer::singleShot(0, &window, [] { QCoreApplication::exit(0); });
        return app.exec();
    });
}

void BM_PellmarkStartup(benchmark::State& state)
{
    // An installed club: its aliases and data folder exist, so start-up asks
    // nothing and shows the frame.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("LC_ALL", "C");
    QDir().mkpath(home.path() + "/club/Data");
    folders().data = home.path() + "/club/Data/";
    usrDefineAlias(kAliasData, home.path() + "/club/Data/");
    usrDefineAlias(kAliasStructure, home.path() + "/club/Struc/");
    timeChild(state, [] {
        int argc = 1;
        return usrRunPellmark(argc, g_argv, true);
    });
}

}  // namespace

BENCHMARK(BM_MinimalQtMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MinimalQtMainWindowWithMenu)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PellmarkStartup)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
