#pragma once
// The two reports of the Members window, laid out as pages for the preview:
//
//   "Member Details"   each member's name, address, telephone numbers, date
//                      joined and notes: the club's contact list;
//   "Member Holdings"  each member's units, their value, subscriptions,
//                      withdrawals due and paid, and profit or loss.
//
// Both list the members of the window's choice ("Current " or "All Members")
// in surname order, on A4 with the print date at the top left, the title in
// the middle and "Page n of m" at the top right; the club's name stands at the
// foot on the left and the program's signature at the foot on the right.
//
// The layouts take rows already read, so they can be laid out (and tested)
// from any list of members; usrMemberReport reads the rows and the club's
// name the way the window prints them.

#include "MemberRecord.h"
#include "ReportModel.h"

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;

enum class MemberReportKind { Details, Holdings };

// What a member report prints around its rows.
struct MemberReportFrame {
    QString clubName;   // foot, left
    QString signature;  // foot, right
    QDate printDate;    // top, left
};

pell::report::ReportDocument usrMemberDetailsReport(const std::vector<MemberRecord>& members,
                                                    const MemberReportFrame& frame);
pell::report::ReportDocument usrMemberHoldingsReport(const std::vector<MemberRecord>& members,
                                                     const MemberReportFrame& frame);

// Reads the members of the filter choice in surname order and the club's
// name, and lays out the report with the program's signature, printed on
// printDate. Raises PellError when the tables cannot be read.
pell::report::ReportDocument usrMemberReport(ClubDatabase& database, MemberReportKind kind, MemberFilter filter,
                                             const QDate& printDate = QDate::currentDate());
