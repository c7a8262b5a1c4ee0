#include "graphics/frame_composition.h"

#include "engine/engine.h"

namespace graphics {

void composeFrame(Engine& engine) {
    // No layers exist yet: the screen is the empty black stage.
    kit::kitClearBackBuffer(engine.kit, kit::bgra(0, 0, 0));
}

}  // namespace graphics
