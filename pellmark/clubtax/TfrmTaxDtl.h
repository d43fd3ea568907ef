#pragma once
// The "Member Tax Liability" window: the tax period and the last
// subscription allocation, the members listed with their holdings and
// shares of the club's tax liability (a member who has left on a grey row),
// and "New Tax Year", "Adjust Tax Period", "Report" and "Close". It shows
// what its TaxLiabilityRegister holds and hands every command to it; it
// re-reads the members, with their percentages worked out again, whenever
// the frame activates it and when the main window asks (usrRefresh).
#include "shell/ChildWindow.h"

class ClubDatabase;
class QLabel;
class QPushButton;
class QTableView;
class TaxLiabilityModel;
class TaxLiabilityRegister;

class TfrmTaxDtl : public ChildWindow {
    Q_OBJECT
public:
    explicit TfrmTaxDtl(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmTaxDtl() override;

    void usrRefresh() override;
    TaxLiabilityRegister& liability() const { return *m_liability; }

    QLabel* periodLabel() const { return m_period; }
    QLabel* allocationLabel() const { return m_allocation; }
    QTableView* grid() const { return m_grid; }
    QPushButton* newYearButton() const { return m_newYear; }
    QPushButton* adjustButton() const { return m_adjust; }
    QPushButton* reportButton() const { return m_report; }
    QPushButton* closeButton() const { return m_close; }

private:
    void showState();
    void showReport();

    TaxLiabilityRegister* m_liability = nullptr;
    TaxLiabilityModel* m_model = nullptr;
    QLabel* m_period = nullptr;
    QLabel* m_allocation = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_newYear = nullptr;
    QPushButton* m_adjust = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_close = nullptr;
};
