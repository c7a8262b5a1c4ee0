#include "screens/screen_mode.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/error_report.h"
#include "engine/frame_clock.h"
#include "engine/install_settings.h"
#include "kit/settings_store.h"
#include "screens/screen_mode_plan.h"
#include "screens/window_menu.h"
#include "script/s_bank.h"

// The kit's drawables are its own memory: they outlive any change of window or
// back-buffer size, so a switch makes none of them again (an open screen such
// as the configuration keeps its pictures). The taskbar is the desktop's own on
// this platform; the maximised mode covers the usable desktop beside it and
// never hides it.

namespace screens {

namespace {

ScreenFacts facts(Engine& e) {
    ScreenFacts f;
    f.screenWidth = e.settings.screenWidth;
    f.screenHeight = e.settings.screenHeight;
    int32_t workArea = 0;
    kit::kitDesktopSize(e.kit, f.desktopWidth, f.desktopHeight, workArea);
    return f;
}

int32_t workAreaHeight(Engine& e) {
    int32_t w = 0, h = 0, workArea = 0;
    kit::kitDesktopSize(e.kit, w, h, workArea);
    return workArea;
}

void storeMode(Engine& e, int32_t mode) {
    kit::settingsWriteInt(e.kit.settings, engine::gameKeySection(e.settings), "CFG_SCR", mode);
}

void setOrigin(Engine& e, int32_t x, int32_t y) {
    e.screenMode.gameAreaOffsetX = x;
    e.screenMode.gameAreaOffsetY = y;
}

void setWindowScale(Engine& e, double scale) {
    e.clock.windowScale = scale;
    kit::kitSetWindowScale(e.kit, scale);
}

bool backBufferIsScreen(Engine& e) {
    return kit::kitBackBufferWidth(e.kit) == e.settings.screenWidth &&
           kit::kitBackBufferHeight(e.kit) == e.settings.screenHeight;
}

void useScreenSizedBuffer(Engine& e) {
    if (!backBufferIsScreen(e)) kit::kitSetGraphicsMode(e.kit, e.settings.screenWidth, e.settings.screenHeight);
}

// The steps every switch ends with: the refresh rate, CFG_SCR and the bars.
void finish(Engine& e, int32_t stored) {
    e.banks.S[script::kRefreshRate] = kit::kitRefreshRate(e.kit);
    storeMode(e, stored);
    e.composer.letterboxFlags = letterboxFlagsFor(e.screenMode.gameAreaOffsetX, e.screenMode.gameAreaOffsetY);
}

// The window menu for the mode just set; a window then takes its size again with the menu's bar.
void rebuildWindowMenu(Engine& e) {
    buildWindowMenu(e);
    if (e.settings.screenMode == kScreenWindow) kit::kitSetWindowScale(e.kit, e.clock.windowScale);
}

void leaveFullScreen(Engine& e) {
    if (kit::kitSetWindowMode(e.kit, kit::WindowMode::Normal) == 0) useScreenSizedBuffer(e);
}

void leaveMaximisedStep(Engine& e) {
    useScreenSizedBuffer(e);
    setOrigin(e, 0, 0);
    e.composer.letterboxFlags = 0;
    setWindowScale(e, engine::startWindowScale(0, e.settings.screenHeight, workAreaHeight(e)));
    kit::kitSetWindowMode(e.kit, kit::WindowMode::Normal);
}

// The window's state once the kit shows a window again.
void settleInWindow(Engine& e) {
    setOrigin(e, 0, 0);
    e.settings.screenMode = kScreenWindow;
    rebuildWindowMenu(e);
    finish(e, kScreenWindow);
}

int32_t switchToWindow(Engine& e) {
    if (e.settings.screenMode == kScreenFull) leaveFullScreen(e);
    if (e.settings.screenMode == kScreenMaximised) leaveMaximisedStep(e);
    settleInWindow(e);
    return 0;
}

int32_t switchToMaximised(Engine& e) {
    if (e.settings.screenMode == kScreenFull) leaveFullScreen(e);
    ScreenFacts f = facts(e);
    ScreenLayout layout = maximisedLayout(f);
    if (kit::kitSetGraphicsMode(e.kit, layout.backBufferWidth, layout.backBufferHeight) != 0 ||
        kit::kitSetWindowMode(e.kit, kit::WindowMode::Maximised) != 0) {
        if (e.settings.screenMode != kScreenMaximised) useScreenSizedBuffer(e);
        finish(e, e.settings.screenMode);
        return 1;
    }
    setOrigin(e, layout.gameAreaX, layout.gameAreaY);
    e.settings.screenMode = kScreenMaximised;
    buildWindowMenu(e);
    setWindowScale(e, maximisedWindowScale(f, layout));
    finish(e, kScreenMaximised);
    return 0;
}

// "FS_X" and "FS_Y" come from the settings file: a size larger than the
// display's largest mode would only make a huge back buffer nobody sees whole.
bool displayHolds(Engine& e, const FullScreenSize& size, const std::vector<kit::DisplayMode>& modes) {
    int32_t maxW = 0, maxH = 0;
    for (const kit::DisplayMode& m : modes) {
        maxW = std::max(maxW, m.width);
        maxH = std::max(maxH, m.height);
    }
    if (modes.empty()) {
        ScreenFacts f = facts(e);
        maxW = f.desktopWidth;
        maxH = f.desktopHeight;
    }
    if (size.width > 0 && size.height > 0 && size.width <= maxW && size.height <= maxH) return true;
    std::string text = "FS_X/FS_Y: " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                       " does not fit the display (at most " + std::to_string(maxW) + " x " + std::to_string(maxH) +
                       "); the game stays in its window";
    std::fprintf(stderr, "orbe: %s\n", text.c_str());
    engine::reportScriptError(e, engine::kErrorKindPlain, text);
    return false;
}

// A full screen that could not be set leaves a window.
int32_t fullScreenFailed(Engine& e) {
    useScreenSizedBuffer(e);
    kit::kitSetWindowMode(e.kit, kit::WindowMode::Normal);
    settleInWindow(e);
    return 1;
}

int32_t switchToFullScreen(Engine& e) {
    if (e.settings.screenMode == kScreenMaximised) {
        useScreenSizedBuffer(e);
        setOrigin(e, 0, 0);
        setWindowScale(e, 1.0);
    }
    ScreenFacts f = facts(e);
    std::vector<kit::DisplayMode> modes = kit::kitDisplayModes(e.kit);
    FullScreenSize size = chooseFullScreenSize(f, e.settings.fullScreenX, e.settings.fullScreenY, modes);
    if (!size.found) return 1;
    if (!displayHolds(e, size, modes)) return fullScreenFailed(e);
    if (kit::kitSetWindowMode(e.kit, kit::WindowMode::FullScreen) != 0) return fullScreenFailed(e);
    if (kit::kitSetGraphicsMode(e.kit, size.width, size.height) != 0) return fullScreenFailed(e);
    e.settings.screenMode = kScreenFull;
    buildWindowMenu(e);
    ScreenLayout layout = fullScreenLayout(f, size.width, size.height);
    setOrigin(e, layout.gameAreaX, layout.gameAreaY);
    finish(e, kScreenFull);
    return 0;
}

}  // namespace

int32_t switchScreenMode(Engine& e, int32_t mode) {
    if (mode == e.settings.screenMode) return 0;
    switch (mode) {
    case kScreenWindow: return switchToWindow(e);
    case kScreenFull: return switchToFullScreen(e);
    case kScreenMaximised: return switchToMaximised(e);
    }
    return 1;
}

void leaveMaximised(Engine& e) { switchScreenMode(e, kScreenWindow); }

void applyScaleFilter(Engine& e) {
    int32_t sharp = kit::settingsReadInt(e.kit.settings, engine::gameKeySection(e.settings), "SHARP_SCALING", 0);
    kit::kitSetScaleFilter(e.kit, sharp == 1 ? kit::ScaleFilter::Sharp : kit::ScaleFilter::Linear);
}

}  // namespace screens
