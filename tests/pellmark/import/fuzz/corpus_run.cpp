// Runs the old-club table reader's fuzz entry point without libFuzzer (see
// FuzzCorpusRun.h for the options): over old tables written by the test
// fixture (one block and several, with every field type the old program
// used), copies with the damage the reader once crashed or hung on, their
// mutations (with telling values on the words that hold sizes, counts and
// block links) and random bytes. The libFuzzer build
// (fuzz_paradox) is for long runs.

#include "FuzzCorpusRun.h"
#include "ParadoxFixture.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray written(const ParadoxTableContents& table)
{
    QTemporaryDir folder;
    writeParadoxTable(folder.path(), table);
    QFile file(folder.path() + QLatin1Char('/') + table.fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Members over several data blocks, every field type the reader takes.
ParadoxTableContents members(int rows)
{
    ParadoxTableContents t;
    t.fileName = QStringLiteral("Members.DB");
    t.fields = {{QStringLiteral("MEMBER_ID"), ParadoxFieldType::AutoInc},
                {QStringLiteral("MEM_L_NAME"), ParadoxFieldType::Alpha, 20},
                {QStringLiteral("MEM_DATE_JOINED"), ParadoxFieldType::Date},
                {QStringLiteral("MEM_TOT_UNITS_HELD"), ParadoxFieldType::Number},
                {QStringLiteral("MEM_SUB_DEFAULT"), ParadoxFieldType::Currency},
                {QStringLiteral("MEM_LEFT"), ParadoxFieldType::Logical},
                {QStringLiteral("MEM_TAX_CODE"), ParadoxFieldType::Short},
                {QStringLiteral("MEM_REF"), ParadoxFieldType::Long}};
    for (int i = 1; i <= rows; ++i)
        t.rows.push_back({i, QStringLiteral("Member %1").arg(i), QDate(1990, 1, 1).addDays(i), i * 1.25, 20.0,
                          i % 7 == 0, qint64(i % 3), qint64(i * 11)});
    return t;
}

// The damage the reader once failed on, each as a seed of its own: a table
// cut short inside a block header, a block whose next link points to itself,
// a block header that miscounts its records.
std::vector<QByteArray> damaged(const QByteArray& table)
{
    const int headerSize = quint8(table[2]) | quint8(table[3]) << 8;
    QByteArray cut = table.left(headerSize + 2);
    QByteArray loop = table;
    loop[headerSize] = 1;
    loop[headerSize + 1] = 0;
    QByteArray miscount = table;
    miscount[headerSize + 4] = char(0x4d);
    miscount[headerSize + 5] = char(0x01);
    return {cut, loop, miscount};
}

std::vector<QByteArray> seeds()
{
    std::vector<QByteArray> list{written(members(3)), written(members(150)), written(members(0))};
    for (const QByteArray& broken : damaged(list[1]))
        list.push_back(broken);
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    return runFuzzCorpus(argc, argv,
                         {.seedSuffix = QStringLiteral("DB"),
                          .defaultRuns = 2000,
                          .defaultSeed = 2038,
                          .noiseBytesBelow = 4096,
                          .mutateWords = true,
                          .seeds = seeds});
}
