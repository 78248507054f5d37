#pragma once
// The one conversion of a computed number to an int for drawing and text. A plain cast of a
// value beyond the int range, or of NaN, is undefined; here such a value stops at the end of
// the range and NaN reads as 0, so that a far or damaged value draws at the edge or shows a
// bounded number instead of a wild one.

#include <cmath>
#include <cstdint>
#include <limits>

// Truncated toward zero, as a cast.
constexpr int32_t ClampedInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// Rounded to the nearest, halves away from zero, as lround.
inline int32_t RoundedInt(double value)
{
    return ClampedInt(std::round(value));
}
