// The frame clock and loop state read by many units.
#pragma once

#include <cstdint>

namespace engine {

constexpr int32_t kFrameMs = 16;         // the nominal frame (60 Hz)
constexpr int32_t kMaxCatchUpFrames = 8; // longer frames are not caught up

struct FrameClock {
    int32_t frameStartTime = 0;
    int32_t frameCounter = 0;
    int32_t framesToSkip = 0;
    int32_t quitRequested = 0;
    int32_t exitStatus = 0;      // the process's status when the loop ends (see frame_loop.h)
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    double windowScale = 1.0;
};

// The number of extra 16 ms steps a frame of `elapsed` milliseconds stood for.
int32_t framesToSkipFor(int32_t elapsed);
// The start-up window scale: with windowSizeMode 0 a screen that does not fit
// the work area (with 64 pixels for the frame) is scaled down to fit.
double startWindowScale(int32_t windowSizeMode, int32_t screenHeight, int32_t workAreaHeight);

}  // namespace engine
