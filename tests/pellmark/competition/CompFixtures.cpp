/*
 * Writes competition shares and entries straight into the CompShr and CompMem tables for the
 * tests, and reads single fields back by key. addShare derives the start number from the starting
 * price, copies it into all twelve monthly holdings and types in only the months given. addEntry
 * fills only the non-zero share slots and derives last month's value from the value and the
 * change. Each helper opens its own Table, so a read sees whatever an earlier call posted.
 */
#include "CompFixtures.h"

#include "ClubDatabase.h"
#include "Rounding.h"
#include "Table.h"
#include "competition/CompetitionRules.h"

namespace comp_test {

void addShare(ClubDatabase& db, const ShareSpec& share)
{
    // The price is in pence, so £1000 buys 1000 / (pence / 100) shares, rounded to two decimals:
    // 250p gives 400.00 and 300p gives 333.33.
    const double startNumber = round2(1000 / (share.startPricePence / 100));
    Table shares(db, QStringLiteral("CompShr"));
    shares.insert();
    shares.setValue("CS_UNIQUE_ID", share.id);
    shares.setValue("CS_SHR_NAME", share.name);
    shares.setValue("CS_PRICE_START", share.startPricePence);
    shares.setValue("CS_SHR_START_NUM", startNumber);
    for (int month = 1; month <= 12; ++month) {
        const QString held = usrCompMonthField("CS_NUM_HELD_", month);
        shares.setValue(held, startNumber);
    }
    for (const auto& [month, price] : share.prices) {
        const QString field = usrCompMonthField("CS_PRICE_", month);
        shares.setValue(field, price);
    }
    shares.post();
}

qint64 addEntry(ClubDatabase& db, const QString& name, const std::vector<int>& shareIds, double change, double value)
{
    Table entries(db, QStringLiteral("CompMem"));
    entries.insert();
    entries.setValue("CE_MEM_NAME", name);
    for (size_t slot = 0; slot < shareIds.size(); ++slot)
        if (shareIds[slot] != 0)
            entries.setValue(QStringLiteral("CE_SHR%1_ID").arg(slot + 1), shareIds[slot]);
    entries.setValue("CE_VALUE", value);
    entries.setValue("CE_VALUE_CHANGE", change);
    // Keeps the three figures consistent, so that value = last month + change.
    entries.setValue("CE_VALUE_LAST_MONTH", value - change);
    entries.post();
    // The id is read from the table after post, once the row is stored.
    return entries.asInt("CE_ID");
}

QVariant shareField(ClubDatabase& db, int shareId, const QString& field)
{
    Table shares(db, QStringLiteral("CompShr"));
    return shares.findKey({shareId}) ? shares.value(field) : QVariant();
}

QVariant entryField(ClubDatabase& db, qint64 entryId, const QString& field)
{
    Table entries(db, QStringLiteral("CompMem"));
    return entries.findKey({entryId}) ? entries.value(field) : QVariant();
}

}  // namespace comp_test
