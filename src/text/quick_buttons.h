// The window parts and the quick buttons with their actions.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace text {

// Redraws the quick buttons after a state change.
void quickButtonsRefresh(Engine& engine);
// Offers a press to the message-window buttons; true when consumed.
bool quickButtonsPress(Engine& engine, int32_t bits);
// Offers a release to the message-window buttons.
bool quickButtonsRelease(Engine& engine);
// Runs quick action n (2 hide window, 3 backlog, 4 auto, 5 quick save, 6 quick load, 10 voice again).
void quickAction(Engine& engine, int32_t action);
// Puts the message window's parts back.
void resetWindowParts(Engine& engine, int32_t mode);

}  // namespace text
