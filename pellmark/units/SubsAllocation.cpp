/*
 * Pure arithmetic for a subscription allocation. usrComputeSubsAllocation turns each listed
 * member's pending amount into units, brokerage and new totals. It also keeps running totals and
 * the history line. The title and ledger functions then work only from that result, so they agree
 * with what was written to the members.
 */
#include "units/SubsAllocation.h"

#include "Dates.h"
#include "Format.h"
#include "Names.h"
#include "Rounding.h"

using pell::usrFormat;

double usrSubsAllocationUnitValue(double storedPence)
{
    return round2(storedPence);
}

SubsAllocation usrComputeSubsAllocation(const std::vector<SubsMember>& listed, double allocationPence,
                                        double buyRateFraction, double unitValuePence)
{
    SubsAllocation allocation;
    allocation.listedCount = static_cast<int>(listed.size());
    // The history opens with a header of the allocation unit value and the brokerage given as a
    // percent. One id, paid and units group is then added for each allocated member.
    allocation.history = usrFormat(u"0/%.4f/%f;", {allocationPence, buyRateFraction * 100});
    for (const SubsMember& member : listed) {
        // Kept to the penny where it is typed; a default amount with more
        // decimals, written by another program, is taken to the penny here,
        // so that the member, the history and the ledger take one figure.
        const double paid = round2(member.pendingPounds);
        // Members with nothing pending are skipped but still count in listedCount, which the
        // ledger title compares against.
        if (paid == 0)
            continue;
        SubsMemberResult result;
        result.id = member.id;
        result.initialAndSurname = usrInitialAndSurname(member.firstName, member.surname);
        result.paidPounds = paid;
        // For example, paying 100.00 at a rate of 0.015 gives brokerage of 1.50. The remaining
        // 98.50 pounds is 9850 pence, which at 125 pence a unit issues 78.80 units.
        result.brokeragePounds = round2(paid * buyRateFraction);
        result.unitsIssued = round2((paid - result.brokeragePounds) * 100 / allocationPence);
        result.unitsHeld = round2(member.unitsHeld + result.unitsIssued);
        result.taxUnits = round2(member.taxUnits + result.unitsIssued);
        result.subsToDatePounds = round2(member.subsToDatePounds + paid);
        // Holdings are priced at the club's current unit value, not the allocation value. For
        // example, 200 units at 130 pence gives 260.00.
        result.unitsValuePounds = round2(result.unitsHeld * unitValuePence / 100);
        // Profit is the holding's value plus cash due and cash repaid, less all subscriptions
        // paid.
        result.profitPounds = round2(result.unitsValuePounds + member.cashDuePounds + member.cashRepaidPounds
                                     - result.subsToDatePounds);
        // The total paid is kept to four places, while units and brokerage are kept to two.
        allocation.totalPaidPounds = round4(allocation.totalPaidPounds + paid);
        allocation.totalUnitsIssued = round2(allocation.totalUnitsIssued + result.unitsIssued);
        allocation.totalBrokeragePounds = round2(allocation.totalBrokeragePounds + result.brokeragePounds);
        allocation.history += usrFormat(u"%d/%f/%f;", {member.id, paid, result.unitsIssued});
        allocation.allocated.push_back(result);
    }
    return allocation;
}

static QString periodCode(int month, int year)
{
    return usrMonthYearCode(month, year, QStringLiteral("/"));
}

QString usrSubsLedgerTitle(const SubsAllocation& allocation, int month, int year)
{
    const QString subs = QStringLiteral("Subs");
    const QString code = periodCode(month, year);
    const int count = static_cast<int>(allocation.allocated.size());
    // The one member's name says more than "All members" when he is the only
    // one listed, so the named form comes first.
    if (count == 1)
        return usrFormat(u"%s %s: %s", {subs, code, allocation.allocated.front().initialAndSurname});
    // An empty list gives count 0 equal to listedCount 0, so it reads "All members". Listed
    // members with nothing allocated give "0 members".
    if (count == allocation.listedCount)
        return usrFormat(u"%s %s: All members", {subs, code});
    return usrFormat(u"%s %s: %s members", {subs, code, count});
}

std::vector<LedgerRequest> usrSubsLedgerEntries(const SubsAllocation& allocation, int month, int year,
                                                bool aggregate, bool brokerageToAdmin)
{
    std::vector<LedgerRequest> entries;
    const QString code = periodCode(month, year);
    if (aggregate) {
        // In aggregate form one entry carries the total paid, taken to the penny.
        entries.push_back({LedgerEntryKind::DealingSubscriptions, usrSubsLedgerTitle(allocation, month, year),
                           round2(allocation.totalPaidPounds)});
    } else {
        for (const SubsMemberResult& member : allocation.allocated)
            entries.push_back({LedgerEntryKind::DealingSubscriptions,
                               usrFormat(u"Subs %s: %s", {code, member.initialAndSurname}),
                               round2(member.paidPounds)});
    }
    // Two entries of the same brokerage amount move it between the accounts. They are skipped only
    // when the total is exactly 0, so a negative total is still posted.
    if (brokerageToAdmin && allocation.totalBrokeragePounds != 0) {
        entries.push_back({LedgerEntryKind::AdminMembers, code + QStringLiteral(" Subs brok. from Deal. a/c"),
                           allocation.totalBrokeragePounds});
        entries.push_back({LedgerEntryKind::DealingOtherExpenditure, code + QStringLiteral(" Subs brok. to Admin. a/c"),
                           allocation.totalBrokeragePounds});
    }
    return entries;
}
