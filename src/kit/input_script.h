// Scripted input: one event a line, "FRAME verb args".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

enum class InputVerb {
    Click, RightClick, Move, Wheel, Key, KeyDown, KeyUp, Text, Drop, Close,
    Press, Release,   // the left button held down from one frame to a later one (a drag)
    // Through the window system's own pointer path (and the window's scaling):
    WindowMove, WindowClick, WindowRightClick, WindowSize,
};

enum class PointerAction { Move, Press, Release };

struct InputEvent {
    int32_t frame = 0;
    InputVerb verb = InputVerb::Move;
    int32_t x = 0;            // window pixels; wheel notches; wsize: client width
    int32_t y = 0;
    int32_t scanCode = 0;     // DirectInput scan code
    std::string text;         // typed text or dropped path (UTF-8)
};

// Parses the whole script; on a malformed line returns false with "line N: why" in error.
bool parseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& error);
// A key name ("enter", "escape", "ctrl", "a", "f1", "up" ...) or a scan code number; -1 when unknown.
int32_t scanCodeFromName(const std::string& name);

}  // namespace kit
