#pragma once
// The "Withdrawals" window: the members with the units each is selling and
// the cash each is being repaid, the sale's settings (unit value, last
// valuation, brokerage), "Allocate Sale", "Repay Cash" and "Close". It shows
// what its WithdrawalsRegister holds and hands every action to it; it
// re-reads the members when it is activated or deactivated and when the main
// window asks (usrRefresh).
#include "shell/ChildWindow.h"

class ClubDatabase;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class WithdrawalsModel;
class WithdrawalsRegister;

class TfrmWithdrawals : public ChildWindow {
    Q_OBJECT
public:
    explicit TfrmWithdrawals(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmWithdrawals() override;

    void usrRefresh() override;
    WithdrawalsRegister& withdrawals() const { return *m_withdrawals; }

    // The right-click menu of a grid column: "Enter Cash Amount" and "Sell
    // All Units For Member" on the units to sell, "Copy Net Cash Due" on the
    // cash repaid, none elsewhere.
    QMenu* menuForColumn(int column) const;

    QTableView* grid() const { return m_grid; }
    QPushButton* changeButton() const { return m_changeUnitValue; }
    QPushButton* allocateButton() const { return m_allocate; }
    QPushButton* repayButton() const { return m_repay; }
    QPushButton* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showState();
    void changeUnitValue();
    void showMenu(const QPoint& position);
    void postPendingEdit();
    int currentRow() const;

    WithdrawalsRegister* m_withdrawals = nullptr;
    WithdrawalsModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QMenu* m_unitsMenu = nullptr;
    QMenu* m_cashMenu = nullptr;
    QLineEdit* m_unitValue = nullptr;
    QPushButton* m_changeUnitValue = nullptr;
    QLabel* m_lastValuation = nullptr;
    QLabel* m_brokerage = nullptr;
    QPushButton* m_allocate = nullptr;
    QPushButton* m_repay = nullptr;
    QPushButton* m_close = nullptr;
};
