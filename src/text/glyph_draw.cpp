/*
 * Walks CP932 strings character by character and merges glyph planes into 32-bit images. The
 * string functions differ in how they treat tags, how far they advance and when they stop at the
 * right edge, but all end in blitCell, which does the clipping. Positions may therefore lie partly
 * or wholly outside the image. visibleLength and drawCentredString skip tags through the same
 * tagEnd, so the measured width and the drawn text agree.
 */
#include "text/glyph_draw.h"

#include <algorithm>

#include "data/definition_text.h"
#include "engine/engine.h"
#include "script/s_bank.h"

namespace text {

namespace {

using data::characterAt;

constexpr uint32_t kFullWidthSpace = 0x8140;   // "　"
constexpr uint32_t kDigitUnknown = 255;        // a tag digit that is not 0-9 or A-F

// The end of the tag that starts at text[i] ("[" ... "]"): the index after "]", or the text's end.
size_t tagEnd(const std::string& text, size_t i) {
    // Two-byte characters are stepped over whole, because a trail byte may be 0x5D, the code of
    // "]", and would end the tag too early.
    for (size_t k = i + 1; k < text.size();) {
        if (text[k] == ']') return k + 1;
        k += isLeadByte(static_cast<uint8_t>(text[k])) ? 2 : 1;
    }
    return text.size();
}

bool usableImage(const kit::Image& image) {
    // The pixel count is checked because the blit writes through row pointers without further
    // tests.
    return !image.palette && image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * image.height;
}

// Writes a cell of grey and alpha planes (width x height each) at (x, y), clipped.
void blitCell(const uint8_t* grey, int32_t width, int32_t height, uint32_t colour, int32_t x, int32_t y,
              kit::Image& image) {
    if (!grey || !usableImage(image)) return;
    const uint8_t* alpha = grey + static_cast<size_t>(width) * height;
    // With x = -5 the columns start at 5; a cell wholly outside gives an empty range and nothing
    // is written.
    int32_t left = std::max(0, -x), right = std::min(width, image.width - x);
    int32_t top = std::max(0, -y), bottom = std::min(height, image.height - y);
    for (int32_t row = top; row < bottom; ++row) {
        const uint8_t* g = grey + static_cast<size_t>(row) * width;
        const uint8_t* a = alpha + static_cast<size_t>(row) * width;
        uint32_t* dst = image.row(y + row) + x;
        // The colour is a bit mask, not a factor: grey 0x80 under a channel of 0x40 gives 0. Its
        // top byte is ignored, as alpha comes from the halo. OR lets the empty margin of a cell
        // overlap its neighbour without erasing it.
        for (int32_t col = left; col < right; ++col) dst[col] |= ((g[col] * 0x010101u) & colour) | uint32_t(a[col]) << 24;
    }
}

// "8" gives 128 and "F" gives 240, so full 255 is reached only through a character that is no
// digit, lower-case letters included.
uint32_t digitChannel(char c) {
    if (c >= '0' && c <= '9') return uint32_t(c - '0') * 16;
    if (c >= 'A' && c <= 'F') return uint32_t(c - 'A' + 10) * 16;
    return kDigitUnknown;
}

}  // namespace

void drawCharacter(const GlyphAtlas& atlas, uint32_t code, uint32_t colour, int32_t x, int32_t y, kit::Image& image) {
    blitCell(glyphAt(atlas, code), atlas.cellWidth, atlas.cellHeight, colour, x, y, image);
}

void drawSizedCharacter(GlyphAtlas& atlas, uint32_t code, uint32_t colour, int32_t x, int32_t y, int32_t size,
                        kit::Image& image) {
    if (!renderSizedGlyph(atlas, code, size)) return;
    blitCell(atlas.scratchGlyph.data(), atlas.scratchWidth, atlas.scratchHeight, colour, x, y, image);
}

void drawString(const GlyphAtlas& atlas, const std::string& text, int32_t pitch, uint32_t colour, int32_t x, int32_t y,
                kit::Image& image) {
    uint32_t code = 0;
    for (size_t i = 0; i < text.size();) {
        int32_t bytes = characterAt(text, i, code);
        if (bytes == 0) break;
        // Halved before multiplying, so an odd pitch loses a pixel: 25 advances 12 per byte and 24
        // for a two-byte character.
        int32_t advance = pitch / 2 * bytes;
        // An advance that ends exactly at the edge still fits; the cell itself may be wider and is
        // then clipped.
        if (x + advance > image.width) break;
        drawCharacter(atlas, code, colour, x, y, image);
        x += advance;
        i += size_t(bytes);
    }
}

void drawStringInTextColour(Engine& engine, const std::string& text, int32_t pitch, int32_t x, int32_t y,
                            kit::Image& image) {
    drawString(engine.glyphAtlas, text, pitch, static_cast<uint32_t>(engine.banks.S[script::kTextColour]), x, y, image);
}

void drawCentredString(const GlyphAtlas& atlas, const std::string& text, int32_t pitch, uint32_t colour, int32_t y,
                       kit::Image& image) {
    // Ten visible bytes at pitch 24 in a 640-pixel image start at (640 - 120) / 2 = 260. Text
    // wider than the image starts at a negative x and loses its left part.
    int32_t x = (image.width - visibleLength(text) * (pitch / 2)) / 2;
    uint32_t code = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            size_t end = tagEnd(text, i);
            // The length test keeps text[i + 1] inside the string when "[" is the last byte.
            // "[CF80]" gives 0xFFF08000; in "[CF]" the bracket is taken as the second digit and
            // the third is absent, so both channels become 255.
            if (end - i >= 2 && text[i + 1] == 'C') colour = tagColour(text.substr(i + 2, std::min<size_t>(3, end - i - 2)));
            i = end;
            continue;
        }
        int32_t bytes = characterAt(text, i, code);
        if (bytes == 0) break;
        int32_t advance = pitch / 2 * bytes;
        // Stricter than drawString: a character ending exactly at the right edge is not drawn.
        if (x + advance >= image.width) break;
        drawCharacter(atlas, code, colour, x, y, image);
        x += advance;
        i += size_t(bytes);
    }
}

void drawSizedString(GlyphAtlas& atlas, const std::string& text, int32_t size, int32_t spacing, uint32_t colour,
                     int32_t x, int32_t y, kit::Image& image) {
    uint32_t code = 0;
    // Only the start of a character is tested against the edge, so the last one may be cut by the
    // clipping.
    for (size_t i = 0; i < text.size() && x < image.width;) {
        int32_t bytes = characterAt(text, i, code);
        if (bytes == 0) break;
        if (code != kFullWidthSpace) drawSizedCharacter(atlas, code, colour, x, y, size, image);
        x += spacing / 2 * bytes;
        i += size_t(bytes);
    }
}

int32_t visibleLength(const std::string& text) {
    int32_t length = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            i = tagEnd(text, i);
            continue;
        }
        // A lead byte at the very end counts as one, which also keeps the index from passing the
        // end.
        size_t bytes = isLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
        length += int32_t(bytes);
        i += bytes;
    }
    return length;
}

uint32_t tagColour(const std::string& digits) {
    uint32_t channel[3];
    for (size_t k = 0; k < 3; ++k) channel[k] = k < digits.size() ? digitChannel(digits[k]) : kDigitUnknown;
    return 0xFF000000u | channel[0] << 16 | channel[1] << 8 | channel[2];
}

}  // namespace text
