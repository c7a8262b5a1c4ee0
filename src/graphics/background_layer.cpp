// The background layer: plain pictures, solid colours, composites, and the
// zoomable canvas with its pan and its history of base pictures.
// Declared in graphics/layers.h with the other layers.
#include <algorithm>

#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "engine/engine.h"
#include "graphics/image_helpers.h"
#include "graphics/layers.h"
#include "graphics/movies.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "kit/render.h"
#include "screens/gallery.h"
#include "script/s_bank.h"

namespace graphics {

namespace {

constexpr int kBackgroundMembers = 10;   // base picture and nine parts
// Values of S[kBgMode]; 0 means no zoom. Requested waits for the next setBackground to build the
// canvas, active means the canvas is in use, and ending has the next setBackground release it. A
// movie background shares the same word, so it cannot be combined with a zoom.
constexpr int32_t kZoomRequested = 1, kZoomActive = 2, kZoomEnding = 3, kMovieBackground = 4;

// A negative number means no transition; 0 is a real one and is started.
void startIfAny(Engine& e, int32_t transition) {
    if (transition >= 0) startTransition(e, transition);
}

// Storing -1 keeps a deleted handle from being used or deleted again by the next caller.
void deleteCanvasDrawable(Engine& e) {
    kit::kitDeleteDrawable(e.kit, e.layers.background.canvasDrawable);
    e.layers.background.canvasDrawable = -1;
}

void setCanvasSize(Engine& e, int32_t image) {
    int32_t w = 0, h = 0;
    kit::imageSize(e.kit.images, image, w, h);
    e.banks.S[script::kBgCanvasWidth] = w;
    e.banks.S[script::kBgCanvasHeight] = h;
}

// Called last on the zoomed paths, once the base and the parts are on the canvas.
void makeCanvasDrawable(Engine& e) {
    BackgroundLayer& b = e.layers.background;
    deleteCanvasDrawable(e);
    b.canvasDrawable = kit::kitMakeDrawable(e.kit, b.canvas);
}

// Does not delete the old image: pictures from the cache are not this layer's to free, and a solid
// colour's image is freed by setBackground. A negative image leaves the layer without a drawable.
void replaceBackgroundDrawable(Engine& e, int32_t image, const std::string& name) {
    BackgroundLayer& b = e.layers.background;
    kit::kitDeleteDrawable(e.kit, b.drawable);
    b.drawable = image >= 0 ? kit::kitMakeDrawable(e.kit, image) : -1;
    b.image = image;
    b.width = b.height = 0;
    kit::imageSize(e.kit.images, image, b.width, b.height);
    (void)name;
}

// Loads a picture with the archive loader (not the cache): the caller owns it.
int32_t loadOwnPicture(Engine& e, const std::string& name) {
    int32_t image = data::loadPicture(e.archives, e.kit.images, name);
    const kit::Image* img = kit::imageAt(e.kit.images, image);
    // A picture that has a palette is refused like a missing one. Callers see -1 for both and have
    // nothing to free.
    if (!img || img->palette) {
        kit::deleteImage(e.kit.images, image);
        reportMissingPicture(e, name);
        return -1;
    }
    return image;
}

void compositeMembersOnCanvas(Engine& e, const std::vector<SetMember>& members) {
    // Member 0 is the base, which the caller has already put on the canvas. A part that does not
    // load is skipped and the rest are still drawn, later ones over earlier ones.
    for (size_t i = 1; i < members.size(); ++i) {
        if (members[i].name.empty()) continue;
        int32_t part = loadCachedPicture(e, members[i].name);
        if (part >= 0) alphaComposite(e.kit.images, e.layers.background.canvas, members[i].x, members[i].y, part);
    }
}

// Shown means the canvas is ready. Stop means the set is unknown and setBackground ends there,
// without a transition. Unzoomed means the base did not load and setBackground goes on along its
// ordinary path.
enum class ZoomResult { Shown, Stop, Unzoomed };

// A composite while zoomed: the base goes onto the canvas through the history.
ZoomResult zoomComposite(Engine& e, const std::string& name) {
    BackgroundLayer& b = e.layers.background;
    std::vector<SetMember> members;
    if (!findSetEntry(e.sets.backgroundSets, name, kBackgroundMembers, members) || members.empty()) {
        reportMissingPicture(e, name);
        return ZoomResult::Stop;
    }
    const std::string& base = members[0].line;
    // With no canvas yet, the loaded base itself becomes the canvas and the history is left alone.
    if (b.canvas < 0) {
        b.canvas = loadOwnPicture(e, base);
        if (b.canvas < 0) return ZoomResult::Unzoomed;
        setCanvasSize(e, b.canvas);
    } else {
        auto hit = std::find_if(b.history.begin(), b.history.end(),
                                [&](const ZoomHistoryEntry& h) { return !h.name.empty() && h.name == base; });
        if (hit != b.history.end()) {
            copyImageAt(e.kit.images, b.canvas, 0, 0, hit->image);
            setCanvasSize(e, hit->image);
            // Moves the hit to the front and shifts the entries before it down by one: A, B, C
            // with a hit on C becomes C, A, B. Afterwards the iterator points at another entry, so
            // its image has to be used before this line.
            std::rotate(b.history.begin(), hit, hit + 1);
        } else {
            // On a miss the last entry is given up. Its image is freed, then the rotation brings
            // its slot to the front, so A, B, C becomes C, A, B and the new base replaces C.
            kit::deleteImage(e.kit.images, b.history.back().image);
            std::rotate(b.history.rbegin(), b.history.rbegin() + 1, b.history.rend());
            ZoomHistoryEntry& front = b.history.front();
            // Emptied before loading, so that a failed load leaves an entry without a name, which
            // the search above passes over.
            front = ZoomHistoryEntry{};
            front.image = loadOwnPicture(e, base);
            if (front.image < 0) return ZoomResult::Unzoomed;
            front.name = base;
            kit::imageSize(e.kit.images, front.image, front.width, front.height);
            int32_t cw = 0, ch = 0;
            kit::imageSize(e.kit.images, b.canvas, cw, ch);
            // A canvas of the same size is overwritten in place; otherwise it is replaced by a
            // copy. The history keeps its own image because the parts are drawn onto the canvas,
            // and a shared image would bring them back with the next use of this base.
            if (cw == front.width && ch == front.height) {
                copyImageAt(e.kit.images, b.canvas, 0, 0, front.image);
            } else {
                kit::deleteImage(e.kit.images, b.canvas);
                b.canvas = duplicateImage(e.kit.images, front.image);
            }
            setCanvasSize(e, b.canvas);
        }
    }
    compositeMembersOnCanvas(e, members);
    return ZoomResult::Shown;
}

// Step 3 of set background while zoomed; true when the operation is complete.
bool setZoomedBackground(Engine& e, const std::string& name, int32_t transition) {
    BackgroundLayer& b = e.layers.background;
    deleteCanvasDrawable(e);
    if (name[0] == 'S') {
        // The reset sets the mode to 0, so when setBackground continues with this name it does not
        // enter the zoom again.
        resetBackgroundZoom(e);
        return false;
    }
    if (name[0] == '#') {
        ZoomResult result = zoomComposite(e, name);
        if (result == ZoomResult::Stop) return true;
        if (result == ZoomResult::Unzoomed) return false;
    } else {
        int32_t image = loadOwnPicture(e, name);
        // The mode is still active here, so setBackground either builds a new canvas from the
        // picture it shows or, if that fails too, ends the zoom. The old canvas is deleted only
        // after a successful load.
        if (image < 0) return false;
        kit::deleteImage(e.kit.images, b.canvas);
        b.canvas = image;
        setCanvasSize(e, b.canvas);
    }
    makeCanvasDrawable(e);
    startIfAny(e, transition);
    return true;
}

void enterZoomMode(Engine& e) {
    BackgroundLayer& b = e.layers.background;
    auto& S = e.banks.S;
    S[script::kBgMode] = kZoomActive;
    // A centre of 0,0 counts as not set and becomes the middle of the picture. Centres are stored
    // in 256ths of a pixel: a width of 1280 gives 640 * 256 = 163840.
    if (S[script::kBgCentreX] == 0 && S[script::kBgCentreY] == 0) {
        S[script::kBgCentreX] = b.width / 2 * 256;
        S[script::kBgCentreY] = b.height / 2 * 256;
    }
    S[script::kBgCanvasWidth] = b.width;
    S[script::kBgCanvasHeight] = b.height;
    S[script::kBgPanSteps] = 0;
    deleteCanvasDrawable(e);
    kit::deleteImage(e.kit.images, b.canvas);
    // A copy, because the parts are drawn onto the canvas and b.image may belong to the picture
    // cache. The history's first entry gets a second copy that stays free of parts.
    b.canvas = duplicateImage(e.kit.images, b.image);
    ZoomHistoryEntry& first = b.history.front();
    kit::deleteImage(e.kit.images, first.image);
    first.image = duplicateImage(e.kit.images, b.image);
    first.name = b.name;
    first.width = b.width;
    first.height = b.height;
    // setBackground zeroes partCount before it chooses a picture, so this loop draws the parts of
    // the current composite, and nothing for a plain picture or a colour.
    for (int32_t i = 0; i < b.partCount; ++i) {
        const UsageSlot& part = e.usageCaches.backgroundParts[b.parts[i].slot];
        alphaComposite(e.kit.images, b.canvas, b.parts[i].x, b.parts[i].y, part.image);
    }
    makeCanvasDrawable(e);
}

void setSolidBackground(Engine& e, const std::string& name) {
    BackgroundLayer& b = e.layers.background;
    int32_t image = kit::createImage(e.kit.images, e.settings.screenWidth, e.settings.screenHeight, false);
    kit::fillImage(e.kit.images, image, backgroundColour(name));
    // Remembered separately from b.image because this layer owns the image; the next setBackground
    // with a name frees it.
    b.solidImage = image;
    lookUpBackgroundPart(e, std::string(), 0, 0);
    replaceBackgroundDrawable(e, image, name);
}

bool setCompositeBackground(Engine& e, const std::string& name) {
    BackgroundLayer& b = e.layers.background;
    std::vector<SetMember> members;
    if (!findSetEntry(e.sets.backgroundSets, name, kBackgroundMembers, members) || members.empty()) {
        reportMissingPicture(e, name);
        return false;
    }
    int32_t base = loadCachedPicture(e, members[0].line);
    if (base < 0) return false;   // the cache reported the missing picture
    bool filtered = e.banks.S[script::kColourFilter] != 0 || e.banks.S[script::kNegativeFilter] != 0;
    // The drawable is kept when the base is the same image as before, unless a colour or negative
    // filter is on, in which case it is made anew.
    if (base != b.image || b.drawable < 0 || filtered) replaceBackgroundDrawable(e, base, members[0].line);
    for (size_t i = 1; i < members.size(); ++i) {
        if (members[i].name.empty()) continue;
        int32_t slot = lookUpBackgroundPart(e, members[i].name, members[i].x, members[i].y);
        // A part that fails ends the operation: the base is already in place, earlier parts stay
        // listed, and setBackground returns without starting the transition.
        if (slot < 0) return false;
        if (b.partCount < kBackgroundParts) b.parts[b.partCount++] = {slot, members[i].x, members[i].y};
    }
    return true;
}

void setPlainBackground(Engine& e, const std::string& name) {
    BackgroundLayer& b = e.layers.background;
    int32_t image = loadCachedPicture(e, name);
    if (image != b.image || b.drawable < 0) {
        lookUpBackgroundPart(e, std::string(), 0, 0);
        replaceBackgroundDrawable(e, image, name);
    }
    if (image < 0) {
        b.width = b.height = 0;
        // setBackground reads the mode after this and releases the canvas, so a zoom does not
        // outlive its picture.
        if (e.banks.S[script::kBgMode] != 0) e.banks.S[script::kBgMode] = kZoomEnding;
    }
}

}  // namespace

// The steps depend on their order: the old solid image goes first, then a movie is closed, then
// the zoomed path gets its chance, and the ordinary path runs if that one declines. An empty name
// is recorded but leaves the picture as it is.
void setBackground(Engine& e, const std::string& rawName, int32_t transition) {
    BackgroundLayer& b = e.layers.background;
    auto& S = e.banks.S;
    std::string name = data::upperCase(rawName);
    b.name = name;
    if (name.empty()) return;
    kit::deleteImage(e.kit.images, b.solidImage);
    // b.image may hold the handle just deleted. Clearing it keeps setPlainBackground from taking a
    // dead handle for the new picture and keeping the old drawable.
    if (b.image == b.solidImage) b.image = -1;
    b.solidImage = -1;
    screens::recordSeenPicture(e, name);
    if (S[script::kBgMode] == kMovieBackground) setMovieBackground(e, std::string());
    if (S[script::kBgMode] == kZoomActive && setZoomedBackground(e, name, transition)) return;
    b.partCount = 0;
    if (isBackgroundColourName(name)) {
        setSolidBackground(e, name);
    } else if (name[0] == '#') {
        if (!setCompositeBackground(e, name)) return;
    } else {
        setPlainBackground(e, name);
    }
    // Read only now, because the steps above can change the mode. It is still active here when the
    // zoomed path declined without a reset, and the canvas is then built again.
    int32_t mode = S[script::kBgMode];
    if ((mode == kZoomRequested || mode == kZoomActive) && b.image >= 0) enterZoomMode(e);
    else if (mode == kZoomEnding) resetBackgroundZoom(e);
    startIfAny(e, transition);
}

ZoomWords backgroundZoomWords(const Engine& e) {
    // The words lie next to each other in the S bank from kBgMode to kBgTargetY; the static_assert
    // in restoreBackgroundZoomWords ties the array's size to that range.
    ZoomWords words{};
    std::copy_n(e.banks.S.begin() + script::kBgMode, words.size(), words.begin());
    return words;
}

void restoreBackgroundZoomWords(Engine& e, const ZoomWords& kept) {
    auto& S = e.banks.S;
    static_assert(script::kBgTargetY - script::kBgMode + 1 == std::tuple_size_v<ZoomWords>);
    // Taken before the copy below overwrites it, since the choice depends on both the kept mode
    // and the present one.
    int32_t now = S[script::kBgMode];
    ZoomWords words = kept;
    int32_t& mode = words[0];
    // The words do not contain the canvas, so an active zoom comes back as a request and the next
    // setBackground builds it.
    if (mode == kZoomActive) mode = kZoomRequested;
    else if (mode == kMovieBackground && now != kMovieBackground) mode = 0;   // the caller opens the movie again
    else if (mode == 0 && (now == kZoomRequested || now == kZoomActive)) mode = kZoomEnding;
    std::copy(words.begin(), words.end(), S.begin() + script::kBgMode);
}

void presetBackgroundZoom(Engine& e, int32_t zoom, int32_t targetX, int32_t targetY) {
    auto& S = e.banks.S;
    int32_t& mode = S[script::kBgMode];
    if (mode == kMovieBackground) return;
    if (zoom == 0) {
        if (mode != 0) mode = kZoomEnding;
        return;
    }
    // Stored without scaling, so callers pass 256ths here, unlike zoomBackground: its zoom of 100
    // is 25600 in this call.
    S[script::kBgZoom] = zoom;
    S[script::kBgCentreX] = S[script::kBgTargetX] = targetX;
    S[script::kBgCentreY] = S[script::kBgTargetY] = targetY;
    // An active zoom stays active because its canvas exists; it merely takes the new values.
    if (mode != kZoomActive) mode = kZoomRequested;
}

void resetBackgroundZoom(Engine& e) {
    BackgroundLayer& b = e.layers.background;
    deleteCanvasDrawable(e);
    kit::deleteImage(e.kit.images, b.canvas);
    b.canvas = -1;
    // The history images are copies owned by this layer and are freed with the canvas. Resetting
    // the entries clears their names, so a later search cannot match a deleted image.
    for (ZoomHistoryEntry& h : b.history) {
        kit::deleteImage(e.kit.images, h.image);
        h = ZoomHistoryEntry{};
    }
    for (int i = script::kBgMode; i <= script::kBgCentreY; ++i) e.banks.S[i] = 0;
}

void zoomBackground(Engine& e, int32_t zoom, int32_t ms, int32_t x, int32_t y) {
    auto& S = e.banks.S;
    // The operands are words; the S variables may hold anything a script wrote.
    auto word = [](int32_t v) { return std::clamp(v, -32768, 32767); };
    auto saturate = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    zoom = word(zoom);
    x = word(x);
    y = word(y);
    BackgroundLayer& b = e.layers.background;
    if (zoom == 0) {
        if (S[script::kBgMode] != 0) S[script::kBgMode] = kZoomEnding;
        // The history is freed at once, while the canvas stays until the next setBackground sees
        // the ending mode.
        for (ZoomHistoryEntry& h : b.history) {
            kit::deleteImage(e.kit.images, h.image);
            h = ZoomHistoryEntry{};
        }
        return;
    }
    // Nothing is zoomed yet and no time is given, so the values are stored as a request and the
    // next setBackground builds the canvas.
    if (ms == 0 && S[script::kBgMode] != kZoomActive) {
        S[script::kBgCentreX] = S[script::kBgTargetX] = x * 256;
        S[script::kBgCentreY] = S[script::kBgTargetY] = y * 256;
        S[script::kBgZoom] = zoom * 256;
        S[script::kBgMode] = kZoomRequested;
        return;
    }
    // While zoomed, 0,0 means keep the centre. If a pan is under way, its target counts as the
    // centre, so the picture goes straight there. Dividing by 256 drops the fraction: 163900
    // becomes pixel 640.
    if (x == 0 && y == 0 && S[script::kBgMode] == kZoomActive) {
        if (S[script::kBgPanSteps] > 0) {
            S[script::kBgCentreX] = S[script::kBgTargetX];
            S[script::kBgCentreY] = S[script::kBgTargetY];
        }
        x = S[script::kBgCentreX] / 256;
        y = S[script::kBgCentreY] / 256;
    }
    int32_t rate = S[script::kRefreshRate];
    // Whole milliseconds: a rate of 60 gives 16, so 500 ms makes 31 frames. A rate of zero or less
    // gives no frames, and the zoom jumps to its end.
    int32_t frameMs = rate > 0 ? 1000 / rate : 0;
    int32_t frames = frameMs > 0 ? ms / frameMs : 0;
    S[script::kBgTargetX] = x * 256;
    S[script::kBgTargetY] = y * 256;
    if (!e.quickButtons.skipMode && frames > 1) {
        // The difference is taken in 64 bits because the S value can be any int32. Steps are
        // rounded towards zero: moving from 640 to 740 in 31 frames is 25600 / 31 = 825 a frame,
        // which adds up to 25575, and the target words keep the exact end.
        S[script::kBgStepX] = saturate((int64_t(x) * 256 - S[script::kBgCentreX]) / frames);
        S[script::kBgStepY] = saturate((int64_t(y) * 256 - S[script::kBgCentreY]) / frames);
        S[script::kBgStepZoom] = saturate((int64_t(zoom) * 256 - S[script::kBgZoom]) / frames);
        S[script::kBgPanSteps] = frames;
    } else {
        // In skip mode, or with one frame or none, the end values are set directly and zero steps
        // cancel a pan still running.
        S[script::kBgCentreX] = x * 256;
        S[script::kBgCentreY] = y * 256;
        S[script::kBgPanSteps] = 0;
        S[script::kBgZoom] = zoom * 256;
    }
}

}  // namespace graphics
