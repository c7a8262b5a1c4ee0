/*
 * Keeps the pop-up and the strip in one state, e.systemMenu, so at most one of them is open.
 * Opening settles the enabled items and draws the picture; pointer moves and the Up and Down keys
 * then set the highlighted item, redrawing when it changes. A press runs the item highlighted
 * beforehand instead of working one out from the pointer, so moves must arrive before the press.
 * The menu is closed before its item runs, and drawing just places the finished picture.
 */
#include "screens/system_menu.h"

#include <algorithm>
#include <array>

#include "debug/small_text.h"
#include "engine/engine.h"
#include "kit/render.h"
#include "screens/config_screen.h"
#include "screens/confirm_panel.h"
#include "screens/save_screens.h"
#include "screens/screen_mode.h"
#include "screens/window_menu.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kLeftButton = 1, kRightButton = 2;
constexpr int32_t kKeyUp = 200, kKeyDown = 208;

// The pop-up: 80 pixels wide, a row of 20 pixels per item.
constexpr int32_t kPopUpWidth = 80;
constexpr int32_t kPopUpRow = 20;
constexpr int32_t kPopUpLabelX = 8, kPopUpLabelY = 4, kPopUpLabelWidth = 118;
// Quick save and quick load are the last two pop-up items, so a shorter count is enough to leave
// them out.
constexpr int32_t kPopUpItemsWithoutQuickSave = 4;
constexpr uint32_t kPopUpHighlight = 0xFF3030FF;
// The strip: 24 pixels high, a column of 120 pixels per item.
constexpr int32_t kStripHeight = 24;
constexpr int32_t kStripColumn = 120;
// The labels are drawn 8 pixels a byte: the whole column past the label's
// start, so that "タイトルヘ" and "ウィンドウ" are not cut.
constexpr int32_t kStripLabelX = 16, kStripLabelY = 4, kStripLabelWidth = 104;
constexpr int32_t kStripFirstX = 16;   // the strip's items are picked from here on
constexpr uint32_t kStripHighlight = 0xFF3030C0;
constexpr uint32_t kMenuFill = kit::bgra(192, 192, 192, 192);
constexpr uint32_t kLabelColour = 0xFF000000;
constexpr uint32_t kDisabledColour = 0xFF808080;
constexpr uint32_t kHighlightLabelColour = 0xFFFFFFFF;

// The right-click action the player chose (G66).
enum RightClickAction : int32_t {
    kRightClickMenu = 0,
    kRightClickHideWindow = 1,
    kRightClickSkip = 2,
    kRightClickInstalled = 3,   // the installation file says which (below)
    kRightClickEmergency = 4,
};
enum InstalledRightClick : int32_t { kInstalledConfig = 0, kInstalledEmergency = 1, kInstalledAuto = 2 };

// Shift-JIS labels of the pop-up.
constexpr std::array<const char*, kSystemMenuItems> kPopUpLabels{
    "\x91\x8B\x8F\xC1",                       // 窓消
    "\x83\x58\x83\x4C\x83\x62\x83\x76",       // スキップ
    "\x83\x49\x81\x5B\x83\x67",               // オート
    "\x83\x8D\x83\x4F",                       // ログ
    "\x82\x70\x83\x5A\x81\x5B\x83\x75",       // Ｑセーブ
    "\x82\x70\x83\x8D\x81\x5B\x83\x68",       // Ｑロード
};
// Labels of the strip, GBK except "タイトルヘ" and "ウィンドウ" (Shift-JIS), shown as stored.
constexpr std::array<const char*, kSystemMenuItems> kStripLabels{
    "\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8",                   // 游戏结束
    "\x83\x5E\x83\x43\x83\x67\x83\x8B\x83\x77",           // タイトルヘ
    "\xB1\xA3\xB4\xE6",                                   // 保存
    "\xD4\xD8\xC8\xEB",                                   // 载入
    "\xC9\xE8\xB6\xA8",                                   // 设定
    "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45",           // ウィンドウ
};
constexpr const char* kStripEndReplayLabel = "\xBB\xD8\xCF\xEB\xBD\xE1\xCA\xF8";   // 回想结束 (GBK)

bool replaying(const Engine& e) { return e.banks.S[script::kGameState] == script::kGameStateReplay; }

// Which items S0 (and, for the pop-up's skip, the read mark) leaves enabled.
void settleEnabledItems(Engine& e, SystemMenuState& m) {
    // Runs when a menu opens, so later changes show at the next opening. A save control of 2, for
    // example, turns off items 5 and 6 of the pop-up, or 3 and 4 of the strip; 1 turns off just
    // the saving item.
    m.enabled.fill(true);
    int32_t saveControl = e.banks.S[script::kSaveControl];
    auto off = [&](int32_t item) { m.enabled[size_t(item - 1)] = false; };
    if (m.style == kMenuPopUp) {
        if (saveControl >= 1 && saveControl <= 3) off(5);
        if (saveControl == 2 || saveControl == 3) off(6);
        // Skipping stays enabled on a line already read, or on any line when the skip key setting
        // is 2 or more.
        if (e.banks.S[script::kLineRead] == 0 && e.banks.G[script::kSkipKey] < 2) off(2);
    } else {
        if (saveControl >= 1 && saveControl <= 3) off(3);
        if (saveControl == 2 || saveControl == 3) off(4);
        if (saveControl == 3) off(5);
    }
}

// Item 0 means no highlight; the range test keeps it from indexing the array at -1. m.count is not
// looked at, so callers must themselves keep out pop-up items past the count.
bool enabled(const SystemMenuState& m, int32_t item) {
    return item >= 1 && item <= kSystemMenuItems && m.enabled[size_t(item - 1)];
}

// Indexes count from 0, so index 1 is item 2. runStripItem makes the same replay test for that
// item; label and action have to change together.
const char* stripLabel(const Engine& e, int32_t index) {
    return index == 1 && replaying(e) ? kStripEndReplayLabel : kStripLabels[size_t(index)];
}

// Draws the menu's picture again with its highlight.
void redraw(Engine& e) {
    SystemMenuState& m = e.systemMenu;
    bool popUp = m.style == kMenuPopUp;
    int32_t w = popUp ? kPopUpWidth : e.settings.screenWidth;
    // The 2 extra pixels are the frame lines: six items give 122, with the rows on y 1-120 and the
    // lower line on 121.
    int32_t h = popUp ? m.count * kPopUpRow + 2 : kStripHeight;
    kit::Image image = kit::makeImage(std::max(1, w), h, true);
    kit::fillBox(image, 0, 0, w, h, kMenuFill);
    if (popUp) {
        kit::fillBox(image, 0, 0, w, 1, kLabelColour);
        kit::fillBox(image, 0, h - 1, w, h, kLabelColour);
        kit::fillBox(image, 0, 0, 1, h, kLabelColour);
        kit::fillBox(image, w - 1, 0, w, h, kLabelColour);
    }
    for (int32_t i = 0; i < (popUp ? m.count : kSystemMenuItems); ++i) {
        bool lit = m.item == i + 1;
        uint32_t colour = lit ? kHighlightLabelColour : enabled(m, i + 1) ? kLabelColour : kDisabledColour;
        if (popUp) {
            if (lit) kit::fillBox(image, 1, kPopUpRow * i + 1, kPopUpWidth - 1, kPopUpRow * i + kPopUpRow + 1,
                                  kPopUpHighlight);
            debug::drawSmallText(e.smallText, kPopUpLabels[size_t(i)], kPopUpLabelX, kPopUpRow * i + kPopUpLabelY,
                                 image, colour, kPopUpLabelWidth);
        } else {
            if (lit) kit::fillBox(image, kStripColumn * i, 0, kStripColumn * i + kStripColumn, kStripHeight,
                                  kStripHighlight);
            debug::drawSmallText(e.smallText, stripLabel(e, i), kStripColumn * i + kStripLabelX, kStripLabelY, image,
                                 colour, kStripLabelWidth);
        }
    }
    // The image is moved into the kit's store and cannot be used here afterwards. Noting the drawn
    // item lets highlight skip redraws that would change nothing.
    adoptPanelPicture(e, m.picture, kit::adoptImage(e.kit.images, std::move(image)));
    m.drawnItem = m.item;
}

void highlight(Engine& e, int32_t item) {
    SystemMenuState& m = e.systemMenu;
    // A disabled item counts as none, so pointing at a grey label also clears the earlier
    // highlight.
    m.item = enabled(m, item) ? item : 0;
    if (m.item != m.drawnItem) redraw(e);
}

void runPopUpItem(Engine& e, int32_t item) {
    switch (item) {
    case 1: text::quickAction(e, text::kActionHideWindow); break;
    case 2: text::quickAction(e, text::kActionSkip); break;
    case 3: text::quickAction(e, text::kActionAuto); break;
    case 4: text::quickAction(e, text::kActionBacklog); break;
    case 5: text::quickAction(e, text::kActionQuickSave); break;   // then the notice, when written
    case 6: text::quickAction(e, text::kActionQuickLoad); break;
    default: break;
    }
}

void runStripItem(Engine& e, int32_t item) {
    switch (item) {
    case 1: openConfirmPanel(e, engine::kPanelEndGame); break;
    case 2: openConfirmPanel(e, replaying(e) ? engine::kPanelEndReplay : engine::kPanelReturnToTitle); break;
    case 3: openSaveScreen(e, true); break;
    case 4: openLoadScreen(e, true); break;
    case 5: openConfigScreen(e, true); break;
    case 6: switchScreenMode(e, kScreenWindow); break;
    default: break;
    }
}

bool moviePlaying(const Engine& e) { return e.movie.fullScreenMovieState != graphics::kMovieNone; }

bool installedRightClick(Engine& e) {
    switch (e.settings.rightClickSubMode) {
    case kInstalledConfig: text::quickAction(e, text::kActionConfig); return true;
    case kInstalledEmergency: text::quickAction(e, text::kActionEmergency); return true;
    case kInstalledAuto: text::quickAction(e, text::kActionAuto); return true;
    default: return false;
    }
}

// The right button with no menu open: what G66 says. False for an unknown action.
bool rightClickAction(Engine& e) {
    switch (e.banks.G[script::kRightClickAction]) {
    case kRightClickMenu: openSystemMenu(e, kMenuPopUp); return true;
    case kRightClickHideWindow: text::quickAction(e, text::kActionHideWindow); return true;
    case kRightClickSkip: text::quickAction(e, text::kActionSkip); return true;
    case kRightClickInstalled: return installedRightClick(e);
    case kRightClickEmergency: text::quickAction(e, text::kActionEmergency); return true;
    default: return false;
    }
}

// mouseY counts from the top of the game area, but the strip lies at the top of the back buffer.
// With an area offset of 60, a mouseY of -50 is row 10, inside the strip's 24 rows.
int32_t backBufferY(const Engine& e) { return e.dispatch.mouseY + e.screenMode.gameAreaOffsetY; }

}  // namespace

void openSystemMenu(Engine& e, int32_t style) {
    SystemMenuState& m = e.systemMenu;
    // Refuses without telling the caller while a menu or panel is open, so systemMenuHover looks
    // at style again afterwards.
    if (m.style != kMenuClosed || e.dispatch.panelKind != engine::kPanelNone) return;
    m.style = style;
    m.item = 0;
    m.count = e.settings.quickSavePage != 0 ? kSystemMenuItems : kPopUpItemsWithoutQuickSave;
    // Style has to be set before this, since the two menus number saving and loading differently.
    settleEnabledItems(e, m);
    if (style == kMenuPopUp) {
        // Keeps the pop-up from running past the right edge: on a screen 800 wide, a click at 780
        // puts it at 720.
        m.x = std::min(e.dispatch.mouseX, e.settings.screenWidth - kPopUpWidth);
        m.y = std::min(e.dispatch.mouseY, e.settings.screenHeight + 2 - kPopUpRow * m.count);
    }
    // closeSystemMenu follows this with a refresh, so a menu must be closed through it and not by
    // setting style alone.
    setWindowMenuItems(e, kWindowMenuAllOff);
    redraw(e);
}

void closeSystemMenu(Engine& e) {
    SystemMenuState& m = e.systemMenu;
    if (m.style == kMenuClosed) return;
    releasePanelPicture(e, m.picture);
    m.style = kMenuClosed;
    m.item = 0;
    m.drawnItem = -1;
    setWindowMenuItems(e, kWindowMenuRefresh);
}

void closeSystemMenuStrip(Engine& e) { closeSystemMenu(e); }

bool systemMenuStripOpen(const Engine& e) { return e.systemMenu.style == kMenuStrip; }

bool systemMenuPress(Engine& e, int32_t bits) {
    SystemMenuState& m = e.systemMenu;
    if (m.style == kMenuPopUp) {
        // Copied first, because closing sets m.item to 0. Closing leaves m.enabled as it was, so
        // the test after it still holds.
        int32_t item = m.item;
        closeSystemMenu(e);
        if ((bits & kLeftButton) && enabled(m, item)) runPopUpItem(e, item);
        // A press outside the pop-up or on a disabled item is taken as well; it just closes the
        // menu.
        return true;
    }
    if (m.style == kMenuStrip) {
        if (bits & kRightButton) {   // the right button (and Escape) puts the strip away
            closeSystemMenu(e);
            return true;
        }
        if (backBufferY(e) >= kStripHeight) return false;
        int32_t item = m.item;
        if (!(bits & kLeftButton) || !enabled(m, item)) return true;   // the strip takes the press, nothing runs
        closeSystemMenu(e);
        runStripItem(e, item);
        return true;
    }
    if (!(bits & kRightButton)) return false;
    // On the title, during a full-screen movie, or with a panel or overlay up, the press stays
    // unconsumed whatever action is set.
    const auto& d = e.dispatch;
    if (d.panelKind != engine::kPanelNone || moviePlaying(e) || d.overlay != engine::kOverlayNone ||
        e.banks.S[script::kGameState] == script::kGameStateTitle)
        return false;
    return rightClickAction(e);
}

void systemMenuHover(Engine& e) {
    SystemMenuState& m = e.systemMenu;
    const auto& d = e.dispatch;
    if (m.style == kMenuClosed) {
        // Outside window mode, the pointer reaching the top 24 rows is enough to open the strip.
        // The code then goes on, so the same move also sets the highlight.
        int32_t y = backBufferY(e);
        if (e.settings.screenMode != kScreenWindow && y >= 0 && y < kStripHeight &&
            d.panelKind == engine::kPanelNone && d.overlay == engine::kOverlayNone && !moviePlaying(e))
            openSystemMenu(e, kMenuStrip);
        if (m.style == kMenuClosed) return;
    }
    if (m.style == kMenuPopUp) {
        int32_t x = d.mouseX - m.x, y = d.mouseY - m.y;
        bool inside = x >= 0 && x < kPopUpWidth && y >= 0 && y < kPopUpRow * m.count;
        // 45 pixels below the top gives 45 / 20 + 1 = item 3. Outside, item 0 clears the highlight
        // but the pop-up stays open.
        highlight(e, inside ? y / kPopUpRow + 1 : 0);
        return;
    }
    if (backBufferY(e) >= kStripHeight) {
        closeSystemMenu(e);
        return;
    }
    int32_t x = d.mouseX;
    bool onItem = x >= kStripFirstX && x < kStripColumn * kSystemMenuItems;
    highlight(e, onItem ? x / kStripColumn + 1 : 0);
}

bool systemMenuKey(Engine& e, int32_t code) {
    SystemMenuState& m = e.systemMenu;
    if (m.style != kMenuPopUp || (code != kKeyUp && code != kKeyDown)) return false;
    int32_t step = code == kKeyDown ? 1 : -1;
    int32_t item = m.item;
    // With nothing highlighted item is 0, so Down goes to 1 and Up wraps to the last. The limit of
    // m.count steps ends the search when all items are disabled; highlight then clears the item.
    for (int32_t tries = 0; tries < m.count; ++tries) {
        item = item + step;
        if (item < 1) item = m.count;
        if (item > m.count) item = 1;
        if (enabled(m, item)) break;
    }
    highlight(e, item);
    return true;
}

void drawSystemMenu(Engine& e) {
    const SystemMenuState& m = e.systemMenu;
    if (m.style == kMenuClosed) return;
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    // The pop-up's position counts from the game area, so both offsets are added. The strip takes
    // the sideways offset alone and stays at row 0, in line with backBufferY.
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    if (m.style == kMenuPopUp)
        kit::kitDrawPicture(e.kit, ox + m.x, oy + m.y, m.picture.drawable, false);
    else
        kit::kitDrawPicture(e.kit, ox, 0, m.picture.drawable, false);
}

}  // namespace screens
