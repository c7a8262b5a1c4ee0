// The selection tree of scenes.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

// SELTREE: empty opens the tree, "CONTINUE" goes back to where it was left,
// "FULL" marks every node passed without opening.
void openSelectionTree(Engine& engine, const std::string& parameter);
void selectionTreeClick(Engine& engine);
void selectionTreeRelease(Engine& engine);
void selectionTreeHover(Engine& engine);
// Closes the tree; sets gameMode 1.
void closeSelectionTree(Engine& engine);

}  // namespace screens
