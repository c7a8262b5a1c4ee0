// The window parts (the system pictures of the message window and of later
// screens) and the sixteen quick buttons with their actions.
#pragma once

#include <cstdint>
#include <string>

#include "kit/image.h"
#include "text/text_state.h"

struct Engine;

namespace text {

// Quick actions (a button's action is its slot + 1).
enum QuickActionNumber : int32_t {
    kActionSkip = 1,
    kActionHideWindow = 2,
    kActionBacklog = 3,
    kActionAuto = 4,
    kActionQuickSave = 5,
    kActionQuickLoad = 6,
    kActionSaveScreen = 7,
    kActionLoadScreen = 8,
    kActionConfig = 9,
    kActionVoiceAgain = 10,
    kActionDictionary = 11,
    kActionDictionary2 = 12,
    kActionEndFirst = 13,
    kActionEndLast = 15,
    kActionEmergency = 16,
};

// Loads every window part and button, resets the choice pictures, selects
// window mode 0 and starts a new page (start-up, a new game, the reset).
void loadWindowParts(Engine& engine);
// Puts the message window's parts back (the reset to scenario).
void resetWindowParts(Engine& engine, int32_t mode);
// Loads "sys_tw" (tinted by G46-G49); with redraw its drawable is made again.
void loadWindowPicture(Engine& engine, bool redraw);
// Loads a picture by name into a window picture (master and drawable); false when missing.
bool loadWindowPart(Engine& engine, const std::string& name, WindowPicture& picture);
void releaseWindowPart(Engine& engine, WindowPicture& picture);
// A framed box from the 3 x 3 tiles of "win_parts", as a new CPU-side image.
int32_t framedBox(Engine& engine, int32_t width, int32_t height);
kit::Image framedBoxFrom(const kit::Image& tiles, int32_t width, int32_t height);

// Draws the buttons (the message window block calls it).
void drawQuickButtons(Engine& engine, int32_t yOffset);
// Recomputes the automatic states and the hover.
void quickButtonsRefresh(Engine& engine);
// Offers a press to the message-window buttons; true when a button took it.
bool quickButtonsPress(Engine& engine, int32_t bits);
// Offers a release to the message-window buttons (never consumed).
bool quickButtonsRelease(Engine& engine);
// Runs quick action n (the buttons and several keys).
void quickAction(Engine& engine, int32_t action);
// Skip mode and its mirror S8, always set together.
void setSkipMode(Engine& engine, bool on);
// Skipping while Ctrl is held: on at the press, off at the release (or a click).
void setCtrlSkip(Engine& engine, bool held);
// Auto mode ends at once (a click in the scenario, a load).
void clearAutoMode(Engine& engine);
// The auto-mode factor that G69 (or its level) gives.
int32_t autoModeFactor(const Engine& engine);

}  // namespace text
