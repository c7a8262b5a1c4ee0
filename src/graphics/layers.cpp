/*
 * Changes the scene's objects and overlay and rebuilds what is shown from remembered names. An
 * object's position and opacity live in the S bank, while its name and drawable live in e.layers;
 * setting one writes both, and moving one steps the bank fields through nested frames. Names
 * outlast drawables: once the kit has released them, forgetLayerDrawables drops the handles, then
 * reloadObjectPictures and reapplyScene can make new ones.
 */
#include "graphics/layers.h"

#include <algorithm>

#include "data/definition_text.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "kit/render.h"
#include "script/g_bank.h"
#include "script/s_bank.h"

namespace graphics {

namespace {

constexpr int32_t kAllSlots = 255;   // OBJ_DEL and DEL_CHAR: every slot

// Field 0 is non-zero while the slot is taken, 1 and 2 are x and y, and 3 is the opacity. The slot
// is not checked here, so callers must do it first.
int32_t& objectField(Engine& e, int32_t slot, int32_t field) {
    return e.banks.S[script::kObjectFirst + kObjectFields * slot + field];
}

// The old drawable goes first, so an empty name or a failed load leaves the object with no
// picture. The image belongs to the picture cache and is not deleted here.
void loadObjectPicture(Engine& e, int32_t slot) {
    ObjectPicture& o = e.layers.objects[slot];
    kit::kitDeleteDrawable(e.kit, o.drawable);
    o.drawable = -1;
    o.image = o.name.empty() ? -1 : loadCachedPicture(e, o.name);
    if (o.image >= 0) o.drawable = kit::kitMakeDrawable(e.kit, o.image);
}

// Opacity of a moving object at step l of steps, as IN, OUT and MOV fade it.
int32_t moveOpacity(int32_t kind, int32_t l, int32_t steps) {
    // With 4 steps IN gives 63, 127, 191, 255 and OUT gives 255, 191, 127, 63; moveObject sets the
    // final 0 of OUT after its loop.
    if (kind == 0) return (l + 1) * 255 / steps;
    if (kind == 1) return (steps - l) * 255 / steps;
    return 255;
}

}  // namespace

void setObject(Engine& e, int32_t slot, const std::string& name, int32_t x, int32_t y) {
    if (slot < 0 || slot >= kObjectSlots) return;
    objectField(e, slot, 0) = 2;
    objectField(e, slot, 1) = x;
    objectField(e, slot, 2) = y;
    objectField(e, slot, 3) = 255;
    for (int32_t f = 4; f < 7; ++f) objectField(e, slot, f) = 0;
    e.layers.objects[slot].name = data::upperCase(name);
    loadObjectPicture(e, slot);
}

void removeObject(Engine& e, int32_t index) {
    for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
        // Any negative index matches every slot, as 255 does.
        if (index >= 0 && index != kAllSlots && index != slot) continue;
        ObjectPicture& o = e.layers.objects[slot];
        if (objectField(e, slot, 0) != 0) kit::kitDeleteDrawable(e.kit, o.drawable);
        objectField(e, slot, 0) = 0;
        o = ObjectPicture{};
    }
}

void moveObject(Engine& e, int32_t kind, int32_t slot, int32_t ms, int32_t x, int32_t y) {
    if (slot < 0 || slot >= kObjectSlots || kind < 0 || kind > 2) return;
    // These references point into the S bank, so each step is stored there before the nested frame
    // runs.
    int32_t& ox = objectField(e, slot, 1);
    int32_t& oy = objectField(e, slot, 2);
    int32_t& opacity = objectField(e, slot, 3);
    // The fields may hold anything a script wrote: the path is computed in 64 bits.
    int64_t startX = ox, startY = oy, endX = x, endY = y;
    // IN travels from the given point to where the object already stands; the other kinds travel
    // from there to the given point.
    if (kind == 0) {
        startX = x;
        startY = y;
        endX = ox;
        endY = oy;
    }
    bool quick = e.quickButtons.skipMode || e.banks.G[script::kEffectsOff] != 0;
    // A step stands for 16 ms, or 64 when quick: 800 ms makes 50 steps or 12. A time too short for
    // one step gives 0, which skips the division below and jumps to the end.
    int32_t steps = ms / (quick ? 64 : 16);
    if (steps > 0) {
        // The division drops the remainder: 100 pixels in 30 steps move 3 at a time and reach 87
        // at the last step, so the exact end is written after the loop.
        int64_t dx = (endX - startX) / steps, dy = (endY - startY) / steps;
        e.clock.framesToSkip = 0;
        for (int32_t l = 0; l < steps;) {
            ox = static_cast<int32_t>(dx * l + startX);
            oy = static_cast<int32_t>(dy * l + startY);
            opacity = moveOpacity(kind, l, steps);
            // Steps may be passed over here; position and opacity are computed from l, not
            // accumulated, so the path stays the same.
            l += 1 + engine::nestedFrameStep(e);
        }
    }
    ox = static_cast<int32_t>(endX);
    oy = static_cast<int32_t>(endY);
    opacity = kind == 1 ? 0 : 255;
}

void reloadObjectPictures(Engine& e) {
    for (int32_t slot = 0; slot < kObjectSlots; ++slot)
        if (!e.layers.objects[slot].name.empty()) loadObjectPicture(e, slot);
}

void setOverlay(Engine& e, const std::string& rawName, int32_t transition) {
    SceneLayers& l = e.layers;
    std::string name = data::upperCase(rawName);
    // Stored before the picture is loaded, so the name is remembered even when the load fails.
    l.overlayName = name;
    if (name.empty() || name == "OFF") {
        kit::kitDeleteDrawable(e.kit, l.overlayDrawable);
        l.overlayDrawable = -1;
    } else if (isOverlayColourName(name)) {
        kit::Image veil = kit::makeImage(e.settings.screenWidth, e.settings.screenHeight, true);
        std::fill(veil.pixels.begin(), veil.pixels.end(), overlayColour(name));
        kit::kitDeleteDrawable(e.kit, l.overlayDrawable);
        l.overlayDrawable = kit::kitMakeDrawableFrom(e.kit, veil);
    } else {
        // Loaded before the old drawable is deleted, which lets a failure leave the present
        // overlay on the screen.
        int32_t image = loadCachedPicture(e, name);
        if (image < 0) return;   // the picture stays as it was, with no transition
        kit::kitDeleteDrawable(e.kit, l.overlayDrawable);
        l.overlayDrawable = kit::kitMakeDrawable(e.kit, image);
    }
    if (transition >= 0) startTransition(e, transition);
}

void deleteOverlayPicture(Engine& e) {
    kit::kitDeleteDrawable(e.kit, e.layers.overlayDrawable);
    e.layers.overlayDrawable = -1;
    e.layers.overlayName.clear();
}

void deleteEmergencyPicture(Engine& engine) { notBuilt(engine, "deleteEmergencyPicture"); }

// Handles are only reset, not deleted, since the kit has already released what they stood for.
// Names are kept for the rebuild.
void forgetLayerDrawables(Engine& e) {
    SceneLayers& l = e.layers;
    l.background.drawable = -1;
    l.background.canvasDrawable = -1;
    l.background.image = -1;
    l.background.partCount = 0;
    l.overlayDrawable = -1;
    for (ObjectPicture& o : l.objects) o.drawable = -1;
}

void reapplyScene(Engine& e) {
    SceneLayers& l = e.layers;
    int32_t mode = e.dispatch.gameMode;
    if (mode != engine::kModeScenario && mode != engine::kModeChoice) return;
    // A copy, because setBackground takes a reference and may rewrite the very string held in the
    // layer.
    std::string background = l.background.name;
    setBackground(e, background, -1);
    if (l.spriteCount == -1) replaceCharacters(e);
    else setSprites(e, -1);
    std::string overlay = l.overlayName;
    setOverlay(e, overlay, -1);
}

}  // namespace graphics
