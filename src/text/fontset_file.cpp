#include "text/fontset_file.h"

#include <algorithm>
#include <cstring>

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
    // Never trust the file past its size: it must hold one header and one whole atlas.
    if (kit::fileSize(path) != static_cast<int64_t>(kFontsetHeaderBytes + atlasBytes(atlas))) return false;
    FontsetHeader header{};
    if (!kit::readFileAt(path, 0, header.data(), header.size()) || !fontsetMatches(header, atlas)) return false;
    atlas.glyphs.resize(atlasBytes(atlas));   // not cleared: the file fills every byte
    atlas.fromCache = kit::readFileAt(path, kFontsetHeaderBytes, atlas.glyphs.data(), atlas.glyphs.size());
    if (!atlas.fromCache) atlas.glyphs.clear();
    return atlas.fromCache;
}

bool writeFontset(const GlyphAtlas& atlas, const std::string& path) {
    FontsetHeader header = fontsetHeader(atlas);
    bool whole = atlas.glyphs.size() == atlasBytes(atlas);
    if (whole && kit::writeFilePieces(path, {{header.data(), header.size()}, {atlas.glyphs.data(), atlas.glyphs.size()}}))
        return true;
    kit::removeFile(path);
    return false;
}

}  // namespace text
