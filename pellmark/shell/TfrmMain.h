#pragma once
// The main window: a frame holding the member, asset, ledger and other
// windows as maximised child windows, with the club's menu and speed bar.
//
// Every command of the menu is one QAction, named by a Command. A command
// does something only once its window or operation exists: until then it
// stays in the menu, disabled. Later parts of the program hand the frame
// their windows (registerChildWindow) and operations (setHandler).

#include "ActionCodes.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>

class ChildWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QFrame;

enum class Command {
    SpeedBar, DataExport, ArchivedReports, PrinterSetup, Exit,
    MemberDetails, Subscriptions, Withdrawals, TaxLiability,
    AssetDetails, UnitValuationReport, ClubDealingsReport, RevalueAssets,
    DealingIncome, DealingExpenditure, DealingSummary, DealingReport,
    AdminIncome, AdminExpenditure, AdminSummary, AdminReport,
    CompetitionEnterPrices, CompetitionResults, CompetitionShares, CompetitionEntries,
    CompetitionEntryForms, CompetitionNew,
    ClubBrokerage, MidPriceAdjustment, AggregateSubscriptions, BackupData, RestoreData,
    WindowClose, WindowCloseAll,
    HelpTopics, HelpAbout,
    DealingLedgerButton, AdminLedgerButton, Cut, Copy, Paste,
    DebugLogsAndUtilities, DebugTableRepair, DebugClearData, DebugClearErrorLog,
    DebugNewInstallImported, DebugNewInstallNotImported, DebugUpdateAllShares, DebugReadRegistry,
    DebugCheckDateSettings, DebugSetLastAllocation,
    DebugUpgradeAll, DebugUpgrade4, DebugUpgrade4Indices, DebugUpgrade9, DebugHide,
    ImportOldClub, ClubName, ClubSetUp,
};

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    using ChildFactory = std::function<ChildWindow*()>;

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    QAction* action(Command command) const { return m_actions.at(command); }

    // Gives a command its operation and enables it. Commands that may not
    // run while a child window is open refuse with their own message first.
    void setHandler(Command command, std::function<void()> handler);

    // Makes a kind of child window available: the menu items and speed
    // buttons that open it are enabled.
    void registerChildWindow(WindowTag tag, ChildFactory factory);

    // Brings up the child window for an action code (creating it when none
    // of its kind is open) and passes page requests on.
    void usrShowForm(ActionCode actionCode);
    // Asks the open window with that tag to re-read its data. A tag of no
    // kind of window (a number cast from elsewhere) is logged.
    void usrRefreshForm(WindowTag tag);
    void usrRefreshAllForms();

    // True when at least one child window is open.
    bool hasChildWindow() const;
    ChildWindow* childWindow(WindowTag tag) const;
    // The help page's section for the active child window ("members",
    // "assets", ...); empty with none open, which shows the page's top.
    QString helpTopic() const;
    QMdiArea* mdiArea() const { return m_mdi; }

    bool isDebugMenuArmed() const { return m_debugArmed; }
    bool isDebugMenuShown() const;

    // The message a command refuses with while a child window is open, or
    // empty when it has no such guard.
    static QString noChildWindowGuard(Command command);

Q_SIGNALS:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildSpeedBar();
    QAction* make(Command command, const QString& caption, const QString& hint = QString());
    void toggleSpeedBar(bool shown);
    void showAbout();
    void editAction(const char* slot);

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_speedBar = nullptr;
    QFrame* m_line = nullptr;
    QMenu* m_debugMenu = nullptr;
    bool m_debugArmed = false;
    std::map<Command, QAction*> m_actions;
    std::map<Command, std::function<void()>> m_handlers;
    std::map<WindowTag, ChildFactory> m_factories;
};

// The edit box the speed bar's Cut, Copy and Paste work on: the focused
// line or text box, or the edit line of a focused date, number or editable
// list box; null when the focus is on nothing that edits text.
QWidget* usrFocusedEditBox();

// The tag of the child window an action code opens; none for an action
// that opens no window.
std::optional<WindowTag> usrTagForAction(ActionCode actionCode);
