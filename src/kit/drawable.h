// Drawable pictures: the kit-owned pixel buffers that the renderer draws.
// A drawable is made from a CPU-side image (the master copy stays with its
// owner) and can be released at any time; releasing all of them at once and
// making them again from the masters is how the engine rebuilds its graphics.
// Handles carry a generation, so a handle kept across a release never finds
// a newer picture.
//
// Every drawable also carries a version, a number never given out twice,
// renewed whenever its pixels may change: at its making and at every mutable
// look-up. The frame's recorded draws name their pictures by handle and
// version, so two frames that drew the same versions drew the same pixels
// even when a handle was deleted and given to another picture in between.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/image.h"

namespace kit {

struct Drawable {
    int32_t width = 0;
    int32_t height = 0;
    bool opaque = false;              // every alpha byte is 255: drawing it needs no blend
    uint64_t version = 0;             // renewed whenever the pixels may have changed
    std::vector<uint32_t> pixels;     // BGRA, width * height
};

struct DrawableTable {
    std::vector<Drawable> slots;
    std::vector<uint8_t> used;
    int32_t generation = 1;           // raised by every release of all drawables
    // The kit's one source of versions (drawables, masks and movie pictures
    // alike): 64 bits never run out.
    uint64_t lastVersion = 0;
    // Called before any drawable changes or goes (a mutable look-up, a delete,
    // a release of all), so draws still waiting to be carried out see the
    // pixels they were asked to draw. The kit points it at its own flush.
    void (*beforeChange)(void* user) = nullptr;
    void* changeUser = nullptr;
};

// A version never given out before.
uint64_t freshVersion(DrawableTable& table);

// Makes a drawable holding a copy of the image (palette images through their palette); -1 on failure.
int32_t createDrawable(DrawableTable& table, const Image& image);
// Makes a blank (transparent black) drawable, for captures; -1 when the size is invalid.
int32_t createBlankDrawable(DrawableTable& table, int32_t width, int32_t height);
void deleteDrawable(DrawableTable& table, int32_t handle);
// Mutable access: runs the table's change hook and renews the version, so
// ask for it only to change the pixels (the const form merely looks).
Drawable* drawableAt(DrawableTable& table, int32_t handle);
const Drawable* drawableAt(const DrawableTable& table, int32_t handle);
bool drawableSize(const DrawableTable& table, int32_t handle, int32_t& width, int32_t& height);
int32_t liveDrawableCount(const DrawableTable& table);
// Frees every drawable; every handle given out so far becomes invalid.
void releaseAllDrawables(DrawableTable& table);
// Recomputes the opaque flag after the pixels were changed in place.
void refreshDrawableOpacity(Drawable& drawable);

}  // namespace kit
