/*
 * Checks that the move counter steps both ways within 16 bits and throws at either limit instead
 * of wrapping.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/move_counter.h"

TEST(MoveCounter, StartsAtZeroAndCountsBothWays) {
    engine::MoveCounter c;
    EXPECT_EQ(c.value(), 0);
    c.raise();
    c.raise();
    c.lower();
    EXPECT_EQ(c.value(), 1);
}

TEST(MoveCounter, OverflowIsAnErrorAndLeavesTheValue) {
    engine::MoveCounter c;
    c.set(INT16_MAX);
    EXPECT_THROW(c.raise(), std::overflow_error);
    EXPECT_EQ(c.value(), INT16_MAX);

    c.set(INT16_MIN);
    EXPECT_THROW(c.lower(), std::overflow_error);
    EXPECT_EQ(c.value(), INT16_MIN);

    // The limit itself can be reached: only the step past it throws.
    c.set(INT16_MAX - 1);
    EXPECT_NO_THROW(c.raise());
    EXPECT_EQ(c.value(), INT16_MAX);
}
