/*
 * Loads the window's pictures and runs the row of quick buttons: which one the mouse is over, what
 * a press does and how each is drawn. Loading must come first, since hit tests use the size of a
 * button's first picture and a state of -1 marks a button without one. The other states are 0 for
 * normal, 1 for hovered and 2 for switched on or pressed. Refresh and press both recompute the
 * hover from the current mouse position; a press then runs the action numbered slot + 1, and
 * drawing derives the toggle states again before it picks pictures.
 */
#include "text/quick_buttons.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "data/picture_loader.h"
#include "engine/engine.h"
#include "kit/render.h"
#include "screens/backlog.h"
#include "screens/choices.h"
#include "screens/config_screen.h"
#include "screens/save_data.h"
#include "screens/save_screens.h"
#include "screens/confirm_panel.h"
#include "screens/dictionary.h"
#include "screens/system_menu.h"
#include "screens/system_settings.h"
#include "screens/window_menu.h"
#include "script/g_bank.h"
#include "script/v_bank.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"

namespace text {

namespace {

constexpr int32_t kHoverSound = 4;          // system sound of a newly hovered button
constexpr int32_t kActionSound = 9;         // system sound of a quick action
constexpr int32_t kHideWindowFade = 1000;   // action 2 fades the window out over 1000 / S16 frames
constexpr int32_t kAutoCharacters = 10;     // auto mode switched on at a click wait counts this many
// Percentage points of zoom gained per draw while hovered and lost per draw otherwise, so a button
// grows twice as fast as it shrinks.
constexpr int32_t kZoomUp = 10, kZoomDown = 5;
constexpr int32_t kHalfOpacity = 128;
constexpr int32_t kQuickSaveMessage = 6;    // the confirmation message after a quick save
constexpr int32_t kFallbackTileSide = 48;   // "win_parts" when the game has none
constexpr uint32_t kFallbackTileColour = kit::bgra(64, 64, 64, 128);
constexpr int32_t kChoiceFrameWidth = 500, kChoiceFrameHeight = 40;   // "sys_sel" when the game has none
// Slots count from 0, so these two are actions 11 and 12.
constexpr int32_t kDictionaryButtonA = 10, kDictionaryButtonB = 11;   // shown by V100 = 1 or 2
// Slots 4 to 7 are actions 5 to 8: quick save, quick load, the save screen and the load screen.
constexpr int32_t kReplayFirst = 4, kReplayLast = 7;                  // buttons a gallery replay hides or dims
constexpr int32_t kSkipSlot = 0, kAutoSlot = 3;
constexpr const char* kBacklogPartNames[kBacklogParts] = {
    "sys_bl_bar", "sys_bl_cur", "sys_bl_up1", "sys_bl_up2", "sys_bl_down1", "sys_bl_down2",
    "sys_bl_vr1", "sys_bl_vr2", "sys_bl_end1", "sys_bl_end2", "sys_bl_line",
};

bool replaying(const Engine& e) { return e.banks.S[script::kGameState] == script::kGameStateReplay; }

// Whether slot i is drawn (and can be hovered) in this state of the game.
bool slotShown(const Engine& e, int32_t i) {
    // The replay setting 1 hides these slots; with 2 they are still drawn, at half opacity, and
    // hoverUpdate passes over them during a replay whatever the setting.
    if (replaying(e) && i >= kReplayFirst && i <= kReplayLast && e.settings.replayQuickButtons == 1) return false;
    if (i == kDictionaryButtonA || i == kDictionaryButtonB) {
        if (replaying(e)) return false;
        // The two dictionary buttons exclude each other: V100 = 1 shows slot 10, 2 shows slot 11,
        // and other values show neither.
        int32_t v = e.banks.V[script::kDictionaryResult];
        return i == kDictionaryButtonA ? v == 1 : v == 2;
    }
    return true;
}

// Where the buttons' positions count from, in game-screen pixels.
void buttonBase(const Engine& e, int64_t& x, int64_t& y) {
    // Screen-relative buttons count from 0, 0; otherwise they move with the window's S bank
    // position. Hit test and drawing both start from this base, so a change here moves the two
    // together.
    x = y = 0;
    if (e.settings.quickButtonScreenRelative) return;
    x = e.banks.S[script::kWindowX];
    y = e.banks.S[script::kWindowY];
}

int32_t buttonX(const Engine& e, int32_t i) { return e.settings.quickButtonPositions[i].x; }
int32_t buttonY(const Engine& e, int32_t i) { return e.settings.quickButtonPositions[i].y; }

// Derives the skip and auto buttons from the modes, overwriting a hover state of 1. Callers that
// want the hover visible must therefore set it again afterwards. A state of -1 is left alone, so a
// button without a picture is not brought to life.
void setAutomaticStates(Engine& e) {
    QuickButtonState& q = e.quickButtons;
    QuickButton& skip = q.buttons[kSkipSlot];
    QuickButton& autoButton = q.buttons[kAutoSlot];
    // An armed skip lights the button as well, even while skip mode itself is off.
    if (skip.state >= 0) skip.state = q.skipMode || q.skipArmed ? 2 : 0;
    if (autoButton.state >= 0) autoButton.state = q.autoMode != 0 ? 2 : 0;
}

// A hovered button that its action would refuse now is not hovered.
bool hoverRefused(const Engine& e, int32_t button) {
    const auto& S = e.banks.S;
    if (S[script::kClicksIgnored] != 0) return true;
    bool inGame = S[script::kGameState] == script::kGameStateInGame;
    switch (button) {
    // With this skip key setting, toggleSkip can't switch skipping on at an unread line, so the
    // button doesn't react there.
    case kActionSkip: return e.banks.G[script::kSkipKey] == script::kSkipKeyReadText && S[script::kLineRead] == 0;
    case kActionQuickSave:
    case kActionSaveScreen: return S[script::kSaveControl] == 2 || !inGame;
    case kActionQuickLoad:
    case kActionLoadScreen: return S[script::kSaveControl] > 0 || !inGame;
    default: return false;
    }
}

// Finds the button under the mouse and gives it state 1. Old hover states are cleared before the
// mode and transition checks, so leaving at those checks also leaves no button lit.
void hoverUpdate(Engine& e) {
    QuickButtonState& q = e.quickButtons;
    const auto& d = e.dispatch;
    // Under such an overlay or without a shown window nothing is touched, hoverButton included;
    // quickAction relies on this when it clears the hover itself.
    if (d.overlay >= engine::kOverlayBackScroll || e.banks.S[script::kWindowShown] != 1) return;
    for (QuickButton& b : q.buttons)
        if (b.state == 1) b.state = 0;
    setAutomaticStates(e);
    int32_t previous = q.hoverButton;
    q.hoverButton = 0;
    if ((d.gameMode != engine::kModeScenario && d.gameMode != engine::kModeChoice) ||
        d.transitionState != engine::kTransitionNone)
        return;
    int64_t bx, by;
    buttonBase(e, bx, by);
    // The mouse is moved into the buttons' own coordinates once, in 64 bits, because the window
    // position comes from the script's S bank.
    int64_t mx = d.mouseX - bx, my = d.mouseY - by;
    for (int32_t i = 0; i < kQuickButtons; ++i) {
        const QuickButton& b = q.buttons[i];
        if (b.state < 0 || !slotShown(e, i) || (replaying(e) && i >= kReplayFirst && i <= kReplayLast)) continue;
        // The hit area is the unzoomed first picture, whichever picture is showing, so a growing
        // button doesn't change its own hit area. Left and top edges count as inside, right and
        // bottom edges as outside.
        int64_t x = buttonX(e, i), y = buttonY(e, i), w = b.pictures[0].width, h = b.pictures[0].height;
        if (x <= mx && mx < x + w && y <= my && my < y + h) {
            q.hoverButton = i + 1;
            // Where buttons overlap, the lowest slot wins.
            break;
        }
    }
    if (q.hoverButton != 0 && hoverRefused(e, q.hoverButton)) q.hoverButton = 0;
    if (q.hoverButton == 0) return;
    q.buttons[q.hoverButton - 1].state = 1;
    // The sound plays only when the hover reaches a different button, not on each refresh over the
    // same one.
    if (q.hoverButton != previous) sound::playSystemSound(e, kHoverSound);
}

const WindowPicture& pictureFor(const QuickButtonState& q, const QuickButton& b) {
    // Type 1 has no hover picture, so state 1 shows the normal one there and a separate mark is
    // drawn on top. Other types use the state as the index, and a missing second or third picture
    // falls back to the first.
    int32_t which = q.buttonType == 1 ? (b.state == 2 ? 2 : 0) : std::clamp(b.state, 0, 2);
    return b.pictures[which].drawable >= 0 ? b.pictures[which] : b.pictures[0];
}

void drawButton(Engine& e, int32_t i, int64_t baseX, int64_t baseY) {
    QuickButtonState& q = e.quickButtons;
    QuickButton& b = q.buttons[i];
    int32_t zoomMax = e.settings.quickButtonZoom;
    const WindowPicture& p = pictureFor(q, b);
    int64_t x = baseX + buttonX(e, i), y = baseY + buttonY(e, i);
    // Positions are summed in 64 bits and cut to half the 32-bit range, so extreme script values
    // can't wrap round when narrowed.
    auto fit = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    if (zoomMax != 0) {
        // The zoom advances here, once per draw, so its speed follows the drawing rate. It stays
        // between 0 and the setting's maximum.
        b.zoom = q.hoverButton == i + 1 ? std::min(b.zoom + kZoomUp, zoomMax) : std::max(b.zoom - kZoomDown, 0);
        if (b.zoom != 0) {
            int64_t w = b.pictures[0].width, h = b.pictures[0].height;
            // Half sizes around the picture's centre: with a width of 40 and a zoom of 20, hw is
            // 40 * 120 / 200 = 24, giving 48 pixels. A zoomed button returns below without the
            // hover offset.
            int64_t hw = w * (b.zoom + 100) / 200, hh = h * (b.zoom + 100) / 200;
            int64_t cx = x + w / 2, cy = y + h / 2;
            kit::kitDrawStretched(e.kit, fit(cx - hw), fit(cy - hh), fit(cx + hw), fit(cy + hh), p.drawable, true);
            return;
        }
    }
    if (q.buttonType != 1 && b.state == 1) {
        x += q.hoverOffsetX;
        y += q.hoverOffsetY;
    }
    kit::kitDrawPicture(e.kit, fit(x), fit(y), p.drawable, true);
}

// Skip button: by the skip-key behaviour G65.
void toggleSkip(Engine& e) {
    QuickButtonState& q = e.quickButtons;
    auto& S = e.banks.S;
    q.autoMode = 0;
    bool read = S[script::kLineRead] == 1;
    switch (e.banks.G[script::kSkipKey]) {
    case script::kSkipKeyReadText:
        // On an unread line the press can only switch skipping off.
        q.skipMode = read ? !q.skipMode : false;
        q.skipArmed = false;
        break;
    case script::kSkipKeyFollowsButton:
        if (read) {
            // On a read line both flags take the same new value, computed from skipMode before it
            // changes; swapping these two lines would set them to opposites.
            q.skipArmed = !q.skipMode;
            q.skipMode = !q.skipMode;
        } else {
            // On an unread line the press only arms or disarms: from off, it gives skipArmed true
            // and skipMode false, and the button lights although nothing is skipped yet.
            q.skipArmed = !q.skipArmed;
            q.skipMode = false;
        }
        break;
    default:
        q.skipMode = !q.skipMode;
        q.skipArmed = false;
        break;
    }
    // The new value is already stored; this call brings the mirror S8 into line with it.
    setSkipMode(e, q.skipMode);
    if (q.skipMode) sound::stopVoice(e);
}

void toggleAuto(Engine& e) {
    QuickButtonState& q = e.quickButtons;
    MessageWindowState& w = e.messageWindow;
    // Skipping ends whichever way auto mode is switched; skipArmed is not changed here.
    setSkipMode(e, false);
    if (q.autoMode != 0) {
        w.autoCountdown = 0;
        q.autoMode = 0;
        if (w.textTyping == 1) w.textTyping = 2;
        return;
    }
    // autoMode is both the switch and the factor, so it must not be 0 while on. It has to be set
    // before autoTime, which loads the countdown only in auto mode.
    q.autoMode = autoModeFactor(e);
    // At a wait already in progress the countdown is started here, with a length of 10 characters,
    // so that auto mode takes effect on the current wait.
    if (e.dispatch.waitState != engine::kWaitNone) autoTime(e, kAutoCharacters);
}

// The emergency picture hides the game; without "PANIC.BMP" it stays closed.
void showEmergencyPicture(Engine& e) {
    finishTyping(e);
    e.dispatch.overlay = engine::kOverlayEmergencyPicture;
    sound::stopSoundForPicture(e);
    notBuilt(e, "loadEmergencyPicture");
    // No picture could be shown: give the sound back with the closed overlay.
    e.dispatch.overlay = engine::kOverlayNone;
    sound::restoreSoundAfterPicture(e);
}

// Each action checks for itself whether it may run, because keys reach it through quickAction
// without passing the hover test. Several finish the typing first, so the page is complete before
// another screen covers it or a save records it.
void runAction(Engine& e, int32_t n) {
    const auto& S = e.banks.S;
    switch (n) {
    case kActionSkip: toggleSkip(e); break;
    case kActionHideWindow:
        if (S[script::kWindowShown] != 1) break;
        windowClose(e, kHideWindowFade);
        e.dispatch.overlay = engine::kOverlayWindowHidden;
        break;
    case kActionBacklog:
        finishTyping(e);
        screens::openBacklogScreen(e);
        break;
    case kActionAuto: toggleAuto(e); break;
    case kActionQuickSave:
        if (S[script::kSaveControl] != 0 || S[script::kGameState] != script::kGameStateInGame) break;
        finishTyping(e);
        // Only a save that was written is confirmed; a refused or failed one says so itself.
        if (screens::quickSave(e)) screens::openConfirmPanel(e, kQuickSaveMessage);
        break;
    case kActionQuickLoad:
        if (S[script::kSaveControl] > 1) break;
        finishTyping(e);
        screens::quickLoad(e);
        break;
    case kActionSaveScreen:
        if (S[script::kSaveControl] == 0) screens::openSaveScreen(e, false);
        break;
    case kActionLoadScreen:
        if (S[script::kSaveControl] > 1) break;
        finishTyping(e);
        screens::openLoadScreen(e, false);
        break;
    case kActionConfig:
        if (S[script::kSaveControl] <= 2) screens::openConfigScreen(e, false);
        break;
    case kActionVoiceAgain: sound::replayVoice(e); break;
    case kActionDictionary:
    case kActionDictionary2:
        finishTyping(e);
        screens::openDictionary(e);
        break;
    case kActionEmergency: showEmergencyPicture(e); break;
    default:
        if (n >= kActionEndFirst && n <= kActionEndLast)
            screens::openConfirmPanel(e, replaying(e) ? screens::kPanelEndReplay : screens::kPanelEndGame);
        break;
    }
}

// Copies pixels as they are, alpha included, without blending. Both source and target are clipped,
// so callers may pass positions that lie partly or wholly outside.
void copyTile(kit::Image& out, int32_t dx, int32_t dy, const kit::Image& tiles, int32_t sx, int32_t sy, int32_t w,
              int32_t h) {
    for (int32_t y = 0; y < h; ++y) {
        int32_t ty = dy + y;
        if (ty < 0 || ty >= out.height || sy + y < 0 || sy + y >= tiles.height) continue;
        for (int32_t x = 0; x < w; ++x) {
            int32_t tx = dx + x;
            if (tx < 0 || tx >= out.width || sx + x < 0 || sx + x >= tiles.width) continue;
            out.row(ty)[tx] = tiles.row(sy + y)[sx + x];
        }
    }
}

void loadFallbackTiles(Engine& e) {
    WindowPicture& tiles = e.quickButtons.frameTiles;
    if (loadWindowPart(e, "win_parts", tiles)) return;
    // A plain square of 48 pixels stands in, which framedBoxFrom splits into nine tiles of 16 by
    // 16.
    tiles.image = kit::createImage(e.kit.images, kFallbackTileSide, kFallbackTileSide, true);
    kit::fillImage(e.kit.images, tiles.image, kFallbackTileColour);
    tiles.width = tiles.height = kFallbackTileSide;
    tiles.drawable = kit::kitMakeDrawable(e.kit, tiles.image);
}

void loadButtons(Engine& e) {
    QuickButtonState& q = e.quickButtons;
    static const char kSuffix[kQuickButtonPictures] = {'A', 'B', 'C'};
    for (int32_t i = 0; i < kQuickButtons; ++i) {
        QuickButton& b = q.buttons[i];
        for (WindowPicture& p : b.pictures) releaseWindowPart(e, p);
        // The button counts as absent until its first picture loads.
        b.state = -1;
        b.zoom = 0;
        for (int32_t k = 0; k < kQuickButtonPictures; ++k) {
            if (k == 1 && q.buttonType == 1) continue;   // this type marks the hover with "SYS_QB_ON"
            char name[16];
            // Names count from 1: slot 0 asks for "SYS_QB01A", then B and C.
            std::snprintf(name, sizeof name, "SYS_QB%02d%c", i + 1, kSuffix[k]);
            // Without picture A the slot is given up and keeps state -1; a missing B or C is
            // tolerated, since pictureFor falls back to A.
            if (!loadWindowPart(e, name, b.pictures[k]) && k == 0) break;
            if (k == 0) b.state = 0;
        }
    }
    loadWindowPart(e, "SYS_QB_ON", q.hoverMark);
    loadWindowPart(e, "SYS_QB_ON2", q.hoverMark2);
    q.hoverButton = 0;
}

}  // namespace

void setSkipMode(Engine& e, bool on) {
    e.quickButtons.skipMode = on;
    e.banks.S[script::kSkipMode] = on ? 1 : 0;
}

void setCtrlSkip(Engine& e, bool held) {
    setSkipMode(e, held);
    e.quickButtons.skipWhileCtrl = held;
}

void clearAutoMode(Engine& e) { e.quickButtons.autoMode = 0; }

int32_t autoModeFactor(const Engine& e) {
    // A higher speed value gives a smaller factor: 255 gives 1, 128 gives 127 / 16 + 1 = 8, and 0
    // gives 16. The + 1 keeps the result from being 0, which would mean auto mode is off.
    int32_t v = screens::autoSpeedValue(e);
    return (255 - v) / 16 + 1;
}

// The old picture is released before the new one is looked for, so after a failure the part is
// empty rather than still showing the old picture.
bool loadWindowPart(Engine& e, const std::string& name, WindowPicture& picture) {
    releaseWindowPart(e, picture);
    int32_t image = data::loadPicture(e.archives, e.kit.images, name);
    if (image < 0) return false;
    picture.image = image;
    kit::imageSize(e.kit.images, image, picture.width, picture.height);
    picture.drawable = kit::kitMakeDrawable(e.kit, image);
    return true;
}

void releaseWindowPart(Engine& e, WindowPicture& picture) {
    kit::kitDeleteDrawable(e.kit, picture.drawable);
    kit::deleteImage(e.kit.images, picture.image);
    // The reset drops the deleted handles and the sizes, so that later code doesn't use or delete
    // them again.
    picture = WindowPicture{};
}

void loadWindowPicture(Engine& e, bool redraw) {
    MessageWindowState& w = e.messageWindow;
    const auto& G = e.banks.G;
    bool custom = e.banks.S[script::kWindowMode] == 2;
    // A missing picture ends the call with the window picture already released.
    if (!loadWindowPart(e, custom ? w.customWindowName : std::string("sys_tw"), w.window)) return;
    if (G[script::kWindowTinted] != 0) {
        kit::Image* image = kit::imageAt(e.kit.images, w.window.image);
        // The tint has alpha 0, so OR-ing it in replaces a pixel's colour while its own alpha
        // stays: the window takes one flat colour but keeps its shape and soft edges. Pictures
        // with a palette are not tinted.
        uint32_t colour = kit::bgra(uint8_t(G[script::kWindowTintRed]), uint8_t(G[script::kWindowTintGreen]),
                                    uint8_t(G[script::kWindowTintBlue]), 0);
        if (image && !image->palette)
            for (uint32_t& p : image->pixels) p = (p & 0xFF000000u) | colour;
    }
    if (redraw) {
        // loadWindowPart made its drawable before the tint was applied, so a new one is made from
        // the tinted pixels.
        kit::kitDeleteDrawable(e.kit, w.window.drawable);
        w.window.drawable = kit::kitMakeDrawable(e.kit, w.window.image);
    }
}

// Builds a box of any size from nine equal tiles: the middle and the edges repeat, the corners
// appear once. Tiles too small to split in three, tiles with a palette or an empty size give the
// box back without a frame.
kit::Image framedBoxFrom(const kit::Image& tiles, int32_t width, int32_t height) {
    kit::Image out = kit::makeImage(std::max(0, width), std::max(0, height));
    const int32_t tw = tiles.width / 3, th = tiles.height / 3;
    if (tw <= 0 || th <= 0 || tiles.palette || out.width == 0 || out.height == 0) return out;
    // Where the right column and the bottom row begin. With 16-pixel tiles and a width of 500,
    // right is 484; the span from 16 to 484 takes 29 whole tiles and a last one cut to 4 pixels.
    const int32_t right = width - tw, bottom = height - th;
    for (int32_t y = th; y < bottom; y += th)
        for (int32_t x = tw; x < right; x += tw) copyTile(out, x, y, tiles, tw, th, std::min(tw, right - x), std::min(th, bottom - y));
    for (int32_t x = tw; x < right; x += tw) {
        copyTile(out, x, 0, tiles, tw, 0, std::min(tw, right - x), th);
        copyTile(out, x, bottom, tiles, tw, 2 * th, std::min(tw, right - x), th);
    }
    for (int32_t y = th; y < bottom; y += th) {
        copyTile(out, 0, y, tiles, 0, th, tw, std::min(th, bottom - y));
        copyTile(out, right, y, tiles, 2 * tw, th, tw, std::min(th, bottom - y));
    }
    // Corners go last: in a box narrower or lower than two tiles they overlap, and the later
    // corner covers the earlier. A negative right or bottom is clipped by copyTile.
    copyTile(out, 0, 0, tiles, 0, 0, tw, th);
    copyTile(out, right, 0, tiles, 2 * tw, 0, tw, th);
    copyTile(out, 0, bottom, tiles, 0, 2 * th, tw, th);
    copyTile(out, right, bottom, tiles, 2 * tw, 2 * th, tw, th);
    return out;
}

// The caller owns the new image; -1 means that the frame tiles are not loaded.
int32_t framedBox(Engine& e, int32_t width, int32_t height) {
    const kit::Image* tiles = kit::imageAt(e.kit.images, e.quickButtons.frameTiles.image);
    if (!tiles) return -1;
    kit::Image box = framedBoxFrom(*tiles, width, height);
    return kit::adoptImage(e.kit.images, std::move(box));
}

void loadWindowParts(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    QuickButtonState& q = e.quickButtons;
    loadWindowPart(e, "sys_np", w.namePlateFrame);
    loadWindowPart(e, "sys_clickw", w.clickIcon);
    // The tiles must be in place before the choice frame below, which is built from them when
    // "sys_sel" is missing.
    loadFallbackTiles(e);
    if (!loadWindowPart(e, "sys_sel", q.choiceFrame)) {
        q.choiceFrame.image = framedBox(e, kChoiceFrameWidth, kChoiceFrameHeight);
        kit::imageSize(e.kit.images, q.choiceFrame.image, q.choiceFrame.width, q.choiceFrame.height);
        q.choiceFrame.drawable = kit::kitMakeDrawable(e.kit, q.choiceFrame.image);
    }
    loadWindowPart(e, "sys_sel2", q.choiceFrame2);
    for (int32_t i = 0; i < kBacklogParts; ++i) loadWindowPart(e, kBacklogPartNames[i], q.backlogParts[i]);
    loadButtons(e);
    screens::resetChoicePictures(e);
    w.fadeFrames = 0;
    w.fadeValue = 0;
    w.namePlate = kNamePlateNone;
    // setWindowMode does nothing for the current mode, so the mode is first made unset; otherwise
    // a reload in mode 0 would skip the window's setup.
    e.banks.S[script::kWindowMode] = script::kWindowModeUnset;
    setWindowMode(e, kWindowNormal);
    startNewPage(e);
}

// The mode makes no difference: a reset loads everything again.
void resetWindowParts(Engine& e, int32_t) { loadWindowParts(e); }

void drawQuickButtons(Engine& e, int32_t yOffset) {
    QuickButtonState& q = e.quickButtons;
    int64_t bx, by;
    buttonBase(e, bx, by);
    // The hover test works in game-screen pixels, while drawing adds the game area's place on the
    // screen. yOffset moves only the picture, not the area that reacts to the mouse.
    bx += e.screenMode.gameAreaOffsetX;
    by += e.screenMode.gameAreaOffsetY + yOffset;
    setAutomaticStates(e);
    // setAutomaticStates has just overwritten the skip and auto buttons, so the hover is put back;
    // a hovered toggle thus has state 1 even when its mode is on.
    if (q.hoverButton > 0 && q.buttons[q.hoverButton - 1].state >= 0) q.buttons[q.hoverButton - 1].state = 1;
    for (int32_t i = 0; i < kQuickButtons; ++i) {
        if (q.buttons[i].state < 0 || !slotShown(e, i)) continue;
        bool dimmed = replaying(e) && i >= kReplayFirst && i <= kReplayLast && e.settings.replayQuickButtons == 2;
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, dimmed ? kHalfOpacity : 255);
        drawButton(e, i, bx, by);
    }
    // Full opacity is restored, so a dimmed last button doesn't affect the mark or whatever is
    // drawn next.
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    if (q.buttonType == 1 && q.hoverButton > 0) {
        // The hide-window button has a mark of its own if that picture exists. The mark follows
        // the button's plain position plus the hover offset, not its zoom.
        const WindowPicture& mark = q.hoverButton == kActionHideWindow && q.hoverMark2.drawable >= 0 ? q.hoverMark2 : q.hoverMark;
        int64_t x = bx + buttonX(e, q.hoverButton - 1) + q.hoverOffsetX, y = by + buttonY(e, q.hoverButton - 1) + q.hoverOffsetY;
        if (mark.drawable >= 0) kit::kitDrawPicture(e.kit, int32_t(x), int32_t(y), mark.drawable, true);
    }
}

void quickButtonsRefresh(Engine& e) { hoverUpdate(e); }

bool quickButtonsPress(Engine& e, int32_t) {
    const auto& d = e.dispatch;
    if ((d.gameMode != engine::kModeScenario && d.gameMode != engine::kModeChoice) ||
        d.transitionState == engine::kTransitionHeld || e.banks.S[script::kWindowShown] != 1)
        return false;
    // The hover is computed again at the press, as the mouse may have moved since the last
    // refresh.
    hoverUpdate(e);
    QuickButtonState& q = e.quickButtons;
    if (q.hoverButton == 0) return false;
    QuickButton& b = q.buttons[q.hoverButton - 1];
    if (b.pictures[2].image >= 0) b.state = 2;
    quickAction(e, q.hoverButton);
    // The press counts as taken even when the action declines to run.
    return true;
}

bool quickButtonsRelease(Engine& e) {
    // A pressed button shows its pressed picture until the mouse lets go.
    for (QuickButton& b : e.quickButtons.buttons)
        if (b.state == 2) b.state = 0;
    // The loop above also clears toggles that are on, so their state is derived again from the
    // modes.
    setAutomaticStates(e);
    return false;
}

void quickAction(Engine& e, int32_t n) {
    const auto& d = e.dispatch;
    if (d.overlay != engine::kOverlayNone || d.gameMode < engine::kModeScenario || d.gameMode > engine::kModeTitleScreen)
        return;
    // The sound comes before the action's own checks, so it is heard even when the action then
    // does nothing.
    sound::playSystemSound(e, kActionSound);
    runAction(e, n);
    // Cleared by hand because hoverUpdate returns early, leaving the old value, when the action
    // has hidden the window or opened a covering overlay.
    e.quickButtons.hoverButton = 0;
    hoverUpdate(e);
}

}  // namespace text
