// The asset window's commands: each asks for its figures, has the asset
// register record them, then reads the window again.

#include "portfolio/TfrmAssets.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "SideData.h"
#include "portfolio/ShareRecord.h"
#include "portfolio/TfrmAssetTrans.h"
#include "shell/ActionCodes.h"

#include <QTableView>

// Every command body runs through this wrapper, so a PellError thrown at any step ends that
// command and is reported, while the window stays open. Other exception types are not caught here.
void TfrmAssets::run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const PellError& e) {
        // What no step of the command handled is reported as the program's
        // error handler reports it.
        usrShowError(e.message());
        usrWriteToLog(QStringLiteral("Untrapped error \"%1\"").arg(e.message()));
    }
}

// An installed m_transactionDialog takes the place of the real dialog, so the command logic can
// run without showing one. Otherwise a TfrmAssetTrans is built on the stack with this window as
// parent. False means cancelled, and every caller then records nothing.
bool TfrmAssets::askTransaction(AssetTransMode mode, AssetTransValues& values, bool editing)
{
    if (m_transactionDialog)
        return m_transactionDialog(mode, values, editing);
    TfrmAssetTrans dialog(this);
    return dialog.usrAssetTrans(mode, values, editing);
}

// Codes other than these five asset actions are ignored, so any action code may be passed here.
void TfrmAssets::usrAction(ActionCode actionCode)
{
    switch (actionCode) {
    case ActionCode::NewInvestment:
        usrAssetNew();
        break;
    case ActionCode::AddToInvestment:
        usrAssetAddTo();
        break;
    case ActionCode::SellInvestment:
        usrAssetSell();
        break;
    case ActionCode::EnterDividend:
        usrAssetDividend();
        break;
    case ActionCode::DeleteInvestment:
        usrAssetDelete();
        break;
    default:
        break;
    }
}

void TfrmAssets::usrAssetNew()
{
    run([this] {
        // Notes typed in place are stored before the share list can be read again.
        storePendingNotes();
        QString name;
        if (!m_namePrompt(name))
            return;
        usrAssetFilter(false);
        const std::optional<int> id = usrCreateAsset(m_database, name);
        // With no id, the share was not created and the command ends with the list unchanged.
        if (!id)
            return;
        loadShares(*id);
        // The new share's first purchase straight away; cancelling it leaves
        // the share with no history.
        usrAssetAddTo();
        // The purchase may have changed the holding, so the list is reselected for the share now
        // selected.
        reselectShareByHolding(selectedShareId());
    });
}

// Starts a transaction from the selected share, copying its id, name and current holding. An id of
// 0 means no selection. That, or a share that cannot be read, yields nullopt, which each caller
// takes as nothing to do.
std::optional<AssetTransValues> TfrmAssets::transactionOfSelectedShare() const
{
    const int id = selectedShareId();
    const std::optional<ShareRecord> share = id ? usrReadShare(m_database, id) : std::nullopt;
    if (!share)
        return std::nullopt;
    AssetTransValues values;
    values.shareId = id;
    values.shareName = share->name;
    values.holding = share->held;
    return values;
}

void TfrmAssets::usrAssetAddTo()
{
    run([this] {
        storePendingNotes();
        std::optional<AssetTransValues> started = transactionOfSelectedShare();
        if (!started)
            return;
        AssetTransValues& values = *started;
        const int id = values.shareId;
        // Only a purchase fills in the rebase value; sales and dividends go to the dialog without
        // reading it.
        values.rebase = appRebaseRead(id);
        if (!askTransaction(AssetTransMode::Purchase, values, false))
            return;
        // The selection is checked again after the dialog closes. If it moved to another share, a
        // PellError stops the purchase before anything is recorded.
        if (selectedShareId() != id)
            throw PellError(QStringLiteral("Editing wrong share %1").arg(id));
        usrRecordPurchase(m_database, values);
        reselectShareByHolding(id);
    });
}

void TfrmAssets::recordForSelectedShare(AssetTransMode mode,
                                        const std::function<void(const AssetTransValues&)>& record)
{
    // Capturing by reference is sound because run calls the lambda before returning, while mode
    // and record still exist.
    run([&] {
        storePendingNotes();
        std::optional<AssetTransValues> values = transactionOfSelectedShare();
        if (!values || !askTransaction(mode, *values, false))
            return;
        record(*values);
    });
}

void TfrmAssets::usrAssetSell()
{
    recordForSelectedShare(AssetTransMode::Sale, [this](const AssetTransValues& values) {
        usrRecordSale(m_database, values);
        reselectShareByHolding(values.shareId);
    });
}

void TfrmAssets::usrAssetDividend()
{
    // A dividend leaves the holding as it was: only the lists are read again.
    recordForSelectedShare(AssetTransMode::Dividend, [this](const AssetTransValues& values) {
        usrRecordDividend(m_database, values);
        loadShares(values.shareId);
    });
}

void TfrmAssets::usrEditHistory()
{
    run([this] {
        storePendingNotes();
        // An empty history tab has no entry to edit, so the user is told and nothing is looked up.
        if (historyView(historyTab())->model()->rowCount() == 0) {
            usrShowInfo(QStringLiteral("No transactions to edit."));
            return;
        }
        const qint64 uniqueId = selectedTransactionId();
        const std::optional<ShareTransaction> old = usrFindShareTransaction(m_database, uniqueId);
        const std::optional<AssetTransMode> mode = old ? usrModeForType(old->type) : std::nullopt;
        // If the entry is gone, or its type has no dialog mode, the lists are read again instead,
        // so the window catches up with the database.
        if (!mode) {
            loadShares(selectedShareId());
            return;
        }
        AssetTransValues values = usrValuesForEdit(m_database, *old);
        if (!askTransaction(*mode, values, true))
            return;
        // Only an edit that was stored becomes the remembered transaction.
        if (usrEditTransaction(m_database, *old, values))
            m_lastTransaction = uniqueId;
        reselectShareByHolding(old->shareId);
    });
}

void TfrmAssets::usrDeleteHistory()
{
    run([this] {
        storePendingNotes();
        // On an empty tab, delete does nothing and says nothing, unlike edit.
        if (historyView(historyTab())->model()->rowCount() == 0)
            return;
        const std::optional<ShareTransaction> row = usrFindShareTransaction(m_database, selectedTransactionId());
        if (!row) {
            loadShares(selectedShareId());
            return;
        }
        usrDeleteTransaction(m_database, *row);
        reselectShareByHolding(row->shareId);
    });
}

void TfrmAssets::usrAssetDelete()
{
    run([this] {
        storePendingNotes();
        const int id = selectedShareId();
        // 0 is the no-selection id.
        if (id == 0)
            return;
        usrDeleteAsset(m_database, id);
        loadShares(id);
    });
}
