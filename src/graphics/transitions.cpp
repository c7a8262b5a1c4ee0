#include "graphics/transitions.h"

#include <algorithm>
#include <vector>

#include "data/picture_loader.h"
#include "engine/engine.h"
#include "graphics/frame_composition.h"
#include "graphics/image_helpers.h"
#include "graphics/picture_cache.h"
#include "kit/masked_draw.h"
#include "kit/render.h"
#include "screens/gallery.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"

namespace graphics {

namespace {

// Transition codes with a meaning of their own.
constexpr int32_t kCodeNone = -1, kCodeRunOn = 0, kCodeEndFrame = 4;
constexpr int32_t kCodeMaskFade = 126, kCodeTimedFade = 127, kFirstTimedCode = 128;
constexpr int32_t kTimedStep = 17;            // the timed effects take this much off every frame
constexpr int32_t kStripWidth = 32, kBandHeight = 24;
constexpr int32_t kModalWaitFrameLimit = 3600;   // a minute: a transition that waits for a click cannot hold it forever
constexpr int32_t kSpeeds = 5;                // S11 values 0..4

// Per-frame change of the rules "by speed", by S11.
constexpr int32_t kSpeedSteps[kSpeeds] = {8, 16, 4, 2, 1};
// Circle radius per unit of progress, by S11.
constexpr int32_t kCircleSteps[kSpeeds] = {20, 40, 10, 5, 3};

int32_t speedIndex(const Engine& e) {
    int32_t s = e.banks.S[script::kTransitionSpeed];
    return s >= 0 && s < kSpeeds ? s : 0;
}

// The generated pattern behind each code that uses one; -1 for the others.
int32_t patternOfCode(int32_t code) {
    switch (code) {
    case 15: return 0;
    case 16: return 1;
    case 19: return 2;
    case 20: return 3;
    case 21: return 5;
    case 22: return 8;
    case 23: return 9;
    case 24: return 7;
    default: return -1;
    }
}

bool isFade(int32_t type) { return type >= 1 && type <= 3; }
bool isStrips(int32_t type) { return type >= 11 && type <= 13; }
bool isCircle(int32_t type) { return type == 17 || type == 18; }
bool isPictureRule(int32_t type) { return (type >= 5 && type <= 10) || type == 14; }
bool isGeneratedRule(int32_t type) { return patternOfCode(type) >= 0; }

int32_t screenWidth(const Engine& e) { return e.settings.screenWidth; }
int32_t screenHeight(const Engine& e) { return e.settings.screenHeight; }

// ---- Masks

// A kit mask of the game-screen size from a CPU-side image; a picture of
// another size is stretched to it (nearest pixel), so every screen pixel has
// a mask value.
int32_t makeScreenMask(Engine& e, int32_t image) {
    const kit::Image* img = kit::imageAt(e.kit.images, image);
    if (!img) return -1;
    int32_t w = screenWidth(e), h = screenHeight(e);
    if (img->width == w && img->height == h) return kit::kitMakeMask(e.kit, image);
    if (w <= 0 || h <= 0 || w > kit::kMaxImageSide || h > kit::kMaxImageSide) return -1;
    kit::Image scaled = kit::makeImage(w, h);
    bool palette = img->palette;
    for (int32_t y = 0; y < h; ++y) {
        size_t sy = size_t(int64_t(y) * img->height / h);
        for (int32_t x = 0; x < w; ++x) {
            size_t i = sy * img->width + size_t(int64_t(x) * img->width / w);
            scaled.row(y)[x] = palette ? img->colors[img->indices[i]] : img->pixels[i];
        }
    }
    return kit::kitMakeMaskFrom(e.kit, scaled);
}

void deleteMaskPicture(Engine& e) {
    TransitionState& t = e.transition;
    kit::deleteImage(e.kit.images, t.maskImage);
    kit::kitDeleteMask(e.kit, t.maskPicture);
    t.maskImage = t.maskPicture = -1;
}

void deleteGeneratedMask(Engine& e) {
    TransitionState& t = e.transition;
    kit::deleteImage(e.kit.images, t.generatedImage);
    kit::kitDeleteMask(e.kit, t.generatedMask);
    t.generatedImage = t.generatedMask = -1;
}

// Loads a mask picture by name with the archive loader; false when it is missing.
bool loadMask(Engine& e, const std::string& name) {
    TransitionState& t = e.transition;
    t.maskImage = data::loadPicture(e.archives, e.kit.images, name);
    if (t.maskImage < 0) {
        reportMissingPicture(e, name);
        return false;
    }
    t.maskPicture = makeScreenMask(e, t.maskImage);
    return true;
}

struct Pattern {
    kit::Image& image;
    int32_t w, h;
    void fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
        x1 = std::max(x1, 0), y1 = std::max(y1, 0), x2 = std::min(x2, w), y2 = std::min(y2, h);
        if (x1 >= x2) return;   // blocks past the right edge (pattern 8) write nothing
        for (int32_t y = y1; y < y2; ++y) std::fill_n(image.indices.begin() + size_t(y) * w + x1, x2 - x1, uint8_t(value));
    }
    void row(int32_t y, int32_t value) { fill(0, y, w, y + 1, value); }
    void column(int32_t x, int32_t value) { fill(x, 0, x + 1, h, value); }
};

void fillPattern(Engine& e, Pattern& p, int32_t pattern) {
    auto random = [&] { return script::randomBelow(e.interp.random, 256); };
    const int32_t w = p.w, h = p.h;
    switch (pattern) {
    case 0:
        for (int32_t i = 0; i < h; i += 2) {
            p.row(i, int32_t(int64_t(i) * 255 / h));
            p.row(h - 1 - i, int32_t(int64_t(i) * 255 / h));
        }
        break;
    case 1:
        for (int32_t i = 0; i < w; i += 2) {
            p.column(i, int32_t(int64_t(i) * 255 / w));
            p.column(w - 1 - i, int32_t(int64_t(i) * 255 / w));
        }
        break;
    case 2:
        for (uint8_t& v : p.image.indices) v = uint8_t(random());
        break;
    case 3:
    case 4:
    case 5: {
        const int32_t side = pattern == 3 ? 4 : pattern == 4 ? 16 : 64;
        for (int32_t y = 0; y < h; y += side)
            for (int32_t x = 0; x < w; x += side) p.fill(x, y, x + side, y + side, random());
        break;
    }
    case 6:
        for (int32_t i = 0; i < h; i += 2) p.row(h - 1 - i, random());
        break;
    case 7:
        for (int32_t y = 0; y < h; ++y) p.row(y, random());
        break;
    case 8: {
        constexpr int32_t kBlock = 40;
        const int32_t n = (w + h) / kBlock;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < h / kBlock && i - j >= 0; ++j)
                p.fill((i - j) * kBlock, j * kBlock, (i - j + 1) * kBlock, (j + 1) * kBlock, i * 255 / n);
        break;
    }
    case 9: {
        // Bands of W / 255 pixels; a screen narrower than 255 pixels gets bands of one pixel.
        const int32_t step = std::max(1, w / 255);
        for (int32_t x = 0; x < w; x += step) p.fill(x, 0, x + step, h, int32_t(int64_t(x) * 255 / w));
        break;
    }
    default: break;   // other patterns leave the mask black: the whole old screen goes at once
    }
}

// ---- The old screen

void captureScreen(Engine& e, bool retry) {
    TransitionState& t = e.transition;
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    for (int attempt = 0; attempt < (retry ? 2 : 1); ++attempt) {
        kit::kitDeleteDrawable(e.kit, t.capturedScreen);
        t.capturedScreen = kit::kitMakeBlankDrawable(e.kit, screenWidth(e), screenHeight(e));
        if (kit::kitCaptureScreen(e.kit, ox, oy, ox + screenWidth(e), oy + screenHeight(e), t.capturedScreen) == 0)
            return;
    }
    kit::kitDeleteDrawable(e.kit, t.capturedScreen);
    t.capturedScreen = -1;
}

int32_t holdFor(const Engine& e) {
    return e.banks.S[script::kEffectsForced] != 0 ? engine::kTransitionHeld : engine::kTransitionClickable;
}

// ---- One frame of each kind. Each returns true when the transition ends.

struct Overlay {
    Engine& e;
    int32_t ox, oy, w, h;
    int32_t capture() const { return e.transition.capturedScreen; }
    int32_t whole() { return kit::kitDrawPicture(e.kit, ox, oy, capture(), false); }
    void part(int32_t x, int32_t y, int32_t width, int32_t height) {
        if (width > 0 && height > 0) kit::kitDrawPart(e.kit, ox + x, oy + y, x, y, width, height, capture(), false);
    }
    void throughMask(int32_t mask, int32_t threshold, int32_t border) {
        kit::kitDrawMasked(e.kit, ox, oy, capture(), mask, threshold, border, false);
    }
};

// Counts the progress down by step; true once it fell below 0 (it is then 0).
bool countDown(TransitionState& t, int32_t step) {
    t.transitionProgress -= step;
    if (t.transitionProgress >= 0) return false;
    t.transitionProgress = 0;
    return true;
}

int32_t fadeStep(int32_t type) { return type == 1 ? 32 : type == 2 ? 16 : 4; }

int32_t ruleStep(const Engine& e, int32_t type) {
    int32_t f = 1 + e.clock.framesToSkip;
    switch (type) {
    case 5: case 8: return 16 * f;
    case 6: case 9: return 8 * f;
    case 7: return 4 * f;
    case 10: return 4 * f + 4 * e.clock.framesToSkip;
    default: return kSpeedSteps[speedIndex(e)] * f;
    }
}

bool fadeFrame(Overlay& o, int32_t type) {
    TransitionState& t = o.e.transition;
    bool ends = countDown(t, fadeStep(type) * (1 + o.e.clock.framesToSkip));
    kit::kitSetDrawBlendMode(o.e.kit, kit::BlendMode::Alpha, t.transitionProgress);
    bool failed = o.whole() != 0;
    return ends || (failed && type != 2);
}

bool timedFrame(Overlay& o, int32_t type) {
    TransitionState& t = o.e.transition;
    if (t.transitionProgress > 0) t.transitionProgress -= kTimedStep;
    int32_t left = std::max(t.transitionProgress, 0);
    int32_t shown = t.transitionTotal > 0 ? int32_t(int64_t(left) * 255 / t.transitionTotal) : 0;
    if (type == kCodeMaskFade) o.throughMask(t.maskPicture, 255 - shown, kSoftMaskBorder);
    else {
        kit::kitSetDrawBlendMode(o.e.kit, kit::BlendMode::Alpha, shown);
        o.whole();
    }
    return t.transitionProgress <= 0;
}

bool ruleFrame(Overlay& o, int32_t type) {
    TransitionState& t = o.e.transition;
    bool ends = countDown(t, ruleStep(o.e, type));
    int32_t mask = isPictureRule(type) ? t.maskPicture : t.generatedMask;
    int32_t border = type >= 8 && type <= 10 ? kHardMaskBorder : kSoftMaskBorder;
    o.throughMask(mask, 255 - t.transitionProgress, border);   // no mask: nothing is drawn
    return ends;
}

int32_t stripValue(const Engine& e, int32_t progress) {
    switch (speedIndex(e)) {
    case 1: return progress * 3;
    case 2: return progress / 2;
    case 3: return progress / 3;
    case 4: return progress / 4;
    default: return progress;
    }
}

bool stripsFrame(Overlay& o, int32_t type) {
    TransitionState& t = o.e.transition;
    t.transitionProgress += 1 + o.e.clock.framesToSkip;
    int32_t v = stripValue(o.e, t.transitionProgress);
    bool ends = false;
    if (type == 12) {
        int32_t bands = o.h / kBandHeight;
        if (v > bands + kBandHeight) {
            v = bands + kBandHeight - 1;
            ends = true;
        }
        for (int32_t j = 0; j < bands; ++j)
            o.part(0, kBandHeight * j, o.w, std::min(kBandHeight, kBandHeight - v + j));
        return ends;
    }
    int32_t strips = o.w / kStripWidth;
    if (v > strips + kStripWidth) {
        v = strips + kStripWidth - 1;
        ends = true;
    }
    for (int32_t k = 0; k < strips; ++k) {
        int32_t w = std::min(kStripWidth, kStripWidth - v + k);
        if (w <= 0) continue;
        int32_t x = type == 11 ? kStripWidth * k : o.w - w - kStripWidth * k;
        o.part(x, 0, w, o.h);
    }
    return ends;
}

// The circle's rows as the midpoint walk visits them: rows cy - k and cy + k
// take spans of the capture outside the circle (opening: from the edges to
// cx - h and from cx + h) or inside it (closing: cx - h to cx + h). The walk
// visits a row many times; the spans are copies of the same picture, so the
// row ends up holding the union of its spans, which is the span of the
// smallest h (opening) or the largest (closing). Each row is drawn once with it.
bool circleFrame(Overlay& o, int32_t type) {
    TransitionState& t = o.e.transition;
    t.transitionProgress += 1 + o.e.clock.framesToSkip;
    int64_t v = int64_t(t.transitionProgress) * kCircleSteps[speedIndex(o.e)];
    int32_t reach = o.w * 3 / 5;
    if (v > reach) return true;
    bool opening = type == 17;
    int32_t r = opening ? int32_t(v) : reach - int32_t(v);
    int32_t cx = o.w / 2, cy = o.h / 2;
    if (opening && cy > r) {
        o.part(0, 0, o.w, cy - r);
        o.part(0, o.h + r - cy, o.w, cy - r);
    }
    std::vector<int32_t>& half = t.circleRows;
    half.assign(size_t(std::max(0, std::min(r, cy)) + 1), -1);
    auto visit = [&](int32_t k, int32_t h) {
        if (k > cy || k >= int32_t(half.size())) return;
        int32_t& best = half[size_t(k)];
        if (best < 0 || (opening ? h < best : h > best)) best = h;
    };
    // The midpoint walk over one octant, mirrored into the rows above and below the centre.
    int32_t x = r, y = 0, d = r;
    while (y <= x) {
        visit(y, std::min(x, cx));
        visit(x, std::min(y, cx));
        d -= 2 * y - 1;
        ++y;
        if (d < 0) {
            d += 2 * (x - 1);
            --x;
        }
    }
    for (int32_t k = 0; k < int32_t(half.size()); ++k) {
        int32_t h = half[size_t(k)];
        if (h < 0) continue;
        for (int32_t row : {cy - k, cy + k}) {
            if (opening) {
                o.part(0, row, cx - h, 1);
                o.part(cx + h, row, o.w - (cx + h), 1);
            } else {
                o.part(cx - h, row, 2 * h, 1);
            }
            if (k == 0) break;
        }
    }
    return false;
}

}  // namespace

// ---- Start and end

void startTransition(Engine& e, int32_t code) {
    engine::DispatcherState& d = e.dispatch;
    auto& S = e.banks.S;
    if (code == kCodeNone) return;
    if (code == kCodeEndFrame) {
        d.runOnCount = 0;
        d.yieldRequested = 1;
        return;
    }
    if (code == kCodeRunOn) {
        d.yieldRequested = 0;
        d.runOnCount = 1;
        return;
    }
    // Skipping, or effects turned off: the change shows at once.
    if (S[script::kEffectsForced] == 0 && (e.quickButtons.skipMode || e.banks.G[script::kEffectsOff] != 0)) return;
    S[script::kTransitionCut] = 0;
    captureScreen(e, true);
    TransitionState& t = e.transition;
    d.runOnCount = 0;
    d.yieldRequested = 1;
    t.transitionType = code;
    if (code >= kFirstTimedCode) {
        t.transitionType = kCodeTimedFade;
        t.transitionProgress = t.transitionTotal = code * 100 - 12700;
    } else if (isStrips(code) || isCircle(code)) {
        t.transitionProgress = 0;
    } else if (code == kCodeMaskFade || code == kCodeTimedFade) {
        t.transitionProgress = t.transitionTotal = 0;   // without a time they end in their first frame
    } else if (code > 24) {
        t.transitionProgress = 0;   // draws nothing and lasts until a click
    } else {
        t.transitionProgress = 255;
    }
    if (isGeneratedRule(code)) generateMask(e, patternOfCode(code));
    d.transitionState = holdFor(e);
}

void deleteCapturedScreen(Engine& e) {
    kit::kitDeleteDrawable(e.kit, e.transition.capturedScreen);
    e.transition.capturedScreen = -1;
}

namespace {

// The transition stops; the generated mask is left as it is.
void stopTransition(Engine& e) {
    e.transition.transitionType = 0;
    e.dispatch.transitionState = engine::kTransitionNone;
    deleteCapturedScreen(e);
    e.banks.S[script::kTransitionSpeed] = 0;
}

}  // namespace

void endTransition(Engine& e) {
    stopTransition(e);
    deleteGeneratedMask(e);   // the mask picture of MASK and MFADE stays
}

void cutTransitionShort(Engine& e) {
    e.banks.S[script::kTransitionCut] = 1;
    stopTransition(e);
}

void drawTransition(Engine& e) {
    int32_t type = e.transition.transitionType;
    if (type == 0) return;
    Overlay o{e, e.screenMode.gameAreaOffsetX, e.screenMode.gameAreaOffsetY, screenWidth(e), screenHeight(e)};
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    bool ends = false;
    if (isFade(type)) ends = fadeFrame(o, type);
    else if (type == kCodeMaskFade || type == kCodeTimedFade) ends = timedFrame(o, type);
    else if (isPictureRule(type) || isGeneratedRule(type)) ends = ruleFrame(o, type);
    else if (isStrips(type)) ends = stripsFrame(o, type);
    else if (isCircle(type)) ends = circleFrame(o, type);
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    if (ends) endTransition(e);
}

void waitForTransition(Engine& e) {
    for (int32_t frames = 0; e.dispatch.transitionState != engine::kTransitionNone && frames < kModalWaitFrameLimit;
         ++frames) {
        sound::soundUpdate(e);
        composeFrame(e);
        kit::kitPresent(e.kit);
        ++e.clock.frameCounter;
    }
}

// ---- Masks

void generateMask(Engine& e, int32_t pattern) {
    deleteGeneratedMask(e);
    TransitionState& t = e.transition;
    t.generatedImage = kit::createPaletteImage(e.kit.images, screenWidth(e), screenHeight(e));
    kit::Image* image = kit::imageAt(e.kit.images, t.generatedImage);
    if (!image) return;
    for (int i = 0; i < 256; ++i) image->colors[i] = kit::bgra(uint8_t(i), uint8_t(i), uint8_t(i));
    Pattern p{*image, image->width, image->height};
    fillPattern(e, p, pattern);
    t.generatedMask = kit::kitMakeMask(e.kit, t.generatedImage);
}

void loadMaskPicture(Engine& e, const std::string& name) {
    deleteMaskPicture(e);
    if (!name.empty()) loadMask(e, name);
}

void maskFade(Engine& e, int32_t ms, const std::string& name) {
    TransitionState& t = e.transition;
    t.maskFadeName = name;
    deleteMaskPicture(e);
    loadMask(e, name);
    captureScreen(e, false);
    t.transitionType = kCodeMaskFade;
    t.transitionProgress = t.transitionTotal = ms;
    e.dispatch.transitionState = holdFor(e);
}

// ---- Shake

void startShake(Engine& e, int32_t kind, int32_t amplitude, int32_t ms) {
    ShakeState& s = e.transition.shake;
    constexpr int32_t kDefaultAmplitude = 10, kDefaultDuration = 80;
    s.type = kind + 1;
    s.amplitude = (amplitude & 0xFF) != 0 ? (amplitude & 0xFF) : kDefaultAmplitude;
    int32_t d = (ms & 0xFF) != 0 ? (ms & 0xFF) : kDefaultDuration;
    s.count = d / (e.quickButtons.skipMode ? 20 : 10);
    if (s.count == 0) s.count = 2;
    s.total = s.count;
    s.subCounter = 0;
    e.dispatch.transitionState = engine::kTransitionHeld;
}

void advanceShake(Engine& e) {
    ShakeState& s = e.transition.shake;
    Composer& c = e.composer;
    c.swingX = c.swingY = c.jitterX = c.jitterY = 0;
    if (s.type == 0 || s.total <= 0) return;
    auto random = [&] { return script::randomBelow(e.interp.random, 2 * s.amplitude) - s.amplitude; };
    int32_t swing = s.amplitude * s.count / s.total;
    if (s.count % 2 != 0) swing = -swing;
    switch (s.type) {
    case 1: c.swingX = swing; break;
    case 2: c.swingY = swing; break;
    case 3:
        c.swingX = random() * s.count / s.total;
        c.swingY = random() * s.count / s.total;
        break;
    case 4:
        c.jitterX = random();
        c.jitterY = random();
        break;
    default: break;
    }
    if (s.count == 0) return;
    if (s.subCounter >= 2) {
        s.subCounter = 0;
        if (--s.count == 0) {
            s.type = 0;
            e.dispatch.transitionState = engine::kTransitionNone;
        }
    } else {
        ++s.subCounter;
    }
}

// ---- Scroll

namespace {

constexpr int32_t kScrollSpeeds[] = {1, 2, 4, 8, 16, 32};   // pixels a frame by speed 0..5

// The view the scroll ends on becomes the background picture.
void showEndView(Engine& e, int32_t view) {
    BackgroundLayer& b = e.layers.background;
    kit::kitDeleteDrawable(e.kit, b.drawable);
    kit::deleteImage(e.kit.images, b.solidImage);
    b.solidImage = b.image = view;
    b.drawable = kit::kitMakeDrawable(e.kit, view);
    b.width = screenWidth(e);
    b.height = screenHeight(e);
    b.partCount = 0;
}

}  // namespace

void scrollPicture(Engine& e, const std::string& name, int32_t direction, int32_t speed) {
    screens::recordSeenPicture(e, name);
    int32_t pw = 0, ph = 0;
    int32_t image = loadCachedPicture(e, name, pw, ph);
    if (image < 0) return;
    int32_t picture = kit::kitMakeDrawable(e.kit, image);
    if (picture < 0) return;
    notBuilt(e, "windowMenuItemsDisabled");
    const int32_t w = screenWidth(e), h = screenHeight(e);
    bool vertical = direction == 0 || direction == 2;
    int32_t view = kit::createImage(e.kit.images, w, h, false);
    kit::fillImage(e.kit.images, view, kit::bgra(0, 0, 0));
    // Pictures smaller than the screen give a negative start: the copy clips and the rest stays black.
    int32_t viewX = direction == 3 ? pw - w : 0, viewY = direction == 2 ? ph - h : 0;
    copyImageAt(e.kit.images, view, -viewX, -viewY, image);
    int64_t start = direction == 0 ? h - ph : direction == 1 ? w - pw : 0;
    int32_t sign = direction == 0 || direction == 1 ? 1 : -1;
    int64_t distance = vertical ? int64_t(ph) - h : int64_t(pw) - w;
    int32_t step = kScrollSpeeds[std::clamp(speed, 0, 5)];
    showEndView(e, view);
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    for (int64_t l = 0; l < distance; l += step) {
        // The loop answers only to a held mouse button; the kit still gathers input so it sees one.
        if (kit::kitProcessMessages(e.kit) == -1 || kit::kitMouseButtons(e.kit) != 0) break;
        kit::kitClearBackBuffer(e.kit, kit::bgra(0, 0, 0));
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
        int64_t offset = start + sign * l;
        int32_t x = ox + int32_t(vertical ? 0 : offset), y = oy + int32_t(vertical ? offset : 0);
        kit::kitDrawPicture(e.kit, x, y, picture, false);
        kit::kitPresent(e.kit);
    }
    kit::kitDeleteDrawable(e.kit, picture);
    notBuilt(e, "windowMenuItemsEnabled");
}

}  // namespace graphics
