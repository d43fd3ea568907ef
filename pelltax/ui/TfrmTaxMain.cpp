/*
 * Builds the main window: a notebook whose tabs follow the Page enum, a bottom bar with the
 * report-year and apportionment labels and Help and Close, and a hidden diagnostic menu. The
 * session holds the state. showSession copies it into the labels and pages and is installed as the
 * session's changed callback. Every tab switch goes through nbkMainChange, which can refuse it.
 * Edits to the year boxes only relabel the bottom bar until the Tax Year page is left. The
 * m_showingYear flag mutes those edits while the code itself is filling the boxes. Activating the
 * window rereads the year's records, and closing it writes the tax-year settings.
 */
#include "TfrmTaxMain.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "GainsPage.h"
#include "Messenger.h"
#include "PellError.h"
#include "ReportYear.h"
#include "ApportionmentPage.h"
#include "DividendsPage.h"
#include "InterestPage.h"
#include "MembersPage.h"
#include "OfficialPage.h"
#include "PrintFormsPage.h"
#include "TaxEnvironment.h"
#include "TaxNotebook.h"
#include "TaxUtility.h"
#include "Texts.h"
#include "TfrmAppDateRange.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include "DateBox.h"
#include "HelpWindow.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace pelltax;

namespace {

// nbkMainChange sets the help context to kHelpBase plus 100 per page index. For example, Members
// (index 2) gives 11300. The header's starting value, 11100, is the Introduction page's.
constexpr int kHelpBase = 11100;

QString noticeLine()
{
    // The year is read each time the line is built.
    return QStringLiteral("Copyright \u00a9 the Pellmark developers %1").arg(QDate::currentDate().year());
}

QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

DateBox* dateBox(const QString& name, QWidget* parent)
{
    auto* box = new DateBox(parent);
    box->setObjectName(name);
    box->setEmptyAllowed(false);
    return box;
}

}  // namespace

TfrmTaxMain::TfrmTaxMain(TaxMainSession& session, QWidget* parent) : QMainWindow(parent), m_session(session)
{
    setWindowTitle(kCaption);
    setObjectName(QStringLiteral("TfrmTaxMain"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_notebook = new TaxNotebook(central);
    m_notebook->setObjectName(QStringLiteral("nbkMain"));
    // Every page's tab in sight: the window is at least as wide as the tabs.
    m_notebook->setUsesScrollButtons(false);
    // Tabs must be added in Page enum order, because nbkMainChange and usrShowHelp compare
    // notebook indices with those values.
    m_notebook->addTab(makeIntroductionPage(), QStringLiteral("Introduction"));
    m_notebook->addTab(makeTaxYearPage(), QStringLiteral("Tax Year"));
    // The apportionment page is built before the members page, which is handed its
    // apportionment().
    m_apportionmentPage = new ApportionmentPage(m_session);
    m_membersPage = new MembersPage(m_session.database(), m_apportionmentPage->apportionment());
    m_dividendsPage = new DividendsPage(m_session);
    m_interestPage = new InterestPage(m_session);
    m_officialPage = new OfficialPage;
    m_notebook->addTab(m_membersPage, QStringLiteral("Members"));
    m_notebook->addTab(m_apportionmentPage, QStringLiteral("Apportionment"));
    m_notebook->addTab(m_dividendsPage, QStringLiteral("Dividends"));
    m_notebook->addTab(m_interestPage, QStringLiteral("Interest"));
    m_gainsPage = new GainsPage(m_session, hobb());
    m_notebook->addTab(m_gainsPage, QStringLiteral("Capital Gains"));
    m_notebook->addTab(m_officialPage, QStringLiteral("Official"));
    // The print page is built after the official page because it keeps a reference to it.
    m_printFormsPage = new PrintFormsPage(m_session, *m_officialPage, taxFolders().program);
    m_notebook->addTab(m_printFormsPage, QStringLiteral("Print Forms"));
    m_notebook->addTab(makeTextPage(QStringLiteral(
                           "Please use the Backup and Restore commands in the main Pellmark program.  When Backing "
                           "Up or Restoring data, please close the the Tax Utility first.  Always Backup your data "
                           "regularly!")),
                       QStringLiteral("Backup"));
    m_notebook->addTab(makeTextPage(QStringLiteral("%1, ver. %2").arg(kCaption, kVersion)), QStringLiteral("About"));
    // Runs before every switch. When nbkMainChange returns false, the page being left should stay
    // in view.
    m_notebook->pageChangeGuard = [this](int target) { return nbkMainChange(target); };
    layout->addWidget(m_notebook, 1);
    layout->addWidget(makeBottomBar());
    setCentralWidget(central);
    makeDiagnosticMenu();

    // Parents the real dialog to this window. The lambda keeps the signature TaxPeriodAsker
    // expects.
    periodAsker = [this](const QString& caption, const TaxPeriod& shown) {
        return usrAskAppDateRange(this, caption, shown);
    };
    helpOpener = [this](const QString& path, const QString& topic) { usrShowHelpWindow(path, topic, this); };
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TfrmTaxMain::usrShowHelp);
    // Installed last, because showSession touches every label and page and none of them may still
    // be null when the session reports a change.
    m_session.changed = [this] { showSession(); };
    resize(760, 560);
}

QWidget* TfrmTaxMain::makeIntroductionPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* name = new QLabel(kCaption, page);
    QFont big = name->font();
    // The program's name is shown 8 points larger than the default font, in bold.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    name->setFont(big);
    layout->addWidget(name);
    layout->addWidget(new QLabel(noticeLine(), page));
    layout->addWidget(wrapped(QStringLiteral("Welcome to the Pellmark Tax Utility.  Please check the data on each tab "
                                             "before printing your UK Tax forms, HMRC Tax 185(new) / 185 02/09"),
                              page));
    layout->addStretch();
    return page;
}

QWidget* TfrmTaxMain::makeTaxYearPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* report = new QGroupBox(QStringLiteral("Report Tax Year"), page);
    auto* reportLayout = new QVBoxLayout(report);
    auto* dates = new QHBoxLayout;
    m_yearStart = dateBox(QStringLiteral("edtYearStart"), report);
    m_yearEnd = dateBox(QStringLiteral("edtYearEnd"), report);
    auto* back = new QPushButton(QStringLiteral("<< Year"), report);
    auto* forward = new QPushButton(QStringLiteral("Year >>"), report);
    back->setObjectName(QStringLiteral("btnYearBack"));
    forward->setObjectName(QStringLiteral("btnYearForward"));
    dates->addWidget(new QLabel(QStringLiteral("From"), report));
    dates->addWidget(m_yearStart);
    dates->addWidget(new QLabel(QStringLiteral("To"), report));
    dates->addWidget(m_yearEnd);
    dates->addWidget(back);
    dates->addWidget(forward);
    dates->addStretch();
    reportLayout->addLayout(dates);
    reportLayout->addWidget(wrapped(
        QStringLiteral("Set the Report Tax Year to the tax year for which you are preparing your tax return.  The "
                       "Report Tax Year period will be printed on your tax forms and will be used to select "
                       "transactions relevant to the return."),
        report));
    // A single ampersand would mark a keyboard mnemonic, so it is doubled to show a literal one.
    m_restore = new QCheckBox(QStringLiteral("Restore Apportionment && Report Tax Year On Startup"), report);
    reportLayout->addWidget(m_restore);
    layout->addWidget(report);

    auto* club = new QGroupBox(QStringLiteral("Pellmark Tax Year"), page);
    auto* clubLayout = new QVBoxLayout(club);
    m_taxPeriod = new QLabel(club);
    m_lastAlloc = new QLabel(club);
    m_taxPeriod->setObjectName(QStringLiteral("lblTaxPeriod"));
    m_lastAlloc->setObjectName(QStringLiteral("lblLastAlloc"));
    clubLayout->addWidget(m_taxPeriod);
    clubLayout->addWidget(m_lastAlloc);
    auto* buttons = new QHBoxLayout;
    auto* newYear = new QPushButton(QStringLiteral("New Tax Year"), club);
    auto* adjust = new QPushButton(QStringLiteral("Adjust Tax Period"), club);
    newYear->setObjectName(QStringLiteral("btnNewTaxYear"));
    adjust->setObjectName(QStringLiteral("btnAdjustPeriod"));
    buttons->addWidget(newYear);
    buttons->addWidget(adjust);
    buttons->addStretch();
    clubLayout->addLayout(buttons);
    clubLayout->addWidget(wrapped(
        QStringLiteral("Use the New Tax Year button to manually advance the Pellmark Tax Year (ie. Current Tax "
                       "Year).  Use the Adjust Tax Period button to set the Pellmark Tax Year to a non-standard "
                       "period. See Help for further information.  "),
        club));
    layout->addWidget(club);
    layout->addStretch();

    connect(back, &QPushButton::clicked, this, &TfrmTaxMain::btnYearBackClick);
    connect(forward, &QPushButton::clicked, this, &TfrmTaxMain::btnYearForwardClick);
    connect(newYear, &QPushButton::clicked, this, &TfrmTaxMain::btnNewTaxYearClick);
    connect(adjust, &QPushButton::clicked, this, &TfrmTaxMain::btnAdjustPeriodClick);
    // Each toggle is written to the session at once, including the one usrShowStarted causes when
    // it sets the stored value.
    connect(m_restore, &QCheckBox::toggled, this, [this](bool on) { m_session.setRestoreOnStartup(on); });
    // Both boxes report to aceReportYearChange, which does nothing while showReportYear is filling
    // them.
    for (DateBox* box : {m_yearStart, m_yearEnd})
        connect(box, &DateBox::dateChanged, this, [this] { aceReportYearChange(); });
    return page;
}

QWidget* TfrmTaxMain::makeTextPage(const QString& text)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(text, page));
    layout->addStretch();
    return page;
}

QWidget* TfrmTaxMain::makeBottomBar()
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    m_reportTaxYear = new QLabel(bar);
    m_apportionment = new QLabel(bar);
    m_reportTaxYear->setObjectName(QStringLiteral("lblReportTaxYear"));
    m_apportionment->setObjectName(QStringLiteral("lblApportionment"));
    layout->addWidget(new QLabel(QStringLiteral("Report Tax Year:"), bar));
    layout->addWidget(m_reportTaxYear);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(QStringLiteral("Active Apportionment:"), bar));
    layout->addWidget(m_apportionment);
    layout->addStretch();
    auto* help = new QPushButton(QStringLiteral("Help"), bar);
    auto* close = new QPushButton(QStringLiteral("Close"), bar);
    layout->addWidget(help);
    layout->addWidget(close);
    connect(help, &QPushButton::clicked, this, &TfrmTaxMain::usrShowHelp);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return bar;
}

void TfrmTaxMain::makeDiagnosticMenu()
{
    m_diagnostic = new QMenu(this);
    TaxOptionFlags& flags = m_session.options();
    // Each action is tied to a pointer into the session's option flags. Its tick is copied from
    // the flag only here, so later changes to the flag elsewhere do not show in the menu.
    for (const auto& [caption, flag] : {std::pair{QStringLiteral("Indexation"), &flags.indexation},
                                        std::pair{QStringLiteral("View CG Calculation"), &flags.viewCgCalculation},
                                        std::pair{QStringLiteral("View Taper Relief"), &flags.viewTaperRelief}}) {
        QAction* action = m_diagnostic->addAction(caption);
        action->setCheckable(true);
        action->setChecked(*flag);
        // A plain pointer copy for the lambda to capture by value. Structured bindings cannot be
        // captured before C++20.
        bool* target = flag;
        connect(action, &QAction::toggled, this, [target](bool on) { *target = on; });
    }
}

// Ctrl and Alt held: a right click arms the diagnostic menu, a later left
// click brings it up.
void TfrmTaxMain::mousePressEvent(QMouseEvent* event)
{
    // Both Ctrl and Alt must be held, and other modifiers may be held too. The armed flag is never
    // cleared, so once armed, every later Ctrl+Alt left click opens the menu.
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
    if ((event->modifiers() & both) == both) {
        if (event->button() == Qt::RightButton) {
            m_diagnosticArmed = true;
            return;
        }
        if (event->button() == Qt::LeftButton && m_diagnosticArmed) {
            m_diagnostic->popup(event->globalPosition().toPoint());
            return;
        }
    }
    // Every other click goes to the base window as usual.
    QMainWindow::mousePressEvent(event);
}

void TfrmTaxMain::usrShowStarted()
{
    // The start-up order is: the restore tick, the official data, the session's state, then the
    // Introduction tab.
    m_restore->setChecked(m_session.restoreOnStartup());
    m_officialPage->acmLoadOfficial();
    showSession();
    m_notebook->setCurrentIndex(Introduction);
}

TaxPeriod TfrmTaxMain::boxes() const
{
    // Reads what the boxes show, which can differ from the session's report year until the Tax
    // Year page is left.
    return {m_yearStart->date(), m_yearEnd->date()};
}

void TfrmTaxMain::showReportYear(const TaxPeriod& year)
{
    // Mutes the boxes' dateChanged reports while they are filled. An invalid start or end leaves
    // its box as it was, yet the label below is still built from the year passed in.
    m_showingYear = true;
    if (year.start.isValid())
        m_yearStart->setDate(year.start);
    if (year.end.isValid())
        m_yearEnd->setDate(year.end);
    m_showingYear = false;
    m_reportTaxYear->setText(m_session.usrReportYearLabel(year));
}

void TfrmTaxMain::showSession()
{
    // Refreshes every shown item from the session; nothing here writes back to it.
    showReportYear(m_session.reportYear());
    m_apportionment->setText(m_session.apportionment());
    m_taxPeriod->setText(QStringLiteral("Tax Period: ") + m_session.taxPeriodText());
    m_lastAlloc->setText(QStringLiteral("Last Subs. Allocation: ") + m_session.lastAllocationText());
    setWindowTitle(m_session.caption());
    m_interestPage->showInvestmentRate(m_session.investmentRateEnabled());
    m_membersPage->refresh();
    m_apportionmentPage->refresh();
}

void TfrmTaxMain::aceReportYearChange()
{
    // Skips changes the code made itself in showReportYear.
    if (m_showingYear)
        return;
    // Only the labels follow the boxes. The session is told of the new year only when the page is
    // left, through usrLeaveTaxYearPage.
    m_reportTaxYear->setText(m_session.usrReportYearLabel(boxes()));
    m_apportionment->setText(m_session.usrApportionmentLabel(boxes()));
}

bool TfrmTaxMain::nbkMainChange(int target)
{
    try {
        // Every check is made on the page being left, not on the target.
        if (m_notebook->currentIndex() == TaxYear && !m_session.usrLeaveTaxYearPage(boxes()))
            return false;  // the session has put its year back; showSession shows it
        if (m_notebook->currentIndex() == Apportionment)
            m_apportionmentPage->postPendingEdit();
        if (m_notebook->currentIndex() == CapitalGains)
            m_gainsPage->saveShareType();
        // The help context changes only when the switch goes ahead.
        m_helpContext = kHelpBase + 100 * target;
        return true;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error switching tabs - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("nbkMainChange: ") + e.message());
        return false;
    }
}

void TfrmTaxMain::btnYearBackClick()
{
    // showReportYear mutes the boxes' own report, so the labels are refreshed explicitly
    // afterwards from the boxes' new dates.
    showReportYear(usrReportYearBack(boxes()));
    aceReportYearChange();
}

void TfrmTaxMain::btnYearForwardClick()
{
    showReportYear(usrReportYearForward(boxes()));
    aceReportYearChange();
}

void TfrmTaxMain::btnNewTaxYearClick()
{
    // The session may show the period dialog through periodAsker. The window is refreshed
    // afterwards whatever the outcome.
    m_session.usrTaxStartNewYear(periodAsker);
    showSession();
}

void TfrmTaxMain::btnAdjustPeriodClick()
{
    m_session.usrTaxAdjustPeriod(periodAsker);
    showSession();
}

void TfrmTaxMain::usrShowHelp()
{
    // The help page's section for the page on view.
    static const char* const kTopics[PageCount] = {"introduction", "tax-year",     "members", "apportionment",
                                                   "dividends",    "interest",     "capital-gains", "official",
                                                   "print-forms",  "backup",       "introduction"};
    const int page = m_notebook->currentIndex();
    // An index outside the table, such as -1 with no current tab, gives an empty topic.
    const QString topic = page >= 0 && page < PageCount ? QString::fromLatin1(kTopics[page]) : QString();
    if (helpOpener)
        helpOpener(taxFolders().help, topic);
}

void TfrmTaxMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The rest runs only when the window has just become active, the print page exists and no
    // printing is in progress.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_printFormsPage == nullptr
        || m_printFormsPage->printForms().printing())
        return;
    try {
        m_session.usrRereadYearRecords();
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("usrRereadYearRecords ") + e.message());
    }
}

void TfrmTaxMain::closeEvent(QCloseEvent* event)
{
    try {
        m_session.usrWriteTaxYearSettings();
        usrWriteToLog(QStringLiteral("shutdown"));
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error during program close, ") + e.message());
        usrWriteToLog(QStringLiteral("Error during program close, ") + e.message());
    }
    // The window closes even when writing the settings failed.
    event->accept();
}
