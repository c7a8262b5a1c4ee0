// Drawing the manga symbols and making their frame pictures' drawables.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "graphics/manga_symbols.h"
#include "kit/render.h"

namespace graphics {

namespace {

constexpr double kRotationSteps = 128.0;   // half a turn: rotation x pi / 128 radians

// The old handles are overwritten without being deleted, so the kit must have released them before
// this runs.
void remakeSlot(Engine& e, MangaSlot& s) {
    for (int32_t k = 0; k < s.frameCount; ++k) {
        MangaFramePicture& f = s.frames[size_t(k)];
        f.drawable = f.image >= 0 ? kit::kitMakeDrawable(e.kit, f.image) : -1;
    }
}

int32_t far(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

void drawSlot(Engine& e, const MangaSlot& s, int32_t ox, int32_t oy) {
    const MangaAnimation& a = s.animation;
    // The byte code can set any frame from 0 to 255 whatever the slot holds, so a number past
    // frameCount draws nothing instead of picking a stale entry.
    if (a.frame < 1 || a.frame > s.frameCount) return;
    const MangaFramePicture& f = s.frames[size_t(a.frame - 1)];
    if (f.drawable < 0) return;   // a missing picture is an empty frame
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, std::clamp(a.opacity, 0, 255));
    // Summed in 64 bits so that large offsets cannot overflow before far() clamps them.
    int64_t px = int64_t(ox) + a.x + s.anchorX, py = int64_t(oy) + a.y + s.anchorY;
    if (a.zoom != kMangaZoomOneToOne || a.rotation != 0) {
        // A rotation of 64 gives 64 x pi / 128, a quarter turn.
        double angle = a.rotation * std::numbers::pi / kRotationSteps;
        kit::kitDrawRotated(e.kit, far(px), far(py), a.zoom / double(kMangaZoomOneToOne), angle, f.drawable, true);
    } else {
        // Half the size comes off to centre the picture on the point: at px 100 a width of 64
        // starts at 68.
        kit::kitDrawPicture(e.kit, far(px - f.width / 2), far(py - f.height / 2), f.drawable, true);
    }
}

}  // namespace

void remakeMangaDrawables(Engine& e, int32_t index) {
    for (int32_t i = 0; i < kMangaSlots; ++i)
        if (index < 0 || index == i) remakeSlot(e, e.manga.slots[size_t(i)]);
}

void drawMangaLayer(Engine& e, int32_t layer, int32_t ox, int32_t oy) {
    for (const MangaSlot& s : e.manga.slots)
        if (s.animation.state != kMangaInactive && s.animation.layer == layer) drawSlot(e, s, ox, oy);
    // drawSlot leaves the last symbol's opacity set, so full opacity is put back for whatever is
    // drawn next.
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
}

}  // namespace graphics
