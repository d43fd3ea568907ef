// pelltax: the investment club's UK tax utility.
//
// The capital gains command ("pelltax --gains 2019-20") and the members'
// shares ("pelltax --apportion 2019-20") are run here, by a program that
// links no window library: a script asking for a year's figures waits for
// the work, not for the loader to map Qt's GUI and its dozens of libraries.
// Everything else is the windowed program, which lives in
// libpelltax_windows.so beside this one and is loaded from there.

#include "ApportionHeadless.h"
#include "GainsHeadless.h"

#include <QCoreApplication>
#include <QTextStream>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

using HeadlessCommand = int (*)(const QStringList&, const QString&, QTextStream&, QTextStream&);

int runHeadlessCommand(int argc, char** argv, HeadlessCommand command)
{
    QCoreApplication app(argc, argv);
    // The name the windowed program gives itself, so both find the same folders.
    QCoreApplication::setApplicationName(QStringLiteral("Pellmark"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), out, err);
}

// The windows are loaded from this program's own folder only, by full path,
// never from a library search path.
int runWindows(int argc, char** argv)
{
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
        std::fprintf(stderr, "pelltax: cannot find its own folder: %s\n", failed.message().c_str());
        return 1;
    }
    const std::string path = (self.parent_path() / "libpelltax_windows.so").string();
    void* windows = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Run = int (*)(int, char**);
    const auto run = windows ? reinterpret_cast<Run>(dlsym(windows, "pelltaxRunWindows")) : nullptr;
    if (!run) {
        const char* why = dlerror();
        std::fprintf(stderr, "pelltax: cannot load its windows from %s: %s\n", path.c_str(), why ? why : "");
        return 1;
    }
    return run(argc, argv);
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (usrIsGainsCommand(arguments))
        return runHeadlessCommand(argc, argv, usrRunGainsHeadless);
    if (usrIsApportionCommand(arguments))
        return runHeadlessCommand(argc, argv, usrRunApportionHeadless);
    return runWindows(argc, argv);
}
