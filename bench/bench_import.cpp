// The import of an old club's share history: 100,000 ShrHist records in a
// Paradox table (written by the tests' fixture writer) read and written into
// our table file, against reading the same file with pxlib alone (open, and
// every record fetched). The goal: within 2 times pxlib's time.
//
//   build/bench/bench_import --benchmark_min_time=2

#include "ParadoxFixture.h"
#include "Schema.h"
#include "TestEnvironment.h"
#include "import/OldTableImport.h"
#include "import/ParadoxTable.h"

#include <QDate>
#include <QFile>

#include <benchmark/benchmark.h>
// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

namespace {

constexpr int kRows = 100000;

struct OldHistory {
    TestEnvironment env;
    QString folder;
    OldTableFile table;

    OldHistory()
    {
        folder = env.root();
        ParadoxTableContents oldTable;
        oldTable.fileName = QStringLiteral("SHRHIST.DB");
        for (const FieldDef& f : findTableDef(u"ShrHist")->fields) {
            ParadoxFieldType type = ParadoxFieldType::Number;
            switch (f.type) {
            case FieldType::Int32: type = ParadoxFieldType::Long; break;
            case FieldType::AutoInc: type = ParadoxFieldType::AutoInc; break;
            case FieldType::Text: type = ParadoxFieldType::Alpha; break;
            case FieldType::Date: type = ParadoxFieldType::Date; break;
            case FieldType::Bool: type = ParadoxFieldType::Logical; break;
            case FieldType::Memo: type = ParadoxFieldType::Memo; break;
            case FieldType::Float: break;
            }
            oldTable.fields.push_back({f.name, type, f.type == FieldType::Text ? f.size : 0});
        }
        const QDate start(2000, 1, 1);
        oldTable.rows.reserve(kRows);
        for (int i = 1; i <= kRows; ++i) {
            // Every hundredth record carries a note long enough for the blob file.
            const QVariant note = i % 100 == 0 ? QVariant(QStringLiteral("Bought after the club's meeting; broker's fee £12.50"))
                                               : QVariant();
            oldTable.rows.push_back({i % 400, start.addDays(i % 9000), i, QStringLiteral("Share number %1").arg(i % 400),
                                 100 + i % 900, 120.5 + i % 77, 1234.56 + i % 1000, QVariant(), QVariant(), QVariant(),
                                 QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("P"), note, QVariant()});
        }
        writeParadoxTable(folder, oldTable);
        table = usrFindOldTables(folder).front();
    }
};

OldHistory& oldHistory()
{
    static OldHistory history;
    return history;
}

void BM_ImportShrHist(benchmark::State& state)
{
    OldHistory& old = oldHistory();
    const QString target = old.folder + QStringLiteral("ShrHist.db");
    for (auto _ : state) {
        const OldTableReport report = usrImportOldTable(old.table, target);
        if (report.imported != kRows)
            state.SkipWithError("not every record was imported");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportShrHist)->Unit(benchmark::kMillisecond);

// The reader alone (pxlib and the conversion to typed values), without
// writing: the share of the import's time that is SQLite's.
void BM_ReaderReadsShrHist(benchmark::State& state)
{
    OldHistory& old = oldHistory();
    for (auto _ : state) {
        ParadoxTable table(old.table.dbPath);
        QVariantList values;
        for (qint64 i = 0; i < table.recordCount(); ++i)
            table.readRecord(i, values);
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReaderReadsShrHist)->Unit(benchmark::kMillisecond);

void BM_PxlibAloneReadsShrHist(benchmark::State& state)
{
    OldHistory& old = oldHistory();
    const QByteArray path = QFile::encodeName(old.table.dbPath);
    for (auto _ : state) {
        pxdoc_t* px = PX_new();
        PX_open_file(px, path.constData());
        std::vector<char> record(PX_get_recordsize(px));
        const int count = PX_get_num_records(px);
        int read = 0;
        for (int i = 0; i < count; ++i)
            read += PX_get_record(px, i, record.data()) != nullptr;
        benchmark::DoNotOptimize(read);
        PX_close(px);
        PX_delete(px);
        if (read != kRows)
            state.SkipWithError("pxlib did not read every record");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PxlibAloneReadsShrHist)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
