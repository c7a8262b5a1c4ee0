// The message window block of every frame: the fade, the window picture, the
// reveal of the glyphs with their effects, the face, the name plate, the
// buttons and the click-wait icon.
// Declared in text/message_window.h, the one header of the message window.
#include <algorithm>
#include <climits>

#include "engine/engine.h"
#include "graphics/image_helpers.h"
#include "kit/render.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace text {

namespace {

constexpr int32_t kFullOpacity = 255;

// Positions are summed in 64 bits and clamped here to half the int32 range, which leaves room to
// add a glyph's size or offset afterwards without overflow.
int32_t fit(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// The window and its text fade together, but only the window value is scaled by the opacity
// setting in the G bank.
struct Opacities {
    int32_t window = 0;
    int32_t text = 0;
};

// Advances the fade by one frame and gives this frame's opacities.
Opacities advanceFade(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    int32_t g67 = std::clamp(e.banks.G[script::kWindowOpacity], 0, 255);
    // With no fade running, the window takes the setting as it is and the text is fully opaque.
    if (w.fadeFrames == 0) return {g67, kFullOpacity};
    w.fadeValue += w.fadeStep;
    if (--w.fadeFrames == 0) {
        // Taking the target on the last frame removes any remainder the integer steps left. Only a
        // fade that ends fully shown sets kWindowShown here.
        w.fadeValue = w.fadeTarget;
        if (w.fadeTarget == kFullFade) e.banks.S[script::kWindowShown] = 1;
    }
    int32_t v = std::clamp(w.fadeValue, 0, kFullFade);
    // Halfway through, v = 32768 with a setting of 200 gives 100 for the window and 128 for the
    // text.
    return {(v * g67) >> 16, v >> 8};
}

void opacity(Engine& e, int32_t value) { kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, value); }

// Draws one glyph with its effect at (x, y) with the reveal counter r.
void drawEffect(Engine& e, int32_t drawable, int32_t effect, int32_t r, int32_t x, int32_t y, int32_t w, int32_t h) {
    kit::Kit& kit = e.kit;
    // Scales about the glyph's centre: for w = 24 and a numerator of 255 the half width is 12, so
    // the picture spans x to x + 24.
    auto scaled = [&](int32_t numerator) {
        int32_t hw = int32_t(int64_t(w) * numerator / 255) / 2, hh = int32_t(int64_t(h) * numerator / 255) / 2;
        int32_t cx = x + w / 2, cy = y + h / 2;
        kit::kitDrawStretched(kit, cx - hw, cy - hh, cx + hw, cy + hh, drawable, true);
    };
    switch (effect) {
    case 0: kit::kitDrawPicture(kit, x, y, drawable, true); break;
    case 1: {
        // With h = 24 and r = 128, drop is 12: the top 12 rows are drawn 12 pixels down. The glyph
        // rises into place as r falls, and its lower edge stays at y + h.
        int32_t drop = r * h / 255;
        kit::kitDrawPart(kit, x, y + drop, 0, 0, w, h - drop, drawable, true);
        break;
    }
    case 2: {
        // The left edge stays at x while the source starts at column cut. With w = 24 and r = 128
        // the right half is drawn at x, so the glyph slides in to the right as r falls.
        int32_t cut = r * w / 255;
        kit::kitDrawPart(kit, x, y, cut, 0, w - cut, h, drawable, true);
        break;
    }
    case 3: scaled(255 - r); break;
    // Effects 4 to 6 shrink onto the final size: at r = 51 they draw at 1.2, 1.4 and 1.6 times.
    case 4: scaled(255 + r); break;
    case 5: scaled(2 * r + 255); break;
    case 6: scaled(3 * r + 255); break;
    default: break;   // unknown effects are not drawn
    }
}

// Moves every glyph's reveal on by one frame and draws it.
void revealGlyphs(Engine& e, int32_t textOpacity, int32_t baseX, int32_t baseY) {
    MessageWindowState& w = e.messageWindow;
    bool unfinished = false;
    for (int32_t i = 0; i < w.glyphCount; ++i) {
        Glyph& g = w.glyphs[i];
        // The counter runs down even when the text is transparent, so typing goes on while nothing
        // can be seen.
        g.counter -= w.revealStep;
        if (g.counter <= 0) {
            g.counter = 0;
        } else {
            unfinished = true;
            // A glyph early in its fade-in hands its own step to the whole page, which lets the
            // pace change partway through a text. Glyphs later in this loop already use the new
            // step.
            if (g.counter <= 255 && g.counter > 200) w.revealStep = g.step;
        }
        int32_t r = std::min(g.counter, 255);
        // r is capped at 255, so a glyph that has not started gets alpha 0 and is skipped. At r =
        // 51 with full text opacity, alpha is 204.
        int32_t alpha = textOpacity * (255 - r) / 255;
        if (alpha <= 0) continue;
        opacity(e, alpha);
        kit::kitSetDrawTint(e.kit, uint8_t(g.colour >> 16), uint8_t(g.colour >> 8), uint8_t(g.colour));
        int32_t drawable = g.kana ? kanaDrawable(e, g.kana) : g.drawable;
        // Effect 0 on the glyph means that the default from the S bank applies.
        int32_t effect = g.effect != 0 ? g.effect : e.banks.S[script::kDefaultTextEffect];
        drawEffect(e, drawable, effect, r, fit(int64_t(baseX) + g.x), fit(int64_t(baseY) + g.y), g.width, g.height);
    }
    // The tint is state of the kit, so it must return to white before other pictures are drawn.
    kit::kitSetDrawTint(e.kit, 255, 255, 255);
    // Glyphs that have not begun yet still belong to the typing.
    if (!unfinished && w.textTyping == 1) w.textTyping = 0;
}

void drawAt(Engine& e, const WindowPicture& p, int64_t x, int64_t y) {
    if (p.drawable >= 0) kit::kitDrawPicture(e.kit, fit(x), fit(y), p.drawable, true);
}

void drawNamePlate(Engine& e, int64_t wx, int64_t wy, const Opacities& o) {
    MessageWindowState& w = e.messageWindow;
    const auto& S = e.banks.S;
    if (w.namePlate == kNamePlateNone) return;
    int64_t tx = e.settings.namePlate.nameTextX, ty = e.settings.namePlate.nameTextY;
    // Outside the text, the name is placed relative to its plate. Inside the text no frame is
    // drawn, and the same offsets count from the window's corner.
    if (!e.settings.nameInsideText) {
        int64_t px = wx + S[script::kNamePlateX], py = wy + S[script::kNamePlateY];
        opacity(e, std::clamp(e.banks.G[script::kWindowOpacity], 0, 255));
        drawAt(e, w.namePlateFrame, px, py);
        opacity(e, o.text);
        drawAt(e, w.nameImage, px + tx, py + ty);
    } else {
        opacity(e, o.text);
        drawAt(e, w.nameImage, wx + tx, wy + ty);
    }
}

void drawClickIcon(Engine& e, int64_t wx, int64_t wy) {
    MessageWindowState& w = e.messageWindow;
    const auto& d = e.dispatch;
    // These checks come before the counters, so the animation stands still while the icon is
    // hidden.
    if (d.gameMode != engine::kModeScenario || d.overlay != engine::kOverlayNone || d.waitState == engine::kWaitNone ||
        e.quickButtons.skipMode || w.textTyping != 0 || w.clickIcon.drawable < 0)
        return;
    int32_t n = std::max(1, e.settings.clickIconFrames);
    bool pingPong = e.settings.clickIconPingPong && n >= 2;
    // With n = 4, ping-pong wraps at 6 and shows frames 0, 1, 2, 3, 2, 1. It needs two frames or
    // more, because 2 * n - 2 is 0 for a single one.
    int32_t wrap = pingPong ? 2 * n - 2 : n;
    if (++w.iconCounter >= e.settings.clickIconDelay) {
        w.iconCounter = 0;
        ++w.iconFrame;
    }
    if (w.iconFrame >= wrap || w.iconFrame < 0) w.iconFrame = 0;
    int32_t frame = pingPong && w.iconFrame >= n ? 2 * n - 2 - w.iconFrame : w.iconFrame;
    int32_t frameWidth = w.clickIcon.width / n;
    const auto& S = e.banks.S;
    int64_t x = wx, y = wy;
    if (S[script::kWindowMode] == kWindowNormal) {
        x += e.settings.clickIconX;
        y += e.settings.clickIconY;
    } else {
        // The layout keeps S182/S183 where the text ends, in the glyphs' own
        // coordinates, which start at the text area.
        x += int64_t(S[script::kTextAreaX]) + S[script::kClickIconX];
        y += int64_t(S[script::kTextAreaY]) + S[script::kClickIconY];
    }
    opacity(e, kFullOpacity);
    kit::kitDrawPart(e.kit, fit(x), fit(y), frame * frameWidth, 0, frameWidth, w.clickIcon.height, w.clickIcon.drawable,
                     true);
}

}  // namespace

// Works on the CPU-side images: puts the window, name plate and face into out, without the glyphs,
// the fade or the game-area offset. A window that is not shown leaves out unchanged.
void composeWindowIntoImage(Engine& e, int32_t out) {
    MessageWindowState& w = e.messageWindow;
    const auto& S = e.banks.S;
    kit::ImageTable& images = e.kit.images;
    if (S[script::kWindowShown] != 1) return;
    const int64_t wx = S[script::kWindowX], wy = S[script::kWindowY];
    const engine::NamePlateLayout& p = e.settings.namePlate;
    if (S[script::kWindowMode] != kWindowFullScreenText)
        graphics::alphaComposite(images, out, fit(wx), fit(wy), w.window.image);
    if (w.namePlate != kNamePlateNone) {
        int64_t px = wx, py = wy;
        if (!e.settings.nameInsideText) {
            px += S[script::kNamePlateX];
            py += S[script::kNamePlateY];
            graphics::alphaComposite(images, out, fit(px), fit(py), w.namePlateFrame.image);
        }
        graphics::alphaComposite(images, out, fit(px + p.nameTextX), fit(py + p.nameTextY), w.nameImage.image);
    }
    if (w.faceShown)
        for (int32_t i = 0; i < kFacePictures; ++i)
            graphics::alphaComposite(images, out, w.faceX[i], w.faceY[i], w.face[i].image);
}

void drawWindowBlock(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    const auto& S = e.banks.S;
    // Read before advanceFade, which can bring fadeFrames to 0. Read after it, the last frame of a
    // fade would skip the block whenever kWindowShown is not 1.
    bool fading = w.fadeFrames > 0;
    Opacities o = advanceFade(e);
    const int64_t ax = e.screenMode.gameAreaOffsetX, ay = e.screenMode.gameAreaOffsetY;
    const int64_t wx = ax + S[script::kWindowX], wy = ay + S[script::kWindowY];
    const bool fullScreenText = S[script::kWindowMode] == kWindowFullScreenText;
    if (S[script::kWindowShown] == 1 || fading) {
        opacity(e, o.window);
        if (!fullScreenText) drawAt(e, w.window, wx, wy);
        revealGlyphs(e, o.text, fit(wx + S[script::kTextAreaX]), fit(wy + S[script::kTextAreaY]));
        opacity(e, o.text);
        // The face is placed from the game area and follows the composer's swing, so moving the
        // window does not move it.
        for (int32_t i = 0; i < kFacePictures; ++i)
            if (w.faceShown)
                drawAt(e, w.face[i], ax + w.faceX[i] + e.composer.swingX, ay + w.faceY[i] + e.composer.swingY);
        opacity(e, o.window);
        if (!fullScreenText) drawAt(e, w.faceOverlay, wx, wy);
        if (o.window != 0 && !fullScreenText) drawAt(e, w.overlay, wx, wy);
        drawNamePlate(e, wx, wy, o);
        opacity(e, kFullOpacity);
        drawQuickButtons(e, 0);
        opacity(e, kFullOpacity);
    }
    // Stands outside the block above, so the icon's own conditions alone decide whether it
    // appears.
    drawClickIcon(e, wx, wy);
}

// Moves the reveal on just as drawWindowBlock does, but leaves the fade alone and takes the
// opacity from the caller. Calling both in one frame would advance the glyphs twice.
void drawWindowGlyphs(Engine& e, int32_t textOpacity) {
    const auto& S = e.banks.S;
    const int64_t wx = e.screenMode.gameAreaOffsetX + S[script::kWindowX];
    const int64_t wy = e.screenMode.gameAreaOffsetY + S[script::kWindowY];
    revealGlyphs(e, textOpacity, fit(wx + S[script::kTextAreaX]), fit(wy + S[script::kTextAreaY]));
    opacity(e, kFullOpacity);
}

}  // namespace text
