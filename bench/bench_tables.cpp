// The table layer against plain SQLite on the same file: walking 100,000
// share transactions in key order, and picking them out share by share.
// The layer should cost no more than twice what the bare library costs.

#include "ClubDatabase.h"
#include "Table.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Together these give the 100,000 rows each layer walk checks its count against.
constexpr int kShares = 1000;
constexpr int kPerShare = 100;

struct Club {
    QTemporaryDir dir;
    std::unique_ptr<ClubDatabase> db;
    QString historyPath;

    Club()
    {
        // The table is created through the layer, so the raw side reads the same file and schema
        // the layer uses.
        db = std::make_unique<ClubDatabase>(QStringLiteral("HOBB"), dir.path() + "/Data", dir.path() + "/Struc");
        const TableDef* def = findTableDef(u"ShrHist");
        db->ensureTable(*def);
        historyPath = db->tableFilePath(*def);
        // The rows are written straight through SQLite in a single transaction, with one prepared
        // insert reused for every row.
        sqlite3* raw = nullptr;
        sqlite3_open(historyPath.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO ShrHist (SHH_SHARE_ID, SHH_TRANS_DATE, SHH_SHR_NAME, SHH_NUM_BOUGHT, "
                           "SHH_TOT_COST, SHH_TRANS_TYPE) VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr);
        const QDate start(1990, 1, 1);
        // Interleaved as a club would enter them: by date, across shares.
        for (int t = 0; t < kPerShare; ++t) {
            for (int s = 1; s <= kShares; ++s) {
                // Share s in round t is dated t*30 + s%29 days after 1 January 1990; t=2, s=30
                // gives 61 days, 1990-03-03.
                const QByteArray date = start.addDays(t * 30 + s % 29).toString(Qt::ISODate).toLatin1();
                const QByteArray name = QStringLiteral("Share %1 plc").arg(s).toUtf8();
                sqlite3_bind_int(insert, 1, s);
                // TRANSIENT makes SQLite copy the text, since date and name are destroyed at the
                // end of each pass; the constant "P" can be bound STATIC.
                sqlite3_bind_text(insert, 2, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 3, name.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(insert, 4, 100 + t);
                sqlite3_bind_double(insert, 5, 1234.56 + t);
                sqlite3_bind_text(insert, 6, "P", -1, SQLITE_STATIC);
                sqlite3_step(insert);
                // The reset lets the same statement run again; the next pass overwrites every
                // binding.
                sqlite3_reset(insert);
            }
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
};

Club& club()
{
    // Built once, on the first benchmark's first call, which comes before its timed loop; all four
    // benchmarks share it.
    static Club instance;
    return instance;
}

// What both sides read of each row: the share, the date, the type and the cost.
struct Totals {
    double cost = 0;
    qint64 shares = 0;
    // Both sides decode the date and type text into QString, so the character count costs each
    // side the same work.
    qint64 dateChars = 0;
    qint64 rows = 0;
};

void readLayer(Table& t, Totals& totals)
{
    // Field indexes are looked up once, outside the row loop.
    const int share = t.fieldIndex("SHH_SHARE_ID");
    const int date = t.fieldIndex("SHH_TRANS_DATE");
    const int type = t.fieldIndex("SHH_TRANS_TYPE");
    const int cost = t.fieldIndex("SHH_TOT_COST");
    // first() returns false on an empty table or filter, so the loop reads nothing.
    for (bool ok = t.first(); ok; ok = t.next()) {
        totals.shares += t.intAt(share);
        totals.dateChars += t.textAt(date).size() + t.textAt(type).size();
        totals.cost += t.floatAt(cost);
        ++totals.rows;
    }
}

void readRaw(sqlite3_stmt* stmt, Totals& totals)
{
    // Columns as the layer selects them: rowid first, then the fields in order.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        totals.shares += sqlite3_column_int64(stmt, 1);
        const auto* d = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        // The indexes must follow the table's column order, shifted by one for the leading rowid.
        const auto* ty = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 15));
        totals.dateChars += QString::fromUtf8(d, sqlite3_column_bytes(stmt, 2)).size()
                            + QString::fromUtf8(ty, sqlite3_column_bytes(stmt, 15)).size();
        totals.cost += sqlite3_column_double(stmt, 7);
        ++totals.rows;
    }
    // Resetting leaves the statement ready for the next pass while keeping its binding.
    sqlite3_reset(stmt);
}

void BM_LayerWalkKeyOrder(benchmark::State& state)
{
    Table history(*club().db, QStringLiteral("ShrHist"));
    for (auto _ : state) {
        Totals totals;
        readLayer(history, totals);
        benchmark::DoNotOptimize(totals);
        // Only the layer side checks the row count; the raw side trusts its query.
        if (totals.rows != kShares * kPerShare)
            state.SkipWithError("wrong row count");
    }
}

void BM_SqliteWalkKeyOrder(benchmark::State& state)
{
    sqlite3* raw = nullptr;
    sqlite3_open(club().historyPath.toUtf8().constData(), &raw);
    sqlite3_stmt* stmt = nullptr;
    // The raw query sorts the rows itself; the layer's walk is in key order.
    sqlite3_prepare_v2(raw, "SELECT rowid, * FROM ShrHist ORDER BY SHH_SHARE_ID, SHH_TRANS_DATE, SHH_UNIQUE_ID", -1,
                       &stmt, nullptr);
    for (auto _ : state) {
        Totals totals;
        readRaw(stmt, totals);
        benchmark::DoNotOptimize(totals);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

void BM_LayerFilterByShare(benchmark::State& state)
{
    Table history(*club().db, QStringLiteral("ShrHist"));
    for (auto _ : state) {
        Totals totals;
        for (int s = 1; s <= kShares; ++s) {
            // Each new filter is read from its first row, and the totals add up over all 1000
            // shares.
            history.setFilter(Field("SHH_SHARE_ID") == s);
            readLayer(history, totals);
        }
        benchmark::DoNotOptimize(totals);
        if (totals.rows != kShares * kPerShare)
            state.SkipWithError("wrong row count");
    }
}

void BM_SqliteFilterByShare(benchmark::State& state)
{
    sqlite3* raw = nullptr;
    sqlite3_open(club().historyPath.toUtf8().constData(), &raw);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT rowid, * FROM ShrHist WHERE SHH_SHARE_ID = ? "
                       "ORDER BY SHH_SHARE_ID, SHH_TRANS_DATE, SHH_UNIQUE_ID",
                       -1, &stmt, nullptr);
    for (auto _ : state) {
        Totals totals;
        for (int s = 1; s <= kShares; ++s) {
            // Rebinding is enough between shares because readRaw has reset the statement.
            sqlite3_bind_int(stmt, 1, s);
            readRaw(stmt, totals);
        }
        benchmark::DoNotOptimize(totals);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

}  // namespace

BENCHMARK(BM_LayerWalkKeyOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteWalkKeyOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerFilterByShare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteFilterByShare)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
