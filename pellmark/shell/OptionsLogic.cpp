#include "OptionsLogic.h"

#include "ActionCodes.h"
#include "ClubDatabase.h"
#include "ProgramSettings.h"
#include "Table.h"

namespace {

const QString kSellRate = QStringLiteral("G_SELL_RATE");
const QString kBuyRate = QStringLiteral("G_BUY_RATE");
const QString kMidPriceAdjustment = QStringLiteral("G_MID_PRICE_ADJ");

// The flag a page's check box stands for, or none.
bool* pageFlag(int pageCode)
{
    switch (ActionCode(pageCode)) {
    case ActionCode::OptionsClubBrokerage:
        return &programSettings().brokerageToAdmin;
    case ActionCode::OptionsAggregateSubscriptions:
        return &programSettings().aggregateSubs;
    default:
        return nullptr;
    }
}

}  // namespace

bool usrIsOptionsPage(int pageCode)
{
    switch (ActionCode(pageCode)) {
    case ActionCode::OptionsClubBrokerage:
    case ActionCode::OptionsMidPriceAdjustment:
    case ActionCode::OptionsAggregateSubscriptions:
        return true;
    default:
        return false;
    }
}

QStringList usrOptionsPageRateFields(int pageCode)
{
    switch (ActionCode(pageCode)) {
    case ActionCode::OptionsClubBrokerage:
        return {kSellRate, kBuyRate};
    case ActionCode::OptionsMidPriceAdjustment:
        return {kMidPriceAdjustment};
    default:
        return {};
    }
}

bool usrOptionsPageHasFlag(int pageCode)
{
    return pageFlag(pageCode) != nullptr;
}

bool usrOptionsPageFlag(int pageCode)
{
    const bool* flag = pageFlag(pageCode);
    return flag && *flag;
}

void usrSetOptionsPageFlag(int pageCode, bool checked)
{
    if (bool* flag = pageFlag(pageCode))
        *flag = checked;
}

QString usrRateRangeMessage(const QString& typed, double percent)
{
    if (percent >= kLowestRatePercent && percent <= kHighestRatePercent)
        return {};
    return QStringLiteral("\"%1\" is not a rate between %2 and %3 per cent.")
        .arg(typed, QString::number(kLowestRatePercent, 'f', 2), QString::number(kHighestRatePercent, 'f', 2));
}

OptionRates appReadOptionRates(ClubDatabase& database)
{
    OptionRates rates{{kSellRate, std::nullopt}, {kBuyRate, std::nullopt}, {kMidPriceAdjustment, std::nullopt}};
    Table globals(database, QStringLiteral("Globals"));
    if (!globals.first())
        return rates;
    for (auto& [field, value] : rates)
        if (!globals.isNull(field))
            value = globals.asFloat(field);
    return rates;
}

void appSaveOptionRates(ClubDatabase& database, const OptionRates& changed)
{
    Table globals(database, QStringLiteral("Globals"));
    if (globals.first()) {
        globals.edit();
    } else {
        globals.insert();
        globals.setValue("G_UNIT_VALUE", 100.0);
    }
    for (const auto& [field, value] : changed) {
        if (value)
            globals.setValue(field, *value);
        else
            globals.clear(field);
    }
    globals.post();
}
