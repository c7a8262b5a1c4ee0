// Manga symbols animated over sprites.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace graphics {

constexpr int32_t kMangaSlots = 5;   // symbols shown at once, one per sprite position

// Starts the symbol of "_manpu" named name in a slot (MANPU; a load restores with restore set).
void startMangaSymbol(Engine& engine, const std::string& name, int32_t slot, bool restore);
// Advances the symbol animation by one frame.
void mangaUpdate(Engine& engine);
// Clears one symbol, or all with -1.
void mangaClear(Engine& engine, int32_t index);

// True while a symbol animation holds the script.
bool mangaHoldsScript(const Engine& engine);

}  // namespace graphics
