// A subscription allocation over a large club: the month's tax units
// credited, every member's figures and the tax percentages written in one
// transaction, and the history stored. The club has 10,000 members paying,
// then twice as many. The goal: the time grows linearly with the club (twice
// the members, at most 2.2 times the time). The summary is answered by the
// silent messenger, so no ledger entry is posted.
//
//   build/bench/bench_subs --benchmark_min_time=2

#include "ClubCache.h"
#include "ClubDatabase.h"
#include "Globals.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "clubtax/TaxState.h"
#include "units/SubscriptionsRegister.h"

#include <benchmark/benchmark.h>

namespace {

struct Club {
    TestEnvironment env;

    explicit Club(int memberCount)
    {
        ClubDatabase& db = env.database();
        TableTransaction transaction(db, {QStringLiteral("Members")});
        Table members(transaction, QStringLiteral("Members"));
        for (int id = 1; id <= memberCount; ++id) {
            members.insert();
            members.setValue("MEMBER_ID", id);
            members.setValue("MEM_F_NAME", QStringLiteral("Ann"));
            members.setValue("MEM_L_NAME", QStringLiteral("Member%1").arg(id, 6, 10, QLatin1Char('0')));
            members.setValue("MEM_DATE_JOINED", QDate(2001, 1, 1));
            members.setValue("MEM_LEFT", false);
            members.setValue("MEM_SUB_DEFAULT", 20.0 + id % 7);
            members.setValue("MEM_TOT_UNITS_HELD", 100.0 + id % 1000);
            members.setValue("MEM_TAX_UNITS", 1000.0 + id % 700);
            members.setValue("MEM_TOT_SUBS_TO_DATE", 500.0);
            members.post();
        }
        transaction.commit();
    }

    // Unit value 123.4567p, brokerage 1%, the period 2003-04 with its last
    // allocation in January 2004.
    void resetGlobals()
    {
        Table globals(env.database(), QStringLiteral("Globals"));
        if (globals.first())
            globals.edit();
        else
            globals.insert();
        globals.setValue("G_UNIT_VALUE", 123.4567);
        globals.setValue("G_BUY_RATE", 1.0);
        globals.setValue("G_TAX_YEAR_START", QDate(2003, 4, 6));
        globals.setValue("G_TAX_YEAR_END", QDate(2004, 4, 5));
        globals.setValue("G_ALLOC_MONTH_LAST", 1);
        globals.setValue("G_ALLOC_YEAR_LAST", 2004);
        globals.post();
        usrReadGlobals(env.database());
    }
};

ClubCache<Club> g_clubs;

void BM_AllocateSubs(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    Club& club = g_clubs.sized(members);
    usrSetTaxClock([] { return QDate(2004, 3, 10); });
    for (auto _ : state) {
        state.PauseTiming();
        club.resetGlobals();
        SubscriptionsRegister subs(club.env.database());
        subs.open();  // every member pending his regular subscription again
        state.ResumeTiming();
        if (!subs.allocate()) {
            state.SkipWithError("the allocation failed");
            break;
        }
    }
    usrSetTaxClock({});
    state.SetComplexityN(members);
    state.counters["members"] = members;
}

BENCHMARK(BM_AllocateSubs)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
