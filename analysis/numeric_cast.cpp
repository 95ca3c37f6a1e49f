/*
 * Converts a double to an int for counts.
 */
#include "analysis/numeric_cast.h"

#include <cmath>
#include <limits>

int saturating_int(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The limits are tested first because casting an out-of-range double to int is undefined.
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}
