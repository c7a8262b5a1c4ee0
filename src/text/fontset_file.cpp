#include "text/fontset_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kit/files.h"

namespace text {

namespace {

size_t atlasBytes(const GlyphAtlas& atlas) { return static_cast<size_t>(atlas.glyphBytes) * kGlyphSlots; }

}  // namespace

FontsetHeader fontsetHeader(const GlyphAtlas& atlas) {
    FontsetHeader header{};
    header[0] = static_cast<uint8_t>(atlas.cellWidth);
    header[1] = static_cast<uint8_t>(atlas.cellHeight);
    size_t name = std::min(atlas.font.faceName.size(), size_t(kFontsetNameBytes));
    std::memcpy(header.data() + kFontsetNameOffset, atlas.font.faceName.data(), name);
    return header;
}

bool fontsetMatches(const FontsetHeader& header, const GlyphAtlas& atlas) {
    FontsetHeader own = fontsetHeader(atlas);
    if (header[0] != own[0] || header[1] != own[1]) return false;
    // Names compare up to the first NUL within the field, as C strings.
    for (int32_t i = 0; i < kFontsetNameBytes; ++i) {
        uint8_t a = header[size_t(kFontsetNameOffset + i)], b = own[size_t(kFontsetNameOffset + i)];
        if (a != b) return false;
        if (a == 0) break;
    }
    return true;
}

bool loadFontset(GlyphAtlas& atlas, const std::string& path) {
    // The file is mapped, not read: a game shows a few hundred of its 24768
    // glyphs, and only their pages are ever read. Never trust the file past
    // its size: it must hold one header and one whole atlas.
    kit::MappedFile file;
    if (!file.open(path) || file.size() != kFontsetHeaderBytes + atlasBytes(atlas)) return false;
    FontsetHeader header{};
    std::memcpy(header.data(), file.data(), header.size());
    if (!fontsetMatches(header, atlas)) return false;
    atlas.glyphs = kit::LargeBytes();   // the rendered copy, if any, is let go
    atlas.cacheFile = std::move(file);
    atlas.fromCache = true;
    return true;
}

bool writeFontset(const GlyphAtlas& atlas, const std::string& path) {
    FontsetHeader header = fontsetHeader(atlas);
    AtlasBytes glyphs = atlasGlyphs(atlas);
    if (glyphs.data && kit::writeFilePieces(path, {{header.data(), header.size()}, {glyphs.data, glyphs.size}}))
        return true;
    kit::removeFile(path);
    return false;
}

}  // namespace text
