#pragma once
// The asset window ("Assets", tag 20): the club's shares, one at a time with
// its status and history, or all of them in a list.
//
// The single-share page lists the share names beside the selected share's
// status (holding, price, value, cost, gain, average cost and its notes,
// which are typed in place) and, below, its history in three tabs:
// purchases, sales and dividends; reorganisations; everything. The list page
// shows every share's figures. "Current" shows the shares held now, "All
// Assets" every share ever held.
//
// Every command asks for its figures, has the asset register record them
// (AssetTransactions.h), then reads everything again and selects the share
// once more: a share sold out stays selected, under "All Assets".
//
// The window holds no open table: its grids show rows read into memory, read
// again after every command and whenever the window is activated or
// deactivated, since other windows and the tax utility change the tables.

#include "portfolio/AssetModels.h"
#include "portfolio/AssetTransactions.h"
#include "shell/ChildWindow.h"

#include <functional>
#include <map>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class ClubDatabase;

class TfrmAssets : public ChildWindow {
    Q_OBJECT
public:
    // Asks for a new share's name: true with the name, false when cancelled.
    using NamePrompt = std::function<bool(QString& name)>;
    // Asks for a transaction's figures (the share transaction dialog).
    using TransactionDialog = std::function<bool(AssetTransMode mode, AssetTransValues& values, bool editing)>;

    explicit TfrmAssets(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmAssets() override;

    // The text input dialog and the share transaction dialog unless told
    // otherwise (tests answer for the treasurer).
    void setNamePrompt(NamePrompt prompt) { m_namePrompt = std::move(prompt); }
    void setTransactionDialog(TransactionDialog dialog) { m_transactionDialog = std::move(dialog); }

    // Re-reads every grid, keeping the selected share and transaction.
    void usrRefresh() override;

    // The main menu's asset commands: 30 new asset, 31 purchase, 32 sale,
    // 33 dividend, 37 delete asset.
    void usrAction(ActionCode actionCode);

    void usrAssetNew();
    void usrAssetAddTo();
    void usrAssetSell();
    void usrAssetDividend();
    void usrEditHistory();
    void usrDeleteHistory();
    void usrAssetDelete();
    // true: "Current", the shares held now; false: "All Assets".
    void usrAssetFilter(bool currentOnly);

    // The share selected on either page; 0 when none.
    int selectedShareId() const;
    void selectShare(int shareId);
    // The history tab on view and its selected transaction (-1 for none).
    HistoryTab historyTab() const;
    qint64 selectedTransactionId() const;
    void selectTransaction(qint64 uniqueId);
    bool showsCurrentOnly() const { return m_currentOnly; }

    QTabWidget* pages() const { return m_pages; }
    QTabWidget* historyTabs() const { return m_historyTabs; }
    QTableView* shareList() const { return m_shareList; }
    QTableView* investmentList() const { return m_investmentList; }
    QTableView* historyView(HistoryTab tab) const;
    QPlainTextEdit* notesBox() const { return m_notes; }
    // A status box by its caption ("Holding", "Av. Cost" ...).
    QLineEdit* statusBox(const QString& caption) const;
    // A button by its caption; "Edit Entry" and "Delete Entry" are those of
    // the history tab on view.
    QPushButton* button(const QString& caption) const;
    QRadioButton* currentChoice() const { return m_current; }
    QRadioButton* allChoice() const { return m_all; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A new transaction of the selected share, with its name and holding;
    // nothing when no share is selected.
    std::optional<AssetTransValues> transactionOfSelectedShare() const;
    // Asks for a transaction of the selected share and records it.
    void recordForSelectedShare(AssetTransMode mode, const std::function<void(const AssetTransValues&)>& record);
    QWidget* buildSingleSharePage();
    QWidget* buildListPage();
    QWidget* buildStatusGroup();
    QWidget* buildHistoryTab(HistoryTab tab);
    QWidget* buildBottomBar();
    QPushButton* makeButton(const QString& caption, QWidget* parent);

    // Reads the share lists under the filter choice and selects the share.
    void loadShares(int selectShareId);
    // Reads the selected share's status and history.
    void loadSelectedShare();
    void showStatus();
    // After a change: the status is already worked out; choose "Current" or
    // "All Assets" by the share's holding, read everything, select it.
    void reselectShareByHolding(int shareId);
    void storePendingNotes();
    void updateButtons();
    void historyTabChanged(int index);
    // Runs a command; a failure nobody handled is shown and logged as the
    // program's error handler does.
    void run(const std::function<void()>& command);
    bool askTransaction(AssetTransMode mode, AssetTransValues& values, bool editing);

    ClubDatabase& m_database;
    NamePrompt m_namePrompt;
    TransactionDialog m_transactionDialog;

    ShareListModel* m_shares = nullptr;
    InvestmentNamesModel* m_names = nullptr;
    ShareHistoryModel* m_history[3] = {};
    QTabWidget* m_pages = nullptr;
    QTabWidget* m_historyTabs = nullptr;
    QTableView* m_shareList = nullptr;
    QTableView* m_investmentList = nullptr;
    QTableView* m_historyViews[3] = {};
    QPlainTextEdit* m_notes = nullptr;
    std::map<QString, QLineEdit*> m_status;
    std::map<QString, QPushButton*> m_buttons;  // the buttons that appear once
    QPushButton* m_editButtons[3] = {};
    QPushButton* m_deleteButtons[3] = {};
    QRadioButton* m_current = nullptr;
    QRadioButton* m_all = nullptr;

    bool m_currentOnly = true;
    bool m_filtering = false;
    bool m_loading = false;
    int m_notesShareId = 0;   // the share whose notes the box holds
    qint64 m_lastTransaction = -1;
};
