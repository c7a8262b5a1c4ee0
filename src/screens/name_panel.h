// The name-entry panel (panel kind 1): the prompt, an OK button at the second
// button's place and the kit's text field of at most 12 bytes. Enter or OK
// takes the name, Escape gives the slot its default, a right click closes it
// with the names as they were. Drawn by its own small code until the other
// confirmation panels exist.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

struct PanelPicture {
    int32_t image = -1;      // CPU-side master, owned
    int32_t drawable = -1;   // owned
    int32_t width = 0, height = 0;
};

struct NamePanelState {
    int32_t nameSlot = 0;                // the slot being edited (0-3)
    std::string message;                 // the prompt (Shift-JIS)
    int32_t x = 0, y = 0;                // the panel's corner on the game screen
    int32_t okX = 0, okY = 0;            // the OK button: the second button's place
    int32_t buttonWidth = 0, buttonHeight = 0;
    int32_t hovered = 0;                 // 2 while the pointer is on OK, else 0
    PanelPicture body, prompt, ok, okHover, typed, candidate;
    std::string typedShown, candidateShown;   // what the two text pictures hold
};

// Opens the panel for a slot with a prompt.
void openNamePanel(Engine& engine, int32_t slot, const std::string& message);
void closeNamePanel(Engine& engine);
// Every frame: takes the text field's events; Enter accepts, Escape restores the default.
void namePanelFrame(Engine& engine);
void drawNamePanel(Engine& engine);
void namePanelHover(Engine& engine);
void namePanelClick(Engine& engine, int32_t buttonBits);

}  // namespace screens
