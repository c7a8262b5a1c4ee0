// The input pump and the routers that hand each input to the screen that owns it.
// Declared in engine/dispatcher.h with the rest of the dispatcher.
#include <filesystem>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "graphics/layers.h"
#include "graphics/movies.h"
#include "graphics/transitions.h"
#include "screens/backlog.h"
#include "screens/choices.h"
#include "screens/config_screen.h"
#include "screens/dictionary.h"
#include "screens/gallery.h"
#include "screens/confirm_panel.h"
#include "screens/save_screens.h"
#include "screens/screen_mode.h"
#include "screens/selection_tree.h"
#include "screens/system_menu.h"
#include "screens/title_screens.h"
#include "screens/window_menu.h"
#include "scenario/interpreter.h"
#include "scenario/roll.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace engine {

namespace {

constexpr int32_t kWindowOpenFade = 500;   // value for the window fade: 500 / S16 frames

// Quick actions of the message window (see the quick-button unit).
enum QuickAction : int32_t {
    kQuickHideWindow = 2,
    kQuickBacklog = 3,
    kQuickAuto = 4,
    kQuickSave = 5,
    kQuickLoad = 6,
    kQuickVoiceAgain = 10,
};

// The values are indexes into settings.keyLocks, so their order has to match the order in which
// the settings fill that array.
enum KeyLock { kLockW = 0, kLockSaveLoad = 1, kLockAuto = 2, kLockVoice = 3, kLockArrows = 4, kLockPages = 5 };

bool locked(const Engine& e, KeyLock lock) { return e.settings.keyLocks[lock] != 0; }
bool gameRunning(const Engine& e) { return e.banks.S[script::kGameState] != script::kGameStateTitle; }

bool voiceKeptAfterClick(const Engine& e) { return e.banks.G[script::kVoiceAfterClick] != 0; }

// The mouse position is relative to the game area, so it goes negative to the left of it or above
// it. The upper bounds are exclusive: a screen 800 wide accepts x from 0 to 799.
bool mouseInsideScreen(const Engine& e) {
    const DispatcherState& d = e.dispatch;
    return d.mouseX >= 0 && d.mouseY >= 0 && d.mouseX < e.settings.screenWidth && d.mouseY < e.settings.screenHeight;
}

// A dropped file restarts the scenario at the script named like the file.
bool pumpDroppedFiles(Engine& e) {
    if (!kit::kitHasDroppedFiles(e.kit)) return false;
    std::string path;
    if (kit::kitLatestDroppedFile(e.kit, path)) {
        // The folder and the last extension are dropped, so "dir/intro.txt" jumps to "intro". The
        // name is turned into CP932 for the jump.
        std::string name = std::filesystem::path(path).stem().string();
        // The reset runs first, so it cannot undo the mode, the emptied call stack and the jump
        // target that are set after it.
        resetToScenario(e);
        e.dispatch.gameMode = kModeScenario;
        scenario::clearCallStack(e);
        scenario::jumpToScript(e, kit::utf8ToCp932(name), false);
        rederiveLayoutValues(e);
    }
    // Runs even when no path could be fetched, so a drop that yields nothing is not left pending
    // for the next pump.
    kit::kitClearDroppedFiles(e.kit);
    return true;
}

// Returns true when the chosen item ends this pump; buttons, wheel and keys then wait for the next
// one.
bool pumpWindowMenu(Engine& e) {
    kit::MenuBar& menu = e.kit.menu;
    auto chosen = [&](const char* text) { return kit::menuTakeSelected(menu, text); };
    if (chosen(screens::kMenuSave)) {
        screens::openSaveScreen(e, true);
        return true;
    }
    if (chosen(screens::kMenuLoad)) {
        screens::openLoadScreen(e, true);
        // Forgets the last polled buttons, so one that is down at the next poll counts as a new
        // press.
        e.dispatch.buttonBits = 0;
        return true;
    }
    if (chosen(screens::kMenuSettings)) {
        screens::openConfigScreen(e, true);
        return true;
    }
    if (chosen(screens::kMenuEnd) || chosen(screens::kMenuEndGame)) {
        screens::openConfirmPanel(e, screens::kPanelEndGame);
        return true;
    }
    if (chosen(screens::kMenuEndReplay)) {
        screens::openConfirmPanel(e, screens::kPanelEndReplay);
        return true;
    }
    if (chosen(screens::kMenuReturnToTitle)) {
        screens::openConfirmPanel(e, screens::kPanelReturnToTitle);
        return true;
    }
    // The one item that does not end the pump. The stored scale and the kit's scale are set
    // together, because pumpWindowScale runs next and takes a difference between them for a drag
    // by the player.
    if (chosen(screens::kMenuStandardSize)) {
        kit::menuRemoveItem(menu, screens::kMenuStandardSize);
        e.clock.windowScale = 1.0;
        kit::kitSetWindowScale(e.kit, 1.0);
        e.dispatch.standardSizeItemShown = false;
    }
    if (chosen(screens::kMenuMaximise)) {
        screens::switchScreenMode(e, screens::kScreenMaximised);
        return true;
    }
    return false;
}

// Takes over a scale the player chose. The flag keeps the menu item from being added a second time
// while the drag goes on through further scales.
void acceptWindowScale(Engine& e, double scale) {
    if (scale != 1.0 && !e.dispatch.standardSizeItemShown) {
        kit::menuAddItem(e.kit.menu, screens::kMenuStandardSize, kit::Encoding::Cp932);
        e.dispatch.standardSizeItemShown = true;
    }
    e.clock.windowScale = scale;
}

// The player dragged the window frame.
void pumpWindowScale(Engine& e) {
    double scale = kit::kitWindowScale(e.kit);
    // The clock holds the last accepted scale, so equality means that the frame was not dragged
    // since then.
    if (scale == e.clock.windowScale) return;
    if (e.settings.screenMode == screens::kScreenMaximised) screens::leaveMaximised(e);
    // Mode 1 keeps the size fixed by pushing the stored scale back to the kit. Mode 2 only allows
    // enlarging: with 1.0 stored, a drag to 0.8 is undone and one to 1.5 is kept. Other modes, 0
    // among them, accept any scale.
    switch (e.settings.windowSizeMode) {
    case 1: kit::kitSetWindowScale(e.kit, e.clock.windowScale); break;
    case 2:
        if (scale < 1.0)
            kit::kitSetWindowScale(e.kit, e.clock.windowScale);
        else
            acceptWindowScale(e, scale);
        break;
    default: acceptWindowScale(e, scale); break;
    }
}

void pumpMouse(Engine& e) {
    DispatcherState& d = e.dispatch;
    kit::kitMousePosition(e.kit, d.mouseWindowX, d.mouseWindowY);
    // Both positions are kept: the raw one in the window and this one in the game area. With an
    // offset of 100, window x 250 becomes 150.
    int32_t x = d.mouseWindowX - e.screenMode.gameAreaOffsetX;
    int32_t y = d.mouseWindowY - e.screenMode.gameAreaOffsetY;
    // Hover is also refreshed at a fixed frame interval, since a screen can change under a mouse
    // that stands still.
    if (x != d.mouseX || y != d.mouseY || e.clock.frameCounter % kHoverRefreshFrames == 0) {
        d.mouseX = x;
        d.mouseY = y;
        hoverRouter(e);
    }
}

// Turns the polled button state into press and release edges. Returns true when a router took one
// of them and the pump should stop.
bool pumpButtons(Engine& e) {
    DispatcherState& d = e.dispatch;
    int32_t bits = kit::kitMouseButtons(e.kit);
    // Scripts see the raw state at each poll, also when nothing changed and no router runs.
    e.banks.S[script::kMouseButtons] = bits;
    if (bits == d.buttonBits) return false;
    int32_t old = d.buttonBits;
    // Stored before routing, so a button held down is routed once and not again at each poll.
    d.buttonBits = bits;
    // The XOR leaves the changed bits, and the AND keeps those now down. Going from 1 to 3 changes
    // bit 2, which is a press; going from 3 to 1 changes the same bit, which is a release.
    int32_t pressed = (bits ^ old) & bits;
    if (pressed && pressRouter(e, pressed)) return true;
    // Reached only when no press was taken, so a press that was handled comes before a release in
    // the same poll.
    int32_t released = (bits ^ old) & old;
    return released && releaseRouter(e);
}

bool pumpKeys(Engine& e) {
    DispatcherState& d = e.dispatch;
    // Bound before the index flips, so it goes on naming the older of the two buffers while the
    // new state is read into the other.
    const auto& previous = d.keyStates[d.keyBuffer];
    d.keyBuffer ^= 1;
    auto& current = d.keyStates[d.keyBuffer];
    kit::kitKeyStates(e.kit, current.data());
    // Only changes are routed, so a held key does not repeat. The first key that is handled ends
    // the scan; later codes that changed in the same poll are not routed afterwards, because the
    // next poll compares against this buffer.
    for (int32_t code = 0; code < kit::kKeyCount; ++code) {
        if (current[code] == previous[code]) continue;
        if (current[code]) {
            if (keyPressRouter(e, code)) return true;
        } else if (keyReleaseRouter(e, code)) {
            return true;
        }
    }
    return false;
}

// Gives the press to the open overlay. Each overlay takes it, even if the click hits nothing
// there, so it does not reach the game mode below.
bool overlayPress(Engine& e, int32_t bits) {
    DispatcherState& d = e.dispatch;
    switch (d.overlay) {
    case kOverlayWindowHidden:
        text::windowOpen(e, kWindowOpenFade);
        d.overlay = kOverlayNone;
        return true;
    case kOverlayBacklog: screens::backlogClick(e, bits); return true;
    case kOverlayBackScroll: screens::backScrollClick(e, bits); return true;
    case kOverlayConfig: screens::configScreenClick(e, bits); return true;
    case kOverlaySaveLoad: screens::saveScreenClick(e); return true;
    case kOverlayDictionary: screens::dictionaryClick(e, bits); return true;
    case kOverlayEmergencyPicture:
        d.overlay = kOverlayNone;
        sound::restoreSoundAfterPicture(e);
        graphics::deleteEmergencyPicture(e);
        return true;
    case kOverlayNone: return false;
    }
    return false;
}

// A left click that no screen took: it advances the text.
bool genericClick(Engine& e, int32_t bits) {
    DispatcherState& d = e.dispatch;
    if (!(bits & kLeftButton)) return false;
    // While text is typing, the first click only completes it; at a page wait it takes a second
    // click to turn the page and end the wait. With no wait the click is used up even if there was
    // nothing to finish.
    switch (d.waitState) {
    case kWaitNone:
        if (e.messageWindow.textTyping) text::finishTyping(e);
        return true;
    case kWaitPageClick:
        if (e.messageWindow.textTyping) {
            text::finishTyping(e);
        } else {
            text::startNewPage(e);
            d.waitState = kWaitNone;
        }
        return true;
    // These waits end at once. Nothing is stopped here: the voice is silenced earlier, in
    // pressRouter, unless the player's setting keeps it.
    case kWaitClick:
    case kWaitVoice:
    case kWaitSoundEffect:
    case kWaitVoiceAndEffect: d.waitState = kWaitNone; return true;
    default: return false;
    }
}

bool modePress(Engine& e, int32_t bits) {
    switch (e.dispatch.gameMode) {
    case kModeScenario:
        // Positions above the game area do not get this far, since pressRouter has already turned
        // them away.
        if (e.dispatch.mouseX >= e.settings.screenWidth || e.dispatch.mouseY >= e.settings.screenHeight) return false;
        // A click during skip or auto mode only ends that mode and is used up, so the text does
        // not advance as well. Skip is tested first, so with both set this click leaves auto mode
        // on.
        if (e.quickButtons.skipMode) {
            text::setCtrlSkip(e, false);
            text::quickButtonsRefresh(e);
            return true;
        }
        if (e.quickButtons.autoMode) {
            text::clearAutoMode(e);
            text::quickButtonsRefresh(e);
            return true;
        }
        // The buttons lie over the message window, so they are asked before the click counts as
        // advancing the text.
        if (text::quickButtonsPress(e, bits)) return true;
        return genericClick(e, bits);
    case kModeChoice:
        // The quick buttons go first here too, and the choices see only what they left. The press
        // counts as taken either way.
        if (!text::quickButtonsPress(e, bits)) screens::choiceClick(e, bits);
        return true;
    case kModeClickMap: screens::choiceClick(e, bits); return true;
    case kModeTitleScreen: screens::titleScreenClick(e, bits); return true;
    case kModeViewer: screens::viewerClick(e); return true;
    case kModeRoll: scenario::rollClick(e); return true;
    case kModeSelectionTree: screens::selectionTreeClick(e); return true;
    case kModeHalted: return genericClick(e, bits);
    case kModeUnusedSceneLike6:
    case kModeUnusedBlank8:
    case kModeUnusedOverlaysOnly10: return false;
    }
    return false;
}

}  // namespace

// Runs the input sources in a fixed order and returns true as soon as one of them took an input;
// the sources after it are then not polled in this call.
bool runInputPump(Engine& e) {
    // Comes before the test for an active window, because a file can be dropped while another
    // program has the focus.
    if (pumpDroppedFiles(e)) return true;
    if (!kit::kitWindowActive(e.kit)) return false;
    // The window menu is served only in plain window mode, not when maximised or in full screen.
    if (e.settings.screenMode == screens::kScreenWindow && pumpWindowMenu(e)) return true;
    pumpWindowScale(e);
    // Must come before the buttons and the wheel, whose routers read the position stored here.
    pumpMouse(e);
    if (pumpButtons(e)) return true;
    // Overwrites the old value even with 0, which also clears a delta that an arrow or page key
    // left from an earlier pump.
    e.dispatch.wheelDelta = kit::kitTakeWheel(e.kit);
    if (e.dispatch.wheelDelta != 0 && wheelRouter(e)) return true;
    return pumpKeys(e);
}

// Offers a press to its possible takers in order of precedence. True means that it was used up;
// false lets the pump go on to releases, wheel and keys. Escape and Enter come through here as
// well, as right and left button.
bool pressRouter(Engine& e, int32_t bits) {
    DispatcherState& d = e.dispatch;
    auto& S = e.banks.S;
    // The range test depends on the order of the mode values from kModeScenario to kModeViewer. It
    // stands before the mouseY test, so the system menu is also offered presses above the game
    // area.
    if (d.gameMode >= kModeScenario && d.gameMode <= kModeViewer && e.choices.cancelTarget == 0 &&
        screens::systemMenuPress(e, bits))
        return true;
    if (d.mouseY < 0) return false;   // above the game area (the menu bar)
    // An open panel is modal: movies, transitions, overlays and the mode below do not see the
    // press.
    if (d.panelKind != kPanelNone) {
        screens::panelClick(e, bits);
        return true;
    }
    if (graphics::playerMovieTakesPress(e)) return true;
    // Only the value 1 keeps a movie running; 0 or another value lets a click end it.
    bool movieEndsOnClick = S[script::kMovieKeptOnClick] != 1;
    if (e.movie.fullScreenMovieState != graphics::kMovieNone && movieEndsOnClick) {
        graphics::stopFullScreenMovieEarly(e);
        return false;
    }
    // A held transition blocks the press from everything below. If a movie handle is open the hold
    // is released, even when the movie itself is kept; without one (-1) the click changes nothing.
    if (d.transitionState == kTransitionHeld) {
        if (e.movie.movieHandle != -1) {
            if (movieEndsOnClick) graphics::stopFullScreenMovieEarly(e);
            d.transitionState = kTransitionNone;
        }
        return false;
    }
    if (d.transitionState == kTransitionClickable) {
        graphics::cutTransitionShort(e);
        return true;
    }
    // There is no return here, so the same click goes on to the overlay or mode. Forced effects
    // keep the timer running.
    if (d.waitTimer > 0 && S[script::kEffectsForced] == 0) d.waitTimer = 0;   // a click cuts a timed wait short
    // Stands before the overlay test, so a left click inside an overlay silences the voice too.
    if ((bits & kLeftButton) && !voiceKeptAfterClick(e)) sound::stopVoice(e);
    if (d.overlay != kOverlayNone) return overlayPress(e, bits);
    // Scripts can block only the clicks on the game mode with this; panels, movies, transitions
    // and overlays were served above.
    if (S[script::kClicksIgnored] != 0) return false;
    return modePress(e, bits);
}

bool releaseRouter(Engine& e) {
    switch (e.dispatch.overlay) {
    case kOverlayBacklog: screens::backlogRelease(e); return true;
    case kOverlayConfig: screens::configScreenRelease(e); return true;
    case kOverlayDictionary: screens::dictionaryRelease(e); return true;
    // Overlays without a release step of their own fall through, so the mode below still gets to
    // let go of its buttons.
    case kOverlayNone:
    case kOverlayWindowHidden:
    case kOverlayBackScroll:
    case kOverlaySaveLoad:
    case kOverlayEmergencyPicture: break;
    }
    switch (e.dispatch.gameMode) {
    case kModeScenario: text::quickButtonsRelease(e); return false;
    case kModeTitleScreen: screens::titleScreenRelease(e); return false;
    case kModeViewer: screens::viewerRelease(e); return false;
    // Unlike the other modes, the selection tree uses up the release, and the pump ends there.
    case kModeSelectionTree: screens::selectionTreeRelease(e); return true;
    case kModeHalted:
    case kModeChoice:
    case kModeClickMap:
    case kModeUnusedSceneLike6:
    case kModeRoll:
    case kModeUnusedBlank8:
    case kModeUnusedOverlaysOnly10: return false;
    }
    return false;
}

// Passes a new or refreshed mouse position to the topmost screen that reacts to it: the panel,
// then the overlay, then the mode with its menus.
void hoverRouter(Engine& e) {
    const DispatcherState& d = e.dispatch;
    if (d.panelKind != kPanelNone) {
        screens::panelHover(e);
        return;
    }
    switch (d.overlay) {
    case kOverlayBacklog: screens::backlogHover(e); return;
    case kOverlayConfig: screens::configScreenHover(e); return;
    case kOverlaySaveLoad: screens::saveScreenHover(e); return;
    case kOverlayDictionary: screens::dictionaryHover(e); return;
    // These overlays have no hover of their own, so the mode below keeps its highlights up to
    // date.
    case kOverlayNone:
    case kOverlayWindowHidden:
    case kOverlayBackScroll:
    case kOverlayEmergencyPicture: break;
    }
    switch (d.gameMode) {
    case kModeScenario:
        screens::systemMenuHover(e);
        text::quickButtonsRefresh(e);
        break;
    case kModeChoice:
        screens::systemMenuHover(e);
        text::quickButtonsRefresh(e);
        screens::choiceHover(e);
        break;
    case kModeClickMap:
        screens::systemMenuHover(e);
        screens::choiceHover(e);
        break;
    case kModeTitleScreen:
        screens::systemMenuHover(e);
        screens::titleScreenHover(e);
        break;
    case kModeViewer:
        screens::systemMenuHover(e);
        screens::viewerHover(e);
        break;
    case kModeSelectionTree: screens::selectionTreeHover(e); break;
    case kModeHalted:
    case kModeUnusedSceneLike6:
    case kModeRoll:
    case kModeUnusedBlank8:
    case kModeUnusedOverlaysOnly10: break;
    }
}

bool wheelRouter(Engine& e) {
    DispatcherState& d = e.dispatch;
    // The wheel does nothing on a panel, but it is used up so that nothing below scrolls.
    if (d.panelKind != kPanelNone) return true;
    // Stands before the gameRunning test, so the viewer also scrolls while the game state is the
    // title.
    if (d.gameMode == kModeViewer) {
        screens::viewerWheel(e);
        return true;
    }
    if (!gameRunning(e)) return false;
    switch (d.overlay) {
    case kOverlayNone: break;
    case kOverlayBacklog: screens::backlogWheel(e); return true;
    case kOverlayBackScroll: screens::backScrollWheel(e); return true;
    case kOverlayDictionary: screens::dictionaryWheel(e); return true;
    case kOverlayWindowHidden:
    case kOverlayConfig:
    case kOverlaySaveLoad:
    case kOverlayEmergencyPicture: return false;
    }
    switch (d.gameMode) {
    case kModeScenario:
    case kModeChoice:
    case kModeClickMap:
        if (!mouseInsideScreen(e)) return false;
        // Turning down acts like a left click on a page or click wait: it finishes typing text
        // first, then moves on. Waits for voice or sound effects are not ended by it.
        if (d.wheelDelta < 0) {
            if (!voiceKeptAfterClick(e)) sound::stopVoice(e);
            if (d.waitState == kWaitPageClick) {
                if (e.messageWindow.textTyping) {
                    text::finishTyping(e);
                    return true;
                }
                text::startNewPage(e);
                d.waitState = kWaitNone;
            } else if (d.waitState == kWaitClick) {
                d.waitState = kWaitNone;
            }
            return true;
        }
        // Turning up looks back, but not in the middle of typing; the wheel is then left unused.
        // Running text effects are finished before the other screen opens.
        if (d.wheelDelta > 0 && !e.messageWindow.textTyping) {
            text::finishTextEffects(e);
            if (e.banks.G[script::kWheelOpensBacklog] != 0)
                screens::openBacklogScreen(e);
            else
                screens::openBackScroll(e);
            return true;
        }
        return false;
    case kModeTitleScreen: screens::titleScreenWheel(e); return true;
    case kModeHalted:
    case kModeViewer:
    case kModeUnusedSceneLike6:
    case kModeRoll:
    case kModeUnusedBlank8:
    case kModeSelectionTree:
    case kModeUnusedOverlaysOnly10: return false;
    }
    return false;
}

namespace {

// F11 and Alt+Enter switch between full screen and the window, whatever is open.
bool fullScreenKey(Engine& e, int32_t code) {
    // pumpKeys flips the buffer before it routes, so this is the new state, and an Alt that went
    // down in the same poll already counts.
    const auto& keys = e.dispatch.keyStates[e.dispatch.keyBuffer];
    bool alt = keys[kKeyLeftAlt] || keys[kKeyRightAlt];
    if (code != kKeyF11 && !(alt && (code == kKeyEnter || code == kKeyPadEnter))) return false;
    // Leaving full screen leads to the plain window, even if the window was maximised before.
    bool full = e.settings.screenMode == screens::kScreenFull;
    screens::switchScreenMode(e, full ? screens::kScreenWindow : screens::kScreenFull);
    return true;
}

}  // namespace

bool keyPressRouter(Engine& e, int32_t code) {
    DispatcherState& d = e.dispatch;
    if (fullScreenKey(e, code)) return true;
    // An open panel takes every key: Escape answers no, Enter the focused button.
    if (d.panelKind != kPanelNone) return screens::panelKey(e, code);
    if (code == kKeyEscape && !e.kit.menu.openItem.empty()) {   // Escape closes an open window-menu item first
        kit::menuCloseOpenItem(e.kit.menu);
        return true;
    }
    // The system menu and an open config screen may claim a key before it gets its general meaning
    // below.
    if (screens::systemMenuKey(e, code)) return true;
    if (d.overlay == kOverlayConfig && screens::configScreenKey(e, code)) return true;
    switch (code) {
    // The router's answer is dropped: the key counts as handled even if the press had no effect.
    case kKeyEscape: pressRouter(e, kRightButton); return true;
    case kKeyBackspace:
        if (!gameRunning(e)) return false;
        text::quickAction(e, kQuickBacklog);
        return true;
    case kKeyW:
        if (locked(e, kLockW)) return false;
        screens::switchScreenMode(e, e.settings.screenMode == screens::kScreenMaximised ? screens::kScreenWindow
                                                                                        : screens::kScreenMaximised);
        return true;
    case kKeyR:
        if (locked(e, kLockVoice) || !gameRunning(e)) return false;
        text::quickAction(e, kQuickVoiceAgain);
        return true;
    case kKeyEnter:
    // Takes the full path of a left click, mouse position included, so Enter does nothing in the
    // text while the mouse is above the game area.
    case kKeyPadEnter: pressRouter(e, kLeftButton); return true;
    case kKeyLeftCtrl:
    case kKeyRightCtrl:
        // Skipping silences the voice without asking for the setting that keeps it after a click.
        sound::stopVoice(e);
        text::setCtrlSkip(e, true);
        return true;
    case kKeyA:
        if (locked(e, kLockAuto) || !gameRunning(e)) return false;
        text::quickAction(e, kQuickAuto);
        return true;
    case kKeyS:
        // Stricter than gameRunning: saving needs exactly the in-game state, while loading below
        // is also possible from the title.
        if (locked(e, kLockSaveLoad) || e.banks.S[script::kGameState] != script::kGameStateInGame) return false;
        text::quickAction(e, kQuickSave);
        return true;
    case kKeyL:
        if (locked(e, kLockSaveLoad)) return false;
        text::quickAction(e, kQuickLoad);
        return true;
    case kKeySpace:
        if (!gameRunning(e)) return false;
        // Brings a hidden window back just as a click in overlayPress does. Otherwise it hides the
        // window, but only if the script has it shown.
        if (d.overlay == kOverlayWindowHidden) {
            text::windowOpen(e, kWindowOpenFade);
            d.overlay = kOverlayNone;
        } else if (e.banks.S[script::kWindowShown] != 0) {
            text::quickAction(e, kQuickHideWindow);
        }
        return true;
    case kKeyUp:
    case kKeyDown:
        if (locked(e, kLockArrows) || !gameRunning(e)) return false;
        // Plays a wheel turn, so the arrows follow all rules of wheelRouter, such as the mouse
        // having to be inside the screen in the scenario.
        d.wheelDelta = code == kKeyUp ? 2 : -2;
        wheelRouter(e);
        return true;
    case kKeyPageUp:
        if (locked(e, kLockPages)) return false;
        // Page Up scrolls when the back scroll is already open and opens it otherwise, in the
        // three modes named here.
        if (d.overlay == kOverlayBackScroll) {
            d.wheelDelta = 2;
            screens::backScrollWheel(e);
        } else if (d.gameMode == kModeScenario || d.gameMode == kModeChoice || d.gameMode == kModeClickMap) {
            screens::openBackScroll(e);
        }
        return true;
    case kKeyPageDown:
        if (locked(e, kLockPages)) return false;
        // Scrolls only inside the back scroll; elsewhere the key is used up without effect.
        if (d.overlay == kOverlayBackScroll) {
            d.wheelDelta = -2;
            screens::backScrollWheel(e);
        }
        return true;
    default: return false;
    }
}

bool keyReleaseRouter(Engine& e, int32_t code) {
    // Skipping lasts while Ctrl is held, so this is the only release that matters. Letting go of
    // either Ctrl key ends it.
    if (code != kKeyLeftCtrl && code != kKeyRightCtrl) return false;
    text::setCtrlSkip(e, false);
    return true;
}

}  // namespace engine
