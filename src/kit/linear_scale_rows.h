// The two row steps of the smooth scaler, as one set per instruction set:
// across (a source row filtered to the target width, each pixel's bytes in
// 16-bit lanes) and down (two filtered rows weighted into a target row).
// The baseline set is SSE2; an AVX2 set is used when the processor has it.
#pragma once

#include <cstdint>

#include "kit/linear_scale.h"

namespace kit {

struct LinearRowKernels {
    // padded: the source row and its last pixel 4 times more; out: the
    // scaler's target width of filtered pixels.
    void (*across)(const LinearScaler& s, const uint32_t* padded, uint64_t* out);
    // out = (upper * (256 - w) + lower * w) >> 8, per channel.
    void (*down)(const uint64_t* upper, const uint64_t* lower, uint32_t w, uint32_t* out, int32_t width);
};

// The SSE2 set every x86-64 processor runs.
const LinearRowKernels& baselineLinearRows();
// Null when the processor has no AVX2.
const LinearRowKernels* avx2LinearRows();

}  // namespace kit
