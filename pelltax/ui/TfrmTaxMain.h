#pragma once
// The tax utility's main window, "Pellmark Tax Utility (UK)": the notebook of
// eleven pages above the bottom bar. It shows the TaxMainSession's state and
// forwards the treasurer's clicks to it; the rules live in the session.

#include "TaxMainSession.h"

#include <QMainWindow>
#include <functional>

class QCheckBox;
class DateBox;
class QLabel;
class QMenu;
class QPushButton;
class TaxNotebook;
class ApportionmentPage;
class DividendsPage;
class InterestPage;
class MembersPage;
class OfficialPage;
class GainsPage;
class PrintFormsPage;

class TfrmTaxMain : public QMainWindow {
    Q_OBJECT
public:
    enum Page { Introduction, TaxYear, Members, Apportionment, Dividends, Interest, CapitalGains, Official,
                PrintForms, Backup, About, PageCount };

    explicit TfrmTaxMain(TaxMainSession& session, QWidget* parent = nullptr);

    // Shows the session's state after its start-up.
    void usrShowStarted();

    TaxNotebook* notebook() const { return m_notebook; }
    DateBox* yearStartBox() const { return m_yearStart; }
    DateBox* yearEndBox() const { return m_yearEnd; }
    QLabel* reportTaxYearLabel() const { return m_reportTaxYear; }
    QLabel* apportionmentLabel() const { return m_apportionment; }
    QLabel* taxPeriodLabel() const { return m_taxPeriod; }
    QLabel* lastAllocationLabel() const { return m_lastAlloc; }
    InterestPage* interestPage() const { return m_interestPage; }
    ApportionmentPage* apportionmentPage() const { return m_apportionmentPage; }
    MembersPage* membersPage() const { return m_membersPage; }
    DividendsPage* dividendsPage() const { return m_dividendsPage; }
    OfficialPage* officialPage() const { return m_officialPage; }
    QMenu* diagnosticMenu() const { return m_diagnostic; }
    GainsPage* gainsPage() const { return m_gainsPage; }
    PrintFormsPage* printFormsPage() const { return m_printFormsPage; }
    int helpContext() const { return m_helpContext; }

    // The dialog "New Tax Year" and "Adjust Tax Period" show; tests replace it.
    TaxPeriodAsker periodAsker;
    // Opens the help page; tests replace it.
    // Shows the help page on a section (the program's help window).
    std::function<void(const QString& path, const QString& topic)> helpOpener;

    // The handlers, as the buttons call them.
    void btnYearBackClick();
    void btnYearForwardClick();
    void btnNewTaxYearClick();
    void btnAdjustPeriodClick();
    void usrShowHelp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Activated: the year's records are read again, since the main program
    // may have changed the tables while another window had the focus.
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeIntroductionPage();
    QWidget* makeTaxYearPage();
    QWidget* makeTextPage(const QString& text);
    QWidget* makeBottomBar();
    void makeDiagnosticMenu();
    bool nbkMainChange(int target);
    void aceReportYearChange();
    void showReportYear(const TaxPeriod& year);
    void showSession();
    TaxPeriod boxes() const;

    TaxMainSession& m_session;
    TaxNotebook* m_notebook = nullptr;
    DateBox* m_yearStart = nullptr;
    DateBox* m_yearEnd = nullptr;
    QLabel* m_reportTaxYear = nullptr;
    QLabel* m_apportionment = nullptr;
    QLabel* m_taxPeriod = nullptr;
    QLabel* m_lastAlloc = nullptr;
    QCheckBox* m_restore = nullptr;
    MembersPage* m_membersPage = nullptr;
    ApportionmentPage* m_apportionmentPage = nullptr;
    DividendsPage* m_dividendsPage = nullptr;
    InterestPage* m_interestPage = nullptr;
    OfficialPage* m_officialPage = nullptr;
    QMenu* m_diagnostic = nullptr;
    GainsPage* m_gainsPage = nullptr;
    PrintFormsPage* m_printFormsPage = nullptr;
    bool m_diagnosticArmed = false;
    bool m_showingYear = false;
    int m_helpContext = 11100;
};
