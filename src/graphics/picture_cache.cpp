#include "graphics/picture_cache.h"

#include "engine/engine.h"

namespace graphics {

void emptyPictureCache(Engine& engine) { notBuilt(engine, "emptyPictureCache"); }

}  // namespace graphics
