/*
 * Turns picture names into cached CPU images and into drawables for the layers. A request enters
 * through a usage lookup, which ages its slots and answers a known name at once; otherwise it asks
 * loadCachedPicture, which evicts by budget, decodes, filters and stores the image, and a drawable
 * is made from the result. Both levels depend on the two filter values in the S bank, and the load
 * that first notices a change empties them all. Layers keep slot indexes rather than names, so
 * whoever empties a usage cache must also reset the positions pointing into it.
 */
#include "graphics/picture_cache.h"

#include <algorithm>

#include "data/definition_text.h"
#include "text/message_window.h"
#include "data/picture_loader.h"
#include "engine/engine.h"
#include "graphics/layers.h"
#include "graphics/movies.h"
#include "graphics/picture_messages.h"
#include "kit/render.h"
#include "screens/backlog.h"
#include "screens/dictionary.h"
#include "screens/title_screens.h"
#include "screens/save_screens.h"
#include "screens/gallery.h"
#include "screens/selection_tree.h"
#include "script/g_bank.h"
#include "engine/error_report.h"
#include "script/s_bank.h"

namespace graphics {

namespace {

constexpr const char* kFilteredName = "$$$$$";   // a filtered picture is never found again by name

void clearPictureSlot(Engine& e, PictureSlot& slot) {
    kit::deleteImage(e.kit.images, slot.image);
    slot = PictureSlot{};
}

// Keeps the rules the loader relies on: slots 0 to count-1 are filled, total is the sum of their
// sizeKb, and the cursor is never beyond count.
void emptyCacheSlots(Engine& e) {
    PictureCache& c = e.pictureCache;
    for (PictureSlot& slot : c.slots)
        if (slot.image >= 0) clearPictureSlot(e, slot);
    c.total = c.count = c.cursor = 0;
}

template <size_t N>
void emptyUsage(Engine& e, std::array<UsageSlot, N>& slots) {
    for (UsageSlot& slot : slots) {
        // Life 0 means that the slot owns no drawable, so only slots with life left have one to
        // delete.
        if (slot.life != 0) kit::kitDeleteDrawable(e.kit, slot.drawable);
        slot = UsageSlot{};
    }
}

void emptyUsageCaches(Engine& e) {
    emptyUsage(e, e.usageCaches.backgroundParts);
    emptyUsage(e, e.usageCaches.bodies);
    emptyUsage(e, e.usageCaches.parts);
}

// Read again at each load, so a switch to the smaller budget takes effect at the next load, which
// evicts until the total fits.
int32_t budgetKb(const Engine& e) {
    return e.banks.G[script::kSmallPictureCache] != 0 ? kSmallPictureBudgetKb : kPictureBudgetKb;
}

// Removes the slot at the cursor and closes the gap.
void evictOne(Engine& e) {
    // Needs at least one filled slot, which the loader's loop condition ensures. With count 5 and
    // cursor 5 the victim is slot 0, the oldest, and count and cursor both become 4, so the next
    // load appends. With cursor 2 slot 2 goes and the cursor stays at 2.
    PictureCache& c = e.pictureCache;
    int32_t victim = c.cursor >= c.count ? 0 : c.cursor;
    c.total -= c.slots[victim].sizeKb;
    clearPictureSlot(e, c.slots[victim]);
    for (int32_t i = victim; i + 1 < kPictureCacheSlots; ++i) c.slots[i] = std::move(c.slots[i + 1]);
    // Moving a slot still leaves its image number behind, so the last slot is reset; otherwise one
    // image would be owned by two slots and deleted twice.
    c.slots[kPictureCacheSlots - 1] = PictureSlot{};
    --c.count;
    if (c.count < c.cursor) c.cursor = c.count;
}

template <size_t N>
void ageSlots(Engine& e, std::array<UsageSlot, N>& slots) {
    for (UsageSlot& slot : slots) {
        if (slot.life <= 0) continue;
        // A slot given life 3 falls to 2, 1 and 0 over three lookups of other names, and the third
        // deletes its drawable. The image is only forgotten, because the picture cache owns it.
        if (--slot.life == 0) {
            kit::kitDeleteDrawable(e.kit, slot.drawable);
            slot.drawable = -1;
            slot.image = -1;
            slot.name.clear();
        }
    }
}

// Fills a usage slot from the picture cache; false when the picture is missing.
bool fillUsageSlot(Engine& e, UsageSlot& slot, const std::string& name, int32_t life) {
    int32_t w = 0, h = 0;
    // This load may notice a filter change and empty all usage caches, this slot included, so the
    // slot's fields are written only afterwards. A missing picture returns before the old drawable
    // is replaced.
    int32_t image = loadCachedPicture(e, name, w, h);
    if (image < 0) return false;
    kit::kitDeleteDrawable(e.kit, slot.drawable);
    slot.drawable = kit::kitMakeDrawable(e.kit, image);
    slot.image = image;
    slot.name = name;
    slot.width = w;
    slot.height = h;
    slot.life = life;
    return true;
}

template <size_t N>
int32_t lookUpAged(Engine& e, std::array<UsageSlot, N>& slots, const std::string& name) {
    if (name.empty()) {
        emptyUsage(e, slots);
        return -1;
    }
    // Ageing comes before the search: a slot whose life runs out here has lost its name, so even a
    // request for that same picture has to make a new drawable.
    ageSlots(e, slots);
    int32_t chosen = 0, smallest = 100;
    for (size_t i = 0; i < N; ++i) {
        if (!slots[i].name.empty() && slots[i].name == name) {
            slots[i].life = kUsageLife;
            return static_cast<int32_t>(i);
        }
        // The strict comparison picks the first slot with the least life: lives 3, 0, 0 choose
        // slot 1. With no unused slot, the one closest to expiry is replaced.
        if (slots[i].life < smallest) {
            smallest = slots[i].life;
            chosen = static_cast<int32_t>(i);
        }
    }
    return fillUsageSlot(e, slots[chosen], name, kUsageLife) ? chosen : -1;
}

}  // namespace

void reportMissingPicture(Engine& e, const std::string& name) {
    engine::reportScriptError(e, script::kErrorKindScript, kMsgPicturePrefix + name + kMsgMissingPicture);
}

bool colourFiltersChanged(const Engine& e) {
    return e.banks.S[script::kColourFilter] != e.pictureCache.filter ||
           e.banks.S[script::kNegativeFilter] != e.pictureCache.negative;
}

// Bits 24 to 26 of the filter choose the mode: 0 tints the grey average, 1 scales each channel,
// and other modes leave the colours to the negative step. With filter 0x00FF8040 a pixel of 90,
// 120, 60 has grey 90 and becomes 89, 45, 22. The shift by 8 divides by 256, so a full 255 through
// a factor of 255 ends as 254. Alpha is kept.
void applyColourFilters(uint32_t* pixels, size_t count, int32_t filter, int32_t negative) {
    uint32_t mode = (static_cast<uint32_t>(filter) >> 24) & 7;
    uint32_t fr = (filter >> 16) & 0xFF, fg = (filter >> 8) & 0xFF, fb = filter & 0xFF;
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = pixels[i];
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (filter != 0 && mode == 0) {
            uint32_t grey = (r + g + b) / 3;
            r = (grey * fr) >> 8;
            g = (grey * fg) >> 8;
            b = (grey * fb) >> 8;
        } else if (filter != 0 && mode == 1) {
            r = (r * fr) >> 8;
            g = (g * fg) >> 8;
            b = (b * fb) >> 8;
        }
        if (negative & 1) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        }
        pixels[i] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
}

// The handle returned stays the cache's property and is valid only until a later load evicts or
// replaces it, so callers make their drawable right away and must not delete it.
int32_t loadCachedPicture(Engine& e, const std::string& name, int32_t& width, int32_t& height) {
    PictureCache& c = e.pictureCache;
    const int32_t filter = e.banks.S[script::kColourFilter], negative = e.banks.S[script::kNegativeFilter];
    if (colourFiltersChanged(e)) {
        // The new values are recorded along with the emptying; without that each following load
        // would see a change again and throw away what was just loaded.
        c.filter = filter;
        c.negative = negative;
        emptyCacheSlots(e);
        emptyUsageCaches(e);
    }
    if (name.empty()) {
        emptyCacheSlots(e);
        return -1;
    }
    // Filtered pictures are stored under kFilteredName, so while a filter is active a repeated
    // request decodes the picture again and takes another slot.
    if (filter == 0 || negative != 0) {
        for (int32_t i = 0; i < c.count; ++i)
            if (c.slots[i].name == name) {
                width = c.slots[i].width;
                height = c.slots[i].height;
                return c.slots[i].image;
            }
    }
    while (c.count > 0 && (c.total > budgetKb(e) || c.count >= kPictureCacheSlots)) evictOne(e);
    int32_t image = data::loadPicture(e.archives, e.kit.images, name);
    kit::Image* img = kit::imageAt(e.kit.images, image);
    // The filters and the size sum work on 32-bit pixels, so an image with a palette is refused
    // and reported like a missing one.
    if (!img || img->palette) {
        kit::deleteImage(e.kit.images, image);
        reportMissingPicture(e, name);
        return -1;
    }
    bool filtered = filter != 0 || negative != 0;
    if (filtered) applyColourFilters(img->pixels.data(), img->pixels.size(), filter, (negative & 1) ? 1 : 0);
    // After the eviction loop count is below the capacity and the cursor is at most count, so the
    // index is in range. A cursor below count points at a filled slot, whose picture is replaced.
    PictureSlot& slot = c.slots[c.cursor];
    if (slot.image >= 0) {
        c.total -= slot.sizeKb;
        clearPictureSlot(e, slot);
    }
    slot.name = filtered ? kFilteredName : name;
    slot.image = image;
    slot.width = img->width;
    slot.height = img->height;
    // The product is made in 64 bits to avoid overflow; 800 x 600 gives 1875 KB. Eviction ran
    // before this size was known, so the total may exceed the budget until the next load.
    slot.sizeKb = static_cast<int32_t>(int64_t(img->width) * img->height * 4 / 1024);
    c.total += slot.sizeKb;
    // Only an append raises count; a replacement just moves the cursor on. At full capacity the
    // cursor wraps to 0.
    if (c.cursor == c.count) {
        ++c.cursor;
        ++c.count;
        if (c.cursor >= kPictureCacheSlots) c.cursor = 0;
    } else {
        ++c.cursor;
    }
    width = img->width;
    height = img->height;
    return image;
}

int32_t loadCachedPicture(Engine& e, const std::string& name) {
    int32_t w = 0, h = 0;
    return loadCachedPicture(e, name, w, h);
}

int32_t lookUpBody(Engine& e, const std::string& name) { return lookUpAged(e, e.usageCaches.bodies, name); }

int32_t lookUpBackgroundPart(Engine& e, const std::string& name, int32_t x, int32_t y) {
    int32_t slot = lookUpAged(e, e.usageCaches.backgroundParts, name);
    if (slot >= 0) {
        // Written on a hit as well as after a load: two requests for one name share a slot, and
        // the later place wins.
        e.usageCaches.backgroundParts[slot].x = x;
        e.usageCaches.backgroundParts[slot].y = y;
    }
    return slot;
}

int32_t lookUpPart(Engine& e, const std::string& name) {
    auto& slots = e.usageCaches.parts;
    if (name.empty()) {
        emptyUsage(e, slots);
        return -1;
    }
    ageSlots(e, slots);
    int32_t free = -1;
    for (int32_t i = 0; i < kSpritePartSlots && free < 0; ++i)
        if (slots[i].life == 0) free = i;
    if (free < 0) {
        engine::reportScriptError(e, script::kErrorKindScript, kMsgDesignError);
        return -1;
    }
    for (int32_t i = 0; i < kSpritePartSlots; ++i)
        if (!slots[i].name.empty() && slots[i].name == name) {
            slots[i].life = kPartLife;
            return i;
        }
    // Living parts are never displaced: sprite positions hold slot indexes, so reusing such a slot
    // would change a picture already placed.
    return fillUsageSlot(e, slots[free], name, kPartLife) ? free : -1;
}

void emptyPictureCache(Engine& e) {
    loadCachedPicture(e, std::string());
    emptyUsageCaches(e);
}

void rebuildGraphics(Engine& e, int flag) {
    // The CPU images stay in the picture cache, so pictures still held there need no new decoding.
    kit::kitReleaseAllDrawables(e.kit);
    // Every drawable handle is gone: forget them before anything is made again.
    for (auto* slots : {&e.usageCaches.bodies, &e.usageCaches.parts})
        for (UsageSlot& slot : *slots) slot = UsageSlot{};
    // Plain resets, not emptyUsage, which would delete handles that the release above has already
    // ended.
    for (UsageSlot& slot : e.usageCaches.backgroundParts) slot = UsageSlot{};
    forgetLayerDrawables(e);
    reloadObjectPictures(e);
    text::remakeWindowDrawables(e);
    screens::remakeBacklogDrawables(e);
    screens::remakeDictionaryDrawables(e);
    screens::remakeTitleScreenDrawables(e);
    screens::remakeSaveScreenDrawables(e);
    screens::remakeViewerDrawables(e);
    screens::remakeSelectionTreeDrawables(e);
    remakeMangaDrawables(e, -1);
    scenario::remakeRollDrawables(e);
    if (flag == 0) return;
    // Re-applying the background stops a movie background; it opens again afterwards.
    std::string movie = e.layers.movieName;
    reapplyScene(e);
    int32_t mode = e.dispatch.gameMode;
    if (mode == engine::kModeScenario || mode == engine::kModeChoice) {
        e.layers.movieName = movie;
        reopenMovieBackground(e);
    }
}

namespace {
void restoreSurfaces(void* engine) { rebuildGraphics(*static_cast<Engine*>(engine), 1); }
}  // namespace

// The engine's address comes back as the callback's pointer, so the Engine must stay at that
// address while registered.
void registerSurfaceRestore(Engine& e) { kit::kitSetRestoreCallback(e.kit, restoreSurfaces, &e); }

// "8" gives 128 and "F" gives 240, so no digit reaches 255. Lower-case letters count as
// non-digits, which is why names have to be upper-cased first.
uint8_t colourDigit(char c) {
    if (c >= '0' && c <= '9') return uint8_t((c - '0') * 16);
    if (c >= 'A' && c <= 'F') return uint8_t((c - 'A' + 10) * 16);
    return 255;
}

// Tests only the length and the first letter, so a picture named "SKY1" counts as a colour too.
bool isBackgroundColourName(const std::string& name) {
    return (name.size() == 4 || name.size() == 5) && name[0] == 'S';
}

bool isOverlayColourName(const std::string& name) { return name.size() == 5 && name[0] == 'S'; }

// "S08F" gives 0, 128, 240. A fifth character is ignored and the alpha is always 255.
uint32_t backgroundColour(const std::string& name) {
    auto at = [&](size_t i) { return i < name.size() ? colourDigit(name[i]) : uint8_t(255); };
    return kit::bgra(at(1), at(2), at(3), 255);
}

// "SFFF8" gives 240, 240, 240 with alpha 128; a name without a fifth character comes out opaque.
uint32_t overlayColour(const std::string& name) {
    auto at = [&](size_t i) { return i < name.size() ? colourDigit(name[i]) : uint8_t(255); };
    return kit::bgra(at(1), at(2), at(3), at(4));
}

// The entry line must match exactly, case included, and the search stops at "#END". A found entry
// without lines returns true with no members, so callers must check for that.
bool findSetEntry(const std::vector<std::string>& list, const std::string& entry, int maxMembers,
                  std::vector<SetMember>& members) {
    members.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == "#END") return false;
        if (list[i] != entry) continue;
        for (size_t j = i + 1; j < list.size() && int(members.size()) < maxMembers; ++j) {
            const std::string& line = list[j];
            if (!line.empty() && line[0] == '#') break;
            SetMember m;
            if (!line.empty()) {
                m.name = data::upperCase(data::field(line, 0));
                m.line = data::upperCase(line);
                m.x = data::numberField(line, 1);
                m.y = data::numberField(line, 2);
            }
            // Empty lines are pushed as well because the index has a meaning: a body line, an
            // empty line and a face line keep the face at member 2.
            members.push_back(std::move(m));
        }
        return true;
    }
    return false;
}

}  // namespace graphics
