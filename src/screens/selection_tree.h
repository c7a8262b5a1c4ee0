// The selection tree of scenes (game mode 9).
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
void drawSelectionTree(Engine& engine);
// Makes the open tree's drawables again (the graphics rebuild).
void remakeSelectionTreeDrawables(Engine& engine);

}  // namespace screens
