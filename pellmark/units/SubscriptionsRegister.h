#pragma once
// What the Subscriptions window works on, apart from its widgets: the members
// listed with what each is to pay this month, the month allocated for, the
// unit value the subscriptions buy at, and the allocation itself with its
// questions.
//
// The members are read into memory; the table is opened only for each read
// and each change, so the window never holds a read on the file while the
// treasurer types.
#include "units/SubsAllocation.h"

#include <QObject>
#include <QString>
#include <vector>

class ClubDatabase;

// A listed member as the window shows him.
struct SubsRow {
    SubsMember member;
    double unitsValuePounds = 0;  // MEM_TOT_UNITS_VALUE
};

class SubscriptionsRegister : public QObject {
    Q_OBJECT
public:
    explicit SubscriptionsRegister(ClubDatabase& database, QObject* parent = nullptr);

    // The window opens: the period is this month, the unit value the club's
    // to the penny, and every member (listed or not) starts again from his
    // regular subscription. Failures are shown and logged.
    void open();

    const std::vector<SubsRow>& rows() const { return m_rows; }
    int month() const { return m_month; }
    int year() const { return m_year; }
    double allocationUnitValuePence() const { return m_unitValuePence; }
    double buyRatePercent() const;
    QString lastValuationText() const;
    QString lastAllocationText() const;

    // Re-reads the members and Globals. Ignored while the allocation waits
    // for the treasurer.
    void usrRefresh();

    // A typed amount for one listed member, written straight back. A figure
    // that is not a finite number is refused with a message.
    bool setPending(int row, double pounds);
    // The same for the text typed into the grid; a text that is not a
    // number is refused with "Invalid subscription amount: ".
    bool setPendingText(int row, const QString& text);
    // "Apply": the "Sub. Amount" text for every listed member. False (with
    // the information shown and logged) when it is not a number.
    bool applyDefaultAmount(const QString& text);
    // "Change": the unit value typed into the input dialog, kept to the
    // penny. A figure that is not finite is refused.
    bool usrUnitValueSet(double pence);

    // The period chosen; when it is more than a month ahead the information
    // is shown and the last accepted period comes back (false).
    bool usrReadMonthAndYear(int month, int year);
    // Whether subscriptions may be entered for the month: not beyond next month.
    bool usrAllowAllocation(int month, int year) const;

    // "Allocate Subs.": the tax steps, the members' figures and tax
    // percentages in one transaction, the history, the summary and (when the
    // treasurer leaves the box ticked) the ledger entries. True when the
    // members were allocated.
    bool allocate();

    // The window closes with an amount still being typed for a listed
    // member: it is written as leaving the cell would. The window closes
    // whatever happens, so a text that is not a number or a failed write is
    // only logged ("TfrmSubscr.FormCloseQuery ") and the amount dropped.
    void postEditOnClose(int row, const QString& text);

Q_SIGNALS:
    void rowsReset();
    void changed();

private:
    void readRows();
    // Writes MEM_SUB_PENDING of a listed member; PellError on failure.
    void storePending(int row, double pounds);
    void resetPendingToDefaults();
    void writeAllocation(const SubsAllocation& allocation);
    void postLedgerEntries(const SubsAllocation& allocation);

    ClubDatabase& m_database;
    std::vector<SubsRow> m_rows;
    int m_month = 0;
    int m_year = 0;
    double m_unitValuePence = 0;
    bool m_busy = false;
};
