#include "graphics/manga_symbols.h"

#include "engine/engine.h"

namespace graphics {

void startMangaSymbol(Engine& engine, const std::string& name, int32_t slot, bool restore) {
    (void)name;
    (void)restore;
    if (slot < 0 || slot >= kMangaSlots) return;
    notBuilt(engine, "startMangaSymbol");
}

// Runs every frame: recorded once, or the pending list would grow with the frames.
void mangaUpdate(Engine& engine) { notBuiltOnce(engine, "mangaUpdate"); }

void mangaClear(Engine& engine, int32_t index) {
    (void)index;
    notBuilt(engine, "mangaClear");
}

bool mangaHoldsScript(const Engine&) { return false; }

}  // namespace graphics
