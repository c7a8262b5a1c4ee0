#include "kit/menu_bar.h"

#include <algorithm>

namespace kit {

namespace {

MenuItem* findItem(MenuBar& menu, const std::string& text) {
    for (MenuItem& item : menu.items)
        if (item.text == text) return &item;
    return nullptr;
}

}  // namespace

void menuAddItem(MenuBar& menu, const std::string& text, Encoding encoding) {
    if (findItem(menu, text)) return;
    MenuItem item;
    item.text = text;
    convertText(text, encoding, Encoding::Utf8, item.label);
    menu.items.push_back(std::move(item));
}

void menuRemoveItem(MenuBar& menu, const std::string& text) {
    menu.items.erase(std::remove_if(menu.items.begin(), menu.items.end(),
                                    [&](const MenuItem& item) { return item.text == text; }),
                     menu.items.end());
}

void menuEnableItem(MenuBar& menu, const std::string& text, bool enabled) {
    if (MenuItem* item = findItem(menu, text)) {
        item->enabled = enabled;
        if (!enabled) item->selected = false;
    }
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

int32_t menuBarHeight(const MenuBar& menu) { return menu.shown && !menu.items.empty() ? kMenuBarHeight : 0; }

void menuItemSpan(const MenuBar& menu, size_t index, int32_t& left, int32_t& right) {
    int32_t x = 0;
    for (size_t i = 0; i < menu.items.size(); ++i) {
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
    if (y < 0 || y >= menuBarHeight(menu)) return false;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        int32_t left, right;
        menuItemSpan(menu, i, left, right);
        if (x >= left && x < right) {
            if (!menu.items[i].enabled) return false;
            menu.items[i].selected = true;
            return true;
        }
    }
    return false;
}

}  // namespace kit
