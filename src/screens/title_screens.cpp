/*
 * Routes clicks, hovering, drawing, thumbnails and the remaking of drawables to the status or the
 * map screen, by the kind kept in `e.titleScreen`. openTitleScreen enters one of the two, and
 * closeTitleScreen frees it and gives the game mode back to the scenario. While the kind is
 * kTitleScreenNone the routed calls do nothing.
 */
#include "screens/title_screens.h"

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "screens/map_screen.h"
#include "screens/status_screen.h"
#include "screens/title_layout.h"

namespace screens {

void openTitleScreen(Engine& e, const std::string& name) {
    // The open screen is released while `kind` still names it; opening first would lose track of
    // which pictures to free.
    if (e.dispatch.gameMode == engine::kModeTitleScreen) closeTitleScreen(e);
    // Only the argument's emptiness chooses the screen.
    if (name.empty()) openStatusScreen(e);
    else openMapScreen(e);
}

void titleScreenClick(Engine& e, int32_t pressed) {
    switch (e.titleScreen.kind) {
    case kTitleScreenStatus: statusScreenClick(e, pressed); break;
    case kTitleScreenMap: mapScreenClick(e, pressed); break;
    case kTitleScreenNone: break;
    }
}

// The screens react to presses only.
void titleScreenRelease(Engine&) {}
void titleScreenWheel(Engine&) {}
void titleScreenFrame(Engine&) {}

void titleScreenHover(Engine& e) {
    switch (e.titleScreen.kind) {
    case kTitleScreenStatus: statusScreenHover(e); break;
    case kTitleScreenMap: mapScreenHover(e); break;
    case kTitleScreenNone: break;
    }
}

void closeTitleScreen(Engine& e) {
    TitleScreenState& t = e.titleScreen;
    if (t.kind == kTitleScreenStatus) releaseStatusScreen(e);
    if (t.kind == kTitleScreenMap) releaseMapScreen(e);
    releaseLayoutCanvas(e, t.canvas);
    // Cleared only after the releases above, which choose by it.
    t.kind = kTitleScreenNone;
    e.dispatch.gameMode = engine::kModeScenario;
}

void drawTitleScreen(Engine& e) {
    switch (e.titleScreen.kind) {
    case kTitleScreenStatus: drawStatusScreen(e); break;
    case kTitleScreenMap: drawMapScreen(e); break;
    case kTitleScreenNone: break;
    }
}

void composeTitleScreen(Engine& e, int32_t image) {
    switch (e.titleScreen.kind) {
    case kTitleScreenStatus: composeStatusScreen(e, image); break;
    case kTitleScreenMap: composeMapScreen(e, image); break;
    case kTitleScreenNone: break;
    }
}

void remakeTitleScreenDrawables(Engine& e) {
    // The handle is dropped, not deleted, because the kit has already lost the drawable; the
    // negative value is what makes beginLayoutDraw create a new canvas.
    e.titleScreen.canvas.drawable = -1;   // made again at the next frame
    switch (e.titleScreen.kind) {
    case kTitleScreenStatus: remakeStatusDrawables(e); break;
    case kTitleScreenMap: remakeMapDrawables(e); break;
    case kTitleScreenNone: break;
    }
}

}  // namespace screens
