/*
 * Looks up the monthly index table, with positions counted from March 1982 and range-checked, and
 * turns two dates into a rounded, non-negative indexation factor for the gains replay.
 */
#include "RetailPricesIndex.h"
#include "PellError.h"
#include "Rounding.h"

#include <algorithm>
#include <array>

namespace {
// The UK Retail Prices Index, all items, January 1987 = 100, as published
// for the indexation allowance: one value a month from March 1982 to April
// 1998. Indexation stops at April 1998, so no later month is ever needed.
constexpr std::array<double, 194> kRetailPricesIndex = {
    79.44, 81.04, 81.62, 81.85, 81.88, 81.90, 81.85, 82.26, 82.66, 82.51,  // 1982
    82.61, 82.97, 83.12, 84.28, 84.64, 84.84, 85.30, 85.68, 86.06, 86.36, 86.67, 86.89,  // 1983
    86.84, 87.20, 87.48, 88.64, 88.97, 89.20, 89.10, 89.94, 90.11, 90.67, 90.95, 90.87,  // 1984
    91.20, 91.94, 92.80, 94.78, 95.21, 95.41, 95.23, 95.49, 95.44, 95.59, 95.92, 96.05,  // 1985
    96.25, 96.60, 96.73, 97.67, 97.85, 97.79, 97.52, 97.82, 98.30, 98.45, 99.29, 99.62,  // 1986
    100.0, 100.4, 100.6, 101.8, 101.9, 101.9, 101.8, 102.1, 102.4, 102.9, 103.4, 103.3,  // 1987
    103.3, 103.7, 104.1, 105.8, 106.2, 106.6, 106.7, 107.9, 108.4, 109.5, 110.0, 110.3,  // 1988
    111.0, 111.8, 112.3, 114.3, 115.0, 115.4, 115.5, 115.8, 116.6, 117.5, 118.5, 118.8,  // 1989
    119.5, 120.2, 121.4, 125.1, 126.2, 126.7, 126.8, 128.1, 129.3, 130.3, 130.0, 129.9,  // 1990
    130.2, 130.9, 131.4, 133.1, 133.5, 134.1, 133.8, 134.1, 134.6, 135.1, 135.6, 135.7,  // 1991
    135.6, 136.3, 136.7, 138.8, 139.3, 139.3, 138.8, 138.9, 139.4, 139.9, 139.7, 139.2,  // 1992
    137.9, 138.8, 139.3, 140.6, 141.1, 141.0, 140.7, 141.3, 141.9, 141.8, 141.6, 141.9,  // 1993
    141.3, 142.1, 142.5, 144.2, 144.7, 144.7, 144.0, 144.7, 145.0, 145.2, 145.3, 146.0,  // 1994
    146.0, 146.9, 147.5, 149.0, 149.6, 149.8, 149.1, 149.9, 150.6, 149.8, 149.8, 150.7,  // 1995
    150.2, 150.9, 151.5, 152.6, 152.9, 153.0, 152.4, 153.1, 153.8, 153.8, 153.9, 154.4,  // 1996
    154.4, 155.0, 155.4, 156.3, 156.9, 157.5, 157.5, 158.5, 159.3, 159.5, 159.6, 160.0,  // 1997
    159.5, 160.3, 160.8, 162.6,  // 1998
};

// The table's first entry, at position 0, is March 1982, so every lookup counts months from here.
constexpr int kFirstYear = 1982;
constexpr int kFirstMonth = 3;

}  // namespace

double usrRetailPricesIndex(int year, int month)
{
    // Months since March 1982: April 1998 gives (16 * 12) + 1 = 193, the last of the 194 entries.
    const int position = (year - kFirstYear) * 12 + (month - kFirstMonth);
    // The month check is needed on its own: month 13 of 1982 would give position 10, January
    // 1983's entry, and pass the size check.
    if (month < 1 || month > 12 || position < 0 || position >= int(kRetailPricesIndex.size()))
        throw PellError(QStringLiteral("No retail prices index for %1/%2").arg(month).arg(year));
    return kRetailPricesIndex[size_t(position)];
}

IndexFactor usrIndexFactor(const QDate& from, const QDate& to)
{
    IndexFactor result;
    // Equal dates return zeros before any lookup, so even a pair of null or out-of-table dates
    // raises nothing.
    if (from == to)
        return result;
    // A null start date is looked up as March 1982.
    result.fromIndex = from.isValid() ? usrRetailPricesIndex(from.year(), from.month())
                                      : usrRetailPricesIndex(kFirstYear, kFirstMonth);
    result.toIndex = usrRetailPricesIndex(to.year(), to.month());
    // The indexes are all positive, so the division cannot be by zero; from 100.0 to 162.6 gives
    // 0.626, and a fall gives 0.
    result.factor = std::max(0.0, usrRound(3, (result.toIndex - result.fromIndex) / result.fromIndex));
    return result;
}
