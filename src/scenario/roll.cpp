#include "scenario/roll.h"

#include "engine/engine.h"
#include "graphics/picture_cache.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"

namespace scenario {

using namespace script;  // the language types the roll reads

namespace {

constexpr int kGameClearedFlag = 999;     // E999: the game has been cleared once
constexpr int32_t kEndingMusicFade = 4;   // the music fades out with the roll
constexpr int32_t kAssumedRefreshRate = 60;

void startRoll(Engine& e, const Command& c) {
    RollState& r = e.interp.roll;
    r = RollState{};
    r.centreX = c.value(1);
    r.interval = c.value(2) * 10;
    r.lineHeight = c.value(3) != 0 ? c.value(3) : kRollDefaultLineHeight;
    r.nextLineRequested = true;
    e.dispatch.gameMode = engine::kModeRoll;
    e.banks.S[kMusicOnce] = 1;
    notBuilt(e, "rollMenuItemOff");
}

void endRoll(Engine& e) {
    RollState& r = e.interp.roll;
    if (e.dispatch.gameMode != engine::kModeRoll || r.endingCounter != 0) return;
    r.backgroundNames = {};
    r.endingCounter = 1;
    sound::fadeMusic(e, kEndingMusicFade);
    notBuilt(e, "rollMenuItemOn");
}

// The fade-out is over: back to the scenario with fresh picture caches.
void finishRoll(Engine& e) {
    e.interp.roll = RollState{};
    graphics::emptyPictureCache(e);
    graphics::rebuildGraphics(e, 0);
    e.dispatch.gameMode = engine::kModeScenario;
    e.banks.S[kMusicOnce] = 0;
    e.dispatch.waitState = engine::kWaitNone;
}

}  // namespace

void rollClick(Engine& e) {
    if (e.banks.E[kGameClearedFlag] != 0) e.interp.roll.fast = true;
}

void rollFrame(Engine& e) {
    RollState& r = e.interp.roll;
    notBuiltOnce(e, "drawRollLines");   // line pictures and background fades come with the roll's drawing
    bool ending = r.endingCounter != 0;
    int32_t iterations = r.fast && !ending ? kRollFastIterations : 1 + e.clock.framesToSkip;
    if (!(r.fast && !ending)) e.clock.framesToSkip = 0;
    int32_t refresh = e.banks.S[kRefreshRate] > 0 ? e.banks.S[kRefreshRate] : kAssumedRefreshRate;
    for (int32_t i = 0; i < iterations; ++i) {
        r.clock += kRollClockPerSecond / refresh;
        if (r.clock > r.interval) {
            r.nextLineRequested = true;
            r.clock = 0;
        }
    }
    if (!ending) return;
    r.nextLineRequested = false;
    if (++r.endingCounter > kRollFadeOutFrames) finishRoll(e);
}

bool rollRunsWithScript(const Engine& e) { return e.interp.roll.nextLineRequested; }

void rollText(Engine& e, const std::string& line) {
    (void)line;
    e.interp.roll.nextLineRequested = false;   // the next line waits for the next interval
    if (e.interp.roll.endingCounter == 0) notBuiltOnce(e, "rollLinePicture");
}

void rollBackground(Engine& e, const std::string& name) {
    RollState& r = e.interp.roll;
    r.currentBackground = (r.currentBackground + 1) % kRollBackgrounds;
    r.backgroundNames[r.currentBackground] = name;
    notBuiltOnce(e, "rollBackgroundPicture");
}

void rollSleep(Engine& e) { e.interp.roll.frozen = true; }

void runRollCommand(Engine& e, const Command& c) {
    sound::stopVoice(e);
    if (c.value(0) != 0)
        startRoll(e, c);
    else
        endRoll(e);
}

}  // namespace scenario
