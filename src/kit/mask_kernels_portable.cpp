// Portable mask and composite kernels: plain C++ following mask_rule.h.
// One of the kernel sets behind kit/mask_kernels.h.
#include "kit/mask_kernels.h"

namespace kit {

namespace {

// Calls the per-pixel rule directly, the same one the vector sets use for the pixels left at a
// row's end.
void portableMaskedRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int32_t n, const MaskParams& p) {
    for (int32_t i = 0; i < n; ++i) dst[i] = maskedPixel(dst[i], src[i], mask[i], p);
}

void portableCompositeRow(uint32_t* dst, const uint32_t* src, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = compositePixel(dst[i], src[i]);
}

void portableGreyRow(uint32_t* dst, const uint32_t* src, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = greyPixel(dst[i], src[i]);
}

// Filled by position; the last two functions have the same type, so a swap would compile.
constexpr MaskKernels kPortable{"portable", portableMaskedRow, portableCompositeRow, portableGreyRow};

}  // namespace

const MaskKernels& portableMaskKernels() { return kPortable; }

const MaskKernels& activeMaskKernels() {
    // The static is initialised once, even with several threads calling. Order decides: the first
    // set that is not null wins, widest first.
    static const MaskKernels* chosen = [] {
        if (const MaskKernels* k = avx2MaskKernels()) return k;
        if (const MaskKernels* k = sse2MaskKernels()) return k;
        return &kPortable;
    }();
    return *chosen;
}

}  // namespace kit
