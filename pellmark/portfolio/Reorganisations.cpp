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
#include "TaxSideData.h"
#include "Texts.h"
#include "TextConvert.h"
#include "ledgers/LedgerPostings.h"
#include "portfolio/ShareTransaction.h"
#include "portfolio/ShareStatus.h"

#include <cmath>

namespace {

using pell::kLineBreak;
const QString kShares = QStringLiteral("Shares");
const QString kHistory = QStringLiteral("ShrHist");
const QString kDealing = QStringLiteral("HkpAcct");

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

namespace {

// A reorganisation is its row, its ratio and the holding worked out from
// them: all are stored or none. A row kept without its ratio would read as
// "1 for 1" and be worked out again from it at its next edit. The settings
// file cannot join the tables' transaction, so the ratio is written inside
// it, before the share is worked out (which reads it), and put back as it
// was when anything after it fails.
std::optional<qint64> recordReorganisation(ClubDatabase& database, const AssetTransValues& entered,
                                           const QString& type, const char16_t* failure, const QString& routine)
{
    const AssetTransValues values = usrRoundedValues(entered);
    const bool rights = type == shh::kRightsIssue;
    const bool postsEntry = rights && values.ledger;
    QStringList tables{kHistory, kShares};
    if (postsEntry)
        tables << kDealing;
    std::optional<qint64> id;
    std::optional<ShareRatio> ratioBefore;
    bool ratioWritten = false;
    qint64 postedDealingId = 0;
    try {
        TableTransaction transaction(database, tables);
        {
            Table history(transaction, kHistory);
            id = usrInsertHistoryRow(history, values, type);
        }
        if (rights) {
            // The rights issue's date becomes the share's last purchase date.
            Table shares(transaction, kShares);
            if (!shares.findKey({values.shareId}))
                throw PellError(QStringLiteral("Share %1 not found").arg(values.shareId));
            shares.edit();
            shares.setValue("SHR_DATE_LAST_BOUGHT", values.date);
            shares.post();
        }
        if (postsEntry)
            postedDealingId = usrAccountingLedgerEntry(transaction, LedgerEntryKind::DealingPurchase,
                                                       LedgerEntryKind::DealingPurchase, values.shareName, values.date,
                                                       QDate(), QString(), values.amountPounds, 0, false, false)
                                  .postedDealingId;
        const QString key = QString::number(*id);
        // An id freed by a deleted row may still have keys of its own.
        ratioBefore = appRatioStored(key);
        ratioWritten = true;
        appRatioStore(key, values.ratioMultiplier, values.ratioDivisor);
        {
            Table share(transaction, kShares);
            if (!share.findKey({values.shareId}))
                throw PellError(QStringLiteral("Share %1 not found").arg(values.shareId));
            Table history(transaction, kHistory);
            usrSetShareHistoryRange(history, values.shareId);
            usrUpdateShareStatus(share, history);
        }
        transaction.commit();
    } catch (const PellError& e) {
        if (ratioWritten)
            appRatioPutBack(QString::number(*id), ratioBefore);
        usrShowInfo(pell::usrFormat(failure, {e.message()}));
        usrWriteToLog(routine + e.message());
        return std::nullopt;
    }
    if (postedDealingId != 0)
        appIniRemoveInterestKeys(postedDealingId);
    return id;
}

}  // namespace

std::optional<qint64> usrRecordSplit(ClubDatabase& database, const AssetTransValues& values)
{
    return recordReorganisation(database, values, shh::kSplitConsolidation, u"Error recording split - %s",
                                QStringLiteral("TfrmAssets.usrAssetSplit "));
}

std::optional<qint64> usrRecordBonus(ClubDatabase& database, const AssetTransValues& values)
{
    return recordReorganisation(database, values, shh::kBonusIssue, u"Error recording bonus issue - %s.",
                                QStringLiteral("TfrmAssets.usrAssetBonus "));
}

std::optional<qint64> usrRecordRights(ClubDatabase& database, const AssetTransValues& values)
{
    return recordReorganisation(database, values, shh::kRightsIssue, u"Error recording rights issue - %s",
                                QStringLiteral("TfrmAssets.usrAssetRights "));
}
