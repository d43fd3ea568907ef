// The next session after a kill trial: the main program's own start-up
// (usrPrepareProgram, then usrMainWindowStartup, as pellmark's main calls
// them) on the club below the program folder given, then the first figures
// a treasurer would get from it: a subscription of 100 pounds at the unit
// value the session holds. Prints "<Members label> <unit value> <units>",
// each read through the session's own connections; exit status 0, or 4
// when the start was refused, 5 when the main window start-up failed.

#include "ClubDatabase.h"
#include "Globals.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "Startup.h"
#include "Table.h"
#include "units/SubsAllocation.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
class TellingMessenger final : public Messenger {
public:
    void warning(const QString& text) override { std::fprintf(stderr, "warning: %s\n", qPrintable(text)); }
    void information(const QString&) override {}
    void error(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    bool confirm(const QString&) override { return false; }
    Answer confirmOrCancel(const QString&) override { return Answer::Cancel; }
};
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString program = QString::fromLocal8Bit(argv[1]);
    TellingMessenger messenger;
    installMessenger(&messenger);
    DataModule module;
    if (usrPrepareProgram(ProgramLocations{program, program}, module) != PrepareResult::Ready)
        return 4;
    InstanceLock lock(QStringLiteral("PellOpen"));
    if (usrMainWindowStartup(module.database(), lock) != MainStartResult::Running)
        return 5;

    usrReadGlobals(module.database());
    const ClubGlobals& g = clubGlobals();
    SubsMember member;
    member.id = 1;
    member.pendingPounds = 100;
    const SubsAllocation allocation =
        usrComputeSubsAllocation({member}, usrSubsAllocationUnitValue(g.unitValue), g.buyRate, g.unitValue);
    Table members(module.database(), QStringLiteral("Members"));
    const QString label = members.first() ? members.asString("MEM_L_NAME") : QString();
    std::printf("%s %.4f %.2f\n", qPrintable(label), g.unitValue, allocation.totalUnitsIssued);
    installMessenger(nullptr);
    return 0;
}
