// A withdrawal sale over a large club: every listed member read, the sale
// of every second member (each with units to sell) worked out, their
// figures written in one transaction and the history stored. The club has
// 10,000 members, then twice as many. The goal: the time grows linearly with
// the club (twice the members, at most 2.2 times the time). The summary is
// answered by the silent messenger, so no ledger entry is posted.
//
//   build/bench/bench_withdrawals --benchmark_min_time=2

#include "ClubCache.h"
#include "ClubDatabase.h"
#include "Globals.h"
#include "IniFile.h"
#include "SideData.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "units/WithdrawalsRegister.h"

#include <benchmark/benchmark.h>

namespace {

struct Club {
    TestEnvironment env;
    int memberCount;

    explicit Club(int members) : memberCount(members)
    {
        usrInitGlobalsTable(env.database(), QDate(2004, 3, 10));
        Table globals(env.database(), QStringLiteral("Globals"));
        globals.first();
        globals.edit();
        globals.setValue("G_UNIT_VALUE", 123.4567);
        globals.setValue("G_SELL_RATE", 1.0);
        globals.post();
        write(true);
    }

    // Every member as he was before the sale: odd ids selling 10 to 59
    // units of their holding, even ids selling none.
    void write(bool insert)
    {
        TableTransaction transaction(env.database(), {QStringLiteral("Members")});
        Table members(transaction, QStringLiteral("Members"));
        for (int id = 1; id <= memberCount; ++id) {
            if (insert) {
                members.insert();
                members.setValue("MEMBER_ID", id);
                members.setValue("MEM_F_NAME", QStringLiteral("Ann"));
                members.setValue("MEM_L_NAME", QStringLiteral("Member%1").arg(id, 6, 10, QLatin1Char('0')));
                members.setValue("MEM_DATE_JOINED", QDate(2001, 1, 1));
                members.setValue("MEM_LEFT", false);
            } else {
                members.findKey({id});
                members.edit();
            }
            members.setValue("MEM_TOT_UNITS_HELD", 100.0 + id % 1000);
            members.setValue("MEM_NUM_UNITS_TO_SELL", id % 2 ? 10.0 + id % 50 : 0.0);
            members.setValue("MEM_CASH_DUE", 0.0);
            members.post();
        }
        transaction.commit();
    }

    // The members and the settings file as they were before the last sale,
    // so that no run weighs a longer history than the first.
    void reset()
    {
        write(false);
        clubIniFile().eraseSection(QStringLiteral("WITHDRAWALS_ALLOCATED"));
        usrReadGlobals(env.database());
    }
};

ClubCache<Club> g_clubs;

void BM_AllocateWithdrawals(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    Club& club = g_clubs.sized(members);
    for (auto _ : state) {
        state.PauseTiming();
        club.reset();
        WithdrawalsRegister withdrawals(club.env.database());
        withdrawals.open();
        state.ResumeTiming();
        if (!withdrawals.usrAllocateWithdrawals()) {
            state.SkipWithError("the sale failed");
            break;
        }
    }
    state.SetComplexityN(members);
    state.counters["members"] = members;
    state.counters["sellers"] = members / 2;
}

BENCHMARK(BM_AllocateWithdrawals)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_clubs.release();
    return 0;
}
