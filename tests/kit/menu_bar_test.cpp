#include <gtest/gtest.h>

#include "kit/menu_bar.h"

namespace {

TEST(MenuBar, ItemsAreFoundByTheirBytes) {
    kit::MenuBar menu;
    EXPECT_EQ(kit::menuBarHeight(menu), 0);   // an empty bar takes no room
    kit::menuAddItem(menu, "\xB1\xA3\xB4\xE6", kit::Encoding::Gbk);   // 保存
    kit::menuAddItem(menu, "\x95\x57\x8F\x80\x83\x54\x83\x43\x83\x59", kit::Encoding::Cp932);   // 標準サイズ
    kit::menuAddItem(menu, "\xB1\xA3\xB4\xE6", kit::Encoding::Gbk);   // no duplicate
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].label, "保存");
    EXPECT_EQ(menu.items[1].label, "標準サイズ");
    EXPECT_EQ(kit::menuBarHeight(menu), kit::kMenuBarHeight);

    int32_t left, right;
    kit::menuItemSpan(menu, 1, left, right);
    EXPECT_TRUE(kit::menuClickAt(menu, left + 1, 3));
    EXPECT_FALSE(kit::menuTakeSelected(menu, "\xB1\xA3\xB4\xE6"));
    EXPECT_TRUE(kit::menuTakeSelected(menu, menu.items[1].text));

    kit::menuEnableItem(menu, "\xB1\xA3\xB4\xE6", false);
    EXPECT_FALSE(kit::menuClickAt(menu, 1, 3));   // disabled items cannot be chosen
    EXPECT_FALSE(kit::menuClickAt(menu, 1, kit::kMenuBarHeight));   // below the bar
    kit::menuRemoveItem(menu, "\xB1\xA3\xB4\xE6");
    EXPECT_FALSE(kit::menuHasItem(menu, "\xB1\xA3\xB4\xE6"));
    EXPECT_EQ(menu.items.size(), 1u);
}

// An item with sub-items opens in the bar: it stays first, its sub-items follow,
// and the other top-level items leave until a sub-item is chosen.
TEST(MenuBar, SubItemsFollowTheirOpenItemInTheBar) {
    kit::MenuBar menu;
    kit::menuAddSubItem(menu, "END", "TITLE", kit::Encoding::Cp932);   // adds "END" first
    kit::menuAddSubItem(menu, "END", "QUIT", kit::Encoding::Cp932);
    kit::menuAddItem(menu, "SAVE", kit::Encoding::Cp932);
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_FALSE(kit::menuItemVisible(menu, 1));
    EXPECT_TRUE(kit::menuItemVisible(menu, 3));
    int32_t left, right;
    kit::menuItemSpan(menu, 3, left, right);
    EXPECT_EQ(left, 2 * kit::kMenuItemPadding + 3 * kit::kMenuPixelsPerByte);   // right after "END"
    EXPECT_TRUE(kit::menuClickAt(menu, 1, 3));
    EXPECT_EQ(menu.openItem, "END");
    EXPECT_FALSE(kit::menuTakeSelected(menu, "END"));   // opening is no choice
    EXPECT_FALSE(kit::menuItemVisible(menu, 3));
    kit::menuItemSpan(menu, 2, left, right);            // "QUIT" second after "END" and "TITLE"
    EXPECT_TRUE(kit::menuClickAt(menu, left + 1, 3));
    EXPECT_TRUE(kit::menuTakeSelected(menu, "QUIT"));
    EXPECT_TRUE(menu.openItem.empty());                 // choosing closes it
    kit::menuRemoveItem(menu, "END");                   // with its sub-items
    EXPECT_EQ(menu.items.size(), 1u);
}

}  // namespace
