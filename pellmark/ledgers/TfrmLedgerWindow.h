#pragma once
// The two ledger windows: "Dealing Account" (TfrmHkpDtl, tag 110) and "Admin
// Account" (TfrmHkpAdmin, tag 120). They behave alike; only the ledger, its
// columns and captions differ.
//
// Three pages: the period's income entries, its expenditure entries, and
// the summary (total income and expenditure, their balance, the balances
// brought and carried forward). Above them the period bar ("Period", "To",
// "All Entries", "Tax Year", "Year To Date"); below them "Search", "Next",
// "Add", "Edit", "Delete" (on the two lists only), "Report" and "Close". A
// double click edits the entry.
//
// The window shows what its LedgerRegister holds and hands every command to
// it, with the entry dialog (TfrmHkpNew) and the find prompt as its askers;
// it has the register read everything again whenever it is activated.

#include "ReportModel.h"
#include "ledgers/LedgerRegister.h"
#include "shell/ChildWindow.h"

#include <functional>
#include <map>

class ClubDatabase;
class DateBox;
class LedgerListModel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class TfrmLedgerWindow : public ChildWindow {
    Q_OBJECT
public:
    // Asks for the text to find: true with it, false when cancelled.
    using FindPrompt = std::function<bool(QString& text)>;
    // Shows a report laid out for the window (the preview, unless replaced).
    using ReportViewer = std::function<void(pell::report::ReportDocument document)>;

    TfrmLedgerWindow(ClubDatabase& database, Ledger ledger, WindowTag tag, QWidget* parent = nullptr,
                     std::function<QDate()> today = {});
    ~TfrmLedgerWindow() override;

    LedgerRegister& ledger() const { return *m_register; }
    void setFindPrompt(FindPrompt prompt) { m_findPrompt = std::move(prompt); }
    void setReportViewer(ReportViewer viewer) { m_reportViewer = std::move(viewer); }

    void usrRefresh() override;
    void usrSetPage(ActionCode actionCode) override;

    QTabWidget* pages() const { return m_pages; }
    QTableView* list(EntrySide side) const;
    DateBox* fromBox() const { return m_from; }
    DateBox* toBox() const { return m_to; }
    // A summary box by its caption ("Total Income" ...).
    QLineEdit* summaryBox(const QString& caption) const;
    QPushButton* button(const QString& caption) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPeriodBar();
    QWidget* buildListPage(EntrySide side);
    QWidget* buildSummaryPage();
    QWidget* buildButtonBar();
    void showState();
    void search();
    void report();

    LedgerRegister* m_register = nullptr;
    FindPrompt m_findPrompt;
    ReportViewer m_reportViewer;
    bool m_showing = false;  // widgets are being filled from the register

    QTabWidget* m_pages = nullptr;
    LedgerListModel* m_models[2] = {};
    QTableView* m_lists[2] = {};
    DateBox* m_from = nullptr;
    DateBox* m_to = nullptr;
    std::map<QString, QLineEdit*> m_summary;
    std::map<QString, QPushButton*> m_buttons;
};

// "Dealing Account": the dealing ledger.
class TfrmHkpDtl : public TfrmLedgerWindow {
    Q_OBJECT
public:
    explicit TfrmHkpDtl(ClubDatabase& database, QWidget* parent = nullptr, std::function<QDate()> today = {})
        : TfrmLedgerWindow(database, Ledger::Dealing, WindowTag::DealingLedger, parent, std::move(today))
    {
    }
};

// "Admin Account": the admin ledger.
class TfrmHkpAdmin : public TfrmLedgerWindow {
    Q_OBJECT
public:
    explicit TfrmHkpAdmin(ClubDatabase& database, QWidget* parent = nullptr, std::function<QDate()> today = {})
        : TfrmLedgerWindow(database, Ledger::Admin, WindowTag::AdminLedger, parent, std::move(today))
    {
    }
};
