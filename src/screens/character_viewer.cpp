/*
 * Runs a viewer in which the user picks a character, body, face and background and sees the result
 * at once. Opening reads the layout, loads the pictures and shows the first choice; after that
 * characterViewerHit turns a pointer position into a code and characterViewerClick acts on that
 * code. A click changes the choices, showCharacter and showBackground pass them to the graphics
 * layer and write the captions, and remakeRows then renews the drawables of the caption pictures.
 * The layout selects one of three modes: a single sprite, a tall sprite that scrolls, or three
 * positions side by side. State lives in e.characterViewer, while the hide flag and hover code
 * come from e.viewer.
 */
#include "screens/character_viewer.h"

#include <algorithm>

#include "data/picture_loader.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/frame_composition.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "kit/render.h"
#include "screens/gallery_parts.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/glyph_draw.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kScrollZone = 100;      // the top and bottom bands of scroll mode
constexpr int32_t kDragThreshold = 5;     // pixels the pointer moves before a press drags
constexpr int32_t kWheelScroll = 100;
constexpr int32_t kFadeStep = 20;
constexpr int32_t kFadeFull = 100;
constexpr int32_t kNoTransition = -1;
constexpr int32_t kClosingTransition = 1;
constexpr int32_t kSpriteMembers = 7;     // body and six parts, as the sprite sets hold them

// characterViewerHit returns these codes and characterViewerClick switches on them. Four rows with
// two arrows each use 120 to 127, so a fifth row would run into the position buttons at 128.
enum CharacterCode : int32_t {
    kCodeCharacterLeft = 120,   // 120 + 2k / 121 + 2k: row k's left and right arrows
    kCodeAxisFirst = 128,       // 128-130: position buttons 1-3
    kCodeTextWindow = 131,
    kCodeScrollTop = 132,
    kCodeScrollBottom = 135,
    kCodeScrollMiddle = 136,
};
// The values index the fixed list and the row pictures, and they enter into the arrow codes and
// the y position, so their order is also the order on screen.
enum Row : int32_t { kRowCharacter = 0, kRowBody = 1, kRowFace = 2, kRowBackground = 3 };

CharacterViewerState& state(Engine& e) { return e.characterViewer; }

void report(Engine& e, const std::string& text) { engine::reportScriptError(e, engine::kErrorKindPlain, text); }

int32_t pitch(const Engine& e) { return textPitch(e); }

// Slot 0 of positions serves the modes with one sprite, and slots 1 to 3 serve the axis mode. The
// selection therefore counts from 1.
int32_t selectedPosition(const CharacterViewerState& s) { return s.layout.axis ? s.axisSelection : 0; }

bool rowFixed(const CharacterViewerLayout& l, int32_t row) { return l.fixed[size_t(row)] != 0; }

// An index out of range gives null, which covers both an empty list and the -1 that opening stores
// when there are no characters.
const ViewerCharacter* characterAt(const CharacterViewerState& s, int32_t index) {
    if (index < 0 || index >= int32_t(s.layout.characters.size())) return nullptr;
    return &s.layout.characters[size_t(index)];
}

// A row's index: the position's own, or the fixed one.
int32_t indexFor(const CharacterViewerLayout& l, int32_t row, int32_t own) {
    // Fixed values count from 1 so that 0 can mean a free row: a stored 3 always gives index 2,
    // whatever the position holds.
    return l.fixed[size_t(row)] != 0 ? l.fixed[size_t(row)] - 1 : own;
}

std::string spriteName(const CharacterViewerState& s, int32_t p) {
    const CharacterChoice& c = s.positions[size_t(p)];
    const ViewerCharacter* ch = characterAt(s, indexFor(s.layout, kRowCharacter, c.character));
    if (!ch) return {};
    return characterSpriteName(*ch, indexFor(s.layout, kRowBody, c.body), indexFor(s.layout, kRowFace, c.face));
}

// A missing character is treated like the two captions that stand for no sprite, so callers need
// no null check of their own.
bool nobody(const ViewerCharacter* c) { return !c || c->caption == kNobody || c->caption == kUnknown; }

bool inSpriteSet(Engine& e, const std::string& name) {
    std::vector<graphics::SetMember> members;
    return !name.empty() && graphics::findSetEntry(e.sets.spriteSets, name, kSpriteMembers, members);
}

// ---- Pictures

std::vector<text::WindowPicture*> allPictures(CharacterViewerState& s) {
    // Closing releases the pictures in this list and remaking renews them. A picture added to the
    // state but not here would keep its image after closing and a stale handle after a remake.
    CharacterViewerPictures& p = s.pictures;
    std::vector<text::WindowPicture*> all{&p.left,    &p.leftOn,    &p.item,   &p.itemOn,        &p.right,  &p.rightOn,
                                          &p.hide,    &p.hideOn,    &p.back,   &p.backOn,        &p.panel,  &p.textOff,
                                          &p.textOn,  &p.textHover, &p.window, &p.windowOverlay, &p.help,   &p.helpOn,
                                          &p.dark,    &s.nameImage};
    for (int32_t k = 0; k < kAxisPositions; ++k) {
        all.push_back(&p.axis[size_t(k)]);
        all.push_back(&p.axisOn[size_t(k)]);
    }
    for (text::WindowPicture& r : s.rows) all.push_back(&r);
    return all;
}

void loadPictures(Engine& e) {
    CharacterViewerState& s = state(e);
    CharacterViewerPictures& p = s.pictures;
    text::loadWindowPart(e, "charview_left", p.left);
    text::loadWindowPart(e, "charview_left_on", p.leftOn);
    text::loadWindowPart(e, "charview_item", p.item);
    text::loadWindowPart(e, "charview_item_on", p.itemOn);
    text::loadWindowPart(e, "charview_right", p.right);
    text::loadWindowPart(e, "charview_right_on", p.rightOn);
    text::loadWindowPart(e, "charview_hide", p.hide);
    text::loadWindowPart(e, "charview_hide_on", p.hideOn);
    text::loadWindowPart(e, "charview_back", p.back);
    text::loadWindowPart(e, "charview_back_on", p.backOn);
    // The larger panel is used only in scroll mode and only when the archives hold it.
    bool bigPanel = s.layout.scroll && data::pictureExists(e.archives, "bigcv_panel", {}) != 0;
    text::loadWindowPart(e, bigPanel ? "bigcv_panel" : "charview_panel", p.panel);
    // The centre button stands for the whole group: if its picture is absent, none of the three
    // buttons is loaded. The text button decides in the same way for the message window's pictures
    // below.
    if (data::pictureExists(e.archives, "charview_ax_c", {}) != 0) {
        const char* names[kAxisPositions] = {"charview_ax_l", "charview_ax_c", "charview_ax_r"};
        for (int32_t k = 0; k < kAxisPositions; ++k) {
            text::loadWindowPart(e, names[k], p.axis[size_t(k)]);
            text::loadWindowPart(e, std::string(names[k]) + "_on", p.axisOn[size_t(k)]);
        }
    }
    if (data::pictureExists(e.archives, "charview_text", {}) != 0) {
        text::loadWindowPart(e, "charview_text", p.textOff);
        text::loadWindowPart(e, "charview_text_on", p.textOn);
        text::loadWindowPart(e, "charview_text_onm", p.textHover);
        text::loadWindowPart(e, "charview_TW", p.window);
        text::loadWindowPart(e, "charview_TW2", p.windowOverlay);
    }
    text::loadWindowPart(e, "charview_help", p.help);
    text::loadWindowPart(e, "charview_help_on", p.helpOn);
}

// A blank CPU-side picture (with its drawable) of a size.
void makeBlank(Engine& e, text::WindowPicture& p, int32_t w, int32_t h) {
    // The old picture is released before the size check, so a size of 0 or less leaves the slot
    // without an image.
    text::releaseWindowPart(e, p);
    if (w <= 0 || h <= 0) return;
    p.image = kit::createImage(e.kit.images, w, h, true);
    p.width = w;
    p.height = h;
    p.drawable = kit::kitMakeDrawable(e.kit, p.image);
}

// Called after an image's pixels have changed, so that the drawable is built from the new content.
void remake(Engine& e, text::WindowPicture& p) {
    kit::kitDeleteDrawable(e.kit, p.drawable);
    p.drawable = p.image >= 0 ? kit::kitMakeDrawable(e.kit, p.image) : -1;
}

void makeWorkPictures(Engine& e) {
    CharacterViewerState& s = state(e);
    const CharacterViewerLayout& l = s.layout;
    if (l.dark) {
        makeBlank(e, s.pictures.dark, e.settings.screenWidth, e.settings.screenHeight);
        const auto& c = l.darkColour;
        kit::fillImage(e.kit.images, s.pictures.dark.image, kit::bgra(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])));
        // makeBlank already made a drawable from the blank image, so it has to be made again after
        // the fill.
        remake(e, s.pictures.dark);
    }
    int32_t nameWidth = e.banks.S[script::kTextAreaWidth];
    // Without a name image in the message window to copy the height from, the text pitch plus 4
    // pixels is used.
    int32_t nameHeight = e.messageWindow.nameImage.height > 0 ? e.messageWindow.nameImage.height : pitch(e) + 4;
    makeBlank(e, s.nameImage, nameWidth > 0 ? nameWidth : e.settings.screenWidth, nameHeight);
    // The caption pictures take the size of the item picture, so loadPictures has to run first.
    for (text::WindowPicture& r : s.rows) makeBlank(e, r, s.pictures.item.width, s.pictures.item.height);
}

// ---- Rows

// Draws a caption centred into its row picture.
void writeRow(Engine& e, int32_t row, const std::string& caption) {
    text::WindowPicture& r = state(e).rows[size_t(row)];
    kit::Image* image = kit::imageAt(e.kit.images, r.image);
    if (!image) return;
    // Clearing comes before the check for an empty caption, so writing an empty caption is how a
    // row is blanked. The change is not shown until remakeRows has run.
    std::fill(image->pixels.begin(), image->pixels.end(), 0u);
    if (caption.empty()) return;
    // The width is counted in bytes at half a pitch each, so a two-byte character takes a full
    // pitch. In a row 200 wide with pitch 24, a caption of 8 bytes is 96 wide and starts at x =
    // 52.
    int32_t x = (r.width - int32_t(caption.size()) * pitch(e) / 2) / 2;
    text::drawStringInTextColour(e, caption, pitch(e), x, 0, *image);
}

void remakeRows(Engine& e) {
    for (text::WindowPicture& r : state(e).rows) remake(e, r);
}

void writeCharacterRows(Engine& e) {
    CharacterViewerState& s = state(e);
    // All three rows are blanked first, because each return or failed range check below leaves its
    // row untouched.
    for (int32_t row = kRowCharacter; row <= kRowFace; ++row) writeRow(e, row, {});
    const CharacterChoice& c = s.positions[size_t(selectedPosition(s))];
    const ViewerCharacter* ch = characterAt(s, indexFor(s.layout, kRowCharacter, c.character));
    if (!ch) return;
    writeRow(e, kRowCharacter, ch->caption);
    // For an entry without a sprite only the caption is shown, and the body and face rows stay
    // blank.
    if (nobody(ch)) return;
    int32_t body = indexFor(s.layout, kRowBody, c.body), face = indexFor(s.layout, kRowFace, c.face);
    if (body >= 0 && body < int32_t(ch->bodies.size())) writeRow(e, kRowBody, ch->bodies[size_t(body)].caption);
    if (face >= 0 && face < int32_t(ch->faces.size())) writeRow(e, kRowFace, ch->faces[size_t(face)].caption);
}

// ---- Showing

// Sets the sprites of the current choices; false (nothing changed) when a
// sprite name cannot be shown.
bool showCharacter(Engine& e) {
    CharacterViewerState& s = state(e);
    std::vector<std::string> names;
    if (s.layout.axis) {
        for (int32_t p = 1; p <= kAxisPositions; ++p) {
            const ViewerCharacter* ch = characterAt(s, indexFor(s.layout, kRowCharacter, s.positions[size_t(p)].character));
            // An empty name still goes into the list: drawSprites finds position p at sprite p -
            // 1, so leaving one out would shift the others.
            std::string name = nobody(ch) ? std::string() : spriteName(s, p);
            // Returning before setSpriteState is what leaves the sprites and captions as they
            // were. One unusable name among the three rejects the whole set.
            if (!name.empty() && !inSpriteSet(e, name)) return false;
            names.push_back(name);
        }
    } else {
        std::string name = spriteName(s, 0);
        // A name starting with "#" is looked up in the sprite sets, any other among the pictures.
        // An empty name takes the second path.
        bool usable = name.size() > 0 && name[0] == '#' ? inSpriteSet(e, name)
                                                        : data::pictureExists(e.archives, name, {}) != 0;
        if (!usable) return false;
        names.push_back(name);
    }
    graphics::setSpriteState(e, int32_t(names.size()), names, 0, kNoTransition);
    // The height is read after the sprites are set, since the scroll limits must fit the new
    // sprite.
    s.spriteHeight = e.layers.sprites[0].height;
    writeCharacterRows(e);
    return true;
}

void showBackground(Engine& e) {
    CharacterViewerState& s = state(e);
    const auto& list = s.layout.backgrounds;
    int32_t index = indexFor(s.layout, kRowBackground, s.background);
    if (rowFixed(s.layout, kRowBackground)) index = 0;   // a fixed background row keeps the first
    writeRow(e, kRowBackground, {});
    // With an empty list the row stays blank and the current background is kept.
    if (index < 0 || index >= int32_t(list.size())) return;
    writeRow(e, kRowBackground, list[size_t(index)].caption);
    graphics::setBackground(e, list[size_t(index)].name, kNoTransition);
}

// After the character or a variant moved: show, and when that fails put the
// position's body and face back to the first and show once more.
void showOrReset(Engine& e, CharacterChoice& c) {
    if (showCharacter(e)) return;
    // The chosen body and face may not exist for the character just selected, while the first of
    // each is the likeliest to. If that fails too, the former sprites stay on screen.
    c.body = c.face = 0;
    showCharacter(e);
}

// Steps a body or face until a sprite shows, at most count times.
void stepVariant(Engine& e, CharacterChoice& c, int32_t CharacterChoice::*index, int32_t step, int32_t count) {
    for (int32_t tries = 0; tries < std::max(count, 1); ++tries) {
        c.*index = wrapStep(c.*index, step, count);
        if (showCharacter(e)) return;
    }
    c.body = c.face = 0;
    showCharacter(e);
}

int32_t countOf(const CharacterViewerState& s, const CharacterChoice& c, int32_t row) {
    const ViewerCharacter* ch = characterAt(s, indexFor(s.layout, kRowCharacter, c.character));
    if (!ch) return 0;
    return int32_t(row == kRowBody ? ch->bodies.size() : ch->faces.size());
}

void reportProblems(Engine& e, const std::vector<ViewerProblem>& problems) {
    for (const ViewerProblem& p : problems)
        report(e, "_view line " + std::to_string(p.line) + ": " + p.text);
}

bool inside(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t w, int32_t h) {
    return x >= x1 && x < x1 + w && y >= y1 && y < y1 + h;
}

int32_t screenHeight(const Engine& e) { return e.settings.screenHeight; }

// The offset at which the sprite's lower edge meets the screen's: a sprite 1600 high on a screen
// of 720 gives -880. A sprite shorter than the screen gives 0, so it cannot scroll.
int32_t lowestOffset(const Engine& e) { return std::min(0, screenHeight(e) - e.characterViewer.spriteHeight); }

// ---- Drawing

void drawPicture(Engine& e, const text::WindowPicture& p, int64_t x, int64_t y) {
    if (p.drawable < 0) return;
    kit::kitDrawPicture(e.kit, int32_t(e.screenMode.gameAreaOffsetX + x), int32_t(e.screenMode.gameAreaOffsetY + y),
                        p.drawable, true);
}

void drawSprites(Engine& e) {
    CharacterViewerState& s = state(e);
    const auto& sprites = e.layers.sprites;
    if (s.layout.scroll) {
        // The shift is the difference from the sprite's own y, so its top edge ends up at
        // scrollOffset wherever the sprite was placed.
        graphics::drawSetPositionShifted(e, 0, 0, s.scrollOffset - sprites[0].y);
        return;
    }
    if (!s.layout.axis) {
        graphics::drawSetPositionShifted(e, 0, 0, 0);
        return;
    }
    // Drawing order for each selection. The selected position comes last and so lies over the
    // other two: selection 2 draws 1, 3, 2.
    static constexpr int32_t kOrder[kAxisPositions][kAxisPositions] = {{3, 2, 1}, {1, 3, 2}, {1, 2, 3}};
    int32_t selection = std::clamp(s.axisSelection, 1, kAxisPositions);
    int32_t w = e.settings.screenWidth;
    for (int32_t i = 0; i < kAxisPositions; ++i) {
        int32_t p = kOrder[selection - 1][i];
        // The dark picture goes in just before the selected sprite and so dims only the background
        // and the other two. It fades out as the controls are hidden: hideFade 0 gives 255, and
        // 100 gives 0.
        if (i == kAxisPositions - 1 && s.pictures.dark.drawable >= 0) {
            kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, (kFadeFull - s.hideFade) * 255 / kFadeFull);
            drawPicture(e, s.pictures.dark, 0, 0);
            kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
        }
        const ViewerCharacter* ch = characterAt(s, indexFor(s.layout, kRowCharacter, s.positions[size_t(p)].character));
        if (nobody(ch)) continue;
        int32_t x = sprites[size_t(p - 1)].x;
        // axisPulledX gives a target x and the drawing call wants a shift, hence the subtraction.
        // The target depends on hideFade, so the sprites move while the controls fade.
        graphics::drawSetPositionShifted(e, p - 1, axisPulledX(x, w, s.hideFade) - x, 0);
    }
}

void drawMessageWindow(Engine& e) {
    CharacterViewerState& s = state(e);
    runMessageFeature(e, false);
    const auto& S = e.banks.S;
    // The window, name plate and overlay follow this opacity, while the text and the name are
    // drawn at 255 and stay readable over a faint window. The blend mode is therefore switched
    // back and forth, and the overlay is drawn last, over the text.
    int32_t windowOpacity = std::clamp(e.banks.G[script::kWindowOpacity], 0, 255);
    int64_t wx = S[script::kWindowX], wy = S[script::kWindowY];
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, windowOpacity);
    drawPicture(e, s.pictures.window, wx, wy);
    text::drawWindowGlyphs(e, 255);
    const auto& plate = e.settings.namePlate;
    if (!e.settings.nameInsideText) {
        int64_t px = wx + S[script::kNamePlateX], py = wy + S[script::kNamePlateY];
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, windowOpacity);
        drawPicture(e, e.messageWindow.namePlateFrame, px, py);
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
        drawPicture(e, s.nameImage, px + plate.nameTextX, py + plate.nameTextY);
    } else {
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
        drawPicture(e, s.nameImage, wx + plate.nameTextX, wy + plate.nameTextY);
    }
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, windowOpacity);
    drawPicture(e, s.pictures.windowOverlay, wx, wy);
}

void drawRows(Engine& e, int32_t hovered) {
    CharacterViewerState& s = state(e);
    const CharacterViewerLayout& l = s.layout;
    const CharacterViewerPictures& p = s.pictures;
    const CharacterChoice& c = s.positions[size_t(selectedPosition(s))];
    for (int32_t k = 0; k < kViewerRows; ++k) {
        if (rowFixed(l, k)) continue;
        int32_t y = l.rowTop + k * l.rowPitch;
        drawPicture(e, p.item, l.itemX, y);
        drawPicture(e, s.rows[size_t(k)], l.itemX, y + l.textOffset);
        // The character and background rows always have arrows. A body or face row has them only
        // when there is more than one entry to step through.
        bool arrows = k == kRowCharacter || k == kRowBackground || countOf(s, c, k) > 1;
        if (!arrows) continue;
        drawPicture(e, hovered == kCodeCharacterLeft + 2 * k && p.leftOn.drawable >= 0 ? p.leftOn : p.left, l.leftX, y);
        drawPicture(e, hovered == kCodeCharacterLeft + 2 * k + 1 && p.rightOn.drawable >= 0 ? p.rightOn : p.right,
                    l.rightX, y);
    }
}

void drawButton(Engine& e, int32_t button, const text::WindowPicture& normal, const text::WindowPicture& lit,
                int32_t hovered) {
    const ViewerRect& r = e.viewer.definition.buttons[size_t(button)];
    if (!r.present()) return;
    // The lit picture is used only if it was loaded, so a set without one still shows a button
    // under the pointer.
    bool on = hovered == kHoverCodeButtons + button && lit.drawable >= 0;
    drawPicture(e, on ? lit : normal, r.x1, r.y1);
}

void drawControls(Engine& e) {
    CharacterViewerState& s = state(e);
    const CharacterViewerLayout& l = s.layout;
    const CharacterViewerPictures& p = s.pictures;
    int32_t hovered = e.viewer.viewerHoverCode;
    // One alpha value fades all the controls together: at hideFade 40 it is 60 * 255 / 100 = 153.
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, (kFadeFull - s.hideFade) * 255 / kFadeFull);
    drawPicture(e, p.panel, l.panelX, l.panelY);
    drawRows(e, hovered);
    drawButton(e, kButtonHide, p.hide, p.hideOn, hovered);
    drawButton(e, kButtonExit, p.back, p.backOn, hovered);
    drawButton(e, kButtonHelp, p.help, p.helpOn, hovered);
    if (!l.scroll && l.axis)
        for (int32_t k = 0; k < kAxisPositions; ++k) {
            // The selected position stays lit even when the pointer is elsewhere.
            bool on = hovered == kCodeAxisFirst + k || s.axisSelection == k + 1;
            drawPicture(e, on ? p.axisOn[size_t(k)] : p.axis[size_t(k)], l.axisX[size_t(k)], l.axisY);
        }
    if (l.textWindow.present()) {
        // Hovering takes precedence, so the on or off state cannot be seen while the pointer is
        // over the button.
        const text::WindowPicture& t = hovered == kCodeTextWindow ? p.textHover : s.messageOn ? p.textOn : p.textOff;
        drawPicture(e, t, l.textWindow.x1, l.textWindow.y1);
    }
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
}

}  // namespace

void openCharacterViewer(Engine& e) {
    CharacterViewerState& s = state(e);
    // An open viewer gives back its pictures and sprites before its state is filled again. When
    // none is open this returns at once.
    closeCharacterViewer(e);
    std::vector<ViewerProblem> problems;
    // The callback tells the reader whether an E flag is set. A flag number outside the bank
    // counts as not set.
    s.layout = readCharacterViewer(e.viewer.definition, [&e](int32_t flag) {
        return flag >= 0 && flag < int32_t(e.banks.E.size()) && e.banks.E[size_t(flag)] != 0;
    }, problems);
    reportProblems(e, problems);
    // The order matters: loading looks at the layout's scroll setting, and the work pictures need
    // the size of the loaded item picture.
    loadPictures(e);
    makeWorkPictures(e);
    for (CharacterChoice& c : s.positions) c = CharacterChoice{};
    // Axis mode: positions 1 and 3 hold "なし" (the last entry), position 2 the first character.
    if (s.layout.axis) {
        int32_t nobodyIndex = int32_t(s.layout.characters.size()) - 1;
        s.positions[1].character = s.positions[3].character = nobodyIndex;
        s.axisSelection = 2;
    } else {
        s.axisSelection = 0;
    }
    s.background = 0;
    s.hideFade = 0;
    s.scrollOffset = 0;
    s.scrollAction = kDragIdle;
    s.messageOn = false;
    s.open = true;
    // A first sprite that cannot be shown is reported, but the viewer stays open so that another
    // choice can be made.
    if (!showCharacter(e) && !s.layout.characters.empty())
        report(e, "_view: viewer " + std::to_string(e.viewer.definition.viewerNumber) + ": sprite " + spriteName(s, selectedPosition(s)) +
                      " cannot be shown");
    showBackground(e);
    s.messageLines.clear();
    s.messageStamp = 0;
    runMessageFeature(e, true);
    // Comes after showCharacter and showBackground, which have just written captions into the row
    // images.
    remakeRows(e);
}

void closeCharacterViewer(Engine& e) {
    CharacterViewerState& s = state(e);
    // The guard keeps a second close from removing sprites and changing the background when the
    // viewer is not on screen.
    if (!s.open) return;
    for (text::WindowPicture* p : allPictures(s)) text::releaseWindowPart(e, *p);
    graphics::removeSprites(e, kNoTransition);
    // The background from before the opening comes back with transition 1, while the viewer's own
    // changes pass -1.
    graphics::setBackground(e, e.viewer.backgroundAtOpening, kClosingTransition);
    s.messageLines.clear();
    text::restorePage(e, s.messageLines, 0xFFFFFFFFu);
    s.open = false;
}

bool characterViewerScrolls(const Engine& e) { return e.characterViewer.open && e.characterViewer.layout.scroll; }

int32_t characterViewerHit(const Engine& e, int32_t x, int32_t y) {
    const CharacterViewerState& s = e.characterViewer;
    if (!s.open) return 0;
    const CharacterViewerLayout& l = s.layout;
    // Hiding takes the row arrows and the text button out of the test. The position buttons and
    // scroll bands still answer.
    bool hidden = e.viewer.hideFlag;
    if (!hidden)
        for (int32_t k = 0; k < kViewerRows; ++k) {
            if (rowFixed(l, k)) continue;
            int32_t top = l.rowTop + k * l.rowPitch;
            // The height of the left arrow's picture counts for both arrows, while their width
            // comes from the layout.
            if (y < top || y >= top + s.pictures.left.height) continue;
            if (x >= l.leftX && x < l.leftX + l.arrowWidth) return kCodeCharacterLeft + 2 * k;
            if (x >= l.rightX && x < l.rightX + l.arrowWidth) return kCodeCharacterLeft + 2 * k + 1;
        }
    // The position already selected is skipped, so a click on it falls through to the tests below.
    if (l.axis)
        for (int32_t k = 0; k < kAxisPositions; ++k)
            if (k + 1 != s.axisSelection && inside(x, y, l.axisX[size_t(k)], l.axisY, l.axisWidth, l.axisHeight))
                return kCodeAxisFirst + k;
    if (!hidden && l.textWindow.contains(x, y)) return kCodeTextWindow;
    if (l.scroll) {
        // The bands come last and so catch only what no button took. On a screen 720 high, y below
        // 100 is the top, above 620 the bottom, and 100 to 620 the middle.
        if (y < kScrollZone) return kCodeScrollTop;
        if (y > screenHeight(e) - kScrollZone) return kCodeScrollBottom;
        return kCodeScrollMiddle;
    }
    return 0;
}

void characterViewerClick(Engine& e, int32_t code) {
    CharacterViewerState& s = state(e);
    if (!s.open) return;
    // A reference to the selected position, so the cases below change the stored choice itself. In
    // axis mode the other two positions keep theirs.
    CharacterChoice& c = s.positions[size_t(selectedPosition(s))];
    int32_t characters = int32_t(s.layout.characters.size());
    switch (code) {
    case kCodeCharacterLeft:
    case kCodeCharacterLeft + 1:
        c.character = wrapStep(c.character, code == kCodeCharacterLeft ? -1 : 1, characters);
        showOrReset(e, c);
        break;
    case kCodeCharacterLeft + 2:
    case kCodeCharacterLeft + 3:
        stepVariant(e, c, &CharacterChoice::body, code == kCodeCharacterLeft + 2 ? -1 : 1, countOf(s, c, kRowBody));
        break;
    case kCodeCharacterLeft + 4:
    case kCodeCharacterLeft + 5:
        stepVariant(e, c, &CharacterChoice::face, code == kCodeCharacterLeft + 4 ? -1 : 1, countOf(s, c, kRowFace));
        break;
    case kCodeCharacterLeft + 6:
    case kCodeCharacterLeft + 7:
        s.background = wrapStep(s.background, code == kCodeCharacterLeft + 6 ? -1 : 1, int32_t(s.layout.backgrounds.size()));
        showBackground(e);
        break;
    case kCodeAxisFirst:
    case kCodeAxisFirst + 1:
    case kCodeAxisFirst + 2:
        // The selection is changed first because the captions are written for the selected
        // position. The sprites are set again with the same names.
        s.axisSelection = code - kCodeAxisFirst + 1;
        showCharacter(e);
        break;
    case kCodeTextWindow: s.messageOn = !s.messageOn; break;
    case kCodeScrollTop: s.scrollOffset = 0; break;
    case kCodeScrollBottom: s.scrollOffset = lowestOffset(e); break;
    case kCodeScrollMiddle:
        // A press in the middle only arms the drag. The offset stays as it is until
        // characterViewerDrag sees enough movement.
        s.scrollAction = kDragPressed;
        s.lastHoverY = e.dispatch.mouseY;
        break;
    default: break;
    }
    // Nearly every case may have written captions, so the row drawables are renewed once here and
    // not in each case.
    remakeRows(e);
}

bool characterViewerDrag(Engine& e) {
    CharacterViewerState& s = state(e);
    // False tells the caller that no drag is under way. True is also returned while the press has
    // not moved far enough yet.
    if (!s.open || !s.layout.scroll || s.scrollAction == kDragIdle) return false;
    int32_t y = e.dispatch.mouseY;
    if (s.scrollAction == kDragPressed) {
        // A press at y = 300 starts to move at 306 or 294, so a slightly unsteady click does not
        // scroll. Once the limit is passed, the same call already updates the offset.
        if (y > s.lastHoverY + kDragThreshold || y < s.lastHoverY - kDragThreshold) s.scrollAction = kDragMoving;
        else return true;
    }
    s.scrollOffset = std::min(0, dragScrollOffset(y, screenHeight(e), s.spriteHeight));
    return true;
}

void characterViewerRelease(Engine& e) { state(e).scrollAction = kDragIdle; }

void characterViewerWheel(Engine& e, int32_t notches) {
    CharacterViewerState& s = state(e);
    if (!s.open || !s.layout.scroll || notches == 0) return;
    // The offset is 0 at the top and negative further down, so a positive turn moves towards 0.
    // One call moves 100 pixels, whatever the number of notches.
    if (notches > 0) s.scrollOffset = std::min(0, s.scrollOffset + kWheelScroll);
    else s.scrollOffset = std::max(lowestOffset(e), s.scrollOffset - kWheelScroll);
}

void drawCharacterViewer(Engine& e) {
    CharacterViewerState& s = state(e);
    if (!s.open) return;
    // Each drawn frame moves the fade by 20, so hiding or showing takes five frames. Turning back
    // halfway continues from the current value.
    s.hideFade = std::clamp(s.hideFade + (e.viewer.hideFlag ? kFadeStep : -kFadeStep), 0, kFadeFull);
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    graphics::drawSceneBackground(e);
    // Background, sprites, message window and controls are drawn in this order, each over the one
    // before.
    drawSprites(e);
    if (s.messageOn) drawMessageWindow(e);
    drawControls(e);
}

void remakeCharacterViewerDrawables(Engine& e) {
    CharacterViewerState& s = state(e);
    if (!s.open) return;
    // The kit let go of every drawable: forget the handles before making them again.
    for (text::WindowPicture* p : allPictures(s)) {
        p->drawable = -1;
        // The images were kept, so captions and pictures need not be written or loaded again. A
        // slot without an image stays at -1.
        remake(e, *p);
    }
    // The background and sprites belong to the graphics layer and are not in allPictures, so they
    // are set again from their current state, without a transition.
    graphics::setBackground(e, e.layers.background.name, kNoTransition);
    graphics::setSprites(e, kNoTransition);
}

}  // namespace screens
