// Portable row kernels: plain C++ for any processor. Two channels travel in
// one 32-bit word (blue and red, green and alpha), 16 bits each, so every
// product and sum of the rule fits without crossing into its neighbour.
// One of the kernel sets behind kit/blend_kernels.h.
#include <cstring>

#include "kit/blend_kernels.h"

namespace kit {

namespace {

constexpr uint32_t kPairMask = 0x00FF00FFu;

// div255 on both 16-bit fields at once.
inline uint32_t div255Pair(uint32_t x) {
    uint32_t t = x + 0x00800080u;
    return ((t + ((t >> 8) & kPairMask)) >> 8) & kPairMask;
}

// Adds two pairs of channels, each sum saturating at 255.
inline uint32_t addPairSaturated(uint32_t a, uint32_t b) {
    uint32_t sum = a + b;                      // each field at most 510
    uint32_t over = sum & 0x01000100u;
    return (sum | (over - (over >> 8))) & kPairMask;
}

template <BlendMode Mode, bool Tinted, bool SourceAlpha>
void blendRowT(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    const uint32_t opacity = p.opacity;
    for (int32_t i = 0; i < n; ++i) {
        uint32_t s = src[i];
        if (!SourceAlpha) s |= 0xFF000000u;
        if (Tinted) s = preparedSource(s, p);
        if (Mode == BlendMode::None) {
            dst[i] = s;
            continue;
        }
        uint32_t a = SourceAlpha ? div255((s >> 24) * opacity) : opacity;
        uint32_t d = dst[i];
        uint32_t sLow = s & kPairMask, sHigh = (s >> 8) & kPairMask;
        uint32_t dLow = d & kPairMask, dHigh = (d >> 8) & kPairMask;
        if (Mode == BlendMode::Alpha) {
            if (a == 255) {
                dst[i] = s;
                continue;
            }
            if (a == 0) continue;
            uint32_t low = div255Pair(sLow * a + dLow * (255 - a));
            uint32_t high = div255Pair(sHigh * a + dHigh * (255 - a));
            dst[i] = low | (high << 8);
        } else {
            uint32_t low = addPairSaturated(dLow, div255Pair(sLow * a));
            uint32_t high = addPairSaturated(dHigh, div255Pair(sHigh * a));
            dst[i] = low | (high << 8);
        }
    }
}

template <BlendMode Mode, bool Tinted>
void pickAlpha(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    if (p.useSourceAlpha) blendRowT<Mode, Tinted, true>(dst, src, n, p);
    else blendRowT<Mode, Tinted, false>(dst, src, n, p);
}

template <BlendMode Mode>
void pickTint(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    if (p.tint != 0xFFFFFFFFu) pickAlpha<Mode, true>(dst, src, n, p);
    else pickAlpha<Mode, false>(dst, src, n, p);
}

void portableBlendRow(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p) {
    if (n <= 0) return;
    if (blendIsCopy(p)) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
    switch (p.mode) {
    case BlendMode::None: pickTint<BlendMode::None>(dst, src, n, p); break;
    case BlendMode::Alpha: pickTint<BlendMode::Alpha>(dst, src, n, p); break;
    case BlendMode::Add: pickTint<BlendMode::Add>(dst, src, n, p); break;
    }
}

constexpr BlendKernels kPortable{"portable", portableBlendRow};

}  // namespace

const BlendKernels& portableKernels() { return kPortable; }

const BlendKernels& activeKernels() {
    static const BlendKernels* chosen = [] {
        if (const BlendKernels* k = avx2Kernels()) return k;
        if (const BlendKernels* k = sse2Kernels()) return k;
        return &kPortable;
    }();
    return *chosen;
}

}  // namespace kit
