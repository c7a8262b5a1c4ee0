// The backlog: recorded pages, the back-scroll and the backlog screen.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

void openBacklogScreen(Engine& engine);
void backlogFrame(Engine& engine);
void backlogClick(Engine& engine);
void backlogRelease(Engine& engine);
void backlogHover(Engine& engine);
void backlogWheel(Engine& engine);
void closeBacklogScreen(Engine& engine);
void openBackScroll(Engine& engine);
void backScrollClick(Engine& engine);
void backScrollWheel(Engine& engine);
void closeBackScroll(Engine& engine);
// A finished page of the message window: its text, background, sprites and speaker with voices.
void recordBacklogPage(Engine& engine, const std::string& text, const std::string& background,
                       const std::string& sprites, const std::string& speakerVoices);

}  // namespace screens
