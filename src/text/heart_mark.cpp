#include "text/heart_mark.h"

#include <algorithm>

namespace text {

namespace {

constexpr int32_t kSubSamples = 4;   // per axis: 16 samples give 17 shades at the edge

// The heart curve (x² + y² − 1)³ − x²y³ ≤ 0 spans x in ±1.14 and y from −1 to 1.24;
// the square shows 2.36 units each way around its middle, a pixel of black all round.
constexpr bool insideHeart(double x, double y) {
    double r = x * x + y * y - 1.0;
    return r * r * r - x * x * y * y * y <= 0.0;
}

constexpr std::array<uint8_t, kHeartSide * kHeartSide> drawHeart() {
    std::array<uint8_t, kHeartSide * kHeartSide> out{};
    constexpr double span = 2.36;
    constexpr double middleY = 0.12;
    for (int32_t py = 0; py < kHeartSide; ++py) {
        for (int32_t px = 0; px < kHeartSide; ++px) {
            int32_t hits = 0;
            for (int32_t sy = 0; sy < kSubSamples; ++sy) {
                for (int32_t sx = 0; sx < kSubSamples; ++sx) {
                    double x = (px + (sx + 0.5) / kSubSamples) / kHeartSide * span - span / 2;
                    double y = middleY + span / 2 - (py + (sy + 0.5) / kSubSamples) / kHeartSide * span;
                    hits += insideHeart(x, y) ? 1 : 0;
                }
            }
            out[size_t(py * kHeartSide + px)] = uint8_t(hits * 255 / (kSubSamples * kSubSamples));
        }
    }
    return out;
}

constexpr std::array<uint8_t, kHeartSide * kHeartSide> kHeart = drawHeart();

}  // namespace

const std::array<uint8_t, kHeartSide * kHeartSide>& heartMark() { return kHeart; }

uint8_t heartPixel(int32_t x, int32_t y) {
    x = std::clamp(x, 0, kHeartSide - 1);
    y = std::clamp(y, 0, kHeartSide - 1);
    return kHeart[size_t(y * kHeartSide + x)];
}

}  // namespace text
