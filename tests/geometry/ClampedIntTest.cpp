#include "geometry/ClampedInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Values a damaged or extreme file brings to drawing and text: each converts to a bounded int
// instead of an undefined one.
TEST(ClampedInt, StopsAtTheEndsOfTheRangeAndTakesNaNAsZero)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const struct {
        double value;
        int32_t truncated, rounded;
    } cases[] = {
        {0.0, 0, 0},
        {2.5, 2, 3},
        {-2.5, -2, -3},
        {-0.4, 0, 0},
        {2147483646.6, 2147483646, kMax},
        {2147483647.0, kMax, kMax},
        {-2147483648.0, kMin, kMin},
        {3e9, kMax, kMax},          // a 3e7 m footing's width in centimetres
        {-1e10 * 10.0, kMin, kMin}, // a text angle of -1e10 degrees in tenths
        {1.9e185, kMax, kMax},
        {INFINITY, kMax, kMax},
        {-INFINITY, kMin, kMin},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampedInt(c.value), c.truncated) << c.value;
        EXPECT_EQ(RoundedInt(c.value), c.rounded) << c.value;
    }
}
