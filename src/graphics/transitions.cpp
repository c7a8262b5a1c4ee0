#include "graphics/transitions.h"

#include "engine/engine.h"

namespace graphics {

void startTransition(Engine& engine, int32_t code) {
    // Code 0 shows the change at once; the others wait for the transitions.
    if (code != 0) notBuilt(engine, "startTransition");
}

void deleteCapturedScreen(Engine& engine) {
    notBuilt(engine, "deleteCapturedScreen");
}

}  // namespace graphics
