// The Debug menu's "Update All Shares" (usrUpdateSharesAfterImport) over a
// club of 1,000 shares, with 50 and then 100 transactions each: every share's
// status and every sale's cost and profit worked out again from the history.
// Each run starts from sale rows without their figures, as after an import,
// so that every sale is written. The goal: the time grows linearly with the
// number of transactions (twice the rows, at most 2.2 times the time).
//
//   build/bench/bench_assets --benchmark_min_time=1

#include "ClubCache.h"
#include "ClubDatabase.h"
#include "Schema.h"
#include "Sqlite.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "portfolio/ShareStatus.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kShares = 1000;
const QDate kFirstDay(1995, 4, 6);

// One share's life: buying, dividends, selling part and buying again.
void fillHistory(Table& history, int shareId, const QString& name, int rows)
{
    for (int i = 0; i < rows; ++i) {
        history.insert();
        history.setValue("SHH_SHARE_ID", shareId);
        history.setValue("SHH_SHR_NAME", name);
        history.setValue("SHH_TRANS_DATE", kFirstDay.addDays(i * 30 + shareId % 30));
        switch (i % 4) {
        case 0:
        case 3:
            history.setValue("SHH_TRANS_TYPE", QStringLiteral("P"));
            history.setValue("SHH_NUM_BOUGHT", 100 + (i * 37 + shareId) % 400);
            history.setValue("SHH_SHARE_COST", 120.5);
            history.setValue("SHH_TOT_COST", 150.0 + (i * 7919 + shareId) % 50000 / 100.0);
            break;
        case 1:
            history.setValue("SHH_TRANS_TYPE", QStringLiteral("D"));
            history.setValue("SHH_DIVIDEND_AMOUNT", 12.34);
            history.setValue("SHH_DIV_TAX_CREDIT", 1.37);
            break;
        default:
            history.setValue("SHH_TRANS_TYPE", QStringLiteral("S"));
            history.setValue("SHH_NUM_SOLD", 60 + (i * 13 + shareId) % 90);
            history.setValue("SHH_SALE_SHARE_PRICE", 131.25);
            history.setValue("SHH_SALE_AMOUNT", 90.0 + (i * 104729 + shareId) % 30000 / 100.0);
            break;
        }
        history.post();
    }
}

struct Club {
    TestEnvironment env;

    explicit Club(int rowsPerShare)
    {
        ClubDatabase& db = env.database();
        TableTransaction transaction(db, {QStringLiteral("Shares"), QStringLiteral("ShrHist")});
        Table shares(transaction, QStringLiteral("Shares"));
        Table history(transaction, QStringLiteral("ShrHist"));
        for (int id = 1; id <= kShares; ++id) {
            const QString name = QStringLiteral("Share %1").arg(id, 4, 10, QLatin1Char('0'));
            shares.insert();
            shares.setValue("SHR_ID", id);
            shares.setValue("SHR_NAME", name);
            shares.setValue("SHR_CURRENT_VALUE", 100.0 + id % 250);
            shares.post();
            fillHistory(history, id, name, rowsPerShare);
        }
        transaction.commit();
    }

    // Sale rows as an import leaves them: no cost or profit yet.
    void clearSaleFigures()
    {
        env.database()
            .connection(*findTableDef(QStringLiteral("ShrHist")))
            ->exec(QStringLiteral("UPDATE ShrHist SET SHH_SALE_AV_COST = NULL, SHH_SALE_TOT_COST = NULL, "
                                  "SHH_PROFIT_AT_TIME = NULL"));
    }
};

ClubCache<Club> g_clubs;

void BM_UpdateAllShares(benchmark::State& state)
{
    const int rowsPerShare = static_cast<int>(state.range(0));
    Club& club = g_clubs.sized(rowsPerShare);
    for (auto _ : state) {
        state.PauseTiming();
        club.clearSaleFigures();
        state.ResumeTiming();
        usrUpdateSharesAfterImport(club.env.database());
    }
    const int64_t transactions = int64_t(kShares) * rowsPerShare;
    state.SetComplexityN(transactions);
    state.counters["transactions"] = static_cast<double>(transactions);
    state.counters["per_transaction"] =
        benchmark::Counter(static_cast<double>(transactions), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

BENCHMARK(BM_UpdateAllShares)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
