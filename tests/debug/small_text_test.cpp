#include <gtest/gtest.h>

#include "debug/small_text.h"

namespace {

constexpr size_t kCell = size_t(debug::kSmallGlyph) * debug::kSmallGlyph;

// Fills every cell with one ink, to see exactly where cells land.
void fillCells(debug::SmallTextAtlas& atlas, uint8_t ink = 0xFF) { atlas.cells.assign(kCell * debug::kSmallCells, ink); }

// The columns of row 0 that hold ink (non-zero pixels), as a string of '#' and '.'.
std::string inkColumns(const kit::Image& image, int32_t row = 0) {
    std::string out;
    for (int32_t x = 0; x < image.width; ++x) out += image.row(row)[x] ? '#' : '.';
    return out;
}

TEST(SmallText, CellRuleJoinsBothLeadRanges) {
    const std::pair<uint32_t, int32_t> cases[] = {
        {32, 0},        {'A', 33},      {127, 95},      {223, 191},     {31, -1},      {224, -1},
        {0x8140, 192},  {0x81FC, 380},  {0x8240, 381},  {0x9FFC, 6050}, {0xE040, 6051}, {0xEFFC, 9074},
        {0x813F, -1},   {0x81FD, -1},   {0xA040, -1},   {0xF040, -1},   {0x10041, -1},
    };
    for (const auto& [code, cell] : cases) {
        EXPECT_EQ(debug::smallTextCell(code), cell) << std::hex << code;
        if (cell >= 0) {
            EXPECT_LT(cell, debug::kSmallCells);
        }
    }
}

TEST(SmallText, WidthLimitAndByteAdvances) {
    debug::SmallTextAtlas atlas;
    fillCells(atlas);
    struct Case {
        std::string text;
        int32_t maxWidth;
        int32_t inkWidth;   // columns from x = 0
    };
    const Case cases[] = {
        {"\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9", 80, 64},   // 80 pixels: 8 bytes, four full-width characters
        {"abc\x82\xA0", 400, 40},                                   // three one-byte and one two-byte: 5 x 8
        {"abc\x82", 400, 32},                                       // the half character at the end is not drawn
        {"ab\x82\xA0", 40, 24},                                     // 3 bytes allowed: the two-byte one does not fit
        {"abc", 15, 0},                                             // no room at all
        {"a\x01" "b", 400, 32},                                     // a control code draws nothing but takes its byte: b at 16
    };
    for (const Case& c : cases) {
        kit::Image image = kit::makeImage(120, 16);
        debug::drawSmallText(atlas, c.text, 0, 0, image, 0xFFFFFFFF, c.maxWidth);
        std::string expected(size_t(c.inkWidth), '#');
        expected.resize(120, '.');
        EXPECT_EQ(inkColumns(image), expected) << c.text;
    }
}

TEST(SmallText, InkIsAndedWithTheColourAndZeroInkLeavesThePixel) {
    debug::SmallTextAtlas atlas;
    fillCells(atlas, 0);
    uint8_t* cell = atlas.cells.data() + size_t(debug::smallTextCell('A')) * kCell;
    cell[0] = 0xFF;
    cell[1] = 0x80;
    cell[debug::kSmallGlyph] = 0x01;
    kit::Image image = kit::makeImage(20, 20);
    std::fill(image.pixels.begin(), image.pixels.end(), 0x12345678u);
    debug::drawSmallText(atlas, "A", 2, 3, image, 0xFFFF0000, 100);
    EXPECT_EQ(image.row(3)[2], 0xFFFF0000u);
    EXPECT_EQ(image.row(3)[3], 0x80800000u);
    EXPECT_EQ(image.row(4)[2], 0x01010000u);
    EXPECT_EQ(image.row(3)[4], 0x12345678u);
    // Clipped at every edge.
    kit::Image small = kit::makeImage(4, 4);
    debug::SmallTextAtlas solid;
    fillCells(solid);
    debug::drawSmallText(solid, "AB", -6, -14, small, 0xFFFFFFFF, 100);
    debug::drawSmallText(solid, "AB", 3, 3, small, 0xFFFFFFFF, 100);
    EXPECT_EQ(small.row(0)[0], 0xFFFFFFFFu);
    EXPECT_EQ(small.row(1)[0], 0xFFFFFFFFu);
    EXPECT_EQ(small.row(2)[2], 0u);
    EXPECT_EQ(small.row(3)[3], 0xFFFFFFFFu);
}

TEST(SmallText, BuiltAtlasHoldsGothicGlyphsAndTheFreeSizeRoutineMatchesIt) {
    debug::SmallTextAtlas atlas;
    debug::buildSmallTextAtlas(atlas);
    ASSERT_EQ(atlas.cells.size(), kCell * debug::kSmallCells);
    auto ink = [&](uint32_t code) {
        const uint8_t* cell = atlas.cells.data() + size_t(debug::smallTextCell(code)) * kCell;
        int n = 0, strongest = 0;
        for (size_t i = 0; i < kCell; ++i) n += cell[i] != 0, strongest = std::max<int>(strongest, cell[i]);
        return std::pair{n, strongest};
    };
    for (uint32_t code : {0x41u, 0x31u, 0xB1u, 0x82A0u, 0x889Fu, 0xE040u}) {
        EXPECT_GT(ink(code).first, 8) << std::hex << code;
        EXPECT_GT(ink(code).second, 200) << std::hex << code;   // grey shades of white ink
    }
    for (uint32_t code : {0x20u, 127u, 0xA0u, 0x85A0u}) EXPECT_EQ(ink(code).first, 0) << std::hex << code;
    // Built in the background (as at start-up), the first drawing waits and sees the same cells.
    debug::SmallTextAtlas background;
    debug::startSmallTextAtlas(background);
    kit::Image a = kit::makeImage(120, 16), b = kit::makeImage(120, 16);
    debug::drawSmallText(background, "Save 01", 0, 0, a, 0xFFFFFFFF, 200);
    debug::drawSmallText(atlas, "Save 01", 0, 0, b, 0xFFFFFFFF, 200);
    EXPECT_EQ(background.cells, atlas.cells);
    EXPECT_EQ(a.pixels, b.pixels);

    // Size 12 is the atlas's own size: characters land 8 pixels apart per byte.
    kit::Image both = kit::makeImage(80, 40), parts = kit::makeImage(80, 40);
    debug::drawTextOfSize(atlas, "A\x82\xA0" "B", 5, 2, both, 0xFFFFFFFF, 12);
    debug::drawTextOfSize(atlas, "A", 5, 2, parts, 0xFFFFFFFF, 12);
    debug::drawTextOfSize(atlas, "\x82\xA0", 13, 2, parts, 0xFFFFFFFF, 12);
    debug::drawTextOfSize(atlas, "B", 29, 2, parts, 0xFFFFFFFF, 12);
    EXPECT_EQ(both.pixels, parts.pixels);
    EXPECT_NE(both.pixels, kit::makeImage(80, 40).pixels);
    // Size 10: positions round x0 + 10 x bytes x 2/3 (0, 7, 13).
    kit::Image ten = kit::makeImage(80, 40), tenParts = kit::makeImage(80, 40);
    debug::drawTextOfSize(atlas, "ABC", 0, 0, ten, 0xFFFFFFFF, 10);
    for (auto [c, x] : {std::pair{"A", 0}, {"B", 7}, {"C", 13}}) debug::drawTextOfSize(atlas, c, x, 0, tenParts, 0xFFFFFFFF, 10);
    EXPECT_EQ(ten.pixels, tenParts.pixels);
    // Sizes the canvas cannot hold draw nothing; clipping keeps drawing inside the target.
    kit::Image none = kit::makeImage(20, 20);
    debug::drawTextOfSize(atlas, "A", 0, 0, none, 0xFFFFFFFF, 0);
    debug::drawTextOfSize(atlas, "A", 0, 0, none, 0xFFFFFFFF, debug::kMaxTextSize + 1);
    EXPECT_EQ(none.pixels, kit::makeImage(20, 20).pixels);
    debug::drawTextOfSize(atlas, "\x88\x9F", -20, -20, none, 0xFFFFFFFF, 40);
    debug::drawTextOfSize(atlas, "A\x82", 15, 15, none, 0xFFFFFFFF, 40);
}

}  // namespace
