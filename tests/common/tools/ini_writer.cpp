// Writes keys "<prefix><n>" = n, for n from 1 to count, into section "Race"
// of the given settings file, one whole write per key, as a second program
// sharing the club's settings file would. Used by tst_inifile to show that
// two programs writing at the same time lose none of each other's keys.
//
// Usage: ini_writer <file> <prefix> <count>

#include "IniFile.h"
#include "PellError.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: ini_writer <file> <prefix> <count>\n");
        return 2;
    }
    IniFile ini(QString::fromLocal8Bit(argv[1]));
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    try {
        for (int n = 1; n <= count; ++n)
            ini.writeInteger(QStringLiteral("Race"), prefix + QString::number(n), n);
    } catch (const PellError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
