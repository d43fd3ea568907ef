/*
 * Holds the asset window's state in memory and runs its commands against the club database. Each
 * command goes through run, which marks the register busy and reports any PellError left
 * unhandled. A command stores the pending notes first, asks through the injected prompt or dialog,
 * has the table functions record the figures, and then reads everything again with loadShares or
 * reselectShareByHolding. loadShares replaces the share list and picks the selection.
 * loadSelectedHistory spreads the selected share's rows over the three tab lists and caches
 * reorganisation ratios. settleTransaction then keeps the selected transaction on a row of the tab
 * on view, before historyReset and changed are emitted.
 */
#include "portfolio/AssetsRegister.h"

#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "PellError.h"
#include "portfolio/Reorganisations.h"
#include "shell/ActionCodes.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {

// Every history row is offered to each of these tabs in turn, so a purchase lands in both
// Transactions and AllEntries.
constexpr HistoryTab kTabs[] = {HistoryTab::Transactions, HistoryTab::ReOrganisations, HistoryTab::AllEntries};

size_t indexOf(HistoryTab tab)
{
    // Relies on the enumerators counting 0, 1, 2 in declaration order, matching the
    // kHistoryTabCount slots of m_history; a new tab needs the count and kTabs raised with it.
    return static_cast<size_t>(tab);
}

}  // namespace

bool usrHistoryTabShows(HistoryTab tab, const QString& type)
{
    switch (tab) {
    case HistoryTab::Transactions:
        return type == shh::kPurchase || type == shh::kSale || type == shh::kDividend;
    case HistoryTab::ReOrganisations:
        return usrIsReorganisation(type);
    case HistoryTab::AllEntries:
        break;
    }
    // AllEntries breaks out of the switch to reach this line, so it lists every type; a type that
    // is neither a purchase, sale or dividend nor a reorganisation shows only there.
    return true;
}

AssetsRegister::AssetsRegister(ClubDatabase& database, QObject* parent) : QObject(parent), m_database(database)
{
    // Id 0 never matches a listed share, so the first read selects the first share listed, or none
    // when the list is empty.
    run([this] { loadShares(0); });
}

// ---------------------------------------------------------------------------
// Rows

int AssetsRegister::rowOfShare(int shareId) const
{
    const auto found =
        std::find_if(m_shares.begin(), m_shares.end(), [shareId](const ShareRecord& r) { return r.id == shareId; });
    // -1 for an id not in the list, 0 included.
    return found != m_shares.end() ? static_cast<int>(found - m_shares.begin()) : -1;
}

const ShareRecord* AssetsRegister::selectedShare() const
{
    const int row = rowOfShare(m_selectedShare);
    // Points into m_shares, so the next loadShares, which replaces the vector, leaves it dangling.
    return row >= 0 ? &m_shares[static_cast<size_t>(row)] : nullptr;
}

const std::vector<ShareTransaction>& AssetsRegister::history(HistoryTab tab) const
{
    return m_history[indexOf(tab)];
}

ShareRatio AssetsRegister::ratioOf(qint64 uniqueId) const
{
    const auto found = m_ratios.find(uniqueId);
    return found != m_ratios.end() ? found->second : ShareRatio{};
}

qint64 AssetsRegister::holdingAtDate(int shareId, qint64 leaveOutId, const QDate& date) const
{
    return appHoldingAtDate(m_database, shareId, leaveOutId, date);
}

void AssetsRegister::loadShares(int selectShareId)
{
    m_shares = usrReadShares(m_database, m_currentOnly);
    // A share may drop out of the new read: for example, share 12 sold out and read under
    // "Current" is not listed, so the first listed share is selected instead.
    if (rowOfShare(selectShareId) < 0)
        selectShareId = m_shares.empty() ? 0 : m_shares.front().id;
    m_selectedShare = selectShareId;
    // Emitted before the history is read, so until historyReset a listener sees the new list
    // beside the old history.
    Q_EMIT sharesReset();
    loadSelectedHistory();
}

void AssetsRegister::loadSelectedHistory()
{
    // Cleared first so that with no share selected (0) every tab is empty and no ratio of the
    // previous share lingers.
    for (auto& rows : m_history)
        rows.clear();
    m_ratios.clear();
    if (m_selectedShare != 0) {
        for (const ShareTransaction& row : usrReadShareHistory(m_database, m_selectedShare)) {
            if (usrIsReorganisation(row.type))
                m_ratios[row.uniqueId] = appRatioRead(QString::number(row.uniqueId));
            for (HistoryTab tab : kTabs)
                if (usrHistoryTabShows(tab, row.type))
                    m_history[indexOf(tab)].push_back(row);
        }
    }
    // Runs after the lists are refilled, so a transaction id left over from the previous share
    // moves to the first row of the tab on view, or -1 when that tab is empty.
    settleTransaction();
    Q_EMIT historyReset();
    Q_EMIT changed();
}

void AssetsRegister::settleTransaction()
{
    const std::vector<ShareTransaction>& rows = history(m_tab);
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [this](const ShareTransaction& r) { return r.uniqueId == m_selectedTransaction; });
    // For example, with row 57 selected on Transactions, switching to ReOrganisations, which does
    // not list it, selects that tab's first row.
    if (!listed)
        m_selectedTransaction = rows.empty() ? -1 : rows.front().uniqueId;
}

// ---------------------------------------------------------------------------
// Selection

void AssetsRegister::selectShare(int shareId)
{
    // Choosing the share already selected stores no notes and reads nothing again.
    if (shareId == m_selectedShare || rowOfShare(shareId) < 0)
        return;
    run([this, shareId] {
        // Stored before the switch, so the text goes to the share it was typed for and
        // m_notesShare is 0 when the new share's notes are shown.
        usrStorePendingNotes();
        m_selectedShare = shareId;
        loadSelectedHistory();
    });
}

void AssetsRegister::setHistoryTab(HistoryTab tab)
{
    // The transaction chosen on the tab left stays chosen where it shows.
    m_tab = tab;
    // Without this, the selection could rest on a row the new tab does not list.
    settleTransaction();
    Q_EMIT changed();
}

void AssetsRegister::selectTransaction(qint64 uniqueId)
{
    m_selectedTransaction = uniqueId;
    // An id the tab does not list is replaced by the tab's first row.
    settleTransaction();
    Q_EMIT changed();
}

// ---------------------------------------------------------------------------
// Notes

QString AssetsRegister::notesShown() const
{
    // Typed text wins only while its own share is selected; otherwise the stored notes of the list
    // row are shown.
    if (m_notesShare != 0 && m_notesShare == m_selectedShare)
        return m_notesTyped;
    const ShareRecord* share = selectedShare();
    return share ? share->notes : QString();
}

void AssetsRegister::setNotesTyped(const QString& notes)
{
    // Text typed with no share selected is not kept.
    if (m_selectedShare == 0)
        return;
    m_notesShare = m_selectedShare;
    m_notesTyped = notes;
}

void AssetsRegister::usrStorePendingNotes()
{
    if (m_notesShare == 0)
        return;
    // Notes that cannot be stored are dropped (logged), as the treasurer's
    // typing in any box of a record that cannot be posted is.
    const int shareId = std::exchange(m_notesShare, 0);
    const QString notes = std::exchange(m_notesTyped, QString());
    const int row = rowOfShare(shareId);
    // The row in memory takes the notes only when the save succeeded and the share is still
    // listed; otherwise it keeps the stored text until the next read.
    if (usrSaveShareNotes(m_database, shareId, notes) && row >= 0)
        m_shares[static_cast<size_t>(row)].notes = notes;
}

// ---------------------------------------------------------------------------
// Reading again and the choice

void AssetsRegister::usrRefresh()
{
    // m_busy is set by run, so a refresh arriving while a command waits in its dialog would
    // otherwise reload the lists under it.
    if (m_busy)
        return;
    run([this] {
        usrStorePendingNotes();
        loadShares(m_selectedShare);
    });
}

void AssetsRegister::reselectShareByHolding(int shareId)
{
    const std::optional<ShareRecord> share = usrReadShare(m_database, shareId);
    // No share found, or a holding of 0, means "All Assets". For example, selling all 500 shares
    // of share 7 leaves held 0, so the list switches to "All Assets", where share 7 is still
    // listed and stays selected.
    m_currentOnly = share && share->held > 0;
    loadShares(shareId);
}

void AssetsRegister::usrAssetFilter(bool currentOnly)
{
    // Stops a second change of choice from starting while one is reloading; the rollback clears
    // the flag on every exit, exceptions included.
    if (m_filtering)
        return;
    const QScopedValueRollback<bool> filtering(m_filtering, true);
    BusyCursor busy;
    m_currentOnly = currentOnly;
    run([this] {
        usrStorePendingNotes();
        loadShares(m_selectedShare);
    });
}

// ---------------------------------------------------------------------------
// Commands

void AssetsRegister::run(const std::function<void()>& command)
{
    // The rollback restores the previous value, so when run nests (usrAssetNew calling
    // usrAssetFilter and usrAssetAddTo) m_busy stays true until the outermost command ends.
    const QScopedValueRollback<bool> busy(m_busy, true);
    try {
        // Only PellError is caught here; any other exception leaves run after the busy flag is
        // restored.
        command();
    } catch (const PellError& e) {
        // What no step of the command handled is reported as the program's
        // error handler reports it.
        usrReportUntrapped(e.message());
    }
}

bool AssetsRegister::askTransaction(AssetTransMode mode, AssetTransValues& values, bool editing)
{
    // With no dialog set, every command that needs figures ends as if cancelled.
    return m_transactionDialog && m_transactionDialog(mode, values, editing);
}

void AssetsRegister::usrAction(ActionCode actionCode)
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
    // Splits, rights and bonus issues have no code here and are reached only by their own calls.
    default:
        break;
    }
}

void AssetsRegister::usrAssetNew()
{
    run([this] {
        usrStorePendingNotes();
        QString name;
        if (!m_namePrompt || !m_namePrompt(name))
            return;
        // Switches to "All Assets" first, because the new share has no holding yet and would not
        // be listed under "Current".
        usrAssetFilter(false);
        const std::optional<int> id = usrCreateAsset(m_database, name);
        if (!id)
            return;
        loadShares(*id);
        // The new share's first purchase straight away; cancelling it leaves
        // the share with no history.
        usrAssetAddTo();
        reselectShareByHolding(m_selectedShare);
    });
}

std::optional<AssetTransValues> AssetsRegister::transactionOfSelectedShare() const
{
    // Read from the database rather than the list, so the holding is the share row as stored now.
    const std::optional<ShareRecord> share =
        m_selectedShare ? usrReadShare(m_database, m_selectedShare) : std::nullopt;
    if (!share)
        return std::nullopt;
    AssetTransValues values;
    values.shareId = share->id;
    values.shareName = share->name;
    values.holding = share->held;
    return values;
}

void AssetsRegister::usrAssetAddTo()
{
    run([this] {
        usrStorePendingNotes();
        std::optional<AssetTransValues> started = transactionOfSelectedShare();
        if (!started)
            return;
        AssetTransValues& values = *started;
        const int id = values.shareId;
        values.rebase = appRebaseRead(id);
        if (!askTransaction(AssetTransMode::Purchase, values, false))
            return;
        // Reached when the selection moved while the dialog was open; run reports the error and
        // nothing is recorded.
        if (m_selectedShare != id)
            throw PellError(QStringLiteral("Editing wrong share %1").arg(id));
        usrRecordPurchase(m_database, values);
        reselectShareByHolding(id);
    });
}

void AssetsRegister::recordForSelectedShare(AssetTransMode mode,
                                            const std::function<void(const AssetTransValues&)>& record)
{
    // Captures by reference: run calls the command before returning, so mode and record are still
    // alive.
    run([&] {
        usrStorePendingNotes();
        std::optional<AssetTransValues> values = transactionOfSelectedShare();
        if (!values || !askTransaction(mode, *values, false))
            return;
        record(*values);
    });
}

void AssetsRegister::usrAssetSell()
{
    recordForSelectedShare(AssetTransMode::Sale, [this](const AssetTransValues& values) {
        usrRecordSale(m_database, values);
        // A sale changes the holding, so the choice follows it.
        reselectShareByHolding(values.shareId);
    });
}

void AssetsRegister::usrAssetDividend()
{
    // A dividend leaves the holding as it was: only the lists are read again.
    recordForSelectedShare(AssetTransMode::Dividend, [this](const AssetTransValues& values) {
        usrRecordDividend(m_database, values);
        loadShares(values.shareId);
    });
}

void AssetsRegister::recordReorganisation(AssetTransMode mode, const char* failure,
                                          const std::function<void(const AssetTransValues&)>& record)
{
    run([&] {
        // Caught inside the command, so a failure is reported with the reorganisation's own
        // message instead of by run.
        try {
            usrStorePendingNotes();
            std::optional<AssetTransValues> started = transactionOfSelectedShare();
            if (!started)
                return;
            AssetTransValues& values = *started;
            const int id = values.shareId;
            values.date = QDate::currentDate();
            // The holding before today, leaving out no row (-1); the dialog starts with it as the
            // number.
            values.holding = appHoldingAtDate(m_database, id, -1, values.date);
            values.number = values.holding;
            if (!askTransaction(mode, values, false))
                return;
            if (m_selectedShare != id)
                throw PellError(QStringLiteral("Editing wrong share %1").arg(id));
            record(values);
            reselectShareByHolding(id);
        } catch (const PellError& e) {
            // The %s receives the error text, for example a failed holding read gives Error
            // recording split: "Error getting size of holding on ...".
            const QString text = pell::usrFormat(QString::fromLatin1(failure), {e.message()});
            usrShowError(text);
            usrWriteToLog(text);
        }
    });
}

void AssetsRegister::usrAssetSplit()
{
    // The id the record returns is dropped; the share is reselected by its holding either way.
    recordReorganisation(AssetTransMode::SplitConsolidation, "Error recording split: \"%s\"",
                         [this](const AssetTransValues& values) { usrRecordSplit(m_database, values); });
}

void AssetsRegister::usrAssetRights()
{
    recordReorganisation(AssetTransMode::RightsIssue, "Error recording rights issue: \"%s\"",
                         [this](const AssetTransValues& values) { usrRecordRights(m_database, values); });
}

void AssetsRegister::usrAssetBonus()
{
    recordReorganisation(AssetTransMode::BonusIssue, "Error recording bonus issue: \"%s\"",
                         [this](const AssetTransValues& values) { usrRecordBonus(m_database, values); });
}

void AssetsRegister::usrChangeShareName()
{
    run([this] {
        usrStorePendingNotes();
        const ShareRecord* share = selectedShare();
        if (!share)
            return;
        const int id = share->id;
        // Id and name are copied before the prompt, so nothing after it depends on the pointer
        // into m_shares.
        QString name = share->name;
        if (!m_renamePrompt || !m_renamePrompt(name))
            return;
        const std::optional<int> named = usrRenameShare(m_database, id, name);
        // Declined or failed: the old share stays selected.
        reselectShareByHolding(named.value_or(id));
    });
}

void AssetsRegister::usrEditHistory()
{
    run([this] {
        usrStorePendingNotes();
        if (history(m_tab).empty()) {
            usrShowInfo(QStringLiteral("No transactions to edit."));
            return;
        }
        const qint64 uniqueId = m_selectedTransaction;
        const std::optional<ShareTransaction> old = usrFindShareTransaction(m_database, uniqueId);
        // Nothing when the row is gone or its type has no dialog mode.
        const std::optional<AssetTransMode> mode = old ? usrModeForType(old->type) : std::nullopt;
        if (!mode) {
            // Gone meanwhile, or a kind no dialog enters yet: show what is there.
            loadShares(m_selectedShare);
            return;
        }
        AssetTransValues values = usrValuesForEdit(m_database, *old);
        if (!askTransaction(*mode, values, true))
            return;
        usrEditTransaction(m_database, *old, values);
        // Set before the reload, so settleTransaction keeps the edited row selected when the tab
        // still lists it.
        m_selectedTransaction = uniqueId;
        reselectShareByHolding(old->shareId);
    });
}

void AssetsRegister::usrDeleteHistory()
{
    run([this] {
        usrStorePendingNotes();
        if (history(m_tab).empty())
            return;
        const std::optional<ShareTransaction> row = usrFindShareTransaction(m_database, m_selectedTransaction);
        if (!row) {
            loadShares(m_selectedShare);
            return;
        }
        usrDeleteTransaction(m_database, *row);
        // The deleted row is no longer listed, so settleTransaction moves the selection to the
        // tab's first row.
        reselectShareByHolding(row->shareId);
    });
}

void AssetsRegister::usrAssetDelete()
{
    run([this] {
        usrStorePendingNotes();
        const int id = m_selectedShare;
        if (id == 0)
            return;
        usrDeleteAsset(m_database, id);
        // After a delete the id is not listed, so the first listed share is selected; a share
        // still in the list stays selected.
        loadShares(id);
    });
}
