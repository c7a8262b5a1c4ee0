// The backlog: recorded pages, the back-scroll and the backlog screen.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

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

}  // namespace screens
