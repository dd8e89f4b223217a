/*
 * Checks that pinned generators repeat their sequence even after clock seeding, and that uniform
 * covers its whole range, both ends included.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <array>

using znannia::Random;

TEST(Random, PinnedGeneratorRepeatsAndIgnoresClockSeeding) {
    Random a, b;
    a.pin(5);
    b.pin(5);
    b.seedFromClock();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.uniform(1, 998), b.uniform(1, 998));
}

TEST(Random, UniformStaysInRangeAndReachesEveryValue) {
    Random r;
    r.seed(1);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const int v = r.uniform(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 7);
        ++seen[v - 1];
    }
    // An even spread gives about 1000 each; the fixed seed keeps the counts repeatable.
    for (int count : seen)
        EXPECT_GT(count, 800);
    EXPECT_EQ(r.uniform(3, 3), 3);
}
