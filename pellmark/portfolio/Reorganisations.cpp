#include "portfolio/Reorganisations.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Filter.h"
#include "Format.h"
#include "Messenger.h"
#include "Names.h"
#include "PellError.h"
#include "Rounding.h"
#include "SideData.h"
#include "Table.h"
#include "Texts.h"
#include "TextConvert.h"
#include "ledgers/LedgerPostings.h"
#include "portfolio/ShareStatus.h"

#include <cmath>

namespace {

using pell::kLineBreak;
const QString kShares = QStringLiteral("Shares");
const QString kHistory = QStringLiteral("ShrHist");
const QString kDealing = QStringLiteral("HkpAcct");

// The ratio goes beside the row, under its id, once the row is on record.
void writeRatio(qint64 rowId, const AssetTransValues& values)
{
    appRatioWrite(QString::number(rowId), values.ratioMultiplier, values.ratioDivisor);
}

// The rights issue's date becomes the share's last purchase date.
void setLastBought(ClubDatabase& database, const AssetTransValues& values)
{
    Table shares(database, kShares);
    if (!shares.findKey({values.shareId}))
        throw PellError(QStringLiteral("Share %1 not found").arg(values.shareId));
    shares.edit();
    shares.setValue("SHR_DATE_LAST_BOUGHT", values.date);
    shares.post();
}

}  // namespace

qint64 appHoldingAtDate(ClubDatabase& database, int shareId, qint64 leaveOutId, const QDate& date)
{
    try {
        // Dates are compared as dates, bound as values: the day-first text a
        // filter once pasted in ("31/12/2023" against "05/01/2024") puts
        // days of different months and years in the wrong order.
        Table history(database, kHistory);
        history.setFilter(Field("SHH_SHARE_ID") == shareId && Field("SHH_UNIQUE_ID") != leaveOutId
                          && Field("SHH_TRANS_DATE") < date);
        qint64 held = 0;
        for (bool ok = history.first(); ok; ok = history.next()) {
            const QString type = history.asString("SHH_TRANS_TYPE");
            if (type == shh::kSale)
                held -= history.asInt("SHH_NUM_SOLD");
            else if (type != shh::kDividend)
                held += history.asInt("SHH_NUM_BOUGHT");
        }
        return held;
    } catch (const PellError& e) {
        throw PellError(pell::usrFormat(u"Error getting size of holding on %s: %s",
                                        {pell::usrFormatDate(u"dd/mm/yyyy", date), e.message()}));
    }
}

qint64 usrSharesByRatio(qint64 holding, double first, double second)
{
    if (second == 0)
        return holding;
    const double quotient = static_cast<double>(holding) * first / second;
    return static_cast<qint64>(std::trunc(usrRound(6, quotient)));
}

RatioEntry usrRatioEntry(const QString& firstText, const QString& secondText, double* first, double* second)
{
    const std::optional<double> a = usrTextToFloat(firstText.trimmed());
    const std::optional<double> b = usrTextToFloat(secondText.trimmed());
    if (!a || !b || *a == 0 || *b == 0)
        return RatioEntry::Unusable;
    if (*a < 0)
        return RatioEntry::FirstNegative;
    if (*b < 0)
        return RatioEntry::SecondNegative;
    if (first)
        *first = *a;
    if (second)
        *second = *b;
    return RatioEntry::Usable;
}

std::optional<qint64> usrRecordSplit(ClubDatabase& database, const AssetTransValues& entered)
{
    const AssetTransValues values = usrRoundedValues(entered);
    const std::optional<qint64> id =
        usrRecordHistoryRow(database, values, shh::kSplitConsolidation, QStringLiteral("Error recording split - %s"),
                            QStringLiteral("TfrmAssets.usrAssetSplit "));
    if (!id)
        return std::nullopt;
    writeRatio(*id, values);
    usrUpdateShareStatus(database, values.shareId);
    return id;
}

std::optional<qint64> usrRecordBonus(ClubDatabase& database, const AssetTransValues& entered)
{
    const AssetTransValues values = usrRoundedValues(entered);
    const std::optional<qint64> id =
        usrRecordHistoryRow(database, values, shh::kBonusIssue, QStringLiteral("Error recording bonus issue - %s."),
                            QStringLiteral("TfrmAssets.usrAssetBonus "));
    if (!id)
        return std::nullopt;
    writeRatio(*id, values);
    usrUpdateShareStatus(database, values.shareId);
    return id;
}

std::optional<qint64> usrRecordRights(ClubDatabase& database, const AssetTransValues& entered)
{
    const AssetTransValues values = usrRoundedValues(entered);
    const QString routine = QStringLiteral("TfrmAssets.usrAssetRights ");
    // The row first, as for a purchase: the last purchase date is set only
    // for a rights issue that is on record.
    const std::optional<qint64> id = usrRecordHistoryRow(
        database, values, shh::kRightsIssue, QStringLiteral("Error recording rights issue - %s"), routine);
    if (!id)
        return std::nullopt;
    try {
        setLastBought(database, values);
    } catch (const PellError& e) {
        usrShowInfo(pell::usrFormat(u"Error entering date - %s.", {e.message()}));
        usrWriteToLog(routine + e.message());
    }
    if (values.ledger)
        usrPostShareToDealing(database, LedgerEntryKind::DealingPurchase, values);
    writeRatio(*id, values);
    usrUpdateShareStatus(database, values.shareId);
    return id;
}
