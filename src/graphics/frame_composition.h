// Draws the whole screen into the back buffer from the layer state, once per
// frame, and composes the scene into a CPU-side image for save thumbnails.
#pragma once

#include <cstdint>

struct Engine;

namespace graphics {

void composeFrame(Engine& engine);
// Leaves the scene composed into engine.composer.composedImage (game-screen size, with alpha).
void composeIntoImage(Engine& engine);
// Lets go of the image composeIntoImage left.
void releaseComposedImage(Engine& engine);

}  // namespace graphics
