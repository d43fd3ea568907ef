#pragma once
// What the asset window works on, apart from its widgets: the shares it lists
// under the "Current"/"All Assets" choice, the share selected with its status
// and history, the transaction selected on the history tab on view, the notes
// being typed, and the window's commands with their questions.
//
// Every command asks for its figures (the name prompt, the share transaction
// dialog; both injectable, so the commands run without a window), has the
// asset register's table operations record them (AssetTransactions.h), then
// reads everything again and selects the share once more: after a change the
// choice follows the share's holding, so a share sold out stays selected,
// under "All Assets".
//
// The rows are read into memory; the tables are opened only for each read
// and each change, so nothing holds a read on a file while the treasurer
// looks at the screen.

#include "SideData.h"
#include "portfolio/AssetTransactions.h"
#include "shell/ActionCodes.h"
#include "portfolio/ShareRecord.h"
#include "portfolio/ShareTransaction.h"

#include <QObject>
#include <array>
#include <functional>
#include <map>
#include <vector>

class ClubDatabase;

// The history tabs under the status: purchases, sales and dividends;
// splits, rights and bonus issues; everything.
enum class HistoryTab { Transactions, ReOrganisations, AllEntries };
inline constexpr int kHistoryTabCount = 3;

// Whether a history tab lists rows of the type.
bool usrHistoryTabShows(HistoryTab tab, const QString& type);

class AssetsRegister : public QObject {
    Q_OBJECT
public:
    // Asks for a new share's name: true with the name, false when cancelled.
    using NamePrompt = std::function<bool(QString& name)>;
    // Asks for a transaction's figures (the share transaction dialog): true
    // with the figures written into values, false when cancelled.
    using TransactionDialog = std::function<bool(AssetTransMode mode, AssetTransValues& values, bool editing)>;

    explicit AssetsRegister(ClubDatabase& database, QObject* parent = nullptr);

    // Without them every command that needs an answer is cancelled.
    void setNamePrompt(NamePrompt prompt) { m_namePrompt = std::move(prompt); }
    // Asks for a share's new name, starting from its name now.
    void setRenamePrompt(NamePrompt prompt) { m_renamePrompt = std::move(prompt); }
    void setTransactionDialog(TransactionDialog dialog) { m_transactionDialog = std::move(dialog); }

    // The shares listed, in name order.
    const std::vector<ShareRecord>& shares() const { return m_shares; }
    int rowOfShare(int shareId) const;
    // true: "Current", the shares held now; false: "All Assets".
    bool showsCurrentOnly() const { return m_currentOnly; }

    // The share selected (0 and nullptr when none) and its history rows in
    // history order, all of them or those a tab lists.
    int selectedShareId() const { return m_selectedShare; }
    ClubDatabase& database() const { return m_database; }
    const ShareRecord* selectedShare() const;
    const std::vector<ShareTransaction>& history(HistoryTab tab) const;
    // A reorganisation's ratio by row id; 1 for 1 when none was stored.
    ShareRatio ratioOf(qint64 uniqueId) const;
    // The shares held just before a date, leaving out one row (-1: none),
    // for the reorganisation pages when their date changes. Raises PellError.
    qint64 holdingAtDate(int shareId, qint64 leaveOutId, const QDate& date) const;

    // The history tab on view and its selected transaction (-1 for none).
    // A tab that does not list the selected transaction stands on its first.
    HistoryTab historyTab() const { return m_tab; }
    void setHistoryTab(HistoryTab tab);
    qint64 selectedTransactionId() const { return m_selectedTransaction; }
    void selectTransaction(qint64 uniqueId);

    // Selects a share of the list; the notes typed for the share left are
    // stored first. Unknown ids are ignored.
    void selectShare(int shareId);

    // The notes box: what it should show, and what the treasurer typed for
    // the selected share, stored when the share is left, before every
    // command and when the window closes.
    QString notesShown() const;
    void setNotesTyped(const QString& notes);
    void usrStorePendingNotes();

    // Re-reads everything, keeping the selected share and transaction. Ignored
    // while a command waits for the treasurer (the frame re-reads a window
    // when a message box takes the focus from it).
    void usrRefresh();

    // The main menu's asset commands: 30 new asset, 31 purchase, 32 sale,
    // 33 dividend, 37 delete asset; other codes are ignored.
    void usrAction(ActionCode actionCode);

    void usrAssetFilter(bool currentOnly);
    void usrAssetNew();
    void usrAssetAddTo();
    void usrAssetSell();
    void usrAssetDividend();
    // The reorganisations of the selected share, dated today unless the
    // treasurer changes it, from the holding before that date.
    void usrAssetSplit();
    void usrAssetRights();
    void usrAssetBonus();
    // Renames the selected share, or merges it into the share whose name is
    // typed; then the choice follows the holding of the share that has the name.
    void usrChangeShareName();
    // The selected transaction of the tab on view.
    void usrEditHistory();
    void usrDeleteHistory();
    void usrAssetDelete();

Q_SIGNALS:
    // The share list was read again.
    void sharesReset();
    // The selected share's history was read again.
    void historyReset();
    // The selected share, its history, the selected transaction, the tab or
    // the choice changed.
    void changed();

private:
    // Runs a command; a failure no step handled is shown and logged as the
    // program's error handler does.
    void run(const std::function<void()>& command);
    bool askTransaction(AssetTransMode mode, AssetTransValues& values, bool editing);
    // A new transaction of the selected share, with its name and holding;
    // nothing when no share is selected.
    std::optional<AssetTransValues> transactionOfSelectedShare() const;
    void recordForSelectedShare(AssetTransMode mode, const std::function<void(const AssetTransValues&)>& record);
    // A reorganisation: the dialog from the holding before today, then the
    // record; a failure no step handled is shown as the command's own
    // ("Error recording split: \"...\"").
    void recordReorganisation(AssetTransMode mode, const char* failure,
                              const std::function<void(const AssetTransValues&)>& record);

    // Reads the share list under the choice and selects the share (else the
    // first listed), then its history.
    void loadShares(int selectShareId);
    void loadSelectedHistory();
    // After a change: choose "Current" or "All Assets" by the share's
    // holding, read everything, select it.
    void reselectShareByHolding(int shareId);
    // Keeps the selected transaction on a row the tab on view lists.
    void settleTransaction();

    ClubDatabase& m_database;
    NamePrompt m_namePrompt;
    NamePrompt m_renamePrompt;
    TransactionDialog m_transactionDialog;

    std::vector<ShareRecord> m_shares;
    bool m_currentOnly = true;
    int m_selectedShare = 0;
    std::array<std::vector<ShareTransaction>, kHistoryTabCount> m_history;
    std::map<qint64, ShareRatio> m_ratios;
    HistoryTab m_tab = HistoryTab::Transactions;
    qint64 m_selectedTransaction = -1;

    int m_notesShare = 0;  // the share the typed notes belong to; 0: none typed
    QString m_notesTyped;

    bool m_busy = false;       // a command is under way (see usrRefresh)
    bool m_filtering = false;  // a change of choice is under way
};
