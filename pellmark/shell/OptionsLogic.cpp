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

namespace {

// The first Globals record put in edit, or a new one with a unit value of
// 100 pence when there is none yet.
void editFirstGlobals(Table& globals)
{
    if (globals.first()) {
        globals.edit();
    } else {
        globals.insert();
        globals.setValue("G_UNIT_VALUE", 100.0);
    }
}

}  // namespace

void appSaveOptionRates(ClubDatabase& database, const OptionRates& changed)
{
    Table globals(database, QStringLiteral("Globals"));
    editFirstGlobals(globals);
    for (const auto& [field, value] : changed) {
        if (value)
            globals.setValue(field, *value);
        else
            globals.clear(field);
    }
    globals.post();
}

QString appReadClubName(ClubDatabase& database)
{
    Table globals(database, QStringLiteral("Globals"));
    return globals.first() ? globals.asString("G_CLUB_NAME") : QString();
}

void appSaveClubName(ClubDatabase& database, const QString& name)
{
    const QString kept = name.trimmed();
    if (kept.size() > kClubNameLength)
        throw PellError(QStringLiteral("A club name may be %1 characters long at most.").arg(kClubNameLength));
    Table globals(database, QStringLiteral("Globals"));
    editFirstGlobals(globals);
    globals.setValue("G_CLUB_NAME", kept);
    globals.post();
}
