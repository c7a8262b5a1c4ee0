// The one pixel rule of the renderer. Every draw ends in a row blend that
// follows these functions exactly; the SIMD kernels compute the same integer
// steps in 16-bit lanes, so every path gives the same pixels.
#pragma once

#include <cstdint>

namespace kit {

enum class BlendMode : uint8_t {
    None,    // the source replaces the target (tint still applies)
    Alpha,   // target moves towards the source by alpha x opacity
    Add,     // source times alpha x opacity is added, saturating at 255
};

// What one row blend needs besides the pixels.
struct BlendParams {
    BlendMode mode = BlendMode::Alpha;
    uint32_t opacity = 255;        // 0..255
    uint32_t tint = 0xFFFFFFFFu;   // multiplier per channel (alpha byte always 255); all ones = none
    bool useSourceAlpha = true;    // false: the source counts as opaque ("transparency off")
    bool sourceOpaque = false;     // every source alpha byte is already 255 (lets a blend become a copy)
};

// Rounds x / 255 to the nearest integer for 0 <= x <= 65535 - 128 - 255.
constexpr uint32_t div255(uint32_t x) {
    uint32_t t = x + 128;
    return (t + (t >> 8)) >> 8;
}

constexpr uint32_t channelOf(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// The source pixel as the blend sees it: tinted, and opaque when transparency is off.
constexpr uint32_t preparedSource(uint32_t src, const BlendParams& p) {
    if (!p.useSourceAlpha) src |= 0xFF000000u;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= div255(channelOf(src, shift) * channelOf(p.tint, shift)) << shift;
    return out;
}

// The effective coverage of one source pixel, 0..255.
constexpr uint32_t coverageOf(uint32_t preparedSrc, const BlendParams& p) {
    return p.useSourceAlpha ? div255(channelOf(preparedSrc, 24) * p.opacity) : p.opacity;
}

constexpr uint32_t blendPixel(uint32_t dst, uint32_t src, const BlendParams& p) {
    uint32_t s = preparedSource(src, p);
    if (p.mode == BlendMode::None) return s;
    uint32_t a = coverageOf(s, p);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sc = channelOf(s, shift), dc = channelOf(dst, shift);
        uint32_t c = p.mode == BlendMode::Alpha ? div255(sc * a + dc * (255 - a)) : dc + div255(sc * a);
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

}  // namespace kit
