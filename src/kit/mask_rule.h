// The pixel rules of the masked draw and of the CPU-side composites. Every
// kernel set (mask_kernels_*.cpp) computes exactly these integer steps, in
// 16-bit lanes where it can, so all of them give the same pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kit/blend_rule.h"

namespace kit {

// A draw through an 8-bit grey mask. The threshold t (0..255) is stretched
// over -border..255 so that t = 0 shows every pixel wholly and t = 255 hides
// every pixel: a pixel with mask value m fades out while the stretched
// threshold moves from m - border up to m. Dark mask values go first.
struct MaskParams {
    int32_t shift = 0;            // the stretched threshold, -border..255
    int32_t border = 1;           // width of the soft edge in grey levels, 1..255
    uint32_t scale = 65280;       // ceil(255 * 256 / border): coverage = (d * scale) >> 8, exact in 16 bits
    uint32_t opacity = 255;       // 0..255
    bool useSourceAlpha = false;  // false: the source counts as opaque ("transparency off")
};

constexpr int32_t kMaxMaskBorder = 255;   // a border wider than the grey range changes nothing more

constexpr MaskParams maskParams(int32_t threshold, int32_t border, int32_t opacity, bool useSourceAlpha) {
    MaskParams p;
    p.border = std::clamp(border, 1, kMaxMaskBorder);
    int32_t t = std::clamp(threshold, 0, 255);
    p.shift = t * (255 + p.border) / 255 - p.border;
    p.scale = static_cast<uint32_t>((255 * 256 + p.border - 1) / p.border);
    p.opacity = static_cast<uint32_t>(std::clamp(opacity, 0, 255));
    p.useSourceAlpha = useSourceAlpha;
    return p;
}

// How much of the source a mask value lets through, 0..255.
constexpr uint32_t maskCoverage(uint32_t mask, const MaskParams& p) {
    int32_t d = std::clamp(static_cast<int32_t>(mask) - p.shift, 0, p.border);
    return (static_cast<uint32_t>(d) * p.scale) >> 8;
}

constexpr uint32_t maskedPixel(uint32_t dst, uint32_t src, uint32_t mask, const MaskParams& p) {
    uint32_t base = p.useSourceAlpha ? div255(channelOf(src, 24) * p.opacity) : p.opacity;
    uint32_t a = div255(maskCoverage(mask, p) * base);
    if (!p.useSourceAlpha) src |= 0xFF000000u;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= div255(channelOf(src, shift) * a + channelOf(dst, shift) * (255 - a)) << shift;
    return out;
}

// The engine's CPU-side alpha composite: for blue, green and red
// D = ((255 - a) * D + S * a) >> 8 (a shift, so an opaque source comes out
// one level darker); the destination keeps its alpha byte.
constexpr uint32_t compositePixel(uint32_t dst, uint32_t src) {
    uint32_t a = channelOf(src, 24);
    uint32_t out = dst & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((255 - a) * channelOf(dst, shift) + channelOf(src, shift) * a) >> 8) << shift;
    return out;
}

// Grey copy: blue, green and red become (blue + green + red) / 3 of the
// source; the destination keeps its alpha byte.
constexpr uint32_t greyPixel(uint32_t dst, uint32_t src) {
    uint32_t g = (channelOf(src, 0) + channelOf(src, 8) + channelOf(src, 16)) / 3;
    return (dst & 0xFF000000u) | (g << 16) | (g << 8) | g;
}

}  // namespace kit
