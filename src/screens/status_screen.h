// The status screen of game mode 4 (MAP with an empty name): three trainings,
// each raising one of the levels V201-V203 by one, with a gauge per level.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

constexpr int32_t kGaugeCells = 10;   // a level runs from 0 to 10

void openStatusScreen(Engine& engine);
void statusScreenHover(Engine& engine);
void statusScreenClick(Engine& engine, int32_t pressed);
// Draws the screen; while a picked training fades out, this also moves the
// fade on and closes the screen at its end.
void drawStatusScreen(Engine& engine);
void releaseStatusScreen(Engine& engine);
void composeStatusScreen(Engine& engine, int32_t image);
void remakeStatusDrawables(Engine& engine);

}  // namespace screens
