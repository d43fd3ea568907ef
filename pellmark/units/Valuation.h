#pragma once
// The valuation: the club's assets priced, the cash counted, the withdrawals
// still owed taken off, and the net assets divided among the units in issue
// to fix the unit value at which members next buy and sell.
//
// The work happens in the work tables (Wizshr, Wizmem, Wizglo): they are
// filled from the club's tables, the treasurer edits prices and cash there,
// the figures are recalculated there, and only a save copies them back. This
// class holds the wizard's state and operations; the wizard window drives it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ClubDatabase;

// The figures of one revaluation (money in pounds, unit value in pence).
struct ValuationFigures {
    double portfolioValue = 0;  // V
    double portfolioCost = 0;   // C
    double portfolioProfit = 0; // P
    double withdrawalsDue = 0;  // W
    double unitsInIssue = 0;    // U
    double enteredCash = 0;     // bank + broker + other, as entered
    double cash = 0;            // entered cash or the ledger total
    double gross = 0;
    double net = 0;
    double unitValue = 100;     // UV
};

// One listed asset's price, as the prices page shows it.
struct ValuationPrice {
    int shareId = 0;
    QString name;
    double price = 0;  // pence
};

// The cash counted in the bank, with the broker and elsewhere (pounds).
struct ValuationCash {
    double bank = 0;
    double broker = 0;
    double other = 0;
};

// The texts of the confirm page's summary.
struct ValuationSummaryTexts {
    QString units;
    QString unitValue;
    QString valuationDate;
    QString cash;
    QString investments;
    QString grossAssets;
};

class ValuationSession {
public:
    explicit ValuationSession(ClubDatabase& database);

    // Opening: fills the work tables, reads the ledger balances and the cash
    // option. Failures are shown and logged; returns false when one happened.
    // A session that failed to open holds whatever an earlier valuation left
    // in the work tables: it can neither revalue nor save.
    bool open();
    bool opened() const { return m_opened; }

    // Fills Wizshr (assets held), Wizmem (current members) and Wizglo from
    // the club's tables. Raises PellError.
    void usrPopulateTables();

    // Whether the club has no asset at all: the prices page is skipped.
    bool noAssets() const { return m_noAssets; }

    // Whether the two ledger balances could be read. Without them the
    // "Ledger Balance" option has no cash figure to value with.
    bool balancesRead() const { return m_balancesRead; }
    double dealingBalance() const { return m_dealingBalance; }
    double adminBalance() const { return m_adminBalance; }
    double ledgerTotal() const { return m_ledgerTotal; }

    bool useLedgerCash() const { return m_useLedgerCash; }
    void setUseLedgerCash(bool useLedger) { m_useLedgerCash = useLedger; }

    QDate valuationDate() const { return m_valuationDate; }
    void setValuationDate(const QDate& date) { m_valuationDate = date; }

    // The cash the "Cash Balance" panel shows for the current option.
    double cashBalance();
    // round2(round2(bank) + round2(broker) + round2(other)) from Wizglo.
    double enteredCashTotal();

    // The prices page: the assets held, in name order, and one price
    // written straight back to Wizshr.
    std::vector<ValuationPrice> prices();
    void setPrice(int shareId, double price);
    // The cash page's three amounts from Wizglo, and all three written back.
    ValuationCash cashAmounts();
    void setCashAmounts(const ValuationCash& cash);

    // Sets every listed price, or the three cash fields, to zero.
    void resetPricesToZero();
    void resetCashToZero();

    // The revaluation when leaving the check page. A failure is shown and
    // logged; the figures are then not to be saved. With the ledger option
    // and balances that could not be read at opening, they are read again
    // first; still unreadable, the revaluation fails.
    bool usrCalcRevalue();
    bool revalued() const { return m_revalued; }
    const ValuationFigures& figures() const { return m_figures; }
    ValuationSummaryTexts usrCalcSummary() const;
    // The report's first transaction date: the last valuation's date when
    // there was one, else the first day of the valuation's month.
    QDate reportFromDate() const { return m_reportFrom; }

    // Saving: the work tables copied into Shares, Members and Globals in one
    // transaction; then the history lines, the cash option, the in-memory
    // Globals and the archived report. Returns true when saved.
    bool usrCommitValues();
    bool saved() const { return m_saved; }
    bool mayClose() const { return m_mayClose; }

    // Closing the wizard: true when it may close. Once saved (or when the
    // session never opened) nothing is asked. Before the revaluation, or
    // after one that failed, the treasurer only confirms giving up ("Cancel
    // valuation?"); on the confirm page with revalued figures unsaved he is
    // asked "Valuation not saved.  Save now ?": Yes saves (a save that fails
    // keeps the wizard open with the figures in it), No closes, Cancel stays.
    bool usrMayClose(bool onConfirmPage);

    // Produces the archived unit valuation report after a save; set by the
    // window. Returns false (having reported why) when it could not.
    std::function<bool()> archiveReport;

    // The history values written at the last save.
    const QString& assetHistory() const { return m_assetHistory; }
    const QString& memberHistory() const { return m_memberHistory; }

private:
    // Reads both ledger balances and their total; false (with the reason
    // shown) when they cannot be read, and then all three are 0.
    bool readBalances();

    ClubDatabase& m_database;
    bool m_opened = false;
    bool m_balancesRead = false;
    bool m_noAssets = false;
    double m_dealingBalance = 0;
    double m_adminBalance = 0;
    double m_ledgerTotal = 0;
    bool m_useLedgerCash = false;
    QDate m_valuationDate = QDate::currentDate();
    bool m_lastValued = false;
    QDate m_lastValuationDate;
    ValuationFigures m_figures;
    bool m_revalued = false;
    QDate m_reportFrom;
    bool m_saved = false;
    bool m_mayClose = false;
    QString m_assetHistory;
    QString m_memberHistory;
};

