#include "graphics/image_helpers.h"

#include <algorithm>

namespace graphics {

namespace {

// The overlap of a w x h source placed at (x, y) with the destination, as
// source and destination starting points and a size; false when empty.
struct Overlap {
    int32_t sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
};

bool overlap(const kit::Image& d, int32_t x, int32_t y, const kit::Image& s, Overlap& o) {
    int64_t dx = x, dy = y, sx = 0, sy = 0, w = s.width, h = s.height;
    if (dx < 0) { sx = -dx; w += dx; dx = 0; }
    if (dy < 0) { sy = -dy; h += dy; dy = 0; }
    w = std::min<int64_t>(w, d.width - dx);
    h = std::min<int64_t>(h, d.height - dy);
    if (w <= 0 || h <= 0) return false;
    o = {int32_t(sx), int32_t(sy), int32_t(dx), int32_t(dy), int32_t(w), int32_t(h)};
    return true;
}

bool isPixelImage(const kit::Image* image) { return image && !image->palette; }

}  // namespace

int32_t duplicateImage(kit::ImageTable& images, int32_t image) {
    const kit::Image* src = kit::imageAt(images, image);
    if (!isPixelImage(src)) return kit::kNoHandle;
    kit::Image copy = *src;
    copy.hasAlpha = false;
    return kit::adoptImage(images, std::move(copy));
}

void copyImageAt(kit::ImageTable& images, int32_t destination, int32_t x, int32_t y, int32_t source) {
    kit::Image* d = kit::imageAt(images, destination);
    const kit::Image* s = kit::imageAt(images, source);
    Overlap o;
    if (!isPixelImage(d) || !isPixelImage(s) || d == s || !overlap(*d, x, y, *s, o)) return;
    for (int32_t row = 0; row < o.h; ++row)
        std::copy_n(s->row(o.sy + row) + o.sx, o.w, d->row(o.dy + row) + o.dx);
}

int32_t alphaComposite(kit::ImageTable& images, int32_t destination, int32_t x, int32_t y, int32_t source) {
    kit::Image* d = kit::imageAt(images, destination);
    const kit::Image* s = kit::imageAt(images, source);
    if (!isPixelImage(d) || !isPixelImage(s) || d == s) return 1;
    Overlap o;
    if (!overlap(*d, x, y, *s, o)) return 0;
    for (int32_t row = 0; row < o.h; ++row) {
        const uint32_t* in = s->row(o.sy + row) + o.sx;
        uint32_t* out = d->row(o.dy + row) + o.dx;
        for (int32_t i = 0; i < o.w; ++i) {
            uint32_t a = in[i] >> 24, p = out[i], q = in[i];
            uint32_t result = p & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t c = (((255 - a) * ((p >> shift) & 0xFF) + ((q >> shift) & 0xFF) * a) >> 8) & 0xFF;
                result |= c << shift;
            }
            out[i] = result;
        }
    }
    return 0;
}

void fillRectangle(kit::ImageTable& images, int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   uint32_t value) {
    kit::Image* d = kit::imageAt(images, image);
    if (!isPixelImage(d)) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    kit::fillBox(*d, x1, y1, x2, y2, value);
}

void frameRectangle(kit::ImageTable& images, int32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    uint32_t value) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    fillRectangle(images, image, x1, y1, x2, y1 + 1, value);
    fillRectangle(images, image, x1, y2 - 1, x2, y2, value);
    fillRectangle(images, image, x1, y1, x1 + 1, y2, value);
    fillRectangle(images, image, x2 - 1, y1, x2, y2, value);
}

}  // namespace graphics
