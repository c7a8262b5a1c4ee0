// The viewer screen of picture galleries, scene replays, display-only pages and
// the music room: pages of items drawn from three page pictures (base,
// selected, hover), the set, viewer and music buttons, opening and closing.
#include <algorithm>
#include <cstdio>

#include "data/picture_loader.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/image_helpers.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "kit/render.h"
#include "scenario/interpreter.h"
#include "screens/character_viewer.h"
#include "screens/gallery.h"
#include "screens/gallery_parts.h"
#include "screens/window_menu.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/glyph_draw.h"

namespace screens {

namespace {

// The caption picture is created at this size on opening and is then cleared and redrawn in place,
// so a longer text does not make it grow.
constexpr int32_t kCaptionWidth = 700, kCaptionHeight = 40;
constexpr int32_t kCaptionSizedTop = 4;       // a caption in its own size sits this far down
constexpr int32_t kOpeningTransition = 2;
constexpr int32_t kClosingTransition = 1;
constexpr int32_t kHoverSound = 4;
constexpr int32_t kCountCharWidth = 8;        // the per-item count text is right-aligned by this per character
constexpr int32_t kCountGlyphs = 11;          // "0"-"9" and ":"
constexpr int32_t kDigitGlyphs = 10;
constexpr int32_t kButtonFadeStep = 2;        // button highlights fade twice as fast as items
constexpr uint32_t kAllSeenColour = 0xFFFFFFFFu, kPartlySeenColour = 0xFFC0C0C0u;
constexpr const char* kCloseBackground = "S000";

ViewerState& viewer(Engine& e) { return e.viewer; }

ViewerDefinition& definition(Engine& e) { return e.viewer.definition; }

// Gives null when the index lies outside the sets, as in a viewer without sets. showSet stores its
// index unchecked, so code that reads a set must go through here and test the result.
const ViewerSet* currentSet(const Engine& e) {
    const ViewerState& v = e.viewer;
    if (v.currentSet < 0 || v.currentSet >= int32_t(v.definition.sets.size())) return nullptr;
    return &v.definition.sets[size_t(v.currentSet)];
}

void report(Engine& e, const std::string& text) { engine::reportScriptError(e, engine::kErrorKindPlain, text); }

// The page picture list: base, selected and hover picture names.
std::string pageList(const Engine& e) {
    const ViewerDefinition& d = e.viewer.definition;
    if (d.type == kViewerMusic) return d.pageList;
    const ViewerSet* set = currentSet(e);
    std::string own = set ? set->pageList : std::string();
    // A set's own list wins over the header's, which serves only when headerPageList is on and the
    // set names none. Otherwise an empty list stays empty, and composeSet then ends up with no
    // page pictures.
    if (d.headerPageList && own.empty()) return d.pageList;
    return own;
}

// Items are numbered from 1 and the array from 0. There is no range check, so item must be between
// 1 and kViewerItems.
ViewerPoint itemPosition(const Engine& e, int32_t item) { return e.viewer.definition.itemPositions[size_t(item - 1)]; }

int32_t itemStatus(const Engine& e, int32_t item) {
    const ViewerSet* set = currentSet(e);
    return set ? set->items[size_t(item - 1)].status : kItemNone;
}

// ---- Composing a set

// Composites a cached picture onto each of the page pictures given.
void compositeOnto(Engine& e, const std::string& name, int32_t x, int32_t y, std::initializer_list<ViewerPicture*> pages) {
    if (name.empty()) return;
    int32_t picture = graphics::loadCachedPicture(e, name);
    // The picture belongs to the cache and is not released here. Compositing changes only the
    // CPU-side pages, so their drawables have to be made again afterwards, which composeSet does
    // as its last step.
    if (picture < 0) return;
    for (ViewerPicture* p : pages)
        if (p->image >= 0) graphics::alphaComposite(e.kit.images, p->image, x, y, picture);
}

// The share of pictures seen, in percent. A viewer without pictures has seen none of them.
int32_t seenPercent(const ViewerDefinition& d) { return d.totalPictures > 0 ? d.totalSeen * 100 / d.totalPictures : 0; }

void compositePercent(Engine& e) {
    const ViewerDefinition& d = definition(e);
    char name[16];
    // The percentage picks a picture by name: 7 of 20 seen gives 35 and so "percent035". The
    // division rounds down, so 199 of 200 still gives "percent099" and 100 needs a full count.
    std::snprintf(name, sizeof name, "percent%03d", int(seenPercent(d)));
    compositeOnto(e, name, d.percentX, d.percentY, {&viewer(e).base});
}

// The per-item count "seen/pictures" (or "seen:pictures" in the digit strip).
// Only picture galleries count their pictures per item; other types show none.
void writeItemCount(Engine& e, const ViewerItem& item, ViewerPoint at) {
    ViewerState& v = viewer(e);
    const ViewerDefinition& d = v.definition;
    if (d.type != kViewerPictures || d.countType == 0) return;
    const ViewerPicture& strip = v.countStrip;
    bool glyphs = strip.image >= 0;
    std::string text = std::to_string(item.seen) + (glyphs ? ":" : "/") + std::to_string(item.pictures);
    int32_t charWidth = glyphs ? strip.width : kCountCharWidth;
    // Count type 1 starts at the item's left edge and leaves countOffsetX out. The other types end
    // at at.x + countOffsetX: with at.x 100, an offset of 90 and the text "3/12" in 8-pixel cells,
    // x is 100 + 90 - 32 = 158.
    int32_t x = d.countType == 1 ? at.x : at.x + d.countOffsetX - charWidth * int32_t(text.size());
    int32_t y = at.y + d.countOffsetY;
    if (glyphs) {
        // The strip holds its glyphs one above the other, digits first and the colon last. A strip
        // 220 high gives cells of 20, so "7" is cut at 140 and ":" at 200.
        int32_t h = strip.height / kCountGlyphs;
        for (size_t i = 0; i < text.size(); ++i) {
            int32_t glyph = text[i] == ':' ? 10 : text[i] - '0';
            graphics::alphaCompositeRect(e.kit.images, v.base.image, x + int32_t(i) * charWidth, y, strip.image, 0,
                                         glyph * h, strip.width, h);
        }
        return;
    }
    // An item that counts 0 of 0 also compares equal and gets the full colour.
    uint32_t colour = item.seen == item.pictures ? kAllSeenColour : kPartlySeenColour;
    // The text goes on the selected page as well, because a highlight cut from that page would
    // otherwise cover a count inside the item's rectangle.
    for (ViewerPicture* p : {&v.base, &v.selected}) {
        kit::Image* image = kit::imageAt(e.kit.images, p->image);
        if (!image) continue;
        if (d.countFontSize != 0) text::drawSizedString(e.glyphAtlas, text, d.countFontSize, d.countFontSize, colour, x, y, *image);
        else text::drawString(e.glyphAtlas, text, textPitch(e), colour, x, y, *image);
    }
}

void composeItems(Engine& e) {
    ViewerState& v = viewer(e);
    ViewerDefinition& d = v.definition;
    const ViewerSet* set = currentSet(e);
    if (!set) return;
    // Thumbnails go down before the plates and counts of the loop further below, which are meant
    // to lie on top of them.
    if (d.headerPageList)
        for (int32_t i = 1; i <= kViewerItems; ++i) {
            const ViewerItem& item = set->items[size_t(i - 1)];
            ViewerPoint at = itemPosition(e, i);
            // The thumbnail goes on all three pages because a highlight is a piece cut from the
            // selected or hover page at the same place. Without it, hovering would replace the
            // thumbnail with bare page.
            if (item.status > kItemUnseen && at.present()) compositeOnto(e, item.thumbnail, at.x, at.y, {&v.selected, &v.hover, &v.base});
        }
    if (d.type == kViewerMusic) {
        // hitTest accepts only items above kItemUnseen, so this status is what makes music items
        // react to the pointer. It is written through d.sets because currentSet gives a const set.
        for (ViewerItem& item : d.sets[size_t(v.currentSet)].items) item.status = kItemPartlySeen;
        return;
    }
    for (int32_t i = 1; i <= kViewerItems; ++i) {
        const ViewerItem& item = set->items[size_t(i - 1)];
        ViewerPoint at = itemPosition(e, i);
        if (!item.defined || !at.present()) continue;
        // The plate of an unseen item is needed on the base page alone: hitTest passes over such
        // items, so they are never highlighted from the other two pages.
        if (item.status == kItemUnseen) compositeOnto(e, d.plate, at.x, at.y, {&v.base});
        if (item.status == kItemPartlySeen) compositeOnto(e, d.plate2, at.x, at.y, {&v.base, &v.selected, &v.hover});
        writeItemCount(e, item, at);
    }
}

void makePageDrawables(Engine& e) {
    ViewerState& v = viewer(e);
    // Any recomposing or remaking of the page therefore ends the full-screen view first.
    leaveFullView(e);
    // The count strip is left out because it is only a source for compositing into the base image
    // and is never drawn to the screen itself.
    for (ViewerPicture* p : {&v.base, &v.selected, &v.hover, &v.percentStrip, &v.caption}) makeViewerDrawable(e, *p);
    for (ViewerPicture& p : v.trackPictures) makeViewerDrawable(e, p);
}

void composeSet(Engine& e) {
    ViewerState& v = viewer(e);
    ViewerDefinition& d = v.definition;
    if (d.type == kViewerCharacters) return;   // the character viewer composes its own screen
    std::string list = pageList(e);
    // Loading replaces the old page images, so thumbnails, plates and counts composited for the
    // previous set vanish with them. That is why the pages are loaded afresh before composeItems
    // runs.
    loadViewerPicture(e, data::field(list, 0), v.base);
    loadViewerPicture(e, data::field(list, 1), v.selected);
    // Without a hover picture, hover keeps no drawable, and highlightPicture then falls back on
    // the selected page.
    std::string hover = data::field(list, 2);
    if (hover.empty()) releaseViewerPicture(e, v.hover);
    else loadViewerPicture(e, hover, v.hover);
    // openViewer reads this back, so a viewer opened again starts on the set last shown in it.
    v.setMemory[size_t(d.viewerNumber)] = v.currentSet;
    if (d.percentPictures == "100") compositePercent(e);
    // A fading item highlight belongs to the set that was just left and would otherwise light up
    // an item of the new one. Button, set and link counters are kept, as those controls stay in
    // place.
    v.itemCounters.fill(0);
    composeItems(e);
    makePageDrawables(e);
}

// ---- Hit test and hover

int32_t hitTest(const Engine& e, int32_t x, int32_t y) {
    // Gives one code for whatever is under the pointer, 0 for nothing. Items count from 1; buttons
    // and links are their base plus a 0-based index, sets their base plus a 1-based number. Where
    // rectangles overlap, the first match in the order items, buttons, links, sets wins.
    const ViewerState& v = e.viewer;
    const ViewerDefinition& d = v.definition;
    for (int32_t i = 1; i <= kViewerItems; ++i)
        if (itemStatus(e, i) > kItemUnseen && itemRect(d, i).contains(x, y)) return i;
    // A hidden scrolling character viewer leaves its buttons to the scroll zones.
    bool buttons = !(v.hideFlag && characterViewerScrolls(e));
    for (int32_t b = 0; buttons && b < kViewerButtonSlots; ++b)
        if (d.buttons[size_t(b)].contains(x, y)) return kHoverCodeButtons + b;
    for (int32_t n = 0; n < kViewerLinks; ++n)
        if (d.links[size_t(n)].contains(x, y)) return kHoverCodeLinks + n;
    for (int32_t k = 1; k <= kViewerSets; ++k)
        if (d.setButtons[size_t(k - 1)].contains(x, y)) return kHoverCodeSets + k;
    if (d.type == kViewerCharacters) return characterViewerHit(e, x, y);
    return 0;
}

void redrawCaption(Engine& e, int32_t code) {
    ViewerState& v = viewer(e);
    const ViewerDefinition& d = v.definition;
    kit::Image* image = kit::imageAt(e.kit.images, v.caption.image);
    if (!image) return;
    // The clearing happens for any code, so moving from an item to a button or to empty space
    // removes the old caption.
    std::fill(image->pixels.begin(), image->pixels.end(), 0u);
    const ViewerSet* set = currentSet(e);
    if (set && code >= 1 && code <= kViewerItems) {
        const ViewerItem& item = set->items[size_t(code - 1)];
        // Picture galleries show their count here, for example "3 / 12", and the other types show
        // the caption from the definition.
        std::string text = d.type == kViewerPictures
                               ? std::to_string(item.seen) + " / " + std::to_string(item.pictures)
                               : item.caption;
        if (d.captionFontSize != 0)
            text::drawSizedString(e.glyphAtlas, text, d.captionFontSize, d.captionFontSize, kAllSeenColour, 0,
                                  kCaptionSizedTop, *image);
        else text::drawString(e.glyphAtlas, text, textPitch(e), kAllSeenColour, 0, 0, *image);
    }
    // The drawable is made from the image, so the new text does not reach the screen until it is
    // made again.
    makeViewerDrawable(e, v.caption);
}

// ---- Clicks

void closeAndOpen(Engine& e, int32_t number) {
    // Closing comes first because it frees the current pictures and sets the scenario mode, which
    // a successful opening then turns back into the viewer mode. If the opening fails, the viewer
    // stays closed.
    closeViewer(e);
    openViewer(e, number);
}

void showSet(Engine& e, int32_t set) {
    // The index is not checked here: codeClicked compares it with the number of sets and stepSet
    // wraps it.
    viewer(e).currentSet = set;
    composeSet(e);
}

void stepSet(Engine& e, int32_t step) {
    int32_t count = int32_t(definition(e).sets.size());
    // Without this, the remainder below would divide by zero.
    if (count == 0) return;
    // Steps wrap around at both ends. A remainder in C++ keeps the sign, hence the added count:
    // stepping back from set 0 of 3 gives (-1 + 3) % 3 = 2.
    showSet(e, ((viewer(e).currentSet + step) % count + count) % count);
}

void buttonAction(Engine& e, int32_t button) {
    const ViewerDefinition& d = definition(e);
    bool music = d.type == kViewerMusic;
    switch (button) {
    case kButtonNext:
    case kButtonPrev:
        if (music) musicButton(e, button);
        else stepSet(e, button == kButtonNext ? 1 : -1);
        break;
    case kButtonHide:
        // The flag is cleared by a later click in viewerClick.
        if (!music) viewer(e).hideFlag = true;
        break;
    case kButtonSpecial:
    case kButtonHelp: break;
    default: musicButton(e, button); break;
    }
}

void itemClicked(Engine& e, int32_t item) {
    switch (definition(e).type) {
    case kViewerPictures: openFullView(e, item); break;
    case kViewerReplay: startReplay(e, item); break;
    case kViewerMusic: playMusicItem(e, item); break;
    default: break;
    }
}

void codeClicked(Engine& e, int32_t code) {
    if (code >= 1 && code <= kViewerItems) {
        itemClicked(e, code);
        // An item click may have left the viewer, so the code is cleared only while it is still
        // open. The highlight then starts to fade, and further clicks find no target until the
        // next hover pass sets a code.
        if (e.viewer.open) viewer(e).viewerHoverCode = 0;
    } else if (code >= kHoverCodeButtons && code < kHoverCodeButtons + kViewerButtonSlots) {
        buttonAction(e, code - kHoverCodeButtons);
    } else if (code >= kHoverCodeLinks && code < kHoverCodeLinks + kViewerLinks) {
        // A link's index is the viewer number itself, so nothing is subtracted. Index 0 makes
        // openViewer reopen the viewer shown last.
        closeAndOpen(e, code - kHoverCodeLinks);
    } else if (code > kHoverCodeSets && code <= kHoverCodeSets + kViewerSets) {
        // Set codes start one past their base: kHoverCodeSets + 3 is the third set, index 2.
        int32_t set = code - kHoverCodeSets - 1;
        // The button table has room for more sets than a viewer may define, so a button without a
        // set behind it is ignored.
        if (set < int32_t(definition(e).sets.size()) && definition(e).type != kViewerCharacters) showSet(e, set);
    } else if (code >= kCharacterCodeFirst && code <= kCharacterCodeLast) {
        characterViewerClick(e, code);
    }
}

// ---- Drawing

// The highlight look: the hover picture, or the selected one.
const ViewerPicture& highlightPicture(const ViewerState& v) { return v.hover.drawable >= 0 ? v.hover : v.selected; }

// A highlight: full while its code is hovered, then fading by step a frame.
void drawHighlight(Engine& e, int32_t& counter, bool hovered, const ViewerRect& r, int32_t step, int32_t ox, int32_t oy) {
    if (hovered) counter = kHighlightFull;
    else if (counter <= 0) return;
    const ViewerPicture& from = highlightPicture(e.viewer);
    // In the first frame after the pointer leaves, the counter is still 16 and gives 256, which
    // drawViewerPiece clamps to 255; the next frame at step 1 gives 240.
    drawViewerPiece(e, from, ox, oy, r, hovered ? 255 : counter * 16);
    // The counter drops after drawing, so step 1 fades over 16 frames and step 2 over 8. With
    // fadeAtOnce the highlight is drawn once more at full strength and is then gone.
    if (!hovered) counter = definition(e).fadeAtOnce ? 0 : std::max(0, counter - step);
}

// A number in places character cells, right-aligned, from a strip of ten digit glyphs.
void drawNumber(Engine& e, int64_t value, int32_t places, int32_t x, int32_t y) {
    const ViewerPicture& strip = e.viewer.percentStrip;
    if (strip.drawable < 0) return;
    int32_t gw = strip.width, gh = strip.height / kDigitGlyphs;
    std::string digits = std::to_string(std::max<int64_t>(value, 0));
    // The count of empty cells in front: 7 in 3 places gives 2, so the digit lands in the last
    // cell. It is negative when the number is too long.
    int32_t first = places - int32_t(digits.size());
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    // Starting at cell 0 or later drops the leading digits of a number that does not fit: 1234 in
    // 3 places has first = -1, so cell 0 takes digits[1] and "234" is drawn.
    for (int32_t i = std::max(first, 0); i < places; ++i)
        kit::kitDrawPart(e.kit, x + i * gw, y, 0, (digits[size_t(i - first)] - '0') * gh, gw, gh, strip.drawable, true);
}

void drawCounts(Engine& e, int32_t ox, int32_t oy) {
    const ViewerDefinition& d = definition(e);
    // A percentX of 0 or less turns these counts off, whatever the other positions are.
    if (d.percentX <= 0 || e.viewer.percentStrip.drawable < 0) return;
    // A totalX of -1 selects the percentage in place of the two separate numbers.
    if (d.totalX == -1) {
        drawNumber(e, seenPercent(d), 3, ox + d.percentX, oy + d.percentY);
        return;
    }
    // Both numbers use the width of the total, so the seen count lines up with it: with 120
    // pictures, 7 is drawn in the last of 3 cells. More than 4 digits are cut to the last 4.
    int32_t places = int32_t(std::min<size_t>(std::to_string(std::max(d.totalPictures, 0)).size(), 4));
    drawNumber(e, d.totalSeen, places, ox + d.percentX, oy + d.percentY);
    drawNumber(e, d.totalPictures, places, ox + d.totalX, oy + d.totalY);
}

void drawHighlights(Engine& e, int32_t ox, int32_t oy) {
    ViewerState& v = viewer(e);
    const ViewerDefinition& d = v.definition;
    int32_t code = v.viewerHoverCode;
    for (int32_t i = 1; i <= kViewerItems; ++i) {
        ViewerRect r = itemRect(d, i);
        if (!r.present()) continue;
        drawHighlight(e, v.itemCounters[size_t(i - 1)], code == i, r, 1, ox, oy);
    }
    for (int32_t b = 0; b < kViewerButtonSlots; ++b)
        if (d.buttons[size_t(b)].present())
            drawHighlight(e, v.buttonCounters[size_t(b)], code == kHoverCodeButtons + b, d.buttons[size_t(b)],
                          kButtonFadeStep, ox, oy);
    for (int32_t k = 1; k <= kViewerSets; ++k) {
        const ViewerRect& r = d.setButtons[size_t(k - 1)];
        if (!r.present()) continue;
        // The button of the set being shown stays lit without hovering. Its hover highlight is
        // drawn over it.
        if (k - 1 == v.currentSet) drawViewerPiece(e, v.selected, ox, oy, r, 255);
        drawHighlight(e, v.setCounters[size_t(k - 1)], code == kHoverCodeSets + k, r, kButtonFadeStep, ox, oy);
    }
    for (int32_t n = 0; n < kViewerLinks; ++n) {
        const ViewerRect& r = d.links[size_t(n)];
        if (!r.present()) continue;
        // The link of the open viewer is marked in the same way, but from the picture used for
        // highlights.
        if (n == d.viewerNumber) drawViewerPiece(e, highlightPicture(v), ox, oy, r, 255);
        drawHighlight(e, v.linkCounters[size_t(n)], code == kHoverCodeLinks + n, r, kButtonFadeStep, ox, oy);
    }
}

void releasePagePictures(Engine& e) {
    ViewerState& v = viewer(e);
    for (ViewerPicture* p : {&v.base, &v.selected, &v.hover, &v.caption, &v.percentStrip, &v.countStrip})
        releaseViewerPicture(e, *p);
    releaseViewerPicture(e, v.full.picture);
}

void makeCaptionPicture(Engine& e) {
    ViewerPicture& c = viewer(e).caption;
    // The old picture must go first, because the handle assigned next would overwrite the only
    // record of it.
    releaseViewerPicture(e, c);
    c.image = kit::createImage(e.kit.images, kCaptionWidth, kCaptionHeight, true);
    c.width = kCaptionWidth;
    c.height = kCaptionHeight;
    makeViewerDrawable(e, c);
}

void loadDigitStrips(Engine& e) {
    ViewerState& v = viewer(e);
    const ViewerDefinition& d = v.definition;
    // The word "100" is not a picture name: it selects the ready-made percentage pictures that
    // compositePercent puts on the base page. Any other text names a strip of digits.
    if (!d.percentPictures.empty() && d.percentPictures != "100") loadViewerPicture(e, d.percentPictures, v.percentStrip);
    if (!d.countFont.empty()) loadViewerPicture(e, d.countFont, v.countStrip);
}

void reportProblems(Engine& e, const std::vector<ViewerProblem>& problems) {
    for (const ViewerProblem& p : problems)
        report(e, "_view line " + std::to_string(p.line) + ": " + p.text);
}

}  // namespace

// A message font size in the settings takes precedence; the pitch set by the script applies only
// when that size is 0 or less.
int32_t textPitch(const Engine& e) {
    return e.settings.messageFontSize > 0 ? e.settings.messageFontSize : e.banks.S[script::kCharacterPitch];
}

// VIEWER's (or SELTREE's) record is being run when it opens its screen, so the
// scenario continues after that record.
int32_t scenarioReturnPosition(const Engine& e) {
    const script::ScriptSlot& slot = e.interp.slots[script::kScenarioSlot];
    // A record counts as running when its start is the slot's position and its end lies beyond it.
    // With position and start at 120 and the end at 134, the result is 134; in other cases it is
    // the position itself.
    bool insideRecord = e.banks.S[script::kRecordStart] == slot.position && e.interp.recordEnd > slot.position;
    return insideRecord ? e.interp.recordEnd : slot.position;
}

bool loadViewerPicture(Engine& e, const std::string& name, ViewerPicture& picture) {
    // Releasing first means that a failed load leaves an empty picture and not the previous one.
    // On success only the image is set, so the caller still has to call makeViewerDrawable.
    releaseViewerPicture(e, picture);
    if (name.empty()) return false;
    // The lookup uses the name in upper case, while a missing picture is reported as the
    // definition spells it. An empty name returned earlier without a report.
    picture.image = data::loadPicture(e.archives, e.kit.images, data::upperCase(name));
    if (picture.image < 0) {
        graphics::reportMissingPicture(e, name);
        return false;
    }
    kit::imageSize(e.kit.images, picture.image, picture.width, picture.height);
    return true;
}

ViewerRect itemRect(const ViewerDefinition& d, int32_t item) {
    ViewerPoint at = d.itemPositions[size_t(item - 1)];
    if (!at.present()) return ViewerRect{};
    // The rectangle runs from the item's position by the thumbnail size: a position of 40, 60 with
    // thumbnails of 120 by 90 ends at 160, 150.
    return {at.x, at.y, at.x + d.thumbWidth, at.y + d.thumbHeight};
}

void drawViewerPiece(Engine& e, const ViewerPicture& from, int32_t ox, int32_t oy, const ViewerRect& r, int32_t opacity) {
    int32_t w = r.x2 - r.x1, h = r.y2 - r.y1;
    if (from.drawable < 0 || w <= 0 || h <= 0) return;
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, std::clamp(opacity, 0, 255));
    // The source rectangle is the same as the target one, apart from the game area's offset. The
    // selected and hover pages must therefore share the layout of the base page.
    kit::kitDrawPart(e.kit, ox + r.x1, oy + r.y1, r.x1, r.y1, w, h, from.drawable, true);
}

void makeViewerDrawable(Engine& e, ViewerPicture& picture) {
    // The old handle is deleted before it is replaced, so this can be called after any change to
    // the image. Without an image the handle becomes -1, which drawing code takes as nothing to
    // draw.
    if (picture.drawable >= 0) kit::kitDeleteDrawable(e.kit, picture.drawable);
    picture.drawable = picture.image >= 0 ? kit::kitMakeDrawable(e.kit, picture.image) : -1;
}

void releaseViewerPicture(Engine& e, ViewerPicture& picture) {
    if (picture.drawable >= 0) kit::kitDeleteDrawable(e.kit, picture.drawable);
    if (picture.image >= 0) kit::deleteImage(e.kit.images, picture.image);
    // The reset makes a second release do nothing. The image is deleted outright, so the picture
    // must own it and not hold one from the cache.
    picture = ViewerPicture{};
}

void runViewerHover(Engine& e) {
    ViewerState& v = viewer(e);
    // The order matters, as the first call that takes the pointer stops the rest. A full-screen
    // picture has no hover targets, so the last code stays as it was.
    if (characterViewerDrag(e) || followPointerWithScroll(e) || v.full.bigView != 0) return;
    int32_t code = hitTest(e, e.dispatch.mouseX, e.dispatch.mouseY);
    v.viewerHoverCode = code;
    // The code itself is updated on each pass, but the caption and the sound follow only a change,
    // so resting on an item does not repeat them. Leaving for empty space clears the caption
    // silently.
    if (code == v.reportedCode) return;
    if (v.definition.type == kViewerPictures || v.definition.type == kViewerReplay) redrawCaption(e, code);
    v.reportedCode = code;
    if (code != 0) sound::playSystemSound(e, kHoverSound);
}

void openViewer(Engine& e, int32_t number) {
    ViewerState& v = viewer(e);
    const script::ScriptSlot& slot = e.interp.slots[script::kScenarioSlot];
    // The return point and background are noted before anything on the screen changes.
    v.backgroundAtOpening = e.layers.background.name;
    v.returnScript = slot.name;
    v.returnPosition = scenarioReturnPosition(e);
    v.returnNesting = e.interp.nestingDepth;
    std::vector<std::string> lines;
    if (!viewerDefinitionLines(e, lines)) return;
    graphics::removeSprites(e, -1);
    graphics::startTransition(e, kOpeningTransition);
    int32_t n = number != 0 ? number : v.lastViewerNumber != 0 ? v.lastViewerNumber : 1;
    // The range is 1 to 255, so a request for 300 opens 255. The clamp also keeps n a valid index
    // into setMemory.
    n = std::clamp(n, 1, kViewerNumbers - 1);
    v.lastViewerNumber = n;
    std::vector<ViewerProblem> problems;
    ViewerRead read = readViewerDefinition(lines, n, v.definition, problems);
    reportProblems(e, problems);
    if (read != ViewerRead::Read) {
        report(e, "_view: viewer " + std::to_string(n) + " not found");
        return;
    }
    ViewerDefinition& d = v.definition;
    // The music room needs no set block: its items are the header's positions on one page.
    if (d.type == kViewerMusic && d.sets.empty()) d.sets.emplace_back();
    // Statuses, totals and track locks have to be settled before composeSet, which draws from the
    // item statuses and counts.
    countSeenItems(e, d);
    decideTrackLocks(e);
    v.currentSet = v.setMemory[size_t(n)];
    // The remembered set may lie beyond those the definition now has; the first one is shown then.
    if (v.currentSet >= int32_t(d.sets.size())) v.currentSet = 0;
    if (d.type != kViewerMusic && d.trackTitles.empty()) sound::playMusic(e, d.music);
    v.open = true;
    // Overwriting the view does not free its picture, so that must have been released beforehand,
    // as closeViewer does.
    v.full = FullView{};
    v.hideFlag = false;
    v.viewerHoverCode = v.reportedCode = 0;
    v.itemCounters.fill(0);
    v.buttonCounters.fill(0);
    v.setCounters.fill(0);
    v.linkCounters.fill(0);
    // The strips come before composeSet, which writes item counts from the count strip and makes
    // the percent strip's drawable.
    loadDigitStrips(e);
    loadTrackPictures(e);
    makeCaptionPicture(e);
    composeSet(e);
    v.currentTrack = 0;
    if (d.type == kViewerCharacters) openCharacterViewer(e);
    e.dispatch.gameMode = engine::kModeViewer;
    // This finds what the pointer already rests on, so a highlight and a click work before the
    // mouse has moved.
    runViewerHover(e);
}

void closeViewer(Engine& e) {
    ViewerState& v = viewer(e);
    closeCharacterViewer(e);
    kit::menuRemoveItem(e.kit.menu, kMenuEndReplay);
    // This covers the pages, strips, caption and full-screen picture; the track pictures are
    // released by their own call.
    releasePagePictures(e);
    releaseTrackPictures(e);
    v.open = false;
    v.replayFromViewer = false;
    e.banks.S[script::kSaveControl] = 2;
    setWindowMenuItems(e, kWindowMenuSaveLoadOff);
    graphics::setBackground(e, kCloseBackground, kClosingTransition);
    // Control goes back to the scenario in its title state. The return position noted by
    // openViewer is not applied here.
    e.dispatch.gameMode = engine::kModeScenario;
    e.banks.S[script::kGameState] = script::kGameStateTitle;
}

void viewerClick(Engine& e) {
    ViewerState& v = viewer(e);
    int32_t bits = e.dispatch.buttonBits;
    bool right = (bits & engine::kRightButton) != 0;
    // A hidden scrolling character viewer keeps scrolling on left clicks; a right click shows its controls.
    if (v.hideFlag && (!characterViewerScrolls(e) || right)) {
        // The click that brings the controls back is used up, so it does not also press what lies
        // under the pointer.
        v.hideFlag = false;
        return;
    }
    if (v.full.bigView != 0) {
        if (!right) {
            nextPicture(e);
            return;
        }
        leaveFullView(e);
        // The pointer may have moved during the full-screen view, when hovering was suspended, so
        // the stored code is refreshed at once.
        runViewerHover(e);
        return;
    }
    if (right) {
        // The fade belongs to leaving by right click. A link closes through closeAndOpen and does
        // not start one.
        sound::fadeMusic(e, kMusicFadeStep);
        closeViewer(e);
        return;
    }
    // The click acts on the code from the last hover pass and does no hit test of its own, so the
    // target is the one that was highlighted.
    codeClicked(e, v.viewerHoverCode);
}

// The release serves the character viewer's drag only.
void viewerRelease(Engine& e) { characterViewerRelease(e); }

void viewerHover(Engine& e) {
    if (e.viewer.open) runViewerHover(e);
}

void viewerWheel(Engine& e) {
    // The full-screen view takes the wheel first; otherwise only the character viewer uses it.
    if (e.viewer.full.bigView != 0) fullViewWheel(e, e.dispatch.wheelDelta);
    else if (e.viewer.open && e.viewer.definition.type == kViewerCharacters) characterViewerWheel(e, e.dispatch.wheelDelta);
}

// Nothing changes by itself from frame to frame on these screens.
void viewerFrame(Engine&) {}

void drawViewer(Engine& e) {
    ViewerState& v = viewer(e);
    if (!v.open) return;
    const ViewerDefinition& d = v.definition;
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    ++v.drawCounter;
    if (d.type == kViewerCharacters) {
        drawCharacterViewer(e);
        return;
    }
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    if (v.base.drawable >= 0) kit::kitDrawPicture(e.kit, ox, oy, v.base.drawable, false);
    bool counted = d.type == kViewerPictures || d.type == kViewerReplay;
    if (counted) drawCounts(e, ox, oy);
    // A captionX of 0 means the viewer shows no caption.
    if (counted && d.captionX != 0 && v.caption.drawable >= 0) {
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
        kit::kitDrawPicture(e.kit, ox + d.captionX, oy + d.captionY, v.caption.drawable, true);
    }
    // Highlights are not drawn under a full-screen picture, and since their counters drop only
    // when drawn, fading pauses meanwhile.
    if (v.full.bigView != 0) {
        drawFullView(e, ox, oy);
    } else {
        drawTrackTitle(e, ox, oy);
        drawHighlights(e, ox, oy);
        if (d.type == kViewerMusic) drawPlayingItem(e, ox, oy);
    }
    // A fading highlight leaves its own opacity in the kit's draw state, so full opacity is set
    // again for whatever is drawn next.
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
}

void remakeViewerDrawables(Engine& e) {
    ViewerState& v = viewer(e);
    if (v.open && v.definition.type == kViewerCharacters) remakeCharacterViewerDrawables(e);
    if (!v.open || v.definition.type == kViewerCharacters) return;
    // The kit let go of every drawable: forget the handles before making them again.
    for (ViewerPicture* p : {&v.base, &v.selected, &v.hover, &v.caption, &v.percentStrip, &v.countStrip, &v.full.picture})
        p->drawable = -1;
    for (ViewerPicture& p : v.trackPictures) p.drawable = -1;
    // The CPU-side pages still hold the composed set, so new drawables are enough and nothing is
    // composed again.
    makePageDrawables(e);
}

}  // namespace screens
