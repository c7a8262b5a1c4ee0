// The map screen of game mode 4 (MAP with a name): points from "mapctrl"
// light up under the mouse and open picture pages; buttons step through the
// pages and close.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

// False when "mapctrl" is missing (the screen does not open).
bool openMapScreen(Engine& engine);
void mapScreenHover(Engine& engine);
void mapScreenClick(Engine& engine, int32_t pressed);
void drawMapScreen(Engine& engine);
void releaseMapScreen(Engine& engine);
void composeMapScreen(Engine& engine, int32_t image);
void remakeMapDrawables(Engine& engine);

}  // namespace screens
