// The program's run from start to end.

#include "ClubDatabase.h"
#include "DialogCommands.h"
#include "ErrorLog.h"
#include "InstanceLock.h"
#include "PellError.h"
#include "ProgramIcon.h"
#include "QtMessenger.h"
#include "TrappingApplication.h"
#include "ShellCommands.h"
#include "ShellStyle.h"
#include "SplashWindow.h"
#include "Startup.h"
#include "TfrmMain.h"
#include "Version.h"
#include "Windows.h"
#include "WindowPlacement.h"
#include "PellmarkMain.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QPointer<SplashWindow> g_splash;
bool g_starting = true;

// Failures no window handled end up here instead of ending the program.
void reportUntrapped(const QString& message)
{
    // The error box would otherwise open behind the splash.
    if (g_starting && g_splash)
        g_splash->close();
    usrReportUntrapped(message);
}

// A request to end (logout, kill) closes the main window as File > Exit
// does, so that the settings are saved and the shutdown logged.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

sigset_t endRequestSignals()
{
    sigset_t endRequests;
    sigemptyset(&endRequests);
    for (const int endSignal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&endRequests, endSignal);
    return endRequests;
}

// A request to end that comes while the program is starting is held back
// until the main window can close (closeOnSignals): ended half-way, a new
// installation or a table upgrade would be left half done, and the shutdown
// would not be logged.
void holdEndRequestsWhileStarting()
{
    const sigset_t endRequests = endRequestSignals();
    pthread_sigmask(SIG_BLOCK, &endRequests, nullptr);
}

void closeOnSignals(TfrmMain& mainWindow)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, &mainWindow, [&mainWindow] {
        char c;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        mainWindow.close();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int endSignal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(endSignal, &action, nullptr);
    // A request to end made while the program was starting, held back by
    // holdEndRequestsWhileStarting (or by a starter that had the signals
    // blocked), is acted on as soon as the main window can close.
    const sigset_t endRequests = endRequestSignals();
    pthread_sigmask(SIG_UNBLOCK, &endRequests, nullptr);
}

}  // namespace

void usrNameApplication()
{
    QApplication::setApplicationName(pell::kProductTitle);
}

int usrRunPellmark(int argc, char** argv)
{
    holdEndRequestsWhileStarting();
    TrappingApplication app(argc, argv, reportUntrapped);
    usrNameApplication();
    QApplication::setStyle(new ShellStyle);
    usrInstallProgramIcon();

    QtMessenger messenger;
    installMessenger(&messenger);

    auto* splash = new SplashWindow;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    g_splash = splash;
    splash->show();
    QApplication::processEvents();

    DataModule dataModule;
    if (usrPrepareProgram(usrProgramLocations(QCoreApplication::applicationDirPath()), dataModule)
        == PrepareResult::EndProgram) {
        delete splash;
        return 0;
    }

    TfrmMain mainWindow;
    usrWireShellCommands(mainWindow);
    usrRegisterWindows(mainWindow);

    InstanceLock lock(QStringLiteral("PellOpen"));
    const MainStartResult started = usrMainWindowStartup(dataModule.database(), lock);
    g_starting = false;
    if (started != MainStartResult::Running) {
        delete splash;
        return started == MainStartResult::SecondInstance ? 0 : 1;
    }

    usrRestoreWindowPlacement(mainWindow, "MainWindow");
    QObject::connect(&mainWindow, &TfrmMain::closing, [&mainWindow] {
        usrSaveWindowPlacement(mainWindow, "MainWindow");
        // A program on its way out does not keep its splash up.
        if (g_splash)
            g_splash->close();
        usrProgramShutdown();
    });
    closeOnSignals(mainWindow);
    mainWindow.show();
    usrOfferClubSetUp(mainWindow);
    // The splash stays up a moment after start-up so that it can be read.
    QTimer::singleShot(1500, splash, [splash] { splash->close(); });
    const int result = app.exec();
    delete g_splash.data();
    return result;
}
