// The message window's modes, fade, name plate and face picture.
#include "text/message_window.h"

#include <algorithm>
#include <climits>

#include "data/definition_text.h"
#include "engine/engine.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "script/s_bank.h"
#include "text/glyph_draw.h"
#include "text/quick_buttons.h"

namespace text {

namespace {

constexpr int32_t kDerivedLineMargin = 10;   // text height lost to the margins when lines are derived

// One character pitch of the width is held back: 600 wide at pitch 24 gives 25 - 1 = 24. A width
// below one pitch gives -1, and a pitch of zero or less gives 0 instead of dividing.
int32_t perLineFor(int64_t width, int64_t pitch) {
    return pitch > 0 ? int32_t(std::clamp<int64_t>(width / pitch - 1, INT32_MIN, INT32_MAX)) : 0;
}

// Characters per line and lines derived from the text area, as the derived-counts switch asks.
// The counts are kept in the 16 bits the installation file stores them in.
void deriveCounts(engine::WindowLayout& g) {
    g.perLine = int16_t(perLineFor(g.textWidth, g.pitch));
    // A text height of 130 at line pitch 30 gives (130 - 10) / 30 = 4 lines; a line pitch of zero
    // or less gives 0.
    g.lines = int16_t(g.linePitch > 0 ? (g.textHeight - kDerivedLineMargin) / g.linePitch : 0);
}

// Publishes a layout in the script variables that the text layout reads for each character, so a
// change affects characters placed afterwards. atOrigin zeroes only the window position; the text
// area keeps its own offset.
void applyLayout(Engine& e, const engine::WindowLayout& g, bool atOrigin) {
    auto& S = e.banks.S;
    S[script::kCharacterPitch] = g.pitch;
    S[script::kLinePitch] = g.linePitch;
    S[script::kCharactersPerLine] = g.perLine;
    S[script::kLinesPerPage] = g.lines;
    S[script::kWindowX] = atOrigin ? 0 : g.windowX;
    S[script::kWindowY] = atOrigin ? 0 : g.windowY;
    S[script::kTextAreaWidth] = g.textWidth;
    S[script::kTextAreaHeight] = g.textHeight;
    S[script::kTextAreaX] = g.textX;
    S[script::kTextAreaY] = g.textY;
    // A size of zero or less is not final: setWindowMode replaces it with the loaded picture's
    // size, except in full-screen text mode.
    e.messageWindow.windowWidth = g.pictureWidth;
    e.messageWindow.windowHeight = g.pictureHeight;
}

// S190 as the face leaves it: the text area minus the face's width.
void narrowText(Engine& e) {
    auto& S = e.banks.S;
    // With the switch on, the count from applyLayout is overwritten even when no face shows. An
    // area of 600 with a face of 120 at pitch 24 gives 480 / 24 - 1 = 19 characters.
    if (!e.settings.faceNarrowsText) return;
    S[script::kCharactersPerLine] =
        perLineFor(int64_t(S[script::kTextAreaWidth]) - e.messageWindow.faceWidth, S[script::kCharacterPitch]);
}

void deleteFacePictures(Engine& e) {
    for (WindowPicture& p : e.messageWindow.face) releaseWindowPart(e, p);
}

void hideFace(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    deleteFacePictures(e);
    w.faceShown = false;
    // Must be zeroed before narrowText, which then computes the count for the full text area
    // again.
    if (e.settings.faceNarrowsText) w.faceWidth = 0;
    narrowText(e);
}

// The anchor says which part of the picture sits at base + x: its middle (1), its right edge (2)
// or otherwise its left edge. With base 100, x 0 and width 80 the left edge lands at 60, 20 or
// 100.
int32_t anchoredX(const Engine& e, int32_t x, int32_t width) {
    int32_t bx = e.settings.faceBaseX;
    switch (e.settings.faceAnchorX) {
    case 1: return bx + x - width / 2;
    case 2: return bx + x - width;
    default: return bx + x;
    }
}

// Places a face picture loaded by name; false when it cannot be loaded.
bool loadFace(Engine& e, int32_t index, const std::string& name) {
    return loadWindowPart(e, name, e.messageWindow.face[index]);
}

// Looks the name up as a set entry: the first member is the face itself and is required, the
// second an optional part laid relative to it.
bool placeCompositeFace(Engine& e, const std::string& name) {
    MessageWindowState& w = e.messageWindow;
    const auto& S = e.banks.S;
    std::vector<graphics::SetMember> members;
    if (!graphics::findSetEntry(e.sets.spriteSets, name, kFacePictures, members)) {
        graphics::reportMissingPicture(e, name);
        return false;
    }
    if (members.empty() || !loadFace(e, 0, members[0].name)) return false;
    const WindowPicture& face = w.face[0];
    int32_t x = members[0].x, y = members[0].y, by = e.settings.faceBaseY, H = w.windowHeight;
    w.faceX[0] = anchoredX(e, x, face.width);
    // By default the picture's bottom edge rests on the window's bottom edge, shifted by the base
    // and the member's y: a window at 400, 200 high, with no shifts puts a 150-high face at 450.
    // Anchor 1 measures from the window's top instead and centres the picture there.
    switch (e.settings.faceAnchorY) {
    case 1: w.faceY[0] = S[script::kWindowY] + by + y - face.height / 2; break;
    case 2: w.faceY[0] = S[script::kWindowY] + H + y - by; break;
    default: w.faceY[0] = S[script::kWindowY] + H + by + y - face.height; break;
    }
    // The offset counts from where the first picture ended up, so that one must be placed before
    // this. A second part that is absent or fails to load still leaves a valid face.
    if (members.size() > 1 && !members[1].name.empty() && loadFace(e, 1, members[1].name)) {
        w.faceX[1] = w.faceX[0] + members[1].x;
        w.faceY[1] = w.faceY[0] + members[1].y;
    }
    return true;
}

bool placePlainFace(Engine& e, const std::string& name) {
    MessageWindowState& w = e.messageWindow;
    if (!loadFace(e, 0, name)) {
        graphics::reportMissingPicture(e, name);
        return false;
    }
    const WindowPicture& face = w.face[0];
    int32_t bottom = e.banks.S[script::kWindowY] + w.windowHeight + e.settings.faceBaseY;
    w.faceX[0] = anchoredX(e, 0, face.width);
    w.faceY[0] = e.settings.faceAnchorY == 1 ? bottom : bottom - face.height;
    return true;
}

}  // namespace

bool windowFading(const Engine& e) { return e.messageWindow.fadeFrames > 0; }

// value divided by the refresh-rate variable gives the fade length: 320 at 16 makes 20 frames.
// Fewer than two frames, a rate of zero or less, or skip mode shows the window at once; layOut
// relies on this by passing 0.
void windowOpen(Engine& e, int32_t value) {
    MessageWindowState& w = e.messageWindow;
    auto& S = e.banks.S;
    if (S[script::kWindowShown] == 1) return;
    int32_t rate = S[script::kRefreshRate];
    int32_t frames = rate > 0 ? value / rate : 0;
    if (frames < 2 || e.quickButtons.skipMode) {
        S[script::kWindowShown] = 1;
        w.fadeValue = kFullFade;
        w.fadeFrames = 0;
        return;
    }
    w.fadeValue = std::clamp(w.fadeValue, 0, kFullFade);
    // Starts from the current fade value, so opening during a closing fade does not jump. The
    // division drops the remainder (a gap of 255 over 20 frames steps by 12, 240 in all), which is
    // why the exact end is kept in fadeTarget.
    w.fadeStep = (kFullFade - w.fadeValue) / frames;
    w.fadeTarget = kFullFade;
    w.fadeFrames = frames;
}

void windowClose(Engine& e, int32_t value) {
    MessageWindowState& w = e.messageWindow;
    auto& S = e.banks.S;
    // During an opening fade the shown flag is still 0, so the frame count is tested too;
    // otherwise such a fade could not be turned back.
    if (S[script::kWindowShown] == 0 && w.fadeFrames == 0) return;
    int32_t rate = S[script::kRefreshRate];
    int32_t frames = rate > 0 ? value / rate : 0;
    // Cleared before the fade runs, so from here on only fadeFrames tells that the window is still
    // fading out.
    S[script::kWindowShown] = 0;
    if (frames < 2 || e.quickButtons.skipMode) {
        w.fadeValue = 0;
        w.fadeFrames = 0;
        return;
    }
    w.fadeValue = std::clamp(w.fadeValue, 0, kFullFade);
    w.fadeStep = -w.fadeValue / frames;
    w.fadeTarget = 0;
    w.fadeFrames = frames;
}

void setWindowMode(Engine& e, int32_t mode) {
    auto& S = e.banks.S;
    MessageWindowState& w = e.messageWindow;
    if (mode == S[script::kWindowMode]) return;
    S[script::kWindowMode] = mode;
    // Copies, so that deriving the counts leaves the settings as they were loaded.
    engine::WindowLayout normal = e.settings.normalWindow;
    engine::WindowLayout full = e.settings.fullScreenWindow;
    if (e.settings.derivedCounts) {
        deriveCounts(normal);
        deriveCounts(full);
    }
    switch (mode) {
    case kWindowNormal:
        applyLayout(e, normal, false);
        S[script::kNamePlateX] = e.settings.namePlate.plateX;
        S[script::kNamePlateY] = e.settings.namePlate.plateY;
        loadWindowPicture(e, true);
        loadWindowPart(e, "sys_tw2", w.overlay);
        loadWindowPart(e, "sys_tw_face", w.faceOverlay);
        break;
    case kWindowFullScreenText: applyLayout(e, full, true); break;
    // Only the two pitches come from the normal layout; position, text area and counts keep their
    // present values, and the window size is taken from the picture below.
    case kWindowCustom:
        S[script::kCharacterPitch] = normal.pitch;
        S[script::kLinePitch] = normal.linePitch;
        loadWindowPicture(e, true);
        break;
    default: break;
    }
    if (w.window.image >= 0 && mode != kWindowFullScreenText) {
        if (w.windowWidth <= 0 || mode == kWindowCustom) w.windowWidth = w.window.width;
        if (w.windowHeight <= 0 || mode == kWindowCustom) w.windowHeight = w.window.height;
    }
    // Comes last because it needs the text area width and pitch of the new mode.
    narrowText(e);
}

void resetWindowLayout(Engine& e) {
    // setWindowMode returns early when the mode is unchanged, so the mode is unset first to force
    // a full reload.
    e.banks.S[script::kWindowMode] = script::kWindowModeUnset;
    setWindowMode(e, kWindowNormal);
}

void showNamePlate(Engine& e, const std::string& name, uint32_t colour) {
    MessageWindowState& w = e.messageWindow;
    // An empty name only hides the plate; the stored speaker stays, unlike in clearSpeakerName.
    if (name.empty()) {
        w.namePlate = kNamePlateNone;
        return;
    }
    const engine::NamePlateLayout& p = e.settings.namePlate;
    kit::ImageTable& images = e.kit.images;
    WindowPicture& plate = w.nameImage;
    if (plate.image < 0 || plate.width != p.nameWidth || plate.height != p.nameHeight) {
        releaseWindowPart(e, plate);
        plate.image = kit::createImage(images, p.nameWidth, p.nameHeight, true);
        plate.width = p.nameWidth;
        plate.height = p.nameHeight;
    }
    // The image is reused while its size fits, so the previous name has to be wiped.
    kit::fillImage(images, plate.image, 0);
    int32_t pitch = e.banks.S[script::kCharacterPitch];
    int64_t x = 0;
    // size() counts bytes and a two-byte character is one pitch wide, so a quarter of bytes times
    // pitch is half the name's width. The start then moves half a pitch further left: plate 200,
    // pitch 24 and 6 bytes give 100 - 36 - 12 = 52.
    if (e.settings.centredNames) x = int64_t(plate.width) / 2 - int64_t(name.size()) * pitch / 4 - pitch / 2;
    if (kit::Image* image = kit::imageAt(images, plate.image))
        drawString(e.glyphAtlas, name, pitch, 0xFF000000u | colour, int32_t(std::clamp<int64_t>(x, -65536, 65536)), 0,
                   *image);
    w.namePlate = kNamePlateShown;
    w.speaker = name;
    w.speakerColour = colour;
    kit::kitDeleteDrawable(e.kit, plate.drawable);
    plate.drawable = kit::kitMakeDrawable(e.kit, plate.image);
}

void restoreNamePlate(Engine& e, const std::string& name, uint32_t colour, int32_t plateState) {
    if (name.empty()) {
        clearSpeakerName(e);
        return;
    }
    showNamePlate(e, name, colour);
    // showNamePlate has just set the shown state, so the saved one is applied after it; other
    // values leave the plate shown.
    if (plateState == kNamePlateShown || plateState == kNamePlateUntilText) e.messageWindow.namePlate = plateState;
}

void forgetFaceName(Engine& e) { e.messageWindow.faceName.clear(); }

void clearSpeakerName(Engine& e) {
    e.messageWindow.namePlate = kNamePlateNone;
    e.messageWindow.speaker.clear();
}

void setFace(Engine& e, const std::string& name, int32_t transition) {
    MessageWindowState& w = e.messageWindow;
    std::string n = data::upperCase(name);
    w.faceName = n;
    // The old pictures go before the new name is tried, so a failed load ends with no face rather
    // than the previous one.
    deleteFacePictures(e);
    if (n.empty()) {
        hideFace(e);
        return;
    }
    bool placed = n[0] == '#' ? placeCompositeFace(e, n) : placePlainFace(e, n);
    if (!placed) {
        hideFace(e);
        return;
    }
    // The first picture alone sets the width. Later characters start this far to the right, and
    // narrowText must follow to shorten the line to match.
    if (e.settings.faceNarrowsText) w.faceWidth = w.face[0].width;
    narrowText(e);
    w.faceShown = true;
    if (transition > 0) graphics::startTransition(e, transition);
}

void removeFacePicture(Engine& e) { setFace(e, std::string(), -1); }

// Makes new drawables from the images still held. The old handles are overwritten without being
// deleted, so the caller must be done with those drawables beforehand.
void remakeWindowDrawables(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    kit::Kit& kit = e.kit;
    auto remake = [&](WindowPicture& p) { p.drawable = p.image >= 0 ? kit::kitMakeDrawable(kit, p.image) : -1; };
    for (WindowPicture* p : {&w.window, &w.overlay, &w.faceOverlay, &w.namePlateFrame, &w.clickIcon, &w.nameImage})
        remake(*p);
    for (WindowPicture& p : w.face) remake(p);
    w.kanaDrawables.fill(-1);   // made again when a kana is next shown
    for (int32_t i = 0; i < w.glyphCount; ++i) {
        Glyph& g = w.glyphs[i];
        g.drawable = g.kana ? -1 : kit::kitMakeDrawable(kit, g.image);   // kana share their pictures
    }
    QuickButtonState& q = e.quickButtons;
    for (QuickButton& b : q.buttons)
        for (WindowPicture& p : b.pictures) remake(p);
    for (WindowPicture* p : {&q.hoverMark, &q.hoverMark2, &q.frameTiles, &q.choiceFrame, &q.choiceFrame2}) remake(*p);
    for (WindowPicture& p : q.backlogParts) remake(p);
}

}  // namespace text
