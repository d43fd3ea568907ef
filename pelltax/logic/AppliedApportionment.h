#pragma once
// The apportionment the tax utility works from: every member's liability
// percentage for the applied report tax year, held in memory.
//
// The percentages are also written to MEM_TAX_LIAB_PERCENT, but that column
// belongs to both programs: the main program recomputes it from the current
// tax units (a different year, other members) whenever its tax liability
// window refreshes or subscriptions are allocated. So the pages, the forms,
// the summaries and the profiles saved here read the percentages from this
// copy, set when the year is applied, a profile restored or a percentage
// typed, and never from the table.

#include "ShareOut.h"
#include "TaxUnits.h"

#include <map>
#include <utility>
#include <vector>

class AppliedApportionment {
public:
    void clear() { m_members.clear(); }
    // "Current Tax Year": the percentages worked out from the tax units,
    // which stay the members' exact shares.
    void setFromTaxUnits(const std::vector<MemberTaxPercent>& members);
    // A restored profile or a snapshot put back: the percentages are the
    // shares. Members not named have 0.
    void setPercentages(const std::vector<std::pair<qint64, double>>& percents);
    // One percentage typed: from then on every member's share is his
    // percentage as it stands.
    void setPercent(qint64 memberId, double percent);

    double percentOf(qint64 memberId) const;
    // The members with a percentage other than 0, by MEMBER_ID.
    std::vector<ApportionedShare> shares() const;

private:
    std::map<qint64, ApportionedShare> m_members;
};
