// "_FONTSET.ORB" of arbitrary header and size: the loader takes the file only
// when its header names the atlas's cell size and face and it holds exactly
// one header and one whole atlas; a taken file gives every glyph. Input: the
// font size, the face (one of the three the engine writes), a size change of
// the file around the exact size (-2 .. +2 bytes, or the input's own size),
// then the file's first bytes. The file is made long without writing the
// glyphs, which read as zeros.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "../fuzz_parts.h"
#include "text/fontset_file.h"
#include "text/glyph_atlas.h"

namespace {

// Characters all over the slot table: first and last one-byte codes, kana, kanji, the last lead.
constexpr uint32_t kCodes[] = {0x20, 0x41, 0xDF, 0x8140, 0x829F, 0x82F1, 0x889F, 0xEAA4, 0xFCFC};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const char* const kFaces[] = {text::kMinchoFace, text::kGothicFace, text::kMeiryoFace};
    text::FontChoice font;
    font.size = data[0] % (text::kMaxFontSize + 1);
    font.faceName = kFaces[data[1] % 3];
    auto atlas = std::make_unique<text::GlyphAtlas>();
    text::setAtlasFont(*atlas, font);
    std::string path = fuzz_parts::writeScratch(text::kFontsetFileName, data + 3, size - 3);
    size_t whole = size_t(text::kFontsetHeaderBytes) + size_t(atlas->glyphBytes) * text::kGlyphSlots;
    int change = data[2] % 6;   // 0..4: the exact size -2 .. +2; 5: the file as written
    if (change < 5) std::filesystem::resize_file(path, whole + size_t(change) - 2);

    if (!text::loadFontset(*atlas, path)) return 0;
    fuzz_parts::require(change == 2 || (change == 5 && size - 3 == whole));
    text::AtlasBytes glyphs = text::atlasGlyphs(*atlas);
    fuzz_parts::require(glyphs.data && glyphs.size == whole - size_t(text::kFontsetHeaderBytes));
    volatile uint8_t sink = 0;
    for (uint32_t code : kCodes) {
        const uint8_t* glyph = text::glyphAt(*atlas, code);
        if (glyph) sink = sink + glyph[0] + glyph[atlas->glyphBytes - 1];
    }
    (void)sink;
    return 0;
}
