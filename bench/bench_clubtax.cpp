// The club tax bookkeeping over a large club: crediting a subscription
// allocation's months into every member's tax units
// (usrTaxUpdateMemberMonthUnits), and an automatic new tax year (the
// apportionment auto-save, then Members and Globals reset in one
// transaction). The club has 10,000 members, then twice as many. The goal:
// the time grows linearly with the club (twice the members, at most 2.2
// times the time).
//
//   build/bench/bench_clubtax --benchmark_min_time=2

#include "ClubCache.h"
#include "ClubDatabase.h"
#include "Globals.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "clubtax/TaxUnits.h"
#include "clubtax/TaxYear.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Club {
    TestEnvironment env;

    explicit Club(int memberCount)
    {
        ClubDatabase& db = env.database();
        TableTransaction transaction(db, {QStringLiteral("Members")});
        Table members(transaction, QStringLiteral("Members"));
        for (int id = 1; id <= memberCount; ++id) {
            const bool left = id % 50 == 0;
            members.insert();
            members.setValue("MEMBER_ID", id);
            members.setValue("MEM_L_NAME", QStringLiteral("Member%1").arg(id, 6, 10, QLatin1Char('0')));
            members.setValue("MEM_DATE_JOINED", QDate(2001, 1, 1).addDays(id % 1500));
            members.setValue("MEM_LEFT", left);
            members.setValue("MEM_TOT_UNITS_HELD", left ? 0.0 : 100.0 + id % 1000 + 0.25);
            members.setValue("MEM_TAX_UNITS", 1000.0 + id % 700);
            members.post();
        }
        transaction.commit();
    }

    // The period 2003-04 with its last allocation in the month given.
    void resetTaxState(int allocMonth, int allocYear)
    {
        Table globals(env.database(), QStringLiteral("Globals"));
        if (globals.first())
            globals.edit();
        else
            globals.insert();
        globals.setValue("G_TAX_YEAR_START", QDate(2003, 4, 6));
        globals.setValue("G_TAX_YEAR_END", QDate(2004, 4, 5));
        globals.setValue("G_ALLOC_MONTH_LAST", allocMonth);
        globals.setValue("G_ALLOC_YEAR_LAST", allocYear);
        globals.post();
        usrReadGlobals(env.database());
    }
};

ClubCache<Club> g_clubs;

void BM_TaxUpdateMemberMonthUnits(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    Club& club = g_clubs.sized(members);
    for (auto _ : state) {
        state.PauseTiming();
        club.resetTaxState(1, 2004);
        state.ResumeTiming();
        usrTaxUpdateMemberMonthUnits(club.env.database(), 3, 2004);
    }
    state.SetComplexityN(members);
    state.counters["members"] = members;
}

void BM_TaxStartNewYear(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    Club& club = g_clubs.sized(members);
    for (auto _ : state) {
        state.PauseTiming();
        club.resetTaxState(3, 2004);
        state.ResumeTiming();
        if (!usrTaxStartNewYear(club.env.database(), true)) {
            state.SkipWithError("the new tax year failed");
            break;
        }
    }
    state.SetComplexityN(members);
    state.counters["members"] = members;
}

BENCHMARK(BM_TaxUpdateMemberMonthUnits)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_TaxStartNewYear)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
