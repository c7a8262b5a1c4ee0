// Row kernels: the hot loops of the renderer. One portable set and, on
// x86-64, SSE2 (every such processor has it) and AVX2 (chosen at run time).
// All sets give identical pixels: they implement the rule of blend_rule.h.
#pragma once

#include <cstdint>

#include "kit/blend_rule.h"

namespace kit {

struct BlendKernels {
    const char* name;
    // dst[i] = blendPixel(dst[i], src[i], p) for i < n.
    void (*blendRow)(uint32_t* dst, const uint32_t* src, int32_t n, const BlendParams& p);
};

const BlendKernels& portableKernels();
// nullptr when the processor (or the build) has no such set.
const BlendKernels* sse2Kernels();
const BlendKernels* avx2Kernels();
// The fastest set this processor runs, chosen once.
const BlendKernels& activeKernels();

// True when the row blend reduces to a plain copy of the source.
inline bool blendIsCopy(const BlendParams& p) {
    if (p.tint != 0xFFFFFFFFu) return false;
    if (p.mode == BlendMode::None) return p.useSourceAlpha || p.sourceOpaque;
    return p.mode == BlendMode::Alpha && p.sourceOpaque && p.opacity == 255;
}

}  // namespace kit
