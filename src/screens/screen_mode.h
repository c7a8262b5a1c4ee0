// Switching between window, full screen and maximised window.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

enum ScreenModeValue : int32_t { kScreenWindow = 0, kScreenFull = 1, kScreenMaximised = 2 };

// Switches to the mode and stores it as CFG_SCR.
void switchScreenMode(Engine& engine, int32_t mode);
// Leaves the maximised window for the plain window.
void leaveMaximised(Engine& engine);

}  // namespace screens
