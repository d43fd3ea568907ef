#pragma once
// The asset window ("Assets", tag 20): the club's shares, one at a time with
// its status and history, or all of them in a list.
//
// The single-share page lists the share names beside the selected share's
// status (holding, price, value, cost, gain, average cost and its notes,
// which are typed in place) and, below, its history in three tabs:
// purchases, sales and dividends; reorganisations; everything. The list page
// shows every share's figures. "Current" shows the shares held now, "All
// Assets" every share ever held. The "Re-Organisations" tab records splits,
// consolidations, rights and bonus issues (Reorganisations.h); "Rename"
// renames the share or merges it into another.
//
// The window shows what its AssetsRegister holds and hands every command to
// it, with the text input dialog and the share transaction dialog as the
// register's askers; it has the register read everything again when it is
// activated or deactivated and when the main window asks (usrRefresh).

#include "portfolio/AssetsRegister.h"
#include "shell/ChildWindow.h"

#include <map>

class ClubDatabase;
class FilterChoiceBar;
class InvestmentNamesModel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class ShareHistoryModel;
class ShareListModel;

class TfrmAssets : public ChildWindow {
    Q_OBJECT
public:
    explicit TfrmAssets(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmAssets() override;

    AssetsRegister& assets() const { return *m_register; }

    void usrRefresh() override;
    // The main menu's asset commands (see AssetsRegister::usrAction).
    void usrAction(ActionCode actionCode);
    // "Report": the selected share's "Single Asset" on the single-share page,
    // "Club Assets" with the Current/All choice on the list page.
    void usrReport();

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
    QRadioButton* currentChoice() const;
    QRadioButton* allChoice() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildSingleSharePage();
    QWidget* buildListPage();
    QWidget* buildStatusGroup();
    QWidget* buildHistoryTab(HistoryTab tab);
    QWidget* buildBottomBar();
    QPushButton* makeButton(const QString& caption, QWidget* parent);

    // Shows the register's state: the selected share on both pages, its
    // status and notes, the history tab and transaction, the choice and the
    // buttons.
    void showState();
    void showStatus();
    void showHistorySelection();
    void shareChosen(int row);

    AssetsRegister* m_register = nullptr;
    bool m_showing = false;  // widgets are being filled from the register

    ShareListModel* m_shares = nullptr;
    InvestmentNamesModel* m_names = nullptr;
    ShareHistoryModel* m_history[kHistoryTabCount] = {};
    QTabWidget* m_pages = nullptr;
    QTabWidget* m_historyTabs = nullptr;
    QTableView* m_shareList = nullptr;
    QTableView* m_investmentList = nullptr;
    QTableView* m_historyViews[kHistoryTabCount] = {};
    QPlainTextEdit* m_notes = nullptr;
    std::map<QString, QLineEdit*> m_status;
    std::map<QString, QPushButton*> m_buttons;  // the buttons that appear once
    QPushButton* m_editButtons[kHistoryTabCount] = {};
    QPushButton* m_deleteButtons[kHistoryTabCount] = {};
    FilterChoiceBar* m_choice = nullptr;
};
