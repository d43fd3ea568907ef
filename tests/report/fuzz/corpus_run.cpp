// Runs the archive fuzz entry point without libFuzzer: over valid archives
// made here and a fixed-seed stream of mutations of them (bit flips, bytes
// set, cut short, spliced, grown), plus random bytes. Short enough for every
// test run; the libFuzzer build (fuzz_archive) is for long runs.
//
//   corpus_run [--runs N] [--seed S] [--write-seeds DIR] [FILE...]
//
// With files, runs each file once (to replay what libFuzzer found).
// --write-seeds writes the valid archives as a starting corpus.

#include "ReportArchive.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

using namespace pell::report;

namespace {

int run(const QByteArray& bytes)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

std::vector<QByteArray> seeds()
{
    ReportDocument empty;
    ReportDocument doc;
    doc.title = QStringLiteral("Unit Valuation Report – £");
    for (int p = 0; p < 3; ++p) {
        ReportPage page;
        page.orientation = p == 2 ? Orientation::Landscape : Orientation::Portrait;
        for (int i = 0; i < 6; ++i) {
            TextItem text;
            text.box = {10.0 + i, 20.0 * i, 40, 6};
            text.text = QStringLiteral("Member %1 £%2").arg(i).arg(i * 12.5);
            text.font.bold = i % 2;
            text.font.pointSize = 8 + i;
            text.alignment = i % 3 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop;
            page.items.push_back(text);
        }
        page.items.push_back(LineItem{0, 1, 2, 3, 0.25, kBlack, LineStyle::Dash});
        page.items.push_back(BoxItem{{1, 2, 3, 4}, 0.5, kBlack, 0xffeeeeeeu});
        page.items.push_back(ImageItem{{5, 5, 10, 10}, QByteArray("\x89PNG not really", 15), true});
        doc.pages.push_back(page);
    }
    const QByteArray full = encodeReportArchive(doc);
    const QByteArray bare = encodeReportArchive(empty);
    // The bodies alone too, for the body parser.
    return {full, bare, full.mid(24), bare.mid(24)};
}

QByteArray mutate(QByteArray bytes, std::mt19937& random)
{
    auto pick = [&random](qsizetype n) { return qsizetype(random() % quint64(std::max<qsizetype>(n, 1))); };
    const int changes = 1 + int(random() % 4);
    for (int c = 0; c < changes; ++c) {
        switch (random() % 6) {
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
        case 4:  // splice a piece of itself in elsewhere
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
    long runs = 20000;
    unsigned seed = 2024;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--runs") && i + 1 < argc) {
            runs = std::atol(argv[++i]);
        } else if (arg == QLatin1String("--seed") && i + 1 < argc) {
            seed = unsigned(std::atol(argv[++i]));
        } else if (arg == QLatin1String("--write-seeds") && i + 1 < argc) {
            const QString dir = QString::fromLocal8Bit(argv[++i]);
            QDir().mkpath(dir);
            int n = 0;
            for (const QByteArray& s : seeds()) {
                QFile f(QStringLiteral("%1/seed%2.raf").arg(dir).arg(++n));
                if (!f.open(QIODevice::WriteOnly) || f.write(s) != s.size())
                    return 2;
            }
            return 0;
        } else {
            files << arg;
        }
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
            QByteArray noise(qsizetype(random() % 200), Qt::Uninitialized);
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
