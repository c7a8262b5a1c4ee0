/*
 * Checks the arithmetic that fits a game screen to a display, with game size, desktop size and
 * mode list all given as plain numbers. Each test runs a table of rows through one planning step:
 * picking a full-screen mode, placing the game area in a buffer of that size, or widening the
 * buffer for a maximised window. The layout tests take their sizes from their own tables, not from
 * the mode search, so a wrong choice there does not upset them. The layout's offsets then decide
 * the letterbox flags, and its buffer size the window scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screens/screen_mode_plan.h"

namespace {

using kit::DisplayMode;
using screens::ScreenFacts;

// The general search aims at the game's height widened to 16:9: 768 * 16 / 9 = 1365.3, so 1024 x
// 768 looks for 1365 x 768. An exact match beats a larger mode listed before it. Among larger
// modes, a later one replaces the candidate only when smaller in both directions, so 1366 x 800
// stays although 1440 x 780 follows.
TEST(ScreenModePlan, FullScreenResolutionFollowsTheModeList) {
    // The last entry is too narrow for a 1365-wide target, so the search must settle on 1366 x 768
    // before it.
    const std::vector<DisplayMode> larger = {{1920, 1080, 32}, {1600, 900, 32}, {1440, 900, 32},
                                             {1366, 768, 32},  {1280, 1024, 32}};
    struct Case {
        const char* what;
        ScreenFacts facts;
        // Zero in both means that no fixed size is set.
        int32_t fixedW, fixedH;
        std::vector<DisplayMode> modes;
        // A failed search gives 0 x 0, so the sizes are compared in that case too.
        bool found;
        int32_t width, height;
    } cases[] = {
        {"800 x 600 keeps its own size", {800, 600, 1920, 1080}, 0, 0, larger, true, 800, 600},
        {"1024 x 768 elsewhere: the first 1365 x 768 at 32 bits", {1024, 768, 1680, 1050}, 0, 0,
         {{1920, 1080, 32}, {1365, 768, 16}, {1366, 768, 32}, {1365, 768, 32}}, true, 1365, 768},
        {"1024 x 768 elsewhere: 1365 x 768 at 16 bits", {1024, 768, 1680, 1050}, 0, 0,
         {{1920, 1080, 32}, {1365, 768, 16}}, true, 1365, 768},
        {"1024 x 768 elsewhere: the smallest larger mode, in list order", {1024, 768, 1680, 1050}, 0, 0, larger,
         true, 1366, 768},
        {"a later mode must be smaller both ways", {1024, 768, 1680, 1050}, 0, 0,
         {{1366, 800, 32}, {1440, 780, 32}}, true, 1366, 800},
        {"1024 x 768 on 1920 x 1080: a wide 768-line mode from the list's end", {1024, 768, 1920, 1080}, 0, 0,
         {{1366, 768, 32}, {1280, 768, 32}, {1360, 768, 16}, {1920, 1080, 32}}, true, 1280, 768},
        {"1024 x 768 on 1920 x 1080 without one: the general search", {1024, 768, 1920, 1080}, 0, 0,
         {{1920, 1080, 32}, {1600, 900, 32}}, true, 1600, 900},
        {"1280 x 720 is close enough to 16:9 to keep its size", {1280, 720, 1680, 1050}, 0, 0,
         {{1920, 1080, 32}, {1280, 720, 32}}, true, 1280, 720},
        {"1280 x 800 aims at 1422 x 800", {1280, 800, 1680, 1050}, 0, 0,
         {{1920, 1080, 32}, {1422, 800, 32}, {1440, 900, 32}}, true, 1422, 800},
        {"a game wider than 16:9 grows in height", {1920, 800, 1920, 1080}, 0, 0, {{1920, 1080, 32}}, true, 1920,
         1080},
        {"FS_X x FS_Y wins whatever the game", {800, 600, 1920, 1080}, 1280, 1024, larger, true, 1280, 1024},
        {"nothing large enough", {1280, 720, 1024, 768}, 0, 0, {{1024, 768, 32}, {800, 600, 32}}, false, 0, 0},
        {"a mode twice the size or more is no candidate", {640, 360, 1920, 1080}, 0, 0, {{1920, 1080, 32}}, false,
         0, 0},
    };
    for (const Case& c : cases) {
        screens::FullScreenSize size = screens::chooseFullScreenSize(c.facts, c.fixedW, c.fixedH, c.modes);
        EXPECT_EQ(size.found, c.found) << c.what;
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
}

// Each offset is half the spare room, rounded down and never below zero: (768 - 720) / 2 is 24,
// while (1024 - 1280) / 2 would be -128 and becomes 0.
TEST(ScreenModePlan, FullScreenCentresTheGameScreenAndSetsTheBars) {
    struct Case {
        ScreenFacts facts;
        int32_t width, height;
        // Flag bit 1 stands for a sideways offset and bit 2 for a vertical one, so 240, 212 gives
        // 3.
        int32_t areaX, areaY, flags;
    } cases[] = {
        {{800, 600, 1920, 1080}, 800, 600, 0, 0, 0},        // no bars
        {{1024, 768, 1680, 1050}, 1365, 768, 170, 0, 1},    // (mode width - 1024) / 2
        {{1024, 768, 1680, 1050}, 1366, 768, 171, 0, 1},
        {{800, 600, 1920, 1080}, 1280, 1024, 240, 212, 3},  // FS_X, FS_Y
        {{1280, 720, 1920, 1080}, 1024, 768, 0, 24, 2},     // a narrower buffer is not centred sideways
    };
    for (const Case& c : cases) {
        screens::ScreenLayout l = screens::fullScreenLayout(c.facts, c.width, c.height);
        EXPECT_EQ(l.backBufferWidth, c.width);
        EXPECT_EQ(l.backBufferHeight, c.height);
        EXPECT_EQ(l.gameAreaX, c.areaX) << c.width;
        EXPECT_EQ(l.gameAreaY, c.areaY) << c.width;
        EXPECT_EQ(screens::letterboxFlagsFor(l.gameAreaX, l.gameAreaY), c.flags) << c.width;
    }
}

// One side of the buffer grows to match the desktop's proportions, rounded to the nearest pixel:
// 600 * 1920 / 1080 = 1066.7 gives 1067, and half of the spare 267 puts the game at 133. On the
// portrait desktop the height grows instead, to 1422.
TEST(ScreenModePlan, MaximisedWidensTheBufferToTheDesktopShape) {
    struct Case {
        ScreenFacts facts;
        int32_t bufferW, bufferH, areaX, areaY;
        bool byHeight;
        // Desktop side over buffer side: the heights when byHeight is set, otherwise the widths.
        // The 1920.0 keeps the division from truncating to 1.
        double scale;
    } cases[] = {
        {{800, 600, 1920, 1080}, 1067, 600, 133, 0, false, 1920.0 / 1067},
        {{1280, 720, 1920, 1080}, 1280, 720, 0, 0, false, 1.5},
        {{1280, 768, 1920, 1080}, 1365, 768, 42, 0, false, 1920.0 / 1365},
        {{800, 600, 1080, 1920}, 800, 1422, 0, 411, true, 1920.0 / 1422},   // a portrait desktop
    };
    for (const Case& c : cases) {
        screens::ScreenLayout l = screens::maximisedLayout(c.facts);
        EXPECT_EQ(l.backBufferWidth, c.bufferW) << c.facts.screenWidth;
        EXPECT_EQ(l.backBufferHeight, c.bufferH) << c.facts.screenWidth;
        EXPECT_EQ(l.gameAreaX, c.areaX) << c.facts.screenWidth;
        EXPECT_EQ(l.gameAreaY, c.areaY) << c.facts.screenWidth;
        EXPECT_EQ(l.fitByHeight, c.byHeight) << c.facts.screenWidth;
        EXPECT_DOUBLE_EQ(screens::maximisedWindowScale(c.facts, l), c.scale) << c.facts.screenWidth;
    }
}

}  // namespace
