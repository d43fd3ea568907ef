// The ledger summary and the account balances over a dealing ledger of
// 100,000 entries (twenty years of a busy club many times over) and an admin
// ledger of 1,000, against one hand-written aggregate query over the same
// files in the same run. The goal: each within twice the hand-written query.
//
//   build/bench/bench_ledger --benchmark_min_time=1

#include "ClubDatabase.h"
#include "Table.h"
#include "ledgers/LedgerSummary.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kDealingEntries = 100000;
constexpr int kAdminEntries = 1000;
const QDate kFirstDay(2005, 4, 6);
const QDate kPeriodFrom(2015, 4, 6);
const QDate kPeriodTo(2016, 4, 5);
const QDate kToday(2024, 6, 30);  // the last entries lie after it

// Collects every entry type that belongs to this ledger and hands them out in turn, so with count
// 100,000 each type gets about the same share of rows. All rows go through one TableTransaction
// that is committed once at the end. The amount is (i * 7919 % 500000) / 100.0, so it ranges from
// 0.00 to 4999.99. For example, i = 100 gives 791900 % 500000 = 291900, which is 2919.00. The
// largest product, 99999 * 7919, still fits in an int.
void fillLedger(ClubDatabase& db, Ledger ledger, int count)
{
    const LedgerDef& def = ledgerDef(ledger);
    std::vector<const LedgerEntryType*> types;
    for (const LedgerEntryType& type : ledgerEntryTypes())
        if (type.ledger == ledger)
            types.push_back(&type);
    TableTransaction transaction(db, {QString::fromLatin1(def.tableName)});
    Table table(transaction, QString::fromLatin1(def.tableName));
    for (int i = 0; i < count; ++i) {
        const LedgerEntryType& type = *types[i % types.size()];
        const double amount = (i * 7919 % 500000) / 100.0;
        table.insert();
        // Dates cycle through 7400 days from kFirstDay, a little over twenty years, so both the
        // summary period and kToday fall inside the data and the last entries lie after kToday.
        table.setValue(def.dateField, kFirstDay.addDays(i % 7400));
        table.setValue(def.titleField, QStringLiteral("Entry %1").arg(i));
        table.setValue(def.typeField, QString::fromLatin1(type.typeCode));
        // The amount is stored twice: once in the column that belongs to the entry's type, and
        // once in the ledger's amount field.
        table.setValue(type.columnField, amount);
        table.setValue(def.amountField, amount);
        table.post();
    }
    transaction.commit();
}

// Members are destroyed in reverse order, so the database is closed before the temporary folder
// that holds its Data and Struc files is removed.
struct Club {
    QTemporaryDir folder;
    std::unique_ptr<ClubDatabase> db;

    Club()
    {
        db = std::make_unique<ClubDatabase>(QStringLiteral("HOBB"), folder.filePath(QStringLiteral("Data")),
                                            folder.filePath(QStringLiteral("Struc")));
        fillLedger(*db, Ledger::Dealing, kDealingEntries);
        fillLedger(*db, Ledger::Admin, kAdminEntries);
    }
};

// The function-local static fills both ledgers on the first call only. That call comes before any
// timed loop, so the filling is never timed, and every benchmark in the run reads the same files.
Club& club()
{
    static Club instance;
    return instance;
}

// The baseline: the three sums written by hand against the file, prepared
// and run once per call as the summary does.
double handWrittenSummary(sqlite3* db, const char* table, const char* prefix, const char* expenditure,
                          const QDate& from, const QDate& to)
{
    // Builds three sums, with the prefix put before each field name ("HKP_" gives HKP_DATE). The
    // first is the period's entries whose type is not in the expenditure list. The second is the
    // period's expenditure entries. The third is every entry before from, with expenditure counted
    // as negative. Dates are compared as ISO text, which sorts in date order.
    const QByteArray sql = QStringLiteral(
                               "SELECT SUM(CASE WHEN %2DATE BETWEEN ?1 AND ?2 AND %2TYPE NOT IN (%3) THEN %2AMOUNT END),"
                               " SUM(CASE WHEN %2DATE BETWEEN ?1 AND ?2 AND %2TYPE IN (%3) THEN %2AMOUNT END),"
                               " SUM(CASE WHEN %2DATE < ?1 THEN CASE WHEN %2TYPE IN (%3) THEN -%2AMOUNT"
                               " ELSE %2AMOUNT END END) FROM %1")
                               .arg(QLatin1String(table), QLatin1String(prefix), QLatin1String(expenditure))
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    const QByteArray fromText = from.toString(Qt::ISODate).toUtf8();
    const QByteArray toText = to.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(statement, 1, fromText.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, toText.constData(), -1, SQLITE_TRANSIENT);
    double carried = 0;
    // The result is the first sum minus the second plus the third, which is the balance at the end
    // of the period. A SUM over no rows is NULL, and sqlite3_column_double reads NULL as 0.0. If
    // no row comes back at all, the result stays 0.
    if (sqlite3_step(statement) == SQLITE_ROW)
        carried = sqlite3_column_double(statement, 0) - sqlite3_column_double(statement, 1)
                  + sqlite3_column_double(statement, 2);
    sqlite3_finalize(statement);
    return carried;
}

sqlite3* openFile(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return db;
}

// The Table is opened once, outside the loop, so only usrCalcSummary is timed. Its counterpart is
// BM_HandWrittenDealingQuery, which uses the same period.
void BM_CalcSummary(benchmark::State& state)
{
    Club& c = club();
    Table dealing(*c.db, QStringLiteral("HkpAcct"));
    for (auto _ : state)
        benchmark::DoNotOptimize(usrCalcSummary(Ledger::Dealing, dealing, kPeriodFrom, kPeriodTo));
}
BENCHMARK(BM_CalcSummary)->Unit(benchmark::kMillisecond);

void BM_HandWrittenDealingQuery(benchmark::State& state)
{
    Club& c = club();
    // Reads the dealing ledger's file that ClubDatabase wrote under Data, opened read-only through
    // its own connection.
    sqlite3* db = openFile(c.folder.filePath(QStringLiteral("Data/HkpAcct.db")));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            handWrittenSummary(db, "HkpAcct", "HKP_", "'EP','ER','EO'", kPeriodFrom, kPeriodTo));
    sqlite3_close(db);
}
BENCHMARK(BM_HandWrittenDealingQuery)->Unit(benchmark::kMillisecond);

void BM_GetAccountBalances(benchmark::State& state)
{
    Club& c = club();
    double dealing = 0;
    double admin = 0;
    for (auto _ : state) {
        // The balances come back through the two references; their sum is kept as well, so that
        // neither result can be optimised away.
        benchmark::DoNotOptimize(appGetAccountBalances(*c.db, dealing, admin, kToday));
        benchmark::DoNotOptimize(dealing + admin);
    }
}
BENCHMARK(BM_GetAccountBalances)->Unit(benchmark::kMillisecond);

// The same two balances by hand: one query over each ledger's file.
void BM_HandWrittenBalanceQueries(benchmark::State& state)
{
    Club& c = club();
    sqlite3* dealingFile = openFile(c.folder.filePath(QStringLiteral("Data/HkpAcct.db")));
    sqlite3* adminFile = openFile(c.folder.filePath(QStringLiteral("Data/HkpAdmin.db")));
    // No entry lies before this date, so the third sum is 0. Each call then returns income minus
    // expenditure from the first entry to kToday, and the entries after kToday are left out.
    const QDate dayZero(1899, 12, 30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(handWrittenSummary(dealingFile, "HkpAcct", "HKP_", "'EP','ER','EO'", dayZero, kToday));
        // For the admin ledger, the expenditure role is taken by the codes 'PE','SE','OE' under
        // the "HKAD_" prefix.
        benchmark::DoNotOptimize(handWrittenSummary(adminFile, "HkpAdmin", "HKAD_", "'PE','SE','OE'", dayZero, kToday));
    }
    sqlite3_close(dealingFile);
    sqlite3_close(adminFile);
}
BENCHMARK(BM_HandWrittenBalanceQueries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
