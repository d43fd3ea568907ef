/*
 * Maps each options page to the Globals rate fields and in-memory flag it edits, and reads and
 * writes those values through a Globals Table. The save functions open the table, put its first
 * record in edit or insert a new one through appEditFirstGlobals, set the fields and then post.
 * appSetOptionRates and appSetClubName leave posting to their callers.
 */
#include "OptionsLogic.h"

#include "ClubDatabase.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Table.h"

namespace {

const QString kSellRate = QStringLiteral("G_SELL_RATE");
const QString kBuyRate = QStringLiteral("G_BUY_RATE");
const QString kMidPriceAdjustment = QStringLiteral("G_MID_PRICE_ADJ");

// The flag a page's check box stands for, or none.
bool* pageFlag(OptionsPage page)
{
    // Pages without a check box give nullptr, which each flag function below tests before
    // dereferencing.
    switch (page) {
    case OptionsPage::ClubBrokerage:
        return &programSettings().brokerageToAdmin;
    case OptionsPage::AggregateSubscriptions:
        return &programSettings().aggregateSubs;
    default:
        return nullptr;
    }
}

}  // namespace

bool usrIsOptionsPage(OptionsPage page)
{
    switch (page) {
    case OptionsPage::ClubBrokerage:
    case OptionsPage::MidPriceAdjustment:
    case OptionsPage::AggregateSubscriptions:
    case OptionsPage::ClubName:
        return true;
    default:
        return false;
    }
}

QStringList usrOptionsPageRateFields(OptionsPage page)
{
    switch (page) {
    case OptionsPage::ClubBrokerage:
        return {kSellRate, kBuyRate};
    case OptionsPage::MidPriceAdjustment:
        return {kMidPriceAdjustment};
    default:
        return {};
    }
}

bool usrOptionsPageHasFlag(OptionsPage page)
{
    return pageFlag(page) != nullptr;
}

bool usrOptionsPageFlag(OptionsPage page)
{
    const bool* flag = pageFlag(page);
    return flag && *flag;
}

void usrSetOptionsPageFlag(OptionsPage page, bool checked)
{
    if (bool* flag = pageFlag(page))
        *flag = checked;
}

QString usrRateRangeMessage(const QString& typed, double percent)
{
    // Both ends are inclusive: 0 and 99.99 pass, while -0.01 or 99.991 get the message, which
    // shows the bounds as 0.00 and 99.99.
    if (percent >= kLowestRatePercent && percent <= kHighestRatePercent)
        return {};
    return QStringLiteral("\"%1\" is not a rate between %2 and %3 per cent.")
        .arg(typed, QString::number(kLowestRatePercent, 'f', 2), QString::number(kHighestRatePercent, 'f', 2));
}

OptionRates appReadOptionRates(ClubDatabase& database)
{
    // All three fields start blank, so an empty Globals table still yields three entries, each
    // nullopt, rather than a smaller map.
    OptionRates rates{{kSellRate, std::nullopt}, {kBuyRate, std::nullopt}, {kMidPriceAdjustment, std::nullopt}};
    Table globals(database, QStringLiteral("Globals"));
    if (!globals.first())
        return rates;
    // Only non-null fields are read, so a null field keeps its nullopt and stays distinct from a
    // stored 0.
    for (auto& [field, value] : rates)
        if (!globals.isNull(field))
            value = globals.asFloat(field);
    return rates;
}

void appEditFirstGlobals(Table& globals)
{
    if (globals.first()) {
        globals.edit();
    } else {
        globals.insert();
        globals.setValue("G_UNIT_VALUE", 100.0);
    }
}

void appSetOptionRates(Table& globals, const OptionRates& changed)
{
    for (const auto& [field, value] : changed) {
        // A nullopt entry sets the field back to null rather than writing 0; fields not in the map
        // are left untouched.
        if (value)
            globals.setValue(field, *value);
        else
            globals.clear(field);
    }
}

void appSetClubName(Table& globals, const QString& name)
{
    // The length is checked after trimming, so blanks around a 50-character name do not cause a
    // refusal.
    const QString kept = name.trimmed();
    if (kept.size() > kClubNameLength)
        throw PellError(QStringLiteral("A club name may be %1 characters long at most.").arg(kClubNameLength));
    globals.setValue("G_CLUB_NAME", kept);
}

void appSaveOptionRates(ClubDatabase& database, const OptionRates& changed)
{
    Table globals(database, QStringLiteral("Globals"));
    appEditFirstGlobals(globals);
    appSetOptionRates(globals, changed);
    globals.post();
}

QString appReadClubName(ClubDatabase& database)
{
    Table globals(database, QStringLiteral("Globals"));
    return globals.first() ? globals.asString("G_CLUB_NAME") : QString();
}

void appSaveClubName(ClubDatabase& database, const QString& name)
{
    Table globals(database, QStringLiteral("Globals"));
    appEditFirstGlobals(globals);
    appSetClubName(globals, name);
    globals.post();
}
