#pragma once
// The modal "Asset Valuation" wizard: five pages that take the treasurer
// from the valuation date, through the prices of the assets held and the
// cash counted, to the revaluation and its summary, where the valuation is
// saved and its report printed or previewed.
//
// The window holds no figures of its own: ValuationSession keeps the work
// tables and does the sums; the window shows them and writes each edit
// straight back.

#include "Valuation.h"

#include <QDialog>

class ClubDatabase;
class DateBox;
class FigureEdit;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class PricesGrid;
class ValuationPricesModel;

class TfrmWizard : public QDialog {
    Q_OBJECT
public:
    enum Page { FirstPage, PricesPage, CashPage, CheckPage, ConfirmPage };

    explicit TfrmWizard(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmWizard() override;

    ValuationSession& session() { return m_session; }
    Page currentPage() const;

    // "&Next >" / "&Finish >" and "< &Back".
    void usrNext();
    void usrBack();
    // "Save Valuation": true when the valuation was saved.
    bool usrCommitValues();
    // "Print" (printer) and "Preview" (screen). Failures are shown and logged.
    void usrPrint(bool toScreen);

    // Every way of closing ("Cancel", "Close", Escape, the close box) asks
    // first, unless the valuation has been saved.
    void reject() override;

private:
    QWidget* buildFirstPage();
    QWidget* buildPricesPage();
    QWidget* buildCashPage();
    QWidget* buildCheckPage();
    QWidget* buildConfirmPage();
    QWidget* buildButtons();
    QWidget* page(const QString& title, QLayout* body);

    void open();
    void showPage(Page page);
    void showBalances();
    void showButtons();
    void showCash();
    void showCashOption();
    void showSummary();
    void commitPendingEdits();
    void cashEdited();
    // Runs the report; false when it failed (already shown and logged).
    bool runReport(bool toScreen, bool archive);

    ClubDatabase& m_database;
    ValuationSession m_session;
    ValuationPricesModel* m_pricesModel = nullptr;

    QStackedWidget* m_pages = nullptr;
    QFrame* m_buttonRule = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;

    DateBox* m_valuationDate = nullptr;
    PricesGrid* m_prices = nullptr;

    FigureEdit* m_bank = nullptr;
    FigureEdit* m_broker = nullptr;
    FigureEdit* m_other = nullptr;
    QLabel* m_dealingBalance = nullptr;
    QLabel* m_adminBalance = nullptr;
    QLabel* m_overallBalance = nullptr;
    QRadioButton* m_totalCashOption = nullptr;
    QRadioButton* m_ledgerOption = nullptr;
    QLabel* m_cashBalance = nullptr;

    QLabel* m_units = nullptr;
    QLabel* m_unitValue = nullptr;
    QLabel* m_dateShown = nullptr;
    QLabel* m_cashCaption = nullptr;
    QLabel* m_cashTotal = nullptr;
    QLabel* m_investments = nullptr;
    QLabel* m_grossAssets = nullptr;
    DateBox* m_reportFrom = nullptr;
    DateBox* m_reportTo = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};
