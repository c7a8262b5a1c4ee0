// The confirmation panel, the system menus and the window menu: what a player
// sees and what each answer does, through the dispatcher's routers.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "kit/font_face.h"
#include "kit/menu_bar.h"
#include "kit/render.h"
#include "screens/confirm_panel.h"
#include "screens/message_box.h"
#include "screens/screen_mode.h"
#include "screens/system_menu.h"
#include "screens/system_settings.h"
#include "screens/window_menu.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/glyph_atlas.h"

namespace {

using engine::kLeftButton;
using engine::kRightButton;

constexpr int32_t kKeyTab = 15;

class Panels : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        screens::readSystemSettings(e(), {}, {});
        screens::buildWindowMenu(e());
    }
    void pointAt(int32_t x, int32_t y) {
        e().dispatch.mouseX = x;
        e().dispatch.mouseY = y;
    }
    void clickAt(int32_t x, int32_t y, int32_t bits = kLeftButton) {
        pointAt(x, y);
        engine::pressRouter(e(), bits);
    }
    void clickYes() { clickAt(e().panel.yesX + 1, e().panel.yesY + 1); }
    void clickSecond() { clickAt(e().panel.secondX + 1, e().panel.secondY + 1); }
    void waitOutOpening() {
        for (int i = 0; i < 8; ++i) frame();
    }
    int32_t panelKind() { return e().dispatch.panelKind; }
    uint32_t pixel(int32_t x, int32_t y) { return kit::kitBackBuffer(e().kit).row(y)[x] & 0xFFFFFF; }
};

// Lines are centred by their length in bytes and 32 pixels apart around the text top.
TEST(PanelMessage, LinesAreCentredAndThirtyTwoPixelsApart) {
    struct Case {
        const char* message;
        std::vector<std::string> lines;
        std::vector<int32_t> xs, ys;
    };
    // A 400 x 160 panel with 24-pixel text: a byte is 12 pixels; the text top is H / 4 = 40.
    const Case cases[] = {
        {"ABCD", {"ABCD"}, {176}, {40}},
        {"AB\nABCDEF", {"AB", "ABCDEF"}, {188, 164}, {24, 56}},
        {"AB\\nCD", {"AB", "CD"}, {188, 188}, {24, 56}},                  // "\n" written out
        {"AB\\NCD", {"AB", "CD"}, {188, 188}, {24, 56}},                  // upper-cased by the compiler
        {"\x95\\\\n", {"\x95\\", ""}, {188, 200}, {24, 56}},              // 表: its trail byte is no break
        {"1\n2\n3", {"1", "2", "3"}, {194, 194, 194}, {8, 40, 72}},
    };
    for (const Case& c : cases) {
        auto lines = screens::layoutPanelMessage(c.message, 400, 160, 0, 24);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.message;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i]) << c.message;
            EXPECT_EQ(lines[i].x, c.xs[i]) << c.message << " line " << i;
            EXPECT_EQ(lines[i].y, c.ys[i]) << c.message << " line " << i;
        }
    }
    // The installation file's text top moves them all.
    EXPECT_EQ(screens::layoutPanelMessage("A\nB", 400, 160, 100, 24)[1].y, 116);
}

TEST_F(Panels, QuickSaveNoticeFadesInStaysAndGoesWithoutInput) {
    EXPECT_EQ(screens::quickSaveNoticeOpacity(1), 32);
    EXPECT_EQ(screens::quickSaveNoticeOpacity(7), 224);
    EXPECT_EQ(screens::quickSaveNoticeOpacity(8), 255);
    EXPECT_EQ(screens::quickSaveNoticeOpacity(23), 255);
    EXPECT_EQ(screens::quickSaveNoticeOpacity(24), 255);
    EXPECT_EQ(screens::quickSaveNoticeOpacity(31), 31);
    EXPECT_EQ(screens::quickSaveNoticeOpacity(32), 0);
    screens::openConfirmPanel(e(), engine::kPanelQuickSaveDone);
    int32_t cx = e().panel.x + 10, cy = e().panel.y + 10;   // inside the plate, away from the text
    std::vector<uint32_t> shade;
    for (int frameNumber = 1; frameNumber <= 40; ++frameNumber) {
        frame();
        shade.push_back(pixel(cx, cy) & 0xFF);
        EXPECT_EQ(panelKind() != 0, frameNumber <= 31) << "frame " << frameNumber;
    }
    EXPECT_LT(shade[0], shade[3]);     // fading in
    EXPECT_LT(shade[3], shade[7]);
    EXPECT_EQ(shade[7], shade[22]);    // full from frame 8 to 23
    EXPECT_EQ(shade[7], shade[23]);
    EXPECT_LT(shade[27], shade[23]);   // fading out
    EXPECT_EQ(shade[31], 0u);          // gone, nothing drawn
}

TEST_F(Panels, AClickDuringTheOpeningEndsItAndPressesTheButtonUnderThePointer) {
    screens::openConfirmPanel(e(), engine::kPanelEndGame);
    frame();
    EXPECT_EQ(e().panel.animation, screens::kPanelOpening);
    clickSecond();   // "no": the panel closes and the game goes on
    EXPECT_EQ(panelKind(), 0);
    EXPECT_EQ(e().clock.quitRequested, 0);

    screens::openConfirmPanel(e(), engine::kPanelEndGame);
    frame();
    clickYes();
    EXPECT_EQ(e().clock.quitRequested, 1);
    EXPECT_EQ(e().panel.animation, screens::kPanelYesBlink);
    clickSecond();   // ignored while the yes button blinks
    EXPECT_EQ(panelKind(), engine::kPanelEndGame);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(panelKind(), 0);   // the blink runs out and the panel closes
}

TEST_F(Panels, AConfirmedReturnToTheTitleClosesThePanelAtOnce) {
    screens::openConfirmPanel(e(), engine::kPanelReturnToTitle);
    waitOutOpening();
    clickYes();
    EXPECT_EQ(panelKind(), 0);   // no yes-blink
    EXPECT_EQ(e().banks.S[script::kGameState], script::kGameStateTitle);
    EXPECT_EQ(e().dispatch.gameMode, engine::kModeScenario);
    // The menu bar's items come back with the closed panel.
    EXPECT_TRUE(kit::menuItemEnabled(e().kit.menu, screens::kMenuSettings));
}

// Escape answers no whatever the panel and whatever it is doing; Enter presses the focus.
TEST_F(Panels, TheKeyboardAlwaysLeavesAPanel) {
    for (int32_t kind = engine::kPanelEndGame; kind <= engine::kPanelNoNormalSaves; ++kind) {
        for (bool opening : {true, false}) {
            screens::openConfirmPanel(e(), kind);
            ASSERT_EQ(panelKind(), kind);
            if (!opening) waitOutOpening();
            if (panelKind() == 0) continue;   // the quick-save notice may have gone by itself
            pointAt(10, -5);                  // even with the pointer over the menu bar
            EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeyEscape));
            EXPECT_EQ(panelKind(), 0) << "kind " << kind;
            EXPECT_EQ(e().clock.quitRequested, 0) << "kind " << kind;
        }
    }
    // Every other key is taken by the panel: no quick save behind it.
    screens::openConfirmPanel(e(), engine::kPanelEndGame);
    EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeyS));
    EXPECT_EQ(panelKind(), engine::kPanelEndGame);
    // Tab moves the focus to "no", and Enter presses it.
    pointAt(0, 0);
    engine::keyPressRouter(e(), kKeyTab);
    engine::keyPressRouter(e(), kKeyTab);
    EXPECT_EQ(e().panel.hovered, screens::kPanelItemSecond);
    engine::keyPressRouter(e(), engine::kKeyEnter);
    EXPECT_EQ(panelKind(), 0);
    EXPECT_EQ(e().clock.quitRequested, 0);
    // Without a focus Enter is yes.
    screens::openConfirmPanel(e(), engine::kPanelEndGame);
    engine::keyPressRouter(e(), engine::kKeyEnter);
    EXPECT_EQ(e().clock.quitRequested, 1);
}

// Which items S0 leaves: the pop-up's quick save and load, the strip's save, load and settings.
TEST_F(Panels, SaveControlGreysMenuItemsAndGreyItemsDoNothing) {
    struct Case {
        int32_t saveControl;
        std::array<bool, 6> popUp, strip;
    };
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {1, {1, 1, 1, 1, 0, 1}, {1, 1, 0, 1, 1, 1}},
        {2, {1, 1, 1, 1, 0, 0}, {1, 1, 0, 0, 1, 1}},
        {3, {1, 1, 1, 1, 0, 0}, {1, 1, 0, 0, 0, 1}},
    };
    e().settings.quickSavePage = 1;   // the pop-up lists the quick save and load
    e().banks.S[script::kLineRead] = 1;
    for (const Case& c : cases) {
        e().banks.S[script::kSaveControl] = c.saveControl;
        screens::openSystemMenu(e(), screens::kMenuPopUp);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(e().systemMenu.enabled[i], c.popUp[i]) << c.saveControl << " " << i;
        screens::closeSystemMenu(e());
        screens::openSystemMenu(e(), screens::kMenuStrip);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(e().systemMenu.enabled[i], c.strip[i]) << c.saveControl << " " << i;
        screens::closeSystemMenu(e());
    }
    // With S0 = 2 the right button opens the pop-up at the pointer; "Ｑセーブ" cannot be
    // highlighted or chosen, and a click on it only closes the menu.
    e().banks.S[script::kSaveControl] = 2;
    clickAt(100, 100, kRightButton);
    ASSERT_EQ(e().systemMenu.style, screens::kMenuPopUp);
    EXPECT_EQ(e().systemMenu.count, 6);
    frame();
    // Its label is grey (0x80) where the enabled ones are black.
    auto labelInk = [&](int32_t item) {
        uint32_t darkest = 0xFF;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 60; ++x)
                darkest = std::min(darkest, pixel(100 + 8 + x, 100 + 20 * (item - 1) + 4 + y) & 0xFF);
        return darkest;
    };
    if (!e().smallText.cells.empty()) {
        EXPECT_EQ(labelInk(5), 0x80u);
        EXPECT_EQ(labelInk(4), 0x00u);
    }
    pointAt(110, 100 + 4 * 20 + 5);   // on item 5
    screens::systemMenuHover(e());
    EXPECT_EQ(e().systemMenu.item, 0);
    engine::pressRouter(e(), kLeftButton);
    EXPECT_EQ(e().systemMenu.style, screens::kMenuClosed);
    EXPECT_EQ(panelKind(), 0);   // no quick save, no notice
    // An enabled item runs: the log opens the backlog.
    clickAt(100, 100, kRightButton);
    pointAt(110, 100 + 3 * 20 + 5);
    screens::systemMenuHover(e());
    EXPECT_EQ(e().systemMenu.item, 4);
    engine::pressRouter(e(), kLeftButton);
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayBacklog);
}

TEST_F(Panels, TheStripSlidesInAtTheTopEdgeOutsideTheWindowedMode) {
    pointAt(200, 5);
    screens::systemMenuHover(e());
    EXPECT_EQ(e().systemMenu.style, screens::kMenuClosed);   // windowed: the menu bar instead
    e().settings.screenMode = screens::kScreenMaximised;
    screens::systemMenuHover(e());
    ASSERT_EQ(e().systemMenu.style, screens::kMenuStrip);
    EXPECT_EQ(e().systemMenu.item, 2);
    EXPECT_FALSE(kit::menuItemEnabled(e().kit.menu, screens::kMenuSettings));   // a menu is open
    pointAt(10, 5);
    screens::systemMenuHover(e());
    EXPECT_EQ(e().systemMenu.item, 0);   // left of the first item
    pointAt(719, 5);
    screens::systemMenuHover(e());
    EXPECT_EQ(e().systemMenu.item, 6);
    pointAt(200, 5);
    screens::systemMenuHover(e());
    engine::pressRouter(e(), kLeftButton);   // "to the title" asks first
    EXPECT_EQ(e().systemMenu.style, screens::kMenuClosed);
    EXPECT_EQ(panelKind(), engine::kPanelReturnToTitle);
    screens::closePanel(e());
    screens::systemMenuHover(e());
    ASSERT_EQ(e().systemMenu.style, screens::kMenuStrip);
    pointAt(200, 24);
    screens::systemMenuHover(e());
    EXPECT_EQ(e().systemMenu.style, screens::kMenuClosed);   // the pointer left it
    pointAt(200, 5);
    screens::systemMenuHover(e());
    EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeyEscape));
    EXPECT_EQ(e().systemMenu.style, screens::kMenuClosed);   // Escape puts it away
}

TEST_F(Panels, WindowMenuItemsFollowTheStateS0AndTheOverlay) {
    kit::MenuBar& menu = e().kit.menu;
    auto states = [&] {
        return std::array<bool, 3>{kit::menuItemEnabled(menu, screens::kMenuSave),
                                   kit::menuItemEnabled(menu, screens::kMenuLoad),
                                   kit::menuItemEnabled(menu, screens::kMenuSettings)};
    };
    using S = std::array<bool, 3>;
    EXPECT_EQ(states(), (S{true, true, true}));
    for (int32_t state = 0; state <= 3; ++state) {
        screens::setWindowMenuItems(e(), state);
        EXPECT_EQ(states(), (S{state < 1, state < 2, state < 3})) << state;
        e().banks.S[script::kSaveControl] = state;
        screens::setWindowMenuItems(e(), screens::kWindowMenuRefresh);
        EXPECT_EQ(states(), (S{state < 1, state < 2, state < 3})) << "S0 " << state;
        e().banks.S[script::kSaveControl] = 0;
    }
    e().dispatch.overlay = engine::kOverlayWindowHidden;
    screens::setWindowMenuItems(e(), screens::kWindowMenuRefresh);
    EXPECT_EQ(states(), (S{false, false, false}));
    e().dispatch.overlay = engine::kOverlayNone;
    // Outside a game, save and load start off; in a replay "结束" holds "回想结束".
    e().banks.S[script::kGameState] = script::kGameStateReplay;
    screens::buildWindowMenu(e());
    EXPECT_FALSE(kit::menuItemEnabled(menu, screens::kMenuSave));
    EXPECT_TRUE(kit::menuHasItem(menu, screens::kMenuEndReplay));
    // Choosing "结束" shows its items; "返回标题" then asks through the panel.
    int32_t left, right;
    kit::menuItemSpan(menu, 0, left, right);
    ASSERT_TRUE(kit::menuClickAt(menu, left + 1, 3));
    EXPECT_TRUE(engine::keyPressRouter(e(), engine::kKeyEscape));   // Escape closes it again
    EXPECT_TRUE(menu.openItem.empty());
    EXPECT_EQ(e().systemMenu.style, screens::kMenuClosed);          // and is no right click
    ASSERT_TRUE(kit::menuClickAt(menu, left + 1, 3));
    size_t title = 0;
    while (menu.items[title].text != screens::kMenuReturnToTitle) ++title;
    ASSERT_TRUE(kit::menuItemVisible(menu, title));
    kit::menuItemSpan(menu, title, left, right);
    ASSERT_TRUE(kit::menuClickAt(menu, left + 1, 3));
    frame();
    EXPECT_EQ(panelKind(), engine::kPanelReturnToTitle);
    EXPECT_FALSE(kit::menuItemEnabled(menu, screens::kMenuEnd));   // off while the panel is open
}

// The start-up's message: a grey box around the lines in the middle of the
// cleared screen, 15 pixels a line above and below the middle, then the kit's box.
TEST_F(Panels, TheStartUpMessageBoxIsDrawnAroundItsLines) {
    kit::kitClearBackBuffer(e().kit, kit::bgra(0, 0, 255));
    screens::showMessageBox(e(), "\x8D\x73\x82\x50\n\x8D\x73\x82\x51");   // 行１ / 行２
    ASSERT_EQ(e().kit.messageBoxes.size(), 1u);
    EXPECT_EQ(e().kit.messageBoxes[0], "行１\n行２");
    // Two lines: from 300 - 30 - 30 to 300 + 30 + 50.
    EXPECT_EQ(pixel(400, 239), 0u);
    EXPECT_EQ(pixel(400, 240), 0x808080u);
    EXPECT_EQ(pixel(400, 379), 0x808080u);
    EXPECT_EQ(pixel(400, 380), 0u);
    EXPECT_EQ(pixel(5, 5), 0u);   // the screen is cleared
    // Drawn in white where the text is, when a Gothic face is installed.
    kit::FontFile face;
    if (kit::findFontFile(text::kGothicFace, face)) {
        bool white = false;
        for (int32_t y = 270; y < 330; ++y)
            for (int32_t x = 350; x < 450; ++x) white = white || pixel(x, y) == 0xFFFFFFu;
        EXPECT_TRUE(white);
    }
}

}  // namespace
