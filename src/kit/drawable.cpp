/*
 * Keeps the renderer's pictures in a table of reusable slots and hands out integer handles to
 * them. Each look-up goes through indexOf, which rejects handles that are negative, of another
 * generation or for a free slot. Changes to existing pictures first run the table's hook, then
 * touch the slot, so pending draws can still read the old pixels. New and mutably accessed
 * pictures take a fresh version from one shared counter.
 */
#include "kit/drawable.h"

namespace kit {

namespace {

// Handles are slot index plus generation; the index part leaves room for far
// more pictures than a game keeps at once.
constexpr int32_t kIndexBits = 20;
constexpr int32_t kIndexMask = (1 << kIndexBits) - 1;
// Generations stay below 2048, which keeps the sign bit clear and handles non-negative. Generation
// 1 with index 5 gives 1048576 + 5 = 1048581.
constexpr int32_t kGenerationLimit = 1 << (31 - kIndexBits);

int32_t indexOf(const DrawableTable& table, int32_t handle) {
    if (handle < 0) return -1;
    if ((handle >> kIndexBits) != table.generation) return -1;
    int32_t index = handle & kIndexMask;
    if (index >= static_cast<int32_t>(table.slots.size()) || !table.used[index]) return -1;
    return index;
}

void aboutToChange(DrawableTable& table) {
    if (table.beforeChange) table.beforeChange(table.changeUser);
}

// Takes the lowest free slot, so a deleted handle's number can return within the same generation;
// the version tells the two pictures apart.
int32_t store(DrawableTable& table, Drawable&& drawable) {
    size_t index = 0;
    while (index < table.used.size() && table.used[index]) ++index;
    // A larger index would spill into the generation bits.
    if (index > static_cast<size_t>(kIndexMask)) return kNoHandle;
    if (index == table.used.size()) {
        table.slots.emplace_back();
        table.used.push_back(0);
    }
    table.slots[index] = std::move(drawable);
    table.slots[index].version = freshVersion(table);
    table.used[index] = 1;
    return (table.generation << kIndexBits) | static_cast<int32_t>(index);
}

bool sizeOk(int32_t width, int32_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

}  // namespace

uint64_t freshVersion(DrawableTable& table) { return ++table.lastVersion; }

void refreshDrawableOpacity(Drawable& drawable) {
    // ANDing all pixels leaves 255 in the top byte only if every alpha byte is 255.
    uint32_t all = 0xFF000000u;
    for (uint32_t p : drawable.pixels) all &= p;
    drawable.opaque = (all & 0xFF000000u) == 0xFF000000u;
}

int32_t createDrawable(DrawableTable& table, const Image& image) {
    if (!sizeOk(image.width, image.height)) return kNoHandle;
    size_t count = static_cast<size_t>(image.width) * image.height;
    Drawable d;
    d.width = image.width;
    d.height = image.height;
    if (image.palette) {
        if (image.indices.size() != count) return kNoHandle;
        d.pixels.resize(count);
        // Palette colours keep their own alpha; hasAlpha is not consulted for them.
        for (size_t i = 0; i < count; ++i) d.pixels[i] = image.colors[image.indices[i]];
    } else {
        if (image.pixels.size() != count) return kNoHandle;
        d.pixels = image.pixels;
        // A picture without alpha is drawn as opaque whatever its alpha bytes hold.
        if (!image.hasAlpha)
            for (uint32_t& p : d.pixels) p |= 0xFF000000u;
    }
    refreshDrawableOpacity(d);
    return store(table, std::move(d));
}

int32_t createBlankDrawable(DrawableTable& table, int32_t width, int32_t height) {
    if (!sizeOk(width, height)) return kNoHandle;
    Drawable d;
    d.width = width;
    d.height = height;
    d.pixels.assign(static_cast<size_t>(width) * height, 0);
    return store(table, std::move(d));
}

void deleteDrawable(DrawableTable& table, int32_t handle) {
    int32_t index = indexOf(table, handle);
    if (index < 0) return;
    aboutToChange(table);
    // Frees the pixels but keeps the slot, so the indices in other handles stay right.
    table.slots[index] = Drawable{};
    table.used[index] = 0;
}

// The pointer lasts only until the table changes: a later creation may grow slots and move every
// Drawable. After writing alpha, call refreshDrawableOpacity.
Drawable* drawableAt(DrawableTable& table, int32_t handle) {
    int32_t index = indexOf(table, handle);
    if (index < 0) return nullptr;
    aboutToChange(table);
    table.slots[index].version = freshVersion(table);
    return &table.slots[index];
}

const Drawable* drawableAt(const DrawableTable& table, int32_t handle) {
    int32_t index = indexOf(table, handle);
    return index < 0 ? nullptr : &table.slots[index];
}

bool drawableSize(const DrawableTable& table, int32_t handle, int32_t& width, int32_t& height) {
    // The const table selects the const look-up, so asking for a size neither runs the hook nor
    // renews the version.
    const Drawable* d = drawableAt(table, handle);
    if (!d) return false;
    width = d->width;
    height = d->height;
    return true;
}

int32_t liveDrawableCount(const DrawableTable& table) {
    int32_t n = 0;
    for (uint8_t u : table.used) n += u;
    return n;
}

void releaseAllDrawables(DrawableTable& table) {
    aboutToChange(table);
    table.slots.clear();
    table.slots.shrink_to_fit();
    table.used.clear();
    // Wraps from 2047 to 1. lastVersion is deliberately left alone, so versions stay unique across
    // releases.
    table.generation = table.generation + 1 >= kGenerationLimit ? 1 : table.generation + 1;
}

}  // namespace kit
