// The map screen: the map picture with its points and two buttons, or one
// point's page picture with back, exit and next buttons.
#include "screens/map_screen.h"

#include <cstdio>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/image_helpers.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "kit/render.h"
#include "scenario/interpreter.h"
#include "screens/title_layout.h"
#include "screens/title_screens.h"
#include "script/script_slots.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

constexpr int32_t kOpenTransition = 2;
constexpr const char kDefinition[] = "mapctrl";

// Each normal picture is followed directly by its hovered one, since drawButton takes the hovered
// picture at the next index. Keep the pairs together when adding a button.
constexpr const char* kButtonPictureNames[kMapButtonPictures] = {
    "SYS_MP_BACK1", "SYS_MP_BACK2", "SYS_MP_EXIT1", "SYS_MP_EXIT2", "SYS_MP_NEXT1", "SYS_MP_NEXT2",
};

MapScreenState& state(Engine& e) { return e.titleScreen.map; }

// The normal picture of a button (the hovered one follows it).
MapButtonPicture buttonPicture(int32_t button) {
    // The map's exit and next buttons share the pictures of the page's: kMapExit2 joins kMapExit,
    // and kMapNext2 falls to the default together with kMapNext.
    switch (button) {
    case kMapBack: return kMapBackPicture;
    case kMapExit:
    case kMapExit2: return kMapExitPicture;
    default: return kMapNextPicture;
    }
}

// The map and the pages share the one base picture, so pageView has to change together with it:
// hover, click and drawing all choose their buttons by that flag.
void showMap(Engine& e) {
    MapScreenState& s = state(e);
    s.pageView = false;
    loadLayoutPicture(e, "map_base1", s.base);
}

// Page 7 loads "page07". The buffer holds any 32-bit number: 4 letters, up to 11 characters and
// the end mark make 16.
void showPage(Engine& e) {
    MapScreenState& s = state(e);
    char name[16];
    std::snprintf(name, sizeof name, "page%02d", s.currentPage);
    s.pageView = true;
    loadLayoutPicture(e, name, s.base);
}

// The range test guards the index: going on from page 99 asks for point 100, one past the end of
// the table.
bool pointDefined(const MapScreenState& s, int32_t n) {
    return n >= 1 && n <= kMapPoints && s.definition.points[size_t(n)].defined;
}

// Steps through the pages by the button under the pointer. Going on past a page whose following
// point is not defined returns to the map, as does going back from page 1. The default loads the
// current page again, for instance when the hover still holds a point's number from the map.
void pageClick(Engine& e) {
    MapScreenState& s = state(e);
    switch (s.mapHover) {
    case kMapHoverButtonFirst + kMapExit: showMap(e); return;
    case kMapHoverButtonFirst + kMapNext:
        ++s.currentPage;
        if (pointDefined(s, s.currentPage)) showPage(e);
        else showMap(e);
        return;
    case kMapHoverButtonFirst + kMapBack:
        if (s.currentPage <= 1) {
            showMap(e);
            return;
        }
        --s.currentPage;
        showPage(e);
        return;
    default: showPage(e); return;
    }
}

void mapClick(Engine& e) {
    MapScreenState& s = state(e);
    if (s.mapHover == kMapHoverButtonFirst + kMapExit2) {
        closeTitleScreen(e);
        return;
    }
    // A hovered point's number is also its page number, so point 12 opens page 12; the map's next
    // button starts at page 1.
    s.currentPage = s.mapHover == kMapHoverButtonFirst + kMapNext2 ? 1 : s.mapHover;
    showPage(e);
}

void reportProblems(Engine& e, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
        engine::reportScriptError(e, engine::kErrorKindPlain, std::string(kDefinition) + " " + p);
}

// A button without a rectangle in the definition is not drawn. When the hovered picture has no
// drawable, the normal one stays in use under the pointer.
void drawButton(Engine& e, const LayoutOrigin& origin, int32_t b) {
    const MapScreenState& s = state(e);
    const MapButtonRect& r = s.definition.buttons[size_t(b)];
    if (!r.defined) return;
    int32_t picture = buttonPicture(b);
    const text::WindowPicture& hovered = s.buttons[size_t(picture + 1)];
    bool useHover = s.mapHover == kMapHoverButtonFirst + b && hovered.drawable >= 0;
    drawLayoutPicture(e, origin, r.left, r.top, useHover ? hovered : s.buttons[size_t(picture)]);
}

}  // namespace

// The script has to be in its slot before its texts can be read. Problems in single lines are
// reported but do not stop the screen from opening. The screen's kind and the game mode are set
// last, so neither is set here when the script cannot be loaded.
bool openMapScreen(Engine& e) {
    MapScreenState& s = state(e);
    graphics::emptyPictureCache(e);
    graphics::startTransition(e, kOpenTransition);
    for (MapButtonRect& b : s.definition.buttons) b.defined = false;
    if (!scenario::loadScript(e, kDefinition, script::kDefinitionSlot)) return false;
    std::vector<std::string> problems;
    s.definition = readMapDefinition(e.interp.slots[script::kDefinitionSlot].texts, problems);
    reportProblems(e, problems);
    loadLayoutPicture(e, "map_base2", s.highlight);
    for (int32_t p = 0; p < kMapButtonPictures; ++p) loadLayoutPicture(e, kButtonPictureNames[p], s.buttons[size_t(p)]);
    showMap(e);
    s.mapHover = 0;
    e.titleScreen.kind = kTitleScreenMap;
    e.dispatch.gameMode = engine::kModeTitleScreen;
    return true;
}

// Works out the hover afresh on each call, and the last match wins. On the map the points are
// tested after the buttons, so a point lying over a button takes the pointer, and where points 3
// and 7 overlap the result is 7.
void mapScreenHover(Engine& e) {
    MapScreenState& s = state(e);
    int32_t x = 0, y = 0;
    layoutMouse(e, x, y);
    s.mapHover = 0;
    const MapDefinition& d = s.definition;
    if (s.pageView) {
        for (int32_t b : {kMapBack, kMapExit, kMapNext})
            if (d.buttons[size_t(b)].contains(x, y)) s.mapHover = kMapHoverButtonFirst + b;
        return;
    }
    for (int32_t b : {kMapExit2, kMapNext2})
        if (d.buttons[size_t(b)].contains(x, y)) s.mapHover = kMapHoverButtonFirst + b;
    for (int32_t n = 1; n <= kMapPoints; ++n)
        if (d.pointContains(n, x, y)) s.mapHover = n;
}

void mapScreenClick(Engine& e, int32_t pressed) {
    MapScreenState& s = state(e);
    if (e.dispatch.transitionState != 0) return;   // a page change is still being made
    // The right button is tested first, so it wins when both are pressed. It steps back one level:
    // from a page to the map, from the map out of the screen.
    if (pressed & engine::kRightButton) {
        if (s.pageView) showMap(e);
        else closeTitleScreen(e);
        return;
    }
    if (!(pressed & engine::kLeftButton) || s.mapHover == 0) return;
    if (s.pageView) pageClick(e);
    else mapClick(e);
}

void drawMapScreen(Engine& e) {
    MapScreenState& s = state(e);
    LayoutCanvas& canvas = e.titleScreen.canvas;
    LayoutOrigin origin = beginLayoutDraw(e, canvas);
    drawLayoutPicture(e, origin, 0, 0, s.base);
    if (s.pageView) {
        for (int32_t b : {kMapBack, kMapExit, kMapNext}) drawButton(e, origin, b);
    } else {
        const MapDefinition& d = s.definition;
        // The hover also carries button codes, so the range test keeps those from indexing the
        // points.
        if (s.mapHover >= 1 && s.mapHover <= kMapPoints && s.highlight.drawable >= 0) {
            const MapPoint& p = d.points[size_t(s.mapHover)];
            // The part is cut from the highlight picture at the point's own position, so that
            // picture must line up with the map: a point at 200,150 shows the highlight's pixels
            // from 200,150 on.
            kit::kitDrawPart(e.kit, origin.x + p.x, origin.y + p.y, p.x, p.y, d.hotspotWidth, d.hotspotHeight,
                             s.highlight.drawable, true);
        }
        for (int32_t b : {kMapExit2, kMapNext2}) drawButton(e, origin, b);
    }
    endLayoutDraw(e, canvas);
}

// Frees the pictures openMapScreen loaded and resets hover and view. The definition stays until
// the next opening replaces it.
void releaseMapScreen(Engine& e) {
    MapScreenState& s = state(e);
    text::releaseWindowPart(e, s.base);
    text::releaseWindowPart(e, s.highlight);
    for (text::WindowPicture& p : s.buttons) text::releaseWindowPart(e, p);
    s.mapHover = 0;
    s.pageView = false;
}

// Only the map or page picture goes into the image; the buttons and the highlight are left out.
void composeMapScreen(Engine& e, int32_t image) {
    graphics::alphaComposite(e.kit.images, image, 0, 0, state(e).base.image);
}

// Covers the same pictures as releaseMapScreen, so a picture added to the state belongs in both.
void remakeMapDrawables(Engine& e) {
    MapScreenState& s = state(e);
    remakeDrawable(e, s.base);
    remakeDrawable(e, s.highlight);
    for (text::WindowPicture& p : s.buttons) remakeDrawable(e, p);
}

}  // namespace screens
