/*
 * Gathers what the two competition reports print. usrReadCompResults sets the report month,
 * recalculates every share and entry, reads CompMem in IDX_VALUE order and CompShr in
 * IDX_VALUE_CURRENT order, then ranks the entries with usrCompBestEntries. usrReadCompEntryForm
 * reads only the share list. Each Table lives in its own block.
 */
#include "competition/CompResultsData.h"

#include "ClubDatabase.h"
#include "TableOps.h"
#include "Table.h"
#include "competition/CompetitionRules.h"
#include "competition/CompetitionState.h"

#include <algorithm>

namespace {

// One place in the ranking: the month change and the competitor's name.
struct Ranked {
    double change = 0;
    QString name;
};

// A null field becomes an empty optional, so the report can leave that cell blank.
std::optional<double> optionalFloat(const Table& table, const char* field)
{
    return table.isNull(field) ? std::nullopt : std::optional<double>(table.asFloat(field));
}

}  // namespace

CompBestEntries usrCompBestEntries(const std::vector<CompResultEntry>& entries)
{
    // Starting values below any change a competition can see.
    std::array<Ranked, 4> place{{{-99998, {}}, {-99999, {}}, {-100000, {}}, {-100001, {}}}};
    for (const CompResultEntry& e : entries) {
        const Ranked entry{e.change, e.competitorName};
        // Example: changes 10, 20, 20 read in that order. 10 takes first place; 20 >= 10 pushes it
        // down; the second 20 >= 20 takes first again, leaving 20, 20, 10.
        if (e.change >= place[0].change) {
            // Shifts every place down one, dropping the old fourth.
            place = {entry, place[0], place[1], place[2]};
        } else if (e.change >= place[1].change) {
            place[3] = place[2];
            place[2] = place[1];
            place[1] = entry;
        } else if (e.change >= place[2].change) {
            place[3] = place[2];
            place[2] = entry;
        }
    }
    CompBestEntries best;
    // With fewer than three entries, the places past the count keep an empty gain and print blank.
    const size_t shown = std::min<size_t>(entries.size(), 3);
    for (size_t i = 0; i < shown; ++i)
        best.places[i] = {place[i].name, place[i].change};
    // Tested before the ties, so with three or fewer entries no tie note appears even when changes
    // are equal.
    if (entries.size() < 4) {
        best.note = QStringLiteral("* Insufficient competitors. *");
    } else if (place[0].change == place[1].change) {
        best.note = QStringLiteral("* Tie for first place. *");
        // With a tie for first, the third place is labelled "2.".
        best.labels = {QStringLiteral("1."), QStringLiteral("1."), QStringLiteral("2.")};
    } else if (place[1].change == place[2].change) {
        best.note = QStringLiteral("* Tie for second place. *");
        best.labels = {QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("2.")};
    } else if (place[2].change == place[3].change) {
        // A third-place tie names the fourth-placed entry, which is otherwise not printed among
        // the best.
        best.note = QStringLiteral("* Tie for third place (with %1). *").arg(place[3].name);
    }
    return best;
}

CompResultsData usrReadCompResults(ClubDatabase& database, int month)
{
    CompResultsData data;
    // Set before recalculating, because usrCompCalcMem reads the report month from the state.
    usrCompState().reportMonth = month;
    usrCompRecalculateAll(database);
    data.month = month;
    data.clubName = usrReportClubName(database);
    {
        Table entries(database, QStringLiteral("CompMem"));
        entries.setOrder(QStringLiteral("IDX_VALUE"));
        // The loop ends when first() or next() returns false, so an empty table gives no entries.
        for (bool ok = entries.first(); ok; ok = entries.next()) {
            CompResultEntry e;
            e.competitorName = entries.asString("CE_MEM_NAME");
            for (int slot = 0; slot < kCompSharesPerEntry; ++slot)
                e.shares[size_t(slot)] = int(entries.asInt(QStringLiteral("CE_SHR%1_ID").arg(slot + 1)));
            e.value = entries.asFloat("CE_VALUE");
            e.change = entries.asFloat("CE_VALUE_CHANGE");
            data.entries.push_back(std::move(e));
        }
    }
    {
        Table shares(database, QStringLiteral("CompShr"));
        shares.setOrder(QStringLiteral("IDX_VALUE_CURRENT"));
        for (bool ok = shares.first(); ok; ok = shares.next()) {
            CompResultShare s;
            s.id = int(shares.asInt("CS_UNIQUE_ID"));
            s.name = shares.asString("CS_SHR_NAME");
            s.scripApplied = shares.asBool("CS_SCRIP_APPLIED");
            s.startPricePence = shares.asFloat("CS_PRICE_START");
            s.currentPricePence = optionalFloat(shares, "CS_PRICE_CURRENT");
            s.currentValue = optionalFloat(shares, "CS_VALUE_CURRENT");
            s.change = shares.asFloat("CS_VALUE_CHANGE");
            s.changePercent = shares.asFloat("CS_VALUE_CHANGE_PERCNT");
            s.changeSinceStartPercent = shares.asFloat("CS_VAL_CHANGE_YEAR_PERCNT");
            data.shares.push_back(std::move(s));
        }
    }
    // Ranked from the entries just read in value order.
    data.best = usrCompBestEntries(data.entries);
    return data;
}

CompEntryFormData usrReadCompEntryForm(ClubDatabase& database)
{
    CompEntryFormData data;
    data.clubName = usrReportClubName(database);
    // No order is set, so shares come in the table's default order.
    Table shares(database, QStringLiteral("CompShr"));
    for (bool ok = shares.first(); ok; ok = shares.next())
        data.shares.push_back({int(shares.asInt("CS_UNIQUE_ID")), shares.asString("CS_SHR_NAME"),
                               shares.asFloat("CS_PRICE_START")});
    return data;
}
