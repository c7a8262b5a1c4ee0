// Sprites: the numbered set placed by the layout tables, free-placed
// characters, and the blocking moves.
// Declared in graphics/layers.h with the other layers.
#include <algorithm>
#include <cmath>

#include "data/definition_text.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "kit/render.h"
#include "script/g_bank.h"
#include "script/s_bank.h"

namespace graphics {

namespace {

constexpr int kSpriteMembers = 7;   // body and six parts
// First layout-table entry of a set of n positions (the tables hold 15 entries).
constexpr int32_t kLayoutStart[kSetPositions + 1] = {0, 0, 1, 3, 6, 10};
constexpr int32_t kRequestedInBank = 15;   // characters 0-14 keep their position in the layout tables

// The y offset of a body of height h by the installation's anchor mode.
int32_t anchorOffset(const Engine& e, int32_t h) {
    // With a screen height of 600 and a body of 400, mode 0 gives 200 and stands the body on the
    // bottom edge; mode 1 keeps it at the top. Otherwise an offset of 100 and a percentage of 50
    // give 600 - 200 = 400, each term being rounded on its own.
    const auto& s = e.settings;
    switch (s.spriteAnchorMode) {
    case 0: return s.screenHeight - h;
    case 1: return 0;
    default: return s.spriteAnchorOffset * s.screenHeight / 100 - h * s.spriteAnchorPercent / 100;
    }
}

// Positions handed in may be anything; sums are made in 64 bits and kept far off screen.
int32_t position(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// Expects setSprites to have put the table's y into p.y, since the offset is added to it. Member 0
// is the body and carries the position: without it the sprite is not shown, whatever parts follow.
void placeComposite(Engine& e, SpritePosition& p, const std::string& name, int32_t x0) {
    std::vector<SetMember> members;
    if (!findSetEntry(e.sets.spriteSets, name, kSpriteMembers, members)) {
        reportMissingPicture(e, name);
        return;
    }
    int32_t body = members.empty() || members[0].name.empty() ? -1 : lookUpBody(e, members[0].name);
    if (body < 0) {
        p.partsCount = 0;
        return;
    }
    const UsageSlot& b = e.usageCaches.bodies[body];
    const SetMember& m = members[0];
    p.body = body;
    p.width = b.width;
    p.height = b.height;
    p.halfWidth = b.width / 2;
    // With x0 400, a member x of 10 and a width of 300, the left edge is 260 and the centre 410.
    p.x = x0 + m.x - b.width / 2;
    // With a table y of 20, a member y of 5 and an anchor offset of 100, yOffset is 105 and p.y
    // becomes 125.
    p.yOffset = m.y + anchorOffset(e, b.height);
    p.y += p.yOffset;
    p.centreX = x0 + m.x;
    p.centreY = p.y + b.height / 2;
    p.partsCount = 1;
    for (size_t i = 1; i < members.size() && i <= kSpriteParts; ++i) {
        p.parts[i - 1] = -1;
        if (members[i].name.empty()) continue;
        int32_t part = lookUpPart(e, members[i].name);
        if (part < 0) continue;
        p.parts[i - 1] = part;
        p.partX[i - 1] = members[i].x;
        p.partY[i - 1] = members[i].y;
        // Holds the highest filled member index plus one, not the number of pictures: a body, an
        // empty line and a face give 3, with parts[0] at -1. Whoever walks the parts has to skip
        // the -1 entries.
        p.partsCount = static_cast<int32_t>(i) + 1;
    }
}

void placePlain(Engine& e, SpritePosition& p, int32_t q, const std::string& name, int32_t x0) {
    int32_t body = lookUpBody(e, name);
    if (body < 0) return;
    const UsageSlot& b = e.usageCaches.bodies[body];
    p.body = body;
    p.width = b.width;
    p.height = b.height;
    p.halfWidth = b.width / 2;
    p.centreX = x0;
    p.x = x0 - b.width / 2;
    p.yOffset = anchorOffset(e, b.height);
    p.centreY = p.yOffset + b.height / 2;
    // A plain picture takes only its x from the layout table; the table's y is replaced by the
    // anchor offset.
    p.y = p.yOffset;
    p.partsCount = 1;
    p.zoom = 0;
    // Overrides the default opacity setSprites has just stored: plain pictures start fully opaque,
    // at 65280.
    e.banks.S[script::kSpriteOpacityFirst + q] = 255 * 256;
}

// Only hides the positions. Names and requested places stay, so replaceCharacters can still put
// characters back.
void clearPositions(Engine& e) {
    for (SpritePosition& p : e.layers.sprites) {
        p.partsCount = 0;
        p.body = -1;
    }
}

}  // namespace

void setSprites(Engine& e, int32_t transition) {
    SceneLayers& l = e.layers;
    auto& S = e.banks.S;
    // A count of -1 marks freely placed characters. They are taken away without a transition
    // before the numbered set begins.
    if (l.spriteCount == -1) {
        removeSprites(e, -1);
        l.spriteCount = 0;
    }
    // A hit by name in a usage cache never reaches the loader, so pictures in the old colours
    // would stay in use; emptying both caches forces new loads.
    if (colourFiltersChanged(e)) {
        lookUpBody(e, std::string());
        lookUpPart(e, std::string());
    }
    int32_t n = std::clamp(l.spriteCount, 0, kSetPositions);
    l.spriteCount = n;
    for (int32_t q = 0; q < n; ++q) {
        SpritePosition& p = l.sprites[q];
        std::string m = data::upperCase(data::field(l.spriteNames[q], 0));
        if (m.empty()) {
            p.partsCount = 0;
            continue;
        }
        // The sets lie one behind the other in the tables: position 1 of a set of three reads
        // entry 3 + 1 = 4.
        int32_t x0 = S[script::kSpriteXFirst + kLayoutStart[n] + q];
        int32_t y0 = S[script::kSpriteYFirst + kLayoutStart[n] + q];
        // Opacity and offsets in the S bank carry 8 fractional bits, so 255 is stored as 65280.
        S[script::kSpriteOpacityFirst + q] = S[script::kSpriteDefaultOpacityFirst + q] * 256;
        S[script::kSpriteOffsetXFirst + q] = S[script::kSpriteOffsetYFirst + q] = 0;
        p.zoom = 0;
        p.offsetX = p.offsetY = 0;
        p.x = x0;
        p.y = y0;
        if (m[0] == '#') placeComposite(e, p, m, x0);
        else placePlain(e, p, q, m, x0);
    }
    // A negative transition places the sprites without starting one, as restoreSprites needs.
    if (transition >= 0) {
        startTransition(e, transition);
        if (e.dispatch.transitionState != 0) e.dispatch.transitionState = 3;
    }
}

// Emptying the caches makes the stored slot indexes meaningless, so the positions are cleared
// along with them. The names survive, and a later "-" operand can still refer to them.
void removeSprites(Engine& e, int32_t transition) {
    lookUpBody(e, std::string());
    lookUpPart(e, std::string());
    clearPositions(e);
    e.layers.spriteCount = 0;
    if (transition >= 0) startTransition(e, transition);
}

void moveSprite(Engine& e, int32_t kind, int32_t q, int32_t ms, int32_t x, int32_t y) {
    if (q < 0 || q >= kSetPositions || kind < 0 || kind > 2) return;
    // The range also keeps the products with 256 below within 32 bits.
    x = std::clamp(x, -32768, 32767);   // the operands are words
    y = std::clamp(y, -32768, 32767);
    auto& S = e.banks.S;
    int32_t& offsetX = S[script::kSpriteOffsetXFirst + q];
    int32_t& offsetY = S[script::kSpriteOffsetYFirst + q];
    int32_t& opacity = S[script::kSpriteOpacityFirst + q];
    int32_t startX = 0, startY = 0, endX = x, endY = y;
    // An entering sprite starts at the given offset and ends at 0, its own place; the other kinds
    // start from the present offset and end at the given one.
    if (kind == 0) {
        startX = x;
        startY = y;
        endX = endY = 0;
        offsetX = x * 256;
        offsetY = y * 256;
    } else {
        startX = offsetX / 256;
        startY = offsetY / 256;
    }
    bool quick = e.quickButtons.skipMode || e.banks.G[script::kEffectsOff] != 0;
    // 1000 ms make 62 steps, or 15 when quick. Below one step the loop is skipped and the sprite
    // jumps to its end.
    int32_t steps = ms / (quick ? 64 : 16);
    if (steps > 0) {
        // Whole-number division drops the rest: 100 pixels in 62 steps advance by 1 each and reach
        // 61 in the last step, and 50 pixels do not move at all until the end.
        int32_t dx = (endX - startX) / steps, dy = (endY - startY) / steps;
        e.clock.framesToSkip = 0;
        for (int32_t l = 0; l < steps;) {
            offsetX = static_cast<int32_t>((double(dx) * l + startX) * 256.0);
            offsetY = static_cast<int32_t>((double(dy) * l + startY) * 256.0);
            opacity = kind == 0 ? ((l + 1) * 255 / steps) * 256 : kind == 1 ? ((steps - l) * 255 / steps) * 256 : 255 * 256;
            // The frame is run from inside the loop, after the bank values are written. A result
            // above 0 drops that many steps, so the move catches up instead of lasting longer.
            l += 1 + engine::nestedFrameStep(e);
        }
    }
    // Sets the exact end, making up for the rounded steps. A sprite that has left stays in the set
    // with opacity 0; it is not removed.
    offsetX = endX * 256;
    offsetY = endY * 256;
    opacity = kind == 1 ? 0 : 255 * 256;
}

void placeSprite(Engine& e, int32_t q, int32_t x, int32_t y) {
    if (q < 0 || q >= kCharacterSlots) return;
    SpritePosition& p = e.layers.sprites[q];
    // Uses the half width and y offset stored when the picture was placed: x 400 with a half width
    // of 150 gives 250.
    p.x = position(int64_t(x) - p.halfWidth);
    p.y = position(int64_t(y) + p.yOffset);
}

void placeCharacter(Engine& e, int32_t q, const std::string& rawName, int32_t x, int32_t y) {
    if (q < 0 || q >= kCharacterSlots) return;
    std::string name = data::upperCase(rawName);
    int32_t body = lookUpBody(e, name);
    // A missing picture returns before anything is changed, so the character keeps its former
    // picture and place.
    if (body < 0) return;
    SceneLayers& l = e.layers;
    // Leaving a numbered set: its positions would otherwise reappear as characters.
    if (l.spriteCount > 0) clearPositions(e);
    const UsageSlot& b = e.usageCaches.bodies[body];
    SpritePosition& p = l.sprites[q];
    p.width = b.width;
    p.height = b.height;
    l.spriteNames[q] = name;
    // The place as requested, before centring and anchoring, is kept so that replaceCharacters can
    // repeat the call.
    p.requestX = x;
    p.requestY = y;
    if (q < kRequestedInBank) {
        e.banks.S[script::kSpriteXFirst + q] = x;
        e.banks.S[script::kSpriteYFirst + q] = y;
    }
    p.halfWidth = b.width / 2;
    p.x = position(int64_t(x) - b.width / 2);
    p.centreX = position(x);
    p.yOffset = anchorOffset(e, b.height);
    p.y = position(int64_t(y) + p.yOffset);
    p.centreY = position(int64_t(y) + p.yOffset + b.height / 2);
    p.offsetX = p.offsetY = 0;
    p.partsCount = 1;
    p.body = body;
    p.opacity = 255;
    p.zoom = 0;
    // Switches to free placement: the count no longer tells how many are shown, and it stays -1
    // even after the last character is removed singly.
    l.spriteCount = -1;
}

void removeCharacter(Engine& e, int32_t slot) {
    SceneLayers& l = e.layers;
    // 255 stands for all slots. The names are cleared too, which removeSprites does not do, so no
    // rebuild brings the characters back.
    if (slot == 255) {
        removeSprites(e, -1);
        for (int32_t q = 0; q < kCharacterSlots; ++q) l.spriteNames[q].clear();
        return;
    }
    if (slot < 0 || slot >= kCharacterSlots) return;
    l.sprites[slot].partsCount = 0;
    l.sprites[slot].body = -1;
    l.spriteNames[slot].clear();
}

void clearFreeSprites(Engine& e, int32_t slot) { removeCharacter(e, slot < 0 ? 255 : slot); }

void replaceCharacters(Engine& e, CharacterPlaces places) {
    SceneLayers& l = e.layers;
    for (int32_t q = 0; q < kCharacterSlots; ++q) {
        SpritePosition& p = l.sprites[q];
        // Hidden first, so a character whose picture can no longer be loaded stays away instead of
        // pointing at an old slot.
        p.partsCount = 0;
        p.body = -1;
        if (l.spriteNames[q].empty()) continue;
        // The layout tables also hold the first slots' places, but a CALL or
        // SET_SPR rewrites them: only a load takes its places from the bank.
        bool fromBank = places == CharacterPlaces::FromBank && q < kRequestedInBank;
        int32_t x = fromBank ? e.banks.S[script::kSpriteXFirst + q] : p.requestX;
        int32_t y = fromBank ? e.banks.S[script::kSpriteYFirst + q] : p.requestY;
        // placeCharacter resets both values to 255 and 0, so they are saved around the call.
        int32_t opacity = p.opacity, zoom = p.zoom;
        placeCharacter(e, q, l.spriteNames[q], x, y);
        p.opacity = opacity;
        p.zoom = zoom;
    }
}

void setSpriteState(Engine& e, int32_t count, const std::vector<std::string>& names, int32_t sprLine,
                    int32_t transition) {
    SceneLayers& l = e.layers;
    // A shorter list leaves the remaining names as they were; a longer one is cut to the array's
    // size.
    size_t n = std::min(names.size(), l.spriteNames.size());
    std::copy_n(names.begin(), n, l.spriteNames.begin());
    l.spriteLine = sprLine;
    // The count is stored before placing: with -1 already set, placeCharacter does not take the
    // characters for a numbered set and clear them.
    l.spriteCount = count;
    if (count == -1) replaceCharacters(e);
    else setSprites(e, transition);
}

void spriteState(const Engine& e, int32_t& count, std::vector<std::string>& names, int32_t& sprLine) {
    const SceneLayers& l = e.layers;
    count = l.spriteCount;
    names.assign(l.spriteNames.begin(), l.spriteNames.end());
    sprLine = l.spriteLine;
}

void restoreSprites(Engine& e, int32_t spriteCount) {
    // The names must already be in the layers; only the count is handed in.
    e.layers.spriteCount = spriteCount;
    if (spriteCount == -1) replaceCharacters(e, CharacterPlaces::FromBank);
    else setSprites(e, -1);
}

}  // namespace graphics
