// Runs the archive fuzz entry point without libFuzzer (see FuzzCorpusRun.h
// for the options): over valid archives made here, whole and as bare
// bodies, their mutations and random bytes. The libFuzzer build
// (fuzz_archive) is for long runs.

#include "FuzzCorpusRun.h"
#include "ReportArchive.h"

using namespace pell::report;

namespace {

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

}  // namespace

int main(int argc, char** argv)
{
    return runFuzzCorpus(argc, argv,
                         {.seedSuffix = QStringLiteral("raf"),
                          .defaultRuns = 20000,
                          .defaultSeed = 2024,
                          .noiseBytesBelow = 200,
                          .mutateWords = false,
                          .seeds = seeds});
}
