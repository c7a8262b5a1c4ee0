// Draws the whole screen into the back buffer from the layer state.
#pragma once

struct Engine;

namespace graphics {

void composeFrame(Engine& engine);

}  // namespace graphics
