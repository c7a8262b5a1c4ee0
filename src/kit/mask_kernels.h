// Row kernels of the masked draw and the CPU-side composites: one portable
// set and, on x86-64, SSE2 and AVX2 (chosen at run time), as for the blends.
// All sets give identical pixels: they implement the rules of mask_rule.h.
#pragma once

#include <cstdint>

#include "kit/mask_rule.h"

namespace kit {

struct MaskKernels {
    const char* name;
    // dst[i] = maskedPixel(dst[i], src[i], mask[i], p) for i < n.
    void (*maskedRow)(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int32_t n, const MaskParams& p);
    // dst[i] = compositePixel(dst[i], src[i]).
    void (*compositeRow)(uint32_t* dst, const uint32_t* src, int32_t n);
    // dst[i] = greyPixel(dst[i], src[i]).
    void (*greyRow)(uint32_t* dst, const uint32_t* src, int32_t n);
};

const MaskKernels& portableMaskKernels();
// nullptr when the processor (or the build) has no such set.
const MaskKernels* sse2MaskKernels();
const MaskKernels* avx2MaskKernels();
// The fastest set this processor runs, chosen once.
const MaskKernels& activeMaskKernels();

}  // namespace kit
