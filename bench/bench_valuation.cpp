// A month-end valuation of a large club, from the work tables filled to the
// committed save: ValuationSession::open (the copies into Wizshr, Wizmem and
// Wizglo, the ledger balances), usrCalcRevalue and usrCommitValues (Shares,
// Members and Globals in one transaction, the history lines, the in-memory
// Globals). The club has 5,000 members and 500 assets held, then twice as
// many of each. The goal: the time grows linearly with the club (twice the
// club, at most 2.2 times the time).
//
//   build/bench/bench_valuation --benchmark_min_time=2

#include "ClubCache.h"
#include "ClubDatabase.h"
#include "Folders.h"
#include "Globals.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "units/Valuation.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMembersPerAsset = 10;

struct Club {
    TestEnvironment env;

    explicit Club(int assets)
    {
        ClubDatabase& db = env.database();
        TableTransaction transaction(db, {QStringLiteral("Shares"), QStringLiteral("Members"), QStringLiteral("Globals"),
                                          QStringLiteral("HkpAcct")});
        Table shares(transaction, QStringLiteral("Shares"));
        for (int id = 1; id <= assets; ++id) {
            shares.insert();
            shares.setValue("SHR_ID", id);
            shares.setValue("SHR_NAME", QStringLiteral("Asset %1").arg(id, 5, 10, QLatin1Char('0')));
            shares.setValue("SHR_TOT_NUM_HELD", 100 + id % 900);
            shares.setValue("SHR_TOT_COST", 500.0 + id % 7000);
            shares.setValue("SHR_CURRENT_VALUE", 50.0 + id % 400 + 0.25);
            shares.post();
        }
        Table members(transaction, QStringLiteral("Members"));
        for (int id = 1; id <= assets * kMembersPerAsset; ++id) {
            members.insert();
            members.setValue("MEMBER_ID", id);
            members.setValue("MEM_F_NAME", QStringLiteral("First%1").arg(id));
            members.setValue("MEM_L_NAME", QStringLiteral("Member%1").arg(id, 6, 10, QLatin1Char('0')));
            members.setValue("MEM_LEFT", id % 50 == 0);
            members.setValue("MEM_TOT_UNITS_HELD", id % 50 == 0 ? 0.0 : 100.0 + id % 1000);
            members.setValue("MEM_TOT_SUBS_TO_DATE", 100.0 + id % 1200);
            members.setValue("MEM_CASH_DUE", id % 97 == 0 ? 25.0 : 0.0);
            members.post();
        }
        Table globals(transaction, QStringLiteral("Globals"));
        globals.insert();
        globals.setValue("G_UNIT_VALUE", 100.0);
        globals.setValue("G_BANK_CASH", 12345.67);
        globals.setValue("G_BROKER_CASH", 2345.5);
        globals.post();
        Table dealing(transaction, QStringLiteral("HkpAcct"));
        for (int i = 0; i < 200; ++i) {
            dealing.insert();
            dealing.setValue("HKP_DATE", QDate(2020, 1, 1).addDays(i));
            dealing.setValue("HKP_TYPE", QStringLiteral("IS"));
            dealing.setValue("HKP_AMOUNT", 100.0 + i);
            dealing.setValue("HKP_INC_SALE", 100.0 + i);
            dealing.post();
        }
        transaction.commit();
        usrReadGlobals(db);
    }
};

ClubCache<Club> g_clubs;

void BM_ValuationSaved(benchmark::State& state)
{
    const int assets = static_cast<int>(state.range(0));
    Club& club = g_clubs.sized(assets);
    ClubDatabase& db = club.env.database();
    for (auto _ : state) {
        // Every save adds its history lines; each run starts from a settings
        // file without them, as a real month end does.
        state.PauseTiming();
        QFile::remove(folders().data + QStringLiteral("Pell32.ini"));
        state.ResumeTiming();
        ValuationSession session(db);
        if (!session.open() || !session.usrCalcRevalue() || !session.usrCommitValues()) {
            state.SkipWithError("the valuation failed");
            break;
        }
        benchmark::DoNotOptimize(session.figures().unitValue);
    }
    const int64_t members = int64_t(assets) * kMembersPerAsset;
    state.SetComplexityN(members + assets);
    state.counters["members"] = static_cast<double>(members);
    state.counters["assets"] = static_cast<double>(assets);
}

BENCHMARK(BM_ValuationSaved)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
