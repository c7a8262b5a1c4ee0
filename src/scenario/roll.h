// The credit roll (`gameMode` 7): message lines become pictures that rise from
// the bottom and fade near the top, over one or two cross-fading backgrounds,
// and the roll's own clock asks the interpreter for each line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "script/command.h"

struct Engine;

namespace scenario {

constexpr int32_t kRollDefaultLineHeight = 40;
constexpr int32_t kRollFadeOutFrames = 256;    // the ending fades everything out over this many frames
constexpr int32_t kRollFastIterations = 30;    // clock steps a frame once a cleared game's roll is clicked
constexpr int32_t kRollClockPerSecond = 10000;
constexpr int32_t kRollBackgrounds = 2;        // the current one fades in while the other fades out
constexpr int32_t kRollSpareLines = 10;        // line slots beyond a screen's height of lines
// Every line starts at y 600 whatever the screen height, as the engine always
// placed them: on a taller screen the lines appear in the lower part, not at
// the bottom edge, and games are laid out for that.
constexpr int32_t kRollLineStartY = 600;
constexpr int32_t kRollFadeHeight = 128;       // above this y the lines fade out (opacity 2 x y)
// A line picture is never wider than this: a longer line is cut (and reported).
constexpr int32_t kRollMaxLineWidth = 4096;

struct RollLine {
    int32_t image = -1;       // CPU-side picture, owned; forgotten once the roll ends
    int32_t drawable = -1;    // owned
    int32_t x = 0, y = 0, opacity = 0;
    bool occupied = false;
};

struct RollBackground {
    std::string name;
    int32_t image = -1;       // CPU-side copy, owned; forgotten once the roll ends
    int32_t drawable = -1;    // owned
    int32_t opacity = 0;
};

struct RollState {
    int32_t centreX = 0;
    int32_t interval = 0;     // clock units between two lines (ROLLMODE p2 x 10)
    int32_t lineHeight = kRollDefaultLineHeight;
    int32_t clock = 0;
    bool nextLineRequested = false;
    bool fast = false;        // a click after the game was cleared
    bool frozen = false;      // SLEEP stopped the lines
    int32_t endingCounter = 0;   // 0 while running; counts the fade-out frames
    std::vector<RollLine> lines;   // a ring: screen height / line height + kRollSpareLines slots
    int32_t currentLine = 0;       // the slot of the last line placed
    std::array<RollBackground, kRollBackgrounds> backgrounds;
    int32_t currentBackground = 0;
};

void rollClick(Engine& engine);
// The roll's frame: its clock, the lines rising and fading, the backgrounds' fades.
void rollFrame(Engine& engine);
// True when the roll asks the interpreter for its next record this frame.
bool rollRunsWithScript(const Engine& engine);
// A text line (empty for a blank line) handed to the running roll.
void rollText(Engine& engine, const std::string& line);
// BG, GRA and BGKEEP while the roll runs: the next background.
void rollBackground(Engine& engine, const std::string& name);
// SLEEP while the roll runs: the lines stop where they are.
void rollSleep(Engine& engine);
// The picture of a non-empty line, placed at the start height and centred on the roll's centre x.
RollLine makeRollLine(Engine& engine, const std::string& text);
// Draws the roll at the game origin (ox, oy); the last frame of the fade-out
// returns to the scenario.
void drawRoll(Engine& engine, int32_t ox, int32_t oy);
// Makes the drawables of the lines and backgrounds again from their masters,
// after the kit released every drawable (graphics rebuild).
void remakeRollDrawables(Engine& engine);

// ROLLMODE: stops the voice, then starts (p0 not 0) or ends the roll.
void runRollCommand(Engine& engine, const script::Command& command);

}  // namespace scenario
