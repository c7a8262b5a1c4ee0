// Installed fonts: fontconfig finds the file behind a face name and lists the
// Japanese faces; FreeType renders glyph outlines to 8-bit grey at a pixel size.
// Face names cross this edge as CP932 bytes, as the engine keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

struct FontFile {
    std::string path;        // the font file on disk
    int32_t index = 0;       // the face inside a collection
    std::string familyUtf8;  // the family fontconfig chose
};

// Finds the installed font for a face name (CP932, e.g. "ＭＳ 明朝"). The look-up
// always asks for Japanese coverage: a name that is not installed (or whose
// match has no Japanese glyphs) falls back to a Japanese face, Mincho-like for
// names that say Mincho, Gothic-like otherwise. False only when no installed
// font covers Japanese.
bool findFontFile(const std::string& faceCp932, FontFile& out);
// Finds an installed font that has a glyph for the code point (the menu bar's
// GBK labels need Simplified-Chinese glyphs a Japanese face may lack).
bool findFontFileForCharacter(char32_t code, FontFile& out);

// The installed faces that cover Japanese, by their Japanese names (CP932),
// sorted and without duplicates; vertical faces ("@" names) are left out.
std::vector<std::string> listJapaneseFaces();

// A face opened for rendering. FreeType faces are not shared between threads:
// each rendering thread opens its own.
struct FontFace;
struct FontFaceCloser {
    void operator()(FontFace* face) const;
};
using FontFaceHandle = std::unique_ptr<FontFace, FontFaceCloser>;

// Opens the font; nullptr when FreeType cannot read it.
FontFaceHandle openFontFace(const FontFile& file);
// Sets the em size in pixels and the synthetic bold; false for a size FreeType refuses.
bool setFontFaceSize(FontFace& face, int32_t emPixels, bool bold);
// The distance from the top of a text line to its baseline, in pixels, at the current size.
int32_t fontAscent(const FontFace& face);

enum class GlyphShades {
    Levels65,   // 0..64, the scale of grey glyph outlines
    Grey256,    // 0..255, as a canvas draws white text on black
};

// One rendered glyph: its black box and where the box sits against the pen.
struct GlyphBitmap {
    int32_t width = 0, height = 0;
    int32_t left = 0;   // pen x to the box's left column
    int32_t top = 0;    // baseline to the box's top row (up is positive)
    std::vector<uint8_t> pixels;   // width * height shades, rows top to bottom
};

// Renders one code point; false (and an empty bitmap) when the face has no glyph for it.
bool renderGlyph(FontFace& face, char32_t codePoint, GlyphShades shades, GlyphBitmap& out);

// Converts an 8-bit coverage to the 65-level scale of glyph outlines.
constexpr uint8_t coverageToLevel65(uint8_t coverage) { return uint8_t((coverage * 64 + 127) / 255); }

}  // namespace kit
