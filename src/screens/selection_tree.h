// The selection tree of scenes.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

void selectionTreeClick(Engine& engine);
void selectionTreeRelease(Engine& engine);
void selectionTreeHover(Engine& engine);
// Closes the tree; sets gameMode 1.
void closeSelectionTree(Engine& engine);

}  // namespace screens
