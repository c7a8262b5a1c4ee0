// Presents on the real clock are paced to the display's refresh, so that a
// display without vsync does not let an idle game spin; the fixed clock never waits.
#include <gtest/gtest.h>

#include "kit/kit.h"

namespace {

constexpr int64_t kMs = 1000000;
constexpr int64_t kStart = 5000 * kMs;   // any moment of the real clock

TEST(FramePacing, PresentsWaitOutTheRestOfTheRefresh) {
    kit::Kit kit;
    kit::kitCreate(kit, kit::BackendKind::Headless);
    ASSERT_TRUE(kit::kitStart(kit));
    const int64_t period = kit.clock.framePeriodNs;
    EXPECT_EQ(period, 1000000000 / 60);   // the headless display refreshes at 60 Hz

    struct Present {
        const char* what;
        int64_t at;     // when the present returned
        int64_t wait;   // how long it then waits
    } presents[] = {
        {"the first present does not wait", kStart, 0},
        {"a present that returned at once waits the rest of the refresh", kStart + 1 * kMs, period - 1 * kMs},
        {"a present on time does not wait", kStart + 2 * period, 0},
        {"a late present does not wait", kStart + 3 * period + 5 * kMs, 0},
        {"and the rhythm starts again from it", kStart + 3 * period + 6 * kMs, period - 1 * kMs},
        {"a long stall is not caught up with a burst", kStart + 40 * period, 0},
        {"the refresh after the stall", kStart + 40 * period, period},
    };
    for (const Present& p : presents) EXPECT_EQ(kit::kitPresentWaitNs(kit.clock, p.at), p.wait) << p.what;

    kit::kitUseFixedClock(kit, 16);
    EXPECT_EQ(kit::kitPresentWaitNs(kit.clock, kStart + 40 * period), 0);   // a fixed clock runs unpaced
    EXPECT_EQ(kit::kitPresentWaitNs(kit.clock, kStart + 40 * period), 0);
    kit::kitShutdown(kit);
}

}  // namespace
