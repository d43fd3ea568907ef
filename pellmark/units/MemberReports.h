#pragma once
// The two reports of the Members window, laid out as pages for the preview:
//
//   "Member Details"   each member's name, address, telephone numbers, date
//                      joined and notes: the club's contact list;
//   "Member Holdings"  each member's units, their value, subscriptions,
//                      withdrawals due and paid, and profit or loss.
//
// Both list the members of the window's choice ("Current " or "All Members")
// in surname order, in the club's page frame (ReportFrame.h) on A4.
//
// The layouts are pure: they take the lines MemberReportData.h reads and
// place them, so they can be laid out (and tested) from any list of members.

#include "MemberReportData.h"
#include "ReportModel.h"

#include <QDate>

class ClubDatabase;

enum class MemberReportKind { Details, Holdings };

pell::report::ReportDocument usrLayoutMemberDetails(const MemberReportData& data, const QDate& printed);
pell::report::ReportDocument usrLayoutMemberHoldings(const MemberReportData& data, const QDate& printed);

// Reads the members of the filter choice and lays out the report, printed on
// printDate. Raises PellError when the tables cannot be read.
pell::report::ReportDocument usrMemberReport(ClubDatabase& database, MemberReportKind kind, MemberFilter filter,
                                             const QDate& printDate = QDate::currentDate());
