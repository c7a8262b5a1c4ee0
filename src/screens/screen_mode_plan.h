// The arithmetic of the screen modes: which resolution full screen takes, how
// large the back buffer is and where the game screen sits in it. Pure: the
// display-mode list and the desktop size come from the caller.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/display_mode.h"

namespace screens {

// The game screen and the desktop it is shown on.
struct ScreenFacts {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
};

// The back buffer and the game screen's place in it.
struct ScreenLayout {
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t gameAreaX = 0;
    int32_t gameAreaY = 0;
    bool fitByHeight = false;   // maximised: the window scale follows the desktop's height
};

struct FullScreenSize {
    bool found = false;
    int32_t width = 0;
    int32_t height = 0;
};

// The resolution for full screen: "FS_X" x "FS_Y" when set; 800 x 600 for an
// 800 x 600 game; for a 1024 x 768 game on a 1920 x 1080 desktop a listed
// 1366/1360/1280 x 768 mode (searched from the list's end); otherwise the
// 16:9-widened game size, exactly (32 bits, then 16), else the smallest
// larger listed mode. Not found when nothing in the list is large enough.
FullScreenSize chooseFullScreenSize(const ScreenFacts& facts, int32_t fixedWidth, int32_t fixedHeight,
                                    const std::vector<kit::DisplayMode>& modes);
// Full screen at the chosen resolution: the game screen centred where the buffer is larger.
ScreenLayout fullScreenLayout(const ScreenFacts& facts, int32_t width, int32_t height);
// The maximised window: the back buffer widened (or heightened) to the desktop's shape.
ScreenLayout maximisedLayout(const ScreenFacts& facts);
// Bit 0: bars left and right; bit 1: bars above and below.
int32_t letterboxFlagsFor(int32_t gameAreaX, int32_t gameAreaY);
// The window scale of the maximised window (desktop over back buffer).
double maximisedWindowScale(const ScreenFacts& facts, const ScreenLayout& layout);

}  // namespace screens
