#pragma once
// What the Withdrawals window works on, apart from its widgets: the members
// listed with the units each is selling and the cash each is being repaid,
// the sale unit value, the net cash amounts asked for, and the two commands,
// "Allocate Sale" and "Repay Cash", with their questions.
//
// The members are read into memory; the table is opened only for each read
// and each change, so the window never holds a read on the file while the
// treasurer types. What is typed is written to the member at once.
#include "units/WithdrawalCalc.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class ClubDatabase;

class WithdrawalsRegister : public QObject {
    Q_OBJECT
public:
    // Asks for the net cash amount of "Enter Cash Amount" (the platform's
    // input box titled "Enter Cash Amount", prompt "Net Cash Value"); the
    // text comes in as the default and goes out as typed. False when the
    // treasurer cancels.
    using CashAmountPrompt = std::function<bool(QString& text)>;

    explicit WithdrawalsRegister(ClubDatabase& database, QObject* parent = nullptr);

    void setCashAmountPrompt(CashAmountPrompt prompt) { m_cashAmountPrompt = std::move(prompt); }

    // The window opens: the sale unit value is the club's, and every listed
    // member's cash repaid starts again from 0 (his units to sell are kept,
    // a blank made 0). Failures are shown and logged.
    void open();

    const std::vector<WithdrawalMember>& rows() const { return m_rows; }
    double saleUnitValuePence() const { return m_salePence; }
    double sellRatePercent() const;
    QString lastValuationText() const;
    // "Gross Sale~Value" of the row: units to sell at the sale unit value,
    // in pounds, not rounded.
    double grossSaleValuePounds(int row) const;
    // The net cash amounts still standing for the sale.
    const CashAmounts& cashAmounts() const { return m_cashAmounts; }

    // Re-reads the members and Globals. Ignored while a command waits for
    // the treasurer.
    void usrRefresh();

    // Units to sell typed for a listed member. Fewer than none, or more than
    // he holds, is refused with the information, and his units to sell
    // become 0. Any net cash
    // amount asked for him no longer stands: his units changed another way.
    bool setUnitsToSell(int row, double units);
    // Cash repaid typed for a listed member.
    bool setCashRepaid(int row, double pounds);
    // The same for the text typed into the grid; a text that is not a
    // finite number is refused with its information.
    bool setUnitsToSellText(int row, const QString& text);
    bool setCashRepaidText(int row, const QString& text);

    // "Change": the unit value typed into the input dialog, kept as typed.
    // A figure that is not finite is refused. A new value drops every net
    // cash amount: the units worked out for it would raise another sum.
    bool usrUnitValueSet(double pence);

    // "Sell All Units For Member": his units to sell become all he holds.
    bool sellAllUnits(int row);
    // "Copy Net Cash Due": his cash repaid becomes all that is due to him.
    bool copyNetCashDue(int row);
    // "Enter Cash Amount": asks for a net cash amount and sells the fewest
    // units that raise it, remembering the amount for the sale.
    bool enterCashAmount(int row);

    // "Allocate Sale": every seller checked again against his holding (one
    // selling fewer than none or more than he holds refuses the whole sale,
    // naming each), every seller's figures in one transaction, the
    // history, the summary and (when the treasurer leaves the box ticked,
    // brokerage goes to the admin ledger and the sell rate is not 0) the
    // brokerage entries. True when the sale was stored.
    bool usrAllocateWithdrawals();
    // "Repay Cash": every repaid member's figures in one transaction, the
    // history, the summary and (box ticked) the repayment entries.
    bool usrRepayWithdrawals();

    // Whether the window may close: when cash repaid is entered but not
    // repaid, only if the treasurer says so.
    bool closeQuery();
    // The window closes: the net cash amounts go with it.
    void closing() { m_cashAmounts.clear(); }

Q_SIGNALS:
    void rowsReset();
    void rowChanged(int row);
    void changed();

private:
    void resetForOpening();
    void readRows();
    bool validRow(int row) const { return row >= 0 && row < int(m_rows.size()); }
    bool applyUnitsToSell(int row, double units);
    void writeMemberField(int id, const char* field, double value);
    void writeAllocation(const WithdrawalAllocation& allocation);
    // After a sale: offers to mark each member who sold all his units as left.
    void offerToMarkLeft(const WithdrawalAllocation& allocation);
    void writeRepayment(const WithdrawalRepayment& repayment);
    bool refuseUnusableUnitValue() const;
    bool refuseUnsellableRows() const;

    ClubDatabase& m_database;
    std::vector<WithdrawalMember> m_rows;
    double m_salePence = 0;
    CashAmounts m_cashAmounts;
    CashAmountPrompt m_cashAmountPrompt;
    bool m_busy = false;
};
