// The credit roll (`gameMode` 7): message lines rise over cross-fading
// backgrounds, and the roll's own clock asks the interpreter for each line.
// The line pictures and their drawing are not built yet: those handlers
// record their call in the engine's pending-call list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "script/command.h"

struct Engine;

namespace scenario {

constexpr int32_t kRollDefaultLineHeight = 40;
constexpr int32_t kRollFadeOutFrames = 256;    // the ending fades everything out over this many frames
constexpr int32_t kRollFastIterations = 30;    // clock steps a frame once a cleared game's roll is clicked
constexpr int32_t kRollClockPerSecond = 10000;
constexpr int32_t kRollBackgrounds = 2;        // the current one fades in while the other fades out

struct RollState {
    int32_t centreX = 0;
    int32_t interval = 0;     // clock units between two lines (ROLLMODE p2 x 10)
    int32_t lineHeight = kRollDefaultLineHeight;
    int32_t clock = 0;
    bool nextLineRequested = false;
    bool fast = false;        // a click after the game was cleared
    bool frozen = false;      // SLEEP stopped the lines
    int32_t endingCounter = 0;   // 0 while running; counts the fade-out frames
    int32_t currentBackground = 0;
    std::array<std::string, kRollBackgrounds> backgroundNames;
};

void rollClick(Engine& engine);
// The roll's frame: its clock, the next-line request and the fade-out.
void rollFrame(Engine& engine);
// True when the roll asks the interpreter for its next record this frame.
bool rollRunsWithScript(const Engine& engine);
// A text line (empty for a blank line) handed to the running roll.
void rollText(Engine& engine, const std::string& line);
// BG, GRA and BGKEEP while the roll runs: the next background.
void rollBackground(Engine& engine, const std::string& name);
// SLEEP while the roll runs: the lines stop where they are.
void rollSleep(Engine& engine);

// ROLLMODE: stops the voice, then starts (p0 not 0) or ends the roll.
void runRollCommand(Engine& engine, const script::Command& command);

}  // namespace scenario
