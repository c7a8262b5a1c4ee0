/*
 * Keeps the window menu as one flat list in which a sub-item names its parent by text, so lookups
 * are linear searches for an exact byte match. The open item decides which entries are visible,
 * and drawing positions and clicks are both worked out from that visible set in list order. A
 * click only marks an item as selected; the mark stays until menuTakeSelected reads it or the item
 * is disabled or removed.
 */
#include "kit/menu_bar.h"

#include <algorithm>

namespace kit {

namespace {

// The pointer goes into the items vector, so adding or removing items may invalidate it.
MenuItem* findItem(MenuBar& menu, const std::string& text) {
    for (MenuItem& item : menu.items)
        if (item.text == text) return &item;
    return nullptr;
}

bool hasSubItems(const MenuBar& menu, const std::string& text) {
    return std::any_of(menu.items.begin(), menu.items.end(), [&](const MenuItem& i) { return i.parent == text; });
}

}  // namespace

void menuAddItem(MenuBar& menu, const std::string& text, Encoding encoding) {
    menuAddSubItem(menu, "", text, encoding);
}

void menuAddSubItem(MenuBar& menu, const std::string& parent, const std::string& text, Encoding encoding) {
    // The parent goes in with an empty parent of its own, so this recursion ends after one step.
    if (!parent.empty() && !findItem(menu, parent)) menuAddItem(menu, parent, encoding);
    // Texts are unique across the whole menu: adding one again, even under another parent, leaves
    // the first item and its state as they were.
    if (findItem(menu, text)) return;
    MenuItem item;
    item.text = text;
    item.parent = parent;
    convertText(text, encoding, Encoding::Utf8, item.label);
    menu.items.push_back(std::move(item));
}

void menuRemoveItem(MenuBar& menu, const std::string& text) {
    menu.items.erase(std::remove_if(menu.items.begin(), menu.items.end(),
                                    [&](const MenuItem& item) { return item.text == text || item.parent == text; }),
                     menu.items.end());
    // An open item that no longer exists would leave the bar with no visible items.
    if (menu.openItem == text) menu.openItem.clear();
}

void menuClear(MenuBar& menu) {
    menu.items.clear();
    menu.openItem.clear();
}

void menuEnableItem(MenuBar& menu, const std::string& text, bool enabled) {
    if (MenuItem* item = findItem(menu, text)) {
        item->enabled = enabled;
        // A choice not yet collected is dropped, so menuTakeSelected won't report a disabled item.
        if (!enabled) item->selected = false;
        if (!enabled && menu.openItem == text) menu.openItem.clear();
    }
}

bool menuItemEnabled(const MenuBar& menu, const std::string& text) {
    for (const MenuItem& item : menu.items)
        if (item.text == text) return item.enabled;
    return false;
}

bool menuHasItem(const MenuBar& menu, const std::string& text) {
    return std::any_of(menu.items.begin(), menu.items.end(), [&](const MenuItem& i) { return i.text == text; });
}

bool menuTakeSelected(MenuBar& menu, const std::string& text) {
    MenuItem* item = findItem(menu, text);
    if (!item || !item->selected) return false;
    item->selected = false;
    return true;
}

void menuCloseOpenItem(MenuBar& menu) { menu.openItem.clear(); }

int32_t menuBarHeight(const MenuBar& menu) { return menu.shown && !menu.items.empty() ? kMenuBarHeight : 0; }

bool menuLooksTheSame(const MenuBar& a, const MenuBar& b) {
    if (a.shown != b.shown || a.openItem != b.openItem || a.items.size() != b.items.size()) return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const MenuItem& x = a.items[i];
        const MenuItem& y = b.items[i];
        if (x.text != y.text || x.label != y.label || x.parent != y.parent || x.enabled != y.enabled) return false;
    }
    return true;
}

bool menuItemVisible(const MenuBar& menu, size_t index) {
    if (index >= menu.items.size()) return false;
    const MenuItem& item = menu.items[index];
    if (menu.openItem.empty()) return item.parent.empty();
    // The open item stays visible beside its sub-items so that a second click can close it.
    return item.text == menu.openItem || item.parent == menu.openItem;
}

void menuItemSpan(const MenuBar& menu, size_t index, int32_t& left, int32_t& right) {
    int32_t x = 0;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (!menuItemVisible(menu, i)) continue;
        // Counts the bytes of the original text, not of the UTF-8 label: 4 bytes give 2 * 16 + 7 *
        // 4 = 60 pixels, so the next visible item starts at 60.
        int32_t width = 2 * kMenuItemPadding + kMenuPixelsPerByte * static_cast<int32_t>(menu.items[i].text.size());
        if (i == index) {
            left = x;
            right = x + width;
            return;
        }
        x += width;
    }
    left = right = x;
}

bool menuClickAt(MenuBar& menu, int32_t x, int32_t y) {
    // A hidden or empty bar has height 0, so every click is turned down here.
    if (y < 0 || y >= menuBarHeight(menu)) return false;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (!menuItemVisible(menu, i)) continue;
        int32_t left, right;
        menuItemSpan(menu, i, left, right);
        // The right edge is exclusive, so neighbouring items never both claim a pixel.
        if (x < left || x >= right) continue;
        MenuItem& item = menu.items[i];
        // A disabled item leaves the open item open.
        if (!item.enabled) return false;
        if (item.parent.empty() && hasSubItems(menu, item.text)) {
            menu.openItem = menu.openItem == item.text ? std::string() : item.text;
            return true;
        }
        item.selected = true;
        menu.openItem.clear();
        return true;
    }
    menu.openItem.clear();   // a click on the empty part of the bar closes an open item
    return false;
}

}  // namespace kit
