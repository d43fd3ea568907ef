// Writes ledger entries into a club's dealing ledger, one post at a time, so
// that a test can run two of these at once against the same table file.
//   table_writer <data folder> <structure folder> <count> <title>

#include "ClubDatabase.h"
#include "PellError.h"
#include "Table.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: table_writer <data> <struc> <count> <title>\n");
        return 2;
    }
    ClubDatabase db(QStringLiteral("HOBB"), args[1], args[2]);
    const int count = args[3].toInt();
    try {
        Table ledger(db, QStringLiteral("HkpAcct"));
        for (int i = 0; i < count; ++i) {
            ledger.insert();
            ledger.setValue("HKP_DATE", QDate(2006, 4, 5));
            ledger.setValue("HKP_TITLE", QStringLiteral("%1 %2").arg(args[4]).arg(i));
            ledger.setValue("HKP_TYPE", QStringLiteral("IO"));
            ledger.setValue("HKP_AMOUNT", 1.0);
            ledger.post();
        }
    } catch (const PellError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
