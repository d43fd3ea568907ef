/*
 * Drives a fuzz target's LLVMFuzzerTestOneInput from an ordinary main. runFuzzCorpus reads the
 * options and lets the target set itself up. It then does one of three things: writes the corpus's
 * seeds to a folder, replays named files, or runs every seed once followed by a stream of mutated
 * seeds and random noise. One std::mt19937 seeded from --seed makes every choice, so the same seed
 * and corpus repeat the same inputs. The target's return value is never looked at; only a crash or
 * an abort stops a run.
 */
#include "FuzzCorpusRun.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <random>

// Supplied by the fuzz target this runner is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional, as for libFuzzer: null when the target does not define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// Hands a byte array to the target; every caller drops the value returned.
int run(const QByteArray& bytes)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

// The kinds of change mutate can make; mutationsFor decides which of them are in play.
enum class Mutation { FlipBit, TellingByte, CutShort, RunOfFF, TellingWord, Splice, Drop };

// The mutations to draw from. Their order fixes which one a draw picks, so
// a seed keeps giving the inputs it always gave.
std::vector<Mutation> mutationsFor(const FuzzCorpus& corpus)
{
    std::vector<Mutation> kinds{Mutation::FlipBit, Mutation::TellingByte, Mutation::CutShort, Mutation::RunOfFF};
    if (corpus.mutateWords)
        kinds.push_back(Mutation::TellingWord);
    kinds.push_back(Mutation::Splice);
    kinds.push_back(Mutation::Drop);
    return kinds;
}

// Takes the input by value and returns the changed copy; a change the input is too short for is
// skipped or clipped, so any length, including zero, is accepted.
QByteArray mutate(QByteArray bytes, const std::vector<Mutation>& kinds, std::mt19937& random)
{
    // Draws an index below n; an n of zero or less counts as one, so pick gives 0 and never
    // divides by zero.
    auto pick = [&random](qsizetype n) { return qsizetype(random() % quint64(std::max<qsizetype>(n, 1))); };
    // Each mutated input gets one to four changes, each applied to the bytes the previous ones
    // left.
    const int changes = 1 + int(random() % 4);
    for (int c = 0; c < changes; ++c) {
        switch (kinds[random() % kinds.size()]) {
        case Mutation::FlipBit:
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] ^= char(1 << (random() % 8));
            break;
        case Mutation::TellingByte:
            if (!bytes.isEmpty()) {
                static const char values[] = {0, 1, char(0x7f), char(0x80), char(0xff)};
                bytes[pick(bytes.size())] = values[random() % sizeof values];
            }
            break;
        case Mutation::CutShort:
            // pick(size + 1) allows every length from 0 to the whole input, so the input may come
            // back uncut.
            bytes.truncate(pick(bytes.size() + 1));
            break;
        case Mutation::RunOfFF:  // huge counts and lengths
            if (bytes.size() >= 4)
                bytes.replace(pick(bytes.size() - 3), 4, QByteArray(4, char(0xff)));
            break;
        case Mutation::TellingWord:  // a small or huge value on a word: offsets, sizes, counts
            if (bytes.size() >= 8) {
                static const quint32 values[] = {0, 4, 8, 0x7fffffff, 0x80000000, 0xfffffff8};
                // Offsets are multiples of four among the first size/4 - 1 words: 12 bytes give
                // offset 0 or 4, and the four bytes written lie inside the array.
                const qsizetype at = pick(bytes.size() / 4 - 1) * 4;
                qToLittleEndian(values[random() % 6], bytes.data() + at);
            }
            break;
        case Mutation::Splice:  // a piece of itself in elsewhere
            if (!bytes.isEmpty()) {
                const qsizetype from = pick(bytes.size());
                // The piece is 1 to 16 bytes, fewer if it runs past the end, and the insert point
                // is drawn from the size before the insert.
                bytes.insert(pick(bytes.size()), bytes.mid(from, 1 + pick(16)));
            }
            break;
        case Mutation::Drop:
            if (!bytes.isEmpty())
                bytes.remove(pick(bytes.size()), 1 + pick(8));
        }
    }
    return bytes;
}

int writeSeeds(const QString& folder, const FuzzCorpus& corpus)
{
    QDir().mkpath(folder);
    int n = 0;
    for (const QByteArray& s : corpus.seeds()) {
        // Seeds are numbered from 1 in the order seeds() returns them.
        QFile f(QStringLiteral("%1/seed%2.%3").arg(folder).arg(++n).arg(corpus.seedSuffix));
        if (!f.open(QIODevice::WriteOnly) || f.write(s) != s.size())
            return 2;
    }
    return 0;
}

int replayFiles(const QStringList& files)
{
    for (const QString& name : files) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        run(f.readAll());
    }
    std::printf("%lld files run\n", static_cast<long long>(files.size()));
    return 0;
}

}  // namespace

int runFuzzCorpus(int argc, char** argv, const FuzzCorpus& corpus)
{
    long runs = corpus.defaultRuns;
    unsigned seed = corpus.defaultSeed;
    QStringList files;
    QString seedFolder;
    // An option without its value, or any other argument, is taken as a file to replay.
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
    if (LLVMFuzzerInitialize) {
        // The target sees the program's name only: the options are ours.
        int targetArgc = 1;
        // argv is passed as it stands; targetArgc of 1 leaves only the program's name in view.
        LLVMFuzzerInitialize(&targetArgc, &argv);
    }

    // --write-seeds wins over files, and either ends the program before any mutation.
    if (!seedFolder.isEmpty())
        return writeSeeds(seedFolder, corpus);
    if (!files.isEmpty())
        return replayFiles(files);

    std::mt19937 random(seed);
    const std::vector<QByteArray> inputs = corpus.seeds();
    const std::vector<Mutation> kinds = mutationsFor(corpus);
    // Every valid input runs once unchanged before the first mutation.
    for (const QByteArray& s : inputs)
        run(s);
    for (long i = 0; i < runs; ++i) {
        // Every tenth run, starting with the first, is noise: with 100 runs, runs 0, 10, ..., 90
        // are random bytes, each the low byte of a fresh draw.
        if (i % 10 == 0) {
            QByteArray noise(qsizetype(random() % quint64(corpus.noiseBytesBelow)), Qt::Uninitialized);
            for (char& b : noise)
                b = char(random());
            run(noise);
        } else {
            // The seeds stay unchanged for later draws, as mutate works on a copy.
            run(mutate(inputs[random() % inputs.size()], kinds, random));
        }
    }
    std::printf("%ld mutated inputs run without a crash\n", runs);
    return 0;
}
