// The one loader of named pictures for display (PictureCache), the colour
// filters applied while loading, the picture-set lists, the three usage
// caches that hold the drawables of the layers, and the graphics rebuild.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Engine;

namespace graphics {

// Loads a picture through the cache: a CPU-side image handle (owned by the
// cache) with its size, or -1. An empty name empties the cache instead.
int32_t loadCachedPicture(Engine& engine, const std::string& name, int32_t& width, int32_t& height);
int32_t loadCachedPicture(Engine& engine, const std::string& name);
// Reports "GRA:" + name + " がない" through the error reporter.
void reportMissingPicture(Engine& engine, const std::string& name);
// True when S15 or S26 differs from the values the cache was filled under.
bool colourFiltersChanged(const Engine& engine);
// Applies the colour filter and the negative to an image in place.
void applyColourFilters(uint32_t* pixels, size_t count, int32_t filter, int32_t negative);

// Usage caches: a slot index or -1; an empty name empties that cache.
int32_t lookUpBody(Engine& engine, const std::string& name);
int32_t lookUpPart(Engine& engine, const std::string& name);
int32_t lookUpBackgroundPart(Engine& engine, const std::string& name, int32_t x, int32_t y);

// Deletes every cached picture and empties the usage caches.
void emptyPictureCache(Engine& engine);

// Releases every drawable and makes the pictures of the engine again from
// their CPU-side masters (flag 1: also the open screens and the scene).
void rebuildGraphics(Engine& engine, int flag);
// Registers the rebuild as the kit's surface-restore callback.
void registerSurfaceRestore(Engine& engine);

// ---- Picture names

// A solid colour: each character gives its hexadecimal digit times 16 (255 for a non-digit).
uint8_t colourDigit(char c);
// A background colour name: "S" and 4 or 5 characters in all.
bool isBackgroundColourName(const std::string& name);
// An overlay colour name: "S" and exactly 5 characters.
bool isOverlayColourName(const std::string& name);
// The colour of a name, read from its second character on (red, green, blue[, alpha]).
uint32_t backgroundColour(const std::string& name);
uint32_t overlayColour(const std::string& name);

// ---- Picture-set lists

struct SetMember {
    std::string name;          // field 0; empty for an empty line (it still counts as a member)
    std::string line;          // the whole line (a background's base picture is named by it)
    int32_t x = 0, y = 0;
};

// The members of entry "#..." in a set list, at most maxMembers lines; false when the entry is missing.
bool findSetEntry(const std::vector<std::string>& list, const std::string& entry, int maxMembers,
                  std::vector<SetMember>& members);

}  // namespace graphics
