// State of the message window and the quick buttons that other units read.
#pragma once

#include <array>
#include <cstdint>

namespace text {

constexpr int32_t kDefaultTextSpeed = 180;   // without a speed slider
constexpr int32_t kInstantTextSpeed = 255;

struct MessageWindowState {
    int32_t textTyping = 0;      // non-zero while text is still being typed out
    int32_t autoCountdown = 0;   // frames left before auto mode advances
    int32_t textSpeed = kDefaultTextSpeed;
    std::array<uint32_t, 8> colours{};   // working copies of the text colours
};

struct QuickButtonState {
    bool skipMode = false;
    bool autoMode = false;
    bool skipWhileCtrl = false;  // skip mode was turned on by holding Ctrl
};

}  // namespace text
