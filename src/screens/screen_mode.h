// Switching between window, full screen and maximised window.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

enum ScreenModeValue : int32_t { kScreenWindow = 0, kScreenFull = 1, kScreenMaximised = 2 };

// Switches to the mode and stores it as CFG_SCR: 0 when the mode was set (or
// already was), 1 when it could not be (a failed full screen leaves a window).
int32_t switchScreenMode(Engine& engine, int32_t mode);
// Leaves the maximised window for the plain window.
void leaveMaximised(Engine& engine);
// The setting for pixel-art games: "SHARP_SCALING" = 1 in the game's key shows
// the game at whole-number factors with sharp pixels; otherwise it is scaled smoothly.
void applyScaleFilter(Engine& engine);

}  // namespace screens
