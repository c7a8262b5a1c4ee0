// The status screen: the base picture is composed once at opening with the
// three trainings and the filled gauge cells; hovering lights a training, and
// picking one blinks its next cell while the screen fades out, then raises its level.
#include "screens/status_screen.h"

#include <algorithm>

#include "data/picture_loader.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/image_helpers.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "kit/render.h"
#include "screens/save_data.h"
#include "screens/title_layout.h"
#include "screens/title_screens.h"
#include "script/s_bank.h"
#include "script/v_bank.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kOpenTransition = 2;
constexpr int32_t kCellPitch = 32;
constexpr int32_t kFadeStep = 8;
// statusFade starts at 1 and grows by 8 a frame: alpha is 255 up to 121, 247 at 129 and 0 at 377.
// The step after that gives 385, past kFadeEnd, so the fade takes 48 frames.
constexpr int32_t kFadeOpaqueUntil = 376;   // alpha = 376 - statusFade, within 0-255
constexpr int32_t kFadeEnd = 384;
constexpr int32_t kBlinkBit = 32;           // four frames on, four off

struct Training {
    const char* picture;
    const char* lockedPicture;   // training 3 before it is offered
    int32_t x, y;                // the picture's place; the hover region is 424 x 232 from here
    int32_t gaugeX, gaugeY;
    bool markedCells;            // cells 5 and 8 use the marked form
};

constexpr int32_t kRegionWidth = 424, kRegionHeight = 232;
// The three hover regions do not overlap, so the order in which they are tested does not affect
// the result.
constexpr Training kTrainings[script::kLevels] = {
    {"sys_cs_a1", nullptr, 212, 100, 267, 343, true},
    {"sys_cs_b1", nullptr, 644, 100, 700, 343, true},
    {"sys_cs_c1", "sys_cs_c3", 428, 388, 483, 631, false},
};

// Loaded by position into parts, which is then indexed by StatusPart, so this order must match
// that enum.
constexpr const char* kPartNames[kStatusParts] = {
    "sys_cs_a2", "sys_cs_b2", "sys_cs_c2", "sys_cs_d1", "sys_cs_d2", "sys_cs_e1", "sys_cs_e2",
};

StatusScreenState& state(Engine& e) { return e.titleScreen.status; }

bool thirdOffered(const Engine& e) { return e.banks.V[script::kThirdTraining] != 0; }

// The level of training t (0-2) as the gauge shows it. Scripts may write any
// value: one outside 0-10 is reported and shown within it.
int32_t shownLevel(Engine& e, int32_t t) {
    // Only the returned value is clamped; the bank keeps what the script wrote, and drawBlink and
    // finishTraining read it raw.
    int32_t level = e.banks.V[script::kFirstLevel + t];
    if (level >= 0 && level <= kGaugeCells) return level;
    engine::reportScriptError(e, engine::kErrorKindPlain,
                              "V" + std::to_string(script::kFirstLevel + t) + " = " + std::to_string(level) +
                                  ": a status level is 0-10");
    return std::clamp(level, 0, kGaugeCells);
}

// The cell picture: filled or blinking, marked on cells 5 and 8 of the first two gauges.
const text::WindowPicture& cellPicture(Engine& e, int32_t t, int32_t cell, bool blink) {
    bool marked = kTrainings[t].markedCells && (cell == 5 || cell == 8);
    StatusPart part = marked ? (blink ? kStatusCellMarkedBlink : kStatusCellMarked)
                             : (blink ? kStatusCellBlink : kStatusCell);
    return state(e).parts[size_t(part)];
}

void composeBase(Engine& e) {
    kit::ImageTable& images = e.kit.images;
    text::WindowPicture& base = state(e).base;
    // Released before the handle is overwritten, since the screen can be composed again at a later
    // opening.
    text::releaseWindowPart(e, base);
    base.image = data::loadPicture(e.archives, images, "sys_cs_base");
    if (base.image < 0) {
        graphics::reportMissingPicture(e, "sys_cs_base");
        // A black image of the layout's size stands in, so the trainings and gauges still have
        // something to be drawn on.
        base.image = kit::createImage(images, kTitleLayoutWidth, kTitleLayoutHeight, true);
        kit::fillImage(images, base.image, kit::bgra(0, 0, 0));
    }
    kit::imageSize(images, base.image, base.width, base.height);
    for (int32_t t = 0; t < script::kLevels; ++t) {
        const Training& training = kTrainings[t];
        // Only a training with a locked picture can show as locked; the other two have nullptr
        // there.
        const char* name = training.lockedPicture && !thirdOffered(e) ? training.lockedPicture : training.picture;
        int32_t picture = data::loadPicture(e.archives, images, name);
        if (picture < 0) graphics::reportMissingPicture(e, name);
        graphics::alphaComposite(images, base.image, training.x, training.y, picture);
        kit::deleteImage(images, picture);
    }
    for (int32_t t = 0; t < script::kLevels; ++t) {
        int32_t level = shownLevel(e, t);
        // Level 3 fills cells 0, 1 and 2; on the first gauge these lie at x 267, 299 and 331.
        for (int32_t cell = 0; cell < level; ++cell)
            graphics::alphaComposite(images, base.image, kTrainings[t].gaugeX + kCellPitch * cell, kTrainings[t].gaugeY,
                                     cellPicture(e, t, cell, false).image);
    }
}

// Returns 1-3 for a training and 0 for none, the numbering that statusHover and kLastTraining
// share; the tables count from 0.
int32_t trainingAt(const Engine& e, int32_t x, int32_t y) {
    for (int32_t t = 0; t < script::kLevels; ++t) {
        const Training& training = kTrainings[t];
        // Until it is offered, the third training can be neither lit nor picked, as both go
        // through this result.
        if (t == 2 && !thirdOffered(e)) break;
        if (x >= training.x && x < training.x + kRegionWidth && y >= training.y && y < training.y + kRegionHeight)
            return t + 1;
    }
    return 0;
}

// The picked training's next cell, while the blink is on.
void drawBlink(Engine& e, const LayoutOrigin& origin) {
    StatusScreenState& s = state(e);
    int32_t picked = e.banks.V[script::kLastTraining];
    // The fade has already been stepped when this runs, so the cell shows at 33, 41, 49 and 57 and
    // is hidden from 65 to 89.
    if (!(s.statusFade & kBlinkBit) || picked < 1 || picked > script::kLevels) return;
    int32_t t = picked - 1;
    // Cells count from 0, so the current level is also the index of the first empty cell: at level
    // 3 the blink falls on cell 3, the fourth.
    int32_t level = e.banks.V[script::kFirstLevel + t];
    if (level < 0 || level >= kGaugeCells) return;   // a full gauge has no next cell
    drawLayoutPicture(e, origin, kTrainings[t].gaugeX + kCellPitch * level, kTrainings[t].gaugeY,
                      cellPicture(e, t, level, true));
}

// The fade's end: the picked level goes up by one (not past a full gauge).
void finishTraining(Engine& e) {
    int32_t picked = e.banks.V[script::kLastTraining];
    // The screen closes even when the picked number is out of range; only the level change is
    // skipped then.
    closeTitleScreen(e);
    if (picked < 1 || picked > script::kLevels) return;
    // A reference into the bank, so the increment is stored directly. At 10 the level stays as it
    // is.
    int16_t& level = e.banks.V[script::kFirstLevel + picked - 1];
    if (level < kGaugeCells) ++level;
}

}  // namespace

void openStatusScreen(Engine& e) {
    StatusScreenState& s = state(e);
    graphics::emptyPictureCache(e);
    graphics::startTransition(e, kOpenTransition);
    e.banks.S[script::kWindowShown] = 0;
    auto& V = e.banks.V;
    // Must come before composeBase, which picks the third training's picture by this flag. Level 6
    // on both gauges is the least that sets it, and nothing in this screen clears it again.
    if (V[script::kFirstLevel] > 5 && V[script::kFirstLevel + 1] > 5) V[script::kThirdTraining] = 1;
    // The parts come before the base, because composeBase copies the filled gauge cells out of
    // them.
    for (int32_t p = 0; p < kStatusParts; ++p) loadLayoutPicture(e, kPartNames[p], s.parts[size_t(p)]);
    composeBase(e);
    // Made after composing, so that the drawable is built from the finished image.
    remakeDrawable(e, s.base);
    s.statusHover = 0;
    s.statusFade = 0;
    e.titleScreen.kind = kTitleScreenStatus;
    e.dispatch.gameMode = engine::kModeTitleScreen;
    // Runs last, when the third training's flag and the game mode already have their new values.
    autoSave(e);
}

void statusScreenHover(Engine& e) {
    StatusScreenState& s = state(e);
    // Once a training is picked the hover is frozen, so its highlight stays lit through the fade.
    if (s.statusFade != 0) return;
    int32_t x = 0, y = 0;
    layoutMouse(e, x, y);
    s.statusHover = trainingAt(e, x, y);
}

void statusScreenClick(Engine& e, int32_t pressed) {
    StatusScreenState& s = state(e);
    // Either button picks. The pointer is not read again here: the training is the one the last
    // hover call found, and a running fade blocks a second pick.
    if (!(pressed & (engine::kLeftButton | engine::kRightButton)) || s.statusHover == 0 || s.statusFade != 0) return;
    e.banks.V[script::kLastTraining] = int16_t(s.statusHover);
    // Any value but 0 means fading, and drawStatusScreen advances it from here. The level itself
    // rises only at the end of the fade.
    s.statusFade = 1;
}

void drawStatusScreen(Engine& e) {
    StatusScreenState& s = state(e);
    LayoutCanvas& canvas = e.titleScreen.canvas;
    int32_t alpha = 255;
    if (s.statusFade != 0) {
        // Alpha uses the value before the step, while the blink and the end test below use the
        // value after it.
        alpha = std::clamp(kFadeOpaqueUntil - s.statusFade, 0, 255);
        s.statusFade += kFadeStep;
    }
    LayoutOrigin origin = beginLayoutDraw(e, canvas);
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, alpha);
    drawLayoutPicture(e, origin, 0, 0, s.base);
    if (s.statusHover >= 1 && s.statusHover <= script::kLevels) {
        const Training& t = kTrainings[s.statusHover - 1];
        // Needs the three highlight parts to be consecutive in StatusPart, in the order of the
        // trainings.
        drawLayoutPicture(e, origin, t.x, t.y, s.parts[size_t(kStatusHighlight1 + s.statusHover - 1)]);
    }
    if (s.statusFade != 0) drawBlink(e, origin);
    endLayoutDraw(e, canvas);
    // Left until endLayoutDraw is done, as finishTraining closes the screen this frame was
    // drawing.
    if (s.statusFade >= kFadeEnd) finishTraining(e);
}

void releaseStatusScreen(Engine& e) {
    StatusScreenState& s = state(e);
    text::releaseWindowPart(e, s.base);
    for (text::WindowPicture& p : s.parts) text::releaseWindowPart(e, p);
    s.statusHover = 0;
    s.statusFade = 0;
}

void composeStatusScreen(Engine& e, int32_t image) {
    // Copies the base alone: trainings and filled cells are in it, the hover highlight and the
    // blinking cell are not.
    graphics::alphaComposite(e.kit.images, image, 0, 0, state(e).base.image);
}

void remakeStatusDrawables(Engine& e) {
    StatusScreenState& s = state(e);
    // The base is not composed again, so the gauges keep the levels they had at opening.
    remakeDrawable(e, s.base);
    for (text::WindowPicture& p : s.parts) remakeDrawable(e, p);
}

}  // namespace screens
