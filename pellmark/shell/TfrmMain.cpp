/*
 * Runs the program's main window: every menu command gets an action, and each action stays greyed
 * until setHandler gives it a handler. The speed bar's buttons mirror some of those actions.
 * registerChildWindow stores a factory for a kind of child window and wires the commands that open
 * it to usrShowForm. usrShowForm reuses a window of that tag or has the factory make one,
 * maximizes it and, for windows with pages, turns to the page the action code names. Commands that
 * need an empty desktop are refused while any child window is open. The Debug menu stays hidden
 * until a mouse gesture on the empty workspace reveals it.
 */
#include "TfrmMain.h"

#include "AboutBox.h"
#include "ActionCodes.h"
#include "ChildWindow.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Messenger.h"
#include "ProgramReports.h"
#include "ShellOpen.h"
#include "Version.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Every kind of child window, in the order a refresh of all goes through them.
constexpr WindowTag kChildWindowTags[] = {
    WindowTag::Members,      WindowTag::Assets,      WindowTag::Subscriptions, WindowTag::Withdrawals,
    WindowTag::TaxLiability, WindowTag::Competition, WindowTag::DealingLedger, WindowTag::AdminLedger};

// Commands that open a child window, with the action code they pass.
const std::map<Command, ActionCode>& windowCommands()
{
    // Built once on first call. registerChildWindow goes through it to find every command whose
    // code maps to the tag being registered. Commands left out of it, such as the reports, are
    // never wired to a window here.
    static const std::map<Command, ActionCode> map = {
        {Command::MemberDetails, ActionCode::ShowMembers},
        {Command::Subscriptions, ActionCode::ShowSubscriptions},
        {Command::Withdrawals, ActionCode::ShowWithdrawals},
        {Command::TaxLiability, ActionCode::ShowTaxLiability},
        {Command::AssetDetails, ActionCode::ShowAssets},
        {Command::DealingIncome, ActionCode::DealingLedgerIncome},
        {Command::DealingExpenditure, ActionCode::DealingLedgerExpenditure},
        {Command::DealingSummary, ActionCode::DealingLedgerSummary},
        {Command::DealingLedgerButton, ActionCode::ShowDealingLedger},
        {Command::AdminIncome, ActionCode::AdminLedgerIncome},
        {Command::AdminExpenditure, ActionCode::AdminLedgerExpenditure},
        {Command::AdminSummary, ActionCode::AdminLedgerSummary},
        {Command::AdminLedgerButton, ActionCode::ShowAdminLedger},
        {Command::CompetitionEnterPrices, ActionCode::CompetitionPrices},
        {Command::CompetitionShares, ActionCode::CompetitionShares},
        {Command::CompetitionEntries, ActionCode::CompetitionEntries},
    };
    return map;
}

// The windows of several pages (the competition and the two ledgers) are
// given the code that brought them up, to turn to the page it names.
bool hasPages(WindowTag tag)
{
    // Any other tag ignores the action code, so usrShowForm stops once the window is shown.
    return tag == WindowTag::Competition || tag == WindowTag::DealingLedger || tag == WindowTag::AdminLedger;
}

}  // namespace

// Several codes share one window, so the mapping is many to one: DealingLedgerIncome,
// DealingLedgerExpenditure, DealingLedgerSummary and ShowDealingLedger all give DealingLedger. Any
// code not listed gives nullopt, and usrShowForm and registerChildWindow then do nothing with it.
std::optional<WindowTag> usrTagForAction(ActionCode code)
{
    switch (code) {
    case ActionCode::ShowMembers:
        return WindowTag::Members;
    case ActionCode::ShowAssets:
        return WindowTag::Assets;
    case ActionCode::ShowWithdrawals:
        return WindowTag::Withdrawals;
    case ActionCode::ShowSubscriptions:
        return WindowTag::Subscriptions;
    case ActionCode::ShowTaxLiability:
        return WindowTag::TaxLiability;
    case ActionCode::CompetitionPrices:
    case ActionCode::CompetitionShares:
    case ActionCode::CompetitionEntries:
        return WindowTag::Competition;
    case ActionCode::ShowDealingLedger:
    case ActionCode::DealingLedgerIncome:
    case ActionCode::DealingLedgerExpenditure:
    case ActionCode::DealingLedgerSummary:
        return WindowTag::DealingLedger;
    case ActionCode::ShowAdminLedger:
    case ActionCode::AdminLedgerIncome:
    case ActionCode::AdminLedgerExpenditure:
    case ActionCode::AdminLedgerSummary:
        return WindowTag::AdminLedger;
    default:
        return std::nullopt;
    }
}

// A non-empty message means the command may not run while a child window is open; the action's
// trigger shows the message instead of calling the handler. An empty string, for every other
// command, lets the command run at any time.
QString TfrmMain::noChildWindowGuard(Command command)
{
    switch (command) {
    case Command::RevalueAssets:
        return QStringLiteral("Please close all forms before revaluing.");
    case Command::BackupData:
    case Command::RestoreData:
        return QStringLiteral("Please close all forms before Backup/Restore operation.");
    case Command::ImportOldClub:
        return QStringLiteral("Please close all forms before importing old club data.");
    case Command::CompetitionNew:
        return QStringLiteral("Please close all windows before starting a new competition.");
    case Command::DebugClearData:
        return QStringLiteral("Please close all windows before clearing files.");
    default:
        return {};
    }
}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(pell::kProductTitle);
    // Stored as the enum's underlying integer, so anything reading the property compares numbers.
    setProperty("tag", qToUnderlying(WindowTag::MainWindow));
    // The speed buttons' hints show whenever the pointer rests on them, also
    // while another window (the help, a desktop without a window manager
    // that never activates the frame) has the focus.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The size comes first because the centring uses rect(), which would otherwise still hold the
    // default size.
    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // Zero margins and spacing put the line flush under the menu and speed bar, with the workspace
    // straight below it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_line = new QFrame(central);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFixedHeight(2);
    m_mdi = new QMdiArea(central);
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    // Clicks on the empty workspace land on the viewport, not the area itself, so the Debug
    // gesture in eventFilter watches the viewport.
    m_mdi->viewport()->installEventFilter(this);
    layout->addWidget(m_line);
    layout->addWidget(m_mdi);
    setCentralWidget(central);

    // buildMenus and buildSpeedBar place the actions that buildActions creates, so the order
    // matters. The DebugHide handler reads m_debugMenu, which exists only after buildMenus, but it
    // runs only when triggered.
    buildActions();
    buildMenus();
    buildSpeedBar();
    // QMainWindow creates its status bar on this first call, which gives the actions' status tips
    // a place to show.
    statusBar();
}

TfrmMain::~TfrmMain() = default;

QAction* TfrmMain::make(Command command, const QString& caption, const QString& hint)
{
    // Parented to the frame, so the action lives as long as the window does.
    auto* action = new QAction(caption, this);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    // Enabled only by setHandler, so a command that never receives a handler stays grey in the
    // menu and on any speed button copied from it.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, command] {
        // The handler is looked up when the action fires, not when it is made. A handler set or
        // replaced later by setHandler or registerChildWindow is therefore the one that runs.
        const auto handler = m_handlers.find(command);
        if (handler == m_handlers.end())
            return;
        const QString guard = noChildWindowGuard(command);
        // The guard applies only while some sub-window exists. With none open, a guarded command
        // goes straight to its handler.
        if (!guard.isEmpty() && hasChildWindow()) {
            usrShowInfo(guard);
            return;
        }
        handler->second();
    });
    m_actions.emplace(command, action);
    return action;
}

void TfrmMain::buildActions()
{
    make(Command::SpeedBar, QStringLiteral("&Speedbar"));
    make(Command::ClubSetUp, QStringLiteral("Club Set-&Up..."));
    make(Command::DataExport, QStringLiteral("Data Export"));
    make(Command::ArchivedReports, QStringLiteral("&Archived Reports"));
    make(Command::PrinterSetup, QStringLiteral("&Printer Setup"));
    make(Command::Exit, QStringLiteral("E&xit"), QStringLiteral("Exit Program"));
    make(Command::MemberDetails, QStringLiteral("&Member Details"), QStringLiteral("Member Details"));
    make(Command::Subscriptions, QStringLiteral("&Subscriptions"), QStringLiteral("Subscriptions"));
    make(Command::Withdrawals, QStringLiteral("&Withdrawals"), QStringLiteral("Withdrawals"));
    make(Command::TaxLiability, QStringLiteral("&Tax Liability"));
    make(Command::AssetDetails, QStringLiteral("&Asset Details"), QStringLiteral("Asset Details"));
    make(Command::UnitValuationReport, QStringLiteral("&Unit Valuation Report"), QStringLiteral("Unit Valuation Report"));
    make(Command::ClubDealingsReport, QStringLiteral("&Club Dealings Report"), QStringLiteral("Club Dealings Report"));
    make(Command::RevalueAssets, QStringLiteral("&Revalue Assets"), QStringLiteral("Revalue Assets"));
    make(Command::DealingIncome, QStringLiteral("&Income"));
    make(Command::DealingExpenditure, QStringLiteral("&Expenditure"));
    make(Command::DealingSummary, QStringLiteral("&Summary"));
    make(Command::DealingReport, QStringLiteral("&View/Print Report"));
    make(Command::AdminIncome, QStringLiteral("&Income"));
    make(Command::AdminExpenditure, QStringLiteral("&Expenditure"));
    make(Command::AdminSummary, QStringLiteral("&Summary"));
    make(Command::AdminReport, QStringLiteral("&View/Print Report"));
    make(Command::CompetitionEnterPrices, QStringLiteral("Enter &Prices"));
    make(Command::CompetitionResults, QStringLiteral("&Results Report"));
    make(Command::CompetitionShares, QStringLiteral("&Shares + SPs"));
    make(Command::CompetitionEntries, QStringLiteral("Competitor &Entries"));
    make(Command::CompetitionEntryForms, QStringLiteral("Entry &Forms"));
    make(Command::CompetitionNew, QStringLiteral("&New Competition"));
    make(Command::ClubName, QStringLiteral("Club &Name"));
    make(Command::ClubBrokerage, QStringLiteral("&Club Brokerage"));
    make(Command::MidPriceAdjustment, QStringLiteral("&Mid-Price Adjustment"));
    make(Command::AggregateSubscriptions, QStringLiteral("&Aggregate Subscriptions"));
    make(Command::BackupData, QStringLiteral("&Backup Data"));
    make(Command::RestoreData, QStringLiteral("&Restore Data"));
    make(Command::ImportOldClub, QStringLiteral("&Import Old Club Data..."));
    make(Command::WindowClose, QStringLiteral("&Close"));
    make(Command::WindowCloseAll, QStringLiteral("Close &All"));
    make(Command::HelpTopics, QStringLiteral("&Topics"), QStringLiteral("Help"));
    make(Command::HelpAbout, QStringLiteral("&About"));
    make(Command::DealingLedgerButton, QStringLiteral("Dealing"), QStringLiteral("Dealing Ledger"));
    make(Command::AdminLedgerButton, QStringLiteral("Admin"), QStringLiteral("Admin Ledger"));
    make(Command::Cut, QStringLiteral("Cut"), QStringLiteral("Cut"));
    make(Command::Copy, QStringLiteral("Copy"), QStringLiteral("Copy"));
    make(Command::Paste, QStringLiteral("Paste"), QStringLiteral("Paste"));
    make(Command::DebugLogsAndUtilities, QStringLiteral("Logs and Utilities"));
    make(Command::DebugTableRepair, QStringLiteral("Table Repair"));
    make(Command::DebugClearData, QStringLiteral("Clear &Data"));
    make(Command::DebugClearErrorLog, QStringLiteral("Clear Error Log"));
    make(Command::DebugNewInstallImported, QStringLiteral("New Install (as if just Imported)"));
    make(Command::DebugNewInstallNotImported, QStringLiteral("New Install (not Imported)"));
    make(Command::DebugUpdateAllShares, QStringLiteral("Update All Shares"));
    make(Command::DebugReadRegistry, QStringLiteral("Read Registry Into Vars"));
    make(Command::DebugCheckDateSettings, QStringLiteral("Check Win.ini Date Settings"));
    make(Command::DebugSetLastAllocation, QStringLiteral("Set Last Allocation Date"));
    make(Command::DebugUpgradeAll, QStringLiteral("All Upgrades (usrUpgrade)"));
    make(Command::DebugUpgrade4, QStringLiteral("Upgrade 4 In Full (usrUpgrade4)"));
    make(Command::DebugUpgrade4Indices, QStringLiteral("Upgrade 4 Indices Only (usrUpgr4RenameAndDeDupIndices)"));
    make(Command::DebugUpgrade9, QStringLiteral("Upgrade 9 In Full"));
    make(Command::DebugHide, QStringLiteral("Hide Debug Menu"));

    // What the frame does itself.
    action(Command::SpeedBar)->setCheckable(true);
    // Checked from the start to match the tool bar, which is visible when it is built.
    action(Command::SpeedBar)->setChecked(true);
    // A checkable action flips its checked state before it emits triggered, so isChecked() here
    // already gives the new state.
    setHandler(Command::SpeedBar, [this] { toggleSpeedBar(action(Command::SpeedBar)->isChecked()); });
    setHandler(Command::Exit, [this] { close(); });
    setHandler(Command::PrinterSetup, [this] { usrPrinterSetup(this); });
    setHandler(Command::WindowClose, [this] {
        if (QMdiSubWindow* active = m_mdi->activeSubWindow())
            active->close();
    });
    setHandler(Command::WindowCloseAll, [this] {
        // Closes in reverse creation order, newest first. A window that refuses to close stays
        // open, and the loop still moves on to the older ones.
        const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            (*it)->close();
    });
    // helpTopic gives an empty string when no child window is active, so help then opens without a
    // topic.
    setHandler(Command::HelpTopics, [this] { usrShowHelp(helpTopic(), this); });
    // The platform's help key, usually F1, reaches the same handler.
    action(Command::HelpTopics)->setShortcut(QKeySequence::HelpContents);
    setHandler(Command::HelpAbout, [this] { showAbout(); });
    // The slot name is resolved by name at run time on whichever edit box has the focus.
    setHandler(Command::Cut, [this] { editAction("cut"); });
    setHandler(Command::Copy, [this] { editAction("copy"); });
    setHandler(Command::Paste, [this] { editAction("paste"); });
    // Hiding does not clear m_debugArmed, so one Ctrl+Alt+left-click on the workspace shows the
    // menu again.
    setHandler(Command::DebugHide, [this] { m_debugMenu->menuAction()->setVisible(false); });
}

void TfrmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(action(Command::SpeedBar));
    file->addSeparator();
    file->addAction(action(Command::DataExport));
    file->addAction(action(Command::ArchivedReports));
    file->addSeparator();
    file->addAction(action(Command::PrinterSetup));
    file->addAction(action(Command::ClubSetUp));
    file->addSeparator();
    file->addAction(action(Command::Exit));

    QMenu* members = bar->addMenu(QStringLiteral("&Members"));
    members->addAction(action(Command::MemberDetails));
    members->addAction(action(Command::Subscriptions));
    members->addAction(action(Command::Withdrawals));
    members->addAction(action(Command::TaxLiability));

    QMenu* assets = bar->addMenu(QStringLiteral("&Assets"));
    assets->addAction(action(Command::AssetDetails));
    assets->addAction(action(Command::UnitValuationReport));
    assets->addAction(action(Command::ClubDealingsReport));
    assets->addSeparator();
    assets->addAction(action(Command::RevalueAssets));

    QMenu* accounts = bar->addMenu(QStringLiteral("A&ccounts"));
    QMenu* dealing = accounts->addMenu(QStringLiteral("&Dealing Ledger"));
    dealing->addAction(action(Command::DealingIncome));
    dealing->addAction(action(Command::DealingExpenditure));
    dealing->addAction(action(Command::DealingSummary));
    dealing->addSeparator();
    dealing->addAction(action(Command::DealingReport));
    QMenu* admin = accounts->addMenu(QStringLiteral("&Admin Ledger"));
    admin->addAction(action(Command::AdminIncome));
    admin->addAction(action(Command::AdminExpenditure));
    admin->addAction(action(Command::AdminSummary));
    admin->addSeparator();
    admin->addAction(action(Command::AdminReport));

    QMenu* competition = bar->addMenu(QStringLiteral("Com&petition"));
    QMenu* endOfMonth = competition->addMenu(QStringLiteral("&End of Month"));
    endOfMonth->addAction(action(Command::CompetitionEnterPrices));
    endOfMonth->addAction(action(Command::CompetitionResults));
    QMenu* setup = competition->addMenu(QStringLiteral("&Initial Setup"));
    setup->addAction(action(Command::CompetitionShares));
    setup->addAction(action(Command::CompetitionEntries));
    setup->addAction(action(Command::CompetitionEntryForms));
    setup->addSeparator();
    setup->addAction(action(Command::CompetitionNew));

    QMenu* utilities = bar->addMenu(QStringLiteral("&Utilities"));
    utilities->addAction(action(Command::ClubName));
    utilities->addAction(action(Command::ClubBrokerage));
    utilities->addAction(action(Command::MidPriceAdjustment));
    utilities->addAction(action(Command::AggregateSubscriptions));
    utilities->addSeparator();
    utilities->addAction(action(Command::BackupData));
    utilities->addAction(action(Command::RestoreData));
    utilities->addAction(action(Command::ImportOldClub));

    QMenu* window = bar->addMenu(QStringLiteral("&Window"));
    window->addAction(action(Command::WindowClose));
    window->addAction(action(Command::WindowCloseAll));

    m_debugMenu = bar->addMenu(QStringLiteral("&Debug"));
    m_debugMenu->addAction(action(Command::DebugLogsAndUtilities));
    m_debugMenu->addAction(action(Command::DebugTableRepair));
    m_debugMenu->addAction(action(Command::DebugClearData));
    m_debugMenu->addAction(action(Command::DebugClearErrorLog));
    QMenu* functions = m_debugMenu->addMenu(QStringLiteral("Functions"));
    functions->addAction(action(Command::DebugNewInstallImported));
    functions->addAction(action(Command::DebugNewInstallNotImported));
    functions->addAction(action(Command::DebugUpdateAllShares));
    functions->addAction(action(Command::DebugReadRegistry));
    functions->addAction(action(Command::DebugCheckDateSettings));
    functions->addAction(action(Command::DebugSetLastAllocation));
    QMenu* upgrades = m_debugMenu->addMenu(QStringLiteral("Upgrade Functions"));
    upgrades->addAction(action(Command::DebugUpgradeAll));
    upgrades->addAction(action(Command::DebugUpgrade4));
    upgrades->addAction(action(Command::DebugUpgrade4Indices));
    upgrades->addAction(action(Command::DebugUpgrade9));
    m_debugMenu->addSeparator();
    m_debugMenu->addAction(action(Command::DebugHide));
    // Hidden from the start; only eventFilter makes it visible, and isDebugMenuShown reports this
    // flag.
    m_debugMenu->menuAction()->setVisible(false);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(action(Command::HelpTopics));
    help->addAction(action(Command::HelpAbout));
}

void TfrmMain::buildSpeedBar()
{
    m_speedBar = addToolBar(QStringLiteral("Speed Bar"));
    m_speedBar->setObjectName(QStringLiteral("speedBar"));
    // The bar is fixed in place, so toggleSpeedBar's height sum can rely on it sitting above the
    // workspace.
    m_speedBar->setMovable(false);
    m_speedBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [this](Command command, const QString& label) {
        QAction* a = action(command);
        // The speed bar shows short labels; the menu keeps its captions.
        auto* button = new QAction(label, this);
        // Each button is a separate action so its label can differ from the menu caption. Hints
        // are copied once here, while the enabled state is kept in step below.
        button->setToolTip(a->toolTip());
        button->setStatusTip(a->statusTip());
        button->setEnabled(a->isEnabled());
        // Each change to the menu action, including the enable from setHandler, is copied to its
        // button. A button made before its handler exists therefore lights up once the handler is
        // set.
        connect(a, &QAction::changed, button, [a, button] { button->setEnabled(a->isEnabled()); });
        // Pressing the button triggers the menu action itself, so the guard check and the handler
        // run only through make's lambda.
        connect(button, &QAction::triggered, a, &QAction::trigger);
        m_speedBar->addAction(button);
    };
    add(Command::Exit, QStringLiteral("Exit"));
    m_speedBar->addSeparator();
    add(Command::Cut, QStringLiteral("Cut"));
    add(Command::Copy, QStringLiteral("Copy"));
    add(Command::Paste, QStringLiteral("Paste"));
    m_speedBar->addSeparator();
    add(Command::MemberDetails, QStringLiteral("Members"));
    add(Command::Subscriptions, QStringLiteral("Subs"));
    add(Command::Withdrawals, QStringLiteral("Withdr."));
    m_speedBar->addSeparator();
    add(Command::AssetDetails, QStringLiteral("Assets"));
    add(Command::UnitValuationReport, QStringLiteral("UV Rep."));
    add(Command::ClubDealingsReport, QStringLiteral("Dealings"));
    add(Command::RevalueAssets, QStringLiteral("Revalue"));
    m_speedBar->addSeparator();
    add(Command::DealingLedgerButton, QStringLiteral("Dealing"));
    add(Command::AdminLedgerButton, QStringLiteral("Admin"));
    m_speedBar->addSeparator();
    add(Command::HelpTopics, QStringLiteral("Help"));
}

void TfrmMain::setHandler(Command command, std::function<void()> handler)
{
    // Replaces any earlier handler for the command; make's lambda picks up the new one on its next
    // trigger.
    m_handlers[command] = std::move(handler);
    action(command)->setEnabled(true);
}

void TfrmMain::registerChildWindow(WindowTag tag, ChildFactory factory)
{
    // A second registration for the same tag replaces the factory; windows already open stay as
    // they are.
    m_factories[tag] = std::move(factory);
    for (const auto& [command, code] : windowCommands()) {
        if (usrTagForAction(code) != tag)
            continue;
        // The structured binding is copied into a plain variable for the lambda, since C++17
        // lambdas cannot capture structured bindings. Registering DealingLedger wires four
        // commands: DealingIncome, DealingExpenditure, DealingSummary and DealingLedgerButton.
        const ActionCode actionCode = code;
        setHandler(command, [this, actionCode] { usrShowForm(actionCode); });
    }
}

bool TfrmMain::hasChildWindow() const
{
    // Counts every sub-window, whether or not its widget is a ChildWindow. This is the test behind
    // the guards and closeEvent.
    return !m_mdi->subWindowList().isEmpty();
}

ChildWindow* TfrmMain::childWindow(WindowTag tag) const
{
    // Sub-windows whose widget is not a ChildWindow are passed over. The first match by tag is
    // returned, so at most one window per tag is ever reused.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* child = qobject_cast<ChildWindow*>(sub->widget()); child && child->tag() == tag)
            return child;
    return nullptr;
}

QString TfrmMain::helpTopic() const
{
    // Returns an empty topic when no window is active, when its widget is not a ChildWindow, or
    // for the MainWindow tag.
    const QMdiSubWindow* active = m_mdi->activeSubWindow();
    const auto* child = active ? qobject_cast<const ChildWindow*>(active->widget()) : nullptr;
    if (!child)
        return {};
    switch (child->tag()) {
    case WindowTag::Members:
        return QStringLiteral("members");
    case WindowTag::Assets:
        return QStringLiteral("assets");
    case WindowTag::Subscriptions:
        return QStringLiteral("subscriptions");
    case WindowTag::Withdrawals:
        return QStringLiteral("withdrawals");
    case WindowTag::Competition:
        return QStringLiteral("competition");
    case WindowTag::TaxLiability:
        return QStringLiteral("tax-liability");
    case WindowTag::DealingLedger:
    case WindowTag::AdminLedger:
        return QStringLiteral("ledgers");
    case WindowTag::MainWindow:
        break;
    }
    return {};
}

void TfrmMain::usrShowForm(ActionCode actionCode)
{
    // A code that maps to no window does nothing, and neither does a tag with no registered
    // factory. A factory that returns null also leaves the workspace as it was.
    const std::optional<WindowTag> tag = usrTagForAction(actionCode);
    if (!tag)
        return;
    ChildWindow* child = childWindow(*tag);
    bool created = false;
    if (!child) {
        const auto factory = m_factories.find(*tag);
        if (factory == m_factories.end())
            return;
        child = factory->second();
        if (!child)
            return;
        QMdiSubWindow* sub = m_mdi->addSubWindow(child);
        // Closing the sub-window deletes it along with the child inside it. The next request then
        // goes to the factory for a fresh window.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(child->windowTitle());
        created = true;
    }
    // addSubWindow wraps the child in a QMdiSubWindow, so its parent is that sub-window for both
    // new and reused windows.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    if (sub) {
        // New and reused windows alike are maximized and made active.
        sub->showMaximized();
        m_mdi->setActiveSubWindow(sub);
    }
    if (!hasPages(*tag))
        return;
    ActionCode page = actionCode;
    // A ledger window opened from its speed button starts on its income page.
    if (created && actionCode == ActionCode::ShowDealingLedger)
        page = ActionCode::DealingLedgerIncome;
    // These changes apply only to a new window. ShowDealingLedger on a new window turns to
    // DealingLedgerIncome; on an open one, ShowDealingLedger passes as it is, for the window to
    // handle in usrSetPage.
    if (created && actionCode == ActionCode::ShowAdminLedger)
        page = ActionCode::AdminLedgerIncome;
    child->usrSetPage(page);
}

void TfrmMain::usrRefreshForm(WindowTag tag)
{
    // A tag outside the enum's named values, such as a number cast from elsewhere, is written to
    // the log with its numeric value and ignored.
    const bool known = tag == WindowTag::MainWindow
                       || std::find(std::begin(kChildWindowTags), std::end(kChildWindowTags), tag)
                              != std::end(kChildWindowTags);
    if (!known) {
        usrWriteToLog(QStringLiteral("usrRefreshForm : Invalid form tag : %1").arg(qToUnderlying(tag)));
        return;
    }
    // No window is created here, so a tag whose window is not open refreshes nothing. MainWindow
    // passes the check above but refreshes only a child that carries that tag.
    if (ChildWindow* child = childWindow(tag))
        child->usrRefresh();
}

void TfrmMain::usrRefreshAllForms()
{
    // Goes through the tags in kChildWindowTags order, so a window refreshed earlier in the pass
    // can change data that a later one then shows.
    for (WindowTag tag : kChildWindowTags)
        usrRefreshForm(tag);
}

bool TfrmMain::isDebugMenuShown() const
{
    return m_debugMenu->menuAction()->isVisible();
}

void TfrmMain::toggleSpeedBar(bool shown)
{
    // The thin line under the menu shows whether the bar is there (grey
    // without it); the frame grows by the bar's height when it comes back.
    m_speedBar->setVisible(shown);
    // The height is reset to a fixed base, and any height the user dragged to is lost. With a bar
    // hinting 30 pixels, showing it gives 630 and hiding it gives 600; the width stays as it is.
    resize(width(), shown ? 600 + m_speedBar->sizeHint().height() : 600);
    QPalette palette = m_line->palette();
    // Painting the line in the window's own colour makes it vanish while the bar is shown.
    palette.setColor(QPalette::WindowText, shown ? palette.color(QPalette::Window) : QColor(Qt::gray));
    m_line->setPalette(palette);
}

void TfrmMain::editAction(const char* slot)
{
    // Nothing happens when the focus is on something other than a recognised edit box.
    if (QWidget* box = usrFocusedEditBox())
        QMetaObject::invokeMethod(box, slot);
}

QWidget* usrFocusedEditBox()
{
    // Plain line and text edits are returned as they are, since they take cut, copy and paste
    // directly.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus))
        return focus;
    // Date and number boxes keep the focus themselves and type into an edit
    // line of their own.
    if (qobject_cast<QAbstractSpinBox*>(focus))
        return focus->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    // lineEdit() is null for a combo box that cannot be edited, so such a combo gives null as
    // well.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    return nullptr;
}

void TfrmMain::showAbout()
{
    // Modal and on the stack, so the box is destroyed once exec() returns.
    AboutBox about(this);
    about.exec();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A two-step gesture on the empty workspace. Ctrl+Alt+right-click arms it, and a later
    // Ctrl+Alt+left-click reveals the Debug menu. Both clicks are consumed so the workspace never
    // sees them.
    if (watched == m_mdi->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool ctrlAlt = (mouse->modifiers() & Qt::ControlModifier) && (mouse->modifiers() & Qt::AltModifier);
        if (ctrlAlt && mouse->button() == Qt::RightButton) {
            // Nothing in this file clears the flag again, so once armed, any later
            // Ctrl+Alt+left-click is enough to reveal the menu.
            m_debugArmed = true;
            return true;
        }
        if (ctrlAlt && mouse->button() == Qt::LeftButton && m_debugArmed) {
            m_debugMenu->menuAction()->setVisible(true);
            return true;
        }
    }
    // Every other event, and every other watched object, goes to the base class unchanged.
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Asks each sub-window to close. A window with unsaved work can refuse, and then it stays in
    // the list.
    m_mdi->closeAllSubWindows();
    if (hasChildWindow()) {
        // A child window refused to close (unsaved work it asked about).
        event->ignore();
        return;
    }
    // Emitted only when every child window has gone and the close is accepted. A refused close
    // emits nothing.
    Q_EMIT closing();
    event->accept();
}
