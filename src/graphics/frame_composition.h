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
// For screens that show the scene's layers their own way (the character
// viewer): the background, and one set position moved by (dx, dy).
void drawSceneBackground(Engine& engine);
void drawSetPositionShifted(Engine& engine, int32_t position, int32_t dx, int32_t dy);

}  // namespace graphics
