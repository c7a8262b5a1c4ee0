/*
 * Copies, blends, greys and fills 32-bit images that are reached by handle in an image table.
 * Handles become pointers through kit::imageAt, and null or palette images are turned away before
 * a pixel is touched. Functions with two images cut the area to what both of them cover, then work
 * row by row, either with a plain copy or with the row kernels of activeMaskKernels. Nothing is
 * kept between calls.
 */
#include "graphics/image_helpers.h"

#include <algorithm>

#include "kit/mask_kernels.h"

namespace graphics {

namespace {

// The overlap of a w x h source placed at (x, y) with the destination, as
// source and destination starting points and a size; false when empty.
struct Overlap {
    int32_t sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
};

// Works in 64 bits so that negating or adding extreme positions cannot overflow. With x = -3, a
// source 10 wide and a destination 5 wide, sx becomes 3, w drops to 7 and is then cut to 5. On
// false, o is left untouched.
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

// The copy is complete before adoptImage changes the table, so src is not used afterwards. Only
// the hasAlpha flag is cleared; the pixel values stay as they are.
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
    // An image is not copied onto itself, because std::copy_n does not allow a destination that
    // starts inside its source range.
    if (!isPixelImage(d) || !isPixelImage(s) || d == s || !overlap(*d, x, y, *s, o)) return;
    for (int32_t row = 0; row < o.h; ++row)
        std::copy_n(s->row(o.sy + row) + o.sx, o.w, d->row(o.dy + row) + o.dx);
}

int32_t alphaComposite(kit::ImageTable& images, int32_t destination, int32_t x, int32_t y, int32_t source) {
    kit::Image* d = kit::imageAt(images, destination);
    const kit::Image* s = kit::imageAt(images, source);
    // The same image on both sides counts as invalid, whereas a source lying wholly outside the
    // destination is a success that draws nothing.
    if (!isPixelImage(d) || !isPixelImage(s) || d == s) return 1;
    Overlap o;
    if (!overlap(*d, x, y, *s, o)) return 0;
    const kit::MaskKernels& k = kit::activeMaskKernels();
    for (int32_t row = 0; row < o.h; ++row) k.compositeRow(d->row(o.dy + row) + o.dx, s->row(o.sy + row) + o.sx, o.w);
    return 0;
}

int32_t alphaCompositeRect(kit::ImageTable& images, int32_t destination, int32_t dx, int32_t dy, int32_t source,
                           int32_t sx, int32_t sy, int32_t width, int32_t height) {
    kit::Image* d = kit::imageAt(images, destination);
    const kit::Image* s = kit::imageAt(images, source);
    if (!isPixelImage(d) || !isPixelImage(s) || d == s) return 1;
    // The callers give rectangles that fit; a rectangle that does not is cut to both images rather than read past them.
    int64_t x0 = sx, y0 = sy, tx = dx, ty = dy, w = width, h = height;
    // Both starting points move together, so each source pixel keeps its place: sx = -4, dx = 10,
    // width = 20 becomes x0 = 0, tx = 14, w = 16. The later cuts for a negative target only raise
    // x0 and y0, so they cannot undo this one.
    if (x0 < 0) { tx -= x0; w += x0; x0 = 0; }
    if (y0 < 0) { ty -= y0; h += y0; y0 = 0; }
    if (tx < 0) { x0 -= tx; w += tx; tx = 0; }
    if (ty < 0) { y0 -= ty; h += ty; ty = 0; }
    w = std::min({w, int64_t(s->width) - x0, int64_t(d->width) - tx});
    h = std::min({h, int64_t(s->height) - y0, int64_t(d->height) - ty});
    // Also catches a start beyond the right or bottom edge, where the minimum above turned
    // negative.
    if (w <= 0 || h <= 0) return 0;
    const kit::MaskKernels& k = kit::activeMaskKernels();
    for (int64_t row = 0; row < h; ++row)
        k.compositeRow(d->row(int32_t(ty + row)) + tx, s->row(int32_t(y0 + row)) + x0, int32_t(w));
    return 0;
}

int32_t greyCopy(kit::ImageTable& images, int32_t destination, int32_t x, int32_t y, int32_t source, int32_t flag) {
    kit::Image* d = kit::imageAt(images, destination);
    const kit::Image* s = kit::imageAt(images, source);
    if (!isPixelImage(d) || !isPixelImage(s) || d == s) return 1;
    Overlap o;
    // The flag is tested after the images, so a bad handle gives 1 whatever the flag is.
    if (flag != 0 || !overlap(*d, x, y, *s, o)) return 0;
    const kit::MaskKernels& k = kit::activeMaskKernels();
    for (int32_t row = 0; row < o.h; ++row) k.greyRow(d->row(o.dy + row) + o.dx, s->row(o.sy + row) + o.sx, o.w);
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
    // Sorted here as well, because the strips below are measured inwards from the larger corner.
    // The far edges are exclusive: x1 = 2 and x2 = 10 give a left strip from 2 to 3 and a right
    // strip from 9 to 10.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    fillRectangle(images, image, x1, y1, x2, y1 + 1, value);
    fillRectangle(images, image, x1, y2 - 1, x2, y2, value);
    fillRectangle(images, image, x1, y1, x1 + 1, y2, value);
    fillRectangle(images, image, x2 - 1, y1, x2, y2, value);
}

}  // namespace graphics
