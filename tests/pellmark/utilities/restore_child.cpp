// The program a kill trial kills: restores the zip given on the command line
// into the club below the program folder given, answering Yes to every
// question. It says "ready" just before the restore begins. Given a third
// argument N, it kills itself once the swap is committed and N tables have
// been renamed into place (0: at the commit itself).

#include "ClubDatabase.h"
#include "Folders.h"
#include "Messenger.h"
#include "utilities/BackupSession.h"
#include "utilities/RestoreSwap.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
class YesMessenger final : public Messenger {
public:
    void warning(const QString&) override {}
    void information(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    Answer confirmOrCancel(const QString&) override { return Answer::Yes; }
};
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    if (argc == 4) {
        const int killAt = std::atoi(argv[3]);
        RestoreSwap::setStepHook([killAt](int renamesDone) {
            if (renamesDone == killAt)
                std::raise(SIGKILL);
        });
    }
    const QString program = usrAddSlash(QString::fromLocal8Bit(argv[1]));
    Folders& f = folders();
    f.program = program;
    f.data = program + QStringLiteral("Data/");
    f.structure = program + QStringLiteral("Struc/");
    f.reports = program + QStringLiteral("Reports/");
    f.backup = program + QStringLiteral("Backup/");
    ClubDatabase database(QStringLiteral("HOBB"), f.data, f.structure);
    setHobb(&database);
    YesMessenger messenger;
    installMessenger(&messenger);
    BackupSession session(database, BackupMode::Restore);
    session.setTaxUtilityProbe([] { return false; });
    if (!session.open())
        return 3;
    session.setChosenFile(QString::fromLocal8Bit(argv[2]));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    session.run();
    installMessenger(nullptr);
    return session.failed() ? 1 : 0;
}
