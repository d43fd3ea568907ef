#pragma once
// What a ledger adds up to: the income and expenditure of a period, the
// balance brought into it and carried out of it, the balances the valuation
// takes as the club's cash, and the span of dates a ledger covers.

#include "ledgers/LedgerTypes.h"

#include <QDate>

class ClubDatabase;
class Table;

// Amounts in pounds, each rounded to two decimals.
struct LedgerSummary {
    double income = 0;          // "Total Income": income entries within the period
    double expenditure = 0;     // "Total Expenditure": expenditure entries within the period
    double net = 0;             // "Balance of Income/Expenditure": income - expenditure
    double broughtForward = 0;  // "Balance Brought Forward": income - expenditure before the period
    double carriedForward = 0;  // "Balance Carried Forward": net + brought forward
};

// The summary of a ledger for the period from..to (both days included).
// Entries after the period are left out. The table must be a view of that
// ledger; the summary always covers the whole ledger as it is on file,
// whatever filter or range the view has. An entry without a date counts as
// dated 30 December 1899, and so does an invalid from- or to-date, as the
// old date numbering had it. A failure shows "Error calculating summary.",
// is logged, and gives five zeros.
LedgerSummary usrCalcSummary(Ledger ledger, Table& table, const QDate& from, const QDate& to);
// The same, raising PellError instead of showing the failure, for callers
// that report it under their own text (the ledger reports).
LedgerSummary usrLedgerSummaryOrRaise(Ledger ledger, Table& table, const QDate& from, const QDate& to);

// The carried-forward balance of each ledger over every entry dated up to
// and including today; entries dated later are left out. False, with an
// error box and a log line, when either ledger cannot be read.
bool appGetAccountBalances(ClubDatabase& database, double& dealingBalance, double& adminBalance,
                           const QDate& today = QDate::currentDate());

// The dates of the earliest and the latest entry of a ledger. False without
// a message for a ledger with no entries; false with a warning and a log
// line when the ledger cannot be read.
bool appFirstDate(ClubDatabase& database, Ledger ledger, QDate& firstDate, QDate& lastDate);
