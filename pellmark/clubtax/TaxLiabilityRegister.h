#pragma once
// What the "Member Tax Liability" window works on, apart from its widgets:
// the tax period and last allocation texts, the members it lists with their
// holdings and shares of the club's tax liability, the club's four totals
// for the period (gains, dividends, tax credits, interest) and the commands
// "New Tax Year" and "Adjust Tax Period".
//
// The members listed are those with tax units still to count, those in the
// club and those who left but still hold units, in surname order. The rows
// are read into memory; the tables are opened only for each read and each
// change, so nothing holds a read on a file while the treasurer looks at
// the screen or answers a question.

#include "clubtax/TaxLiabilityAmounts.h"
#include "clubtax/TaxReportData.h"
#include "TaxYear.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <vector>

class ClubDatabase;

struct TaxLiabilityRow {
    int id = 0;
    QString surname;
    QString firstName;
    double unitsHeld = 0;
    double unitsValue = 0;  // pounds
    double percent = 0;     // MEM_TAX_LIAB_PERCENT
    QDate joined;
    QDate leftOn;
    bool left = false;      // drawn on a silver row
    MemberTaxAmounts amounts;
};

class TaxLiabilityRegister : public QObject {
    Q_OBJECT
public:
    explicit TaxLiabilityRegister(ClubDatabase& database, QObject* parent = nullptr);

    // The date range dialog for both commands; without one they are
    // cancelled.
    void setPeriodAsker(TaxPeriodAsker ask) { m_askPeriod = std::move(ask); }

    // The window opens: every member's four amounts are cleared (those of a
    // member the window does not list stay so), the club's totals start at
    // 0, and the totals and the listed members' parts are worked out for
    // the period. Failures are shown and logged.
    void open();

    // The window is activated: Globals and the members read again and the
    // percentages recomputed from the tax units, on the first row. Ignored
    // while a command waits for the treasurer. When another program holds
    // the members' table, the percentages are left as they are at once,
    // without waiting for it, and statusText says so; the rows are read all
    // the same.
    void usrRefresh();

    // "Tax Period  " and the period, "Last Subscription Allocation  " and
    // the month: the two labels, two spaces after each caption.
    QString periodLabel() const;
    QString lastAllocationLabel() const;

    const std::vector<TaxLiabilityRow>& rows() const { return m_rows; }
    // The row the window stands on; -1 when nobody is listed.
    int currentRow() const { return m_rows.empty() ? -1 : m_currentRow; }
    void setCurrentRow(int row);
    const ClubTaxTotals& clubTotals() const { return m_totals; }

    // "New Tax Year" and "Adjust Tax Period" through the club tax service;
    // after a change the labels, the club's totals and the members' parts
    // follow the new period. True when the period changed.
    bool usrNewTaxYear();
    bool usrAdjustTaxPeriod();

    // What "Report" prints: the listed members under the period label.
    // Raises PellError when the tables cannot be read.
    TaxReportData reportData() const;

Q_SIGNALS:
    // The rows were read again (the window returns to the first).
    void rowsReset();
    // The labels or the current row changed.
    void changed();
    // A line for the frame's status bar (empty to clear it).
    void statusText(const QString& text);

private:
    void readRows();
    void recalculate();
    void afterPeriodChange();
    QString updatePercentagesWithoutWaiting();

    ClubDatabase& m_database;
    TaxPeriodAsker m_askPeriod;
    std::vector<TaxLiabilityRow> m_rows;
    int m_currentRow = 0;
    ClubTaxTotals m_totals;
    bool m_busy = false;
};
