/*
 * Holds each member's applied share in a map keyed by member id, so shares() comes out in id
 * order. The setters replace or amend the map, and percentOf reads one member, giving 0 when he is
 * absent.
 */
#include "AppliedApportionment.h"

void AppliedApportionment::setFromTaxUnits(const std::vector<MemberTaxPercent>& members)
{
    m_members.clear();
    for (const MemberTaxPercent& m : members)
        m_members[m.memberId] = {m.memberId, m.percent, m.taxUnits};
}

void AppliedApportionment::setPercentages(const std::vector<std::pair<qint64, double>>& percents)
{
    m_members.clear();
    for (const auto& [memberId, percent] : percents)
        m_members[memberId] = {memberId, percent, percent};
}

void AppliedApportionment::setPercent(qint64 memberId, double percent)
{
    // Members already held keep their percentage but now take it as their weight too.
    for (auto& [id, share] : m_members)
        share.weight = share.percent;
    m_members[memberId] = {memberId, percent, percent};
}

double AppliedApportionment::percentOf(qint64 memberId) const
{
    const auto it = m_members.find(memberId);
    return it == m_members.end() ? 0.0 : it->second.percent;
}

std::vector<ApportionedShare> AppliedApportionment::shares() const
{
    std::vector<ApportionedShare> result;
    for (const auto& [id, share] : m_members) {
        if (share.percent != 0)
            result.push_back(share);
    }
    return result;
}
