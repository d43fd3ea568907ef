#pragma once
// Whether units can be bought or sold at a unit value. Subscriptions divide
// by it and the withdrawal solver steps towards a cash amount with it: at 0,
// below 0 or at a value that is not a number a member would be given
// infinite or undefined units, or the solver would never stop.
#include <cmath>

// A unit value (pence) the club can deal in units at: a finite number above 0.
inline bool usrUnitValueUsable(double pence)
{
    return std::isfinite(pence) && pence > 0;
}
