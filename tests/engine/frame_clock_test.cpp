/*
 * Checks, by tables of numbers, how many frames are skipped for an elapsed time and how the
 * available height limits the window scale at start.
 */
#include <gtest/gtest.h>

#include "engine/frame_clock.h"

namespace {

// Whole sixteens count, so 143 / 16 gives 8, but from 144 on the count falls back to 0.
TEST(FrameClock, FramesToSkipTable) {
    struct Case {
        int32_t elapsed, skip;
    } cases[] = {{0, 0}, {15, 0}, {16, 1}, {31, 1}, {32, 2}, {127, 7}, {128, 8}, {143, 8}, {144, 0}, {5000, 0}};
    for (const Case& c : cases) EXPECT_EQ(engine::framesToSkipFor(c.elapsed), c.skip) << c.elapsed;
}

TEST(FrameClock, StartScaleFitsTheWorkArea) {
    EXPECT_DOUBLE_EQ(engine::startWindowScale(0, 720, 760), 760.0 / 784.0);
    EXPECT_DOUBLE_EQ(engine::startWindowScale(0, 720, 784), 1.0);
    EXPECT_DOUBLE_EQ(engine::startWindowScale(0, 720, 1040), 1.0);
    EXPECT_DOUBLE_EQ(engine::startWindowScale(1, 720, 500), 1.0);   // fixed size
    EXPECT_DOUBLE_EQ(engine::startWindowScale(2, 720, 500), 1.0);   // never below 1.0
}

}  // namespace
