#pragma once
// What the competition's two reports print, read from the tables once:
//
// - the monthly results: every entry in value order (the best first) with
//   its five shares, value and month change, the best three of the month
//   with the note on ties, and every share in current value order with its
//   prices, value and changes;
// - the entry form: every share in number order with its starting price.
//
// The best entries are found by their month change, reading the entries in
// report order and keeping four places; each test includes equality, so of
// two equal changes the entry read later takes the higher place.

#include "competition/CompetitionEntries.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class ClubDatabase;

struct CompResultEntry {
    QString competitorName;
    CompEntryShares shares{};  // 0: empty slot
    double value = 0;          // pounds
    double change = 0;         // against last month, pounds
};

struct CompResultShare {
    int id = 0;
    QString name;
    bool scripApplied = false;
    double startPricePence = 0;
    // Empty for a share without a price in the month.
    std::optional<double> currentPricePence;
    std::optional<double> currentValue;
    double change = 0;
    double changePercent = 0;
    double changeSinceStartPercent = 0;
};

// The best entries of the month: three gains with their names (empty where
// there are fewer entries) and position labels, and the note under them.
struct CompBestEntries {
    struct Place {
        QString name;
        std::optional<double> gain;  // empty: the place is left blank
    };
    std::array<Place, 3> places;
    std::array<QString, 3> labels{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3.")};
    QString note;
};

// The places and note for the entries in the order read.
CompBestEntries usrCompBestEntries(const std::vector<CompResultEntry>& entries);

struct CompResultsData {
    int month = 1;
    QString clubName;
    std::vector<CompResultEntry> entries;  // value order, the best first
    std::vector<CompResultShare> shares;   // current value order, the best first
    CompBestEntries best;
};

// Values every share and entry for the month (the report month becomes that
// month), then reads them in the report's orders. Raises PellError.
CompResultsData usrReadCompResults(ClubDatabase& database, int month);

struct CompEntryFormShare {
    int id = 0;
    QString name;
    double startPricePence = 0;
};

struct CompEntryFormData {
    QString clubName;
    std::vector<CompEntryFormShare> shares;  // number order
};

// Raises PellError.
CompEntryFormData usrReadCompEntryForm(ClubDatabase& database);
