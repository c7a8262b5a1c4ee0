// Manga symbols animated over sprites.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace graphics {

// Advances the symbol animation by one frame.
void mangaUpdate(Engine& engine);
// Clears one symbol, or all with -1.
void mangaClear(Engine& engine, int32_t index);

// True while a symbol animation holds the script.
bool mangaHoldsScript(Engine& engine);

}  // namespace graphics
