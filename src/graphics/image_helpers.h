// CPU-side image helpers of the picture units: copies, the software alpha
// composite used for zoom canvases and composed images, rectangles.
#pragma once

#include <cstdint>

#include "kit/image.h"

namespace graphics {

// A new 32-bit image without alpha holding a copy of the image; -1 when invalid.
int32_t duplicateImage(kit::ImageTable& images, int32_t image);
// Copies the whole source onto the destination at (x, y), alpha included, clipped.
void copyImageAt(kit::ImageTable& images, int32_t destination, int32_t x, int32_t y, int32_t source);
// D = ((255 - a) * D + S * a) >> 8 for blue, green and red, clipped; the
// destination's alpha stays. 1 when either image is invalid, else 0.
int32_t alphaComposite(kit::ImageTable& images, int32_t destination, int32_t x, int32_t y, int32_t source);
// The same for the rectangle (sx, sy, width, height) of the source placed at
// (dx, dy); a rectangle that runs past either image is cut to it.
int32_t alphaCompositeRect(kit::ImageTable& images, int32_t destination, int32_t dx, int32_t dy, int32_t source,
                           int32_t sx, int32_t sy, int32_t width, int32_t height);
// Grey copy, clipped like alphaComposite: with flag 0 blue, green and red of
// the destination become (blue + green + red) / 3 of the source; the
// destination's alpha stays. A non-zero flag writes nothing. 1 when either
// image is invalid, else 0.
int32_t greyCopy(kit::ImageTable& images, int32_t destination, int32_t x, int32_t y, int32_t source, int32_t flag);
// Writes the value into every pixel of the rectangle, or of its one-pixel
// border; corners in any order, clipped to the image.
void fillRectangle(kit::ImageTable& images, int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   uint32_t value);
void frameRectangle(kit::ImageTable& images, int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    uint32_t value);

}  // namespace graphics
