#include "Rounding.h"

#include <cfenv>
#include <cmath>
#include <limits>

double usrRound(int places, double value)
{
    const double scale = std::pow(10.0, places);
    const double product = value * scale;
    // The old conversion to a 64-bit integer failed on such products; the
    // value then stayed as it was.
    if (!std::isfinite(product) || std::fabs(product) >= 9.2233720368547758e18)
        return value;
    // nearbyint honours the current rounding mode, which is to-nearest-even
    // unless somebody changed it; make sure of it for this one call.
    const int previous = std::fegetround();
    if (previous != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(product);
    if (previous != FE_TONEAREST)
        std::fesetround(previous);
    return whole / scale;
}
