// "HEART_BMP": the heart drawn in place of "◆" when the game asks for it. Our
// own picture, generated: an anti-aliased white heart on black that fills the
// 64 x 64 square.
#pragma once

#include <array>
#include <cstdint>

namespace text {

constexpr int32_t kHeartSide = 64;

// The heart's first colour byte (white on black, so every byte is the same), rows top to bottom.
const std::array<uint8_t, kHeartSide * kHeartSide>& heartMark();
// Reads the heart at (x, y) in pixels; outside the square the nearest edge pixel.
uint8_t heartPixel(int32_t x, int32_t y);

}  // namespace text
