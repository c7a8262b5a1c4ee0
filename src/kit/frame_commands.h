// The back buffer's draws as a list. A draw whose target is the back buffer
// is not carried out when it is called: it is recorded with everything that
// decides its pixels (its arguments, the blend mode, opacity and tint, the
// kernels, and the version of every picture it reads). The list is carried
// out ("flushed") in order before anything could see or spoil the result: at
// a present, before the back buffer is read, before a picture changes or goes.
//
// At a present a list equal to the one whose result the back buffer already
// holds is not carried out again; the frame counts as unchanged and the
// backend leaves the window alone. A game waiting for a click draws the same
// list every refresh, so an idle frame costs a comparison of two lists
// instead of a clear and a redraw of the whole screen.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/blend_kernels.h"
#include "kit/blend_rule.h"
#include "kit/image.h"
#include "kit/mask_kernels.h"

namespace kit {

struct Kit;

enum class DrawOp : uint8_t {
    Clear,       // the whole back buffer in one colour
    Part,        // a rectangle of a picture (a whole picture is its full rectangle)
    Stretched,
    Rotated,
    FilledBox,
    Masked,
};

// A rectangle x1 <= x < x2, y1 <= y < y2 of the back buffer.
struct PixelBox {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
    bool operator==(const PixelBox&) const = default;
};

// One draw, as its pixels depend on it. Fields an op does not use stay at
// their defaults, so two equal draws compare equal.
struct DrawCommand {
    DrawOp op = DrawOp::Clear;
    BlendMode mode = BlendMode::Alpha;
    bool transparent = false;
    int32_t opacity = 255;
    uint32_t tint = 0xFFFFFFFFu;
    uint32_t color = 0;                     // Clear, FilledBox
    int32_t x = 0, y = 0, x2 = 0, y2 = 0;   // place, or the rectangle x <= .. < x2, y <= .. < y2
    int32_t sx = 0, sy = 0, w = 0, h = 0;   // Part: the source rectangle
    int32_t threshold = 0, border = 0;      // Masked
    double scale = 0, angle = 0;            // Rotated
    int32_t source = kNoHandle;             // the drawable read, and the version drawn
    uint64_t sourceVersion = 0;
    int32_t mask = kNoHandle;               // Masked: the mask read, and its version
    uint64_t maskVersion = 0;
    const BlendKernels* kernels = nullptr;
    const MaskKernels* maskKernels = nullptr;
    // Replaces every pixel of the back buffer whatever it held (a Clear is
    // one; so is an opaque copy over the whole screen): the draws before it
    // cannot show.
    bool coversScreen = false;
    // Every back-buffer pixel the draw can change lies inside this box
    // (worked out when it is recorded, from the pictures as they were then).
    PixelBox bounds;

    bool operator==(const DrawCommand&) const = default;
};

// A frame's worth of draws and more: a page of 2000 glyphs over the scene
// stays far below it. A longer list is carried out at once, so a program that
// draws without ever presenting keeps a bounded list.
constexpr size_t kMaxPendingDraws = 1 << 16;

struct FrameCommands {
    std::vector<DrawCommand> pending;   // recorded, not carried out yet
    // The back buffer holds exactly the result of carrying out these, in
    // order, starting with a draw that covers the screen (so the result
    // depends on nothing before it).
    std::vector<DrawCommand> held;
    bool heldValid = false;
    bool drawnSincePresent = true;      // the back buffer changed since the last present
    bool flushing = false;
    // What the last present found: true when the back buffer was left as the
    // present before it showed it (the backend need not send it again).
    bool lastPresentUnchanged = false;
    // What the last present changed: the whole back buffer, or (when only a
    // few draws differed from the frame before) this box alone. Backends may
    // send just this part to the window.
    PixelBox lastPresentChanged;
    int64_t framesSkipped = 0;          // presents whose list was not carried out again
    int64_t framesDrawn = 0;            // presents that carried a list out
    int64_t framesDrawnInPart = 0;      // of those, presents that carried it out only over a changed box
};

// Records a draw into the back buffer (one that covers the screen first forgets the draws before it).
void recordDraw(Kit& kit, const DrawCommand& command);
// Carries out every recorded draw now, in order.
void flushDraws(Kit& kit);
// The present's half: carries the list out unless the back buffer already
// holds its result; sets lastPresentUnchanged and returns it. A list that
// differs from the one held by a few draws in a small area is carried out
// over that area only: outside it every draw, and so every pixel, is as before.
bool settleFrame(Kit& kit);

// The box of back-buffer pixels the draw can change, with its pictures as they are now.
PixelBox drawBounds(const Kit& kit, const DrawCommand& command);
PixelBox maskedDrawBounds(const Kit& kit, const DrawCommand& command);

struct Surface;
// The pixel work of one draw into the surface, inside its clip box; render.cpp and masked_draw.cpp.
void executeDraw(Kit& kit, const DrawCommand& command, const Surface& target);
void executeMaskedDraw(Kit& kit, const DrawCommand& command, const Surface& target);
// The whole of a picture's pixels as a surface.
Surface wholeSurface(uint32_t* pixels, int32_t width, int32_t height);

}  // namespace kit
