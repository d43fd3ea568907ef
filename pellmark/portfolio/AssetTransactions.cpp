/*
 * Carries out the asset register's commands on the share, share history and dealing ledger tables.
 * New purchases, sales and dividends are rounded, stored as history rows through
 * usrRecordHistoryRow, optionally posted to the dealing ledger, and followed by a status update.
 * Edits and deletions run inside a TableTransaction, so a history row and the share or ledger row
 * that go with it are committed together. The rebase value and a reorganisation's ratio are kept
 * outside these tables through the app* calls, and an edit restores the ratio by hand when the
 * transaction fails.
 */
#include "portfolio/AssetTransactions.h"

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
#include "TableOps.h"
#include "Texts.h"
#include "ledgers/LedgerPostings.h"
#include "ledgers/LedgerRequests.h"
#include "portfolio/Reorganisations.h"
#include "portfolio/ShareStatus.h"

namespace {

using pell::kLineBreak;
// Names of the share, share history and dealing ledger tables, as the Table and TableTransaction
// constructors take them.
const QString kShares = QStringLiteral("Shares");
const QString kHistory = QStringLiteral("ShrHist");
const QString kDealing = QStringLiteral("HkpAcct");

// Reports a failed step the way every asset command does: the fixed text in
// an information box, the routine and the error in the log.
void reportInfo(const QString& text, const QString& routine, const QString& error)
{
    usrShowInfo(text);
    usrWriteToLog(routine + error);
}

// A new row of the share's history with the fields every type carries.
void insertRow(Table& history, const AssetTransValues& values, const QString& type)
{
    // The row is only started here; setEnteredFields fills it and usrInsertHistoryRow posts it.
    history.insert();
    history.setValue("SHH_SHARE_ID", values.shareId);
    history.setValue("SHH_SHR_NAME", values.shareName);
    history.setValue("SHH_TRANS_DATE", values.date);
    history.setValue("SHH_TRANS_TYPE", type);
}

// The figures a type's row keeps, written from the dialog's values (already
// rounded where the rules round them).
void setEnteredFields(Table& history, const QString& type, const AssetTransValues& values)
{
    // A rights issue keeps the same fields as a purchase. A split, consolidation or bonus issue
    // keeps only its share count, and any other type gets no figures at all.
    if (type == shh::kPurchase || type == shh::kRightsIssue) {
        history.setValue("SHH_NUM_BOUGHT", values.number);
        history.setValue("SHH_SHARE_COST", values.sharePricePence);
        history.setValue("SHH_TOT_COST", values.amountPounds);
    } else if (type == shh::kSale) {
        history.setValue("SHH_NUM_SOLD", values.number);
        history.setValue("SHH_SALE_SHARE_PRICE", values.sharePricePence);
        history.setValue("SHH_SALE_AMOUNT", values.amountPounds);
    } else if (type == shh::kDividend) {
        history.setValue("SHH_DIVIDEND_AMOUNT", values.amountPounds);
        history.setValue("SHH_DIV_TAX_CREDIT", values.taxCreditPounds);
    } else if (type == shh::kSplitConsolidation || type == shh::kBonusIssue) {
        history.setValue("SHH_NUM_BOUGHT", values.number);
    }
}

// Stores a new row; false (reported) when it could not be stored.
bool recordRow(ClubDatabase& database, const AssetTransValues& values, const QString& type, const char* failure,
               const QString& routine)
{
    // True when an id came back, meaning the row is stored; a failure has already been reported by
    // usrRecordHistoryRow.
    return usrRecordHistoryRow(database, values, type, QString::fromLatin1(failure), routine).has_value();
}

QString typeCodeOf(LedgerEntryKind kind)
{
    const std::optional<LedgerTypeFields> fields = usrLedgerTypeFields(kind);
    // Gives an empty string when the kind has no ledger type fields.
    return fields ? fields->typeCode : QString();
}

}  // namespace

AssetTransValues usrRoundedValues(AssetTransValues values)
{
    // Only the money figures are rounded, for example 1.234 to 1.23; the number of shares, the
    // date and the ratio pass through unchanged in the returned copy.
    values.sharePricePence = round2(values.sharePricePence);
    values.amountPounds = round2(values.amountPounds);
    values.taxCreditPounds = round2(values.taxCreditPounds);
    return values;
}

std::optional<qint64> usrRecordHistoryRow(ClubDatabase& database, const AssetTransValues& values, const QString& type,
                                          const QString& failure, const QString& routine)
{
    try {
        // The table is opened inside the try, so a failure to open it is reported the same way as
        // a failure to store.
        Table history(database, kHistory);
        return usrInsertHistoryRow(history, values, type);
    } catch (const PellError& e) {
        // The error message fills the "%s" of the caller's failure text, and the log gets the
        // routine followed by the same message.
        reportInfo(pell::usrFormat(failure, {e.message()}), routine, e.message());
        return std::nullopt;
    }
}

qint64 usrInsertHistoryRow(Table& history, const AssetTransValues& values, const QString& type)
{
    insertRow(history, values, type);
    setEnteredFields(history, type, values);
    history.post();
    // The id is read after post, so it comes from the row as stored.
    return history.asInt("SHH_UNIQUE_ID");
}

void usrPostShareToDealing(ClubDatabase& database, LedgerEntryKind kind, const AssetTransValues& values)
{
    // One request per call, dated with the transaction and titled with the share's name.
    usrPostLedgerRequests(database, {LedgerRequest{kind, values.shareName, values.amountPounds}}, values.date);
}

QString usrLedgerEntryNotFoundText()
{
    return QStringLiteral("Unable to update Dealing Account, ledger entry not found.") + kLineBreak
           + QStringLiteral("If you have an entry for this transaction, please update it manually.");
}

std::optional<int> usrCreateAsset(ClubDatabase& database, const QString& name)
{
    {
        // In any letters: two shares whose names differ only in case could
        // not be told apart in the dealing ledger, and a rename to the
        // other's name would merge them.
        Table shares(database, kShares);
        // The info box quotes the stored spelling of the name, which may differ in case from what
        // was typed. The block closes this table before the id is taken.
        shares.setFilter(Field("SHR_NAME").sameText(name));
        if (shares.first()) {
            usrShowInfo(pell::usrFormat(u"Asset name '%s' already in use.%sCannot create duplicate.",
                                        {shares.asString("SHR_NAME"), kLineBreak}));
            return std::nullopt;
        }
    }
    int id = 0;
    // usrGetNextShareID fills id through its reference argument, and false leaves no share
    // created.
    if (!usrGetNextShareID(database, id)) {
        usrShowInfo(QStringLiteral("Could not create new assest."));
        return std::nullopt;
    }
    // The id may have belonged to a share deleted earlier: its rebase value
    // must not pass to the new one.
    appIniRemoveShareRebase(id);

    Table shares(database, kShares);
    shares.insert();
    shares.setValue("SHR_ID", id);
    shares.setValue("SHR_NAME", name);
    // Every holding and value field starts at 0, so the new share shows nothing held until a
    // purchase is recorded.
    for (const char* field : {"SHR_TOT_NUM_HELD", "SHR_AVERAGE_COST", "SHR_TOT_COST", "SHR_CURRENT_VALUE",
                              "SHR_TOT_CURRENT_VALUE", "SHR_PROFIT_TO_DATE"})
        shares.setValue(field, 0);
    shares.post();
    return id;
}

void usrRecordPurchase(ClubDatabase& database, const AssetTransValues& entered)
{
    const AssetTransValues values = usrRoundedValues(entered);
    // Prefix for every log line this purchase writes.
    const QString routine = QStringLiteral("TfrmAssets.usrAssetAddTo ");
    // The purchase row first: the share's last purchase date is set only for
    // a purchase that is on record.
    if (recordRow(database, values, shh::kPurchase, "Error recording purchase - %s.", routine)) {
        try {
            Table shares(database, kShares);
            // A missing share is raised so that it is reported as a date error. The purchase row
            // that was already stored stays.
            if (!shares.findKey({values.shareId}))
                throw PellError(QStringLiteral("Share %1 not found").arg(values.shareId));
            shares.edit();
            shares.setValue("SHR_DATE_LAST_BOUGHT", values.date);
            shares.post();
        } catch (const PellError& e) {
            reportInfo(pell::usrFormat(u"Error entering date - %s.", {e.message()}), routine, e.message());
        }
        // The rebase value is stored per share, so each later purchase that needs rebasing
        // overwrites it.
        if (usrNeedsRebase(values.date))
            appRebaseWrite(values.shareId, values.rebase);
        // The ledger is posted only when the row was stored. The status is updated in every case,
        // even after a failure.
        if (values.ledger)
            usrPostShareToDealing(database, LedgerEntryKind::DealingPurchase, values);
    }
    usrUpdateShareStatus(database, values.shareId);
}

void usrRecordSale(ClubDatabase& database, const AssetTransValues& entered)
{
    const AssetTransValues values = usrRoundedValues(entered);
    // The && skips the ledger entry when the row could not be stored.
    if (recordRow(database, values, shh::kSale, "Error recording sale - %s.", QStringLiteral("TfrmAssets.usrAssetSell "))
        && values.ledger)
        usrPostShareToDealing(database, LedgerEntryKind::DealingSale, values);
    usrUpdateShareStatus(database, values.shareId);
}

void usrRecordDividend(ClubDatabase& database, const AssetTransValues& entered)
{
    const AssetTransValues values = usrRoundedValues(entered);
    // No status update follows, because a dividend changes nothing that the status is worked out
    // from.
    if (recordRow(database, values, shh::kDividend, "Error recording dividend - %s",
                  QStringLiteral("TfrmAssets.usrAssetDividend "))
        && values.ledger)
        usrPostShareToDealing(database, LedgerEntryKind::DealingDividend, values);
}

std::optional<AssetTransMode> usrModeForType(const QString& type)
{
    // This is the inverse of the type codes the record functions store; for example,
    // shh::kRightsIssue gives RightsIssue.
    if (type == shh::kPurchase)
        return AssetTransMode::Purchase;
    if (type == shh::kSale)
        return AssetTransMode::Sale;
    if (type == shh::kDividend)
        return AssetTransMode::Dividend;
    if (type == shh::kSplitConsolidation)
        return AssetTransMode::SplitConsolidation;
    if (type == shh::kRightsIssue)
        return AssetTransMode::RightsIssue;
    if (type == shh::kBonusIssue)
        return AssetTransMode::BonusIssue;
    return std::nullopt;
}

AssetTransValues usrValuesForEdit(ClubDatabase& database, const ShareTransaction& row)
{
    // The defaults stand where a type stores nothing: a ratio of 1 to 1, the ledger ticked and a
    // holding of 0.
    AssetTransValues values;
    values.shareId = row.shareId;
    values.shareName = row.shareName;
    values.transactionId = row.uniqueId;
    values.date = row.date;
    if (row.type == shh::kPurchase || row.type == shh::kRightsIssue) {
        values.number = row.numBought;
        values.sharePricePence = row.shareCost;
        values.amountPounds = row.totCost;
    } else if (row.type == shh::kSale) {
        values.number = row.numSold;
        values.sharePricePence = row.salePrice;
        values.amountPounds = row.saleAmount;
        // The dialog shows no holding for a sale being changed; the check
        // against selling more than is held takes the holding without this
        // sale, so that the sale may grow only by what is still held.
        Table shares(database, kShares);
        // For example, with 500 shares held and a stored sale of 200, the holding becomes 700, so
        // the sale may be changed to at most 700 shares.
        if (shares.findKey({row.shareId}))
            values.holding = shares.asInt("SHR_TOT_NUM_HELD") + row.numSold;
    } else if (row.type == shh::kDividend) {
        values.amountPounds = row.dividend;
        values.taxCreditPounds = row.taxCredit;
    } else {
        values.number = row.numBought;
    }
    if (row.type == shh::kPurchase)
        values.rebase = appRebaseRead(row.shareId);
    if (usrIsReorganisation(row.type)) {
        // The ratio is keyed by the row's unique id as text, the same key usrEditTransaction
        // writes under.
        const ShareRatio ratio = appRatioRead(QString::number(row.uniqueId));
        values.ratioMultiplier = ratio.multiplier;
        values.ratioDivisor = ratio.divisor;
        values.holding = appHoldingAtDate(database, row.shareId, row.uniqueId, row.date);
    }
    return values;
}

bool usrEditTransaction(ClubDatabase& database, const ShareTransaction& old, const AssetTransValues& entered)
{
    const AssetTransValues values = usrRoundedValues(entered);
    // The row, a reorganisation's ratio and the share worked out from them
    // are stored together or not at all (see recordReorganisation in
    // Reorganisations.cpp): the ratio is written inside the transaction,
    // before the share is worked out, and put back when anything fails.
    const bool reorganisation = usrIsReorganisation(old.type);
    // The same key that usrValuesForEdit reads the ratio from.
    const QString ratioKey = QString::number(old.uniqueId);
    std::optional<ShareRatio> ratioBefore;
    bool ratioWritten = false;
    try {
        TableTransaction transaction(database, {kHistory, kShares});
        {
            Table history(transaction, kHistory);
            history.setFilter(Field("SHH_UNIQUE_ID") == old.uniqueId);
            if (!history.first())
                throw PellError(QStringLiteral("Transaction %1 not found").arg(old.uniqueId));
            // Only figures and date are written; the type stays, so an edit never turns one kind
            // of row into another.
            history.edit();
            try {
                setEnteredFields(history, old.type, values);
                history.setValue("SHH_TRANS_DATE", values.date);
                history.post();
            } catch (const PellError&) {
                // Cancels the half-written edit before rethrowing, and the outer catch reports the
                // error.
                history.cancel();
                throw;
            }
        }
        if (reorganisation) {
            // The old ratio is kept before it is overwritten. The flag is set first, so that a
            // throw from appRatioStore itself still leads to the old ratio being put back.
            ratioBefore = appRatioStored(ratioKey);
            ratioWritten = true;
            appRatioStore(ratioKey, values.ratioMultiplier, values.ratioDivisor);
        }
        {
            Table share(transaction, kShares);
            // If the share is missing, no status is worked out, but the row change still commits.
            if (share.findKey({old.shareId})) {
                Table history(transaction, kHistory);
                // The status is recomputed from the share's own history inside the transaction, so
                // it reflects the changed row before the commit.
                usrSetShareHistoryRange(history, old.shareId);
                usrUpdateShareStatus(share, history);
            }
        }
        transaction.commit();
    } catch (const PellError& e) {
        // The ratio lives outside the tables and so is not undone by the rollback; it is put back
        // here.
        if (ratioWritten)
            appRatioPutBack(ratioKey, ratioBefore);
        usrShowWarning(pell::usrFormat(u"Unable to edit share details - %s.", {e.message()}));
        usrWriteToLog(QStringLiteral("TfrmAssets.usrEditHistory ") + e.message());
        return false;
    }
    // Done only after the commit, so a failed edit leaves the rebase value as it was.
    if (old.type == shh::kPurchase && usrNeedsRebase(values.date))
        appRebaseWrite(old.shareId, values.rebase);

    const std::optional<LedgerSide> side = usrLedgerSide(old);
    if (side && side->movesCash && values.ledger) {
        // Same kind and title; the entry moves to the new date and amount.
        const LedgerRequest change = LedgerRequest::change(side->kind, old.shareName, old.date, side->amount,
                                                           side->kind, old.shareName, values.date,
                                                           values.amountPounds);
        if (usrPostLedgerRequests(database, {change}, values.date) == LedgerBatchResult::EntryNotFound)
            usrShowInfo(usrLedgerEntryNotFoundText());
    }
    return true;
}

bool usrDeleteTransaction(ClubDatabase& database, const ShareTransaction& row)
{
    if (!usrConfirm(QStringLiteral("Delete selected transaction ?")))
        return false;

    // Which dealing entry goes with the row is settled, and the treasurer
    // asked, before anything is written: no question waits while the tables
    // are held for writing.
    const std::optional<LedgerSide> side = usrLedgerSide(row);
    // The type code is worked out once and used for both searches, before and inside the
    // transaction.
    const QString typeCode = side ? typeCodeOf(side->kind) : QString();
    bool deleteEntry = false;
    // Rows with no cash side skip the ledger question entirely.
    if (side && side->movesCash) {
        bool found = false;
        {
            // Scoped so that this read-only table is closed before the transaction opens the
            // ledger for writing.
            Table dealing(database, kDealing);
            found = usrFindDealingEntry(dealing, row.shareName, typeCode, row.date, side->amount);
        }
        if (!found)
            usrShowInfo(usrLedgerEntryNotFoundText());
        else
            deleteEntry = usrConfirm(QStringLiteral("Delete corresponding Dealing Ledger entry ?"));
    }

    try {
        TableTransaction transaction(database, {kHistory, kDealing});
        if (deleteEntry) {
            Table dealing(transaction, kDealing);
            // Found again inside the transaction, in case the other program
            // changed the ledger while the question was open.
            if (usrFindDealingEntry(dealing, row.shareName, typeCode, row.date, side->amount))
                dealing.deleteRecord();
            else
                usrShowInfo(usrLedgerEntryNotFoundText());
        }
        {
            Table history(transaction, kHistory);
            history.setFilter(Field("SHH_UNIQUE_ID") == row.uniqueId);
            // A row already gone deletes nothing, and the transaction still commits.
            if (history.first())
                history.deleteRecord();
        }
        transaction.commit();
    } catch (const PellError& e) {
        usrShowWarning(pell::usrFormat(u"Unable to delete transaction - %s.", {e.message()}));
        usrWriteToLog(QStringLiteral("TfrmAssets.usrDeleteHistory ") + e.message());
        return false;
    }
    // Runs after the commit, so the status is worked out from the history without the deleted row.
    usrUpdateShareStatus(database, row.shareId);
    return true;
}

bool usrDeleteAsset(ClubDatabase& database, int shareId)
{
    QString name;
    qint64 held = 0;
    {
        Table shares(database, kShares);
        // No message for an unknown id; the caller just gets false.
        if (!shares.findKey({shareId}))
            return false;
        name = shares.asString("SHR_NAME");
        held = shares.asInt("SHR_TOT_NUM_HELD");
    }
    // Any non-zero holding, negative included, blocks deletion.
    if (held != 0) {
        usrShowInfo(QStringLiteral("Can only delete shares when the holding is zero."));
        return false;
    }
    if (!usrConfirm(pell::usrFormat(
            u"Delete share %s and all associated transactions ?%s(No changes will be made to the Dealing Ledger.)",
            {usrQuote(name), kLineBreak})))
        return false;

    try {
        TableTransaction transaction(database, {kShares, kHistory});
        {
            Table history(transaction, kHistory);
            usrSetShareHistoryRange(history, shareId);
            // The loop has no step of its own and moves on only through deleteRecord. The count
            // read before the first deletion bounds it, so a deletion that leaves the cursor in
            // place raises an error instead of looping.
            qint64 remaining = history.recordCount();
            for (history.first(); !history.eof();) {
                const qint64 rowShare = history.asInt("SHH_SHARE_ID");
                // A row of another share inside the range aborts everything, and the rollback
                // keeps all rows.
                if (rowShare != shareId)
                    throw PellError(pell::usrFormat(u"Error deleting transactions - invalid id \"%s\" found", {rowShare}));
                if (--remaining < 0)
                    throw PellError(QStringLiteral("Error deleting transactions - stuck in loop."));
                history.deleteRecord();
            }
        }
        {
            Table shares(transaction, kShares);
            // The share row goes after its history, in the same transaction.
            if (shares.findKey({shareId}))
                shares.deleteRecord();
        }
        transaction.commit();
    } catch (const PellError& e) {
        // The message names the share; the underlying error goes only to the log.
        usrShowWarning(pell::usrFormat(u"Failed to delete share %s.", {usrQuote(name)}));
        usrWriteToLog(QStringLiteral("TfrmAssets.usrAssetDelete ") + e.message());
        return false;
    }
    return true;
}
