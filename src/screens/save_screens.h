// The save and load screens.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

void openSaveScreen(Engine& engine, bool fromMenu);
void openLoadScreen(Engine& engine, bool fromMenu);
void saveScreenClick(Engine& engine);
void saveScreenHover(Engine& engine);
void closeSaveScreen(Engine& engine);

}  // namespace screens
