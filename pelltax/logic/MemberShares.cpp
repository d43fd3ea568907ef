/*
 * Turns the club's tax totals into each member's part, after reading which members the applied
 * apportionment covers. usrReadPrintMembers walks Members in surname order and keeps only those
 * holding a share. usrMemberShareLines then shares each of the nine club figures out over those
 * members through usrApportionPounds and builds one line per member. Both steps rely on position:
 * line i is built from member i and from element i of every column.
 */
#include "MemberShares.h"

#include "AppliedApportionment.h"
#include "ClubDatabase.h"
#include "PellError.h"
#include "ShareOut.h"
#include "Table.h"

std::vector<MemberShareLine> usrMemberShareLines(const std::vector<PrintMember>& members, const ClubTaxTotals& club)
{
    // Built in the order of members, since every column is read back by the same index i.
    std::vector<ApportionedShare> shares;
    for (const PrintMember& m : members)
        shares.push_back({m.id, m.percent, m.weight});
    const auto column = [&](double figure) { return usrApportionPounds(figure, shares); };
    const std::vector<double> gain = column(club.capitalGain);
    const std::vector<double> divUk = column(club.dividends.uk);
    const std::vector<double> divOs = column(club.dividends.overseas);
    // UK and overseas credits are added before sharing out, so each line holds one shared credit,
    // not two rounded separately.
    const std::vector<double> credit = column(club.dividends.ukTaxCredit + club.dividends.overseasTaxCredit);
    const std::vector<double> intZero = column(club.interest.zero);
    const std::vector<double> intBasic = column(club.interest.basic);
    const std::vector<double> intBasicTax = column(club.interest.basicTax);
    const std::vector<double> intInv = column(club.interest.investment);
    const std::vector<double> intInvTax = column(club.interest.investmentTax);

    std::vector<MemberShareLine> lines;
    for (std::size_t i = 0; i < members.size(); ++i) {
        MemberShareLine line;
        line.memberId = members[i].id;
        line.calcName = QStringLiteral("%1, %2").arg(members[i].surname, members[i].firstName);
        line.percent = members[i].percent;
        line.capitalGain = gain[i];
        line.dividendsUK = divUk[i];
        line.dividendsOverseas = divOs[i];
        line.taxCredit = credit[i];
        line.interestZero = intZero[i];
        line.interestBasic = intBasic[i];
        line.interestBasicTax = intBasicTax[i];
        line.interestInvestment = intInv[i];
        line.interestInvestmentTax = intInvTax[i];
        lines.push_back(line);
    }
    return lines;
}

std::vector<PrintMember> usrReadPrintMembers(ClubDatabase& database, const AppliedApportionment& apportionment)
{
    // Keyed by member id, so each Members row finds its share directly. Of two shares with the
    // same key, the later replaces the earlier.
    std::map<qint64, ApportionedShare> byId;
    for (const ApportionedShare& share : apportionment.shares())
        byId[share.key] = share;
    std::vector<PrintMember> members;
    Table table(database, QStringLiteral("Members"));
    table.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    for (bool ok = table.first(); ok; ok = table.next()) {
        const auto it = byId.find(table.asInt("MEMBER_ID"));
        // Members without a share in the applied apportionment are skipped.
        if (it == byId.end())
            continue;
        members.push_back({it->first, table.asString("MEM_L_NAME"), table.asString("MEM_F_NAME"), it->second.percent,
                           it->second.weight});
        // Erasing the match leaves in byId only the shares no Members row has claimed. A second
        // Members row with the same id is then skipped.
        byId.erase(it);
    }
    // A member deleted by the main program since the year was applied still
    // holds his share: the forms must not quietly drop it.
    if (!byId.empty())
        throw PellError(QStringLiteral("Cannot locate member (%1)").arg(byId.begin()->first));
    return members;
}
