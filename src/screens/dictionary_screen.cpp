// The dictionary's pictures: the composed base, the entry's picture and its
// text rendered line by line into one tall picture that the screen shows a
// 570-pixel window of.
#include "screens/dictionary_screen.h"

#include <algorithm>
#include <cstdio>

#include "data/picture_loader.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/image_helpers.h"
#include "graphics/picture_cache.h"
#include "kit/render.h"
#include "screens/dictionary.h"
#include "screens/dictionary_entries.h"
#include "screens/title_layout.h"
#include "text/glyph_draw.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kGlyphSize = 18;
// At this pitch 21 full-width characters take 378 of the 380 pixels of width.
constexpr int32_t kGlyphPitch = 18;   // pixels per full-width character
constexpr uint32_t kTextColour = 0xFFFFFFFFu;
constexpr int32_t kEntryPictureX = 176, kEntryPictureY = 40;
constexpr int32_t kTextX = 680, kTextY = 77;
constexpr int32_t kKnobX = 1079;

DictionaryState& state(Engine& e) { return e.dictionary; }

void report(Engine& e, const std::string& text) { engine::reportScriptError(e, engine::kErrorKindPlain, text); }

// Takes the lines by value because it may shorten them. The old picture, height and offset are
// cleared first, so an early return leaves an entry with no text to draw and nothing to scroll.
void makeTextPicture(Engine& e, int32_t n, std::vector<std::string> lines) {
    DictionaryState& s = state(e);
    text::releaseWindowPart(e, s.textPicture);
    s.textHeight = 0;
    s.scrollOffset = 0;
    if (int32_t(lines.size()) > kDictionaryEntryLines) {
        report(e, "mon_dic " + entryHeading(n) + ": " + std::to_string(lines.size()) + " lines; the first " +
                      std::to_string(kDictionaryEntryLines) + " are shown");
        lines.resize(size_t(kDictionaryEntryLines));
    }
    if (lines.empty()) return;
    text::WindowPicture& p = s.textPicture;
    p.width = kDictionaryTextWidth;
    p.height = int32_t(lines.size()) * kDictionaryLineHeight;
    p.image = kit::createImage(e.kit.images, p.width, p.height, true);
    kit::Image* image = kit::imageAt(e.kit.images, p.image);
    if (!image) return;
    // A blank line draws nothing but keeps its row, because y comes from the index: the third line
    // stands at y 60 whether or not the second is blank.
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty())
            text::drawSizedString(e.glyphAtlas, lines[i], kGlyphSize, kGlyphPitch, kTextColour, 0,
                                  int32_t(i) * kDictionaryLineHeight, *image);
    p.drawable = kit::kitMakeDrawable(e.kit, p.image);
    // Set last, so the height stays 0 when the image could not be made and scrollLimit then also
    // gives 0.
    s.textHeight = p.height;
}

}  // namespace

// Indexed by the kDict region numbers, so rows and constants must keep the same order. Row 0
// stands for no region: its ranges are empty, its names are null, and the loops start at 1. The
// second picture of row 1 serves as the scroll knob.
const DictionaryRegionLayout kDictionaryRegions[kDictRegions] = {
    {0, -1, 0, -1, nullptr, nullptr},
    {1086, 1097, 68, 577, "SYS_MP_BAR", "SYS_MP_CUR"},
    {101, 139, 328, 391, "SYS_MP_BACK1", "SYS_MP_BACK2"},
    {1141, 1179, 328, 391, "SYS_MP_NEXT1", "SYS_MP_NEXT2"},
    {1167, 1243, 643, 702, "SYS_MP_EXIT1", "SYS_MP_EXIT2"},
    {1079, 1104, 607, 632, "SYS_MP_UP1", "SYS_MP_UP2"},
    {1079, 1104, 639, 664, "SYS_MP_DOWN1", "SYS_MP_DOWN2"},
};

// The rectangles don't overlap, so the order of the test doesn't matter. Edges belong to the
// region: x 1097 is still on the bar, 1098 is not.
int32_t dictionaryRegionAt(int32_t x, int32_t y) {
    for (int32_t r = 1; r < kDictRegions; ++r) {
        const DictionaryRegionLayout& l = kDictionaryRegions[r];
        if (x >= l.x1 && x <= l.x2 && y >= l.y1 && y <= l.y2) return r;
    }
    return kDictNothing;
}

// The normal pictures are drawn into the base once, so a frame needs just the base and, over it,
// the one hovered picture.
void loadDictionaryPictures(Engine& e) {
    DictionaryState& s = state(e);
    kit::ImageTable& images = e.kit.images;
    text::releaseWindowPart(e, s.base);
    s.base.image = data::loadPicture(e.archives, images, "sys_mp_base");
    if (s.base.image < 0) {
        graphics::reportMissingPicture(e, "sys_mp_base");
        // A black picture of the layout's size takes the place of the missing base, so the buttons
        // still have something to be drawn into.
        s.base.image = kit::createImage(images, kTitleLayoutWidth, kTitleLayoutHeight, true);
        kit::fillImage(images, s.base.image, kit::bgra(0, 0, 0));
    }
    kit::imageSize(images, s.base.image, s.base.width, s.base.height);
    for (int32_t r = 1; r < kDictRegions; ++r) {
        const DictionaryRegionLayout& l = kDictionaryRegions[r];
        int32_t picture = data::loadPicture(e.archives, images, l.picture);
        if (picture < 0) graphics::reportMissingPicture(e, l.picture);
        graphics::alphaComposite(images, s.base.image, l.x1, l.y1, picture);
        // The base now holds its pixels, so the separate image is no longer needed.
        kit::deleteImage(images, picture);
        loadLayoutPicture(e, l.hoveredPicture, s.hovered[size_t(r)]);
    }
    // Comes after the loop so that the drawable is made from the finished base, buttons included.
    remakeDrawable(e, s.base);
}

// The text height and offset go with the text picture, so no scroll range outlives it. The kept
// lines are left for closeDictionary to clear.
void releaseDictionaryPictures(Engine& e) {
    DictionaryState& s = state(e);
    for (text::WindowPicture* p : {&s.base, &s.entryPicture, &s.textPicture}) text::releaseWindowPart(e, *p);
    for (text::WindowPicture& p : s.hovered) text::releaseWindowPart(e, p);
    releaseLayoutCanvas(e, s.canvas);
    s.textHeight = 0;
    s.scrollOffset = 0;
}

void showDictionaryEntry(Engine& e, int32_t n) {
    std::vector<std::string> lines;
    // Returning here leaves the previous entry's pictures and scroll offset in place.
    if (!findEntryText(state(e).lines, n, lines)) return;
    makeTextPicture(e, n, std::move(lines));
    char name[16];
    // Entry 7 loads "mondic007", with the same three-digit form as its heading.
    std::snprintf(name, sizeof name, "mondic%03d", n);
    loadLayoutPicture(e, name, state(e).entryPicture);
}

// Later pictures cover earlier ones, so the base goes first and the knob and hovered button last.
// The drawing has to stay between beginLayoutDraw and endLayoutDraw, which share the canvas.
void drawDictionary(Engine& e) {
    DictionaryState& s = state(e);
    LayoutOrigin origin = beginLayoutDraw(e, s.canvas);
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    drawLayoutPicture(e, origin, 0, 0, s.base);
    drawLayoutPicture(e, origin, kEntryPictureX, kEntryPictureY, s.entryPicture);
    // Copies the window starting at scrollOffset. The height is cut to what remains: a 300-pixel
    // text draws 300 rows, while one of 900 at its last offset of 330 draws exactly 570.
    if (s.textPicture.drawable >= 0)
        kit::kitDrawPart(e.kit, origin.x + kTextX, origin.y + kTextY, 0, s.scrollOffset, kDictionaryTextWidth,
                         std::min(kDictionaryWindowHeight, s.textHeight - s.scrollOffset), s.textPicture.drawable, true);
    // A text that fits shows no knob.
    if (scrollLimit(s.textHeight) > 0)
        drawLayoutPicture(e, origin, kKnobX, knobY(s.scrollOffset, s.textHeight), s.hovered[kDictScrollBar]);
    // Starts after the scroll bar, whose hovered picture is the knob already drawn at its scrolled
    // place; drawing it at the region's corner would show a second one.
    if (s.dictHover >= kDictPrevious && s.dictHover < kDictRegions) {
        const DictionaryRegionLayout& l = kDictionaryRegions[s.dictHover];
        drawLayoutPicture(e, origin, l.x1, l.y1, s.hovered[size_t(s.dictHover)]);
    }
    endLayoutDraw(e, s.canvas);
}

// Works on the pictures already held in the state, so the entry's text is not rendered again and
// its scroll offset survives.
void remakeDictionaryDrawables(Engine& e) {
    DictionaryState& s = state(e);
    s.canvas.drawable = -1;   // made again at the next frame
    for (text::WindowPicture* p : {&s.base, &s.entryPicture, &s.textPicture}) remakeDrawable(e, *p);
    for (text::WindowPicture& p : s.hovered) remakeDrawable(e, p);
}

}  // namespace screens
