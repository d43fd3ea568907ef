#pragma once
// Rounding of money, units, prices and unit values.
//
// Every figure the club stores or prints is rounded this way: multiply by
// ten to the power of the places (as a double), round that product to the
// nearest whole number with halves going to the even neighbour, divide back.
// The printed forms and the figures already in members' tables rely on this
// exact behaviour, so it is deliberately not decimal arithmetic: 2.675 gives
// 2.68 because its product is stored as exactly 267.5, while 1.005 gives 1.00
// because its product lies just below 100.5.

// Rounds value to the given number of decimal places (2 for money and units,
// 4 for unit values and average costs). A product too large for a 64-bit
// integer, or not a number, is returned unrounded.
double usrRound(int places, double value);

inline double round2(double value) { return usrRound(2, value); }
inline double round4(double value) { return usrRound(4, value); }
