// The title-specific screens of game mode 4: MAP opens the status screen
// (empty name) or the map screen; the dispatcher and the composer reach them here.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

// MAP: the status screen (empty name) or the map screen.
void openTitleScreen(Engine& engine, const std::string& name);
// Newly pressed mouse buttons (engine::kLeftButton, kRightButton bits).
void titleScreenClick(Engine& engine, int32_t pressed);
void titleScreenRelease(Engine& engine);
void titleScreenHover(Engine& engine);
void titleScreenWheel(Engine& engine);
void titleScreenFrame(Engine& engine);
void closeTitleScreen(Engine& engine);
// The composer's step for game mode 4.
void drawTitleScreen(Engine& engine);
// The screen as a save's thumbnail sees it: its base picture composited into the image.
void composeTitleScreen(Engine& engine, int32_t image);
// Makes the screen's drawables again after the kit lost them.
void remakeTitleScreenDrawables(Engine& engine);

}  // namespace screens
