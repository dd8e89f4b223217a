/*
 * Pins the rounding rules: nearest sends halves to the even neighbour, divTrunc and modTrunc cut
 * toward zero.
 */
#include "platform/Rounding.h"

#include <gtest/gtest.h>

using znannia::divTrunc;
using znannia::modTrunc;
using znannia::nearest;

TEST(Rounding, NearestTakesHalvesToTheEvenNeighbour) {
    const struct {
        double x;
        int expected;
    } cases[] = {{0.5, 0},        {1.5, 2},        {2.5, 2},    {3.5, 4},    {-0.5, 0},
                 {-1.5, -2},      {-2.5, -2},      {2.4999, 2}, {2.5001, 3}, {-2.6, -3},
                 {13 * 1.28, 17}, {10 * 1.25, 12}, {7.0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(nearest(c.x), c.expected) << c.x;
}

TEST(Rounding, DivisionTruncatesTowardZero) {
    EXPECT_EQ(divTrunc(7, 2), 3);
    EXPECT_EQ(divTrunc(-7, 2), -3);
    // The remainder takes the dividend's sign, so quotient and remainder rebuild it: -3 * 2 + -1 =
    // -7.
    EXPECT_EQ(modTrunc(-7, 2), -1);
}
