// The input that a backend gathers between frames and the engine reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

constexpr int kKeyCount = 256;   // key states are indexed by DirectInput scan code

struct InputState {
    int32_t mouseX = 0;        // window client pixels, already divided by the window scale
    int32_t mouseY = 0;
    int32_t buttons = 0;       // bit 0 left, bit 1 right, bit 2 middle
    int32_t wheel = 0;         // notches not yet taken; positive = away from the player
    std::array<uint8_t, kKeyCount> keys{};
    std::vector<std::string> droppedFiles;   // UTF-8 paths, oldest first
    std::string typedText;                    // UTF-8 text typed since the last take
    bool active = true;        // the window has the input focus
    bool closeRequested = false;
};

}  // namespace kit
