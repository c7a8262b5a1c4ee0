#include "graphics/picture_cache.h"

#include "engine/engine.h"

namespace graphics {

void emptyPictureCache(Engine& engine) { notBuilt(engine, "emptyPictureCache"); }

void rebuildGraphics(Engine& engine, int flag) {
    (void)flag;
    notBuilt(engine, "rebuildGraphics");
}

}  // namespace graphics
