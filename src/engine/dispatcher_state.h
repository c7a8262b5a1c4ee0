// The dispatcher's state: which screen owns the frame and the input it saw.
#pragma once

#include <array>
#include <cstdint>

#include "kit/input_state.h"

namespace engine {

// Which screen owns the frame (`gameMode`). The frame composer and the
// dispatcher's routers switch over every value, so a new mode is a compile
// error until both say what it does.
enum GameMode : int32_t {
    kModeHalted = 0,
    kModeScenario = 1,
    kModeChoice = 2,
    kModeClickMap = 3,
    kModeTitleScreen = 4,
    kModeViewer = 5,
    // No screen sets modes 6, 8 and 10; they are named for what the composer
    // does with them. 6: drawn like the scenario.
    kModeUnusedSceneLike6 = 6,
    kModeRoll = 7,
    // 8: the roll's frame without the roll's drawing: no scene, overlays,
    // panels or transition (only the letterbox bars).
    kModeUnusedBlank8 = 8,
    kModeSelectionTree = 9,
    // 10: nothing of the scene; overlays, panels and the transition still are.
    kModeUnusedOverlaysOnly10 = 10,
};

// The screen shown over the mode (`overlay`).
enum Overlay : int32_t {
    kOverlayNone = 0,
    kOverlayWindowHidden = 1,
    kOverlayBacklog = 2,
    kOverlayBackScroll = 3,
    kOverlayConfig = 4,
    kOverlaySaveLoad = 5,
    kOverlayDictionary = 6,
    kOverlayEmergencyPicture = 7,
};

enum WaitState : int32_t {
    kWaitNone = 0,
    kWaitPageClick = 1,
    kWaitClick = 2,
    kWaitVoice = 3,
    kWaitSoundEffect = 4,
    kWaitVoiceAndEffect = 5,
};

// The confirmation panel on top of everything (`panelKind`).
enum PanelKind : int32_t {
    kPanelNone = 0,
    kPanelNameEntry = 1,          // takes every key
    kPanelEndGame = 2,
    kPanelReturnToTitle = 3,
    kPanelOverwriteSlot = 4,      // save onto an occupied slot
    kPanelDeleteSlot = 5,
    kPanelQuickSaveDone = 6,
    kPanelLoadSlot = 7,
    kPanelEndReplay = 8,          // end the gallery's replay
    kPanelCopyOntoSlot = 9,       // copy onto an occupied slot
    kPanelNoNormalSaves = 10,     // the page cannot take normal saves
};

// What a running transition or shake holds (`transitionState`).
enum TransitionHold : int32_t {
    kTransitionNone = 0,
    kTransitionHeld = 1,        // a shake, or a transition with S3 set: a click does not end it
    kTransitionClickable = 2,   // a transition that a click ends at once
    kTransitionSprite = 3,      // a sprite transition: with S12 set the script runs on
};

constexpr int32_t kInterpreterBudgetMs = 12;   // interpreter time per frame
constexpr int32_t kHoverRefreshFrames = 8;     // hover state is refreshed at least this often

struct DispatcherState {
    GameMode gameMode = kModeHalted;
    Overlay overlay = kOverlayNone;
    Overlay previousOverlay = kOverlayNone;
    PanelKind panelKind = kPanelNone;
    int32_t transitionState = kTransitionNone;
    int32_t waitState = kWaitNone;
    int32_t waitTimer = 0;
    int32_t runOnCount = 0;
    int32_t yieldRequested = 0;
    int32_t mouseWindowX = 0, mouseWindowY = 0;
    int32_t mouseX = 0, mouseY = 0;
    int32_t buttonBits = 0;
    int32_t wheelDelta = 0;
    std::array<std::array<uint8_t, kit::kKeyCount>, 2> keyStates{};
    int32_t keyBuffer = 0;   // which of keyStates holds this frame's states
    bool standardSizeItemShown = false;
};

}  // namespace engine
