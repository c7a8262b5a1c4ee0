// The save and load screen: opening over the game, paging, the pointer, the
// clicks on slot boxes and buttons, the slot operations and the answers the
// confirmation panel brings back.
#include <algorithm>
#include <string>

#include "data/picture_loader.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/frame_composition.h"
#include "graphics/image_helpers.h"
#include "graphics/picture_messages.h"
#include "graphics/transitions.h"
#include "kit/render.h"
#include "kit/settings_store.h"
#include "screens/confirm_panel.h"
#include "screens/save_data.h"
#include "screens/save_screen_files.h"
#include "screens/save_screens.h"
#include "screens/save_slot_boxes.h"
#include "screens/window_menu.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

// Runs the save and load screen as a modal overlay on the game, one state object serving both
// modes. Opening claims the overlay, loads the mode's pictures, refreshes the slot table and draws
// a page; the hover, click and confirm handlers do nothing unless that overlay is active. Pointer
// tests reduce a position to one hover code, and clicks act on that code. Deleting, copying and
// moving are small state machines held in slotOperation and operationSource. Questions go to the
// confirmation panel, whose answer comes back through saveScreenConfirmed with the slot remembered
// in askedSlot.
constexpr int32_t kOpenSound = 5, kCloseSound = 6, kHoverSound = 4;   // system sounds
constexpr int32_t kOpenEffect = 2, kCloseEffect = 1;                  // screen transitions

// The pictures of one mode, by role.
struct ModePictures {
    const char* base;
    const char* highlight;
    const char* hover;
    const char* box;
    const char* boxHover;
};
constexpr ModePictures kSavePictures{"sys_sv1", "sys_sv2", "sys_sv_on", "sys_sv3", "sys_sv4"};
constexpr ModePictures kLoadPictures{"sys_ld1", "sys_ld2", "sys_ld_on", "sys_ld3", "sys_ld4"};
constexpr const char* kLatestMark = "sys_sv_latest";

using text::WindowPicture;

SaveScreenState& screen(Engine& e) { return e.saveScreen; }
bool isOpen(const Engine& e) { return e.dispatch.overlay == engine::kOverlaySaveLoad; }

// Reports only; callers carry on, so later code must cope with a picture whose image is negative.
void reportMissing(Engine& e, const char* name) {
    engine::reportScriptError(e, engine::kErrorKindPlain,
                              std::string(graphics::kMsgPicturePrefix) + name + graphics::kMsgMissingPicture);
}

void loadRequired(Engine& e, const char* name, WindowPicture& p) {
    if (!text::loadWindowPart(e, name, p)) reportMissing(e, name);
}

// A picture as a CPU-side image only: its drawable is made once it is final.
void loadImage(Engine& e, const char* name, WindowPicture& p) {
    text::releaseWindowPart(e, p);
    p.image = data::loadPicture(e.archives, e.kit.images, name);
    if (p.image < 0) reportMissing(e, name);
}

// The picture blended over the game screen by its alpha; without the picture
// the game screen alone. The result is opaque.
void putOverGameScreen(Engine& e, WindowPicture& p, int32_t gameScreen) {
    int32_t under = graphics::duplicateImage(e.kit.images, gameScreen);
    if (under < 0) return;
    if (p.image >= 0) graphics::alphaComposite(e.kit.images, under, 0, 0, p.image);
    text::releaseWindowPart(e, p);
    p.image = under;
    kit::imageSize(e.kit.images, under, p.width, p.height);
    p.drawable = kit::kitMakeDrawable(e.kit, under);
}

void releaseModePictures(Engine& e) {
    SaveScreenState& s = screen(e);
    for (WindowPicture* p : {&s.base, &s.highlight, &s.hoverSheet, &s.box, &s.boxHover}) text::releaseWindowPart(e, *p);
}

// The five pictures of the mode; over the game screen when the screen opens.
void loadModePictures(Engine& e, bool overGameScreen) {
    SaveScreenState& s = screen(e);
    const ModePictures& names = s.saveMode ? kSavePictures : kLoadPictures;
    releaseModePictures(e);
    if (overGameScreen) {
        // Loaded as images without drawables, because putOverGameScreen replaces them with blended
        // copies and makes the drawable from the result.
        loadImage(e, names.base, s.base);
        loadImage(e, names.highlight, s.highlight);
        // The game must be composed before both blends and released only after the second.
        graphics::composeIntoImage(e);
        putOverGameScreen(e, s.base, e.composer.composedImage);
        putOverGameScreen(e, s.highlight, e.composer.composedImage);
        graphics::releaseComposedImage(e);
    } else {
        loadRequired(e, names.base, s.base);
        loadRequired(e, names.highlight, s.highlight);
    }
    // A missing hover sheet is not reported; the flag records whether this mode has one of its
    // own.
    s.ownHoverSheet = text::loadWindowPart(e, names.hover, s.hoverSheet);
    // The load screen may borrow the save screen's boxes.
    if (!text::loadWindowPart(e, names.box, s.box)) loadRequired(e, kSavePictures.box, s.box);
    if (!text::loadWindowPart(e, names.boxHover, s.boxHover)) loadRequired(e, kSavePictures.boxHover, s.boxHover);
}

// Starts with a blank image of at least 1 x 1, even when the thumbnail size is set to 0.
// previewSlot 0 means no slot is shown, so the first slot hovered always fills it.
void makePreview(Engine& e) {
    SaveScreenState& s = screen(e);
    text::releaseWindowPart(e, s.preview);
    s.preview.width = std::max(e.settings.thumbWidth, 1);
    s.preview.height = std::max(e.settings.thumbHeight, 1);
    s.preview.image = kit::createImage(e.kit.images, s.preview.width, s.preview.height, true);
    kit::fillImage(e.kit.images, s.preview.image, 0);
    s.preview.drawable = kit::kitMakeDrawable(e.kit, s.preview.image);
    s.previewSlot = 0;
}

// Pages here count from 0, the two settings from 1: a setting of 20 matches page 19, and a setting
// of 0 gives -1, which no real page equals.
bool ringPage(const Engine& e, int32_t page) {
    return page == e.settings.quickSavePage - 1 || page == e.settings.autoSavePage - 1;
}

// The slot table is refreshed before the boxes are drawn from it. Page memories and a pending slot
// operation are left alone, so a copy or move can take its source on one page and its target on
// another.
void showPage(Engine& e, int32_t page) {
    screen(e).currentPage = page;
    refreshSlotTable(e);
    renderSlotBoxes(e);
}

// Right and bottom edges are exclusive: x1 = 10 and x2 = 20 cover 10 to 19, so adjoining
// rectangles never both match.
bool inside(const engine::LayoutRect& r, int32_t x, int32_t y) { return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2; }
bool insideBox(int32_t x, int32_t y, int32_t left, int32_t top, int32_t w, int32_t h) {
    return x >= left && x < left + w && y >= top && y < top + h;
}

// What the pointer is over; a later test overrides an earlier one.
int32_t hoverCodeAt(const Engine& e) {
    const engine::InstallSettings& st = e.settings;
    const SaveScreenState& s = e.saveScreen;
    int32_t x = e.dispatch.mouseX, y = e.dispatch.mouseY;
    int32_t code = kSaveHoverNothing;
    bool choosingTarget = s.slotOperation == kSlotOpCopyTarget || s.slotOperation == kSlotOpMoveTarget;
    for (int32_t i = 0; i < int32_t(s.boxes.size()); ++i) {
        SlotBoxPlace place = slotBoxPlace(st, i);
        if (!insideBox(x, y, place.x, place.y, st.slotWidth, st.slotHeight)) continue;
        // A box may have no slot behind it (0). Such a box, or an empty one in the load screen,
        // still ends the search but leaves the code at nothing.
        int32_t n = slotOfBox(e, i);
        // In the load screen an empty slot does not take the pointer, unless it can be a target.
        if (n != 0 && (s.saveMode || e.saves.slotExists[size_t(n - 1)] || choosingTarget))
            code = kSaveHoverSlotFirst + i;
        break;
    }
    for (int32_t j = 0; j < savePageCount(e); ++j)
        if (insideBox(x, y, st.pageButtonX + j * st.pageButtonStepX, st.pageButtonY + j * st.pageButtonStepY,
                      st.pageButtonWidth, st.pageButtonHeight)) {
            // Page buttons use codes from 1, so the button of page 0 gives 1; clickButton
            // subtracts the 1 again.
            code = j + 1;
            break;
        }
    if (inside(st.deleteButtonRect, x, y)) code = kSaveHoverDelete;
    if (inside(st.closeButtonRect, x, y)) code = kSaveHoverClose;
    // A left edge of 0 or less switches a button off. The previous button's edge decides for the
    // next button too.
    if (st.prevPageButtonRect.x1 > 0) {
        if (inside(st.prevPageButtonRect, x, y)) code = kSaveHoverPrevious;
        if (inside(st.nextPageButtonRect, x, y)) code = kSaveHoverNext;
    }
    if (st.copyButtonRect.x1 > 0 && inside(st.copyButtonRect, x, y)) code = kSaveHoverCopy;
    if (st.moveButtonRect.x1 > 0 && inside(st.moveButtonRect, x, y)) code = kSaveHoverMove;
    // Hidden while the save control variable is not 0, matching openScreen, which refuses save
    // mode in the same case.
    if (st.toSaveButtonRect.x1 > 0 && e.banks.S[script::kSaveControl] == 0 && inside(st.toSaveButtonRect, x, y))
        code = kSaveHoverToSave;
    if (st.toLoadButtonRect.x1 > 0 && inside(st.toLoadButtonRect, x, y)) code = kSaveHoverToLoad;
    return code;
}

// The slot is stored before the panel opens because saveScreenConfirmed reads it back. Slot 0
// marks a mere notice, whose answer is ignored there.
void ask(Engine& e, int32_t panelKind, int32_t slot) {
    screen(e).askedSlot = slot;
    openConfirmPanel(e, panelKind);
}

// Nothing changes on screen when the save fails. After a success the damaged mark and the old
// thumbnail are dropped before the box is redrawn, so that it shows the new save, and the preview
// follows if it was showing this slot.
void saveIntoSlot(Engine& e, int32_t slot, int32_t box) {
    if (!saveGame(e, slot)) return;
    screen(e).slotDamaged[size_t(slot - 1)] = false;
    forgetSlotThumbnail(e, slot);
    renderSlotBox(e, box);
    if (screen(e).previewSlot == slot) showPreview(e, slot);
}

// A pending operation is cancelled even when the mode stays the same.
void switchMode(Engine& e, int32_t saveMode) {
    SaveScreenState& s = screen(e);
    s.slotOperation = kSlotOpNone;
    if (s.saveMode == saveMode) return;
    s.saveMode = saveMode;
    loadModePictures(e, false);
    showPage(e, s.currentPage);
}

void choosePage(Engine& e, int32_t page) {
    SaveScreenState& s = screen(e);
    // The page is held to the last existing one: with 10 pages, a request for page 12 shows page
    // 9.
    page = std::min(page, savePageCount(e) - 1);
    showPage(e, page);
    s.loadPageMemory = page;
    // Ring pages are remembered for loading only, so the save screen does not reopen on a page
    // that refuses ordinary saves.
    if (!ringPage(e, page)) s.savePageMemory = page;
}

// Source chosen: the operation waits for its target.
void chooseSource(Engine& e, int32_t slot, int32_t targetOperation) {
    SaveScreenState& s = screen(e);
    // Picking an empty slot as the source cancels the operation instead of waiting for another
    // pick.
    if (e.saves.slotExists[size_t(slot - 1)]) {
        s.operationSource = slot;
        s.slotOperation = targetOperation;
    } else {
        s.slotOperation = kSlotOpNone;
    }
}

// The whole page is redrawn because source and target may both be on it. The preview is refreshed
// too, since its slot may be one of the two.
void finishOperation(Engine& e) {
    SaveScreenState& s = screen(e);
    s.slotOperation = kSlotOpNone;
    showPage(e, s.currentPage);
    if (s.previewSlot != 0) showPreview(e, s.previewSlot);
}

// Reached only through a hover code, so in the load screen with no operation pending the slot is
// known to exist and the load question needs no check of its own.
void clickSlotBox(Engine& e, int32_t box) {
    SaveScreenState& s = screen(e);
    int32_t n = slotOfBox(e, box);
    if (n == 0) return;
    bool exists = e.saves.slotExists[size_t(n - 1)];
    switch (s.slotOperation) {
    case kSlotOpNone:
        if (!s.saveMode) ask(e, engine::kPanelLoadSlot, n);
        else if (ringPage(e, s.currentPage)) ask(e, engine::kPanelNoNormalSaves, 0);
        else if (exists) ask(e, engine::kPanelOverwriteSlot, n);
        else saveIntoSlot(e, n, box);
        break;
    case kSlotOpDelete:
        // An empty slot is ignored and delete stays armed. An existing one is deleted only once
        // the panel's answer arrives.
        if (exists) ask(e, engine::kPanelDeleteSlot, n);
        break;
    case kSlotOpCopySource: chooseSource(e, n, kSlotOpCopyTarget); break;
    case kSlotOpMoveSource: chooseSource(e, n, kSlotOpMoveTarget); break;
    case kSlotOpCopyTarget:
        // Clicking the source again does nothing and keeps waiting for a target.
        if (n == s.operationSource) break;
        if (exists) {
            // operationSource must survive until the answer, because the confirmed copy reads it.
            // An empty target is copied to at once.
            ask(e, engine::kPanelCopyOntoSlot, n);
        } else {
            copySaveSlot(e, s.operationSource, n);
            finishOperation(e);
        }
        break;
    case kSlotOpMoveTarget:
        if (n == s.operationSource) break;
        moveSaveSlot(e, s.operationSource, n);
        finishOperation(e);
        break;
    }
}

void clickButton(Engine& e, int32_t code) {
    SaveScreenState& s = screen(e);
    int32_t pages = savePageCount(e);
    switch (code) {
    // Arming an operation replaces any other that was pending and forgets its source.
    case kSaveHoverDelete: s.slotOperation = kSlotOpDelete; s.operationSource = 0; break;
    case kSaveHoverCopy: s.slotOperation = kSlotOpCopySource; s.operationSource = 0; break;
    case kSaveHoverMove: s.slotOperation = kSlotOpMoveSource; s.operationSource = 0; break;
    case kSaveHoverClose: closeSaveScreen(e); break;
    // Adding the page count before the remainder keeps the result from going negative: with 10
    // pages, page 0 goes to (0 + 10 - 1) % 10 = 9. Stepping this way does not update the page
    // memories, unlike the page buttons.
    case kSaveHoverPrevious: showPage(e, (s.currentPage + pages - 1) % pages); break;
    case kSaveHoverNext: showPage(e, (s.currentPage + 1) % pages); break;
    case kSaveHoverToSave: switchMode(e, 1); break;
    case kSaveHoverToLoad: switchMode(e, 0); break;
    default:
        if (code >= 1 && code <= kSavePageButtons) choosePage(e, code - 1);
        break;
    }
}

// Refused while any overlay is up, and in save mode while the script forbids saving. Both checks
// come before the first side effect, so a refused call leaves no sound, transition or state
// behind.
void openScreen(Engine& e, int32_t saveMode, bool fromMenu) {
    engine::DispatcherState& d = e.dispatch;
    if (d.overlay != engine::kOverlayNone) return;
    if (saveMode && e.banks.S[script::kSaveControl] != 0) return;
    SaveScreenState& s = screen(e);
    sound::playSystemSound(e, kOpenSound);
    text::finishTyping(e);
    std::string section = engine::gameKeySection(e.settings);
    e.saves.latestSave = kit::settingsReadInt(e.kit.settings, section, "LATEST_SAVE", 0);
    // A save page of 0 counts as not yet remembered, so both memories are read from the stored
    // settings again.
    if (s.savePageMemory == 0)
        s.savePageMemory = s.loadPageMemory = kit::settingsReadInt(e.kit.settings, section, "LATEST_SAVE_PAGE", 0);
    d.overlay = engine::kOverlaySaveLoad;
    if (!fromMenu) graphics::startTransition(e, kOpenEffect);
    text::setSkipMode(e, false);
    setWindowMenuItems(e, kWindowMenuAllOff);
    s.saveMode = saveMode;
    loadModePictures(e, true);
    makePreview(e);
    text::loadWindowPart(e, kLatestMark, s.latestMark);
    makeSlotBoxes(e);
    // Thumbnails kept from an earlier opening are forgotten, as the files may have changed since.
    for (SlotThumbnail& thumb : s.thumbnails) thumb = SlotThumbnail{};
    refreshSlotTable(e);
    int32_t latest = e.saves.latestSave;
    // Checked after the table refresh, which brings slotExists up to date. If the stored value is
    // 37 and slot 37 has no file, the latest save becomes 0, in memory only.
    if (latest >= 1 && latest <= kSaveSlots && !e.saves.slotExists[size_t(latest - 1)]) e.saves.latestSave = 0;
    int32_t page = saveMode ? s.savePageMemory : s.loadPageMemory;
    // A remembered page outside the present page count falls back to page 0.
    showPage(e, page >= 0 && page < savePageCount(e) ? page : 0);
    s.slotOperation = kSlotOpNone;
    s.operationSource = 0;
    s.hoverCode = kSaveHoverNothing;
}

}  // namespace

void openSaveScreen(Engine& e, bool fromMenu) { openScreen(e, 1, fromMenu); }
void openLoadScreen(Engine& e, bool fromMenu) { openScreen(e, 0, fromMenu); }

void saveScreenHover(Engine& e) {
    if (!isOpen(e)) return;
    SaveScreenState& s = screen(e);
    int32_t code = hoverCodeAt(e);
    if (code >= kSaveHoverSlotFirst) {
        int32_t slot = slotOfBox(e, code - kSaveHoverSlotFirst);
        // The preview changes only when another slot is entered, which avoids redrawing it on
        // every pointer move. It keeps the last slot after the pointer leaves the boxes.
        if (slot != s.previewSlot) showPreview(e, slot);
    }
    // Compared with the previous code before that is overwritten, so the sound plays once on
    // entering an item and not while resting on it.
    if (code != kSaveHoverNothing && code != s.hoverCode) sound::playSystemSound(e, kHoverSound);
    s.hoverCode = code;
}

void saveScreenClick(Engine& e) {
    if (!isOpen(e)) return;
    SaveScreenState& s = screen(e);
    int32_t bits = e.dispatch.buttonBits;
    if (bits & engine::kRightButton) {
        // The first right click backs out of a pending operation; only with none pending does it
        // close the screen.
        if (s.slotOperation != kSlotOpNone) {
            s.slotOperation = kSlotOpNone;
        } else {
            closeSaveScreen(e);
            graphics::startTransition(e, kCloseEffect);
        }
        return;
    }
    if (!(bits & engine::kLeftButton)) return;
    // Tested afresh, so the click acts on what is under the pointer now and not on the last hover
    // result.
    s.hoverCode = hoverCodeAt(e);
    if (s.hoverCode >= kSaveHoverSlotFirst) clickSlotBox(e, s.hoverCode - kSaveHoverSlotFirst);
    else if (s.hoverCode != kSaveHoverNothing) clickButton(e, s.hoverCode);
}

void saveScreenConfirmed(Engine& e, int32_t panelKind) {
    if (!isOpen(e)) return;
    SaveScreenState& s = screen(e);
    int32_t n = s.askedSlot;
    // Page numbering turned into a box index: with 10 slots per page, slot 14 on page 1 gives 14 -
    // 1 - 10 = 3.
    int32_t box = n - 1 - s.currentPage * slotsPerPage(e);
    // Cleared before the range check, so even the answer to a slot 0 notice ends a pending
    // operation. The source slot is left in place for the confirmed copy below.
    s.slotOperation = kSlotOpNone;
    if (n < 1 || n > kSaveSlots) return;
    switch (panelKind) {
    case engine::kPanelOverwriteSlot: saveIntoSlot(e, n, box); break;
    case engine::kPanelDeleteSlot:
        deleteSaveSlot(e, n);
        s.slotDamaged[size_t(n - 1)] = false;
        renderSlotBox(e, box);
        if (s.previewSlot == n) showPreview(e, n);
        break;
    case engine::kPanelLoadSlot:
        // A refused load (a damaged file) keeps the screen open and the game as it was.
        if (loadGame(e, n)) closeSaveScreen(e);
        break;
    case engine::kPanelCopyOntoSlot:
        copySaveSlot(e, s.operationSource, n);
        finishOperation(e);
        break;
    default: break;
    }
}

// Also called after a successful load. It starts no transition itself; the right-click path does
// that afterwards. The page memories are kept for the next opening.
void closeSaveScreen(Engine& e) {
    if (!isOpen(e)) return;
    SaveScreenState& s = screen(e);
    sound::playSystemSound(e, kCloseSound);
    releaseModePictures(e);
    text::releaseWindowPart(e, s.preview);
    text::releaseWindowPart(e, s.latestMark);
    releaseSlotBoxes(e);
    for (SlotThumbnail& thumb : s.thumbnails) thumb = SlotThumbnail{};
    s.hoverCode = kSaveHoverNothing;
    s.slotOperation = kSlotOpNone;
    e.dispatch.overlay = engine::kOverlayNone;
    setWindowMenuItems(e, kWindowMenuRefresh);
}

// While the screen is open the page on view is taken; otherwise it is worked out from the slot
// number.
int32_t pageForLatestSave(const Engine& e, int32_t slot) {
    return isOpen(e) ? e.saveScreen.currentPage : slotPage(e, slot);
}

}  // namespace screens
