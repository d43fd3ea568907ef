#pragma once
// What a ledger report prints for a period, read from the ledger: the income
// entries and the expenditure entries in date order with the total of each
// column and of each side, the period's balance with the balances brought
// and carried forward (the ledger window's summary), and the club's name.
//
// The expenditure list holds exactly the ledger's three expenditure codes
// and the income list every other entry, a start balance and an entry of a
// missing or unknown type included (the latter in no column, but in the
// side's total): so the lists add up to the summary's income and
// expenditure.

#include "ledgers/LedgerEntries.h"
#include "ledgers/LedgerSummary.h"

class ClubDatabase;

struct LedgerReportList {
    std::vector<LedgerEntry> entries;
    std::vector<double> columnTotals;  // one per column of the side, pounds
    double total = 0;                  // of the entries' amounts
};

struct LedgerReportData {
    Ledger ledger = Ledger::Dealing;
    QDate from;
    QDate to;
    LedgerReportList income;
    LedgerReportList expenditure;
    LedgerSummary summary;
    QString clubName;
};

// The sums of a list, each rounded to two decimals.
LedgerReportList usrLedgerReportList(std::vector<LedgerEntry> entries, int columnCount);

// Reads the report of the ledger for from..to (both days included). Raises
// PellError when the ledger cannot be read.
LedgerReportData usrReadLedgerReport(ClubDatabase& database, Ledger ledger, const QDate& from, const QDate& to);

// "Dealing Account from 06.04.2004 to 05.04.2005", or the same with "Admin".
QString usrLedgerReportTitle(Ledger ledger, const QDate& from, const QDate& to);
