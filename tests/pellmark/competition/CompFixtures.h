#pragma once
// Small competitions built in code for the competition's tests: shares with
// their starting prices and the months they are priced in, entries with
// their share numbers.

#include <QString>
#include <QVariant>
#include <map>
#include <vector>

class ClubDatabase;

namespace comp_test {

struct ShareSpec {
    int id = 0;
    QString name;
    double startPricePence = 100;
    std::map<int, double> prices;  // month -> closing price (pence)
};

// Stores the share as a new share would be: the start number £1000 buys and
// every month's holding set to it, the given month prices typed in.
void addShare(ClubDatabase& db, const ShareSpec& share);
// An entry for the competitor with up to five share numbers (0: empty slot);
// its id.
qint64 addEntry(ClubDatabase& db, const QString& name, const std::vector<int>& shareIds, double change = 0,
                double value = 0);

// A field of a share or an entry, read afresh.
QVariant shareField(ClubDatabase& db, int shareId, const QString& field);
QVariant entryField(ClubDatabase& db, qint64 entryId, const QString& field);

}  // namespace comp_test
