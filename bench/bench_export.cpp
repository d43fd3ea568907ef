// File > "Data Export" of 100,000 share transactions (words for the codes,
// ratios and the UK flag read from the settings file, dates and fixed
// decimals) set against the sqlite3 tool writing the same table as CSV.
// The goal: the export within 3 times the tool's time.

#include "ClubDatabase.h"
#include "SideData.h"
#include "Sqlite.h"
#include "TestEnvironment.h"
#include "utilities/ExportSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTransactions = 100000;

// A club with 100,000 transactions over 200 shares: mostly purchases and
// sales, one in ten a dividend, one in fifty a reorganisation.
struct ExportClub {
    TestEnvironment env;
    QString historyPath;
    ExportClub()
    {
        auto db = env.database().connection(*findTableDef(u"ShrHist"));
        historyPath = env.database().tableFilePath(*findTableDef(u"ShrHist"));
        db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO ShrHist (SHH_UNIQUE_ID, SHH_SHARE_ID, SHH_TRANS_DATE, SHH_SHR_NAME, SHH_TRANS_TYPE, "
            "SHH_NUM_BOUGHT, SHH_SHARE_COST, SHH_TOT_COST, SHH_NUM_SOLD, SHH_SALE_AMOUNT, SHH_DIVIDEND_AMOUNT) "
            "SELECT i, i % 200, date('2000-01-01', '+' || (i % 9000) || ' days'), 'Holding number ' || (i % 200), "
            "CASE WHEN i % 50 = 0 THEN 'C' WHEN i % 10 = 0 THEN 'D' WHEN i % 2 = 0 THEN 'S' ELSE 'P' END, "
            "i % 1000, 123.45, 1234.5, i % 700, 987.65, 12.34 FROM n")
                     .arg(kTransactions));
        IniFile ini = clubIniFile();
        ini.replaceSection(QStringLiteral("RATIO_MUL"), {{QStringLiteral("SHRHIST_50"), QStringLiteral("2")}});
        ini.replaceSection(QStringLiteral("TAX_DIVIDENDS"), {{QStringLiteral("SHRHIST_10"), QStringLiteral("1")}});
        env.database().closeConnections();
    }
};

ExportClub& club()
{
    static ExportClub c;
    return c;
}

void BM_ExportTransactions(benchmark::State& state)
{
    ExportClub& c = club();
    ExportOptions options;
    options.list = ExportList::AssetTransactions;
    const QString target = c.env.root() + QStringLiteral("export.csv");
    for (auto _ : state) {
        usrWriteExportFile(target, usrBuildExportLines(c.env.database(), options));
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
BENCHMARK(BM_ExportTransactions)->Unit(benchmark::kMillisecond);

void BM_Sqlite3ToolCsv(benchmark::State& state)
{
    ExportClub& c = club();
    const QString target = c.env.root() + QStringLiteral("tool.csv");
    for (auto _ : state) {
        QProcess tool;
        tool.setStandardOutputFile(target);
        tool.start(QStringLiteral("sqlite3"),
                   {QStringLiteral("-csv"), QStringLiteral("-header"), c.historyPath,
                    QStringLiteral("SELECT * FROM ShrHist ORDER BY SHH_TRANS_DATE")});
        if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
            state.SkipWithError("sqlite3 failed");
    }
    state.SetItemsProcessed(state.iterations() * kTransactions);
}
BENCHMARK(BM_Sqlite3ToolCsv)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
