// The software renderer: draws drawable pictures into the BGRA back buffer
// (or into another drawable) with the current blend mode, opacity and tint.
// Draw calls return 0, or -1 when the picture is not a valid drawable; they
// clip to the target, so any position is safe. Draws into the back buffer
// are recorded and carried out later, all at once (frame_commands.h): read
// the back buffer through kitBackBuffer, which carries them out first.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/blend_kernels.h"
#include "kit/drawable.h"
#include "kit/image.h"
#include "kit/mask_kernels.h"
#include "kit/mask_plane.h"

namespace kit {

struct Kit;

struct DrawState {
    BlendMode mode = BlendMode::Alpha;
    int32_t opacity = 255;               // 0..255
    uint32_t tint = 0xFFFFFFFFu;         // draw brightness per channel; all ones = none
    int32_t target = kNoHandle;          // drawable drawn into; -1 = the back buffer
};

struct Renderer {
    DrawableTable drawables;
    DrawState state;
    // Called after every drawable was released, to make them again from their masters.
    void (*restoreSurfaces)(void* user) = nullptr;
    void* restoreUser = nullptr;
    const BlendKernels* kernels = nullptr;   // null: the processor's best set
    MaskTable masks;                         // grey mask pictures of the masked draw
    const MaskKernels* maskKernels = nullptr;   // null: the processor's best set
    std::vector<uint32_t> row;               // scratch row for stretched, rotated and filled draws
    std::vector<int32_t> columns;            // scratch source columns of a stretched draw
};

// A pixel rectangle the renderer writes to, rows width pixels apart; draws
// touch only the pixels inside [x1, x2) x [y1, y2) of it.
struct Surface {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The back buffer with every draw so far carried out.
const Image& kitBackBuffer(Kit& kit);
// Carries out the recorded draws now (kitBackBuffer and kitPresent do it themselves).
void kitFlushDraws(Kit& kit);
// The back buffer's size, without carrying anything out.
int32_t kitBackBufferWidth(const Kit& kit);
int32_t kitBackBufferHeight(const Kit& kit);

void kitSetDrawBlendMode(Kit& kit, BlendMode mode, int32_t opacity);
void kitSetDrawTint(Kit& kit, uint8_t red, uint8_t green, uint8_t blue);
// Draws into the drawable from now on (carried out at once); -1 returns to the back buffer.
void kitSetDrawTarget(Kit& kit, int32_t drawable);
// Uses the given kernel set (tests and benchmarks compare them); null restores the default.
void kitUseKernels(Kit& kit, const BlendKernels* kernels);

// Drawables from CPU-side images (the image stays the master copy).
int32_t kitMakeDrawable(Kit& kit, int32_t image);
int32_t kitMakeDrawableFrom(Kit& kit, const Image& image);
int32_t kitMakeBlankDrawable(Kit& kit, int32_t width, int32_t height);
void kitDeleteDrawable(Kit& kit, int32_t drawable);
bool kitDrawableSize(const Kit& kit, int32_t drawable, int32_t& width, int32_t& height);
// Releases every drawable at once (all handles become invalid).
void kitReleaseAllDrawables(Kit& kit);
// The callback that rebuilds the drawables after the kit lost them.
void kitSetRestoreCallback(Kit& kit, void (*restore)(void*), void* user);
// Loses every drawable, as a display change would, and runs the restore callback.
void kitLoseDrawables(Kit& kit);

// transparent: use the picture's alpha; otherwise it counts as opaque.
int32_t kitDrawPicture(Kit& kit, int32_t x, int32_t y, int32_t drawable, bool transparent);
// The source rectangle (sx, sy, w, h) of the picture, drawn at (x, y).
int32_t kitDrawPart(Kit& kit, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                    int32_t drawable, bool transparent);
// Stretched to x1 <= x < x2, y1 <= y < y2 (nearest pixel).
int32_t kitDrawStretched(Kit& kit, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t drawable,
                         bool transparent);
// Rotated by angle (radians, clockwise on screen) and scaled around the picture's
// centre, which is placed at (cx, cy).
int32_t kitDrawRotated(Kit& kit, int32_t cx, int32_t cy, double scale, double angle, int32_t drawable,
                       bool transparent);
// A filled box x1 <= x < x2, y1 <= y < y2 of an opaque colour, with the blend state.
int32_t kitDrawFilledBox(Kit& kit, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
// Copies the back buffer's rectangle into the drawable at (0, 0), clipped to both.
int32_t kitCaptureScreen(Kit& kit, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t drawable);

}  // namespace kit
