#pragma once
// The share list as the asset window shows it: every share (or only those
// held now) read into memory in name order, so that no table stays open
// while the treasurer looks at the screen.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class ClubDatabase;

struct ShareRecord {
    int id = 0;
    QString name;
    qint64 held = 0;
    QDate lastBought;
    double averageCost = 0;  // pence
    double totalCost = 0;    // pounds
    double priceNow = 0;     // pence
    double valueNow = 0;     // pounds
    double gain = 0;         // pounds
    QString notes;
};

// The shares in name order; with currentOnly, those held now
// (SHR_TOT_NUM_HELD above 0). Raises PellError.
std::vector<ShareRecord> usrReadShares(ClubDatabase& database, bool currentOnly);

// Nothing when the share has gone. Raises PellError.
std::optional<ShareRecord> usrReadShare(ClubDatabase& database, int shareId);

// Stores the notes the treasurer typed for a share. False when they could
// not be stored (logged): the typing is then dropped.
bool usrSaveShareNotes(ClubDatabase& database, int shareId, const QString& notes);
