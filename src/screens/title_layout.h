// The fixed 1280 x 720 layout of the title-specific screens on a game screen
// of any size: on a screen of that size they draw straight into the back
// buffer; on any other they draw into a canvas of the layout's size that is
// then stretched over the game screen, and the mouse is read in layout pixels.
#pragma once

#include <cstdint>
#include <string>

#include "screens/title_screen_state.h"

struct Engine;

namespace screens {

// Where layout position (0, 0) lies in the current draw target.
struct LayoutOrigin {
    int32_t x = 0, y = 0;
};

// Starts a frame of the layout (the canvas is made and cleared when one is needed).
LayoutOrigin beginLayoutDraw(Engine& engine, LayoutCanvas& canvas);
// Ends it: the canvas, when one was used, is stretched over the game screen.
void endLayoutDraw(Engine& engine, LayoutCanvas& canvas);
// The mouse in layout pixels.
void layoutMouse(const Engine& engine, int32_t& x, int32_t& y);
void releaseLayoutCanvas(Engine& engine, LayoutCanvas& canvas);
// A picture loaded by name for a layout screen; a missing picture is reported.
bool loadLayoutPicture(Engine& engine, const std::string& name, text::WindowPicture& picture);
// Draws the picture (when it exists) at a layout position.
void drawLayoutPicture(Engine& engine, const LayoutOrigin& origin, int32_t x, int32_t y,
                       const text::WindowPicture& picture);
// Makes a picture's drawable again from its master.
void remakeDrawable(Engine& engine, text::WindowPicture& picture);

}  // namespace screens
