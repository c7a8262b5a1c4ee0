// The window menu, drawn by the kit as a bar inside the window above the game
// area. Items are identified by their byte texts (CP932 or GBK), which are
// shown converted to UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/text_encoding.h"

namespace kit {

constexpr int32_t kMenuBarHeight = 22;       // pixels of the bar above the game area
constexpr int32_t kMenuItemPadding = 16;     // pixels left and right of a label
constexpr int32_t kMenuPixelsPerByte = 7;    // a double-byte glyph is about 14 pixels wide

struct MenuItem {
    std::string text;        // the item's bytes, as the engine names it
    std::string label;       // the same text in UTF-8, for drawing
    bool enabled = true;
    bool selected = false;   // chosen since the engine last asked
};

struct MenuBar {
    std::vector<MenuItem> items;
    bool shown = true;       // the bar exists only in windowed mode
};

void menuAddItem(MenuBar& menu, const std::string& text, Encoding encoding);
void menuRemoveItem(MenuBar& menu, const std::string& text);
void menuEnableItem(MenuBar& menu, const std::string& text, bool enabled);
bool menuHasItem(const MenuBar& menu, const std::string& text);
// True once after the item was chosen; clears the mark.
bool menuTakeSelected(MenuBar& menu, const std::string& text);
// Height the bar takes in the window (0 when hidden or empty).
int32_t menuBarHeight(const MenuBar& menu);
// Left and right pixel of item i in the bar.
void menuItemSpan(const MenuBar& menu, size_t index, int32_t& left, int32_t& right);
// Marks the item under window pixel (x, y) of the bar as selected; false when no enabled item is there.
bool menuClickAt(MenuBar& menu, int32_t x, int32_t y);

}  // namespace kit
