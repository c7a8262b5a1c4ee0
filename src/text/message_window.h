// The message window: text flow, reveal and pages.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace text {

// Opens the hidden message window with a fade of value / S16 frames.
void windowOpen(Engine& engine, int32_t value);
// Shows the rest of the typing text at once.
void finishTyping(Engine& engine);
// Ends the page: the next text starts a new page.
void startNewPage(Engine& engine);
// Completes pending text effects.
void finishTextEffects(Engine& engine);
// Removes the face picture.
void removeFacePicture(Engine& engine);

// True while the message window fades in or out.
bool windowFading(Engine& engine);

}  // namespace text
