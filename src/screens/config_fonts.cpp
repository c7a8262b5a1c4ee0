// The font list of the configuration screen: the installed Japanese faces in
// up to three columns of sixteen, a bold switch, paging, and "適用終了" that
// makes the chosen face the message font.
#include <algorithm>

#include "debug/small_text.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "kit/render.h"
#include "screens/config_controls.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/font_setup.h"
#include "text/glyph_atlas.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

// Runs the font list that lies over the configuration screen. openFontList collects the faces and
// places the list, and from then on hovering and clicking both ask itemAt what lies under the
// pointer. An item is either a face's index in the whole list or one of the kFontItem values.
// Choices stay in FontListState until applyFont copies them to the settings, and releaseFontList
// wipes that state. The list is painted into a picture of its own, which is made anew only when
// something visible has changed.
constexpr int32_t kRowsPerColumn = 16, kColumns = 3, kPerPage = kRowsPerColumn * kColumns;
constexpr int32_t kItemWidth = 200, kItemHeight = 20, kHeadHeight = 32;
// The head row's items: "太字", "適用終了", "←" and "→" with their places and widths.
constexpr int32_t kBoldX = 250, kApplyX = 290, kPreviousX = 356, kNextX = 374;
constexpr int32_t kBoldWidth = 32, kApplyWidth = 64, kArrowWidth = 16;
// The head row's items reach x 390: a list of one column is made this wide so they stay on it.
constexpr int32_t kMinimumWidth = kNextX + kArrowWidth + 10;
constexpr int32_t kTextInset = 4, kTextDrop = 2;
constexpr uint32_t kListColour = kit::bgra(64, 64, 64, 208);
constexpr uint32_t kFrameColour = kit::bgra(255, 255, 255);
constexpr uint32_t kHoverColour = 0xFFFFFF00, kChosenColour = 0xFF00FF00, kPlainColour = 0xFFD0D0D0;
constexpr const char* kBoldLabel = "\x91\xBE\x8E\x9A";                 // 太字
constexpr const char* kApplyLabel = "\x93\x4B\x97\x70\x8F\x49\x97\xB9";  // 適用終了
constexpr const char* kPreviousLabel = "\x81\xA9";                     // ←
constexpr const char* kNextLabel = "\x81\xA8";                         // →
constexpr int32_t kChooseSound = 1, kCloseSound = 2;

FontListState& list(Engine& e) { return e.configView.fonts; }

// Rounds up: 48 faces give 1 page and 49 give 2. An empty list still has one page, so the paging
// in fontListClick never divides by zero.
int32_t pageCount(const FontListState& f) { return std::max<int32_t>(1, (int32_t(f.faces.size()) + kPerPage - 1) / kPerPage); }
// One column would be 200 wide but is widened to 400; three columns give 600.
int32_t listWidth(const FontListState& f) { return std::max(f.columns * kItemWidth, kMinimumWidth); }
int32_t listHeight(const FontListState& f) { return f.rows * kItemHeight + kHeadHeight; }

void placeList(Engine& e) {
    FontListState& f = list(e);
    int32_t n = int32_t(f.faces.size());
    // 20 faces give 2 columns and 16 rows. An empty list keeps one column and one row, and more
    // than 48 faces stay at three columns and use pages.
    f.columns = std::clamp((n + kRowsPerColumn - 1) / kRowsPerColumn, 1, kColumns);
    f.rows = std::clamp(n, 1, kRowsPerColumn);
    // Needs columns and rows to be set already: on a screen 800 wide, two columns start at x 200.
    f.x = (e.settings.screenWidth - listWidth(f)) / 2;
    f.y = (e.settings.screenHeight - listHeight(f)) / 2;
}

bool within(int32_t x, int32_t y, int32_t left, int32_t top, int32_t w, int32_t h) {
    // The left and top edges count and the right and bottom ones do not, so items side by side
    // never share a pixel.
    return x >= left && x < left + w && y >= top && y < top + h;
}

int32_t itemAt(const FontListState& f, int32_t mx, int32_t my) {
    int32_t x = mx - f.x, y = my - f.y;
    if (!within(x, y, 0, 0, listWidth(f), listHeight(f))) return kFontItemNone;
    if (y < kHeadHeight) {
        if (within(x, y, kBoldX, 0, kBoldWidth, kHeadHeight)) return kFontItemBold;
        if (within(x, y, kApplyX, 0, kApplyWidth, kHeadHeight)) return kFontItemApply;
        // The arrows answer only when there is more than one page, just as they are drawn only
        // then.
        if (pageCount(f) > 1 && within(x, y, kPreviousX, 0, kArrowWidth, kHeadHeight)) return kFontItemPrevious;
        if (pageCount(f) > 1 && within(x, y, kNextX, 0, kArrowWidth, kHeadHeight)) return kFontItemNext;
        return kFontItemNone;
    }
    int32_t column = x / kItemWidth, row = (y - kHeadHeight) / kItemHeight;
    // A list of one column is wider than its column, so a pointer at x 200 or beyond gives column
    // 1 and hits nothing.
    if (column >= f.columns || row >= f.rows) return kFontItemNone;
    // Faces run down each column first: page 1, column 1, row 3 is index 48 + 16 + 3 = 67.
    int32_t index = f.page * kPerPage + column * kRowsPerColumn + row;
    // The last page may have empty places, which count as no item.
    return index < int32_t(f.faces.size()) ? index : kFontItemNone;
}

void label(Engine& e, kit::Image& image, const std::string& text, int32_t x, int32_t y, uint32_t colour, int32_t width) {
    debug::drawSmallText(e.smallText, text, x, y, image, colour, width);
}

uint32_t itemColour(const FontListState& f, int32_t item, bool chosen) {
    // The hover colour wins over the chosen colour, so the chosen face looks like any other while
    // the pointer is on it.
    if (f.hovered == item) return kHoverColour;
    return chosen ? kChosenColour : kPlainColour;
}

void drawListPicture(Engine& e) {
    FontListState& f = list(e);
    int32_t w = listWidth(f), h = listHeight(f);
    // Made once per opening and painted over afterwards. This works because placeList fixes the
    // size when the list opens, and paging does not change it.
    if (f.picture.image < 0) {
        f.picture.image = kit::createImage(e.kit.images, w, h, true);
        f.picture.width = w;
        f.picture.height = h;
    }
    kit::Image* image = kit::imageAt(e.kit.images, f.picture.image);
    if (!image) return;
    kit::fillBox(*image, 0, 0, w, h, kListColour);
    kit::fillBox(*image, 0, 0, w, 1, kFrameColour);
    kit::fillBox(*image, 0, h - 1, w, h, kFrameColour);
    kit::fillBox(*image, 0, 0, 1, h, kFrameColour);
    kit::fillBox(*image, w - 1, 0, w, h, kFrameColour);
    int32_t headY = (kHeadHeight - kItemHeight) / 2 + kTextDrop;
    label(e, *image, kBoldLabel, kBoldX, headY, itemColour(f, kFontItemBold, f.bold), kBoldWidth + 16);
    label(e, *image, kApplyLabel, kApplyX, headY, itemColour(f, kFontItemApply, false), kApplyWidth + 16);
    if (pageCount(f) > 1) {
        label(e, *image, kPreviousLabel, kPreviousX, headY, itemColour(f, kFontItemPrevious, false), kArrowWidth + 16);
        label(e, *image, kNextLabel, kNextX, headY, itemColour(f, kFontItemNext, false), kArrowWidth + 16);
    }
    for (int32_t i = 0; i < kPerPage; ++i) {
        int32_t index = f.page * kPerPage + i;
        if (index >= int32_t(f.faces.size())) break;
        // For i = 35 this is column 2, row 3, so the text goes to x 404, y 94.
        int32_t x = (i / kRowsPerColumn) * kItemWidth + kTextInset;
        int32_t y = kHeadHeight + (i % kRowsPerColumn) * kItemHeight + kTextDrop;
        label(e, *image, f.faces[size_t(index)], x, y, itemColour(f, index, index == f.chosen), kItemWidth);
    }
    // The old drawable is given up first; otherwise each repaint would leave one behind.
    kit::kitDeleteDrawable(e.kit, f.picture.drawable);
    f.picture.drawable = kit::kitMakeDrawable(e.kit, f.picture.image);
    // Remembers what this picture shows, for drawFontList to compare with the next state.
    f.drawnHover = f.hovered;
    f.drawnPage = f.page;
    f.drawnChosen = f.chosen;
    f.drawnBold = f.bold;
}

void closeList(Engine& e) {
    releaseFontList(e);
    // The pointer may now be over a control of the screen below, so the hover is worked out at
    // once.
    findHoveredControl(e);
}

// The chosen face and bold switch become the message font: stored, the glyphs
// drawn anew and the page's text laid out again with them.
void applyFont(Engine& e) {
    FontListState& f = list(e);
    // chosen is -1 when the font in use is not in the list; the name then stays and only the bold
    // switch takes effect.
    if (f.chosen >= 0 && f.chosen < int32_t(f.faces.size())) e.settings.fontName = f.faces[size_t(f.chosen)];
    e.settings.fontBold = f.bold ? 1 : 0;
    // Reads on from the settings stored above, so those must come first, and the page is laid out
    // only after the glyphs are rebuilt.
    text::chooseFonts(e);
    text::rebuildGlyphAtlas(e);
    text::makeKanaPictures(e.glyphAtlas, e.kit.images);
    text::restorePage(e, text::pageLines(e), uint32_t(e.banks.S[script::kTextColour]));
    // Lets the sample text go so that makeSampleText draws it again in the new font.
    text::releaseWindowPart(e, e.configView.sampleText);
}

}  // namespace

void openFontList(Engine& e) {
    FontListState& f = list(e);
    // Must come before any field is set, because it resets the whole state.
    releaseFontList(e);
    f.open = true;
    f.faces = text::japaneseFaceList(e.glyphAtlas);
    const std::string& current = e.glyphAtlas.font.faceName;
    auto found = std::find(f.faces.begin(), f.faces.end(), current);
    f.chosen = found == f.faces.end() ? -1 : int32_t(found - f.faces.begin());
    // Opens on the page with the current face: index 50 is on page 1.
    f.page = f.chosen >= 0 ? f.chosen / kPerPage : 0;
    f.bold = e.settings.fontBold != 0;
    f.boldAtOpening = f.bold;
    // itemAt below needs the position and size that this sets.
    placeList(e);
    f.hovered = itemAt(f, e.dispatch.mouseX, e.dispatch.mouseY);
}

void fontListHover(Engine& e) {
    FontListState& f = list(e);
    f.hovered = itemAt(f, e.dispatch.mouseX, e.dispatch.mouseY);
}

void fontListClick(Engine& e, int32_t buttons) {
    FontListState& f = list(e);
    // Tested first, so the right button wins when both are down.
    if (buttons & engine::kRightButton) {
        sound::playSystemSound(e, kCloseSound);
        e.settings.fontBold = f.boldAtOpening ? 1 : 0;
        closeList(e);
        return;
    }
    if (!(buttons & engine::kLeftButton)) return;
    // Looked up again from the pointer's present place instead of using the stored hover.
    int32_t item = itemAt(f, e.dispatch.mouseX, e.dispatch.mouseY);
    if (item == kFontItemNone) return;
    sound::playSystemSound(e, kChooseSound);
    int32_t pages = pageCount(f);
    switch (item) {
    case kFontItemBold: f.bold = !f.bold; break;
    // Adding pages before the remainder keeps it from going negative: from page 0 of 2 this gives
    // 1, the last page.
    case kFontItemPrevious: f.page = (f.page + pages - 1) % pages; break;
    case kFontItemNext: f.page = (f.page + 1) % pages; break;
    case kFontItemApply:
        // Must run before closeList, which wipes the chosen face and the bold switch.
        applyFont(e);
        closeList(e);
        break;
    // Any other item is a face's index; it is only marked here and takes effect with the apply
    // item.
    default: f.chosen = item; break;
    }
}

void drawFontList(Engine& e) {
    FontListState& f = list(e);
    if (!f.open) return;
    // A negative drawable covers both the first drawing and a lost picture; the other tests catch
    // a change of hover, page, face or bold.
    if (f.picture.drawable < 0 || f.drawnHover != f.hovered || f.drawnPage != f.page || f.drawnChosen != f.chosen ||
        f.drawnBold != f.bold)
        drawListPicture(e);
    if (f.picture.drawable >= 0) kit::kitDrawPicture(e.kit, f.x, f.y, f.picture.drawable, true);
}

void releaseFontList(Engine& e) {
    FontListState& f = list(e);
    // The picture is deleted before the state is reset, since the reset forgets its handles.
    kit::kitDeleteDrawable(e.kit, f.picture.drawable);
    kit::deleteImage(e.kit.images, f.picture.image);
    f = FontListState{};
}

}  // namespace screens
