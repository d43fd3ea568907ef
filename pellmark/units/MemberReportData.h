#pragma once
// What the Members window's two reports print, read from the Members table:
// one line per member of the window's choice ("Current " or "All Members")
// in surname order, and the club's name for the foot of the pages.
//
// The lines hold the stored values; how they are written on the page (the
// figure pictures, "?" for a missing telephone number) is the layout's part
// (MemberReports.h).

#include "MemberRecord.h"

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;

struct MemberReportLine {
    QString fullName;  // "Surname, First"
    QString address;
    QString homePhone;
    QString workPhone;
    QDate dateJoined;
    QString notes;
    double unitsHeld = 0;
    double unitsValue = 0;  // pounds
    double subsToDate = 0;
    double cashDue = 0;
    double cashRepaid = 0;
    double profit = 0;
};

struct MemberReportData {
    std::vector<MemberReportLine> lines;
    QString clubName;
};

// The lines of the members given, in their order.
std::vector<MemberReportLine> usrMemberReportLines(const std::vector<MemberRecord>& members);

// Reads the members of the filter choice and the club's name. Raises
// PellError when the tables cannot be read.
MemberReportData usrReadMemberReport(ClubDatabase& database, MemberFilter filter);
