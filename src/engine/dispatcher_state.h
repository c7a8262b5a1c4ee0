// The dispatcher's state: which screen owns the frame and the input it saw.
#pragma once

#include <array>
#include <cstdint>

#include "kit/input_state.h"

namespace engine {

enum GameMode : int32_t {
    kModeHalted = 0,
    kModeScenario = 1,
    kModeChoice = 2,
    kModeClickMap = 3,
    kModeTitleScreen = 4,
    kModeViewer = 5,
    kModeRoll = 7,
    kModeSelectionTree = 9,
};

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
    int32_t gameMode = kModeHalted;
    int32_t overlay = kOverlayNone;
    int32_t previousOverlay = kOverlayNone;
    int32_t panelKind = 0;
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
