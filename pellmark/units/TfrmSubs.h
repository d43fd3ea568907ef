#pragma once
// The "Subscriptions" window: the members with what each pays this month,
// the settings of the allocation (default amount, month, brokerage, unit
// value) and "Allocate Subs.". It shows what its SubscriptionsRegister holds
// and hands every action to it; it re-reads the members when it is
// activated or deactivated and when the main window asks (usrRefresh).
#include "shell/ChildWindow.h"

class ClubDatabase;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class SubsModel;
class SubscriptionsRegister;

class TfrmSubs : public ChildWindow {
    Q_OBJECT
public:
    explicit TfrmSubs(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmSubs() override;

    void usrRefresh() override;
    SubscriptionsRegister& subs() const { return *m_subs; }

    QTableView* grid() const { return m_grid; }
    QLineEdit* amountBox() const { return m_amount; }
    QPushButton* applyButton() const { return m_apply; }
    QComboBox* monthList() const { return m_month; }
    QSpinBox* yearBox() const { return m_year; }
    QPushButton* allocateButton() const { return m_allocate; }
    QPushButton* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showState();
    void periodChosen();
    void changeUnitValue();

    SubscriptionsRegister* m_subs = nullptr;
    SubsModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_amount = nullptr;
    QPushButton* m_apply = nullptr;
    QComboBox* m_month = nullptr;
    QSpinBox* m_year = nullptr;
    QLabel* m_brokerage = nullptr;
    QLineEdit* m_unitValue = nullptr;
    QPushButton* m_changeUnitValue = nullptr;
    QLabel* m_lastValuation = nullptr;
    QLabel* m_lastAllocation = nullptr;
    QPushButton* m_allocate = nullptr;
    QPushButton* m_close = nullptr;
};
