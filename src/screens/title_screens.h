// The title-specific status and map screens.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

// MAP: the status screen (empty name) or the map screen.
void openTitleScreen(Engine& engine, const std::string& name);
void titleScreenClick(Engine& engine);
void titleScreenRelease(Engine& engine);
void titleScreenHover(Engine& engine);
void titleScreenWheel(Engine& engine);
void titleScreenFrame(Engine& engine);
void closeTitleScreen(Engine& engine);

}  // namespace screens
