/*
 * Paints a frame back to front into the back buffer: the cleared screen, a full-screen movie or
 * the current game mode's screen, then overlay screens, panels and the transition, and the bars
 * last. The helpers share a small Frame holding the engine and the game area offset, and take
 * positions from the S variables and the layer state. Drawing also changes state: it advances the
 * shake and the background pan and renews the life of usage-cache slots, so an extra call moves
 * the animation on. A separate path, composeIntoImage, blends the scene into a CPU-side image that
 * stays in the composer until it is replaced or released.
 */
#include "graphics/frame_composition.h"

#include <algorithm>

#include "data/picture_loader.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/image_helpers.h"
#include "graphics/layers.h"
#include "graphics/manga_symbols.h"
#include "graphics/movies.h"
#include "graphics/picture_cache.h"
#include "graphics/picture_messages.h"
#include "graphics/transitions.h"
#include "kit/render.h"
#include "scenario/interpreter.h"
#include "screens/backlog.h"
#include "screens/choices.h"
#include "screens/config_screen.h"
#include "screens/confirm_panel.h"
#include "screens/dictionary.h"
#include "screens/save_screens.h"
#include "screens/gallery.h"
#include "screens/selection_tree.h"
#include "screens/system_menu.h"
#include "screens/title_screens.h"
#include "script/s_bank.h"
#include "text/message_window.h"

namespace graphics {

namespace {

constexpr int32_t kWatchBlinkEntry = 21;   // WATCH entry whose sprite position blinks
constexpr int32_t kZoomActive = 2, kZoomEnding = 3, kMovieBackground = 4;
constexpr int32_t kComposedBackgroundMembers = 10;   // background members a composed image takes
// drawSetPosition sets a part's life to 8 before drawing it, so a part reloaded during that draw
// ends the frame with 9.
constexpr int32_t kRedrawnPartLife = 9;
constexpr int32_t kShownBodyLife = 4;
constexpr int32_t kShownPartLife = 8;

// Draw orders of sets of 1 to 5 positions by the pattern S50 (0-4).
constexpr int8_t kDrawOrder[kSetPositions][5][kSetPositions] = {
    {{0}, {0}, {0}, {0}, {0}},
    {{0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}},
    {{0, 2, 1}, {2, 1, 0}, {0, 1, 2}, {2, 1, 0}, {0, 1, 2}},
    {{0, 3, 1, 2}, {0, 3, 2, 1}, {0, 3, 1, 2}, {3, 2, 1, 0}, {0, 1, 2, 3}},
    {{0, 4, 1, 3, 2}, {0, 4, 3, 2, 1}, {0, 4, 1, 2, 3}, {4, 3, 2, 1, 0}, {0, 1, 2, 3, 4}},
};

// Drawing context of one frame: every position is a game-screen position.
struct Frame {
    Engine& e;
    int32_t ox, oy;   // game area offset
    // Positions come from script variables and may be anything: add in 64 bits, then keep far off screen.
    static int32_t fit(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }
    // Takes game-screen coordinates and adds the game area offset here, so callers must not add it
    // themselves. A result of 0 means the picture was drawn; callers treat anything else as a
    // failure.
    int32_t draw(int64_t x, int64_t y, int32_t drawable, bool transparent) {
        return kit::kitDrawPicture(e.kit, fit(ox + x), fit(oy + y), drawable, transparent);
    }
    // The value stays in force for later draws, so helpers that lower it, or their callers, put
    // 255 back when they finish.
    void opacity(int32_t value) { kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, value); }
};

void report(Engine& e, const std::string& text) { engine::reportScriptError(e, script::kErrorKindScript, text); }

// Draws a usage-cache picture; a lost picture is reloaded by name and drawn once more.
void drawWithRetry(Frame& f, UsageSlot& slot, int64_t x, int64_t y) {
    // A slot without a name has nothing to reload from, so its failed draw is passed over without
    // a report.
    if (f.draw(x, y, slot.drawable, true) == 0 || slot.name.empty()) return;
    report(f.e, kMsgDrawRetry + slot.name);
    int32_t image = loadCachedPicture(f.e, slot.name);
    // The slot is left as it was, so the next failing draw reports and tries the reload again.
    if (image < 0) return;
    slot.image = image;
    slot.life = kRedrawnPartLife;
    // The old drawable must go before its handle is overwritten, or nothing could release it any
    // more. The result of the second draw is ignored, which limits the retry to one per call.
    kit::kitDeleteDrawable(f.e.kit, slot.drawable);
    slot.drawable = kit::kitMakeDrawable(f.e.kit, image);
    f.draw(x, y, slot.drawable, true);
}

// Moves the pan one step each time the zoomed background is drawn. Centre and zoom carry 8
// fraction bits, so a centre of 25600 is pixel 100 and a step of 128 moves it half a pixel. With
// no steps left the values stay put.
void advancePan(Engine& e) {
    auto& S = e.banks.S;
    if (S[script::kBgPanSteps] <= 0) return;
    // Scripts can write these variables: add without overflowing.
    auto step = [&](int index, int by) {
        S[index] = static_cast<int32_t>(std::clamp<int64_t>(int64_t(S[index]) + S[by], INT32_MIN, INT32_MAX));
    };
    step(script::kBgCentreX, script::kBgStepX);
    step(script::kBgCentreY, script::kBgStepY);
    step(script::kBgZoom, script::kBgStepZoom);
    // The last step lands exactly on the target, whatever rounding the steps carried: 10 pixels
    // (2560) in 3 steps of 853 would stop at 2559. The zoom has no target here and keeps its
    // running sum.
    if (--S[script::kBgPanSteps] == 0) {
        S[script::kBgCentreX] = S[script::kBgTargetX];
        S[script::kBgCentreY] = S[script::kBgTargetY];
    }
}

// Scales the whole canvas so that its point (cx, cy) falls on the middle of the game screen. On an
// 800 x 600 screen, a 1600 x 1200 canvas with centre (800, 600) and zoom 500 gives x1 = -400 + 400
// = 0 and x2 = 400 + 400 = 800, so the canvas just fills the width.
void drawZoomedBackground(Frame& f) {
    Engine& e = f.e;
    auto& S = e.banks.S;
    advancePan(e);
    // Drops the 8 fraction bits. The zoom is then in thousandths: 256000 >> 8 is 1000, the canvas
    // at its own size. The 64-bit types keep the products below from overflowing.
    int64_t cx = S[script::kBgCentreX] >> 8, cy = S[script::kBgCentreY] >> 8, z = S[script::kBgZoom] >> 8;
    int64_t cw = S[script::kBgCanvasWidth], ch = S[script::kBgCanvasHeight];
    int64_t hx = e.settings.screenWidth / 2, hy = e.settings.screenHeight / 2;
    auto fit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    // Clamping to half the 32-bit range leaves room for the offsets added to these corners
    // afterwards.
    int32_t x1 = fit(-cx * z / 1000 + hx), y1 = fit(-cy * z / 1000 + hy);
    int32_t x2 = fit((cw - cx) * z / 1000 + hx), y2 = fit((ch - cy) * z / 1000 + hy);
    int32_t sx = f.ox + e.composer.swingX, sy = f.oy + e.composer.swingY;
    kit::kitDrawStretched(e.kit, x1 + sx, y1 + sy, x2 + sx, y2 + sy, e.layers.background.canvasDrawable, false);
}

void drawBackground(Frame& f) {
    Engine& e = f.e;
    BackgroundLayer& b = e.layers.background;
    int32_t mode = e.banks.S[script::kBgMode];
    // The canvas is still used while the zoom is ending; a mode other than these two and the movie
    // falls through to the plain picture with its parts.
    if (mode == kZoomActive || mode == kZoomEnding) {
        drawZoomedBackground(f);
        return;
    }
    if (mode == kMovieBackground) {
        drawMovieBackground(e, f.ox, f.oy);   // over the game screen, without the shake
        return;
    }
    // The plain background and its parts take swing and jitter together, while the zoomed canvas,
    // the overlay picture, objects and sprites take the swing alone.
    int32_t sx = e.composer.swingX + e.composer.jitterX, sy = e.composer.swingY + e.composer.jitterY;
    // A background that was made and then lost is an error; no background at all is not.
    if (b.drawable >= 0 && f.draw(sx, sy, b.drawable, false) != 0) report(e, kMsgDrawError + b.name);
    for (int32_t i = 0; i < b.partCount; ++i) {
        const BackgroundPart& part = b.parts[i];
        // A part with no valid slot is skipped and the ones after it are still drawn.
        if (part.slot < 0 || part.slot >= kBackgroundPartSlots) continue;
        drawWithRetry(f, e.usageCaches.backgroundParts[part.slot], int64_t(part.x) + sx, int64_t(part.y) + sy);
    }
}

void drawOverlayPicture(Frame& f) {
    f.opacity(255);
    if (f.e.layers.overlayDrawable >= 0)
        f.draw(f.e.composer.swingX, f.e.composer.swingY, f.e.layers.overlayDrawable, true);
}

// Draws the objects of one depth. Each slot owns kObjectFields consecutive S variables, starting
// with depth key, x, y and opacity. drawScene asks for key 1 behind the sprites, 2 in front of
// them and 3 over the message window, so another key keeps an object off the screen. Within one
// key, a higher slot covers a lower one.
void drawObjects(Frame& f, int32_t key) {
    Engine& e = f.e;
    for (int32_t i = 0; i < kObjectSlots; ++i) {
        const int32_t* fields = &e.banks.S[script::kObjectFirst + kObjectFields * i];
        if (fields[0] != key || e.layers.objects[i].drawable < 0) continue;
        f.opacity(fields[3]);
        f.draw(int64_t(fields[1]) + e.composer.swingX, int64_t(fields[2]) + e.composer.swingY,
               e.layers.objects[i].drawable, true);
    }
    f.opacity(255);
}

// Hides the position for 8 frames out of 32: frames 0 to 7 are hidden, 8 to 31 shown. An entry of
// 3 gives 3 - 1 = 2 and so marks position 0; an entry of 0 matches no position.
bool watchHides(const Engine& e, int32_t q) {
    // The entry holds the variable code plus one; code q + 2 marks position q.
    return e.interp.watch[kWatchBlinkEntry] - 1 == q + 2 && ((e.clock.frameCounter >> 3) & 3) == 0;
}

void drawSetPosition(Frame& f, int32_t q) {
    Engine& e = f.e;
    auto& S = e.banks.S;
    SpritePosition& p = e.layers.sprites[q];
    if (p.partsCount <= 0 || watchHides(e, q) || p.body < 0 || p.body >= kSpriteBodySlots) return;
    // Opacity and offsets carry 8 fraction bits, so 65280 is the full 255.
    f.opacity(S[script::kSpriteOpacityFirst + q] >> 8);
    UsageSlot& body = e.usageCaches.bodies[p.body];
    if (body.life != 0) body.life = kShownBodyLife;
    // The shift rounds down, not towards zero: an offset of -384 is -1.5 pixels and gives -2.
    int64_t x = int64_t(p.x) + (S[script::kSpriteOffsetXFirst + q] >> 8) + e.composer.swingX;
    int64_t y = int64_t(p.y) + (S[script::kSpriteOffsetYFirst + q] >> 8) + e.composer.swingY;
    // Parts are placed relative to the body, so without it they are left out too. The body gets no
    // reload here, unlike its parts.
    if (f.draw(x, y, body.drawable, true) != 0) return;
    // partsCount includes the body, hence the start at 1: a count of 3 draws the body, then
    // parts[0] and parts[1].
    for (int32_t i = 1; i < p.partsCount && i <= kSpriteParts; ++i) {
        int32_t slot = p.parts[i - 1];
        if (slot < 0 || slot >= kSpritePartSlots) continue;
        UsageSlot& part = e.usageCaches.parts[slot];
        if (part.life != 0) part.life = kShownPartLife;
        drawWithRetry(f, part, x + p.partX[i - 1], y + p.partY[i - 1]);
    }
}

// Draws a sprite in character mode, where the body is the whole picture and partsCount merely
// tells whether the position is in use. Opacity and offsets come from the position itself as whole
// numbers, not from the S variables.
void drawCharacter(Frame& f, SpritePosition& p) {
    Engine& e = f.e;
    if (p.partsCount <= 0 || p.body < 0 || p.body >= kSpriteBodySlots) return;
    UsageSlot& body = e.usageCaches.bodies[p.body];
    f.opacity(p.opacity);
    if (body.life != 0) body.life = kShownBodyLife;
    int32_t sx = e.composer.swingX, sy = e.composer.swingY;
    if (p.zoom == 0) {
        f.draw(int64_t(p.x) + p.offsetX + sx, int64_t(p.y) + p.offsetY + sy, body.drawable, true);
        return;
    }
    // Zoom is a percentage about the centre point: width 400 at zoom 150 becomes 600, and with
    // centreX 300 the picture spans 0 to 600. A zoom of 0 means unscaled and was handled above
    // from the top left corner.
    int64_t w = int64_t(p.width) * p.zoom / 100, h = int64_t(p.height) * p.zoom / 100;
    // The game area offset is added by hand because the stretched draw does not go through
    // Frame::draw.
    int64_t left = p.centreX - w / 2 + sx + f.ox, top = p.centreY - h / 2 + sy + f.oy;
    auto fit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    kit::kitDrawStretched(e.kit, fit(left), fit(top), fit(left + w), fit(top + h), body.drawable, true);
}

void drawSprites(Frame& f) {
    Engine& e = f.e;
    SceneLayers& l = e.layers;
    // A count of -1 marks character mode; otherwise the count says how many set positions are in
    // use.
    if (l.spriteCount == -1) {
        for (SpritePosition& p : l.sprites) drawCharacter(f, p);
    } else {
        int32_t n = std::min(l.spriteCount, kSetPositions);
        int32_t pattern = e.banks.S[script::kSpriteOrderPattern];
        for (int32_t i = 0; i < n; ++i) {
            // Later entries cover earlier ones: three positions with pattern 0 are drawn 0, 2, 1,
            // which puts position 1 on top. A pattern outside 0 to 4 falls back to ascending
            // order. With a count of 0 the loop never runs, so n - 1 is never a negative index.
            int32_t q = pattern >= 0 && pattern < 5 ? kDrawOrder[n - 1][pattern][i] : i;
            drawSetPosition(f, q);
        }
    }
    f.opacity(255);
}

// ---- Screens drawn over the scene by their own units. They are empty until
// those units exist; the composer calls them in their places.
void drawMessageWindowBlock(Engine& e) { text::drawWindowBlock(e); }
void drawChoices(Engine& e) { screens::drawChoiceList(e); }
void drawModeScreen(Engine& e) {
    if (e.dispatch.gameMode == engine::kModeClickMap) screens::drawClickMap(e);
    if (e.dispatch.gameMode == engine::kModeTitleScreen) screens::drawTitleScreen(e);
    if (e.dispatch.gameMode == engine::kModeViewer) screens::drawViewer(e);
    if (e.dispatch.gameMode == engine::kModeSelectionTree) screens::drawSelectionTree(e);
    if (e.dispatch.gameMode == engine::kModeRoll)
        scenario::drawRoll(e, e.screenMode.gameAreaOffsetX, e.screenMode.gameAreaOffsetY);
}
void drawOverlayScreen(Engine& e) {
    if (e.dispatch.overlay == engine::kOverlayBacklog) screens::drawBacklogScreen(e);
    if (e.dispatch.overlay == engine::kOverlayConfig) screens::drawConfigScreen(e);
    if (e.dispatch.overlay == engine::kOverlayDictionary) screens::drawDictionary(e);
    if (e.dispatch.overlay == engine::kOverlaySaveLoad) screens::drawSaveScreen(e);
}
void drawPanels(Engine& e) {
    screens::drawPanel(e);
    screens::drawSystemMenu(e);
}

// Returns false when the frame goes straight to the bars (back-scroll).
bool drawScene(Frame& f) {
    Engine& e = f.e;
    // Comes before the layers because they read the swing and jitter; a later call would split one
    // frame between two shake positions.
    advanceShake(e);
    drawBackground(f);
    // Chooses the depth of the overlay picture: 1 is just above the background, 0 above the
    // sprites and 2 above the message window. Other values leave it out.
    int32_t place = e.banks.S[script::kOverlayPictureOrder];
    if (place == 1) drawOverlayPicture(f);
    drawObjects(f, 1);
    drawMangaLayer(e, kMangaLayerBehind, f.ox, f.oy);
    drawSprites(f);
    drawMangaLayer(e, kMangaLayerInFront, f.ox, f.oy);
    if (place == 0) drawOverlayPicture(f);
    drawObjects(f, 2);
    // The backlog replaces the message window and what lies above it, but true still lets the
    // overlay screen itself be drawn.
    if (e.dispatch.overlay == engine::kOverlayBacklog) return true;
    drawMessageWindowBlock(e);
    drawObjects(f, 3);
    if (place == 2) drawOverlayPicture(f);
    // The message window stays visible in back-scroll, while choices, overlay screens, panels and
    // the transition are left out.
    if (e.dispatch.overlay == engine::kOverlayBackScroll) return false;
    if (e.dispatch.gameMode == engine::kModeChoice) drawChoices(e);
    return true;
}

// Painted last so that pictures pushed past the game area by a shake or a script position are
// covered. Bit 1 of the flags gives the side bars and bit 2 those above and below: in a 1920 wide
// back buffer with offset 240 the sides cover 0 to 240 and 1680 to 1920.
void drawBars(Engine& e) {
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    int32_t ax = e.screenMode.gameAreaOffsetX, ay = e.screenMode.gameAreaOffsetY;
    int32_t w = kit::kitBackBufferWidth(e.kit), h = kit::kitBackBufferHeight(e.kit);
    uint32_t black = kit::bgra(0, 0, 0);
    if (e.composer.letterboxFlags & 1) {
        kit::kitDrawFilledBox(e.kit, 0, 0, ax, h, black);
        kit::kitDrawFilledBox(e.kit, w - ax, 0, w, h, black);
    }
    if (e.composer.letterboxFlags & 2) {
        // The panels are already drawn by now, so a top bar would paint over the open menu strip.
        if (!screens::systemMenuStripOpen(e)) kit::kitDrawFilledBox(e.kit, 0, 0, w, ay, black);
        kit::kitDrawFilledBox(e.kit, 0, h - ay, w, h, black);
    }
}

}  // namespace

void composeFrame(Engine& e) {
    kit::kitSetDrawTarget(e.kit, -1);
    kit::kitClearBackBuffer(e.kit, kit::bgra(0, 0, 0));
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    Frame f{e, e.screenMode.gameAreaOffsetX, e.screenMode.gameAreaOffsetY};
    bool overlays = true;
    // A full-screen movie and the emergency picture show nothing else; a movie
    // that is opening or starting ends the frame on the cleared screen.
    MovieFrame movie = composeFullScreenMovie(e);
    // This exit also skips the bars and leaves framesToSkip as it was.
    if (movie == MovieFrame::FrameEnded) return;
    if (movie == MovieFrame::None && e.dispatch.overlay != engine::kOverlayEmergencyPicture) {
        // There is no default case: a mode not listed draws nothing of its own but still gets the
        // overlays, panels and transition.
        switch (e.dispatch.gameMode) {
        case engine::kModeClickMap:
        case engine::kModeTitleScreen:
        case engine::kModeViewer:
        case engine::kModeSelectionTree: drawModeScreen(e); break;
        case engine::kModeRoll: drawModeScreen(e); overlays = false; break;
        case engine::kModeUnusedBlank8: overlays = false; break;
        case engine::kModeUnusedOverlaysOnly10: break;
        case engine::kModeHalted:
        case engine::kModeScenario:
        case engine::kModeChoice:
        case engine::kModeUnusedSceneLike6: overlays = drawScene(f); break;
        }
        if (overlays) {
            drawOverlayScreen(e);
            drawPanels(e);
            drawTransition(e);
        }
    }
    drawBars(e);
    e.clock.framesToSkip = 0;
}

void drawSceneBackground(Engine& e) {
    // No opacity is set on this path for the plain or zoomed picture, so the caller's current
    // value applies. In the zoom modes the call also advances the pan by a step.
    Frame f{e, e.screenMode.gameAreaOffsetX, e.screenMode.gameAreaOffsetY};
    drawBackground(f);
}

void drawSetPositionShifted(Engine& e, int32_t position, int32_t dx, int32_t dy) {
    if (position < 0 || position >= kSetPositions) return;
    // The shift goes into the frame's offset, so the sprite's stored position and S variables stay
    // untouched, and body and parts move together.
    Frame f{e, Frame::fit(int64_t(e.screenMode.gameAreaOffsetX) + dx), Frame::fit(int64_t(e.screenMode.gameAreaOffsetY) + dy)};
    drawSetPosition(f, position);
    f.opacity(255);
}

void releaseComposedImage(Engine& e) {
    kit::deleteImage(e.kit.images, e.composer.composedImage);
    // Marks that no image is held, so a later composeIntoImage does not delete the old handle a
    // second time.
    e.composer.composedImage = -1;
}

// Blends from image handles rather than drawables, in game-screen coordinates, without the game
// area offset or the shake. The image of an earlier call is replaced, so a caller must not keep
// its handle across calls.
void composeIntoImage(Engine& e) {
    kit::ImageTable& images = e.kit.images;
    Composer& c = e.composer;
    kit::deleteImage(images, c.composedImage);
    c.composedImage = kit::createImage(images, e.settings.screenWidth, e.settings.screenHeight, true);
    int32_t out = c.composedImage;
    // The click map and the title screen compose themselves.
    if (out >= 0 && e.dispatch.gameMode == engine::kModeTitleScreen) screens::composeTitleScreen(e, out);
    // If the image could not be created, composedImage stays negative and nothing is blended.
    if (out < 0 || e.dispatch.gameMode == engine::kModeClickMap || e.dispatch.gameMode == engine::kModeTitleScreen) return;
    SceneLayers& l = e.layers;
    const std::string& bg = l.background.name;
    if (!bg.empty()) {
        std::vector<SetMember> members;
        // A name starting with # stands for a set: its first member is copied as the base and the
        // others are blended over it at their own positions. If the set is not found or is empty,
        // the later branches do not match either and the image keeps no background.
        if (bg[0] == '#' && findSetEntry(e.sets.backgroundSets, bg, kComposedBackgroundMembers, members) && !members.empty()) {
            copyImageAt(images, out, 0, 0, loadCachedPicture(e, members[0].line));
            for (size_t i = 1; i < members.size(); ++i) {
                if (members[i].name.empty()) continue;
                // Loaded directly rather than through the picture cache, so this loop owns the
                // image and must delete it. Pictures from loadCachedPicture are not deleted here.
                int32_t part = data::loadPicture(e.archives, images, members[i].name);
                alphaComposite(images, out, members[i].x, members[i].y, part);
                kit::deleteImage(images, part);
            }
        } else if (bg.size() > 1 && bg[0] == 'S' && bg[1] >= '0' && bg[1] <= '9') {
            // S followed by a digit names a plain colour; a name such as SKY fails the digit test
            // and is loaded as a picture.
            kit::fillImage(images, out, backgroundColour(bg));
        } else if (bg[0] != '#') {
            copyImageAt(images, out, 0, 0, loadCachedPicture(e, bg));
        }
    }
    const std::string& ov = l.overlayName;
    if (!ov.empty() && ov != "OFF") {
        if (isOverlayColourName(ov)) {
            // The colour gets an image of its own so that it can be blended by its alpha; filling
            // the output directly would wipe out the background.
            int32_t veil = kit::createImage(images, e.settings.screenWidth, e.settings.screenHeight, true);
            kit::fillImage(images, veil, overlayColour(ov));
            alphaComposite(images, out, 0, 0, veil);
            kit::deleteImage(images, veil);
        } else {
            alphaComposite(images, out, 0, 0, loadCachedPicture(e, ov));
        }
    }
    // Reads the same S variable blocks as drawObjects, but takes the slot's image instead of its
    // drawable.
    auto objects = [&](int32_t key) {
        for (int32_t i = 0; i < kObjectSlots; ++i) {
            const int32_t* fields = &e.banks.S[script::kObjectFirst + kObjectFields * i];
            if (fields[0] == key) alphaComposite(images, out, fields[1], fields[2], l.objects[i].image);
        }
    };
    objects(1);
    lookUpBody(e, std::string());
    lookUpPart(e, std::string());
    if (l.spriteCount == -1) replaceCharacters(e);
    else setSprites(e, -1);
    if (l.spriteCount == -1) {
        for (const SpritePosition& p : l.sprites)
            if (p.partsCount > 0 && p.body >= 0)
                alphaComposite(images, out, p.x + p.offsetX, p.y + p.offsetY, e.usageCaches.bodies[p.body].image);
    } else {
        // The cap at kSetPositions keeps a larger count from running past the set positions.
        for (int32_t q = 0; q < std::min(l.spriteCount, kSetPositions); ++q) {
            const SpritePosition& p = l.sprites[q];
            if (p.partsCount <= 0 || p.body < 0) continue;
            // As on the screen, a body that could not be blended takes its parts with it.
            if (alphaComposite(images, out, p.x, p.y, e.usageCaches.bodies[p.body].image) != 0) continue;
            for (int32_t i = 1; i < p.partsCount && i <= kSpriteParts; ++i)
                if (p.parts[i - 1] >= 0)
                    alphaComposite(images, out, p.x + p.partX[i - 1], p.y + p.partY[i - 1],
                                   e.usageCaches.parts[p.parts[i - 1]].image);
        }
    }
    // Comes after the sprites so that the window lies over them.
    text::composeWindowIntoImage(e, out);
    // The choices add their pictures here once they exist.
    objects(2);
}

}  // namespace graphics
