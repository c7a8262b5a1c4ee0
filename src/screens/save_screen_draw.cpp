// Drawing the save and load screen each frame, in the engine's order: the
// base, the current page's button, the slot boxes with the latest-save mark,
// the hover highlights, the mode button, the preview and the blinking
// operation indicator.
#include "engine/engine.h"
#include "kit/render.h"
#include "screens/save_data.h"
#include "screens/save_screens.h"
#include "screens/save_slot_boxes.h"

namespace screens {

namespace {

// Lower than 255, so that a borrowed sheet looks fainter as a hover than the same sheet does when
// it marks the current page at full opacity.
constexpr int32_t kBorrowedHoverOpacity = 200;       // the highlight sheet standing in for a hover sheet
constexpr int32_t kBorrowedPageHoverOpacity = 150;   // the same for the page buttons
constexpr int32_t kBlinkBit = 8;                     // indicators blink every 8 frames

using text::WindowPicture;

// A corner and a size, the form that piece() takes. The settings rectangles store two corners, so
// their size has to be worked out first.
struct Area {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// The second corner lies just outside the area: corners (10, 20) and (110, 60) give 100 x 40 at
// (10, 20).
Area rectArea(const engine::LayoutRect& r) { return {r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1}; }

// j counts from 0, like currentPage. With pageButtonX 40 and pageButtonStepX 30, page 2 has its
// button at x 100; a row of buttons has a y step of 0, a column an x step of 0.
Area pageButtonArea(const engine::InstallSettings& s, int32_t j) {
    return {s.pageButtonX + j * s.pageButtonStepX, s.pageButtonY + j * s.pageButtonStepY, s.pageButtonWidth,
            s.pageButtonHeight};
}

// Codes without a case are taken as page buttons, so code 3 gives button 2. A slot code such as
// 100 would give the place of button 99, which is why both hover functions check the range before
// they call this.
Area buttonArea(const Engine& e, int32_t code) {
    const engine::InstallSettings& s = e.settings;
    switch (code) {
    case kSaveHoverDelete: return rectArea(s.deleteButtonRect);
    case kSaveHoverClose: return rectArea(s.closeButtonRect);
    case kSaveHoverPrevious: return rectArea(s.prevPageButtonRect);
    case kSaveHoverNext: return rectArea(s.nextPageButtonRect);
    case kSaveHoverCopy: return rectArea(s.copyButtonRect);
    case kSaveHoverMove: return rectArea(s.moveButtonRect);
    case kSaveHoverToSave: return rectArea(s.toSaveButtonRect);
    case kSaveHoverToLoad: return rectArea(s.toLoadButtonRect);
    default: return pageButtonArea(s, code - 1);
    }
}

// Callers work in game-area coordinates, and the corner is added only to the destination. The
// source position in a sheet stays unshifted, because sheets are laid out like the whole screen.
struct Painter {
    Engine& e;
    int32_t ox, oy;   // the game area's corner

    void opacity(int32_t value) { kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, value); }
    void picture(int32_t x, int32_t y, const WindowPicture& p, bool transparent = true) {
        // A negative drawable stands for a picture that was not loaded or made, and is skipped.
        if (p.drawable >= 0) kit::kitDrawPicture(e.kit, ox + x, oy + y, p.drawable, transparent);
    }
    // The area copied out of a sheet to the same place.
    void piece(const Area& a, const WindowPicture& sheet) {
        // An empty or reversed rectangle draws nothing, so a button whose settings are all 0 needs
        // no check by the caller.
        if (sheet.drawable >= 0 && a.w > 0 && a.h > 0)
            kit::kitDrawPart(e.kit, ox + a.x, oy + a.y, a.x, a.y, a.w, a.h, sheet.drawable, true);
    }
};

void drawSlotBoxes(Engine& e, Painter& paint) {
    const SaveScreenState& s = e.saveScreen;
    for (int32_t i = 0; i < int32_t(s.boxes.size()); ++i) {
        SlotBoxPlace place = slotBoxPlace(e.settings, i);
        // The frame is drawn for empty slots too, and goes first because the box picture with the
        // texts is transparent around them.
        paint.picture(place.x, place.y, s.hoverCode == kSaveHoverSlotFirst + i ? s.boxHover : s.box);
        int32_t n = slotOfBox(e, i);
        // The test for 0 must come first: a box past the last slot would otherwise index the table
        // with -1.
        if (n == 0 || !e.saves.slotExists[size_t(n - 1)]) continue;
        paint.picture(place.x, place.y, s.boxes[size_t(i)]);
        if (n == e.saves.latestSave)
            paint.picture(place.x + e.settings.latestMarkX, place.y + e.settings.latestMarkY, s.latestMark);
    }
}

// Step 4 leaves the opacity that the preview is drawn with.
void drawButtonHover(Engine& e, Painter& paint) {
    const SaveScreenState& s = e.saveScreen;
    // Set even when no button is under the pointer, because the mode button and the preview drawn
    // afterwards use this opacity too. With an own hover sheet the 255 set by drawSaveScreen stays
    // in force.
    if (!s.ownHoverSheet) paint.opacity(kBorrowedHoverOpacity);
    if (s.hoverCode >= kSaveHoverDelete && s.hoverCode <= kSaveHoverToLoad)
        paint.piece(buttonArea(e, s.hoverCode), s.ownHoverSheet ? s.hoverSheet : s.highlight);
}

void drawPageHover(Engine& e, Painter& paint) {
    const SaveScreenState& s = e.saveScreen;
    // The current page's button is already highlighted, so it gets no hover: on page 2 code 3 is
    // skipped.
    if (s.hoverCode < 1 || s.hoverCode > kSavePageButtons || s.hoverCode == s.currentPage + 1) return;
    // Sets both cases itself, as drawButtonHover may have left 200 behind.
    paint.opacity(s.ownHoverSheet ? 255 : kBorrowedPageHoverOpacity);
    paint.piece(buttonArea(e, s.hoverCode), s.ownHoverSheet ? s.hoverSheet : s.highlight);
}

void drawOperation(Engine& e, Painter& paint) {
    const SaveScreenState& s = e.saveScreen;
    // Bit 8 of the counter is clear for frames 0-7 and set for 8-15, so a full blink takes 16
    // frames.
    bool lit = (e.clock.frameCounter & kBlinkBit) != 0;
    paint.opacity(255);
    const SettingsRect& mark = e.systemSettings.saveDeleteRect;
    switch (s.slotOperation) {
    case kSlotOpDelete:
        // A non-zero x1 means that the settings give the delete mark a place of its own, where it
        // shows steadily. Otherwise the delete button itself blinks.
        if (mark.x1 != 0) paint.piece({mark.x1, mark.y1, mark.x2 - mark.x1, mark.y2 - mark.y1}, s.highlight);
        else if (lit) paint.piece(buttonArea(e, kSaveHoverDelete), s.highlight);
        break;
    // The highlight is steady while the source is being chosen and blinks once the target is
    // awaited, so the player can tell the two steps apart.
    case kSlotOpCopySource: paint.piece(buttonArea(e, kSaveHoverCopy), s.highlight); break;
    case kSlotOpMoveSource: paint.piece(buttonArea(e, kSaveHoverMove), s.highlight); break;
    case kSlotOpCopyTarget:
        if (lit) paint.piece(buttonArea(e, kSaveHoverCopy), s.highlight);
        break;
    case kSlotOpMoveTarget:
        if (lit) paint.piece(buttonArea(e, kSaveHoverMove), s.highlight);
        break;
    default: break;
    }
}

}  // namespace

// Later steps cover earlier ones, and the opacity carries over from step to step, so moving a call
// can change how the next picture looks.
void drawSaveScreen(Engine& e) {
    const SaveScreenState& s = e.saveScreen;
    const engine::InstallSettings& st = e.settings;
    Painter paint{e, e.screenMode.gameAreaOffsetX, e.screenMode.gameAreaOffsetY};
    paint.opacity(255);
    paint.picture(0, 0, s.base, false);
    paint.piece(pageButtonArea(st, s.currentPage), s.highlight);
    drawSlotBoxes(e, paint);
    drawButtonHover(e, paint);
    // The mode button gives way while a slot operation is in progress. The x1 of the to-save
    // button decides for both modes.
    if (s.slotOperation == kSlotOpNone && st.toSaveButtonRect.x1 > 0)
        paint.piece(buttonArea(e, s.saveMode ? kSaveHoverToSave : kSaveHoverToLoad), s.highlight);
    // With thumbInSlot set, renderSlotBox has already put the thumbnails into the boxes.
    if (st.thumbInSlot == 0) paint.picture(st.thumbX, st.thumbY, s.preview);
    drawPageHover(e, paint);
    drawOperation(e, paint);
    paint.opacity(255);
}

void remakeSaveScreenDrawables(Engine& e) {
    SaveScreenState& s = e.saveScreen;
    // The old handle is overwritten without being deleted, since the kit has already lost it. The
    // image still holds the pixels, so no text or thumbnail has to be rendered again; a picture
    // without an image gets -1 and is skipped when drawing.
    auto remake = [&](WindowPicture& p) { p.drawable = p.image >= 0 ? kit::kitMakeDrawable(e.kit, p.image) : -1; };
    for (WindowPicture* p : {&s.base, &s.highlight, &s.hoverSheet, &s.box, &s.boxHover, &s.latestMark, &s.preview})
        remake(*p);
    for (WindowPicture& box : s.boxes) remake(box);
}

}  // namespace screens
