// The title-specific status and map screens.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

void titleScreenClick(Engine& engine);
void titleScreenRelease(Engine& engine);
void titleScreenHover(Engine& engine);
void titleScreenWheel(Engine& engine);
void titleScreenFrame(Engine& engine);
void closeTitleScreen(Engine& engine);

}  // namespace screens
