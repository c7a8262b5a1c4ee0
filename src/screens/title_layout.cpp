/*
 * Lets the title-specific screens draw and read the mouse in 1280 x 720 layout pixels on a game
 * screen of another size. A frame runs from beginLayoutDraw, which picks the draw target and
 * returns the origin, through drawLayoutPicture calls given that origin, to endLayoutDraw, which
 * puts the target back. The canvas handle is -1 until a frame needs it, and the canvas then serves
 * later frames until releaseLayoutCanvas.
 */
#include "screens/title_layout.h"

#include "data/picture_loader.h"
#include "engine/engine.h"
#include "graphics/picture_cache.h"
#include "kit/render.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

bool screenIsLayoutSize(const Engine& e) {
    return e.settings.screenWidth == kTitleLayoutWidth && e.settings.screenHeight == kTitleLayoutHeight;
}

}  // namespace

LayoutOrigin beginLayoutDraw(Engine& e, LayoutCanvas& canvas) {
    kit::Kit& kit = e.kit;
    if (screenIsLayoutSize(e)) return LayoutOrigin{e.screenMode.gameAreaOffsetX, e.screenMode.gameAreaOffsetY};
    if (canvas.drawable < 0) canvas.drawable = kit::kitMakeBlankDrawable(kit, kTitleLayoutWidth, kTitleLayoutHeight);
    kit::kitSetDrawTarget(kit, canvas.drawable);
    // Blending is off for the fill so that black replaces what the last frame left instead of
    // mixing with it.
    kit::kitSetDrawBlendMode(kit, kit::BlendMode::None, 255);
    kit::kitDrawFilledBox(kit, 0, 0, kTitleLayoutWidth, kTitleLayoutHeight, kit::bgra(0, 0, 0));
    kit::kitSetDrawBlendMode(kit, kit::BlendMode::Alpha, 255);
    return LayoutOrigin{};
}

void endLayoutDraw(Engine& e, LayoutCanvas& canvas) {
    kit::Kit& kit = e.kit;
    if (screenIsLayoutSize(e)) {
        kit::kitSetDrawBlendMode(kit, kit::BlendMode::Alpha, 255);
        return;
    }
    // The target must leave the canvas before the stretch, or the canvas would be drawn into
    // itself.
    kit::kitSetDrawTarget(kit, -1);
    kit::kitSetDrawBlendMode(kit, kit::BlendMode::Alpha, 255);
    int32_t x = e.screenMode.gameAreaOffsetX, y = e.screenMode.gameAreaOffsetY;
    kit::kitDrawStretched(kit, x, y, x + e.settings.screenWidth, y + e.settings.screenHeight, canvas.drawable, false);
}

void layoutMouse(const Engine& e, int32_t& x, int32_t& y) {
    x = e.dispatch.mouseX;
    y = e.dispatch.mouseY;
    if (screenIsLayoutSize(e) || e.settings.screenWidth <= 0 || e.settings.screenHeight <= 0) return;
    // The product is taken in 64 bits so it cannot overflow: on a 1920-wide screen, x = 960 gives
    // 960 * 1280 / 1920 = 640.
    x = int32_t(int64_t(x) * kTitleLayoutWidth / e.settings.screenWidth);
    y = int32_t(int64_t(y) * kTitleLayoutHeight / e.settings.screenHeight);
}

void releaseLayoutCanvas(Engine& e, LayoutCanvas& canvas) {
    kit::kitDeleteDrawable(e.kit, canvas.drawable);
    canvas.drawable = -1;
}

bool loadLayoutPicture(Engine& e, const std::string& name, text::WindowPicture& picture) {
    if (text::loadWindowPart(e, name, picture)) return true;
    graphics::reportMissingPicture(e, name);
    return false;
}

void drawLayoutPicture(Engine& e, const LayoutOrigin& origin, int32_t x, int32_t y, const text::WindowPicture& picture) {
    if (picture.drawable >= 0) kit::kitDrawPicture(e.kit, origin.x + x, origin.y + y, picture.drawable, true);
}

void remakeDrawable(Engine& e, text::WindowPicture& picture) {
    // The old handle is overwritten without being deleted, so it must already be invalid here.
    picture.drawable = picture.image >= 0 ? kit::kitMakeDrawable(e.kit, picture.image) : -1;
}

}  // namespace screens
