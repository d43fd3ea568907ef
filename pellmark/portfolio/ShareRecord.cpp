/*
 * Reads rows of the Shares table into ShareRecord values, and writes one share's notes back.
 * readRecord copies the row the table stands on, so every caller positions the table first:
 * usrReadShares walks it in IDX_SHR_NAME order, optionally filtered to held shares, and
 * usrReadShare finds a single row by key. Each function opens its own Table, so none is left open
 * once it returns.
 */
#include "portfolio/ShareRecord.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Filter.h"
#include "PellError.h"
#include "Table.h"

namespace {

ShareRecord readRecord(const Table& shares)
{
    ShareRecord r;
    // The id is narrowed to int, while the holding stays a 64-bit count.
    r.id = static_cast<int>(shares.asInt("SHR_ID"));
    r.name = shares.asString("SHR_NAME");
    r.held = shares.asInt("SHR_TOT_NUM_HELD");
    r.lastBought = shares.asDate("SHR_DATE_LAST_BOUGHT");
    r.averageCost = shares.asFloat("SHR_AVERAGE_COST");
    r.totalCost = shares.asFloat("SHR_TOT_COST");
    r.priceNow = shares.asFloat("SHR_CURRENT_VALUE");
    r.valueNow = shares.asFloat("SHR_TOT_CURRENT_VALUE");
    r.gain = shares.asFloat("SHR_PROFIT_TO_DATE");
    r.notes = shares.asString("SHR_NOTES");
    return r;
}

}  // namespace

std::vector<ShareRecord> usrReadShares(ClubDatabase& database, bool currentOnly)
{
    Table shares(database, QStringLiteral("Shares"));
    shares.setOrder(QStringLiteral("IDX_SHR_NAME"));
    if (currentOnly)
        shares.setFilter(Field("SHR_TOT_NUM_HELD") > 0);
    std::vector<ShareRecord> records;
    // first() and next() give false past the last row, so an empty table or filter yields an empty
    // vector.
    for (bool ok = shares.first(); ok; ok = shares.next())
        records.push_back(readRecord(shares));
    return records;
}

std::optional<ShareRecord> usrReadShare(ClubDatabase& database, int shareId)
{
    Table shares(database, QStringLiteral("Shares"));
    // A missing id gives nullopt rather than a default record with id 0.
    if (!shares.findKey({shareId}))
        return std::nullopt;
    return readRecord(shares);
}

bool usrSaveShareNotes(ClubDatabase& database, int shareId, const QString& notes)
{
    try {
        Table shares(database, QStringLiteral("Shares"));
        if (!shares.findKey({shareId}))
            return false;
        // edit, setValue and post run in this order on the found row; a PellError from any step,
        // or from opening the table, ends in the catch below.
        shares.edit();
        shares.setValue("SHR_NOTES", notes);
        shares.post();
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmAssets notes not stored - ") + e.message());
        return false;
    }
}
