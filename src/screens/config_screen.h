// The configuration screen: an overlay of pictures and up to 300 controls
// that edit the player's settings in the G bank, kept in the system data.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

// Opens the screen; from the window menu it opens without a transition.
void openConfigScreen(Engine& engine, bool fromMenu);
// The left button presses the control under the pointer; the right button
// leaves the character page or the font list, or closes the screen
// (cancelling when the screen has a cancel button).
void configScreenClick(Engine& engine, int32_t buttons);
// The left button was let go: a dragged slider stops following the pointer.
void configScreenRelease(Engine& engine);
void configScreenHover(Engine& engine);
// Tab, the arrows, Enter and Space on the screen; false when the key is not the screen's.
bool configScreenKey(Engine& engine, int32_t scanCode);
// Counts down the input pause after a screen-mode button.
void configScreenFrame(Engine& engine);
// Closes the screen; cancel puts every setting back as it was at opening.
// Either way the settings are written to the system data.
void closeConfigScreen(Engine& engine, bool cancel);
// Gives the settings their installation defaults (the reset button).
void resetConfigSettings(Engine& engine);
void drawConfigScreen(Engine& engine);

}  // namespace screens
