/*
 * Works out, from plain member figures, what a withdrawal sale and a cash repayment do to each
 * listed member. The two sale functions price a sale, and usrUnitsForNetCash searches for the
 * units whose rounded net reaches a cash amount. The allocation and repayment functions build
 * per-member results, running totals, a history line and ledger items, which the two ledger
 * functions turn into ledger requests.
 */
#include "units/WithdrawalCalc.h"

#include "Format.h"
#include "Names.h"
#include "PellError.h"
#include "Rounding.h"

#include <algorithm>

using pell::usrFormat;

WithdrawalSale usrWithdrawalSale(double units, double salePence, double sellRateFraction)
{
    WithdrawalSale sale;
    // E.g. 100 units at 150p with a 1% rate: gross 150.00, brokerage 1.50, net 148.50; the net is
    // a difference of rounded values and is not rounded again here.
    sale.grossPounds = round2(units * salePence * 0.01);
    sale.brokeragePounds = round2(sale.grossPounds * sellRateFraction);
    sale.netPounds = sale.grossPounds - sale.brokeragePounds;
    return sale;
}

WithdrawalSale usrWithdrawalSaleForCash(double units, double salePence, double cashPounds)
{
    WithdrawalSale sale;
    sale.grossPounds = round2(units * salePence * 0.01);
    sale.netPounds = cashPounds;
    // The brokerage is whatever the gross leaves over the cash, e.g. gross 155.02 for cash 150.00
    // keeps 5.02.
    sale.brokeragePounds = sale.grossPounds - cashPounds;
    return sale;
}

// The net of selling the units as the solver weighs it, rounded to the penny.
static double roundedNet(double units, double salePence, double sellRateFraction)
{
    return round2(usrWithdrawalSale(units, salePence, sellRateFraction).netPounds);
}

std::optional<double> usrUnitsForNetCash(double cashPounds, double unitsHeld, double salePence,
                                         double sellRateFraction)
{
    if (cashPounds > roundedNet(unitsHeld, salePence, sellRateFraction))
        return std::nullopt;
    // A net that falls as the units rise (a sell rate of 100% or more) would
    // send the steps on for ever; no club sells at such a rate, so a million
    // steps is ample.
    constexpr int kMostSteps = 1'000'000;
    int steps = 0;
    // One counter covers both loops, and each step rounds so that repeated 0.01 steps do not drift
    // off the hundredth.
    const auto step = [&](double units) {
        if (++steps > kMostSteps)
            throw PellError(usrFormat(u"No number of units raises a net cash value of %f.", {cashPounds}));
        return round2(units);
    };
    // Estimate: cash times (1 + rate) over the unit value in pounds. E.g. £100 at 200p and 1%
    // gives 50.50 units, which net 99.99, so the second loop steps to 50.51, netting 100.01.
    double units = round2(cashPounds * (sellRateFraction + 1) / (salePence / 100));
    // Walking down first leaves a net no more than the amount, so the upward walk then stops at
    // the first hundredth that reaches it.
    while (roundedNet(units, salePence, sellRateFraction) > cashPounds)
        units = step(units - 0.01);
    while (roundedNet(units, salePence, sellRateFraction) < cashPounds)
        units = step(units + 0.01);
    // The whole holding raises the amount (checked above), so no more than
    // it is ever sold: at unit values below a pound, a hundredth of a unit
    // is worth less than a penny and the steps can pass the holding while
    // the net still shows the same penny.
    return std::min(units, unitsHeld);
}

WithdrawalAllocation usrComputeWithdrawalAllocation(const std::vector<WithdrawalMember>& listed, double salePence,
                                                    double sellRateFraction, double unitValuePence,
                                                    const CashAmounts& cashAmounts)
{
    WithdrawalAllocation allocation;
    // The history opens with the sale unit value and the sell rate as a percentage, then gains an
    // id/net/units entry for each seller.
    allocation.history = usrFormat(u"0/%.4f/%f;", {salePence, sellRateFraction * 100});
    for (const WithdrawalMember& member : listed) {
        const double units = member.unitsToSell;
        if (units == 0)
            continue;
        WithdrawalSaleResult result;
        result.id = member.id;
        result.unitsSold = units;
        const auto cash = cashAmounts.find(member.id);
        // A recorded cash amount fixes the net and makes the brokerage the remainder; otherwise
        // the rate sets the brokerage.
        result.sale = cash != cashAmounts.end() ? usrWithdrawalSaleForCash(units, salePence, cash->second)
                                                : usrWithdrawalSale(units, salePence, sellRateFraction);
        result.cashDuePounds = round2(member.cashDuePounds + result.sale.netPounds);
        result.unitsHeld = round2(member.unitsHeld - units);
        // What he still holds is priced at the club's unit value, not the sale value: 40 units
        // left at 210p are 84.00.
        result.unitsValuePounds = round2(result.unitsHeld * unitValuePence * 0.01);
        allocation.netTotalPounds += result.sale.netPounds;
        allocation.unitsSold = round2(allocation.unitsSold + units);
        allocation.brokeragePounds = round2(allocation.brokeragePounds + result.sale.brokeragePounds);
        allocation.ledger.push_back(
            {usrInitialAndSurname(member.firstName, member.surname), result.sale.brokeragePounds});
        allocation.history += usrFormat(u"%d/%f/%f;", {member.id, result.sale.netPounds, units});
        allocation.sold.push_back(result);
    }
    return allocation;
}

WithdrawalRepayment usrComputeWithdrawalRepayment(const std::vector<WithdrawalMember>& listed)
{
    WithdrawalRepayment repayment;
    for (const WithdrawalMember& member : listed) {
        const double repaid = member.cashRepaidPounds;
        // Added before the zero check, so the total covers every listed member; only members with
        // something repaid get a result, ledger item and history entry.
        repayment.totalPounds += repaid;
        if (repaid == 0)
            continue;
        WithdrawalRepaymentResult result;
        result.id = member.id;
        result.repaidPounds = repaid;
        result.cashDuePounds = round2(member.cashDuePounds - repaid);
        result.totalRepaidPounds = round2(member.totalRepaidPounds + repaid);
        repayment.ledger.push_back({usrInitialAndSurname(member.firstName, member.surname), repaid});
        repayment.history += usrFormat(u"%d/%f;", {member.id, repaid});
        repayment.repaid.push_back(result);
    }
    return repayment;
}

std::vector<LedgerRequest> usrWithdrawalSaleLedgerEntries(const std::vector<WithdrawalLedgerItem>& items)
{
    std::vector<LedgerRequest> entries;
    for (const WithdrawalLedgerItem& item : items) {
        // A brokerage that rounds to 0 posts nothing; otherwise the same amount goes out of
        // dealing and into admin as a pair.
        const double brokerage = round2(item.amountPounds);
        if (brokerage == 0)
            continue;
        entries.push_back({LedgerEntryKind::DealingOtherExpenditure, item.name + QStringLiteral(" w/d brok. to Admin a/c"),
                           brokerage});
        entries.push_back({LedgerEntryKind::AdminMembers, item.name + QStringLiteral(" w/d brok. from Deal. a/c"),
                           brokerage});
    }
    return entries;
}

std::vector<LedgerRequest> usrWithdrawalRepaymentLedgerEntries(const std::vector<WithdrawalLedgerItem>& items)
{
    std::vector<LedgerRequest> entries;
    // No zero check here: the repayment's ledger list holds only members with something repaid.
    for (const WithdrawalLedgerItem& item : items)
        entries.push_back(
            {LedgerEntryKind::DealingRepayment, item.name + QStringLiteral(" cash repaid"), round2(item.amountPounds)});
    return entries;
}
