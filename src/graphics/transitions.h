// Screen transitions and blending.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace graphics {

// Deletes the captured old screen.
void deleteCapturedScreen(Engine& engine);

}  // namespace graphics
