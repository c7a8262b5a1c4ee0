// The window menu, drawn by the kit as a bar inside the window above the game
// area. Items are identified by their byte texts (CP932 or GBK), which are
// shown converted to UTF-8. A top-level item may hold sub-items: choosing it
// opens it, and the bar then shows it (marked open) followed by its sub-items
// until one is chosen, the open item is chosen again or the menu is closed.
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
    std::string parent;      // the top-level item that holds it; empty for a top-level item
    bool enabled = true;
    bool selected = false;   // chosen since the engine last asked
};

struct MenuBar {
    std::vector<MenuItem> items;
    std::string openItem;    // the top-level item whose sub-items the bar shows; empty when none
    bool shown = true;       // the bar exists only in windowed mode
};

// True when the two bars look the same: the same items, labels, enabled
// states and open item (whether an item was chosen does not show).
bool menuLooksTheSame(const MenuBar& a, const MenuBar& b);

void menuAddItem(MenuBar& menu, const std::string& text, Encoding encoding);
// Adds an item under a top-level item (which is added first when missing).
void menuAddSubItem(MenuBar& menu, const std::string& parent, const std::string& text, Encoding encoding);
// Removes an item and the items under it.
void menuRemoveItem(MenuBar& menu, const std::string& text);
void menuClear(MenuBar& menu);
void menuEnableItem(MenuBar& menu, const std::string& text, bool enabled);
bool menuItemEnabled(const MenuBar& menu, const std::string& text);
bool menuHasItem(const MenuBar& menu, const std::string& text);
// True once after the item was chosen; clears the mark.
bool menuTakeSelected(MenuBar& menu, const std::string& text);
// Closes an open item (Escape, a click elsewhere).
void menuCloseOpenItem(MenuBar& menu);
// Height the bar takes in the window (0 when hidden or empty).
int32_t menuBarHeight(const MenuBar& menu);
// Whether item i is in the bar now (top-level items, or the open item and its sub-items).
bool menuItemVisible(const MenuBar& menu, size_t index);
// Left and right pixel of item i in the bar (both at the bar's end when not visible).
void menuItemSpan(const MenuBar& menu, size_t index, int32_t& left, int32_t& right);
// Acts on a left click at window pixel (x, y) of the bar: marks the item there
// as selected, or opens (closes) an item with sub-items. False when no enabled item is there.
bool menuClickAt(MenuBar& menu, int32_t x, int32_t y);

}  // namespace kit
