// Runs the saved-report fuzz entry point without libFuzzer (see
// FuzzCorpusRun.h for the options): over sample reports in every header
// layout, plain and compressed, a bare page, their mutations (with telling
// values on the words that hold offsets, sizes and counts) and random
// bytes. The libFuzzer build (fuzz_qrp) is for long runs.

#include "FuzzCorpusRun.h"
#include "SampleReport.h"

namespace {

std::vector<QByteArray> seeds()
{
    std::vector<QByteArray> list;
    for (int header : {124, 120, 96, 128})
        for (bool compressed : {false, true})
            list.push_back(hobbtest::sampleReport(header == 128 ? 3 : 1, header, compressed));
    list.push_back(hobbtest::sampleReportPage(1, 1));
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    return runFuzzCorpus(argc, argv,
                         {.seedSuffix = QStringLiteral("qrp"),
                          .defaultRuns = 2000,
                          .defaultSeed = 2027,
                          .noiseBytesBelow = 300,
                          .mutateWords = true,
                          .seeds = seeds});
}
