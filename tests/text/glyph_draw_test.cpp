/*
 * Checks the drawing of text from atlas glyphs into 32-bit images. Most tests draw the same text
 * twice, once through a string function and once character by character at positions worked out by
 * hand, and compare all pixels. The others compute pixels from the glyph planes or check the
 * parsing of colour tags. The shared atlas serves wherever it is only read; drawing at other sizes
 * and through the engine uses atlases of their own.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "script/s_bank.h"
#include "text/atlas_fixture.h"
#include "text/glyph_draw.h"

namespace {

using testing_support::minchoAtlas;

// The colour is a mask on the grey value, so white leaves the glyph's shades as they are.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFF00000;   // "[CF00]": F gives 240

kit::Image blank(int32_t width = 240, int32_t height = 60) { return kit::makeImage(width, height); }

// Cells are 36 pixels wide but only 12 apart here, so neighbours overlap. Because pixels are ORed
// in, a later character does not erase the margin of the one before.
TEST(GlyphDraw, StringsAdvanceHalfAPitchPerByte) {
    const text::GlyphAtlas& atlas = minchoAtlas();
    kit::Image drawn = blank(), expected = blank(), wrong = blank();
    text::drawString(atlas, "ABC", 24, kWhite, 10, 5, drawn);
    for (int32_t i = 0; i < 3; ++i) text::drawCharacter(atlas, 'A' + uint32_t(i), kWhite, 10 + 12 * i, 5, expected);
    EXPECT_EQ(drawn.pixels, expected.pixels);   // A, B, C at x, x + 12, x + 24
    // Stepping by the full pitch must give another picture, which shows that the comparison above
    // can tell the two apart.
    for (int32_t i = 0; i < 3; ++i) text::drawCharacter(atlas, 'A' + uint32_t(i), kWhite, 10 + 24 * i, 5, wrong);
    EXPECT_NE(drawn.pixels, wrong.pixels);

    // A two-byte character takes two half-pitches; a lead byte without its trail ends the text.
    kit::Image mixed = blank(), parts = blank();
    // The literal is split because B is a hex digit: written together, "\xA0B" would be read as
    // one escape. B lands at 12 + 24 = 36, after one single and one double advance.
    text::drawString(atlas, "A\x82\xA0" "B\x82", 24, kWhite, 0, 0, mixed);
    text::drawCharacter(atlas, 'A', kWhite, 0, 0, parts);
    text::drawCharacter(atlas, 0x82A0, kWhite, 12, 0, parts);
    text::drawCharacter(atlas, 'B', kWhite, 36, 0, parts);
    EXPECT_EQ(mixed.pixels, parts.pixels);

    // A character whose advance would pass the right edge is not drawn.
    kit::Image narrow = blank(40, 60), three = blank(40, 60);
    // C ends at 36 and fits into 40 pixels, while D would end at 48.
    text::drawString(atlas, "ABCD", 24, kWhite, 0, 0, narrow);
    text::drawString(atlas, "ABC", 24, kWhite, 0, 0, three);
    EXPECT_EQ(narrow.pixels, three.pixels);
}

TEST(GlyphDraw, PixelsAreGreyAndColourWithTheHaloAsAlphaOredIn) {
    const text::GlyphAtlas& atlas = minchoAtlas();
    const uint32_t colour = 0x80FF8040;
    kit::Image image = blank();
    // Starting from 1 rather than 0 shows that existing bits survive the drawing.
    std::fill(image.pixels.begin(), image.pixels.end(), 0x00000001u);
    text::drawCharacter(atlas, 0x889F, colour, 3, 4, image);   // 亜
    const uint8_t* glyph = text::glyphAt(atlas, 0x889F);
    const size_t plane = size_t(atlas.cellWidth) * atlas.cellHeight;
    int seen = 0;
    for (int32_t y = 0; y < atlas.cellHeight; ++y) {
        for (int32_t x = 0; x < atlas.cellWidth; ++x) {
            size_t p = size_t(y) * atlas.cellWidth + x;
            // The grey reaches only the lower three bytes, so the colour's own alpha of 0x80 has
            // no effect. The mask is an AND and not a multiplication: grey 0x40 with green 0x80
            // gives 0.
            uint32_t expect = ((glyph[p] * 0x010101u) & colour) | uint32_t(glyph[plane + p]) << 24 | 1u;
            ASSERT_EQ(image.row(4 + y)[3 + x], expect) << x << "," << y;
            // Counts pixels that are full in both planes, so the comparison is known to have
            // covered solid ink.
            seen += glyph[p] == 255 && glyph[plane + p] == 255;
        }
    }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(image.row(0)[0], 1u);
}

TEST(GlyphDraw, EveryEdgeClips) {
    const text::GlyphAtlas& atlas = minchoAtlas();
    kit::Image whole = kit::makeImage(atlas.cellWidth, atlas.cellHeight);
    text::drawCharacter(atlas, 0x889F, kWhite, 0, 0, whole);
    // The first position cuts the cell at the left and top, the second at the right and bottom.
    // The other three put it wholly outside; at x = -40, for example, the 36-pixel cell ends
    // before column 0.
    for (auto [x, y] : {std::pair{-10, -7}, {20, 30}, {-40, 0}, {0, -50}, {1000, 1000}}) {
        kit::Image image = kit::makeImage(30, 40);
        text::drawCharacter(atlas, 0x889F, kWhite, x, y, image);
        for (int32_t iy = 0; iy < image.height; ++iy) {
            for (int32_t ix = 0; ix < image.width; ++ix) {
                int32_t gx = ix - x, gy = iy - y;
                bool inside = gx >= 0 && gy >= 0 && gx < whole.width && gy < whole.height;
                ASSERT_EQ(image.row(iy)[ix], inside ? whole.row(gy)[gx] : 0u) << x << "," << y;
            }
        }
    }
    // The palette image has indices but no 32-bit pixels to write to, and the empty one has
    // neither. Nothing is asserted: the calls just have to return.
    kit::Image palette;
    palette.palette = true;
    palette.width = palette.height = 8;
    palette.indices.assign(64, 0);
    text::drawString(atlas, "A", 24, kWhite, 0, 0, palette);   // not a 32-bit image: nothing happens
    kit::Image empty;
    text::drawCharacter(atlas, 'A', kWhite, 0, 0, empty);
}

TEST(GlyphDraw, CentredCaptionsSkipTagsAndTakeColourFromThem) {
    const text::GlyphAtlas& atlas = minchoAtlas();
    kit::Image drawn = blank(300), expected = blank(300);
    text::drawCentredString(atlas, "AB[CF00]CD", 24, kWhite, 6, drawn);
    // Tags must not count towards the width: x is (300 - 48) / 2 = 126, whereas counting all ten
    // bytes would give 90.
    const int32_t x = (300 - 4 * 12) / 2;   // four visible bytes
    text::drawCharacter(atlas, 'A', kWhite, x, 6, expected);
    text::drawCharacter(atlas, 'B', kWhite, x + 12, 6, expected);
    text::drawCharacter(atlas, 'C', kRed, x + 24, 6, expected);
    text::drawCharacter(atlas, 'D', kRed, x + 36, 6, expected);
    EXPECT_EQ(drawn.pixels, expected.pixels);
    kit::Image redOnly = blank(300);
    text::drawCentredString(atlas, "[CF00]C", 24, kWhite, 6, redOnly);
    int red = 0;
    for (uint32_t p : redOnly.pixels) {
        EXPECT_EQ(p & 0xFFFF, 0u);   // no green, no blue
        // Red is 0xF0 only where the grey has its upper four bits set, so just the solid part of
        // the letter is counted.
        red += kit::pixelRed(p) == 0xF0;
    }
    EXPECT_GT(red, 5);

    // The length is in bytes, not characters, since each byte advances half a pitch. A lone lead
    // byte at the end still counts as one, although drawString does not draw it.
    const std::pair<std::string, int32_t> lengths[] = {
        {"", 0}, {"ABC", 3}, {"[CF00]AB", 2}, {"\x82\xA0[x]\x82\xA2", 4},
        {"[unclosed", 0}, {"\x81\x5B", 2},   // "ー": its trail is "[" but it is no tag
        {"AB\x82", 3},
    };
    for (const auto& [text, length] : lengths) EXPECT_EQ(text::visibleLength(text), length) << text;
    // Each digit is multiplied by 16. A character not taken as a digit, such as G or a lower-case
    // f, gives 0xFF for its channel, and so does a missing digit.
    const std::pair<std::string, uint32_t> colours[] = {
        {"F00", 0xFFF00000}, {"0F0", 0xFF00F000}, {"123", 0xFF102030}, {"G00", 0xFFFF0000}, {"f0", 0xFFFF00FF},
    };
    for (const auto& [digits, colour] : colours) EXPECT_EQ(text::tagColour(digits), colour) << digits;
}

TEST(GlyphDraw, SizedStringsRenderPerCharacterAndSkipTheFullWidthSpace) {
    auto atlas = std::make_unique<text::GlyphAtlas>();
    text::FontChoice font;
    font.faceName = text::kMinchoFace;
    font.size = 24;
    text::setAtlasFont(*atlas, font);
    kit::Image drawn = blank(), expected = blank();
    // Size 10 and pitch 20 are separate: each two-byte character advances 20 pixels whatever its
    // size. The space draws nothing but keeps its place, so the last character stands at 4 + 40.
    text::drawSizedString(*atlas, "\x82\xA0\x81\x40\x82\xA2", 10, 20, kWhite, 4, 2, drawn);   // あ　い
    text::drawSizedCharacter(*atlas, 0x82A0, kWhite, 4, 2, 10, expected);
    text::drawSizedCharacter(*atlas, 0x82A2, kWhite, 4 + 40, 2, 10, expected);
    EXPECT_EQ(drawn.pixels, expected.pixels);
    // Without this, two empty images would pass as equal.
    EXPECT_NE(drawn.pixels, blank().pixels);
}

TEST(GlyphDraw, DefaultColourComesFromTheTextColourVariable) {
    Engine e;
    text::setAtlasFont(e.glyphAtlas, minchoAtlas().font);
    e.glyphAtlas.glyphs = minchoAtlas().glyphs;
    // The variable is a signed 32-bit number; a colour with its top bit set is stored as a
    // negative one and must come back with the same bits.
    e.banks.S[script::kTextColour] = int32_t(0xFF00C000);
    kit::Image drawn = blank(), expected = blank();
    text::drawStringInTextColour(e, "Ok", 24, 0, 0, drawn);
    text::drawString(minchoAtlas(), "Ok", 24, 0xFF00C000, 0, 0, expected);
    EXPECT_EQ(drawn.pixels, expected.pixels);
}

}  // namespace
