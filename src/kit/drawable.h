// Drawable pictures: the kit-owned pixel buffers that the renderer draws.
// A drawable is made from a CPU-side image (the master copy stays with its
// owner) and can be released at any time; releasing all of them at once and
// making them again from the masters is how the engine rebuilds its graphics.
// Handles carry a generation, so a handle kept across a release never finds
// a newer picture.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/image.h"

namespace kit {

struct Drawable {
    int32_t width = 0;
    int32_t height = 0;
    bool opaque = false;              // every alpha byte is 255: drawing it needs no blend
    std::vector<uint32_t> pixels;     // BGRA, width * height
};

struct DrawableTable {
    std::vector<Drawable> slots;
    std::vector<uint8_t> used;
    int32_t generation = 1;           // raised by every release of all drawables
};

// Makes a drawable holding a copy of the image (palette images through their palette); -1 on failure.
int32_t createDrawable(DrawableTable& table, const Image& image);
// Makes a blank (transparent black) drawable, for captures; -1 when the size is invalid.
int32_t createBlankDrawable(DrawableTable& table, int32_t width, int32_t height);
void deleteDrawable(DrawableTable& table, int32_t handle);
Drawable* drawableAt(DrawableTable& table, int32_t handle);
const Drawable* drawableAt(const DrawableTable& table, int32_t handle);
bool drawableSize(const DrawableTable& table, int32_t handle, int32_t& width, int32_t& height);
int32_t liveDrawableCount(const DrawableTable& table);
// Frees every drawable; every handle given out so far becomes invalid.
void releaseAllDrawables(DrawableTable& table);
// Recomputes the opaque flag after the pixels were changed in place.
void refreshDrawableOpacity(Drawable& drawable);

}  // namespace kit
