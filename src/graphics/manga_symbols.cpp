#include "graphics/manga_symbols.h"

#include "engine/engine.h"

namespace graphics {

void mangaUpdate(Engine& engine) {
    notBuilt(engine, "mangaUpdate");
}

void mangaClear(Engine& engine, int32_t index) {
    (void)index;
    notBuilt(engine, "mangaClear");
}

bool mangaHoldsScript(Engine&) { return false; }

}  // namespace graphics
