// Reading the form files the printer library is handed: a club of 200
// members, each with 500 gains rows (100,000 lines, about 9 MB), read and
// checked field by field. The gains rows go to their members in one pass, so
// the time grows with the lines, not with members times lines; the goal is
// under a second of processor time for the large club.

#include "FormFiles.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray memberLine(int member)
{
    QStringList fields;
    for (int f = 0; f < taxprint::member::Count; ++f) {
        const bool amount = (f >= 20 && f <= 30) || (f >= 32 && f <= 42);
        fields << (f == 0 ? QStringLiteral("%1").arg(member, 3, 10, QLatin1Char('0'))
                          : amount ? QStringLiteral("1234.56") : QStringLiteral("text"));
    }
    return fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
}

QByteArray gainsLine(int member, int row)
{
    return QStringLiteral("%1\t14    03    2009\t02    11    2001\tShare %2\tOrd\t1000.00\t100.00\t0.00\t250.00\t25.00\t"
                          "0.00\r\n")
        .arg(member, 3, 10, QLatin1Char('0'))
        .arg(row)
        .toUtf8();
}

void BM_ReadFormFiles(benchmark::State& state)
{
    const int members = int(state.range(0));
    const int rowsEach = int(state.range(1));
    QByteArray memberText;
    QByteArray gainsText;
    for (int m = 1; m <= members; ++m) {
        memberText += memberLine(m);
        for (int r = 1; r <= rowsEach; ++r)
            gainsText += gainsLine(m, r);
    }
    for (auto _ : state) {
        const taxprint::FormData data = taxprint::usrParseFormFiles(memberText, gainsText);
        benchmark::DoNotOptimize(data.members.back().gains.size());
    }
    state.counters["lines"] = double(members) * rowsEach;
    state.counters["MB"] = double(memberText.size() + gainsText.size()) / (1024 * 1024);
}

}  // namespace

BENCHMARK(BM_ReadFormFiles)->Args({20, 50})->Args({200, 500})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
