#pragma once
// The competition's rules that need no table: the months, the valuation of
// one share for a month, the start number a starting price buys and the
// restatement of a share after a scrip issue.
//
// Months are 1 (January) to 12 (December) and wrap: a competition has no
// year, one price column per calendar month, so it runs for at most twelve
// consecutive months. Every figure the competition stores is rounded to 2
// decimals, halves to the even neighbour (usrRound).

#include <QString>
#include <array>
#include <optional>

// Each share stands for a notional £1000 at its starting price; an entry
// of five shares for £5000.
inline constexpr double kCompStakePerShare = 1000.00;
inline constexpr double kCompStakePerEntry = 5000.00;
// The change per cent shown when there is nothing to compare with.
inline constexpr double kCompChangeWithoutBase = 100;
inline constexpr int kCompMaxShares = 30;
inline constexpr int kCompSharesPerEntry = 5;

int usrCompPreviousMonth(int month);
int usrCompNextMonth(int month);

// A month's field of CompShr: "CS_PRICE_" and 3 give "CS_PRICE_03".
QString usrCompMonthField(const char* prefix, int month);

// Which of the twelve months (index 0 for January) have a price entered.
using CompPricedMonths = std::array<bool, 12>;

// The first month of the competition: the first month, scanning January to
// December, priced while the month before it is not. None without prices or
// with all twelve priced (there is then no start to find).
std::optional<int> usrCompFirstMonth(const CompPricedMonths& priced);
// The last priced month: the first month, scanning January to December,
// priced while the month after it is not. None likewise.
std::optional<int> usrCompLastPricedMonth(const CompPricedMonths& priced);

// A share valued for a month, in pounds and per cent.
struct CompShareFigures {
    double value = 0;
    double change = 0;            // against the previous month's value
    double changePercent = 0;
    double changeSinceStart = 0;  // against the notional £1000
    double changeSinceStartPercent = 0;
};

// The share's figures at pricePence with held shares, against the value it
// had the month before (£1000 in the competition's first month).
CompShareFigures usrCompShareFigures(double pricePence, double held, double previousValue);

// The number of shares £1000 buys at the starting price (pence), rounded.
// Raises PellError for a price of 0 or less, which buys no number at all.
double usrCompStartNumber(double startPricePence);

// A month of a share restated after a scrip issue of ratio new ÷ old: the
// holding grows by the ratio and the price falls so that the value stays.
struct CompScripMonth {
    double held = 0;
    double pricePence = 0;
};
CompScripMonth usrCompScripMonth(double held, double value, double ratio);
// The start number and starting price restated likewise: the number grows
// by the ratio, and the price is what £1000 paid for that number.
struct CompScripStart {
    double startNumber = 0;
    double startPricePence = 0;
};
CompScripStart usrCompScripStart(double startNumber, double ratio);
