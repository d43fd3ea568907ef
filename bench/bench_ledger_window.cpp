// Opening the dealing ledger window on a ledger of 100,000 entries (twenty
// years of a very busy club) and applying a one-year period, against the
// same reads written by hand in plain SQLite in the same run: the entry
// count, the first and last dates, the period's income and expenditure rows
// with their columns, the summary's sums and the start balance, once for the
// period the window opens on and once for the period applied. The goal: the
// window within twice the hand-written reads.
//
//   build/bench/bench_ledger_window --benchmark_min_time=1
//
// BM_DealingWindow is the whole window (widgets, models, columns fitted);
// BM_DealingRegister the window's logic alone.

#include "ClubDatabase.h"
#include "Table.h"
#include "ledgers/LedgerRegister.h"
#include "ledgers/TfrmLedgerWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// The number of dealing entries. Like the ledger benchmark's data, their dates cycle over 7400
// days from kFirstDay, so both periods below fall inside the data.
constexpr int kEntries = 100000;
const QDate kFirstDay(2005, 4, 6);
// Handed to the register and the window as their clock, so that what they read does not depend on
// the day the benchmark runs.
const QDate kToday(2024, 6, 30);
// The period the window opens on, and the one applied.
const LedgerPeriod kOpened{QDate(2014, 4, 6), QDate(2015, 4, 5)};
// The one-year period that starts on the day after kOpened ends.
const LedgerPeriod kApplied{QDate(2015, 4, 6), QDate(2016, 4, 5)};

// Fills only the dealing ledger, in one transaction. The entry types rotate and the amounts are (i
// * 7919 % 500000) / 100.0, ranging from 0.00 to 4999.99.
struct Club {
    QTemporaryDir folder;
    std::unique_ptr<ClubDatabase> db;

    Club()
    {
        db = std::make_unique<ClubDatabase>(QStringLiteral("HOBB"), folder.filePath(QStringLiteral("Data")),
                                            folder.filePath(QStringLiteral("Struc")));
        const LedgerDef& def = ledgerDef(Ledger::Dealing);
        std::vector<const LedgerEntryType*> types;
        for (const LedgerEntryType& type : ledgerEntryTypes())
            if (type.ledger == Ledger::Dealing)
                types.push_back(&type);
        TableTransaction transaction(*db, {QString::fromLatin1(def.tableName)});
        Table table(transaction, QString::fromLatin1(def.tableName));
        for (int i = 0; i < kEntries; ++i) {
            const LedgerEntryType& type = *types[i % types.size()];
            const double amount = (i * 7919 % 500000) / 100.0;
            table.insert();
            table.setValue(def.dateField, kFirstDay.addDays(i % 7400));
            table.setValue(def.titleField, QStringLiteral("Entry %1").arg(i));
            table.setValue(def.typeField, QString::fromLatin1(type.typeCode));
            table.setValue(type.columnField, amount);
            table.setValue(def.amountField, amount);
            table.post();
        }
        transaction.commit();
    }
};

Club& club()
{
    static Club instance;
    return instance;
}

// ------------------------------------------------------------ by hand

struct Row {
    qint64 id;
    QDate date;
    QString title;
    QString type;
    double amount;
    // One value for each ledger column the query selects after the five fixed ones. nullopt marks
    // an SQL NULL, so an empty column stays distinct from 0.
    std::vector<std::optional<double>> columns;
};

// Owns one prepared statement: it prepares the SQL on construction and finalizes it on
// destruction, so every exit from a block releases it.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    sqlite3_stmt* get() const { return m_statement; }
    void bindDate(int index, const QDate& date)
    {
        const QByteArray text = date.toString(Qt::ISODate).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because text is destroyed
        // when bindDate returns.
        sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    QString text(int column) const
    {
        // The length comes from sqlite3_column_bytes rather than a terminating NUL. A NULL column
        // yields a null pointer with 0 bytes, which gives an empty string.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// Expects ?1 and ?2 to be the period's bounds. Columns 0 to 4 are id, date, title, type and
// amount, and the next columnCount columns follow from index 5. For the income query, columnCount
// 5 covers HKP_INC_SALE through HKP_INC_OTHER at indexes 5 to 9.
std::vector<Row> rowsByHand(sqlite3* db, const char* sql, int columnCount, const LedgerPeriod& period)
{
    Statement query(db, sql);
    query.bindDate(1, period.from);
    query.bindDate(2, period.to);
    std::vector<Row> rows;
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        Row row{sqlite3_column_int64(query.get(), 0), QDate::fromString(query.text(1), Qt::ISODate), query.text(2),
                query.text(3), sqlite3_column_double(query.get(), 4), {}};
        for (int c = 0; c < columnCount; ++c)
            row.columns.push_back(sqlite3_column_type(query.get(), 5 + c) == SQLITE_NULL
                                      ? std::nullopt
                                      : std::optional<double>(sqlite3_column_double(query.get(), 5 + c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

// What the window reads for one period, written by hand.
size_t readPeriodByHand(sqlite3* db, const LedgerPeriod& period)
{
    // Every result is folded into work (counts, text lengths, row counts) so that the compiler
    // cannot drop any of the reads.
    size_t work = 0;
    {
        Statement count(db, "SELECT COUNT(*) FROM HkpAcct");
        sqlite3_step(count.get());
        work += size_t(sqlite3_column_int64(count.get(), 0));
    }
    {
        // The first and last dates come from two ordered subqueries with LIMIT 1 in a single
        // statement. Each ISO date adds 10 to work.
        Statement ends(db, "SELECT (SELECT HKP_DATE FROM HkpAcct ORDER BY HKP_DATE LIMIT 1),"
                           " (SELECT HKP_DATE FROM HkpAcct ORDER BY HKP_DATE DESC LIMIT 1)");
        sqlite3_step(ends.get());
        work += size_t(ends.text(0).size() + ends.text(1).size());
    }
    // Income rows include the 'SB' type, in date order and then by id within a day.
    work += rowsByHand(db,
                       "SELECT HKP_ID, HKP_DATE, HKP_TITLE, HKP_TYPE, HKP_AMOUNT, HKP_INC_SALE, HKP_INC_DIVIDEND,"
                       " HKP_INC_INTEREST, HKP_INC_SUBSCRIPTION, HKP_INC_OTHER FROM HkpAcct"
                       " WHERE HKP_DATE BETWEEN ?1 AND ?2 AND HKP_TYPE IN ('IS','ID','II','IU','IO','SB')"
                       " ORDER BY HKP_DATE, HKP_ID",
                       5, period)
                .size();
    work += rowsByHand(db,
                       "SELECT HKP_ID, HKP_DATE, HKP_TITLE, HKP_TYPE, HKP_AMOUNT, HKP_EXP_PURCHASE,"
                       " HKP_EXP_REPAYMENT, HKP_EXP_OTHER FROM HkpAcct"
                       " WHERE HKP_DATE BETWEEN ?1 AND ?2 AND HKP_TYPE IN ('EP','ER','EO')"
                       " ORDER BY HKP_DATE, HKP_ID",
                       3, period)
                .size();
    {
        // The same three sums as the ledger benchmark's hand-written query, fixed to the dealing
        // file: the period's income, the period's expenditure, and the signed total of everything
        // before the period.
        Statement sums(db, "SELECT SUM(CASE WHEN HKP_DATE BETWEEN ?1 AND ?2 AND HKP_TYPE NOT IN ('EP','ER','EO')"
                           " THEN HKP_AMOUNT END),"
                           " SUM(CASE WHEN HKP_DATE BETWEEN ?1 AND ?2 AND HKP_TYPE IN ('EP','ER','EO')"
                           " THEN HKP_AMOUNT END),"
                           " SUM(CASE WHEN HKP_DATE < ?1 THEN CASE WHEN HKP_TYPE IN ('EP','ER','EO')"
                           " THEN -HKP_AMOUNT ELSE HKP_AMOUNT END END) FROM HkpAcct");
        sums.bindDate(1, period.from);
        sums.bindDate(2, period.to);
        sqlite3_step(sums.get());
        // Adds 1 only when the period's income sum is positive.
        work += size_t(sqlite3_column_double(sums.get(), 0) > 0);
    }
    {
        // The date of the earliest 'SB' entry. When there is no such entry, nothing is added.
        Statement start(db, "SELECT HKP_DATE FROM HkpAcct WHERE HKP_TYPE = 'SB' ORDER BY HKP_DATE LIMIT 1");
        if (sqlite3_step(start.get()) == SQLITE_ROW)
            work += size_t(start.text(0).size());
    }
    return work;
}

// One read-only connection is opened outside the loop. Each iteration reads kOpened and then
// kApplied, the same two periods the window reads.
void BM_HandWrittenReads(benchmark::State& state)
{
    Club& c = club();
    sqlite3* db = nullptr;
    sqlite3_open_v2(c.folder.filePath(QStringLiteral("Data/HkpAcct.db")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readPeriodByHand(db, kOpened));
        benchmark::DoNotOptimize(readPeriodByHand(db, kApplied));
    }
    sqlite3_close(db);
}
BENCHMARK(BM_HandWrittenReads)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ the window

void BM_DealingRegister(benchmark::State& state)
{
    Club& c = club();
    for (auto _ : state) {
        // Remembering kOpened before each construction makes every iteration open on the same
        // period, and then switch to kApplied.
        usrRememberLedgerPeriod(Ledger::Dealing, kOpened);
        LedgerRegister ledger(*c.db, Ledger::Dealing, [] { return kToday; });
        ledger.usrSetPeriod(kApplied.from, kApplied.to);
        benchmark::DoNotOptimize(ledger.rows(EntrySide::Income).size());
    }
    // Built once more, outside the timed loop, only to report how many income rows that register
    // shows.
    state.counters["rows"] = double(LedgerRegister(*c.db, Ledger::Dealing, [] { return kToday; })
                                        .rows(EntrySide::Income)
                                        .size());
}
BENCHMARK(BM_DealingRegister)->Unit(benchmark::kMillisecond);

void BM_DealingWindow(benchmark::State& state)
{
    Club& c = club();
    for (auto _ : state) {
        usrRememberLedgerPeriod(Ledger::Dealing, kOpened);
        // The window has no parent, so it is destroyed at the end of each iteration, and every
        // iteration builds its widgets and models from scratch.
        TfrmHkpDtl window(*c.db, nullptr, [] { return kToday; });
        window.ledger().usrSetPeriod(kApplied.from, kApplied.to);
        benchmark::DoNotOptimize(window.ledger().rows(EntrySide::Income).size());
    }
}
BENCHMARK(BM_DealingWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform when none is set, so the widgets can be built without a
    // display. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is created before benchmark::Initialize. Unknown options make the program exit
    // with 1 instead of running.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
