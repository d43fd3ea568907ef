/*
 * Money and percentages handled as whole pence or hundredths so that shares always add up exactly
 * to their total. usrShareOutPence is the core: each part gets its exact share rounded down, and
 * the pennies left over go to the largest remainders, ties broken by key. Pounds, percentages and
 * apportioned figures are converted to integers, shared out through it, and converted back.
 */
#include "ShareOut.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Rounding to two places first, then llround, keeps float error in the product out of the result:
// 12.34 gives 1234.
qint64 usrPence(double pounds)
{
    return std::llround(round2(pounds) * 100);
}

double usrPounds(qint64 pence)
{
    return double(pence) / 100;
}

// The same conversion for two-place percentages and weights: 33.33 gives 3333.
qint64 usrHundredths(double value)
{
    return usrPence(value);
}

std::vector<qint64> usrShareOutPence(qint64 totalPence, const std::vector<ShareWeight>& weights)
{
    std::vector<qint64> shares(weights.size(), 0);
    // 128-bit sums and products keep total times weight from overflowing 64 bits; negative weights
    // count as zero.
    __int128 weightSum = 0;
    for (const ShareWeight& w : weights)
        weightSum += std::max<qint64>(w.weight, 0);
    // An empty list, zero weights or a zero total gives every part 0.
    if (weightSum == 0 || totalPence == 0)
        return shares;
    // The magnitude is shared out and the signs flipped at the end, so -100 over three equal
    // weights gives -34, -33, -33.
    const bool negative = totalPence < 0;
    const __int128 total = negative ? -__int128(totalPence) : __int128(totalPence);

    // Exact share = total * weight / weightSum: whole pence and a remainder
    // over weightSum, both in integers so that equal remainders are equal.
    std::vector<__int128> remainders(weights.size(), 0);
    __int128 handedOut = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const __int128 product = total * std::max<qint64>(weights[i].weight, 0);
        shares[i] = qint64(product / weightSum);
        remainders[i] = product % weightSum;
        handedOut += shares[i];
    }
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Example: 100 pence over weights 1, 1, 1 gives 33 each with remainder 1 each; one penny is
    // left, and the tie goes to the lowest key, which ends with 34.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (remainders[a] != remainders[b])
            return remainders[a] > remainders[b];
        return weights[a].key < weights[b].key;
    });
    // Fewer pennies are left than there are members with a remainder.
    for (__int128 left = total - handedOut, n = 0; left > 0; --left, ++n)
        ++shares[order[std::size_t(n)]];
    if (negative) {
        for (qint64& share : shares)
            share = -share;
    }
    return shares;
}

// The pounds are rounded to pence before sharing, so the results add up to that rounded figure.
std::vector<double> usrShareOutPounds(double pounds, const std::vector<ShareWeight>& weights)
{
    const std::vector<qint64> pence = usrShareOutPence(usrPence(pounds), weights);
    std::vector<double> result;
    result.reserve(pence.size());
    for (qint64 p : pence)
        result.push_back(usrPounds(p));
    return result;
}

// Three equal weights give 33.34, 33.33 and 33.33, adding up to exactly 100.00.
std::vector<double> usrSharePercentages(const std::vector<ShareWeight>& weights)
{
    // 100.00 % is 10,000 hundredths of a per cent, shared out as pence are.
    const std::vector<qint64> hundredths = usrShareOutPence(10000, weights);
    std::vector<double> result;
    result.reserve(hundredths.size());
    for (qint64 h : hundredths)
        result.push_back(double(h) / 100);
    return result;
}

// Each percentage is rounded to hundredths before summing, so 33.33, 33.33 and 33.34 total exactly
// 10000.
qint64 usrPercentTotalHundredths(const std::vector<ApportionedShare>& members)
{
    qint64 total = 0;
    for (const ApportionedShare& m : members)
        total += usrHundredths(m.percent);
    return total;
}

std::vector<double> usrApportionPounds(double pounds, const std::vector<ApportionedShare>& members)
{
    const qint64 percentTotal = usrPercentTotalHundredths(members);
    const qint64 figure = usrPence(pounds);
    // The part covered, to the nearest penny, half a penny to the even one
    // as every figure of the club is rounded.
    qint64 covered = figure;
    // At 100.00 % the whole figure is shared; otherwise only the covered part is, and a negative
    // percentage total counts as zero.
    if (percentTotal != 10000) {
        const __int128 product = __int128(figure < 0 ? -figure : figure) * std::max<qint64>(percentTotal, 0);
        __int128 pence = product / 10000;
        const __int128 rest = product % 10000;
        // Half a penny rounds to even: 1001 pence at 50 % gives 500.5 and stays 500; 1003 pence
        // gives 501.5 and becomes 502.
        if (rest > 5000 || (rest == 5000 && pence % 2 == 1))
            ++pence;
        covered = figure < 0 ? -qint64(pence) : qint64(pence);
    }
    std::vector<ShareWeight> weights;
    weights.reserve(members.size());
    // The covered figure is split by each member's weight, not by his percentage.
    for (const ApportionedShare& m : members)
        weights.push_back({m.key, usrHundredths(m.weight)});
    const std::vector<qint64> pence = usrShareOutPence(covered, weights);
    std::vector<double> result;
    result.reserve(pence.size());
    for (qint64 p : pence)
        result.push_back(usrPounds(p));
    return result;
}
