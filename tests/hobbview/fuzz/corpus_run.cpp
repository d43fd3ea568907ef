// Runs the saved-report fuzz entry point without libFuzzer: over sample
// reports in every header layout, plain and compressed, their bare pages,
// and a fixed-seed stream of mutations of them (bit flips, telling bytes,
// cut short, spliced, grown), plus random bytes. Short enough for every
// test run; the libFuzzer build (fuzz_qrp) is for long runs.
//
//   fuzz_qrp_corpus [--runs N] [--seed S] [--write-seeds DIR] [FILE...]
//
// With files, runs each file once (to replay what libFuzzer found).
// --write-seeds writes the samples as a starting corpus.

#include "SampleReport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int run(const QByteArray& bytes)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

std::vector<QByteArray> seeds()
{
    std::vector<QByteArray> list;
    for (int header : {124, 120, 96, 128})
        for (bool compressed : {false, true})
            list.push_back(hobbtest::sampleReport(header == 128 ? 3 : 1, header, compressed));
    list.push_back(hobbtest::sampleReportPage(1, 1));
    return list;
}

QByteArray mutate(QByteArray bytes, std::mt19937& random)
{
    auto pick = [&random](qsizetype n) { return qsizetype(random() % quint64(std::max<qsizetype>(n, 1))); };
    const int changes = 1 + int(random() % 4);
    for (int c = 0; c < changes; ++c) {
        switch (random() % 7) {
        case 0:  // flip a bit
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] ^= char(1 << (random() % 8));
            break;
        case 1:  // set a byte to a telling value
            if (!bytes.isEmpty()) {
                static const char values[] = {0, 1, char(0x7f), char(0x80), char(0xff)};
                bytes[pick(bytes.size())] = values[random() % sizeof values];
            }
            break;
        case 2:  // cut short
            bytes.truncate(pick(bytes.size() + 1));
            break;
        case 3:  // a run of 0xff: huge counts and lengths
            if (bytes.size() >= 4)
                bytes.replace(pick(bytes.size() - 3), 4, QByteArray(4, char(0xff)));
            break;
        case 4:  // a small or huge 32-bit value on a word: offsets, sizes, counts
            if (bytes.size() >= 8) {
                static const quint32 values[] = {0, 4, 8, 0x7fffffff, 0x80000000, 0xfffffff8};
                const qsizetype at = pick(bytes.size() / 4 - 1) * 4;
                qToLittleEndian(values[random() % 6], bytes.data() + at);
            }
            break;
        case 5:  // splice a piece of itself in elsewhere
            if (!bytes.isEmpty()) {
                const qsizetype from = pick(bytes.size());
                bytes.insert(pick(bytes.size()), bytes.mid(from, 1 + pick(16)));
            }
            break;
        default:  // drop a piece
            if (!bytes.isEmpty())
                bytes.remove(pick(bytes.size()), 1 + pick(8));
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    long runs = 2000;
    unsigned seed = 2027;
    QStringList files;
    QString seedFolder;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--runs") && i + 1 < argc)
            runs = std::atol(argv[++i]);
        else if (arg == QLatin1String("--seed") && i + 1 < argc)
            seed = unsigned(std::atol(argv[++i]));
        else if (arg == QLatin1String("--write-seeds") && i + 1 < argc)
            seedFolder = QString::fromLocal8Bit(argv[++i]);
        else
            files << arg;
    }
    int appArgc = 1;
    LLVMFuzzerInitialize(&appArgc, &argv);

    if (!seedFolder.isEmpty()) {
        QDir().mkpath(seedFolder);
        int n = 0;
        for (const QByteArray& s : seeds()) {
            QFile f(QStringLiteral("%1/seed%2.qrp").arg(seedFolder).arg(++n));
            if (!f.open(QIODevice::WriteOnly) || f.write(s) != s.size())
                return 2;
        }
        return 0;
    }
    if (!files.isEmpty()) {
        for (const QString& name : files) {
            QFile f(name);
            if (!f.open(QIODevice::ReadOnly))
                return 2;
            run(f.readAll());
        }
        std::printf("%lld files run\n", static_cast<long long>(files.size()));
        return 0;
    }

    std::mt19937 random(seed);
    const std::vector<QByteArray> corpus = seeds();
    for (const QByteArray& s : corpus)
        run(s);
    for (long i = 0; i < runs; ++i) {
        if (i % 10 == 0) {
            QByteArray noise(qsizetype(random() % 300), Qt::Uninitialized);
            for (char& b : noise)
                b = char(random());
            run(noise);
        } else {
            run(mutate(corpus[random() % corpus.size()], random));
        }
    }
    std::printf("%ld mutated inputs run without a crash\n", runs);
    return 0;
}
