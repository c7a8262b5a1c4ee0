/*
 * Keeps the credit roll's state: sets it up, moves it on each frame and takes in new lines and
 * backgrounds. All of it works on the one RollState in e.interp.roll. The roll's clock raises a
 * request, rollRunsWithScript passes it on, and rollText answers it by filling the next slot of
 * the line ring. startRoll has to come first, since without it the ring has no slots and rollText
 * drops its line. Ending only starts a counter here; drawRoll counts it up and finally resets the
 * state.
 */
#include "scenario/roll.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/picture_cache.h"
#include "kit/render.h"
#include "screens/window_menu.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"

namespace scenario {

using namespace script;  // the language types the roll reads

namespace {

constexpr int kGameClearedFlag = 999;     // E999: the game has been cleared once
constexpr int32_t kEndingMusicFade = 4;   // the music fades out with the roll
constexpr int32_t kAssumedRefreshRate = 60;
constexpr int32_t kOpacityStep = 2;       // a line's opacity grows by this each step

void forgetLine(Engine& e, RollLine& line) {
    kit::kitDeleteDrawable(e.kit, line.drawable);
    kit::deleteImage(e.kit.images, line.image);
    line = RollLine{};
}

void forgetRoll(Engine& e) {
    RollState& r = e.interp.roll;
    for (RollLine& line : r.lines) forgetLine(e, line);
    for (RollBackground& b : r.backgrounds) {
        kit::kitDeleteDrawable(e.kit, b.drawable);
        kit::deleteImage(e.kit.images, b.image);
    }
    r = RollState{};
}

void startRoll(Engine& e, const Command& c) {
    forgetRoll(e);
    RollState& r = e.interp.roll;
    r.centreX = c.value(1);
    r.interval = c.value(2) * 10;
    r.lineHeight = c.value(3) != 0 ? c.value(3) : kRollDefaultLineHeight;
    r.lines.resize(size_t(std::max(e.settings.screenHeight, 0) / r.lineHeight + kRollSpareLines));
    r.nextLineRequested = true;
    e.dispatch.gameMode = engine::kModeRoll;
    e.banks.S[kMusicOnce] = 1;
    kit::menuEnableItem(e.kit.menu, screens::kMenuSave, false);
}

void endRoll(Engine& e) {
    RollState& r = e.interp.roll;
    // A repeated end during the fade-out must not get through, or the counter would go back to 1
    // and the fade would start over.
    if (e.dispatch.gameMode != engine::kModeRoll || r.endingCounter != 0) return;
    // The drawables stay because the fade-out still draws them; the -1 keeps later clean-up from
    // deleting the same image again.
    for (RollBackground& b : r.backgrounds) {
        kit::deleteImage(e.kit.images, b.image);
        b.image = -1;
    }
    for (RollLine& line : r.lines) {
        kit::deleteImage(e.kit.images, line.image);
        line.image = -1;
    }
    r.endingCounter = 1;
    sound::fadeMusic(e, kEndingMusicFade);
    screens::setWindowMenuItems(e, screens::kWindowMenuRefresh);
}

// One step of the roll's clock: the lines rise and fade, the backgrounds cross-fade.
void clockStep(Engine& e, int32_t clockStep) {
    RollState& r = e.interp.roll;
    r.clock += clockStep;
    for (RollLine& line : r.lines) {
        if (!line.occupied) continue;
        if (!r.frozen) --line.y;
        line.opacity = std::min(line.opacity + kOpacityStep, 255);
        // Near the top the height replaces the fade-in value: y 100 gives 200, y 10 gives 20, and
        // at y 0 the slot is freed.
        if (line.y < kRollFadeHeight) line.opacity = std::max(2 * line.y, 0);
        if (line.y <= 0) forgetLine(e, line);
    }
    for (int32_t i = 0; i < kRollBackgrounds; ++i) {
        RollBackground& b = r.backgrounds[size_t(i)];
        b.opacity = i == r.currentBackground ? std::min(b.opacity + 1, 255) : std::max(b.opacity - 1, 0);
    }
    // At 60 Hz a step adds 10000 / 60 = 166, so an interval of 1000 is passed on the seventh step
    // (1162); the excess is dropped.
    if (r.clock > r.interval) {
        r.nextLineRequested = true;
        r.clock = 0;
    }
}

}  // namespace

void rollClick(Engine& e) {
    if (e.banks.E[kGameClearedFlag] != 0) e.interp.roll.fast = true;
}

void rollFrame(Engine& e) {
    RollState& r = e.interp.roll;
    bool ending = r.endingCounter != 0;
    // Skipped frames are made up, so 2 of them give 3 steps and the count is then cleared; the
    // fast roll leaves that count alone.
    int32_t iterations = 1 + e.clock.framesToSkip;
    if (r.fast && !ending) iterations = kRollFastIterations;
    else e.clock.framesToSkip = 0;
    int32_t refresh = e.banks.S[kRefreshRate] > 0 ? e.banks.S[kRefreshRate] : kAssumedRefreshRate;
    for (int32_t i = 0; i < iterations; ++i) clockStep(e, kRollClockPerSecond / refresh);
    if (ending) r.nextLineRequested = false;
}

bool rollRunsWithScript(const Engine& e) { return e.interp.roll.nextLineRequested; }

void rollText(Engine& e, const std::string& line) {
    RollState& r = e.interp.roll;
    r.nextLineRequested = false;   // the next line waits for the next interval
    if (r.endingCounter != 0 || r.lines.empty()) return;
    // The index moves on for a blank line too, and with 25 slots it wraps from 24 to 0.
    r.currentLine = (r.currentLine + 1) % int32_t(r.lines.size());
    RollLine& slot = r.lines[size_t(r.currentLine)];
    forgetLine(e, slot);
    if (line.empty()) return;   // a blank line leaves a gap
    slot = makeRollLine(e, line);
}

void rollBackground(Engine& e, const std::string& name) {
    RollState& r = e.interp.roll;
    r.currentBackground = (r.currentBackground + 1) % kRollBackgrounds;
    RollBackground& b = r.backgrounds[size_t(r.currentBackground)];
    kit::kitDeleteDrawable(e.kit, b.drawable);
    b = RollBackground{};
    b.name = name;
    // A copy of its own: the picture cache may let its picture go while the roll runs.
    b.image = kit::copyImage(e.kit.images, graphics::loadCachedPicture(e, name));
    if (b.image >= 0) b.drawable = kit::kitMakeDrawable(e.kit, b.image);
}

// Only the upward movement stops: opacity, the clock and its line requests go on in clockStep.
void rollSleep(Engine& e) { e.interp.roll.frozen = true; }

void runRollCommand(Engine& e, const Command& c) {
    sound::stopVoice(e);
    if (c.value(0) != 0)
        startRoll(e, c);
    else
        endRoll(e);
}

}  // namespace scenario
