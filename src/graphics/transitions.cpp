#include "graphics/transitions.h"

#include "engine/engine.h"

namespace graphics {

void deleteCapturedScreen(Engine& engine) {
    notBuilt(engine, "deleteCapturedScreen");
}

}  // namespace graphics
