// The confirmation panel: a picture with a message and yes/no (or OK)
// buttons that asks before ending the game, returning to the title or acting
// on a save, tells that a quick save was written, and hosts the name entry.
// While it is open (`panelKind` non-zero) it takes every input first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/panel_state.h"

struct Engine;

namespace screens {

// Opens a panel of a kind with the kind's "_sys_mes" text.
void openConfirmPanel(Engine& engine, int32_t kind);
// Opens a panel with a message of its own ("\n" splits lines; ">" NAME shows
// the picture NAME instead). Nothing happens while another panel is open.
void openPanel(Engine& engine, int32_t kind, const std::string& message);
// Closes the open panel (the answer is no) and frees its pictures.
void closePanel(Engine& engine);
// Every frame while a panel is open: the opening animation, the yes-blink, the
// quick-save notice's fade, the name entry's text field.
void panelFrame(Engine& engine);
void drawPanel(Engine& engine);
void panelHover(Engine& engine);
// A click with button bits (1 left, 2 right).
void panelClick(Engine& engine, int32_t buttonBits);
// A key while a panel is open: Escape answers no, Enter presses the focused
// button (yes when nothing has the focus), Tab and the arrows move the focus.
// Every key is taken.
bool panelKey(Engine& engine, int32_t scanCode);

// The quick-save notice's opacity at its frame counter: in over 8 frames,
// full to frame 23, out by frame 31, then 0 (the notice closes).
int32_t quickSaveNoticeOpacity(int32_t counter);

// A line of the panel's message at its place in the panel.
struct PanelLine {
    std::string text;
    int32_t x = 0, y = 0;
};
// Splits the message at line breaks ("\n" written out too) and centres each line
// by its length in bytes at the text size; lines are 32 pixels apart around textTop.
std::vector<PanelLine> layoutPanelMessage(const std::string& message, int32_t width, int32_t height, int32_t textTop,
                                          int32_t textSize);

// Shared with the name entry and the system menus.
void releasePanelPicture(Engine& engine, PanelPicture& picture);
// Takes a CPU-side image (owned from now on) and makes its drawable; false for -1.
bool adoptPanelPicture(Engine& engine, PanelPicture& picture, int32_t image);

}  // namespace screens
