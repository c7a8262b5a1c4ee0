// Draws the window menu bar into an image with an installed font.
#pragma once

#include <memory>

#include "kit/image.h"
#include "kit/menu_bar.h"

namespace kit {

struct MenuFont;   // a loaded face; nullptr when no usable font is installed

std::shared_ptr<MenuFont> loadMenuFont();
// Renders the bar (width x kMenuBarHeight): item boxes with their labels.
void drawMenuBar(MenuFont* font, const MenuBar& menu, Image& out);

}  // namespace kit
