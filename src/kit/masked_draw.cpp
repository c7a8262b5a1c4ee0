/*
 * Turns CPU-side images into grey planes kept in handle-indexed slots, and draws drawables through
 * them. kitDrawMasked checks its handles and gathers the whole draw into a DrawCommand, which is
 * recorded when no drawable is the target and carried out at once otherwise. executeMaskedDraw
 * looks the handles up again, clips the overlap and passes it row by row to the command's kernel
 * set. Commands hold handles, not pixels, so a mask has to stay in its slot until the recorded
 * draws are flushed.
 */
#include "kit/masked_draw.h"

#include <algorithm>
#include <utility>

#include "kit/frame_commands.h"
#include "kit/kit.h"
#include "kit/render.h"

namespace kit {

namespace {

bool sizeOk(int32_t width, int32_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// The handle is the slot index. The pointer points into the slots vector, so it is stale once
// storeMask adds a slot.
const MaskPlane* maskAt(const MaskTable& table, int32_t handle) {
    if (handle < 0 || handle >= static_cast<int32_t>(table.slots.size()) || !table.used[handle]) return nullptr;
    return &table.slots[handle];
}

// Takes the lowest free slot: used = {1, 0, 1} gives handle 1. A deleted mask's handle can
// therefore name a newer mask later, and only the version tells the two apart.
int32_t storeMask(MaskTable& table, MaskPlane&& plane) {
    size_t index = 0;
    while (index < table.used.size() && table.used[index]) ++index;
    // Both vectors grow together, because maskAt checks the handle against slots and then indexes
    // used.
    if (index == table.used.size()) {
        table.slots.emplace_back();
        table.used.push_back(0);
    }
    table.slots[index] = std::move(plane);
    table.used[index] = 1;
    return static_cast<int32_t>(index);
}

uint8_t greyOf(uint32_t pixel) { return static_cast<uint8_t>((pixelBlue(pixel) + pixelGreen(pixel) + pixelRed(pixel)) / 3); }

}  // namespace

// The plane is stored last, after the pixel or index count has been checked, so a refused image
// takes no slot.
int32_t kitMakeMaskFrom(Kit& kit, const Image& image) {
    if (!sizeOk(image.width, image.height)) return kNoHandle;
    size_t count = static_cast<size_t>(image.width) * image.height;
    MaskPlane plane;
    plane.width = image.width;
    plane.height = image.height;
    plane.version = freshVersion(kit.renderer.drawables);
    plane.values.resize(count);
    if (image.palette) {
        if (image.indices.size() != count) return kNoHandle;
        for (size_t i = 0; i < count; ++i) plane.values[i] = greyOf(image.colors[image.indices[i]]);
    } else {
        if (image.pixels.size() != count) return kNoHandle;
        for (size_t i = 0; i < count; ++i) plane.values[i] = greyOf(image.pixels[i]);
    }
    return storeMask(kit.renderer.masks, std::move(plane));
}

int32_t kitMakeMask(Kit& kit, int32_t image) {
    const Image* img = imageAt(kit.images, image);
    return img ? kitMakeMaskFrom(kit, *img) : kNoHandle;
}

void kitDeleteMask(Kit& kit, int32_t mask) {
    MaskTable& table = kit.renderer.masks;
    if (!maskAt(table, mask)) return;
    kitFlushDraws(kit);   // a recorded draw may still read it
    // Only the grey levels are released. The slot stays in the table, so the handles of later
    // masks keep their meaning.
    table.slots[mask] = MaskPlane{};
    table.used[mask] = 0;
}

bool kitMaskSize(const Kit& kit, int32_t mask, int32_t& width, int32_t& height) {
    const MaskPlane* plane = maskAt(kit.renderer.masks, mask);
    if (!plane) return false;
    width = plane->width;
    height = plane->height;
    return true;
}

// Keeps the pointer itself, and each command copies it when it is made: the set must outlive the
// draws recorded with it, and a change reaches later draws only.
void kitUseMaskKernels(Kit& kit, const MaskKernels* kernels) { kit.renderer.maskKernels = kernels; }

// The box before clipping to a target. Right and bottom are summed in 64 bits and capped: x =
// 2147483600 with width 100 ends at 2147483647 instead of wrapping to a negative edge.
PixelBox maskedDrawBounds(const Kit& kit, const DrawCommand& c) {
    const Drawable* src = drawableAt(kit.renderer.drawables, c.source);
    const MaskPlane* plane = maskAt(kit.renderer.masks, c.mask);
    if (!src || !plane) return {};
    auto wide = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    return {c.x, c.y, wide(int64_t(c.x) + std::min(src->width, plane->width)),
            wide(int64_t(c.y) + std::min(src->height, plane->height))};
}

void executeMaskedDraw(Kit& kit, const DrawCommand& c, const Surface& dst) {
    // as_const picks the read-only look-up; the mutable one would carry out the recorded draws
    // first.
    const Drawable* src = drawableAt(std::as_const(kit.renderer.drawables), c.source);
    const MaskPlane* plane = maskAt(kit.renderer.masks, c.mask);
    if (!src || !plane) return;
    // The overlap of picture and mask, placed at (x, y), clipped to the target.
    int64_t w = std::min(src->width, plane->width), h = std::min(src->height, plane->height);
    // With x = -5, an overlap 20 wide and a target from 0 to 640, x1 is 0 and x2 is 15: 15 pixels
    // are drawn, starting at source column 5.
    int64_t x1 = std::max<int64_t>(c.x, dst.x1), y1 = std::max<int64_t>(c.y, dst.y1);
    int64_t x2 = std::min<int64_t>(int64_t(c.x) + w, dst.x2), y2 = std::min<int64_t>(int64_t(c.y) + h, dst.y2);
    if (x1 >= x2 || y1 >= y2) return;
    // Worked out once for all rows. Threshold 128 with border 64 gives shift 96: mask values up to
    // 96 are hidden, values from 160 show wholly.
    MaskParams p = maskParams(c.threshold, c.border, c.opacity, c.transparent);
    int32_t n = static_cast<int32_t>(x2 - x1);
    for (int64_t row = y1; row < y2; ++row) {
        // Picture and mask share their top left corner, so one offset serves both, but each has
        // its own row length.
        int64_t sy = row - c.y, sx = x1 - c.x;
        c.maskKernels->maskedRow(dst.pixels + row * dst.width + x1, src->pixels.data() + sy * src->width + sx,
                                 plane->values.data() + sy * plane->width + sx, n, p);
    }
}

int32_t kitDrawMasked(Kit& kit, int32_t x, int32_t y, int32_t drawable, int32_t mask, int32_t threshold,
                      int32_t border, bool transparent) {
    const Drawable* src = drawableAt(std::as_const(kit.renderer.drawables), drawable);
    const MaskPlane* plane = maskAt(kit.renderer.masks, mask);
    // A drawable cannot be drawn into itself; that gives -1 too.
    if (!src || !plane || drawable == kit.renderer.state.target) return -1;
    DrawCommand c;
    c.op = DrawOp::Masked;
    c.x = x;
    c.y = y;
    c.threshold = threshold;
    c.border = border;
    // Opacity, versions and kernels are fixed here, so changing the kit's state later does not
    // alter a recorded draw.
    c.opacity = kit.renderer.state.opacity;
    c.transparent = transparent;
    c.source = drawable;
    c.sourceVersion = src->version;
    c.mask = mask;
    c.maskVersion = plane->version;
    c.maskKernels = kit.renderer.maskKernels ? kit.renderer.maskKernels : &activeMaskKernels();
    int32_t target = kit.renderer.state.target;
    if (target == kNoHandle) {
        recordDraw(kit, c);
        return 0;
    }
    // Into a drawable: now (the mutable look-up carries out the recorded draws first).
    if (Drawable* d = drawableAt(kit.renderer.drawables, target)) executeMaskedDraw(kit, c, wholeSurface(d->pixels.data(), d->width, d->height));
    return 0;
}

}  // namespace kit
