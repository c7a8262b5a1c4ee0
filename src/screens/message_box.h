// The message box of the start-up: the message in white lines on a grey box
// in the middle of the cleared game screen, then the kit's message box, which
// waits for the player (a dialog in a window; standard error when headless).
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

constexpr int32_t kMessageBoxLines = 5;   // lines past the fifth are not drawn in the box

void showMessageBox(Engine& engine, const std::string& text);

}  // namespace screens
