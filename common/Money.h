#pragma once
// Pence and pounds. Share prices, average costs and the unit value are in
// pence; costs, values, cash and ledger amounts are in pounds. A value in
// pounds of n shares at p pence is poundsFromPence(n * p); the unit value is
// penceFromPounds(net assets) / units.
//
// The helpers do not round: the club's rules round with usrRound after the
// conversion, at the places they always have, and the stored figures depend
// on exactly that. Where a rule multiplies by 0.01 instead of dividing by
// 100 (the cost of shares sold), it is written out at its place: the two can
// differ in the last bit, and the rounding after them can then land on a
// different penny.

namespace pell {

inline constexpr double kPencePerPound = 100.0;

constexpr double poundsFromPence(double pence)
{
    return pence / kPencePerPound;
}

constexpr double penceFromPounds(double pounds)
{
    return pounds * kPencePerPound;
}

}  // namespace pell
