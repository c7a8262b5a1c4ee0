// The full-screen view of a gallery item: its seen pictures one after the other,
// growing out of the thumbnail, scrolling with the pointer, or zoomed by the wheel.
#include <algorithm>

#include "engine/engine.h"
#include "graphics/image_helpers.h"
#include "graphics/picture_cache.h"
#include "kit/render.h"
#include "screens/gallery.h"
#include "screens/gallery_parts.h"

namespace screens {

namespace {

constexpr int32_t kPointerNudge = 50;         // a scrolling picture puts the pointer this far from the centre
constexpr int32_t kZoomStep = 100;            // per mille per wheel notch
constexpr int32_t kFullSize = 1000;
constexpr int32_t kCentringSteps = 500;       // corrections that pull a zoomed picture's edges onto the screen
constexpr int32_t kBackgroundSetMembers = 8;  // the base picture and up to seven parts
constexpr int32_t kZoomSquare = 1, kZoomFitWidth = 2;

FullView& view(Engine& e) { return e.viewer.full; }
int32_t screenW(const Engine& e) { return e.settings.screenWidth; }
int32_t screenH(const Engine& e) { return e.settings.screenHeight; }

const ViewerItem* viewedItem(const Engine& e) {
    const ViewerState& v = e.viewer;
    int32_t item = v.full.item;
    if (v.currentSet < 0 || v.currentSet >= int32_t(v.definition.sets.size()) || item < 1 || item > kViewerItems)
        return nullptr;
    return &v.definition.sets[size_t(v.currentSet)].items[size_t(item - 1)];
}

// A "#" entry of the background sets: its base picture with the parts composited on.
int32_t composeBackgroundSet(Engine& e, const std::string& name) {
    std::vector<graphics::SetMember> members;
    if (!graphics::findSetEntry(e.sets.backgroundSets, name, kBackgroundSetMembers, members) || members.empty()) return -1;
    int32_t base = graphics::loadCachedPicture(e, members[0].line);
    if (base < 0) return -1;
    int32_t image = kit::copyImage(e.kit.images, base);
    for (size_t m = 1; m < members.size() && image >= 0; ++m) {
        int32_t part = graphics::loadCachedPicture(e, members[m].name);
        if (part >= 0) graphics::alphaComposite(e.kit.images, image, members[m].x, members[m].y, part);
    }
    return image;
}

// Only a seen picture is shown; the view owns a copy of it.
bool loadFullPicture(Engine& e, const std::string& name) {
    ViewerPicture& p = view(e).picture;
    releaseViewerPicture(e, p);
    if (name.empty() || !pictureSeen(e, name)) return false;
    if (name[0] == '#') {
        p.image = composeBackgroundSet(e, name);
    } else {
        int32_t cached = graphics::loadCachedPicture(e, name);
        p.image = cached >= 0 ? kit::copyImage(e.kit.images, cached) : -1;
    }
    if (p.image < 0) return false;
    kit::imageSize(e.kit.images, p.image, p.width, p.height);
    makeViewerDrawable(e, p);
    return true;
}

// "↑", "↓", "→", "←": the last of the four found, in that order, decides.
int32_t scrollDirection(uint32_t marks) {
    int32_t direction = kFullViewStill;
    if (marks & kMarkUp) direction = kFullViewUp;
    if (marks & kMarkDown) direction = kFullViewDown;
    if (marks & kMarkRight) direction = kFullViewRight;
    if (marks & kMarkLeft) direction = kFullViewLeft;
    return direction;
}

void movePointer(Engine& e, int32_t x, int32_t y) {
    kit::kitMovePointer(e.kit, x + e.screenMode.gameAreaOffsetX, y + e.screenMode.gameAreaOffsetY);
}

// Puts a scrolling picture at its start and the pointer where it keeps it still.
void startScroll(Engine& e, int32_t direction) {
    FullView& f = view(e);
    int32_t w = screenW(e), h = screenH(e);
    f.speedX = f.speedY = 0;
    f.scrollX = f.scrollY = 0;
    switch (direction) {
    case kFullViewUp:
        f.scrollY = h - f.picture.height;
        movePointer(e, w / 2, h / 2 - kPointerNudge);
        break;
    case kFullViewDown: movePointer(e, w / 2, h / 2 + kPointerNudge); break;
    case kFullViewRight: movePointer(e, w / 2 - kPointerNudge, h / 2); break;
    default:
        f.scrollX = w - f.picture.width;
        movePointer(e, w / 2 + kPointerNudge, h / 2);
        break;
    }
}

// One field of the item; true when it shows a picture (the scan stops).
bool showField(Engine& e, const std::string& field) {
    FullView& f = view(e);
    uint32_t marks = fieldMarks(field);
    // The view keeps "○" in the name: such a picture counts as seen but never shows here.
    std::string name = withoutMarks(field, true);
    f.direction = kFullViewStill;
    if (int32_t direction = scrollDirection(marks)) {
        if (!pictureSeen(e, name)) {
            ++f.field;
            return false;
        }
        if (f.scrollState == 1) {   // a click during a scroll goes on to the next picture
            f.scrollState = 0;
            f.keepScrollPosition = true;
            ++f.field;
            return false;
        }
        if (!loadFullPicture(e, name)) {
            ++f.field;
            return false;
        }
        f.direction = direction;
        f.scrollState = 1;
        if (!f.keepScrollPosition) startScroll(e, direction);
        return true;
    }
    ++f.field;
    if (!loadFullPicture(e, name)) return false;
    if (marks & (kMarkSquare | kMarkDoubleCircle)) {
        f.direction = kFullViewZoom;
        f.zoomKind = (marks & kMarkDoubleCircle) ? kZoomFitWidth : kZoomSquare;
        if (f.zoom == 0) {
            f.centreX = f.picture.width / 2;
            f.centreY = f.picture.height / 2;
            f.zoom = f.zoomKind == kZoomFitWidth ? screenW(e) * kFullSize / std::max(f.picture.width, 1) : kFullSize;
        }
        if (f.zoomKind == kZoomSquare) f.zoom = kFullSize;
    }
    return true;
}

void drawZoomed(Engine& e, int32_t ox, int32_t oy) {
    FullView& f = view(e);
    const int64_t W = screenW(e), H = screenH(e), pw = f.picture.width, ph = f.picture.height, z = f.zoom;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    auto place = [&] {
        left = W / 2 - f.centreX * z / kFullSize;
        top = H / 2 - f.centreY * z / kFullSize;
        right = W / 2 + (pw - f.centreX) * z / kFullSize;
        bottom = H / 2 + (ph - f.centreY) * z / kFullSize;
    };
    place();
    for (int32_t i = 0; i < kCentringSteps; ++i) {
        if (left >= 1) ++f.centreX;
        else if (top >= 1) ++f.centreY;
        else if (right < W) --f.centreX;
        else if (bottom < H) --f.centreY;
        else break;
        place();
    }
    kit::kitDrawStretched(e.kit, ox + int32_t(left), oy + int32_t(top), ox + int32_t(right), oy + int32_t(bottom),
                          f.picture.drawable, false);
}

void drawScrolled(Engine& e, int32_t ox, int32_t oy) {
    FullView& f = view(e);
    // The offsets stay between 0 and the screen less the picture; the lower bound wins for a small picture.
    auto limit = [](int32_t v, int32_t low) { return std::max(std::min(v, 0), low); };
    f.scrollY = limit(f.scrollY + f.speedY, screenH(e) - f.picture.height);
    f.scrollX = limit(f.scrollX + f.speedX, screenW(e) - f.picture.width);
    kit::kitDrawPicture(e.kit, ox + f.scrollX, oy + f.scrollY, f.picture.drawable, false);
}

// The first picture grows out of the thumbnail over 16 frames.
void drawGrowing(Engine& e, int32_t ox, int32_t oy) {
    FullView& f = view(e);
    const ViewerDefinition& d = e.viewer.definition;
    if (f.bigView < kHighlightFull) ++f.bigView;
    int64_t a = f.bigView, W = screenW(e), H = screenH(e);
    ViewerPoint at = d.itemPositions[size_t(f.item - 1)];
    int64_t ix = std::max(at.x, 0), iy = std::max(at.y, 0), tw = d.thumbWidth, th = d.thumbHeight;
    int64_t left = (16 - a) * ix / 16, top = (16 - a) * iy / 16;
    int64_t right = (W - ix - tw) * a / 16 + ix + tw, bottom = (H - iy - th) * a / 16 + iy + th;
    kit::kitDrawStretched(e.kit, ox + int32_t(left), oy + int32_t(top), ox + int32_t(right), oy + int32_t(bottom),
                          f.picture.drawable, false);
}

}  // namespace

void openFullView(Engine& e, int32_t item) {
    FullView& f = view(e);
    f.direction = kFullViewStill;
    f.zoom = f.centreX = f.centreY = 0;
    f.scrollState = 0;
    f.keepScrollPosition = false;
    f.bigView = 1;
    if (f.item != item || !e.viewer.definition.loop) f.field = e.viewer.definition.startField();
    f.item = item;
    nextPicture(e);
}

void leaveFullView(Engine& e) {
    FullView& f = view(e);
    releaseViewerPicture(e, f.picture);
    f.field = e.viewer.definition.startField();
    f.bigView = 0;
    f.scrollState = 0;
    f.keepScrollPosition = false;
}

void nextPicture(Engine& e) {
    FullView& f = view(e);
    const ViewerItem* item = viewedItem(e);
    int32_t start = e.viewer.definition.startField();
    if (!item) return leaveFullView(e);
    // At most two passes over the fields: with "LOOP" the end of the item goes back to its start once.
    for (int32_t pass = 0; pass < 2; ++pass) {
        while (f.field >= start && f.field < int32_t(item->fields.size()))
            if (showField(e, item->fields[size_t(f.field)])) return;
        if (!e.viewer.definition.loop) break;
        f.field = start;
    }
    // Nothing more to show: the view ends (with "LOOP" too, rather than stay open on no picture).
    leaveFullView(e);
    runViewerHover(e);
}

bool followPointerWithScroll(Engine& e) {
    FullView& f = view(e);
    if (f.bigView == 0 || f.scrollState != 1) return false;
    int32_t d = screenH(e) / 2 - e.dispatch.mouseY;
    int32_t m = std::abs(d);
    int32_t speed = m >= 110 ? 32 : m >= 90 ? 16 : m >= 70 ? 8 : m >= 50 ? 4 : m >= 30 ? 2 : 0;
    f.speedY = d < 0 ? -speed : speed;
    return true;
}

void fullViewWheel(Engine& e, int32_t notches) {
    FullView& f = view(e);
    if (f.direction != kFullViewZoom || f.zoomKind != kZoomFitWidth || f.picture.width <= 0) return;
    // Forward (away from the player) zooms out down to the width of the screen, backward in up to full size.
    int32_t smallest = screenW(e) * kFullSize / f.picture.width;
    if (notches > 0) f.zoom = std::max(f.zoom - notches * kZoomStep, smallest);
    else if (notches < 0) f.zoom = std::min(f.zoom - notches * kZoomStep, kFullSize);
}

void drawFullView(Engine& e, int32_t ox, int32_t oy) {
    FullView& f = view(e);
    if (f.picture.drawable < 0) return;
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    if (f.direction == kFullViewZoom) drawZoomed(e, ox, oy);
    else if (f.scrollState == 1 && f.direction != kFullViewStill) drawScrolled(e, ox, oy);
    else drawGrowing(e, ox, oy);
}

}  // namespace screens
