// "_FONTSET.ORB": the glyph atlas cached beside the game, so that only the
// first start (or a change of font) pays for rendering every glyph.
// Layout: byte 0 cell width, byte 1 cell height (low 8 bits each), bytes 2-121
// the face name NUL-padded, bytes 122-127 unused (written as 0), then the atlas.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "text/glyph_atlas.h"

namespace text {

inline constexpr const char* kFontsetFileName = "_FONTSET.ORB";
constexpr int32_t kFontsetHeaderBytes = 128;
constexpr int32_t kFontsetNameBytes = 120;   // the face name field, compared as a C string of at most this many
constexpr int32_t kFontsetNameOffset = 2;

using FontsetHeader = std::array<uint8_t, kFontsetHeaderBytes>;

// The header of the atlas's cell size and face name.
FontsetHeader fontsetHeader(const GlyphAtlas& atlas);
// True when a header was written for the atlas's cell size and face.
bool fontsetMatches(const FontsetHeader& header, const GlyphAtlas& atlas);
// Reads the atlas from the file when its header matches and it holds exactly a
// whole atlas; false otherwise (the atlas is then empty when the read itself failed).
bool loadFontset(GlyphAtlas& atlas, const std::string& path);
// Writes header and atlas. A failed write deletes the file, so that the next
// start renders the atlas again; the atlas in memory stays in use.
bool writeFontset(const GlyphAtlas& atlas, const std::string& path);

}  // namespace text
