#include "MemberReportData.h"

#include "Names.h"
#include "TableOps.h"

std::vector<MemberReportLine> usrMemberReportLines(const std::vector<MemberRecord>& members)
{
    std::vector<MemberReportLine> lines;
    lines.reserve(members.size());
    for (const MemberRecord& m : members)
        lines.push_back({usrFullName(m.firstName, m.surname), m.address, m.homePhone, m.workPhone, m.dateJoined,
                         m.notes, m.unitsHeld, m.unitsValue, m.subsToDate, m.cashDue, m.cashRepaid, m.profit});
    return lines;
}

MemberReportData usrReadMemberReport(ClubDatabase& database, MemberFilter filter)
{
    // The report reads the members afresh rather than printing the window's
    // rows, so that it shows what is stored now under the window's choice.
    return {usrMemberReportLines(usrReadMembers(database, filter)), usrReportClubName(database)};
}
