#pragma once
// The dealing and admin account reports laid out as pages: for a period, the
// income entries and the expenditure entries in columns by type, each list
// with its column totals and the side's total, then the balance block (the
// period's balance, brought forward, carried forward). A4 upright, in the
// club's page frame, every list ruled under each fifth row of a page.
//
// The layout only places what LedgerReportData holds; it reads no table.

#include "ReportModel.h"
#include "ledgers/LedgerReportData.h"

#include <QDate>

pell::report::ReportDocument usrLayoutLedgerReport(const LedgerReportData& data,
                                                   const QDate& printed = QDate::currentDate());

// Reads the ledger's report for the period and lays it out. Raises PellError.
pell::report::ReportDocument usrLedgerReport(ClubDatabase& database, Ledger ledger, const QDate& from,
                                             const QDate& to, const QDate& printed = QDate::currentDate());
