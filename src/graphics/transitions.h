// Screen transitions and blending.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace graphics {

// Starts the transition of a decoded transition code (0: none).
void startTransition(Engine& engine, int32_t code);
// Deletes the captured old screen.
void deleteCapturedScreen(Engine& engine);

}  // namespace graphics
