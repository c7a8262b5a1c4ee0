// Drawing through a grey mask ("rule" transitions) and the mask pictures it
// reads. A mask value m decides when its pixel goes: as the threshold rises
// from 0 to 255 the pixel fades out over `border` grey levels, dark values
// first (the exact rule is in mask_rule.h).
#pragma once

#include <cstdint>

#include "kit/image.h"
#include "kit/mask_kernels.h"

namespace kit {

struct Kit;

// Makes a mask picture from a CPU-side image: a palette image gives the grey
// of its palette entries, a 32-bit image (blue + green + red) / 3. -1 when
// the image is invalid.
int32_t kitMakeMask(Kit& kit, int32_t image);
int32_t kitMakeMaskFrom(Kit& kit, const Image& image);
void kitDeleteMask(Kit& kit, int32_t mask);
bool kitMaskSize(const Kit& kit, int32_t mask, int32_t& width, int32_t& height);
// Uses the given kernel set (tests and benchmarks compare them); null restores the default.
void kitUseMaskKernels(Kit& kit, const MaskKernels* kernels);

// Draws the picture at (x, y) through the mask laid over it at the same
// place, with the threshold (0..255) and the border width (1..255 grey
// levels) and the current opacity; only where picture and mask overlap.
// transparent: use the picture's alpha too. -1 when the picture or the mask
// is not valid, else 0.
int32_t kitDrawMasked(Kit& kit, int32_t x, int32_t y, int32_t drawable, int32_t mask, int32_t threshold,
                      int32_t border, bool transparent);

}  // namespace kit
