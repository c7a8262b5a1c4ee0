/*
 * Each draw call checks its picture, copies the current blend state into a DrawCommand and hands
 * it to submit, which records it for the back buffer or carries it out at once into a drawable
 * target. executeDraw later turns a command into pixels: the routine for its kind clips to the
 * Surface's box and mostly works row by row through the command's blend kernels. drawBounds and
 * coversScreen judge what a command can touch without drawing it. The scratch vectors in
 * kit.renderer are shared between draws, so their contents last for one draw at most. Waiting
 * draws must be flushed before the back buffer is read or a drawable they use is changed.
 */
#include "kit/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/frame_commands.h"
#include "kit/kit.h"

namespace kit {

namespace {

// commandFor keeps the address of this set in the command, so a set given to kitUseKernels has to
// outlive the draws recorded with it, and changing the set leaves those draws on the old one.
const BlendKernels& kernelsOf(Kit& kit) {
    return kit.renderer.kernels ? *kit.renderer.kernels : activeKernels();
}

// Looks a picture up without changing its version (reading is not changing).
const Drawable* lookAt(const Kit& kit, int32_t drawable) { return drawableAt(kit.renderer.drawables, drawable); }

BlendParams paramsFor(const DrawCommand& c, bool sourceOpaque) {
    BlendParams p;
    p.mode = c.mode;
    // The cast relies on kitSetDrawBlendMode having clamped the opacity to 0..255.
    p.opacity = static_cast<uint32_t>(c.opacity);
    p.tint = c.tint;
    p.useSourceAlpha = c.transparent;
    p.sourceOpaque = sourceOpaque;
    return p;
}

// Nothing changes when a blend has no coverage.
bool drawsNothing(const BlendParams& p) { return p.mode != BlendMode::None && p.opacity == 0; }

// The source picture, refusing a picture drawn into itself.
const Drawable* sourceOf(Kit& kit, int32_t drawable) {
    const Drawable* d = lookAt(kit, drawable);
    if (!d) return nullptr;
    // Drawing would overwrite the pixels it is still reading. The draw calls turn the null into
    // -1.
    if (kit.renderer.state.target != kNoHandle && drawable == kit.renderer.state.target) return nullptr;
    return d;
}

// A draw of op with the current draw state, reading the picture as it is now.
DrawCommand commandFor(Kit& kit, DrawOp op, bool transparent, const Drawable* source, int32_t drawable) {
    // The state is copied by value, so a later change of mode, opacity or tint does not reach
    // draws that are already recorded.
    const DrawState& s = kit.renderer.state;
    DrawCommand c;
    c.op = op;
    c.mode = s.mode;
    c.opacity = s.opacity;
    c.tint = s.tint;
    c.transparent = transparent;
    c.kernels = &kernelsOf(kit);
    // A filled box comes without a picture and leaves the source fields at their defaults.
    if (source) {
        c.source = drawable;
        c.sourceVersion = source->version;
    }
    return c;
}

// Clips the span [start, start + length) to [low, high); false when nothing is left.
bool clipSpan(int64_t& start, int64_t& length, int64_t& skipped, int64_t low, int64_t high) {
    // For example start -5, length 20 and limits 0..10 give skipped 5, start 0 and length 15, then
    // length 10 from the upper limit. A span wholly outside, or one with no positive length, ends
    // at zero or less and returns false. The 64-bit values keep sums of 32-bit positions from
    // overflowing.
    skipped = 0;
    if (start < low) {
        skipped = low - start;
        length -= skipped;
        start = low;
    }
    if (start + length > high) length = high - start;
    return length > 0;
}

// The row grows and is never shrunk here, so it may be longer than n and hold pixels of an earlier
// draw; callers write the part they use before reading it.
std::vector<uint32_t>& scratchRow(Kit& kit, size_t n) {
    auto& row = kit.renderer.row;
    if (row.size() < n) row.resize(n);
    return row;
}

void drawPart(Kit& kit, const DrawCommand& c, Surface dst) {
    const Drawable* src = lookAt(kit, c.source);
    if (!src) return;
    // Whether the picture is opaque is read when the draw is carried out, not when it was
    // recorded.
    BlendParams p = paramsFor(c, src->opaque);
    if (drawsNothing(p)) return;
    // Clip the source rectangle to the picture, then the destination to the target.
    int64_t x0 = c.x, y0 = c.y, sx0 = c.sx, sy0 = c.sy, ww = c.w, hh = c.h, skip = 0;
    // Whatever one side loses at its left or top moves the other side by as much, so pixels stay
    // paired. With a picture 16 wide, sx -4, w 10 and x 100, the first clip skips 4 and leaves 6
    // columns at x 104; a target box starting at 106 then skips 2 more, leaving 4 columns read
    // from source column 2.
    if (!clipSpan(sx0, ww, skip, 0, src->width)) return;
    x0 += skip;
    if (!clipSpan(sy0, hh, skip, 0, src->height)) return;
    y0 += skip;
    if (!clipSpan(x0, ww, skip, dst.x1, dst.x2)) return;
    sx0 += skip;
    if (!clipSpan(y0, hh, skip, dst.y1, dst.y2)) return;
    sy0 += skip;
    for (int64_t row = 0; row < hh; ++row) {
        uint32_t* d = dst.pixels + (y0 + row) * dst.width + x0;
        const uint32_t* s = src->pixels.data() + (sy0 + row) * src->width + sx0;
        c.kernels->blendRow(d, s, static_cast<int32_t>(ww), p);
    }
}

void drawStretched(Kit& kit, const DrawCommand& c, Surface dst) {
    const Drawable* src = lookAt(kit, c.source);
    if (!src) return;
    BlendParams p = paramsFor(c, src->opaque);
    int32_t x1 = c.x, y1 = c.y, x2 = c.x2, y2 = c.y2;
    // The corners are not put in order here, so a reversed or empty box draws nothing.
    if (drawsNothing(p) || x2 <= x1 || y2 <= y1) return;
    int64_t dw = int64_t(x2) - x1, dh = int64_t(y2) - y1;
    // Only the loop limits are clipped. The scale is still measured from x1, y1, dw and dh, so a
    // picture partly outside the box keeps the same pixels in the same places.
    int64_t cx1 = std::max<int64_t>(x1, dst.x1), cx2 = std::min<int64_t>(x2, dst.x2);
    int64_t cy1 = std::max<int64_t>(y1, dst.y1), cy2 = std::min<int64_t>(y2, dst.y2);
    if (cx1 >= cx2 || cy1 >= cy2) return;
    int32_t n = static_cast<int32_t>(cx2 - cx1);
    // Each target pixel takes the source pixel under its centre.
    auto& columns = kit.renderer.columns;
    columns.resize(n);
    // A picture 4 wide stretched to 8 gives column 3 the source column (2*3+1)*4/16 = 1, and
    // column 7 gets 15*4/16 = 3. The odd number stays below 2*dw, so the result never reaches
    // src->width. The table is made once because all rows share it.
    for (int32_t i = 0; i < n; ++i)
        columns[i] = static_cast<int32_t>(((2 * (cx1 + i - x1) + 1) * src->width) / (2 * dw));
    std::vector<uint32_t>& row = scratchRow(kit, n);
    bool copy = blendIsCopy(p);
    // No source row is -1, so the first row is always made and previousTarget is set before it is
    // read.
    int64_t previousSourceRow = -1;
    uint32_t* previousTarget = nullptr;
    for (int64_t y = cy1; y < cy2; ++y) {
        int64_t sy = ((2 * (y - y1) + 1) * src->height) / (2 * dh);
        uint32_t* d = dst.pixels + y * dst.width + cx1;
        // Only a copy may reuse the row above: a blended row also depends on the target pixels
        // under it.
        if (copy && sy == previousSourceRow) {
            // An enlarged copy repeats rows: copy the row already made.
            std::memcpy(d, previousTarget, static_cast<size_t>(n) * 4);
            continue;
        }
        const uint32_t* s = src->pixels.data() + sy * src->width;
        // A copy is written straight into the target; otherwise the row is gathered in scratch
        // memory for the kernel to blend.
        uint32_t* out = copy ? d : row.data();
        for (int32_t i = 0; i < n; ++i) out[i] = s[columns[i]];
        if (!copy) c.kernels->blendRow(d, row.data(), n, p);
        previousSourceRow = sy;
        previousTarget = d;
    }
}

// The box a rotated and scaled picture of w x h covers around its centre.
PixelBox rotatedBox(const DrawCommand& c, int32_t w, int32_t h) {
    double cs = std::cos(c.angle), sn = std::sin(c.angle);
    // Half the width and height are projected onto both axes. A 100 x 50 picture at scale 1 and a
    // quarter turn has hw 50 and hh 25, giving ex 25 and ey 50.
    double hw = w * c.scale / 2.0, hh = h * c.scale / 2.0;
    double ex = std::abs(cs) * hw + std::abs(sn) * hh, ey = std::abs(sn) * hw + std::abs(cs) * hh;
    // The limit keeps a huge scale from leaving the int32_t range in the cast.
    auto clamp = [](double v) { return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); };
    return {clamp(std::floor(c.x - ex)), clamp(std::floor(c.y - ey)), clamp(std::ceil(c.x + ex) + 1),
            clamp(std::ceil(c.y + ey) + 1)};
}

void drawRotated(Kit& kit, const DrawCommand& c, Surface dst) {
    const Drawable* src = lookAt(kit, c.source);
    if (!src) return;
    BlendParams p = paramsFor(c, src->opaque);
    double scale = c.scale, angle = c.angle;
    // Written as !(scale > 0) so that NaN is refused along with zero and negative scales; the loop
    // divides by scale.
    if (drawsNothing(p) || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle)) return;
    double cs = std::cos(angle), sn = std::sin(angle);
    int32_t cx = c.x, cy = c.y;
    PixelBox box = rotatedBox(c, src->width, src->height);
    int64_t bx1 = std::max<int64_t>(dst.x1, box.x1), bx2 = std::min<int64_t>(dst.x2, box.x2);
    int64_t by1 = std::max<int64_t>(dst.y1, box.y1), by2 = std::min<int64_t>(dst.y2, box.y2);
    if (bx1 >= bx2 || by1 >= by2) return;
    std::vector<uint32_t>& row = scratchRow(kit, static_cast<size_t>(bx2 - bx1));
    for (int64_t y = by1; y < by2; ++y) {
        // The picture is convex, so each row covers one run of pixels.
        int64_t first = -1, count = 0;
        for (int64_t x = bx1; x < bx2; ++x) {
            // Each target pixel's centre is turned back into the picture, so the result has no
            // holes. At scale 1 and a quarter turn (cs 0, sn 1), dx 10.5 and dy 0.5 give u =
            // width/2 + 0.5 and v = height/2 - 10.5: what lay above the centre appears to its
            // right, a clockwise turn.
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double u = (dx * cs + dy * sn) / scale + src->width / 2.0;
            double v = (-dx * sn + dy * cs) / scale + src->height / 2.0;
            // The test comes before the casts below, which drop the fraction and need values that
            // are not negative.
            bool inside = u >= 0 && v >= 0 && u < src->width && v < src->height;
            if (!inside) {
                if (first >= 0) break;
                continue;
            }
            if (first < 0) first = x;
            // Pixels are packed from index 0, whatever the run's first column; first places them
            // in the target afterwards.
            row[count++] = src->pixels[static_cast<size_t>(v) * src->width + static_cast<size_t>(u)];
        }
        if (count > 0)
            c.kernels->blendRow(dst.pixels + y * dst.width + first, row.data(), static_cast<int32_t>(count), p);
    }
}

void drawFilledBox(Kit& kit, const DrawCommand& c, Surface dst) {
    BlendParams p = paramsFor(c, true);
    if (drawsNothing(p)) return;
    // The corners may come in either order, unlike those of a stretched draw.
    int32_t x1 = std::min(c.x, c.x2), x2 = std::max(c.x, c.x2);
    int32_t y1 = std::min(c.y, c.y2), y2 = std::max(c.y, c.y2);
    int32_t cx1 = std::max(x1, dst.x1), cx2 = std::min(x2, dst.x2);
    int32_t cy1 = std::max(y1, dst.y1), cy2 = std::min(y2, dst.y2);
    if (cx1 >= cx2 || cy1 >= cy2) return;
    int32_t n = cx2 - cx1;
    std::vector<uint32_t>& row = scratchRow(kit, n);
    // One row of the colour, with its alpha forced to 255, serves every line of the box.
    std::fill(row.begin(), row.begin() + n, c.color | 0xFF000000u);
    for (int32_t y = cy1; y < cy2; ++y)
        c.kernels->blendRow(dst.pixels + static_cast<size_t>(y) * dst.width + cx1, row.data(), n, p);
}

// True when the draw sets every back-buffer pixel to a value that does not
// depend on the pixel before: a copy (blend none, or an opaque source at full
// opacity) of a whole picture or a box over the whole screen.
bool coversScreen(const Kit& kit, const DrawCommand& c) {
    const Drawable* src = lookAt(kit, c.source);
    bool opaque = c.op == DrawOp::FilledBox || (src && (src->opaque || !c.transparent));
    // Mode None replaces the pixel whatever the opacity, while Alpha does so only at exactly 255
    // with an opaque source.
    if (c.mode != BlendMode::None && !(c.mode == BlendMode::Alpha && c.opacity == 255 && opaque)) return false;
    int64_t w = kitBackBufferWidth(kit), h = kitBackBufferHeight(kit);
    switch (c.op) {
    case DrawOp::Part:
        // On a 640 x 480 screen an 800 x 600 picture at (-80, -60) covers it, as it reaches 720
        // and 540. A draw of only part of a picture is not counted.
        return src && c.sx == 0 && c.sy == 0 && c.w == src->width && c.h == src->height && c.x <= 0 && c.y <= 0 &&
               int64_t(c.x) + src->width >= w && int64_t(c.y) + src->height >= h;
    case DrawOp::Stretched: return src && c.x <= 0 && c.y <= 0 && c.x2 >= w && c.y2 >= h;
    case DrawOp::FilledBox:
        return std::min(c.x, c.x2) <= 0 && std::min(c.y, c.y2) <= 0 && std::max(c.x, c.x2) >= w && std::max(c.y, c.y2) >= h;
    // Other kinds count as not covering, even a rotated picture large enough to fill the screen.
    default: return false;
    }
}

// Back-buffer draws join the frame's list; draws into a drawable happen now
// (the mutable look-up first carries out the list, which may read the drawable).
int32_t submit(Kit& kit, DrawCommand c) {
    int32_t target = kit.renderer.state.target;
    if (target == kNoHandle) {
        c.coversScreen = coversScreen(kit, c);
        recordDraw(kit, c);
        return 0;
    }
    Drawable* d = drawableAt(kit.renderer.drawables, target);
    // When the target cannot be found nothing is drawn, and the result is still 0.
    if (d) executeDraw(kit, c, wholeSurface(d->pixels.data(), d->width, d->height));
    return 0;
}

}  // namespace

Surface wholeSurface(uint32_t* pixels, int32_t width, int32_t height) {
    return {pixels, width, height, 0, 0, width, height};
}

void executeDraw(Kit& kit, const DrawCommand& c, const Surface& dst) {
    switch (c.op) {
    // A clear writes the colour as given, alpha included, and ignores the blend state.
    case DrawOp::Clear:
        for (int32_t y = dst.y1; y < dst.y2; ++y)
            std::fill(dst.pixels + size_t(y) * dst.width + dst.x1, dst.pixels + size_t(y) * dst.width + dst.x2, c.color);
        break;
    case DrawOp::Part: drawPart(kit, c, dst); break;
    case DrawOp::Stretched: drawStretched(kit, c, dst); break;
    case DrawOp::Rotated: drawRotated(kit, c, dst); break;
    case DrawOp::FilledBox: drawFilledBox(kit, c, dst); break;
    case DrawOp::Masked: executeMaskedDraw(kit, c, dst); break;
    }
}

PixelBox drawBounds(const Kit& kit, const DrawCommand& c) {
    const PixelBox whole{0, 0, kitBackBufferWidth(kit), kitBackBufferHeight(kit)};
    const Drawable* src = lookAt(kit, c.source);
    // A far position plus a size can pass the 32-bit range, so the edge stops at its limit:
    // 2147483000 + 1000 becomes 2147483647.
    auto wide = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    switch (c.op) {
    case DrawOp::Clear: return whole;
    // The box is not clipped to the picture or the screen, so it can be larger than what is drawn.
    // A negative size counts as zero.
    case DrawOp::Part: return {c.x, c.y, wide(int64_t(c.x) + std::max(c.w, 0)), wide(int64_t(c.y) + std::max(c.h, 0))};
    case DrawOp::Stretched: return {c.x, c.y, c.x2, c.y2};
    case DrawOp::Rotated: return src ? rotatedBox(c, src->width, src->height) : PixelBox{};
    case DrawOp::FilledBox: return {std::min(c.x, c.x2), std::min(c.y, c.y2), std::max(c.x, c.x2), std::max(c.y, c.y2)};
    case DrawOp::Masked: return maskedDrawBounds(kit, c);
    }
    return whole;
}

const Image& kitBackBuffer(Kit& kit) {
    flushDraws(kit);
    return kit.backBufferPixels;
}

void kitFlushDraws(Kit& kit) { flushDraws(kit); }

int32_t kitBackBufferWidth(const Kit& kit) { return kit.backBufferPixels.width; }

int32_t kitBackBufferHeight(const Kit& kit) { return kit.backBufferPixels.height; }

void kitSetDrawBlendMode(Kit& kit, BlendMode mode, int32_t opacity) {
    kit.renderer.state.mode = mode;
    // drawsNothing tests for 0 and coversScreen for 255, so 300 must become 255 and -5 must become
    // 0.
    kit.renderer.state.opacity = std::clamp(opacity, 0, 255);
}

void kitSetDrawTint(Kit& kit, uint8_t red, uint8_t green, uint8_t blue) {
    kit.renderer.state.tint = bgra(red, green, blue, 255);
}

void kitSetDrawTarget(Kit& kit, int32_t drawable) {
    bool valid = lookAt(kit, drawable) != nullptr;
    // The drawable is about to change: draws waiting for the back buffer may read it.
    if (valid) flushDraws(kit);
    // An invalid handle, -1 included, selects the back buffer, and then no flush is needed.
    kit.renderer.state.target = valid ? drawable : kNoHandle;
}

void kitUseKernels(Kit& kit, const BlendKernels* kernels) { kit.renderer.kernels = kernels; }

int32_t kitMakeDrawable(Kit& kit, int32_t image) {
    const Image* img = imageAt(kit.images, image);
    return img ? createDrawable(kit.renderer.drawables, *img) : kNoHandle;
}

int32_t kitMakeDrawableFrom(Kit& kit, const Image& image) { return createDrawable(kit.renderer.drawables, image); }

int32_t kitMakeBlankDrawable(Kit& kit, int32_t width, int32_t height) {
    return createBlankDrawable(kit.renderer.drawables, width, height);
}

void kitDeleteDrawable(Kit& kit, int32_t drawable) {
    // Without this, later draws would go to a handle that no longer names a picture instead of the
    // back buffer.
    if (drawable == kit.renderer.state.target) kit.renderer.state.target = kNoHandle;
    deleteDrawable(kit.renderer.drawables, drawable);
}

bool kitDrawableSize(const Kit& kit, int32_t drawable, int32_t& width, int32_t& height) {
    return drawableSize(kit.renderer.drawables, drawable, width, height);
}

void kitReleaseAllDrawables(Kit& kit) {
    releaseAllDrawables(kit.renderer.drawables);
    kit.renderer.state.target = kNoHandle;
}

void kitSetRestoreCallback(Kit& kit, void (*restore)(void*), void* user) {
    kit.renderer.restoreSurfaces = restore;
    kit.renderer.restoreUser = user;
}

void kitLoseDrawables(Kit& kit) {
    // The release comes first, so the callback starts with no old drawables and with the back
    // buffer as target.
    kitReleaseAllDrawables(kit);
    if (kit.renderer.restoreSurfaces) kit.renderer.restoreSurfaces(kit.renderer.restoreUser);
}

int32_t kitDrawPart(Kit& kit, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                    int32_t drawable, bool transparent) {
    const Drawable* src = sourceOf(kit, drawable);
    if (!src) return -1;
    DrawCommand c = commandFor(kit, DrawOp::Part, transparent, src, drawable);
    c.x = x;
    c.y = y;
    c.sx = sx;
    c.sy = sy;
    c.w = w;
    c.h = h;
    return submit(kit, c);
}

int32_t kitDrawPicture(Kit& kit, int32_t x, int32_t y, int32_t drawable, bool transparent) {
    const Drawable* src = sourceOf(kit, drawable);
    if (!src) return -1;
    // Passing the full size lets coversScreen recognise a whole picture.
    return kitDrawPart(kit, x, y, 0, 0, src->width, src->height, drawable, transparent);
}

int32_t kitDrawStretched(Kit& kit, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t drawable,
                         bool transparent) {
    const Drawable* src = sourceOf(kit, drawable);
    if (!src) return -1;
    DrawCommand c = commandFor(kit, DrawOp::Stretched, transparent, src, drawable);
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    return submit(kit, c);
}

int32_t kitDrawRotated(Kit& kit, int32_t cx, int32_t cy, double scale, double angle, int32_t drawable,
                       bool transparent) {
    const Drawable* src = sourceOf(kit, drawable);
    if (!src) return -1;
    DrawCommand c = commandFor(kit, DrawOp::Rotated, transparent, src, drawable);
    c.x = cx;
    c.y = cy;
    // Scale and angle are not checked here; drawRotated skips unusable values, so the call still
    // returns 0.
    c.scale = scale;
    c.angle = angle;
    return submit(kit, c);
}

int32_t kitDrawFilledBox(Kit& kit, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    DrawCommand c = commandFor(kit, DrawOp::FilledBox, false, nullptr, kNoHandle);
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.color = color;
    return submit(kit, c);
}

void kitClearBackBuffer(Kit& kit, uint32_t color) {
    DrawCommand c;
    c.op = DrawOp::Clear;
    c.color = color;
    // This call goes round submit, so it clears the back buffer even while a drawable is the
    // target, and has to set the flag itself.
    c.coversScreen = true;
    recordDraw(kit, c);
}

int32_t kitCaptureScreen(Kit& kit, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t drawable) {
    if (!lookAt(kit, drawable)) return -1;
    // Flushing first puts every earlier draw into the captured pixels, and lets waiting draws that
    // read this drawable see its old contents.
    const Image& back = kitBackBuffer(kit);
    Drawable* d = drawableAt(kit.renderer.drawables, drawable);
    int32_t cx1 = std::max(x1, 0), cy1 = std::max(y1, 0);
    // With a screen 640 wide, x1 600, x2 700 and a drawable 100 wide, cx2 is 640 and 40 columns
    // are copied. Pixels of the drawable beyond the copied area keep their values.
    int32_t cx2 = std::min({x2, back.width, cx1 + d->width}), cy2 = std::min({y2, back.height, cy1 + d->height});
    for (int32_t y = cy1; y < cy2; ++y) {
        uint32_t* out = d->pixels.data() + static_cast<size_t>(y - cy1) * d->width;
        const uint32_t* in = back.row(y) + cx1;
        for (int32_t x = 0; x < cx2 - cx1; ++x) out[x] = in[x] | 0xFF000000u;   // the screen is opaque
    }
    // The pixels were written directly, so the opaque flag that blending relies on has to be
    // worked out again.
    refreshDrawableOpacity(*d);
    return 0;
}

}  // namespace kit
