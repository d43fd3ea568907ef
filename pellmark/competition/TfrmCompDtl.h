#pragma once
// The competition window ("Enter Prices", "Shares and Starting Prices" or
// "Entries" by the page shown; tag 60): one window with three pages, brought
// forward and turned to its page by the Competition menu.
//
// - prices: the shares with a price column per month, only the report
//   month's open for typing, the month and order lists, "Scrip", "Report";
// - shares: the list of shares with "Add", "Edit" (or a double click) and
//   "Delete";
// - entries: the competitors' entries with their five share numbers typed
//   in place, "Add" and "Delete".
//
// The window shows what its CompetitionSession holds and hands every command
// to it, with TfrmCompNew as the session's dialogs.

#include "competition/CompetitionSession.h"
#include "shell/ChildWindow.h"

class ClubDatabase;
class CompEntriesModel;
class CompPricesModel;
class CompSharesModel;
#include <QPoint>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

class TfrmCompDtl : public ChildWindow {
    Q_OBJECT
public:
    explicit TfrmCompDtl(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmCompDtl() override;

    CompetitionSession& session() const { return *m_session; }
    void usrRefresh() override;
    void usrSetPage(ActionCode actionCode) override;

    QStackedWidget* pages() const { return m_pages; }
    QTableView* pricesGrid() const { return m_pricesGrid; }
    QTableView* sharesGrid() const { return m_sharesGrid; }
    QTableView* entriesGrid() const { return m_entriesGrid; }
    QComboBox* monthList() const { return m_month; }
    QComboBox* orderList() const { return m_order; }
    // A button by its object name ("btnScrip", "btnAddShare", "btnClose2" ...).
    QPushButton* button(const QString& objectName) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPricesPage();
    QWidget* buildSharesPage();
    QWidget* buildEntriesPage();
    QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent);
    void showPage(CompPage page);
    void showMonthState();
    // Stores a price or share number still being typed in a grid.
    void postPendingEdits();
    int selectedRow(QTableView* grid) const;
    QTableView* gridOfPage() const;
    QPushButton* closeOfPage() const;

    CompetitionSession* m_session = nullptr;
    CompPricesModel* m_pricesModel = nullptr;
    CompSharesModel* m_sharesModel = nullptr;
    CompEntriesModel* m_entriesModel = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTableView* m_pricesGrid = nullptr;
    QTableView* m_sharesGrid = nullptr;
    QTableView* m_entriesGrid = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_order = nullptr;
    bool m_showingState = false;
    QPoint m_lastTypedCell{-1, -1};  // column, row of the entry cell last typed in
};
