/*
 * Runs one frame of the game: input first, then the overlay or mode that owns the frame, then the
 * panel and composition. A wait timer, a transition or an open panel holds back overlay and mode
 * alike. In the scenario mode, waitState chooses between running script records and checking
 * whether a wait is over. The nested steps keep sound and picture going inside commands that
 * block, and resetToScenario clears the screens, scene and sound together.
 */
#include "engine/dispatcher.h"

#include "engine/engine.h"
#include "graphics/frame_composition.h"
#include "graphics/layers.h"
#include "graphics/manga_symbols.h"
#include "screens/backlog.h"
#include "screens/choices.h"
#include "screens/config_screen.h"
#include "screens/dictionary.h"
#include "screens/gallery.h"
#include "screens/confirm_panel.h"
#include "screens/save_screens.h"
#include "screens/selection_tree.h"
#include "screens/system_menu.h"
#include "screens/title_screens.h"
#include "scenario/interpreter.h"
#include "scenario/roll.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace engine {

namespace {

constexpr int32_t kVoiceChannel = 0;

// The real-time budget counts from the start of the frame, so input and sound use part of it. With
// a start at 1000 ms the loop goes on at 1012 and stops at 1013.
bool budgetSpent(Engine& e, int32_t records) {
    if (e.kit.clock.fixed) return records >= kFixedClockRecordsPerFrame;
    return kit::kitNowMs(e.kit) > e.clock.frameStartTime + kInterpreterBudgetMs;
}

void interpreterLoop(Engine& e) {
    DispatcherState& d = e.dispatch;
    auto& S = e.banks.S;
    int32_t records = 0;   // under the fixed clock: records that counted against the budget
    for (;;) {
        int32_t result = scenario::interpreterStep(e);
        // Run-on steps come before every way out of the loop: each one spends a count, discards a
        // requested yield and ignores transition, result and budget. A count of 3 left by a record
        // lets three more records run, and the last of them is the first whose exits are checked
        // again. runOnCount is used up before the script's own kRunOnSteps.
        if (d.runOnCount > 0) {
            --d.runOnCount;
            d.yieldRequested = 0;
            continue;
        }
        if (S[script::kRunOnSteps] > 0) {
            --S[script::kRunOnSteps];
            d.yieldRequested = 0;
            continue;
        }
        if (d.yieldRequested) {
            d.yieldRequested = 0;
            d.runOnCount = 0;
            return;
        }
        // A record that starts a transition ends the loop; perFrameStep does not call the mode
        // again until the transition is over.
        if (d.transitionState != kTransitionNone) return;
        if (result == scenario::kStepEndFrame) return;
        // Only records that get this far are counted, so run-on records are free under the fixed
        // clock.
        if (budgetSpent(e, ++records)) return;
    }
}

void autoAdvance(Engine& e) {
    DispatcherState& d = e.dispatch;
    text::MessageWindowState& w = e.messageWindow;
    // A countdown of zero means none is running, and the wait then stays until something else ends
    // it.
    if (w.textTyping || !e.quickButtons.autoMode || w.autoCountdown <= 0) return;
    --w.autoCountdown;
    // Auto mode waits for the voice.
    if (w.autoCountdown == 0 && sound::isVoicePlaying(e, kVoiceChannel)) w.autoCountdown = 1;
    if (w.autoCountdown == 0) {
        if (d.waitState == kWaitPageClick) text::startNewPage(e);
        d.waitState = kWaitNone;
    }
}

void modeFrame(Engine& e) {
    switch (e.dispatch.gameMode) {
    case kModeScenario: scenarioFrame(e); break;
    case kModeChoice: graphics::mangaUpdate(e); break;
    case kModeTitleScreen: screens::titleScreenFrame(e); break;
    case kModeViewer: screens::viewerFrame(e); break;
    case kModeRoll:
        // A roll that runs with the script gets a single record per frame, not the whole
        // interpreter loop, and gets it before the roll's own frame.
        if (scenario::rollRunsWithScript(e)) scenario::interpreterStep(e);
        scenario::rollFrame(e);
        break;
    case kModeHalted:
    case kModeClickMap:
    case kModeUnusedSceneLike6:
    case kModeUnusedBlank8:
    case kModeSelectionTree:
    case kModeUnusedOverlaysOnly10: break;
    }
}

}  // namespace

void scenarioFrame(Engine& e) {
    DispatcherState& d = e.dispatch;
    // Skip mode ends click waits before the switch below, so the interpreter already runs in this
    // same frame. Waits for voice and sound effects are not cut short here.
    if (e.quickButtons.skipMode) {
        if (d.waitState == kWaitPageClick) {
            text::startNewPage(e);
            d.waitState = kWaitNone;
        } else if (d.waitState == kWaitClick) {
            d.waitState = kWaitNone;
        }
    }
    switch (d.waitState) {
    case kWaitNone: interpreterLoop(e); break;
    case kWaitPageClick:
    case kWaitClick: autoAdvance(e); break;
    case kWaitVoice:
        // Ending the wait only changes the state; the interpreter goes on in the next frame.
        if (!sound::isVoicePlaying(e, kVoiceChannel)) d.waitState = kWaitNone;
        break;
    case kWaitSoundEffect:
        if (!sound::isSoundEffectPlaying(e)) d.waitState = kWaitNone;
        break;
    case kWaitVoiceAndEffect:
        if (!sound::isVoicePlaying(e, kVoiceChannel) && !sound::isSoundEffectPlaying(e)) d.waitState = kWaitNone;
        break;
    default: break;
    }
    graphics::mangaUpdate(e);
}

void perFrameStep(Engine& e) {
    DispatcherState& d = e.dispatch;
    // Consumed input skips sound, timer, overlay and mode for this frame, but the panel and the
    // composition still run.
    if (!runInputPump(e)) {
        sound::soundUpdate(e);
        if (d.waitTimer > 0) {
            // Skipped frames count as elapsed time: with framesToSkip at 2 the timer loses three
            // frames' worth. The frame in which it reaches zero still runs no mode.
            d.waitTimer -= kFrameMs * (1 + e.clock.framesToSkip);
            if (d.waitTimer < 0) d.waitTimer = 0;
        } else if (d.transitionState == kTransitionNone && d.panelKind == kPanelNone) {
            // The comparison needs last frame's overlay, so previousOverlay is updated after it.
            // An overlay that closes during its own frame is noticed here on the next frame that
            // gets this far.
            if (d.overlay == kOverlayNone && d.previousOverlay != kOverlayNone) text::quickButtonsRefresh(e);
            d.previousOverlay = d.overlay;
            switch (d.overlay) {
            case kOverlayBacklog: screens::backlogFrame(e); break;
            case kOverlayConfig: screens::configScreenFrame(e); break;
            case kOverlayDictionary: screens::dictionaryFrame(e); break;
            case kOverlayNone:
            case kOverlayEmergencyPicture: modeFrame(e); break;
            case kOverlayWindowHidden:
            case kOverlayBackScroll:
            case kOverlaySaveLoad: break;
            }
        }
    }
    screens::panelFrame(e);
    graphics::composeFrame(e);
}

int32_t nestedFrameStep(Engine& e) {
    // A blocking command stays inside one outer frame, so each nested frame sets its own start
    // time. The interpreter's budget is then measured from the last nested frame too.
    e.clock.frameStartTime = kit::kitNowMs(e.kit);
    runInputPump(e);
    sound::soundUpdate(e);
    graphics::composeFrame(e);
    e.clock.framesToSkip = framesToSkipFor(kit::kitNowMs(e.kit) - e.clock.frameStartTime);
    kit::kitPresent(e.kit);
    return e.clock.framesToSkip;
}

int32_t nestedPresentStep(Engine& e) {
    sound::soundUpdate(e);
    // frameStartTime is not set here, so the frames to skip follow from the start time stored
    // last.
    e.clock.framesToSkip = framesToSkipFor(kit::kitNowMs(e.kit) - e.clock.frameStartTime);
    kit::kitPresent(e.kit);
    return e.clock.framesToSkip;
}

void resetToScenario(Engine& e) {
    DispatcherState& d = e.dispatch;
    auto& S = e.banks.S;
    screens::closeSystemMenuStrip(e);
    switch (d.overlay) {
    case kOverlayWindowHidden: d.overlay = kOverlayNone; break;
    case kOverlayBacklog: screens::closeBacklogScreen(e); break;
    case kOverlayBackScroll: screens::closeBackScroll(e); break;
    case kOverlayConfig: screens::closeConfigScreen(e, true); break;
    case kOverlaySaveLoad: screens::closeSaveScreen(e); break;
    case kOverlayDictionary: screens::closeDictionary(e); break;
    case kOverlayNone:
    case kOverlayEmergencyPicture: break;
    }
    graphics::resetBackgroundZoom(e);
    graphics::deleteOverlayPicture(e);
    graphics::mangaClear(e, -1);
    graphics::clearFreeSprites(e, -1);
    // Left-over run-on steps would otherwise make the next script ignore its first yields.
    d.runOnCount = 0;
    graphics::removeObject(e, -1);
    text::removeFacePicture(e);
    sound::stopVoice(e);
    sound::stopSoundEffect(e);
    sound::stopBackgroundVoice(e);
    sound::stopMusic(e);
    sound::stopLoopingEffects(e);
    screens::forgetCancelOption(e);
    S[script::kNegativeFilter] = S[script::kColourFilter] = S[script::kClicksIgnored] = S[script::kWindowShown] = 0;
    S[script::kWindowMode] = script::kWindowModeUnset;
    text::resetWindowParts(e, 0);
    S[script::kMarkReadFirst] = 0;
    // The replay is remembered before the game state changes to the title, because endReplay may
    // run only after everything else is closed.
    bool replayEnded = S[script::kGameState] == script::kGameStateReplay;
    if (replayEnded) S[script::kGameState] = script::kGameStateTitle;
    // The mode changes to the scenario after the close call, so each screen is closed while its
    // own mode is still set.
    switch (d.gameMode) {
    case kModeChoice: screens::closeChoice(e); d.gameMode = kModeScenario; break;
    case kModeClickMap: screens::closeClickMap(e); d.gameMode = kModeScenario; break;
    case kModeTitleScreen: screens::closeTitleScreen(e); d.gameMode = kModeScenario; break;
    case kModeViewer: screens::closeViewer(e); d.gameMode = kModeScenario; break;
    case kModeSelectionTree: screens::closeSelectionTree(e); d.gameMode = kModeScenario; break;
    case kModeHalted:
    case kModeScenario:
    case kModeUnusedSceneLike6:
    case kModeRoll:
    case kModeUnusedBlank8:
    case kModeUnusedOverlaysOnly10: break;
    }
    // With no wait left, the next scenario frame goes straight to the interpreter.
    d.waitState = kWaitNone;
    text::startNewPage(e);
    // Last, so that nothing above closes what the end of a replay opens again
    // (the selection tree, or the viewer the scene was chosen in).
    if (replayEnded) screens::endReplay(e);
}

}  // namespace engine
