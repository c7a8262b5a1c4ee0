/*
 * Rebuilds the window menu from the screen mode, S1 and the window scale, and separately switches
 * its items on or off. Both functions work on the one kit menu bar and name items by their byte
 * texts. The build starts from a cleared bar, while the enabling step adds and removes nothing.
 */
#include "screens/window_menu.h"

#include <algorithm>

#include "engine/engine.h"
#include "kit/menu_bar.h"
#include "screens/screen_mode.h"
#include "script/s_bank.h"

namespace screens {

void buildWindowMenu(Engine& e) {
    kit::MenuBar& menu = e.kit.menu;
    kit::menuClear(menu);
    menu.shown = e.settings.screenMode == kScreenWindow;
    // Reset before the early return, so a mode without a bar does not keep the flag of an earlier
    // build.
    e.dispatch.standardSizeItemShown = false;
    if (!menu.shown) return;
    const auto gbk = kit::Encoding::Gbk;
    kit::menuAddItem(menu, kMenuEnd, gbk);
    kit::menuAddItem(menu, kMenuSave, gbk);
    kit::menuAddItem(menu, kMenuLoad, gbk);
    kit::menuAddItem(menu, kMenuSettings, gbk);
    kit::menuAddSubItem(menu, kMenuEnd, kMenuReturnToTitle, gbk);
    kit::menuAddSubItem(menu, kMenuEnd, kMenuEndGame, gbk);
    if (e.banks.S[script::kGameState] == script::kGameStateReplay)
        kit::menuAddSubItem(menu, kMenuEnd, kMenuEndReplay, gbk);
    if (e.clock.windowScale != 1.0) {
        kit::menuAddItem(menu, kMenuStandardSize, kit::Encoding::Cp932);
        e.dispatch.standardSizeItemShown = true;
    }
    kit::menuAddItem(menu, kMenuMaximise, gbk);
    bool inGame = e.banks.S[script::kGameState] == script::kGameStateInGame;
    kit::menuEnableItem(menu, kMenuSave, inGame);
    kit::menuEnableItem(menu, kMenuLoad, inGame);
}

void setWindowMenuItems(Engine& e, int32_t state) {
    int32_t saveControl = e.banks.S[script::kSaveControl];
    bool known = saveControl >= kWindowMenuSaveOff && saveControl <= kWindowMenuAllOff;
    // The stricter of the caller's state and S0 wins, and S0 outside 1-3 counts as 0. State 1 with
    // S0 at 2 gives 2: save and load go off, the others stay on.
    int32_t off = std::max(state, known ? saveControl : kWindowMenuRefresh);
    // An open overlay overrides both, even for state 0.
    if (e.dispatch.overlay != engine::kOverlayNone) off = kWindowMenuAllOff;
    bool save = off < kWindowMenuSaveOff, load = off < kWindowMenuSaveLoadOff, other = off < kWindowMenuAllOff;
    kit::MenuBar& menu = e.kit.menu;
    kit::menuEnableItem(menu, kMenuSave, save);
    kit::menuEnableItem(menu, kMenuLoad, load);
    for (const char* item : {kMenuSettings, kMenuEnd, kMenuReturnToTitle}) kit::menuEnableItem(menu, item, other);
}

}  // namespace screens
