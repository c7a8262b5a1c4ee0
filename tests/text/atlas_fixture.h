// Glyph atlases for the tests, made without an Engine.
#pragma once

#include <memory>
#include <string>

#include "text/glyph_atlas.h"

namespace testing_support {

inline std::unique_ptr<text::GlyphAtlas> makeAtlas(const std::string& face, int32_t size, int32_t threads = 2,
                                                   bool primitive = false, bool heart = false) {
    auto atlas = std::make_unique<text::GlyphAtlas>();
    text::FontChoice font;
    font.faceName = face;
    font.size = size;
    font.primitive = primitive;
    font.heartMark = heart;
    text::setAtlasFont(*atlas, font);
    text::renderAtlas(*atlas, threads);
    return atlas;
}

// One Mincho atlas at 24 pixels, rendered once for the whole test program.
inline const text::GlyphAtlas& minchoAtlas() {
    static std::unique_ptr<text::GlyphAtlas> atlas = makeAtlas(text::kMinchoFace, 24);
    return *atlas;
}

// Counts the non-zero bytes of a plane.
inline int inkCount(const uint8_t* plane, size_t bytes) {
    int n = 0;
    for (size_t i = 0; i < bytes; ++i) n += plane[i] != 0;
    return n;
}

}  // namespace testing_support
