// The system menu in its two forms: the pop-up list the right button opens
// (or the right-click action the player chose instead), and the strip that
// slides in at the top edge in the full-screen and maximised modes.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

// Offers a press to the menus: an open menu takes it; otherwise the right
// button does the right-click action. True when consumed.
bool systemMenuPress(Engine& engine, int32_t bits);
// The pointer moved: the highlight, and the strip opening and closing at the top edge.
void systemMenuHover(Engine& engine);
// The pop-up's keys: Up and Down move the highlight over the enabled items.
// True when a pop-up is open and the key was one of them.
bool systemMenuKey(Engine& engine, int32_t scanCode);
void openSystemMenu(Engine& engine, int32_t style);
void closeSystemMenu(Engine& engine);
// Closes whichever menu is open (the reset to scenario).
void closeSystemMenuStrip(Engine& engine);
// Drawn after the panel; the pop-up over the game area, the strip at the top edge.
void drawSystemMenu(Engine& engine);
bool systemMenuStripOpen(const Engine& engine);

}  // namespace screens
