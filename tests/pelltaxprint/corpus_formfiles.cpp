// Runs the form files' fuzz entry point without libFuzzer (FuzzCorpusRun.h):
// over sample runs of both form editions, with and without gains rows, their
// mutations and random bytes.

#include "FormSamples.h"
#include "FuzzCorpusRun.h"

namespace {

std::vector<QByteArray> seeds()
{
    std::vector<QByteArray> list;
    for (const char* year : {"2008", "2009"}) {
        const QByteArray member = formsamples::memberFile(QString::fromLatin1(year));
        list.push_back(member);
        list.push_back(member + member + '\0' + formsamples::gainsFile(3));
        list.push_back(member + '\0' + formsamples::gainsFile(14));
    }
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    return runFuzzCorpus(argc, argv,
                         {.seedSuffix = QStringLiteral("taxform"),
                          .defaultRuns = 1500,
                          .defaultSeed = 2037,
                          .noiseBytesBelow = 400,
                          .mutateWords = false,
                          .seeds = seeds});
}
