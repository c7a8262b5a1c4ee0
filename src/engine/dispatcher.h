// The per-frame step: input routing, the current mode's frame and composition.
#pragma once

#include <cstdint>

struct Engine;

namespace engine {

// Under the fixed clock time stands still inside a frame, so the interpreter's
// 12 ms budget becomes this many records a frame; runs stay deterministic.
constexpr int32_t kFixedClockRecordsPerFrame = 2000;

void perFrameStep(Engine& engine);
// The scenario mode's frame: skip and auto handling, the interpreter loop, waits.
void scenarioFrame(Engine& engine);
// For blocking commands: input, sound, composition and present; returns framesToSkip.
int32_t nestedFrameStep(Engine& engine);
// For screens that compose by themselves: sound and present; returns framesToSkip.
int32_t nestedPresentStep(Engine& engine);
// Closes whatever is open and makes the scenario current.
void resetToScenario(Engine& engine);

// Input (true = consumed).
bool runInputPump(Engine& engine);
bool pressRouter(Engine& engine, int32_t bits);
bool releaseRouter(Engine& engine);
void hoverRouter(Engine& engine);
bool wheelRouter(Engine& engine);
bool keyPressRouter(Engine& engine, int32_t scanCode);
bool keyReleaseRouter(Engine& engine, int32_t scanCode);

// DirectInput scan codes the routers know.
enum ScanCode : int32_t {
    kKeyEscape = 1,
    kKeyBackspace = 14,
    kKeyW = 17,
    kKeyR = 19,
    kKeyEnter = 28,
    kKeyLeftCtrl = 29,
    kKeyA = 30,
    kKeyS = 31,
    kKeyL = 38,
    kKeyLeftShift = 42,
    kKeyLeftAlt = 56,
    kKeySpace = 57,
    kKeyF11 = 87,
    kKeyPadEnter = 156,
    kKeyRightCtrl = 157,
    kKeyRightAlt = 184,
    kKeyUp = 200,
    kKeyPageUp = 201,
    kKeyDown = 208,
    kKeyPageDown = 209,
};

// Button bits.
constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;

}  // namespace engine
