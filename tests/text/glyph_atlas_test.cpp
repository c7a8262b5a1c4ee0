/*
 * Checks how glyph cells are numbered, rendered and stored. The tests go from the slot rule to
 * whole atlases, then to the steps below them: the smoothing pass, the halo built from it, the
 * heart mark and single cells rendered through a fixture. Several expectations are computed
 * independently, from a second rendering or a plain reference loop, and compared byte for byte.
 * Throughout, a stored glyph is a grey plane followed by a halo plane of the same size, so the
 * halo starts at width x height. Tests that change an atlas build their own, because the shared
 * one is const.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/install_settings.h"
#include "kit/text_encoding.h"
#include "text/atlas_fixture.h"
#include "text/font_setup.h"
#include "text/glyph_raster.h"
#include "text/heart_mark.h"

namespace {

using testing_support::inkCount;
using testing_support::minchoAtlas;

// One-byte codes take slots 0 to 191 as code - 0x20. Two-byte codes follow in rows of 191, one row
// per lead byte from 0x81: 192 + (lead - 0x81) * 191 + (trail - 0x40). So 0x889F gives 192 + 7 *
// 191 + 95. Trail 0x7F keeps its slot although nothing is rendered there, which leaves the formula
// without a gap. Codes outside these ranges give -1.
TEST(GlyphAtlas, SlotRuleCoversOneByteKatakanaKanjiAndRejectsTheRest) {
    const std::pair<uint32_t, int32_t> cases[] = {
        {0x20, 0},      {0x41, 33},      {0xB1, 145},     {0xDF, 191},   // one byte, half-width katakana
        {0x8140, 192},  {0x81FE, 382},   {0x8240, 383},   {0x889F, 192 + 7 * 191 + 95},  // 亜
        {0xFDFE, 192 + 124 * 191 + 190}, {0x817F, 192 + 63},  // a slot that is never rendered
        {0x1F, -1},     {0xE0, -1},      {0xFF, -1},      {0x8130, -1},  {0x81FF, -1},
        {0x8040, -1},   {0xFE40, -1},    {0x10041, -1},
    };
    for (const auto& [code, slot] : cases) EXPECT_EQ(text::glyphSlot(code), slot) << std::hex << code;
    std::set<int32_t> used;
    // Two codes sharing a slot would overwrite each other's cell, so every rendered code must have
    // a slot of its own inside the array.
    for (uint16_t code : text::renderedCodes()) {
        int32_t slot = text::glyphSlot(code);
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, text::kGlyphSlots);
        ASSERT_TRUE(used.insert(slot).second) << std::hex << code;
    }
}

TEST(GlyphAtlas, GlyphsAreWholeWithAHaloAndCodesWithoutGlyphStayEmpty) {
    const text::GlyphAtlas& atlas = minchoAtlas();
    // A cell is the font size plus 12 across and plus 22 down: 24 gives 36 x 46. The margin leaves
    // the halo room to spread around the ink.
    ASSERT_EQ(atlas.cellWidth, 36);
    ASSERT_EQ(atlas.cellHeight, 46);
    ASSERT_EQ(atlas.glyphs.size(), size_t(atlas.glyphBytes) * text::kGlyphSlots);
    const size_t plane = size_t(atlas.cellWidth) * atlas.cellHeight;
    // The face is opened a second time at the same pixel size, so that the cells can be compared
    // with outlines rendered directly from the font.
    kit::FontFaceHandle face = kit::openFontFace(atlas.fontFile);
    ASSERT_TRUE(face && kit::setFontFaceSize(*face, text::canvasEmPixels(24), false));
    for (uint32_t code : {0x41u, 0x67u, 0xB1u, 0x829Fu, 0x889Fu, 0x9F40u, 0x8175u}) {   // A g ｱ ぁ 亜 a kanji 「
        SCOPED_TRACE(testing::Message() << std::hex << code);
        const uint8_t* glyph = text::glyphAt(atlas, code);
        ASSERT_NE(glyph, nullptr);
        const uint8_t* alpha = glyph + plane;
        int grey = inkCount(glyph, plane), halo = inkCount(alpha, plane);
        EXPECT_GT(grey, 10);
        EXPECT_GT(halo, grey);   // the halo is wider than the glyph
        // The halo covers the ink (inside the border, which the filter leaves alone).
        for (int32_t y = 1; y + 1 < atlas.cellHeight; ++y) {
            for (int32_t x = 1; x + 1 < atlas.cellWidth; ++x) {
                size_t p = size_t(y) * atlas.cellWidth + x;
                // Only ink of 64 or more must have a halo; the faintest edge pixels are not held
                // to this.
                if (glyph[p] >= 64) {
                    ASSERT_GT(alpha[p], 0) << x << "," << y;
                }
            }
        }
        // Whole: every pixel of the outline landed in the cell.
        kit::GlyphBitmap outline;
        ASSERT_TRUE(kit::renderGlyph(*face, kit::cp932CodeToUnicode(uint16_t(code)), kit::GlyphShades::Levels65, outline));
        // A pixel cut off at the cell's edge would make the stored count smaller than that of the
        // outline.
        EXPECT_EQ(grey, inkCount(outline.pixels.data(), outline.pixels.size()));
        // The last column and the top row stay blank, so the glyph's ink never touches these two
        // edges.
        for (int32_t y = 0; y < atlas.cellHeight; ++y) EXPECT_EQ(glyph[size_t(y) * atlas.cellWidth + atlas.cellWidth - 1], 0);
        for (int32_t x = 0; x < atlas.cellWidth; ++x) EXPECT_EQ(glyph[x], 0);
        // Outline levels v become v x 4, the full level 255.
        for (size_t p = 0; p < plane; ++p) ASSERT_TRUE(glyph[p] == 255 || (glyph[p] % 4 == 0 && glyph[p] < 255));
    }
    // A space, an unassigned code, a trail of 0x7F and the user area have nothing to draw.
    for (uint32_t code : {0x20u, 0x85A0u, 0x817Fu, 0xF040u, 0xA0u}) {
        const uint8_t* glyph = text::glyphAt(atlas, code);
        ASSERT_NE(glyph, nullptr) << std::hex << code;
        EXPECT_EQ(inkCount(glyph, size_t(atlas.glyphBytes)), 0) << std::hex << code;
    }
    EXPECT_EQ(text::glyphAt(atlas, 0x1F), nullptr);
    EXPECT_EQ(text::glyphAt(atlas, 0x8130), nullptr);
}

TEST(GlyphAtlas, BaselineIsEvenAcrossGlyphs) {
    // Characters that sit on the baseline end on the same row of their cells.
    const text::GlyphAtlas& atlas = minchoAtlas();
    // Scans upwards from the bottom row. The threshold of 128 skips faint antialiased edges, which
    // could otherwise move the result by a row, and -1 means no strong ink was found.
    auto lastInkRow = [&](uint32_t code) {
        const uint8_t* glyph = text::glyphAt(atlas, code);
        for (int32_t y = atlas.cellHeight - 1; y >= 0; --y)
            for (int32_t x = 0; x < atlas.cellWidth; ++x)
                if (glyph[size_t(y) * atlas.cellWidth + x] > 128) return y;
        return -1;
    };
    int32_t base = lastInkRow(0x41);   // A
    // One row of tolerance allows for rounding in the individual outlines.
    for (uint32_t code : {0x42u, 0x48u, 0x5Au, 0x31u}) EXPECT_NEAR(lastInkRow(code), base, 1) << std::hex << code;
    EXPECT_GT(lastInkRow(0x67), base + 3);   // g descends below it
}

// Cells must not depend on which thread renders them or in what order. The ink count at the end
// keeps two equally empty atlases from passing as equal.
TEST(GlyphAtlas, RenderingOnOneOrTwoThreadsGivesTheSameBytes) {
    auto one = testing_support::makeAtlas(text::kGothicFace, 12, 1);
    auto two = testing_support::makeAtlas(text::kGothicFace, 12, 2);
    ASSERT_EQ(one->glyphs.size(), two->glyphs.size());
    EXPECT_TRUE(one->glyphs == two->glyphs);
    EXPECT_GT(inkCount(one->glyphs.data(), one->glyphs.size()), 100000);
}

// The pass reads one plane and writes another: weighted neighbours are summed, multiplied by the
// gain and shifted right by 11. Index 12 is the centre of the 5 x 5 plane, 7 the pixel above it
// and 6 a diagonal neighbour. With gain 512 they become 127, 63 and 31.
TEST(GlyphAtlas, SmoothingPassWeightsNeighboursAndSaturates) {
    // One lit pixel: the centre counts twice, edges once, corners half (integer halves).
    uint8_t src[25] = {}, dst[25] = {};
    src[12] = 255;
    text::smoothingPass(src, dst, 5, 5, 512);
    EXPECT_EQ(dst[12], (2 * 255 * 512) >> 11);
    EXPECT_EQ(dst[7], (255 * 512) >> 11);
    EXPECT_EQ(dst[6], (127 * 512) >> 11);
    EXPECT_EQ(dst[0], 0);   // border pixels are left as they are
    std::memset(src, 255, sizeof src);
    // The filler 7 shows that border pixels are not written at all, rather than written as zero.
    std::memset(dst, 7, sizeof dst);
    text::smoothingPass(src, dst, 5, 5, 384);
    // With every pixel at 255 the weighted sum is 4 * 127 + 4 * 255 + 2 * 255 = 2038. Times 384
    // that is 782592, beyond 0x80000 = 524288, the point where the shift would give 256 and no
    // longer fit a byte.
    EXPECT_EQ(dst[12], 255);   // sum >= 0x80000
    EXPECT_EQ(dst[0], 7);
    EXPECT_EQ(dst[24], 7);
    // Any plane and gain: the pass computes exactly the weighted sum, scaled and saturated.
    auto reference = [](const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int w, int h, int gain) {
        for (int y = 1; y < h - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                auto p = [&](int dx, int dy) { return int(in[size_t((y + dy) * w + x + dx)]); };
                // Each corner is halved before the addition, so two corners of 1 add 0 and not 1.
                // A faster pass has to keep this rounding to match.
                int sum = (p(-1, -1) / 2 + p(0, -1) + p(1, -1) / 2 + p(-1, 0) + 2 * p(0, 0) + p(1, 0) + p(-1, 1) / 2 +
                           p(0, 1) + p(1, 1) / 2) * gain;
                out[size_t(y * w + x)] = uint8_t(sum >= 0x80000 ? 255 : sum >> 11);
            }
        }
    };
    // A fixed seed and wrapping unsigned arithmetic give the same noise on every run. The top byte
    // is used because the low bits of such a generator repeat quickly.
    uint32_t seed = 12345;
    std::vector<uint8_t> plane(23 * 17);
    for (uint8_t& v : plane) v = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    // Gain 100 can never saturate, since 2038 * 100 >> 11 is 99, while 4096 saturates from a
    // weighted sum of 128 on. The four gains thus cover both branches.
    for (int gain : {512, 384, 100, 4096}) {
        // Both outputs start at 9, so comparing the whole planes also proves that the border is
        // left alone.
        std::vector<uint8_t> fast(plane.size(), 9), slow(plane.size(), 9);
        text::smoothingPass(plane.data(), fast.data(), 23, 17, gain);
        reference(plane, slow, 23, 17, gain);
        EXPECT_EQ(fast, slow) << gain;
    }
    // Four passes spread a single point four pixels out, never onto the border.
    std::vector<uint8_t> grey(11 * 11), alpha(11 * 11), scratch(11 * 11);
    grey[5 * 11 + 5] = 255;
    // The planes go in as grey, halo and scratch. The point sits at column 5, so columns 1 to 9
    // are reached after four passes; with fewer passes column 1 would stay at zero.
    text::buildHalo({grey.data(), alpha.data(), scratch.data(), 11, 11});
    EXPECT_GT(alpha[5 * 11 + 1], 0);
    EXPECT_GT(alpha[1 * 11 + 5], 0);
    EXPECT_EQ(alpha[5 * 11 + 0], 0);
}

// Renders single glyphs without an atlas. The raster holds plain pointers to the face and to this
// object's own font member, so the fixture must stay where it was built: a copy would still point
// into the object it came from.
struct RasterFixture {
    text::FontChoice font;
    kit::FontFaceHandle face;
    text::GlyphRaster raster;
    int32_t width, height;
    std::vector<uint8_t> planes;
    RasterFixture(const std::string& faceName, int32_t size, bool primitive, bool heart) {
        font.faceName = faceName;
        font.size = size;
        font.primitive = primitive;
        font.heartMark = heart;
        kit::FontFile file;
        kit::findFontFile(faceName, file);
        face = kit::openFontFace(file);
        kit::setFontFaceSize(*face, text::canvasEmPixels(size), false);
        raster.face = face.get();
        raster.ascent = kit::fontAscent(*face);
        raster.size = size;
        raster.font = &font;
        width = size + 12;
        height = size + 22;
        // Three planes in one buffer: grey, halo, and a scratch plane that the cells stored in an
        // atlas do not have.
        planes.assign(size_t(width) * height * 3, 0);
    }
    // The pointers lead into planes and hold only until that vector is resized.
    text::GlyphCell cell() {
        size_t plane = size_t(width) * height;
        return {planes.data(), planes.data() + plane, planes.data() + 2 * plane, width, height};
    }
    // Returns a copy of the grey plane alone; the halo has to be read from planes before the next
    // render overwrites it. The buffer is not cleared between calls, so a second render starts on
    // the remains of the first.
    std::vector<uint8_t> render(char32_t point, bool heart) {
        text::rasterGlyph(raster, point, heart, cell());
        return std::vector<uint8_t>(planes.begin(), planes.begin() + long(width) * height);
    }
};

TEST(GlyphAtlas, PlainModeDrawsTheCanvasFourRowsDown) {
    RasterFixture outline(text::kMinchoFace, 24, false, false), plain(text::kMinchoFace, 24, true, false);
    std::vector<uint8_t> a = outline.render(U'\u4E9C', false), b = plain.render(U'\u4E9C', false);
    EXPECT_NE(a, b);
    EXPECT_GT(inkCount(b.data(), b.size()), 100);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < plain.width; ++x) EXPECT_EQ(b[size_t(y) * plain.width + x], 0);
    // Plain mode takes the canvas bytes: full ink reaches 255 and the halo is built the same way.
    EXPECT_EQ(*std::max_element(b.begin(), b.end()), 255);
    // The returned grey plane is exactly one plane long, so b.size() is also the offset of the
    // halo.
    EXPECT_GT(inkCount(plain.planes.data() + b.size(), b.size()), inkCount(b.data(), b.size()));
}

TEST(GlyphAtlas, HeartMarkIsOurOwnSymmetricHeartAndReplacesTheDiamond) {
    const auto& heart = text::heartMark();
    auto at = [&](int x, int y) { return heart[size_t(y * text::kHeartSide + x)]; };
    EXPECT_EQ(at(32, 32), 255);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(63, 0), 0);
    EXPECT_EQ(at(32, 2), 0);      // the notch between the lobes
    EXPECT_EQ(at(16, 12), 255);   // a lobe
    // The bounds start reversed, so the first inked pixel sets all four. An empty picture would
    // leave left at 64 and fail the checks below.
    int left = 64, right = -1, upper = 64, lower = -1;   // the heart fills the square
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (!at(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            upper = std::min(upper, y), lower = std::max(lower, y);
        }
    }
    EXPECT_LE(left, 2);
    EXPECT_GE(right, 61);
    EXPECT_LE(upper, 3);
    EXPECT_GE(lower, 59);
    // Column x is compared with its mirror 63 - x; shades may differ by up to 16.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_NEAR(at(x, y), at(63 - x, y), 16) << x << "," << y;
    // Each coordinate is clamped on its own, so 64 and 70 both become 63.
    EXPECT_EQ(text::heartPixel(64, 70), at(63, 63));   // read past the edge: the edge pixel

    RasterFixture r(text::kMinchoFace, 24, false, true);
    // The code point is the same in both calls, and only the flag picks the heart over the font's
    // diamond.
    std::vector<uint8_t> diamond = r.render(U'\u25C6', false), heartGlyph = r.render(U'\u25C6', true);
    EXPECT_NE(diamond, heartGlyph);
    EXPECT_GT(inkCount(heartGlyph.data(), heartGlyph.size()), 100);
    int32_t top = -1;
    // The outer loop ends after the first row with ink. If there is none, top stays at -1 and the
    // lower limit fails.
    for (int32_t y = 0; y < r.height && top < 0; ++y)
        for (int32_t x = 0; x < r.width; ++x)
            if (heartGlyph[size_t(y) * r.width + x]) top = y;
    EXPECT_GE(top, 4);    // the heart's box starts four rows down
    EXPECT_LE(top, 6);
}

// The scratch cell is sized from the requested size and not from the atlas font of 24. Its height
// adds 20 and not the atlas cell's 22, so size 10 gives 22 x 30, with two planes.
TEST(GlyphAtlas, SizedGlyphsUseTheirOwnScratchCell) {
    auto atlas = std::make_unique<text::GlyphAtlas>();
    text::FontChoice font;
    font.faceName = text::kMinchoFace;
    font.size = 24;
    text::setAtlasFont(*atlas, font);
    ASSERT_FALSE(text::atlasFontFile(*atlas).path.empty());
    ASSERT_TRUE(text::renderSizedGlyph(*atlas, 0x82A0, 10));   // あ at 10 pixels
    EXPECT_EQ(atlas->scratchWidth, 22);
    EXPECT_EQ(atlas->scratchHeight, 30);
    ASSERT_EQ(atlas->scratchGlyph.size(), size_t(22 * 30 * 2));
    EXPECT_GT(inkCount(atlas->scratchGlyph.data(), 22 * 30), 10);
    // A code without a slot still succeeds and must clear the cell, or the glyph rendered before
    // it would show again. Only a size outside the limits returns false.
    ASSERT_TRUE(text::renderSizedGlyph(*atlas, 0x1F, 10));
    EXPECT_EQ(inkCount(atlas->scratchGlyph.data(), atlas->scratchGlyph.size()), 0);
    EXPECT_FALSE(text::renderSizedGlyph(*atlas, 0x82A0, 0));
    EXPECT_FALSE(text::renderSizedGlyph(*atlas, 0x82A0, text::kMaxFontSize + 1));
}

TEST(GlyphAtlas, KanaPicturesCarryGreyAndHalo) {
    const text::GlyphAtlas& shared = minchoAtlas();
    text::GlyphAtlas atlas;
    // Setting the font gives the cell size; copying the glyph bytes then spares a second
    // rendering.
    text::setAtlasFont(atlas, shared.font);
    atlas.glyphs = shared.glyphs;
    kit::ImageTable images;
    text::makeKanaPictures(atlas, images);
    text::makeKanaPictures(atlas, images);   // made again: the old pictures are released
    EXPECT_EQ(kit::liveImageCount(images), text::kKanaPictures);
    const size_t plane = size_t(atlas.cellWidth) * atlas.cellHeight;
    for (int32_t i : {0, 1, text::kKanaPictures - 1}) {
        const kit::Image* image = kit::imageAt(images, atlas.kanaImages[size_t(i)]);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, atlas.cellWidth);
        const uint8_t* glyph = text::glyphAt(atlas, text::kFirstKana + uint32_t(i));
        // The multiplication puts the grey into red, green and blue, and the halo becomes alpha:
        // grey 0x40 with halo 0x80 gives 0x80404040.
        for (size_t p = 0; p < plane; ++p)
            ASSERT_EQ(image->pixels[p], glyph[p] * 0x010101u | uint32_t(glyph[plane + p]) << 24);
    }
}

// An explicit font name comes first, then Meiryo if it is both preferred and installed, and last
// the face that fontType selects.
TEST(GlyphAtlas, FontChoiceFollowsTheSettings) {
    const std::string meiryo = text::kMeiryoFace;
    struct Case {
        int32_t fontType, preferMeiryo;
        std::string fontName;
        std::vector<std::string> installed;
        std::string expected;
    };
    const Case cases[] = {
        {0, 0, "", {}, text::kMinchoFace},
        {1, 0, "", {}, text::kGothicFace},
        {0, 1, "", {meiryo}, meiryo},
        {1, 1, "", {}, text::kGothicFace},             // Meiryo is not installed
        {1, 1, "IPA\x96\xBE\x92\xA9", {meiryo}, "IPA\x96\xBE\x92\xA9"},   // FONT_NAME wins
    };
    for (const Case& c : cases) {
        engine::InstallSettings s;
        s.fontType = c.fontType;
        s.preferMeiryo = c.preferMeiryo;
        s.fontName = c.fontName;
        s.messageFontSize = 20;
        s.fontBold = 1;
        s.heartBitmap = 1;
        text::FontChoice font = text::chooseFont(s, c.installed);
        // Names are compared as CP932 bytes and converted to UTF-8 only for the failure message.
        EXPECT_EQ(font.faceName, c.expected) << kit::cp932ToUtf8(c.expected);
        EXPECT_EQ(font.size, 20);
        EXPECT_TRUE(font.bold);
        EXPECT_TRUE(font.heartMark);
        EXPECT_FALSE(font.primitive);
    }
    // The size stays within the limits that keep the atlas a sane size.
    text::GlyphAtlas atlas;
    EXPECT_FALSE(text::japaneseFaceList(atlas).empty());   // listed when first asked for
    // Sizes out of range are clamped and not refused: -30 gives the cell of size 0, 12 x 22, and
    // 300 that of size 64, 76 x 86.
    for (auto [size, width, height] : {std::tuple{20, 32, 42}, {-30, 12, 22}, {300, 76, 86}}) {
        text::FontChoice font;
        font.size = size;
        text::setAtlasFont(atlas, font);
        EXPECT_EQ(atlas.cellWidth, width);
        EXPECT_EQ(atlas.cellHeight, height);
        EXPECT_EQ(atlas.glyphBytes, width * height * 2);
    }
}

}  // namespace
