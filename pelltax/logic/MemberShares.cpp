#include "MemberShares.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "Table.h"
#include "Texts.h"

double usrMemberShare(double amount, double percent)
{
    if (amount == 0)
        return 0;
    return round2(amount * percent / 100);
}

MemberShareLine usrMemberShareLine(const PrintMember& member, const ClubTaxTotals& club)
{
    const double p = member.percent;
    MemberShareLine line;
    line.memberId = member.id;
    line.calcName = QStringLiteral("%1, %2").arg(member.surname, member.firstName);
    line.percent = p;
    line.capitalGain = usrMemberShare(club.capitalGain, p);
    line.dividendsUK = usrMemberShare(club.dividends.uk, p);
    line.dividendsOverseas = usrMemberShare(club.dividends.overseas, p);
    line.taxCredit = usrMemberShare(club.dividends.ukTaxCredit + club.dividends.overseasTaxCredit, p);
    line.interestZero = usrMemberShare(club.interest.zero, p);
    line.interestBasic = usrMemberShare(club.interest.basic, p);
    line.interestBasicTax = usrMemberShare(club.interest.basicTax, p);
    line.interestInvestment = usrMemberShare(club.interest.investment, p);
    line.interestInvestmentTax = usrMemberShare(club.interest.investmentTax, p);
    return line;
}

std::vector<PrintMember> usrReadPrintMembers(ClubDatabase& database)
{
    std::vector<PrintMember> members;
    Table table(database, QStringLiteral("Members"));
    table.setFilter(Field("MEM_TAX_LIAB_PERCENT") != 0.0);
    table.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    for (bool ok = table.first(); ok; ok = table.next()) {
        members.push_back({table.asInt("MEMBER_ID"), table.asString("MEM_L_NAME"), table.asString("MEM_F_NAME"),
                           table.asFloat("MEM_TAX_LIAB_PERCENT")});
    }
    return members;
}

std::vector<MemberShareLine> usrMemberShareLines(ClubDatabase& database, const ClubTaxTotals& club)
{
    try {
        std::vector<MemberShareLine> lines;
        for (const PrintMember& member : usrReadPrintMembers(database))
            lines.push_back(usrMemberShareLine(member, club));
        return lines;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error calculating member shares - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("tblMembersPrintCalcFields: ") + e.message());
        return {};
    }
}
